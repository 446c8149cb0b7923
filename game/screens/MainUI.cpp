/*
 * Runs the main screen as a lobby, as the display of a level in play and as the tutorial. InitView
 * finds the elements by name and wires the buttons, Open picks the tutorial or the normal display,
 * and events redraw the state, gold, missions and kill count while the view is active. The
 * tutorial goes round from RefreshFinger to a press on the light, the level's guide walk and back
 * to RefreshFinger, with GameManager's GuideIndex holding the position. Work that finishes later
 * holds the view or its elements through Refs, which may have become empty by then.
 */
#include "game/screens/MainUI.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TypeName.h"
#include "game/frame/EventManager.h"
#include "game/frame/EventNames.h"
#include "game/frame/GameToolShown.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelItem.h"
#include "game/gameplay/MapControl.h"
#include "game/player/GameToolGold.h"
#include "game/player/GameToolLanguage.h"
#include "game/player/LanguageManager.h"
#include "game/player/PlayerInfo.h"
#include "game/screens/SkinUI.h"
#include "game/screens/TaskUI.h"
#include "game/services/SoundManager.h"
#include "game/tables/ItemType.h"
#include "game/ui/effects/UICurrencyCollect.h"
#include "game/ui/view/GameToolButton.h"
#include "game/ui/view/GameToolView.h"
#include "game/ui/view/UIManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <utility>

UMBRA_COMPONENT(MainUI) {
    r.Base<UIBase>();
}

