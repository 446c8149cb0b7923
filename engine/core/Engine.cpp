#include "engine/core/Engine.h"

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/core/RunGuarded.h"
#include "engine/core/SceneLoadOperation.h"
#include "engine/core/TemplateIO.h"

#include <algorithm>

namespace umbra {
namespace {

Engine* current = nullptr;

// Pre-order walk; handles guard against hooks that destroy or re-parent objects during the walk.
// Depth first, in hierarchy order, into out; stack is the caller's, so repeated walks reuse its memory.
void SubtreeInto(GameObject* root, std::vector<Ref<GameObject>>& out, std::vector<GameObject*>& stack) {
    out.clear();
    stack.assign(1, root);
    while (!stack.empty()) {
        GameObject* object = stack.back();
        stack.pop_back();
        out.emplace_back(object);
        const auto& children = object->GetTransform()->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back((*it)->GetGameObject());
    }
}

void BehavioursInto(GameObject* object, std::vector<Ref<Behaviour>>& out) {
    out.clear();
    for (const auto& component : object->Components())
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) out.emplace_back(behaviour);
}

// Unregistered behaviour types (a test's own, say) are walked for every frame hook.
FrameHookSet FrameHooksOfType(const Behaviour& behaviour) {
    const ComponentType* type = ComponentRegistry::Of(behaviour);
    return type ? type->frameHooks : AllFrameHooks;
}

} // namespace

Engine::Engine(EngineConfig config) : config_(config) {
    if (current)
        log::Error("A second Engine was created while one is running; the newest one is current");
    else
        ProcessState::OnEngineStart();
    current = this;
    Random::InitState(config_.seed);
    templates_ = std::make_unique<Scene>("Templates", -1, Scene::Kind::Templates);
    keepAlive_ = std::make_unique<Scene>("DontDestroyOnLoad", -1, Scene::Kind::KeepAlive);
    staging_ = std::make_unique<Scene>("Staging", -1, Scene::Kind::Loading);
    NewScene();
}

Engine::~Engine() {
    // Behaviours see the teardown as their objects' destruction, so they can unsubscribe from anything
    // that outlives the engine; services go last because components may talk to them while dying.
    if (active_) UnloadScene(active_);
    activeOwned_.reset();
    active_ = nullptr;
    UnloadScene(keepAlive_.get());
    keepAlive_.reset();
    for (Scene* inert : {templates_.get(), staging_.get()})
        for (GameObject* root : inert->GetRootGameObjects()) DestroyNow(root);
    templates_.reset();
    staging_.reset();
    loads_.clear();
    // Nothing runs a phase on a service being destroyed.
    phases_ = {};
    services_.clear();
    if (current != this) return;
    current = nullptr;
    ProcessState::OnEngineEnd();
}

Engine& Engine::Current() {
    if (!current) {
        log::Exception("Engine::Current() was called while no engine is running");
        std::terminate();
    }
    return *current;
}

bool Engine::Exists() { return current != nullptr; }

// ---- Services --------------------------------------------------------------------------------------

void Engine::AddService(std::unique_ptr<EngineService> service, std::type_index type, const ServiceRanks& ranks,
                        const std::string& name) {
    EngineService* raw = service.get();
    services_.push_back(std::move(service));
    servicesByType_[type] = raw;
    for (size_t i = 0; i < ServicePhaseCount; ++i) {
        const std::optional<int> rank = ranks.Of(static_cast<ServicePhase>(i));
        if (!rank) continue;
        PhaseServices& phase = phases_[i];
        // After every service of its rank, so equal ranks keep creation order.
        auto at = std::upper_bound(phase.ranked.begin(), phase.ranked.end(), *rank,
                                   [](int r, const RankedService& entry) { return r < entry.rank; });
        const auto index = static_cast<size_t>(at - phase.ranked.begin());
        phase.ranked.insert(at, {*rank, raw, name});
        // Made while this phase runs: it runs later in the same walk if its rank is still to come, and
        // whichever service runs now keeps its turn.
        for (size_t& cursor : phase.cursors)
            if (index <= cursor) ++cursor;
    }
}

