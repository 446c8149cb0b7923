/*
 * Runs the main screen over the real main scene and checks it against the game state, the player's
 * profile and the requests of the play code. Each test enters through EnterReady, which stores a
 * level and the tutorial flag, loads the scene and switches the game to Ready, and then presses
 * buttons, raises events or calls view methods. Effects that need time are followed by stepping
 * frames, either a fixed number or through RunUntil. The game manager, player profile, sound
 * settings and stored preferences are shared singletons, so the order of the set-up steps matters.
 */
#include "game/screens/MainUI.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/frame/EventManager.h"
#include "game/frame/EventNames.h"
#include "game/frame/PlayerPrefsKey.h"
#include "game/frame/PlayerPrefsTools.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelItem.h"
#include "game/gameplay/MapControl.h"
#include "game/gameplay/PlayRequests.h"
#include "game/player/GameToolLanguage.h"
#include "game/player/LanguageManager.h"
#include "game/player/LanguageText.h"
#include "game/player/PlayerInfo.h"
#include "game/root/GameAnswers.h"
#include "game/screens/SkinUI.h"
#include "game/screens/TaskUI.h"
#include "game/services/SoundManager.h"
#include "game/tables/DataModuleManger.h"
#include "game/tables/format/TableResources.h"
#include "game/ui/effects/UICurrencyCollect.h"
#include "game/ui/view/GameToolView.h"
#include "tests/game/ui/view/ViewFixture.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace umbra::test {
namespace {

// Length of one step in seconds, 50 to the second; dividing a time by it gives the number of
// frames to run.
constexpr float Frame = 0.02f;

// The shipped main scene (state machine, level loader, assassin, camera) with the shipped main screen
// over it, the shipped tables behind the texts, levels and missions, and the start-up's answers to the play code.
class MainUITest : public ViewFixture {
protected:
    // The base set-up comes first because engine and uiRoot are used further down. Assets, tables,
    // sound and the installed answers are all in place before a test loads the scene.
    void SetUp() override {
        ViewFixture::SetUp();
        CopyPackaged({"Prefab", "Texture", "Scenes", "Sound"});
        LocalModels::SetResourceRoot(UMBRA_ASSET_DIR);
        LanguageManager::SetNormalLanguage();
        DataModuleManger::getInstance().RegisterDataModule();
        SoundManager::getInstance().Init();
        PlayRequests::Install(std::make_shared<GameAnswers>());
        // A fixed seed makes the random choices repeat from run to run.
        Random::InitState(3);
        // EnterReady loads a scene after this, and the UI root has to outlive that load, since the
        // main screen opens under it.
        engine->DontDestroyOnLoad(uiRoot->GetGameObject());
        engine->SetBuildScenes({"Scenes/Main"});
    }

    /// Starts the run the way the loading screen's end does: the profile at level, then Ready.
    MainUI* EnterReady(int level, bool tutorial) {
        // Both values are stored before PlayerInfo's Init, so that the profile starts from them
        // and the scene loaded afterwards finds the wanted level.
        PlayerPrefsTools::SetData(PlayerPrefsKey::CurrLevel, level);
        PlayerPrefsTools::SetData("NewUserGuide", tutorial);
        PlayerInfo::getInstance().Init();
        EXPECT_TRUE(engine->LoadScene(0));
        // The loaded scene gets a frame before its GameManager is asked for, and the change to
        // Ready gets another before the view is looked up.
        Frames(1, Frame);
        GameManager::Instance()->ChangeState(GameState::Ready);
        Frames(1, Frame);
        MainUI* view = UIManager::getInstance().GetView<MainUI>();
        // ASSERT_NE returns without a value and cannot be used in a function that returns a
        // pointer. A null view is therefore handed back, and each caller asserts on it before
        // going on.
        EXPECT_NE(view, nullptr) << "Ready opens the main screen";
        return view;
    }

