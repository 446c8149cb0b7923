#pragma once
// The packaged resource tree: a resource path such as "Prefab/UI/View/MainUI" names a file below the
// root, found by trying the known extensions.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace umbra {

class GameObject;

class Resources {
public:
    /// Sets the root of the packaged tree (next to the executable, or given by --assets).
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();
    /// The file of a resource path, trying ".json", ".png", ".svg", ".wav", ".ogg" and no extension.
    static std::optional<std::filesystem::path> Resolve(std::string_view resourcePath);
    /// The whole file of a resource as bytes; nothing when absent or unreadable.
    static std::optional<std::vector<unsigned char>> ReadBytes(std::string_view resourcePath);
    static std::optional<std::string> ReadText(std::string_view resourcePath);
    /// The template tree of a resource path, loaded once per engine; nullptr when absent or malformed.
    static GameObject* LoadTemplate(std::string_view resourcePath);
};

} // namespace umbra
