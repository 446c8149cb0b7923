#include "engine/core/Engine.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Invariants.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/core/RunGuarded.h"
#include "engine/core/SceneLoadOperation.h"

#include <algorithm>

namespace umbra {
namespace {

// The newest engine takes this over, and only the engine it points to clears it on destruction.
Engine* current = nullptr;

} // namespace

Engine::Engine(EngineConfig config) : config_(config), checksInvariants_(invariants::CheckedEveryFrame()) {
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
    if (checksInvariants_) invariants::CheckAll(*this);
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
        // A behaviour switched off and on again before its Start is queued twice; started_ makes
        // the second entry a no-op.
        if (!b || b->started_ || !b->enableDelivered_ || b->GetGameObject()->IsDestroying()) continue;
        b->started_ = true;
        RunHook(*b, "Start", [b] { b->Start(); });
    }
    // Entries passed over while disabled stay queued, so their Start comes once they are enabled
    // again.
    std::erase_if(startQueue_, [](const Ref<Behaviour>& ref) {
        Behaviour* b = ref.Get();
        return !b || b->started_;
    });
}

template <class Fn> void Engine::ForEachRunning(BehaviourWalk walk, Fn&& fn) {
    walks_.Each(walk, [&fn](Behaviour* b) {
        // Tested as the walk reaches each behaviour, so one disabled or destroyed by an earlier
        // hook of the same walk is skipped. This also keeps application hooks from behaviours that
        // have not started.
        if (b->enableDelivered_ && b->started_ && !b->GetGameObject()->IsDestroying()) fn(b);
    });
}

void Engine::TellServicesDestroying(GameObject& object) {
    EachService(ServicePhase::ObjectDestroying,
                [&object](EngineService& s) { s.OnObjectDestroying(object); });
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
    // Comes after the behaviours have been told, so housekeeping follows whatever they do on a
    // pause.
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
    // Set before the hooks run, so a call made from one of them returns at once.
    inBackground_ = true;
    SendApplicationFocus(false);
    SendApplicationPause(true);
}

void Engine::ReturnToForeground() {
    if (!inBackground_) return;
    // If this happens while services take input, the game step still runs in that frame, but with
    // a deltaTime_ of 0, because Tick has already set it.
    inBackground_ = false;
    SendApplicationPause(false);
    SendApplicationFocus(true);
}

void Engine::CalmMoment() {
    EachService(ServicePhase::CalmMoment, [](EngineService& s) { s.OnCalmMoment(); });
}

} // namespace umbra
