#pragma once
// The running engine: scenes, objects, the frame loop and the world services. One exists at a time;
// Engine::Current() reaches it. Its start and end bracket one run of the game: the process-wide state
// (ProcessState.h) is made as good as new on both sides. Engine.cpp holds the frame loop; how objects
// wake (EngineActivation.cpp), go (EngineDestruction.cpp), are found (EngineFinding.cpp) and how scenes
// load (EngineScenes.cpp) each have a file of their own.
#include "engine/core/BehaviourWalks.h"
#include "engine/core/EngineService.h"
#include "engine/core/GameObject.h"
#include "engine/core/RoutineRunner.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeName.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace umbra {

class Behaviour;
class SceneLoadOperation;

struct EngineConfig {
    float fixedDeltaTime = 0.02f;
    /// Longest frame the clock accepts, so a stall does not trigger an avalanche of fixed steps.
    float maximumDeltaTime = 1.0f / 3.0f;
    uint32_t seed = 1;
    /// Seconds of scene building a frame may spend on an asynchronous load; at least one root is built
    /// each frame, so zero builds one root a frame.
    double sceneLoadBudget = 0.004;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The running engine; there must be one.
    static Engine& Current();
    static bool Exists();

    // --- Frame -------------------------------------------------------------------------------------
    /// Runs one frame of deltaTime seconds through every phase, in the order written in Tick's body.
    void Tick(float deltaTime);
    double Now() const { return now_; }
    float DeltaTime() const { return deltaTime_; }
    /// The frame's own length, which passes in the background too: for what stays on screen over a
    /// game whose time stands still.
    float RealDeltaTime() const { return realDeltaTime_; }
    float FixedDeltaTime() const { return config_.fixedDeltaTime; }
    /// The seed the run's random numbers started from.
    uint32_t Seed() const { return config_.seed; }
    double SceneLoadBudget() const { return config_.sceneLoadBudget; }
    int64_t FrameCount() const { return frame_; }
    RoutineRunner& Routines() { return routines_; }

    // --- Scenes ------------------------------------------------------------------------------------
    /// Resource paths of the scenes by build index ("Scenes/Loading", "Scenes/Main").
    void SetBuildScenes(std::vector<std::string> resourcePaths) { buildScenes_ = std::move(resourcePaths); }
    const std::vector<std::string>& BuildScenes() const { return buildScenes_; }
    /// Replaces the active scene with the scene of that build index at once; false when it cannot load.
    bool LoadScene(int buildIndex);
    /// Starts replacing the active scene; the operation reports real progress and is done once the new
    /// scene is active. Nullptr when the index is unknown.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex);
    /// Makes a fresh empty active scene (for tests and tools).
    Scene* NewScene(std::string name = "Untitled", int buildIndex = -1);
    Scene* ActiveScene() const { return active_; }
    Scene* KeepAliveScene() const { return keepAlive_.get(); }
    Scene* TemplateScene() const { return templates_.get(); }
    /// Moves a root object (or the root of its tree) to the keep-alive scene.
    void DontDestroyOnLoad(GameObject* object);

    // --- Objects -----------------------------------------------------------------------------------
    /// Creates an empty object in a scene (the active one when none is given).
    GameObject* CreateGameObject(std::string name, Scene* scene = nullptr);
    /// Destroys a game object (with its children) or a component at the end of the frame.
    void Destroy(Object* object);
    /// Destroys at once; only for teardown paths where no hook is running on the object.
    void DestroyImmediate(GameObject* object);
    /// Clones an object tree into the active scene (or under a parent), remapping references inside it.
    GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);

    /// Every live object in creation order: keep-alive scene first, then the active scene.
    template <class Fn>
    void ForEachLiveObject(Fn&& fn) const;
    /// The first T on a live object (active ones only unless asked), in creation order.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    /// An active live object by name, or by a slash-separated path from a root ("UIRoot/Canvas").
    GameObject* Find(std::string_view nameOrPath) const;

    // --- Application moments -------------------------------------------------------------------------
    void SendApplicationPause(bool pausing);
    void SendApplicationFocus(bool gaining);
    void SendApplicationQuit();
    /// The application goes to the background while its frames keep running, as a phone's game does
    /// under a screen of its own on top (an advert's video): focus lost, then paused. Until it returns the
    /// game's time stands still (no fixed steps, updates, routines or tweens; Now and DeltaTime hold);
    /// services still take input, draw and advance on RealDeltaTime. Once per change.
    void EnterBackground();
    /// Back in front: resumed, then focus gained; the game's time runs again from the next frame.
    void ReturnToForeground();
    bool InBackground() const { return inBackground_; }
    /// Tells services that now is a good moment for housekeeping that may stall a frame.
    void CalmMoment();
    /// Ends the run as a failure the game cannot play on from (its main scene will not load): logged with
    /// the reason; the host finishes the frame and exits with an error.
    void FailRun(std::string_view why);
    /// True once FailRun was called.
    bool RunFailed() const { return runFailed_; }

    // --- Services ----------------------------------------------------------------------------------
    /// The service of type S, created on first use. Each phase calls its services by their declared
    /// ranks (ServiceRanks.h), whoever asked for them first.
    template <class S>
    S& Service();
    template <class S>
    S* FindService() const;
    /// Calls fn with every service, in creation order, outside the phases (the invariant checks).
    template <class Fn> void ForEachService(Fn&& fn) const {
        for (const std::unique_ptr<EngineService>& service : services_)
            fn(*service);
    }
    /// The type names of the services a phase calls, in the order it calls them.
    std::vector<std::string> ServiceOrder(ServicePhase phase) const;

    // --- Called by objects when their state changes ------------------------------------------------
    void OnParentChanged(GameObject* object);
    void OnActiveChanged(GameObject* object);
    void OnComponentAttached(Component* component);
    void OnEnabledChanged(Behaviour* behaviour);
    /// A scene that never runs hooks, where clones and loading scenes are assembled before they go live.
    Scene* StagingScene() const { return staging_.get(); }
    /// Moves an assembled tree into a scene (or under a parent) and wakes what is active in it.
    void Place(GameObject* root, Scene* scene, Transform* parent);