template <class Fn>
void Engine::EachService(ServicePhase which, Fn&& fn) {
    PhaseServices& phase = phases_[static_cast<size_t>(which)];
    // By depth, not by reference: a nested walk grows the list of cursors.
    const size_t depth = phase.cursors.size();
    phase.cursors.push_back(0);
    for (; phase.cursors[depth] < phase.ranked.size(); ++phase.cursors[depth])
        fn(*phase.ranked[phase.cursors[depth]].service);
    phase.cursors.pop_back();
}

std::vector<std::string> Engine::ServiceOrder(ServicePhase phase) const {
    std::vector<std::string> names;
    for (const RankedService& entry : phases_[static_cast<size_t>(phase)].ranked) names.push_back(entry.name);
    return names;
}

// ---- Frame ----------------------------------------------------------------------------------------

void Engine::Tick(float deltaTime) {
    realDeltaTime_ = std::clamp(deltaTime, 0.0f, config_.maximumDeltaTime);
    deltaTime_ = inBackground_ ? 0.0f : realDeltaTime_;
    now_ += deltaTime_;
    ++frame_;

    EachService(ServicePhase::Input, [](EngineService& s) { s.OnInput(); });
    // Input may send the game to the background (a video appearing): from then on it runs no step.
    if (!inBackground_) RunGameOfFrame();
    EachService(ServicePhase::Render, [](EngineService& s) { s.OnRender(); });
    FlushDestroys();
    walks_.Compact();
}

void Engine::RunGameOfFrame() {
    for (auto& load : std::vector(loads_)) load->Advance();
    std::erase_if(loads_, [](const auto& load) { return load->IsDone(); });
    RunFixedSteps();
    RunStarts();
    ForEachRunning(UpdateWalk, [](Behaviour* b) { RunHook(*b, "Update", [b] { b->Update(); }); });
    EachService(ServicePhase::AfterUpdate, [this](EngineService& s) { s.OnAfterUpdate(deltaTime_); });
    routines_.Step(now_, frame_);
    EachService(ServicePhase::Tweens, [this](EngineService& s) { s.OnTweens(deltaTime_); });
    ForEachRunning(LateUpdateWalk, [](Behaviour* b) { RunHook(*b, "LateUpdate", [b] { b->LateUpdate(); }); });
}

void Engine::RunFixedSteps() {
    fixedAccumulator_ += deltaTime_;
    float frameDelta = deltaTime_;
    // The small tolerance keeps a frame time equal to the step from losing steps to rounding.
    while (fixedAccumulator_ + 1e-7 >= config_.fixedDeltaTime) {
        fixedAccumulator_ -= config_.fixedDeltaTime;
        deltaTime_ = config_.fixedDeltaTime;
        inFixedStep_ = true;
        ForEachRunning(FixedUpdateWalk,
                       [](Behaviour* b) { RunHook(*b, "FixedUpdate", [b] { b->FixedUpdate(); }); });
        EachService(ServicePhase::FixedStep, [this](EngineService& s) { s.OnFixedStep(config_.fixedDeltaTime); });
        inFixedStep_ = false;
    }
    deltaTime_ = frameDelta;
}

void Engine::RunStarts() {
    // Behaviours woken by a Start get theirs in the same pass, so they run Update in this frame too.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Behaviour* b = startQueue_[i].Get();
        if (!b || b->started_ || !b->enableDelivered_ || b->GetGameObject()->IsDestroying()) continue;
        b->started_ = true;
        RunHook(*b, "Start", [b] { b->Start(); });
    }
    std::erase_if(startQueue_, [](const Ref<Behaviour>& ref) {
        Behaviour* b = ref.Get();
        return !b || b->started_;
    });
}

template <class Fn> void Engine::ForEachRunning(BehaviourWalk walk, Fn&& fn) {
    walks_.Each(walk, [&fn](Behaviour* b) {
        if (b->enableDelivered_ && b->started_ && !b->GetGameObject()->IsDestroying()) fn(b);
    });
}

// ---- Activation -----------------------------------------------------------------------------------

