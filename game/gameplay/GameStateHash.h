#pragma once
// A fingerprint of the game state that a run's outcome consists of, so two runs (a recorded one and its
// replay, a drawn one and an undrawn one) can be compared by one number. Nothing in it comes from the
// wall clock. The fields and their byte encoding are listed in docs/application-shell.md; anything that
// joins the game's state joins this hash, at the end, in the same encoding.
#include <cstdint>
#include <string>

namespace umbra::game {

/// FNV-1a (64 bits) over the canonical bytes of the current profile and of the level being played.
uint64_t GameStateHash();
/// "state " and the hash as 16 lower-case hex digits, the line umbra prints at exit.
std::string StateLine(uint64_t hash);

} // namespace umbra::game
