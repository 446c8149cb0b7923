#pragma once
// Where the table reader gets a packaged resource's bytes: the engine's packaged tree by default; tools
// and tests may point it at another folder or supply the bytes directly.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace LocalModels {

/// Returns the bytes of a packaged resource path such as "Pack/ExcelData/Actor_Item", nothing when absent.
using ResourceReader = std::function<std::optional<std::vector<uint8_t>>(const std::string& path)>;

/// Reads resources from files under root (root / path) instead of the packaged tree.
void SetResourceRoot(const std::filesystem::path& root);
/// Replaces the source of resource bytes altogether.
void SetResourceReader(ResourceReader reader);
/// The bytes of a resource through the current reader.
std::optional<std::vector<uint8_t>> LoadResourceBytes(const std::string& path);
/// The whole content of a file, nothing when it cannot be read.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::filesystem::path& file);

} // namespace LocalModels