void Engine::OnParentChanged(GameObject* object) {
    Transform* parent = object->GetTransform()->Parent();
    if (parent && parent->GetGameObject()->GetScene() != object->GetScene())
        MoveTree(object, parent->GetGameObject()->GetScene());
    RefreshActivation(object);
}

void Engine::OnActiveChanged(GameObject* object) { RefreshActivation(object); }

void Engine::OnComponentAttached(Component* component) {
    if (auto* behaviour = dynamic_cast<Behaviour*>(component)) {
        GameObject* object = component->GetGameObject();
        if (object->GetScene() && object->GetScene()->IsLive())
            RefreshBehaviour(behaviour, object->ActiveInHierarchy());
    }
}

void Engine::OnEnabledChanged(Behaviour* behaviour) {
    GameObject* object = behaviour->GetGameObject();
    if (object->GetScene() && object->GetScene()->IsLive())
        RefreshBehaviour(behaviour, object->ActiveInHierarchy());
}

void Engine::Place(GameObject* root, Scene* scene, Transform* parent) {
    if (parent) {
        // Local placement is kept: the template's root placement becomes relative to the parent.
        root->GetTransform()->SetParent(parent, false);
    } else {
        MoveTree(root, scene ? scene : active_);
        RefreshActivation(root);
    }
}

// Objects are switched on and off, moved between scenes and destroyed every frame (route markers, icons),
// so the walks reuse lists kept per nesting depth: a hook run from a walk may start another walk, which
// takes the lists one level deeper.
Engine::WalkLease::WalkLease(Engine& engine)
    : lists([&engine]() -> WalkScratch& {
          if (engine.walkScratch_.size() <= engine.walkDepth_)
              engine.walkScratch_.push_back(std::make_unique<WalkScratch>());
          return *engine.walkScratch_[engine.walkDepth_];
      }()),
      depth_(engine.walkDepth_) {
    ++depth_;
}

void Engine::RefreshActivation(GameObject* root) {
    WalkLease lease(*this);
    WalkScratch& scratch = lease.lists;
    SubtreeInto(root, scratch.objects, scratch.stack);
    for (const Ref<GameObject>& ref : scratch.objects) {
        GameObject* object = ref.Get();
        if (!object) continue;
        Transform* parent = object->GetTransform()->Parent();
        bool parentActive = !parent || parent->GetGameObject()->ActiveInHierarchy();
        object->activeInHierarchy_ = object->activeSelf_ && parentActive;
        bool live = object->GetScene() && object->GetScene()->IsLive() && !object->IsDestroying();
        if (!live) continue;
        BehavioursInto(object, scratch.behaviours);
        for (const Ref<Behaviour>& behaviour : scratch.behaviours)
            if (Behaviour* b = behaviour.Get()) RefreshBehaviour(b, object->ActiveInHierarchy());
    }
}

void Engine::RefreshBehaviour(Behaviour* b, bool objectActive) {
    if (b->IsDestroying()) return;
    if (objectActive && !b->awakeDelivered_) {
        b->awakeDelivered_ = true;
        walks_.Add(b, FrameHooksOfType(*b));
        RunHook(*b, "Awake", [b] { b->Awake(); });
    }
    bool shouldBeEnabled = objectActive && b->enabled_;
    if (shouldBeEnabled && !b->enableDelivered_) {
        b->enableDelivered_ = true;
        if (!b->started_) startQueue_.emplace_back(b);
        RunHook(*b, "OnEnable", [b] { b->OnEnable(); });
    } else if (!shouldBeEnabled && b->enableDelivered_) {
        b->enableDelivered_ = false;
        RunHook(*b, "OnDisable", [b] { b->OnDisable(); });
    }
    if (!objectActive) routines_.StopAll(b);
}

// ---- Objects --------------------------------------------------------------------------------------

GameObject* Engine::CreateGameObject(std::string name, Scene* scene) {
    Scene* target = scene ? scene : active_;
    auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* raw = object.get();
    target->Adopt(std::move(object));
    raw->activeInHierarchy_ = raw->activeSelf_;
    return raw;
}

