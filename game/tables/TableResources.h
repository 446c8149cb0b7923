#pragma once
// Where the table reader gets a packaged resource's bytes. Until the engine's resource layer serves raw
// files, the reader reads them from a packaged tree on disk; tools and tests may supply the bytes directly.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace LocalModels {

/// Returns the bytes of a packaged resource path such as "Pack/ExcelData/Actor_Item", nothing when absent.
using ResourceReader = std::function<std::optional<std::vector<uint8_t>>(const std::string& path)>;

/// Reads resources from files under root (root / path). The default root is the working directory.
void SetResourceRoot(const std::filesystem::path& root);
/// Replaces the source of resource bytes altogether.
void SetResourceReader(ResourceReader reader);
/// The bytes of a resource through the current reader.
std::optional<std::vector<uint8_t>> LoadResourceBytes(const std::string& path);
/// The whole content of a file, nothing when it cannot be read.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::filesystem::path& file);

} // namespace LocalModels
