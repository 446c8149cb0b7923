#pragma once
// The root behaviour of the game: it lives in the first scene, survives every scene load, runs the
// start-up, loads the main scene, turns the application's pause, focus and quit moments into events and
// keeps the one-second game clock.
#include "engine/core/AsyncOperation.h"
#include "engine/core/DateTime.h"
#include "engine/routine/Wait.h"
#include "game/frame/SceneType.h"
#include "game/frame/SingletonMono.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class GameApp : public SingletonMono<GameApp> {
public:
    /// Objects of the first scene that survive scene loads together with GameApp.
    std::vector<umbra::Ref<umbra::GameObject>> ListDontDestroyObj;
    /// Parent of every view.
    umbra::Ref<umbra::Transform> UIRoot;

    /// Version string → seconds value of that version's first recorded start.
    static inline std::map<std::string, double> DicVersionTime;
    /// Seconds counted by the game clock since start-up.
    static inline double GameTime = 0;

    static double OffLineTime();
    static void SetOffLineTime(double seconds);

    /// Loads a scene; OnLoadComplete (may be empty) receives the scene type when done.
    void LoadScene(SceneType sceneType, std::function<void(SceneType)> OnLoadComplete, bool isReset);
    /// Records the first start time of the running version (once per version).
    static void SetVersionTime(umbra::DateTime time);

    /// The scene load in progress, empty otherwise.
    const umbra::AsyncOperationPtr& AsyncOperation() const { return _asyncOperation; }

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool pausing) override;
    void OnApplicationFocus(bool gaining) override;
    void OnApplicationQuit() override;

private:
    umbra::Routine Clock();
    umbra::Routine FollowLoad(std::function<void()> complete);
    void OnSceneLoaded(SceneType sceneType, const std::function<void(SceneType)>& OnLoadComplete);

    umbra::AsyncOperationPtr _asyncOperation;
    umbra::Wait _waitForSeconds = umbra::Wait::Seconds(1);
};