void Engine::Destroy(Object* object) {
    if (!object || object->IsDestroying()) return;
    if (dynamic_cast<Transform*>(object)) {
        log::Error("A transform cannot be destroyed on its own; destroy its game object instead");
        return;
    }
    object->MarkDestroying();
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        WalkLease lease(*this);
        SubtreeInto(go, lease.lists.objects, lease.lists.stack);
        for (const Ref<GameObject>& ref : lease.lists.objects)
            ref->MarkDestroying();
    }
    pendingDestroy_.emplace_back(object);
}

void Engine::DestroyImmediate(GameObject* object) {
    if (object) DestroyNow(object);
}

void Engine::FlushDestroys() {
    // Destroy hooks may destroy more objects; those go in the same flush.
    while (!pendingDestroy_.empty()) {
        WalkLease lease(*this);
        std::vector<Ref<Object>>& batch = lease.lists.destroying;
        batch.clear();
        batch.swap(pendingDestroy_);
        for (const Ref<Object>& ref : batch) {
            Object* object = ref.Get();
            if (!object) continue;
            if (auto* go = dynamic_cast<GameObject*>(object))
                DestroyNow(go);
            else
                DestroyComponentNow(static_cast<Component*>(object));
        }
    }
}

void Engine::DestroyNow(GameObject* root) {
    root->GetTransform()->DetachFromParent();
    WalkLease lease(*this);
    std::vector<Ref<GameObject>>& tree = lease.lists.objects;
    std::vector<Ref<Behaviour>>& behaviours = lease.lists.behaviours;
    SubtreeInto(root, tree, lease.lists.stack);
    for (const Ref<GameObject>& ref : tree) {
        if (!ref) continue;
        ref->MarkDestroying();
        BehavioursInto(ref.Get(), behaviours);
        for (const Ref<Behaviour>& b : behaviours)
            if (b && b->enableDelivered_) {
                b->enableDelivered_ = false;
                RunHook(*b.Get(), "OnDisable", [&] { b->OnDisable(); });
            }
    }
    for (const Ref<GameObject>& ref : tree) {
        if (!ref) continue;
        BehavioursInto(ref.Get(), behaviours);
        for (const Ref<Behaviour>& b : behaviours) {
            if (!b) continue;
            routines_.StopAll(b.Get());
            if (b->awakeDelivered_) RunHook(*b.Get(), "OnDestroy", [&] { b->OnDestroy(); });
        }
        EachService(ServicePhase::ObjectDestroying, [&ref](EngineService& s) { s.OnObjectDestroying(*ref); });
    }
    // Children go before their parents so no transform ever points at a deleted parent.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* object = it->Get();
        if (!object) continue;
        for (const auto& component : object->Components())
            if (auto* b = dynamic_cast<Behaviour*>(component.get())) walks_.Remove(b);
        object->GetScene()->Release(object);
    }
}

void Engine::DestroyComponentNow(Component* component) {
    GameObject* object = component->GetGameObject();
    if (auto* b = dynamic_cast<Behaviour*>(component)) {
        if (b->enableDelivered_) {
            b->enableDelivered_ = false;
            RunHook(*b, "OnDisable", [b] { b->OnDisable(); });
        }
        routines_.StopAll(b);
        if (b->awakeDelivered_) RunHook(*b, "OnDestroy", [b] { b->OnDestroy(); });
        walks_.Remove(b);
    }
    object->Detach(component);
}

void Engine::MoveTree(GameObject* root, Scene* to) {
    // A tree lives in one scene, so a move within its own scene (most re-parenting) has nothing to do.
    if (root->GetScene() == to) return;
    WalkLease lease(*this);
    SubtreeInto(root, lease.lists.objects, lease.lists.stack);
    for (const Ref<GameObject>& ref : lease.lists.objects) {
        GameObject* object = ref.Get();
        if (object->GetScene() == to) continue;
        to->Adopt(object->GetScene()->Release(object));
    }
}

GameObject* Engine::Instantiate(const GameObject* original, Transform* parent) {
    if (!original) {
        log::Error("Instantiate: the original object is absent");
        return nullptr;
    }
    GameObject* copy = templates::Clone(original);
    copy->SetName(original->Name() + "(Clone)");
    Place(copy, active_, parent);
    return copy;
}