    static LevelItem* Level() { return MapControl::Instance()->CurrLevelItem(); }
    static bool Shown(const Component* c) { return c && c->GetGameObject()->ActiveInHierarchy(); }
    static bool Shown(const Ref<GameObject>& o) { return o && o->ActiveInHierarchy(); }
    // Looks at the object's own flag, whatever its parents' state. A null reference counts as
    // inactive, so only a true result proves that the object is there.
    static bool ActiveSelf(const Component* c) { return c && c->GetGameObject()->ActiveSelf(); }
    static bool ActiveSelf(const Ref<GameObject>& o) { return o && o->ActiveSelf(); }

    /// Runs frames until the condition holds or the time runs out; false when it ran out.
    template <class Condition> bool RunUntil(Condition done, float seconds) {
        // The condition is tested before each frame, so one that already holds costs no time. A
        // limit of 1 second allows about 50 frames, and the call after the loop still catches a
        // condition met on the last of them.
        for (float t = 0; t < seconds; t += Frame) {
            if (done()) return true;
            Frames(1, Frame);
        }
        return done();
    }
};

// One expected row for a game state. The lobby flag stands for six objects that must switch
// together: logo, start, skin and settings buttons, gold group and mission button.
struct StateView {
    const char* name;
    bool lobby, gameMask, readyMask, counter;
};

void ExpectStateView(const MainUI& view, const StateView& want) {
    SCOPED_TRACE(want.name);
    // The fixture's helpers are protected and this is a free function, so it brings its own two
    // checks.
    const auto active = [](const Component* c) { return c && c->GetGameObject()->ActiveSelf(); };
    const auto activeObject = [](const Ref<GameObject>& o) { return o && o->ActiveSelf(); };
    EXPECT_EQ(activeObject(view.Logo), want.lobby);
    EXPECT_EQ(active(view.btnStartGame.Get()), want.lobby);
    EXPECT_EQ(active(view.btnSelectActor.Get()), want.lobby);
    EXPECT_EQ(active(view.btnSetting.Get()), want.lobby);
    EXPECT_EQ(active(view.groupGold.Get()), want.lobby);
    EXPECT_EQ(active(view.btnTask.Get()), want.lobby);
    EXPECT_EQ(activeObject(view.picGameMask), want.gameMask);
    EXPECT_EQ(activeObject(view.picReadMask), want.readyMask);
    EXPECT_EQ(activeObject(view.enemyTotal), want.counter);
}

TEST_F(MainUITest, TheLobbyThePlayOverlayAndTheEndFollowTheGameState) {
    MainUI* view = EnterReady(2, false);
    ASSERT_NE(view, nullptr);
    ExpectStateView(*view, {"Ready", true, false, true, false});
    EXPECT_EQ(view->lblLevel->text, "Level 2");
    EXPECT_TRUE(ActiveSelf(view->Gameing));
    EXPECT_FALSE(ActiveSelf(view->guide));
    EXPECT_FALSE(ActiveSelf(view->btnPause.Get())) << "the pause button is never shown";

    view->btnStartGame->Press();
    ASSERT_EQ(GameManager::Instance()->GameState(), GameState::Gameing);
    ExpectStateView(*view, {"Gameing", false, true, false, true});
    const int total = Level()->EnemyTotal();
    EXPECT_GT(total, 0);
    EXPECT_EQ(view->lblEnemyTotal->text, "0/" + std::to_string(total));

    // The level counts a kill before the guard announces it.
    Level()->triggerCount = 3;
    EventManager::Call(EventNames::OnEnemyDie);
    EXPECT_EQ(view->lblEnemyTotal->text, "3/" + std::to_string(total));

    // A won level: the profile moves on, and the caption shows the new number at once.
    Level()->IsComplete(true);
    GameManager::Instance()->ChangeState(GameState::End);
    // At the end neither the lobby nor the play overlay is active, so all four flags are false.
    ExpectStateView(*view, {"End", false, false, false, false});
    EXPECT_EQ(view->lblLevel->text, "Level 3");
}

TEST_F(MainUITest, TheRewardLevelPromptShowsForAFewSecondsWhenARewardLevelStarts) {
    const std::pair<int, bool> levels[] = {{2, false}, {5, true}}; // as the level table marks them
    for (const auto& [level, rewardLevel] : levels) {
        SCOPED_TRACE("level " + std::to_string(level));
        // The fixture is torn down and built again by hand, because a second level needs a new
        // engine and scene. Pointers from the earlier pass must not be used after this, which is
        // why view is fetched inside the loop.
        if (level != levels[0].first) { // a fresh run per case
            TearDown();
            SetUp();
        }
        MainUI* view = EnterReady(level, false);
        ASSERT_NE(view, nullptr);
        // Checks the level table itself first, so a changed table fails here and not as a puzzling
        // prompt error below.
        ASSERT_EQ(Level()->DataTemp()->DataTemp().IsRewardLevel == 1, rewardLevel);
        EXPECT_FALSE(ActiveSelf(view->rewardLevelPrompt));
        view->btnStartGame->Press();
        EXPECT_EQ(ActiveSelf(view->rewardLevelPrompt), rewardLevel);
        if (!rewardLevel) continue;
        // The screen only ever shows the prompt; the template lets it go after a few seconds.
        Frames(static_cast<int>(1.0f / Frame), Frame);
        // Repeats the state notification about one second in, while the prompt is still up: a
        // second call must not hide it. After that only time passes until it goes, for which 5
        // seconds are allowed.
        view->OnGameStateChange();
        EXPECT_TRUE(ActiveSelf(view->rewardLevelPrompt));
        EXPECT_TRUE(RunUntil([&] { return !ActiveSelf(view->rewardLevelPrompt); }, 5.0f));
    }
}

TEST_F(MainUITest, OnlyAGoldChangeRewritesTheGoldLabel) {
    MainUI* view = EnterReady(2, false);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->lblGoldValue->text, "0");
    struct Case {
        ItemType changed;
        double storedGold;
        const char* label;
    };
    // The order counts, because the label carries over from row to row. Gold writes 1.25K, and the
    // last row then stores 90 but announces Exp, so the label must still read 1.25K.
    const Case cases[] = {
        {ItemType::Diamond, 500, "0"},
        {ItemType::Skin, 700, "0"},
        {ItemType::Gold, 1250, "1.25K"},
        {ItemType::Exp, 90, "1.25K"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.changed));
        PlayerInfo::SetItemType(ItemType::Gold, c.storedGold); // stored without an announcement
        // For gold the amount passed equals the stored one; the other types pass 1, which is
        // enough to announce a change of that type.
        PlayerInfo::Cost(c.changed, c.changed == ItemType::Gold ? c.storedGold : 1, true);
        EXPECT_EQ(view->lblGoldValue->text, c.label);
    }
}

