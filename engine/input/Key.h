#pragma once
// The keys the game answers. A phone has one that matters, its back key; a desktop's Esc is the same
// key to the game, so every screen handles one name for both.
#include <optional>
#include <string_view>

namespace umbra {

enum class Key { Back };

/// The lower-case name of a key ("back"), as scripts write it.
const char* KeyName(Key key);
/// The key a script names; none for a name that is no key.
std::optional<Key> KeyNamed(std::string_view name);

} // namespace umbra
