#pragma once
// The root behaviour of the game: it lives in the first scene, survives every scene load, runs the
// start-up, loads the main scene, turns the application's pause, focus and quit moments into events and
// keeps the one-second game clock.
#include "engine/core/DateTime.h"
#include "engine/render/Camera.h"
#include "engine/routine/AsyncOperation.h"
#include "engine/routine/Wait.h"
#include "engine/ui/Text.h"
#include "game/frame/SceneType.h"
#include "game/frame/SingletonMono.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class LoadSceneUI;

class GameApp : public SingletonMono<GameApp> {
public:
    /// Objects of the first scene that survive scene loads together with GameApp.
    std::vector<umbra::Ref<umbra::GameObject>> ListDontDestroyObj;
    /// Parent of every view.
    umbra::Ref<umbra::Transform> UIRoot;
    /// Camera that renders the views; none for views drawn as screen overlays.
    umbra::Ref<umbra::Camera> UICamera;
    /// A label of the first scene whose font is the default interface font.
    umbra::Ref<umbra::Text> fontText;
    /// The default interface font (a font resource path), taken from fontText at start-up.
    std::string NormalFont;

    /// Version string → seconds value of that version's first recorded start.
    static inline std::map<std::string, double> DicVersionTime;
    /// Seconds counted by the game clock since start-up.
    static inline double GameTime = 0;

    /// The loading view, opened on first use.
    ::LoadSceneUI* LoadSceneUI();

    static double OffLineTime();
    /// Stamps the departure: the game clock's reading and the clock it was read on.
    static void SetOffLineTime(double seconds);

    /// Loads a scene behind the loading view; OnLoadComplete (may be empty) receives the scene type when
    /// the view has shown the load complete.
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
    umbra::Routine FollowLoad(umbra::AsyncOperationPtr operation, std::function<void()> complete);
    void OnLoadFinished(SceneType sceneType, const std::function<void(SceneType)>& OnLoadComplete);

    umbra::Ref<::LoadSceneUI> _loadSceneUi;
    umbra::AsyncOperationPtr _asyncOperation;
    umbra::Wait _waitForSeconds = umbra::Wait::Seconds(1);
};