TEST_F(MainUITest, TheMissionMarkerShowsWhileAHeldMissionWaitsToBeCollected) {
    MainUI* view = EnterReady(2, false);
    ASSERT_NE(view, nullptr);
    std::vector<int32_t> held;
    for (const auto& [id, progress] : PlayerInfo::getInstance().DicTaskID())
        held.push_back(id);
    // Two held missions are needed so that the second can be complete while the first is not; a
    // marker that looked only at the first would fail.
    ASSERT_GE(held.size(), 2u);
    EXPECT_FALSE(ActiveSelf(view->picTaskPrompt));

    auto second = PlayerInfo::TaskDataModule()->GetData(held[1]);
    second->SetState(TaskState::Complete);
    EXPECT_TRUE(ActiveSelf(view->picTaskPrompt)) << "the first held mission is not complete, the second is";

    // Collecting the reward has to clear the marker through the same update, with no frame run and
    // no screen reopened.
    PlayerInfo::getInstance().OnReceivedTaskReward(held[1]);
    EXPECT_FALSE(ActiveSelf(view->picTaskPrompt)) << "no other held mission is complete";
}

TEST_F(MainUITest, TheSettingsGroupClosesBackwardsAndIgnoresAPressWhileItCloses) {
    MainUI* view = EnterReady(2, false);
    ASSERT_NE(view, nullptr);
    GameObject* group = view->groupSetting->GetGameObject();
    const auto scale = [&] { return group->GetTransform()->LocalScale().x; };
    ASSERT_FALSE(group->ActiveSelf());

    view->btnSetting->Press();
    EXPECT_TRUE(view->SettingActive());
    EXPECT_TRUE(group->ActiveSelf());
    Frames(3, Frame);
    const float grown = scale();
    EXPECT_GT(grown, 0.0f);
    // The scale must lie strictly between 0 and 1 here. A group already at full size would not
    // show that a press in mid-growth turns it round.
    EXPECT_LT(grown, 1.0f) << "the second press comes while the group still grows";

    view->btnSetting->Press();
    EXPECT_FALSE(view->SettingActive());
    EXPECT_TRUE(group->ActiveSelf()) << "the group stays while it shrinks";
    Frames(2, Frame);
    const float shrinking = scale();
    EXPECT_LT(shrinking, grown);

    view->btnSetting->Press(); // during the close: nothing
    // The logical state already reads closed while the object is still active, so SettingActive
    // alone cannot tell a closing group from a closed one.
    EXPECT_FALSE(view->SettingActive());
    Frames(1, Frame);
    EXPECT_LT(scale(), shrinking) << "the press did not turn the group round";

    // Once the shrink has ended and the object is inactive, presses count again, and the next one
    // opens the group.
    EXPECT_TRUE(RunUntil([&] { return !group->ActiveSelf(); }, 1.0f));
    view->btnSetting->Press();
    EXPECT_TRUE(view->SettingActive());
    EXPECT_TRUE(group->ActiveSelf());
}

