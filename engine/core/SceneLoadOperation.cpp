/*
 * Loads a scene as a state machine in which each Advance call runs one stage: read and parse,
 * build roots in time slices, then resolve references and hand the scene to the engine. Objects
 * are built into a private scene of kind Loading, which is not live, so they get no hooks before
 * activation. Errors found while reading or building go through Fail, which drops the partial
 * scene and ends the operation with succeeded_ still false.
 */
#include "engine/core/SceneLoadOperation.h"

#include "engine/core/Engine.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/TemplateIO.h"

#include <chrono>

namespace umbra {
namespace {

// A scene is {"name": text, "objects": [...]}; either may be left out.
std::string SceneShapeProblem(const nlohmann::json& scene) {
    if (auto name = scene.find("name"); name != scene.end() && !name->is_string())
        return std::string("'name' must be a string, not ") + name->type_name();
    if (auto objects = scene.find("objects"); objects != scene.end() && !objects->is_array())
        return std::string("its objects are not a list ('objects' must be a list, not ") +
               objects->type_name() + ")";
    return {};
}

} // namespace

// Share of the progress bar given to reading and to building; activation completes it.
constexpr float kReadShare = 0.1f;
constexpr float kBuildShare = 0.8f;

SceneLoadOperation::SceneLoadOperation(Engine& engine, int buildIndex, std::string resourcePath)
    : engine_(engine), buildIndex_(buildIndex), path_(std::move(resourcePath)) {}

SceneLoadOperation::~SceneLoadOperation() = default;

void SceneLoadOperation::Advance() {
    switch (stage_) {
    case Stage::Read: ReadFile(); break;
    case Stage::Build:
        BuildRoots();
        break;
    case Stage::Activate: Activate(); break;
    case Stage::Done: break;
    }
}

void SceneLoadOperation::Fail(const std::string& why) {
    log::Error("Scene '" + path_ + "' could not be loaded: " + why);
    // ReadFile creates the scene only after its last check, so there is something to release only
    // when building fails.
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
    std::string problem;
    auto parsed = ParseJsonText(*text, problem);
    if (!parsed) return Fail(problem);
    nlohmann::json& description = *parsed;
    if (!description.is_object()) return Fail("it is not a JSON object");
    if (auto shape = SceneShapeProblem(description); !shape.empty()) return Fail(shape);
    // Moved out because the parsed document dies with this call while roots_ is read over later
    // frames. A missing list becomes an empty array and gives a scene without objects.
    roots_ = description.contains("objects") ? std::move(description["objects"]) : nlohmann::json::array();
    std::string name = description.value("name", path_);
    scene_ = std::make_unique<Scene>(name, buildIndex_, Scene::Kind::Loading);
    context_.source = path_;
    stage_ = Stage::Build;
    progress_ = kReadShare;
}

void SceneLoadOperation::BuildRoots() {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::duration<double>(engine_.SceneLoadBudget());
    // The clock is checked after a root is built, so even a zero budget advances by one root per
    // call, and one large root can overrun the budget.
    while (nextRoot_ < roots_.size()) {
        templates::ReadTree(roots_[nextRoot_], scene_.get(), context_);
        // The object's own error line says what was wrong with it.
        if (context_.refused) return Fail("object " + std::to_string(nextRoot_) + " of its objects is malformed");
        ++nextRoot_;
        if (Clock::now() >= end) break;
    }
    // With 1 of 4 roots built this is 0.1 + 0.8 * 0.25 = 0.3. An empty list counts as fully built,
    // which also avoids dividing by zero.
    progress_ = kReadShare + kBuildShare * (roots_.empty() ? 1.0f : float(nextRoot_) / float(roots_.size()));
    if (nextRoot_ >= roots_.size()) stage_ = Stage::Activate;
}

void SceneLoadOperation::Activate() {
    Scene* scene = scene_.get();
    // Resolved only now because a root may refer to one built after it. "A/B/C" picks the root "A"
    // and looks up "B/C" below it, while "A" alone is the root itself. Among roots of equal name
    // only the first is searched.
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
