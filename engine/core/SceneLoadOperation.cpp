#include "engine/core/SceneLoadOperation.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/TemplateIO.h"

namespace umbra {

// Share of the progress bar given to reading and to building; activation completes it.
constexpr float kReadShare = 0.1f;
constexpr float kBuildShare = 0.8f;

SceneLoadOperation::SceneLoadOperation(Engine& engine, int buildIndex, std::string resourcePath)
    : engine_(engine), buildIndex_(buildIndex), path_(std::move(resourcePath)) {}

SceneLoadOperation::~SceneLoadOperation() = default;

void SceneLoadOperation::Advance() {
    switch (stage_) {
    case Stage::Read: ReadFile(); break;
    case Stage::Build: BuildNextRoot(); break;
    case Stage::Activate: Activate(); break;
    case Stage::Done: break;
    }
}

void SceneLoadOperation::Fail(const std::string& why) {
    log::Error("Scene '" + path_ + "' could not be loaded: " + why);
    if (scene_) {
        // Built objects never went live, so they are released without hooks.
        for (GameObject* root : scene_->GetRootGameObjects()) engine_.DestroyImmediate(root);
        scene_.reset();
    }
    stage_ = Stage::Done;
    progress_ = 1;
}

void SceneLoadOperation::ReadFile() {
    auto text = Resources::ReadText(path_);
    if (!text) return Fail("the file is missing");
    description_ = nlohmann::json::parse(*text, nullptr, false);
    if (description_.is_discarded() || !description_.is_object()) return Fail("it is not a JSON object");
    std::string name = description_.value("name", path_);
    scene_ = std::make_unique<Scene>(name, buildIndex_, Scene::Kind::Loading);
    context_.source = path_;
    stage_ = Stage::Build;
    progress_ = kReadShare;
}

void SceneLoadOperation::BuildNextRoot() {
    const nlohmann::json& objects = description_.value("objects", nlohmann::json::array());
    if (nextRoot_ < objects.size()) {
        templates::ReadTree(objects[nextRoot_], scene_.get(), context_);
        ++nextRoot_;
    }
    progress_ = kReadShare + kBuildShare * (objects.empty() ? 1.0f : float(nextRoot_) / float(objects.size()));
    if (nextRoot_ >= objects.size()) stage_ = Stage::Activate;
}

void SceneLoadOperation::Activate() {
    Scene* scene = scene_.get();
    context_.ResolveAll([scene](const std::string& path) -> GameObject* {
        size_t slash = path.find('/');
        std::string rootName = path.substr(0, slash);
        for (GameObject* root : scene->GetRootGameObjects()) {
            if (root->Name() != rootName) continue;
            if (slash == std::string::npos) return root;
            Transform* t = root->GetTransform()->Find(path.substr(slash + 1));
            return t ? t->GetGameObject() : nullptr;
        }
        return nullptr;
    });
    engine_.ActivateScene(std::move(scene_));
    succeeded_ = true;
    stage_ = Stage::Done;
    progress_ = 1;
    engine_.CalmMoment();
}

} // namespace umbra