namespace {

using GameTool::SetShown;

using GameTool::SetText;

/// [0] shown exactly when on, [1] exactly when off.
void ShowSwitch(const std::array<umbra::Ref<umbra::GameObject>, 2>& pictures, bool on) {
    SetShown(pictures[0], on);
    SetShown(pictures[1], !on);
}

/// The whole part of an amount as the effect's count; amounts beyond an int fly as the most it holds.
int WholeCoins(double gold) {
    // NaN is caught first because clamp would let it through and converting it to int is
    // undefined. Otherwise 12.7 gives 12, and 3000000000 gives 2147483647.
    if (std::isnan(gold)) return 0;
    return static_cast<int>(
        std::clamp(std::trunc(gold), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

// Needs a MapControl instance to exist. The level itself can be null, so callers test it before
// they use it.
LevelItem* CurrentLevel() {
    return MapControl::Instance()->CurrLevelItem();
}

/// The rectangle of an interface element; empty for one without a rectangle transform.
umbra::Rect RectOf(const umbra::Component* component) {
    auto* rect = component ? dynamic_cast<umbra::RectTransform*>(component->GetTransform()) : nullptr;
    return rect ? rect->GetRect() : umbra::Rect{};
}

} // namespace

// A missing element is logged and returned as null instead of stopping the setup, so code that
// uses the bound members has to cope with empty ones.
template <class T> T* MainUI::Bind(const std::string& name) const {
    T* found = GetChildElement<T>(name);
    if (!found) umbra::log::Error("MainUI: the view has no '" + name + "' with a " + umbra::TypeNameOf<T>());
    return found;
}

void MainUI::InitView() {
    CheckObjDic(GetTransform());
    rt = dynamic_cast<umbra::RectTransform*>(GetTransform());
    BindLobby();
    BindHitEffect();
    picReadMask = Bind<umbra::GameObject>("picBeforestart");
    picGameMask = Bind<umbra::GameObject>("picMask");
    Logo = Bind<umbra::GameObject>("Logo");
    SetShown(btnPause.Get(), false);
    BindGuide();
    // Comes last because it reads the button members filled by the steps above; a button that is
    // still empty gets no handler.
    BindButtons();
}

void MainUI::BindLobby() {
    // Has to be bound before BindSettings, which searches for the settings group beneath this
    // button.
    btnSetting = Bind<umbra::Button>("btnSetting");
    btnStartGame = Bind<umbra::Button>("btnStartGame");
    BindSettings();
    groupGold = Bind<umbra::Transform>("GroupGold");
    lblGoldValue = Bind<umbra::Text>("lblGoldValue");
    btnAddGold = Bind<umbra::Button>("btnAdd");
    btnSelectActor = Bind<umbra::Button>("btnSelectActor");
    btnTask = Bind<umbra::Button>("btnTask");
    lblLevel = Bind<umbra::Text>("lblLevel");
    btnPause = Bind<umbra::Button>("btnPause");
    enemyTotal = Bind<umbra::GameObject>("EnemyTotal");
    lblEnemyTotal = Bind<umbra::Text>("lblEnemyTotal");
    picTaskPrompt = Bind<umbra::GameObject>("picTaskPrompt");
}

// The switches live inside the group and the group inside its button, so the three are looked up as
// direct children: a template that moved them elsewhere is reported instead of half working.
void MainUI::BindSettings() {
    umbra::Transform* setting = btnSetting ? btnSetting->GetTransform() : nullptr;
    groupSetting = GameTool::FindObj<Tween::TweenScale>(setting, "GroupSetting");
    umbra::Transform* group = groupSetting ? groupSetting->GetTransform() : nullptr;
    btnSound = GameTool::FindObj<umbra::Button>(group, "btnSound");
    btnVibration = GameTool::FindObj<umbra::Button>(group, "btnVibration");
    btnLanguage = GameTool::FindObj<umbra::Button>(group, "btnLanguage");
    if (!groupSetting || !btnSound || !btnVibration || !btnLanguage)
        umbra::log::Error("MainUI: 'btnSetting' needs a child 'GroupSetting' with a TweenScale holding the "
                          "buttons 'btnSound', 'btnVibration' and 'btnLanguage'");
    objSound = {Bind<umbra::GameObject>("picSoundOn"), Bind<umbra::GameObject>("picSoundOff")};
    objVibration = {Bind<umbra::GameObject>("picVibrationOn"), Bind<umbra::GameObject>("picVibrationOff")};
}

void MainUI::BindHitEffect() {
    hitEffect = Bind<umbra::GameObject>("BEhit");
    // Emptied first, so that binding again does not list the same variants twice.
    hitEffectPool.clear();
    hitTween = nullptr;
    if (!hitEffect) return;
    // Each direct child is one variant of the effect; ShowHitEffect picks among them.
    for (umbra::Transform* variant : hitEffect->GetTransform()->Children())
        hitEffectPool.emplace_back(variant->GetGameObject());
    // May be null when the effect has no tween; ShowHitEffect then counts its length as zero.
    hitTween = hitEffect->GetComponent<Tween::TweenBase>();
}

void MainUI::BindGuide() {
    btnGuideLight = Bind<umbra::Button>("btnLight");
    twnFinger = Bind<Tween::TweenPosition>("picFinger");
    Gameing = Bind<umbra::GameObject>("Gameing");
    guide = Bind<umbra::GameObject>("Guide");
    guideTip = Bind<umbra::GameObject>("GuideTip");
    rewardLevelPrompt = Bind<umbra::GameObject>("RewardLevelPropmt");
}

void MainUI::BindButtons() {
    const std::pair<umbra::Button*, void (MainUI::*)()> handlers[] = {
        {btnSetting.Get(), &MainUI::OnBtnSettingClick},
        {btnSound.Get(), &MainUI::OnBtnSoundClick},
        {btnVibration.Get(), &MainUI::OnBtnVibrationClick},
        {btnLanguage.Get(), &MainUI::OnBtnLanguageClick},
        {btnStartGame.Get(), &MainUI::OnBtnStartGameClick},
        {btnSelectActor.Get(), &MainUI::OnBtnSelectActorClick},
        {btnAddGold.Get(), &MainUI::OnBtnAddGoldClick},
        {btnTask.Get(), &MainUI::OnBtnTaskClick},
        {btnPause.Get(), &MainUI::OnBtnPauseClick},
        {btnGuideLight.Get(), &MainUI::OnBtnLightClick},
    };
    umbra::Ref<MainUI> self = this;
    // The table is gone by the time a click arrives, so each lambda copies its handler, and it
    // looks the view up through the Ref before calling it.
    for (const auto& [button, handler] : handlers)
        if (button)
            GameTool::SetBtnFunc(button, [self, handler] {
                if (MainUI* view = self.Get()) (view->*handler)();
            });
}

namespace {

/// The events the view follows while it is open, each with its handler.
const std::pair<const char*, void (MainUI::*)(const EventData&)> Subscriptions[] = {
    {EventNames::OnGameStateChange, &MainUI::OnGameStateChange},
    {EventNames::ITEM_NUM_CHANGE, &MainUI::OnItemNumChange},
    {EventNames::OnTaskStateChange, &MainUI::OnTaskStateChange},
    {EventNames::OnReceivedTaskReward, &MainUI::OnReceivedTaskReward},
    {EventNames::OnEnemyDie, &MainUI::RefreshKillEnemy},
};

} // namespace

void MainUI::OnActive() {
    for (const auto& [event, handler] : Subscriptions)
        EventManager::Add(event, {this, handler});
}

// Removal names the same view and handler that OnActive added. Both walk the one Subscriptions
// table, so a new entry there is added and removed without further changes.
void MainUI::OnDisActive() {
    for (const auto& [event, handler] : Subscriptions)
        EventManager::Remove(event, {this, handler});
}

void MainUI::Open() {
    const bool tutorial = GameManager::Instance()->IsNewUserGuide();
    SetShown(guide, tutorial);
    SetShown(Gameing, !tutorial);
    // The tutorial returns before the lobby refresh, so neither the caption, the gold nor the
    // mission mark is drawn on this path.
    if (tutorial) {
        SetShown(guideTip, GuideWaypointDue());
        OpenGuide();
        return;
    }
    SetShown(hitEffect, false);
    // The handlers are called directly to draw the present values, since an event only tells of a
    // change. Gold is passed along because OnItemNumChange ignores other items.
    OnGameStateChange();
    OnItemNumChange(ItemType::Gold);
    CheckTaskComplete();
}

// Keeps the finger and the light hidden during the opening delay. RefreshFinger then places and
// shows them, provided a waypoint is due.
void MainUI::OpenGuide() {
    TaskManager::CreateTask(OpenGuideRoutine(this), true);
    SetShown(twnFinger.Get(), false);
    SetShown(btnGuideLight.Get(), false);
}

// Runs on the task runner's host, so it holds the view weakly.
umbra::Routine MainUI::OpenGuideRoutine(umbra::Ref<MainUI> self) {
    co_yield umbra::Wait::Seconds(OpenGuideDelay);
    if (self) self->RefreshFinger();
}

// Reads the state from GameManager and ignores the event's data, which lets Open call it without
// an event. In a state that is neither Ready nor Gameing, such as End, both flags are false and
// the lobby's elements and the level's are hidden alike.
void MainUI::OnGameStateChange(const EventData&) {
    const GameState state = GameManager::Instance()->GameState();
    const bool ready = state == GameState::Ready;
    const bool gameing = state == GameState::Gameing;
    SetShown(Logo, ready);
    SetShown(btnStartGame.Get(), ready);
    SetShown(btnSelectActor.Get(), ready);
    SetShown(btnSetting.Get(), ready);
    SetShown(groupGold.Get(), ready);
    SetShown(btnTask.Get(), ready);
    SetShown(picGameMask, gameing);
    SetShown(picReadMask, ready);
    SetShown(enemyTotal, gameing);
    if (gameing)
        RefreshGamingUI();
    else
        RefreshGameReadyUI();
}

void MainUI::RefreshGameReadyUI() {
    // The number replaces each "X" in the text, so "Level X" reads "Level 12" at level 12. A
    // translation therefore cannot use a capital X for anything else.
    SetText(lblLevel, GameTool::ReplaceAll(GameTool::ToLangeuage(LevelCaptionText), "X",
                                           std::to_string(PlayerInfo::getInstance().CurrLevel())));
}

void MainUI::RefreshLanguage() {
    RefreshGameReadyUI();
}

void MainUI::RefreshGamingUI() {
    RefreshKillEnemy();
    LevelItem* level = CurrentLevel();
    // The level's table row is tested before its flag is read; the prompt appears only when the
    // flag is exactly 1.
    if (level && level->DataTemp() && level->DataTemp()->DataTemp().IsRewardLevel == 1)
        SetShown(rewardLevelPrompt, true);
}

void MainUI::RefreshKillEnemy(const EventData&) {
    LevelItem* level = CurrentLevel();
    // Without a level the last count stays on screen. With one, 3 triggered out of 10 enemies
    // reads "3/10".
    if (!level) return;
    SetText(lblEnemyTotal, std::to_string(level->TriggerCount()) + "/" + std::to_string(level->EnemyTotal()));
}

void MainUI::OnItemNumChange(const EventData& data) {
    // The event says which kind of item changed, not how much there is, so the amount is read from
    // PlayerInfo.
    if (data.As<ItemType>() != ItemType::Gold) return;
    SetText(lblGoldValue, GameTool::GoldToString(PlayerInfo::GetItemType(ItemType::Gold, 0)));
}

// One completed mission is enough to show the mark, so the search stops at the first. Missing
// mission data counts as nothing completed and hides the mark.
void MainUI::CheckTaskComplete() {
    const auto tasks = PlayerInfo::TaskDataModule();
    bool complete = false;
    for (const auto& [taskId, progress] : PlayerInfo::getInstance().DicTaskID()) {
        const auto task = tasks ? tasks->GetData(taskId) : nullptr;
        if (task && task->TaskState() == TaskState::Complete) {
            complete = true;
            break;
        }
    }
    SetShown(picTaskPrompt, complete);
}

void MainUI::OnTaskStateChange(const EventData&) {
    CheckTaskComplete();
}

void MainUI::OnReceivedTaskReward(const EventData&) {
    CheckTaskComplete();
}

void MainUI::SettingActive(bool value) {
    if (!groupSetting) return;
    umbra::GameObject* group = groupSetting->GetGameObject();
    // Compared with the object itself, not with settingActive. While the group shrinks the flag is
    // already false but the object is still active, so a press asks for true, finds true and
    // returns here.
    if (value == group->ActiveSelf()) return;
    if (!value) {
        CloseSettings();
        return;
    }
    settingActive = true;
    group->SetActive(true);
    // The switches are drawn at each opening, so they match what SoundManager holds at that
    // moment.
    ShowSwitch(objVibration, SoundManager::getInstance().IsVibrate());
    ShowSwitch(objSound, SoundManager::getInstance().IsSound());
}

// The group stays active while it shrinks, which is what keeps a press in that time from reopening it.
void MainUI::CloseSettings() {
    settingActive = false;
    // The callback runs when the shrinking ends and needs nothing but the group, so it holds the
    // group and not the view.
    umbra::Ref<umbra::GameObject> group = groupSetting->GetGameObject();
    groupSetting->PlayBackwards([group] { SetShown(group, false); });
}

void MainUI::OnBtnSettingClick() {
    SettingActive(!settingActive);
}

void MainUI::OnBtnSoundClick() {
    SoundManager& sound = SoundManager::getInstance();
    sound.IsSound(!sound.IsSound());
    // Read back after the change, so the picture shows the setting SoundManager really has.
    ShowSwitch(objSound, sound.IsSound());
}

void MainUI::OnBtnVibrationClick() {
    SoundManager& sound = SoundManager::getInstance();
    sound.IsVibrate(!sound.IsVibrate());
    ShowSwitch(objVibration, sound.IsVibrate());
}

void MainUI::OnBtnLanguageClick() {
    // Switches between two languages; from any language other than Chinese the press leads to
    // Chinese.
    const bool chinese = LanguageManager::NowLanguage() == LanguageType::Chinese;
    LanguageManager::ChooseLanguage(chinese ? LanguageType::English : LanguageType::Chinese);
}

void MainUI::OnBtnStartGameClick() {
    // Only the state changes here; the elements are swapped in OnGameStateChange.
    GameManager::Instance()->ChangeState(GameState::Gameing);
}

void MainUI::OnBtnSelectActorClick() {
    UIManager::getInstance().Open<SkinUI>();
}

void MainUI::OnBtnTaskClick() {
    UIManager::getInstance().Open<TaskUI>();
}

// The lobby shows an add button next to the gold, but gold is only earned by playing.
void MainUI::OnBtnAddGoldClick() {}

// The pause button stays hidden: a level is short and the game pauses by itself in the background.
void MainUI::OnBtnPauseClick() {}

void MainUI::ShowHitEffect() {
    // The close still pending from an earlier hit would cut this one short. With an effect of 0.5
    // s and hits at 0 s and 0.3 s, the first close would hide the second hit at 0.5 s instead of
    // 0.8 s.
    if (yieldCloseHitTween) yieldCloseHitTween->Stop();
    SetShown(hitEffect, true);
    if (!hitEffectPool.empty()) {
        const int pick = umbra::Random::Range(0, static_cast<int>(hitEffectPool.size()));
        // Every variant is set, not just the picked one, so the variant of the previous hit
        // disappears.
        for (size_t i = 0; i < hitEffectPool.size(); ++i)
            SetShown(hitEffectPool[i], static_cast<int>(i) == pick);
    }
    // The effect stays up for the tween's whole run: a delay of 0.1 s and a duration of 0.4 s give
    // 0.5 s.
    const float seconds = hitTween ? hitTween->delay + hitTween->duration : 0.0f;
    yieldCloseHitTween = TaskManager::CreateTask(CloseHitRoutine(this, seconds), true);
}

umbra::Routine MainUI::CloseHitRoutine(umbra::Ref<MainUI> self, float seconds) {
    co_yield umbra::Wait::Seconds(seconds);
    // The view may have been destroyed during the wait, so the Ref is tested before its members
    // are touched.
    if (!self) co_return;
    SetShown(self->hitEffect, false);
    // The handle is dropped once the close is done, so the next hit does not stop a task that has
    // already finished.
    self->yieldCloseHitTween = nullptr;
}

void MainUI::ShowGoldAnimation(double gold, umbra::Vector3 from, umbra::Vector3 to, bool ui) {
    // In this mode the caller's two points are ignored: the coins start at the origin and head for
    // the gold display, or stay at the origin if that display was not found.
    if (ui) {
        from = {0, 0, 0};
        to = groupGold ? groupGold->LocalPosition() : umbra::Vector3{0, 0, 0};
    }
    // The effect flies its coins to a point measured from the burst's origin (a mission entry gathers
    // them back at its button with a target of zero), so the view hands it the way from here to there.
    UICurrencyCollect::Get(WholeCoins(gold), from, to - from, GetTransform());
}

void MainUI::RefreshFinger() {
    // This check also guards the lines below: a due waypoint means that the level exists and that
    // the index lies within its path, so neither is tested again.
    if (!GuideWaypointDue() || !btnGuideLight || !twnFinger) return;
    LevelItem* level = CurrentLevel();
    const int32_t index = GameManager::Instance()->GuideIndex;
    umbra::Transform* light = btnGuideLight->GetTransform();
    const umbra::Vector2 at =
        GameTool::WorldToUI(level->listPlayerPath[static_cast<size_t>(index)], rt.Get());
    light->SetLocalPosition({at.x, at.y, 0});
    const umbra::Vector3 lightAt = light->LocalPosition();
    const float lw = RectOf(btnGuideLight.Get()).width;
    const umbra::Rect finger = RectOf(twnFinger.Get());
    // The light's width serves for the vertical offset too: the light is round.
    const float x = lightAt.x + lw * 0.5f + finger.width * 0.5f;
    // For a light at (100, 50) that is 80 wide and a finger of 40 by 60, x is 100 + 40 + 20 = 160
    // and y is 50 - 40 - 30 - 20 = -40. The finger then moves from (160, -40) to (210, -90).
    const float y = lightAt.y - lw * 0.5f - finger.height * 0.5f - 20.0f;
    twnFinger->from = {x, y, 0};
    twnFinger->to = {x + 50.0f, y - 50.0f, 0};
    twnFinger->OnReset();
    twnFinger->PlayForward(nullptr);
    // Shown only after both have been moved, so neither appears at the previous waypoint first.
    SetShown(twnFinger.Get(), true);
    SetShown(btnGuideLight.Get(), true);
}

void MainUI::OnBtnLightClick() {
    // Hidden for the length of the walk, so the light cannot be pressed again and start a second
    // one. RefreshFinger brings both back for the next waypoint.
    SetShown(btnGuideLight.Get(), false);
    SetShown(twnFinger.Get(), false);
    LevelItem* level = CurrentLevel();
    if (!level) {
        umbra::log::Error("MainUI: the tutorial light was pressed without a level to walk");
        return;
    }
    umbra::Ref<MainUI> self = this;
    level->GuideMove([self] {
        if (MainUI* view = self.Get()) view->GuideMoveComplete();
    });
}

void MainUI::GuideMoveComplete() {
    // The index moves on first, because the check and the refresh below both read it. On a path of
    // three points the last walk turns 2 into 3: the tip is hidden, and RefreshFinger returns at
    // once, leaving the light and finger hidden.
    GameManager::Instance()->GuideIndex += 1;
    if (!GuideWaypointDue()) SetShown(guideTip, false);
    RefreshFinger();
}

// True while GuideIndex names a point of the current level's path: with three points, 0 to 2 are
// due and 3 is not. Without a level nothing is due.
bool MainUI::GuideWaypointDue() {
    LevelItem* level = CurrentLevel();
    const int32_t index = GameManager::Instance()->GuideIndex;
    return level && index >= 0 && static_cast<size_t>(index) < level->listPlayerPath.size();
}
