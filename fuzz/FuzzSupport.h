#pragma once
// What the harnesses share: a quiet, headless process, the packaged tree of the build, a scratch folder
// for parsers that read files, and a failure that libFuzzer keeps as a crashing input.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace umbra::fuzz {

/// Silences the platform log (millions of inputs would drown the fuzzer's own report) and points SDL at
/// its offscreen and dummy drivers; every harness calls it from LLVMFuzzerInitialize.
void PrepareProcess();
/// The packaged resource tree that the build assembled next to the harnesses.
const std::filesystem::path& PackagedTree();
/// A folder of this process (several fuzzers may run side by side), removed at exit.
const std::filesystem::path& ScratchFolder();
/// A packaged tree in the scratch folder that links every entry of the build's one, so a harness can add
/// its input as one more resource (a template that includes itself, a scene to load by path); it becomes
/// the root of the engine's resources.
const std::filesystem::path& UseScratchPackagedTree();
/// Replaces the JSON file of a resource path of the scratch packaged tree by this text (after
/// UseScratchPackagedTree).
void WriteScratchResource(std::string_view resourcePath, std::string_view text);
/// Replaces the file at name below the scratch folder by these bytes and returns its path.
std::filesystem::path WriteScratchFile(const std::filesystem::path& name, std::string_view bytes);

inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// Ends the run when a property of the parser does not hold, naming it; libFuzzer saves the input.
void Require(bool holds, std::string_view property);

} // namespace umbra::fuzz