TEST_F(MainUITest, TheSwitchPicturesMatchTheStoredSettingAfterEachPressAndOnOpening) {
    MainUI* view = EnterReady(2, false);
    ASSERT_NE(view, nullptr);
    SoundManager& sound = SoundManager::getInstance();
    struct Switch {
        const char* name;
        Button* button;
        const std::array<Ref<GameObject>, 2>* pictures;
        // IsSound is also called with a value as a setter. The type of this field selects the
        // overload that takes no argument and returns the state.
        bool (SoundManager::*read)() const;
        const char* storeKey;
    };
    const Switch switches[] = {
        {"sound", view->btnSound.Get(), &view->objSound, &SoundManager::IsSound, PlayerPrefsKey::SoundKey},
        {"vibration", view->btnVibration.Get(), &view->objVibration, &SoundManager::IsVibrate,
         PlayerPrefsKey::VibrateKey},
    };
    // Picture 0 stands for on and picture 1 for off; exactly one of them may be active.
    const auto expectMatch = [&](const Switch& s) {
        const bool on = (sound.*s.read)();
        EXPECT_EQ(ActiveSelf((*s.pictures)[0]), on);
        EXPECT_EQ(ActiveSelf((*s.pictures)[1]), !on);
    };
    // Turned off behind the group's back: opening the group must show the stored state.
    sound.IsSound(false);
    view->SettingActive(true);
    for (const Switch& s : switches) {
        SCOPED_TRACE(s.name);
        expectMatch(s);
        // Three presses cover both directions. Sound starts off, so it goes on, off and on again.
        for (int press = 0; press < 3; ++press) {
            const bool before = (sound.*s.read)();
            s.button->Press();
            EXPECT_NE((sound.*s.read)(), before);
            const bool on = (sound.*s.read)();
            // The fallback is the opposite of the expected value, so a key that was never written
            // fails the comparison instead of passing by luck.
            EXPECT_EQ(PlayerPrefsTools::GetData(s.storeKey, !on), on) << "stored at once";
            expectMatch(s);
        }
    }
}

// Every label of the open lobby, its text by label; only shown ones, since hidden labels refill when shown.
std::map<const Text*, std::string> ShownTexts(const MainUI& view) {
    std::map<const Text*, std::string> texts;
    for (Text* label : view.GetGameObject()->GetComponentsInChildren<Text>())
        texts[label] = label->text;
    return texts;
}

