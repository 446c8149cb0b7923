// The scenes: the active one and its replacement by build index, at once or spread over frames, and the
// keep-alive scene that outlives them.
#include "engine/core/Engine.h"

#include "engine/core/Log.h"
#include "engine/core/SceneLoadOperation.h"

#include <algorithm>

namespace umbra {

// The engine owns the scene; the returned pointer is good until another scene is activated.
Scene* Engine::NewScene(std::string name, int buildIndex) {
    auto scene = std::make_unique<Scene>(std::move(name), buildIndex, Scene::Kind::Live);
    ActivateScene(std::move(scene));
    return active_;
}

void Engine::UnloadScene(Scene* scene) {
    if (!scene) return;
    for (GameObject* root : scene->GetRootGameObjects())
        if (root->GetScene() == scene) DestroyNow(root);
}

// The old scene's hooks finish while it is still the active one. The new scene is made live before
// the refresh, which would otherwise wake nothing.
void Engine::ActivateScene(std::unique_ptr<Scene> scene) {
    if (active_) UnloadScene(active_);
    activeOwned_ = std::move(scene);
    activeOwned_->kind_ = Scene::Kind::Live;
    active_ = activeOwned_.get();
    for (GameObject* root : active_->GetRootGameObjects()) RefreshActivation(root);
}

// Runs an asynchronous load to its end within this call, then takes it off the list that
// LoadSceneAsync put it on.
bool Engine::LoadScene(int buildIndex) {
    auto load = LoadSceneAsync(buildIndex);
    if (!load) return false;
    while (!load->IsDone()) load->Advance();
    std::erase(loads_, load);
    return load->Succeeded();
}

std::shared_ptr<SceneLoadOperation> Engine::LoadSceneAsync(int buildIndex) {
    // With three build scenes, 0 to 2 are accepted; -1 and 3 are logged and give null.
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildScenes_.size())) {
        log::Error("LoadSceneAsync: no scene has build index " + std::to_string(buildIndex));
        return nullptr;
    }
    auto load = std::make_shared<SceneLoadOperation>(*this, buildIndex, buildScenes_[buildIndex]);
    loads_.push_back(load);
    return load;
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // The whole tree moves, whichever of its objects was passed, because a tree lives in one
    // scene.
    GameObject* root = object->GetTransform()->Root()->GetGameObject();
    if (root->GetScene() == keepAlive_.get()) return;
    if (!root->GetScene() || !root->GetScene()->IsLive()) {
        log::Warning("DontDestroyOnLoad: '" + root->Name() + "' is not in a live scene and stays where it is");
        return;
    }
    MoveTree(root, keepAlive_.get());
}

} // namespace umbra