GameObject* Engine::Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                                Transform* parent) {
    if (!original) return Instantiate(original, parent);
    GameObject* copy = templates::Clone(original);
    copy->SetName(original->Name() + "(Clone)");
    // Placed before it wakes, so its creation hooks already see where it stands.
    Transform* t = copy->GetTransform();
    t->SetLocalPosition(parent ? parent->InverseTransformPoint(position) : position);
    t->SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * rotation : rotation);
    Place(copy, active_, parent);
    return copy;
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    GameObject* root = object->GetTransform()->Root()->GetGameObject();
    if (root->GetScene() == keepAlive_.get()) return;
    if (!root->GetScene() || !root->GetScene()->IsLive()) {
        log::Warning("DontDestroyOnLoad: '" + root->Name() + "' is not in a live scene and stays where it is");
        return;
    }
    MoveTree(root, keepAlive_.get());
}

GameObject* Engine::Find(std::string_view nameOrPath) const {
    size_t slash = nameOrPath.find('/');
    std::string_view first = nameOrPath.substr(0, slash);
    GameObject* found = nullptr;
    ForEachLiveObject([&](GameObject* object) {
        if (found || !object->ActiveInHierarchy() || object->IsDestroying()) return;
        if (slash == std::string_view::npos) {
            if (object->Name() == nameOrPath) found = object;
        } else if (!object->GetTransform()->Parent() && object->Name() == first) {
            Transform* t = object->GetTransform()->Find(nameOrPath.substr(slash + 1));
            if (t && t->GetGameObject()->ActiveInHierarchy()) found = t->GetGameObject();
        }
    });
    return found;
}

// ---- Scenes ---------------------------------------------------------------------------------------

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

void Engine::ActivateScene(std::unique_ptr<Scene> scene) {
    if (active_) UnloadScene(active_);
    activeOwned_ = std::move(scene);
    activeOwned_->kind_ = Scene::Kind::Live;
    active_ = activeOwned_.get();
    for (GameObject* root : active_->GetRootGameObjects()) RefreshActivation(root);
}

bool Engine::LoadScene(int buildIndex) {
    auto load = LoadSceneAsync(buildIndex);
    if (!load) return false;
    while (!load->IsDone()) load->Advance();
    std::erase(loads_, load);
    return load->Succeeded();
}

std::shared_ptr<SceneLoadOperation> Engine::LoadSceneAsync(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildScenes_.size())) {
        log::Error("LoadSceneAsync: no scene has build index " + std::to_string(buildIndex));
        return nullptr;
    }
    auto load = std::make_shared<SceneLoadOperation>(*this, buildIndex, buildScenes_[buildIndex]);
    loads_.push_back(load);
    return load;
}

// ---- Application moments --------------------------------------------------------------------------

void Engine::FailRun(std::string_view why) {
    log::Error("The game cannot go on: " + std::string(why));
    runFailed_ = true;
}

void Engine::SendApplicationPause(bool pausing) {
    ForEachRunning(WokenWalk, [pausing](Behaviour* b) {
        RunHook(*b, "OnApplicationPause", [&] { b->OnApplicationPause(pausing); });
    });
    if (pausing) CalmMoment();
}

void Engine::SendApplicationFocus(bool gaining) {
    ForEachRunning(WokenWalk, [gaining](Behaviour* b) {
        RunHook(*b, "OnApplicationFocus", [&] { b->OnApplicationFocus(gaining); });
    });
}

void Engine::SendApplicationQuit() {
    ForEachRunning(WokenWalk,
                   [](Behaviour* b) { RunHook(*b, "OnApplicationQuit", [b] { b->OnApplicationQuit(); }); });
    CalmMoment();
}

void Engine::EnterBackground() {
    if (inBackground_) return;
    inBackground_ = true;
    SendApplicationFocus(false);
    SendApplicationPause(true);
}

void Engine::ReturnToForeground() {
    if (!inBackground_) return;
    inBackground_ = false;
    SendApplicationPause(false);
    SendApplicationFocus(true);
}

void Engine::CalmMoment() {
    EachService(ServicePhase::CalmMoment, [](EngineService& s) { s.OnCalmMoment(); });
}

} // namespace umbra