TEST_F(MainUITest, TheLanguageSwitchRedrawsTheLobbysTextsAtOnceBothWaysAndIsKept) {
    MainUI* view = EnterReady(2, false);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->btnLanguage.Get(), nullptr);
    // The group is opened before the first snapshot, so that both snapshots are taken with the
    // same labels on show.
    view->SettingActive(true);
    const auto english = ShownTexts(*view);
    ASSERT_EQ(view->lblLevel->text, "Level 2");

    view->btnLanguage->Press(); // no frame passes: the texts change in the press itself
    EXPECT_EQ(LanguageManager::NowLanguage(), LanguageType::Chinese);
    EXPECT_EQ(view->lblLevel->text, "第2关");
    const auto chinese = ShownTexts(*view);
    ASSERT_EQ(chinese.size(), english.size());
    int bound = 0;
    for (LanguageText* label : view->GetGameObject()->GetComponentsInChildren<LanguageText>()) {
        // Labels without a positive text id are not tied to the language table and are skipped.
        // The count of the others keeps the loop from passing with nothing checked.
        if (label->languageId <= 0) continue;
        ++bound;
        SCOPED_TRACE(label->GetGameObject()->Name());
        EXPECT_EQ(label->LblText()->text, GameTool::ToLangeuage(label->languageId));
        // The lookup with at throws for a label missing from the English snapshot, so a label that
        // appears only after the switch fails the test too.
        EXPECT_NE(label->LblText()->text, english.at(label->LblText()));
    }
    EXPECT_GE(bound, 4) << "start hint, skins, missions, language caption";
    EXPECT_EQ(view->btnLanguage->GetGameObject()->GetComponentInChildren<Text>()->text, "中文");
    // The fallback of -1 tells a missing key from a stored 0, which is the value expected for
    // English below; Chinese is stored as 1.
    EXPECT_EQ(PlayerPrefsTools::GetData(PlayerPrefsKey::ChosenLanguage, -1), 1);

    view->btnLanguage->Press();
    // Comparing the whole maps requires every shown label to return to its exact earlier text,
    // including those without a text id.
    EXPECT_EQ(ShownTexts(*view), english);
    EXPECT_EQ(PlayerPrefsTools::GetData(PlayerPrefsKey::ChosenLanguage, -1), 0);
}

TEST_F(MainUITest, HitsInQuickSuccessionKeepTheFlashUntilTheLastOnesTimeHasPassed) {
    MainUI* view = EnterReady(2, false);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->hitTween);
    ASSERT_GE(view->hitEffectPool.size(), 2u);
    // The flash lasts for the tween's delay plus its duration. The waits below are fractions of
    // this sum, so they follow the template if its times change.
    const float effectTime = view->hitTween->delay + view->hitTween->duration;
    // The waits are cut down to whole frames. At 0.2 seconds, 0.6 of the time is only 6 frames,
    // and less than that would leave no room for the two-frame margin.
    ASSERT_GT(effectTime, 0.2f);
    EXPECT_FALSE(ActiveSelf(view->hitEffect)) << "hidden when the view opens";

    // The hits come 0.3 of the effect time apart, so each one lands while the flash of the one
    // before is still running and has to restart the wait.
    for (int hit = 0; hit < 3; ++hit) {
        PlayRequests::Get().ShowHitEffect(); // the assassin's request, as the play code makes it
        EXPECT_TRUE(ActiveSelf(view->hitEffect));
        int variants = 0;
        for (const Ref<GameObject>& variant : view->hitEffectPool)
            variants += variant->ActiveSelf() ? 1 : 0;
        EXPECT_EQ(variants, 1) << "one variant at a time";
        Frames(static_cast<int>(effectTime * 0.3f / Frame), Frame);
    }
    // The first hit's time is over by now; the last one's is not: the flash holds, then goes.
    Frames(static_cast<int>(effectTime * 0.6f / Frame) - 2, Frame);
    // With T as the effect time, the hits fell at about 0, 0.3T and 0.6T, and now it is about 1.5T
    // less two frames. The first hit is past its time, while the last is only about 0.9T old.
    EXPECT_TRUE(ActiveSelf(view->hitEffect));
    // Six frames take the last hit to about 0.9T plus four frames, which passes T as long as a
    // tenth of T fits into those four frames, so for times up to roughly 0.8 seconds.
    Frames(6, Frame);
    EXPECT_FALSE(ActiveSelf(view->hitEffect));
    // The pending close is cleared when it has run, so no old wait is left for the next hit to
    // deal with.
    EXPECT_EQ(view->yieldCloseHitTween, nullptr);
}

