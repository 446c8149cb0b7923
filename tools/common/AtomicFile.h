#pragma once
// Writing a build output so that whoever reads it (the game, a later build step) never sees half a file.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace umbra::tools {

/// Writes the bytes beside the target and renames them over it; on failure the target is left as it was.
bool WriteFileAtomically(const std::filesystem::path& target, const std::vector<uint8_t>& bytes);

} // namespace umbra::tools