private:
    bool runFailed_ = false;
    friend class SceneLoadOperation;
    void RefreshActivation(GameObject* root);
    void RefreshBehaviour(Behaviour* behaviour, bool shouldRun);
    void RunGameOfFrame();
    void RunFixedSteps();
    void RunStarts();
    template <class Fn> void ForEachRunning(BehaviourWalk walk, Fn&& fn);
    void FlushDestroys();
    void DestroyNow(GameObject* object);
    void DestroyComponentNow(Component* component);
    /// Lets every service drop what it holds for an object about to go.
    void TellServicesDestroying(GameObject& object);
    void UnloadScene(Scene* scene);
    void ActivateScene(std::unique_ptr<Scene> scene);
    void MoveTree(GameObject* root, Scene* to);

    EngineConfig config_;
    double now_ = 0;
    float deltaTime_ = 0;
    float realDeltaTime_ = 0;
    bool inBackground_ = false;
    // Read once: a validating run (UMBRA_VALIDATE=1) checks the invariants after every frame.
    const bool checksInvariants_;
    double fixedAccumulator_ = 0;
    int64_t frame_ = 0;
    bool inFixedStep_ = false;

    std::vector<std::string> buildScenes_;
    std::unique_ptr<Scene> templates_;
    std::unique_ptr<Scene> keepAlive_;
    std::unique_ptr<Scene> staging_;
    std::unique_ptr<Scene> activeOwned_;
    Scene* active_ = nullptr;
    std::vector<std::shared_ptr<SceneLoadOperation>> loads_;

    BehaviourWalks walks_;
    std::vector<Ref<Behaviour>> startQueue_;
    /// Lists the tree walks (activation, scene moves, destruction) fill, one set per nesting depth.
    struct WalkScratch {
        std::vector<Ref<GameObject>> objects;
        std::vector<GameObject*> stack;
        std::vector<Ref<Behaviour>> behaviours;
        std::vector<Ref<Object>> destroying;
    };
    /// The set of the walk's depth, held until the walk ends.
    class WalkLease {
    public:
        explicit WalkLease(Engine& engine);
        ~WalkLease() { --depth_; }
        WalkLease(const WalkLease&) = delete;
        WalkLease& operator=(const WalkLease&) = delete;
        WalkScratch& lists;

    private:
        size_t& depth_;
    };
    std::vector<std::unique_ptr<WalkScratch>> walkScratch_;
    size_t walkDepth_ = 0;
    std::vector<Ref<Object>> pendingDestroy_;
    RoutineRunner routines_;

    void AddService(std::unique_ptr<EngineService> service, std::type_index type, const ServiceRanks& ranks,
                    const std::string& name);
    template <class Fn> void EachService(ServicePhase phase, Fn&& fn);

    struct RankedService {
        int rank;
        EngineService* service;
        std::string name;
    };
    /// The services one phase calls, sorted by rank. A service's phase may run code (a trigger hook,
    /// say) that makes another service, and may call the phase again (a destruction inside one); each
    /// walk under way keeps its place in `cursors`, which a service made meanwhile moves along.
    struct PhaseServices {
        std::vector<RankedService> ranked;
        std::vector<size_t> cursors;
    };
    /// Owned in creation order, which is also the order they are destroyed in.
    std::vector<std::unique_ptr<EngineService>> services_;
    std::unordered_map<std::type_index, EngineService*> servicesByType_;
    std::array<PhaseServices, ServicePhaseCount> phases_;
};

template <class Fn>
void Engine::ForEachLiveObject(Fn&& fn) const {
    for (Scene* scene : {keepAlive_.get(), active_})
        if (scene)
            scene->objects_.ForEach([&fn](const std::unique_ptr<GameObject>& object) { fn(object.get()); });
}

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    ForEachLiveObject([&](GameObject* object) {
        if (found || object->IsDestroying() || (!includeInactive && !object->ActiveInHierarchy())) return;
        found = object->GetComponent<T>();
    });
    return found;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> found;
    ForEachLiveObject([&](GameObject* object) {
        if (object->IsDestroying() || (!includeInactive && !object->ActiveInHierarchy())) return;
        object->ForEachComponent<T>([&found](T* t) { found.push_back(t); });
    });
    return found;
}

template <class S>
S& Engine::Service() {
    static_assert(RanksMatchOverrides<S>(),
                  "a service declares a rank (ServiceRanks.h) for each phase function it overrides, and no other");
    if (S* existing = FindService<S>()) return *existing;
    auto service = std::make_unique<S>();
    S* raw = service.get();
    AddService(std::move(service), std::type_index(typeid(S)), ServiceRanksOf<S>(), TypeNameOf<S>());
    return *raw;
}

template <class S>
S* Engine::FindService() const {
    auto it = servicesByType_.find(std::type_index(typeid(S)));
    return it == servicesByType_.end() ? nullptr : static_cast<S*>(it->second);
}

} // namespace umbra