TEST_F(MainUITest, GoldFliesAsItsWholePartFromWhereItWasEarned) {
    MainUI* view = EnterReady(2, false);
    ASSERT_NE(view, nullptr);
    const Vector3 goldCounter = view->groupGold->LocalPosition();
    struct Case {
        double gold;
        bool ui;
        int icons; // the shipped effect: 3 icons below 100, 10 from 100 on
        Vector3 from, lands;
    };
    // The coins land on the point asked for in the view's space, not that point from the burst's origin.
    const Vector3 a{-120, 200, 0}, b{80, -60, 0};
    // 99.9 is the telling row: its whole part 99 gives 3 icons, where rounding to 100 would give
    // 10. The whole part of -0.7 is 0 and still sends 3. In the last row the ui flag overrides
    // both points, and the coins fly from the centre to the gold counter.
    const Case cases[] = {
        {12.9, false, 3, a, b},
        {99.9, false, 3, a, b},
        {100, false, 10, a, b},
        {-0.7, false, 3, a, b},
        {250.5, true, 10, {0, 0, 0}, goldCounter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.gold) + (c.ui ? " to the counter" : ""));
        view->ShowGoldAnimation(c.gold, a, b, c.ui);
        // Looked up again for every row, because the effect of the row before has gone back to the
        // pool.
        auto* effect = view->GetGameObject()->GetComponentInChildren<UICurrencyCollect>();
        ASSERT_NE(effect, nullptr);
        ASSERT_TRUE(effect->isPlaying());
        EXPECT_EQ(effect->startPos(), c.from);
        // Icons on screen: those left from a larger run wait hidden in the holder.
        const auto shown = [&] {
            std::vector<Transform*> on;
            if (effect->parentOfCurrency && effect->parentOfCurrency->GetGameObject()->ActiveSelf())
                for (Transform* icon : effect->parentOfCurrency->Children())
                    if (icon->GetGameObject()->ActiveSelf()) on.push_back(icon);
            return on;
        };
        const auto icons = [&] { return static_cast<int>(shown().size()); };
        ASSERT_TRUE(RunUntil([&] { return icons() > 0; }, 0.2f));
        EXPECT_EQ(icons(), c.icons);
        const auto landed = [&] {
            // Without this check the loop over no icons would end at once and report a landing
            // that never happened.
            if (icons() == 0) return false;
            for (Transform* icon : shown())
                if (glm::distance(c.from + icon->LocalPosition(), c.lands) > 0.01f) return false;
            return true;
        };
        EXPECT_TRUE(RunUntil(landed, 3.0f));
        ASSERT_TRUE(RunUntil([&] { return !effect->isPlaying(); }, 1.0f));
        Frames(100, Frame); // the effect goes back to the pool, so the next case takes a fresh run
    }
}

TEST_F(MainUITest, ThePlayCodesGoldRequestStartsAtTheGuardAsTheViewSeesIt) {
    MainUI* view = EnterReady(2, false);
    ASSERT_NE(view, nullptr);
    const Vector3 guard{1.5f, 0, 3}, assassin{-1, 0, 0.5f};
    const Vector2 from = GameTool::WorldToUI(guard, view->rt.Get());
    // Makes sure that the guard does not project onto the centre, where a start position that was
    // never set could look right.
    ASSERT_NE(from, Vector2(0, 0));
    PlayRequests::Get().ShowGoldAnimation(30, guard, assassin);
    auto* effect = view->GetGameObject()->GetComponentInChildren<UICurrencyCollect>();
    ASSERT_NE(effect, nullptr);
    // The projection has two coordinates, so the start lies in the view's plane with z at 0.
    EXPECT_EQ(effect->startPos(), Vector3(from.x, from.y, 0));
}

