#pragma once
// The one view that stays open once the main scene is in. Before a level it is the lobby (logo, start,
// skins, missions, settings, gold, level caption); during a level the play overlay (kill counter, mask,
// hit flash, reward-level prompt, flying gold); while the tutorial is due a guide overlay with a light
// button and a pointing finger at the next waypoint of the tutorial route.
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frame/EventData.h"
#include "game/frame/TaskManager.h"
#include "game/ui/tween/TweenPosition.h"
#include "game/ui/tween/TweenScale.h"
#include "game/ui/view/UIBase.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class MainUI : public UIBase {
public:
    /// Language entry of the level caption; every "X" in it stands for the level number.
    static constexpr int32_t LevelCaptionText = 1004;
    /// How long after opening the guide overlay the finger first points.
    static constexpr float OpenGuideDelay = 0.5f;

    umbra::Ref<umbra::Button> btnSetting;
    umbra::Ref<Tween::TweenScale> groupSetting;
    umbra::Ref<umbra::Button> btnSound;
    umbra::Ref<umbra::Button> btnVibration;
    /// Switches between English and Chinese; its caption names the current language.
    umbra::Ref<umbra::Button> btnLanguage;
    /// [0] the "on" picture, [1] the "off" picture.
    std::array<umbra::Ref<umbra::GameObject>, 2> objSound;
    std::array<umbra::Ref<umbra::GameObject>, 2> objVibration;
    umbra::Ref<umbra::Button> btnStartGame;
    umbra::Ref<umbra::Transform> groupGold;
    umbra::Ref<umbra::Text> lblGoldValue;
    umbra::Ref<umbra::Button> btnAddGold;
    umbra::Ref<umbra::Button> btnSelectActor;
    umbra::Ref<umbra::Button> btnTask;
    /// Marks the mission button while a mission waits to be collected.
    umbra::Ref<umbra::GameObject> picTaskPrompt;
    umbra::Ref<umbra::Text> lblLevel;
    umbra::Ref<umbra::Button> btnPause;
    umbra::Ref<umbra::GameObject> enemyTotal;
    umbra::Ref<umbra::Text> lblEnemyTotal;
    umbra::Ref<umbra::GameObject> hitEffect;
    /// The variants of the hit flash, the direct children of hitEffect in child order.
    std::vector<umbra::Ref<umbra::GameObject>> hitEffectPool;
    /// Its delay plus duration is how long a hit flash stays.
    umbra::Ref<Tween::TweenBase> hitTween;
    umbra::Ref<umbra::GameObject> picReadMask;
    umbra::Ref<umbra::GameObject> picGameMask;
    umbra::Ref<umbra::GameObject> Logo;
    /// The view's own rectangle: the space world positions are projected into.
    umbra::Ref<umbra::RectTransform> rt;
    umbra::Ref<umbra::Button> btnGuideLight;
    umbra::Ref<Tween::TweenPosition> twnFinger;
    umbra::Ref<umbra::GameObject> Gameing;
    umbra::Ref<umbra::GameObject> guide;
    /// The tutorial's hint on its backing; it goes with the last waypoint, when nothing is left to tap.
    umbra::Ref<umbra::GameObject> guideTip;
    umbra::Ref<umbra::GameObject> rewardLevelPrompt;
    /// The running close-hit routine, none when no hit flash is showing.
    std::shared_ptr<TaskManager::TaskState> yieldCloseHitTween;

    /// Whether the settings group is meant to be open. Opening only acts on a closed group and closing
    /// only on an open one, so a press while the group shrinks does nothing.
    bool SettingActive() const { return settingActive; }
    void SettingActive(bool value);

    /// Flies the whole part of gold from one local point of this view to another; with ui the coins go
    /// from the centre to the gold counter instead.
    void ShowGoldAnimation(double gold, umbra::Vector3 from, umbra::Vector3 to, bool ui);
    /// Flashes one variant of the hit effect; hits in quick succession keep it up until the last one's
    /// time has passed.
    void ShowHitEffect();

    /// Shows what belongs to the state the state machine is in (the payload is not read).
    void OnGameStateChange(const EventData& data = {});
    /// The level caption.
    void RefreshGameReadyUI();
    /// The kill counter and, on a reward level, its prompt.
    void RefreshGamingUI();
    /// "killed/total" of the current level.
    void RefreshKillEnemy(const EventData& data = {});
    /// Rewrites the gold amount when the item that changed is gold.
    void OnItemNumChange(const EventData& data);
    /// Shows the mission marker when a held mission is complete and not yet collected.
    void CheckTaskComplete();
    void OnTaskStateChange(const EventData& data);
    void OnReceivedTaskReward(const EventData& data);

    /// Puts the light button over the tutorial's next waypoint and starts the finger pointing at it;
    /// past the last waypoint it leaves both as they are.
    void RefreshFinger();
    /// The tutorial character reached its waypoint: on to the next one.
    void GuideMoveComplete();

    void OnBtnSettingClick();
    void OnBtnSoundClick();
    void OnBtnVibrationClick();
    void OnBtnLanguageClick();
    void OnBtnStartGameClick();
    void OnBtnSelectActorClick();
    void OnBtnAddGoldClick();
    void OnBtnTaskClick();
    void OnBtnPauseClick();
    void OnBtnLightClick();

    void InitView() override;
    void OnActive() override;
    void OnDisActive() override;
    void Open() override;
    /// The level caption follows the new language.
    void RefreshLanguage() override;

private:
    /// The component T of the named child; a missing one is logged, so a broken template is named.
    template <class T> T* Bind(const std::string& name) const;
    void BindLobby();
    void BindSettings();
    void BindHitEffect();
    void BindGuide();
    void BindButtons();
    void OpenGuide();
    /// Whether the tutorial route has a waypoint left at GuideIndex.
    static bool GuideWaypointDue();
    void CloseSettings();
    umbra::Routine OpenGuideRoutine(umbra::Ref<MainUI> self);
    umbra::Routine CloseHitRoutine(umbra::Ref<MainUI> self, float seconds);

    bool settingActive = false;
};
