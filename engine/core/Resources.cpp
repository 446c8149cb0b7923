/*
 * Turns resource paths into files below one process-wide root and builds template trees from them.
 * A template request goes to the current engine's library, which answers from its cache or reads
 * the text, parses it and has the tree built in the engine's template scene. Text reads go through
 * the byte reads, which find the file by trying extensions in order.
 */
#include "engine/core/Resources.h"

#include "engine/core/Engine.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/TemplateIO.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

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
        // A hit counts even when it holds null: a path that failed before, or whose tree was since
        // destroyed, gives nullptr without another read.
        if (auto it = cache_.find(key); it != cache_.end()) return it->second.Get();
        // A template that places itself, directly or through others, would be read until the stack ran out.
        if (auto open = std::find(reading_.begin(), reading_.end(), key); open != reading_.end()) {
            // With A placing B and B placing A, reading_ is [A, B] when A is asked for again, and
            // the log shows A -> B -> A.
            std::string cycle;
            for (auto it = open; it != reading_.end(); ++it)
                cycle += *it + " -> ";
            log::Error("Template '" + key + "' includes itself: " + cycle + key);
            return nullptr;
        }
        reading_.push_back(key);
        GameObject* root = nullptr;
        try {
            root = ReadTemplate(key);
        } catch (...) {
            // Left on the list, the key would make the next load of this path look like a cycle.
            // Nothing is cached on this way out, so that load reads the file again.
            reading_.pop_back();
            throw;
        }
        reading_.pop_back();
        cache_[key] = root;
        return root;
    }

private:
    static GameObject* ReadTemplate(const std::string& resourcePath) {
        auto text = Resources::ReadText(resourcePath);
        if (!text) return nullptr;
        std::string problem;
        const auto description = ParseJsonText(*text, problem);
        if (!description) {
            log::Error("Template '" + resourcePath + "' cannot be read: " + problem);
            return nullptr;
        }
        return templates::Read(*description, Engine::Current().TemplateScene(), resourcePath);
    }
    std::map<std::string, Ref<GameObject>> cache_;
    std::vector<std::string> reading_; // the templates being read, outermost first
};

} // namespace

void Resources::SetRoot(std::filesystem::path root) {
    RootPath() = std::move(root);
}

const std::filesystem::path& Resources::Root() {
    return RootPath();
}

std::optional<std::filesystem::path> Resources::Resolve(std::string_view resourcePath) {
    // Order decides between files that share a name: x.json hides x.png. The empty entry comes
    // last and serves paths that already spell out their extension.
    static const char* extensions[] = {".json", ".png", ".svg", ".wav", ".ogg", ""};
    // With an error code the file check reports failure by returning false instead of throwing, so
    // the search moves on to the next extension.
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
    // An empty file still gives an empty string; only an absent or unreadable one gives nothing.
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

GameObject* Resources::LoadTemplate(std::string_view resourcePath) {
    return Engine::Current().Service<TemplateLibrary>().Load(resourcePath);
}

} // namespace umbra