TEST_F(MainUITest, TheFingerPointsBesideTheLightAtEachWaypointAndStopsAfterTheLast) {
    MainUI* view = EnterReady(1, true);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(ActiveSelf(view->guide));
    EXPECT_FALSE(ActiveSelf(view->Gameing));
    EXPECT_FALSE(ActiveSelf(view->twnFinger.Get()));
    EXPECT_FALSE(ActiveSelf(view->btnGuideLight.Get()));
    EXPECT_TRUE(ActiveSelf(view->guideTip));
    const std::vector<Vector3> route = Level()->listPlayerPath;
    ASSERT_GE(route.size(), 1u);

    // The light is still hidden just after Ready and comes up by itself, so the test waits up to a
    // second before it reads any position.
    ASSERT_TRUE(RunUntil([&] { return ActiveSelf(view->btnGuideLight.Get()); }, 1.0f));
    const auto expectPointingAt = [&](const Vector3& waypoint) {
        const Vector2 at = GameTool::WorldToUI(waypoint, view->rt.Get());
        const Vector3 light = view->btnGuideLight->GetTransform()->LocalPosition();
        EXPECT_EQ(light, Vector3(at.x, at.y, 0));
        const Rect lightRect = static_cast<RectTransform*>(view->btnGuideLight->GetTransform())->GetRect();
        const Rect fingerRect = static_cast<RectTransform*>(view->twnFinger->GetTransform())->GetRect();
        // The finger sits to the lower right of the light. With a light 100 wide at (0, 0) and a
        // finger of 60 by 80, x is 50 + 30 = 80 and y is -50 - 40 - 20 = -110, and the swing ends
        // at (130, -160).
        const float x = light.x + lightRect.width * 0.5f + fingerRect.width * 0.5f;
        const float y = light.y - lightRect.width * 0.5f - fingerRect.height * 0.5f - 20;
        EXPECT_EQ(view->twnFinger->from, Vector3(x, y, 0));
        EXPECT_EQ(view->twnFinger->to, Vector3(x + 50, y - 50, 0));
        EXPECT_TRUE(ActiveSelf(view->twnFinger.Get()));
    };
    expectPointingAt(route[0]);

    // Past the last waypoint nothing moves and the finger stays hidden.
    view->btnGuideLight->Press();
    EXPECT_FALSE(ActiveSelf(view->btnGuideLight.Get()));
    EXPECT_FALSE(ActiveSelf(view->twnFinger.Get()));
    // Puts the index on the last waypoint without walking there. With a route of 3 it is 2, and
    // the arrival below moves it to 3, one past the end.
    GameManager::Instance()->GuideIndex = static_cast<int32_t>(route.size()) - 1;
    // The old positions are kept to show that an arrival past the end leaves the light and finger
    // where they were, besides keeping them hidden.
    const Vector3 lightBefore = view->btnGuideLight->GetTransform()->LocalPosition();
    const Vector3 fingerFrom = view->twnFinger->from;
    view->GuideMoveComplete();
    EXPECT_EQ(GameManager::Instance()->GuideIndex, static_cast<int32_t>(route.size()));
    EXPECT_EQ(view->btnGuideLight->GetTransform()->LocalPosition(), lightBefore);
    EXPECT_EQ(view->twnFinger->from, fingerFrom);
    EXPECT_FALSE(ActiveSelf(view->btnGuideLight.Get()));
    EXPECT_FALSE(ActiveSelf(view->twnFinger.Get()));
    EXPECT_FALSE(ActiveSelf(view->guideTip)) << "the hint goes with the last waypoint";
}

