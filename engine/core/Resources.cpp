#include "engine/core/Resources.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/TemplateIO.h"

#include <fstream>
#include <iterator>
#include <map>

namespace umbra {
namespace {

constexpr const char* kDefaultRoot = "assets";

std::filesystem::path& RootPath() {
    static std::filesystem::path root = kDefaultRoot;
    return root;
}

[[maybe_unused]] const bool rootForgottenWhenTheEngineEnds =
    ProcessState::Register("the packaged tree's root", ResetAt::End, [] { RootPath() = kDefaultRoot; });

// Templates belong to the engine that loaded them, so the cache is an engine service.
class TemplateLibrary : public EngineService {
public:
    GameObject* Load(std::string_view resourcePath) {
        std::string key(resourcePath);
        if (auto it = cache_.find(key); it != cache_.end()) return it->second.Get();
        GameObject* root = ReadTemplate(key);
        cache_[key] = root;
        return root;
    }

private:
    static GameObject* ReadTemplate(const std::string& resourcePath) {
        auto text = Resources::ReadText(resourcePath);
        if (!text) return nullptr;
        nlohmann::json description = nlohmann::json::parse(*text, nullptr, false);
        if (description.is_discarded()) {
            log::Error("Template '" + resourcePath + "' is not valid JSON");
            return nullptr;
        }
        return templates::Read(description, Engine::Current().TemplateScene(), resourcePath);
    }
    std::map<std::string, Ref<GameObject>> cache_;
};

} // namespace

void Resources::SetRoot(std::filesystem::path root) { RootPath() = std::move(root); }

const std::filesystem::path& Resources::Root() { return RootPath(); }

std::optional<std::filesystem::path> Resources::Resolve(std::string_view resourcePath) {
    static const char* extensions[] = {".json", ".png", ".svg", ".wav", ".ogg", ""};
    std::error_code error;
    for (const char* extension : extensions) {
        std::filesystem::path candidate = RootPath() / (std::string(resourcePath) + extension);
        if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::vector<unsigned char>> Resources::ReadBytes(std::string_view resourcePath) {
    auto file = Resolve(resourcePath);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::optional<std::string> Resources::ReadText(std::string_view resourcePath) {
    auto bytes = ReadBytes(resourcePath);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

GameObject* Resources::LoadTemplate(std::string_view resourcePath) {
    return Engine::Current().Service<TemplateLibrary>().Load(resourcePath);
}

} // namespace umbra
