#include "game/tables/format/TableResources.h"

#include "engine/core/ProcessState.h"
#include "engine/core/Resources.h"

#include <fstream>
#include <iterator>

namespace LocalModels {
namespace {

ResourceReader FileReader(std::filesystem::path root) {
    return [root = std::move(root)](const std::string& path) { return ReadWholeFile(root / path); };
}

// By default the tables come from the engine's packaged tree, wherever --assets or the build put it.
ResourceReader PackagedTreeReader() {
    return [](const std::string& path) { return umbra::Resources::ReadBytes(path); };
}

ResourceReader& CurrentReader() {
    static ResourceReader reader = PackagedTreeReader();
    return reader;
}

// Tools and tests point the reader elsewhere before they start an engine.
[[maybe_unused]] const bool packagedTreeAgainWhenTheEngineEnds = umbra::ProcessState::Register(
    "the table reader's source", umbra::ResetAt::End, [] { CurrentReader() = PackagedTreeReader(); });

} // namespace

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

void SetResourceRoot(const std::filesystem::path& root) {
    CurrentReader() = FileReader(root);
}

void SetResourceReader(ResourceReader reader) {
    CurrentReader() = std::move(reader);
}

std::optional<std::vector<uint8_t>> LoadResourceBytes(const std::string& path) {
    return CurrentReader()(path);
}

} // namespace LocalModels