TEST_F(MainUITest, TheLightWalksTheTutorialToItsWaypointAndPointsOnToTheNext) {
    MainUI* view = EnterReady(1, true);
    ASSERT_NE(view, nullptr);
    const std::vector<Vector3> route = Level()->listPlayerPath;
    ASSERT_GE(route.size(), 2u);
    ASSERT_TRUE(RunUntil([&] { return ActiveSelf(view->btnGuideLight.Get()); }, 1.0f));
    const Vector3 first = view->btnGuideLight->GetTransform()->LocalPosition();
    view->btnGuideLight->Press();
    EXPECT_EQ(GameManager::Instance()->GuideIndex, 0) << "the index moves on only on arrival";
    // The walk runs in game time, so the test waits for the index to change and allows up to 30
    // seconds for it.
    ASSERT_TRUE(RunUntil([&] { return GameManager::Instance()->GuideIndex == 1; }, 30.0f));
    // The camera follows the walk, so the waypoint is projected as the camera stands now; it placed the
    // light a frame earlier, a few units away at most.
    const Vector2 next = GameTool::WorldToUI(route[1], view->rt.Get());
    const Vector3 light = view->btnGuideLight->GetTransform()->LocalPosition();
    EXPECT_LT(glm::distance(light, Vector3(next.x, next.y, 0)), 5.0f);
    // The two limits belong together: less than 5 from the next waypoint and more than 20 from the
    // first place. A light that had merely come back where it was would fail the second.
    EXPECT_GT(glm::distance(light, first), 20.0f);
    EXPECT_TRUE(ActiveSelf(view->btnGuideLight.Get()));
    EXPECT_TRUE(ActiveSelf(view->twnFinger.Get()));
}

// The finger sits right of and below the light and moves further that way, so a waypoint near the right
// edge of the picture pushes it off screen: the shipped tutorial's waypoints must leave it room.
TEST_F(MainUITest, TheLightAndTheWholeFingerSwingStayOnScreenAtEveryShippedWaypoint) {
    MainUI* view = EnterReady(1, true);
    ASSERT_NE(view, nullptr);
    const Rect screen = view->rt->GetRect();
    const auto expectOnScreen = [&](const char* what, const Vector3& centre, const Rect& size) {
        // The position is taken as the middle of the rectangle, so half the size on each side
        // gives its corners. With both opposite corners inside the screen, the whole rectangle is
        // inside.
        const Vector2 low(centre.x - size.width * 0.5f, centre.y - size.height * 0.5f);
        const Vector2 high(centre.x + size.width * 0.5f, centre.y + size.height * 0.5f);
        EXPECT_TRUE(screen.Contains(low) && screen.Contains(high))
            << what << " reaches from (" << low.x << ", " << low.y << ") to (" << high.x << ", " << high.y
            << ") on a screen from (" << screen.x << ", " << screen.y << ") to (" << screen.x + screen.width
            << ", " << screen.y + screen.height << ")";
    };
    const size_t waypoints = Level()->listPlayerPath.size();
    for (size_t index = 0; index < waypoints; ++index) {
        SCOPED_TRACE("waypoint " + std::to_string(index));
        // Each press hides the light, and it comes back only after the walk to that waypoint.
        // Waiting here keeps the loop from reading the positions of the waypoint before.
        ASSERT_TRUE(RunUntil([&] { return ActiveSelf(view->btnGuideLight.Get()); }, 30.0f));
        const Rect light = static_cast<RectTransform*>(view->btnGuideLight->GetTransform())->GetRect();
        const Rect finger = static_cast<RectTransform*>(view->twnFinger->GetTransform())->GetRect();
        expectOnScreen("the light", view->btnGuideLight->GetTransform()->LocalPosition(), light);
        expectOnScreen("the finger at the start of its swing", view->twnFinger->from, finger);
        // Checking the two ends is enough for a straight swing: if the finger fits on a
        // rectangular screen at both, it also fits at every point between them.
        expectOnScreen("the finger at the end of its swing", view->twnFinger->to, finger);
        view->btnGuideLight->Press();
    }
}

TEST_F(MainUITest, TheSkinAndMissionButtonsOpenTheirScreens) {
    MainUI* view = EnterReady(2, false);
    ASSERT_NE(view, nullptr);
    // A screen that was never created gives null and counts as not open, so the check fails
    // cleanly without a null access.
    const auto isOpen = [](const UIBase* screen) { return screen && screen->GetGameObject()->ActiveSelf(); };
    view->btnSelectActor->Press();
    EXPECT_TRUE(isOpen(UIManager::getInstance().GetView<SkinUI>()));
    // The skin screen is not closed first, so the mission button has to work with that screen
    // already open.
    view->btnTask->Press();
    EXPECT_TRUE(isOpen(UIManager::getInstance().GetView<TaskUI>()));
}

} // namespace
} // namespace umbra::test
