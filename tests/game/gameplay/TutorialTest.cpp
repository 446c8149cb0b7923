// The tutorial: the shipped first level walked waypoint by waypoint as the main screen's light button
// does it, and the tutorial character's route markers and pace on small open grounds.
#include "engine/core/Resources.h"
#include "game/gameplay/GuidePlayerControl.h"
#include "game/gameplay/PlayerControl.h"
#include "game/gameplay/SectorDetect.h"
#include "game/tables/EnemyDataModule.h"
#include "tests/game/gameplay/LevelFlowFixture.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <string>
#include <vector>

namespace umbra::test {
namespace {

class TutorialTest : public LevelFlowFixture {
protected:
    // The level table must be in place before StartAtLevel, and the Ready state comes last because
    // entering it builds the level. The tutorial is then played without leaving Ready.
    void SetUp() override {
        LevelFlowFixture::SetUp();
        // The shipped first level, paying three times its guards' reward, so the multiplier shows.
        UseLevels({{1, "Level1", "1,2", 3}, {2, "Level2", "1,3"}});
        StartAtLevel(1);
        Set(GameState::Ready);
        ASSERT_NE(Level(), nullptr);
    }

    /// Taps the light button: walks to the waypoint at GuideIndex, then advances it as the main screen does.
    /// False when the character did not arrive within a minute.
    bool WalkToNextWaypoint() {
        bool arrived = false;
        Level()->GuideMove([&arrived] {
            ++GameManager::Instance()->GuideIndex;
            arrived = true;
        });
        // Fifty steps make one second, so 3000 steps are the minute allowed.
        for (int i = 0; i < 3000 && !arrived; ++i)
            Step(1);
        return arrived;
    }

    // What one killed figure pays: the reward of guard row 1 times 3, the multiplier given to
    // level 1 in SetUp. The two must be changed together.
    static double GuardGold() {
        return DataModuleManger::GetDataModule<EnemyDataModule>()->GetData(1)->RewardGold() * 3;
    }
    // An empty reference counts as not shown, so a figure or sector whose object is already gone
    // passes the hidden checks too.
    static bool Shown(const Ref<Transform>& t) { return t && t->GetGameObject()->ActiveSelf(); }
    static bool Shown(const Ref<SectorDetect>& s) { return s && s->GetGameObject()->ActiveSelf(); }
};

// Follows the whole tutorial: the first and third waypoints each kill a figure and pay for it, the
// second is a plain move, and the third also ends the level.
TEST_F(TutorialTest, ThreeWaypointsKillTheTwoFiguresAndWinTheFirstLevel) {
    LevelItem* level = Level();
    ASSERT_EQ(level->listPlayerPath.size(), 3u);
    Transform* steps = level->GetTransform()->Find("Point/PlayerPath");
    // The path must hold the "end" child of each step, in the order of the steps in the scene.
    for (int i = 0; i < 3; ++i)
        EXPECT_LT(glm::length(level->listPlayerPath[i] - steps->GetChild(i)->Find("end")->Position()), 1e-5f);
    ASSERT_TRUE(level->GuidePlayer);
    EXPECT_TRUE(Shown(level->GuideEnemyArray[0]) && Shown(level->GuideEnemyArray[1]));
    EXPECT_TRUE(Shown(level->sectorDetect[0]) && Shown(level->sectorDetect[1]));
    // Taken before the walk, as the place the gold must fly from once the figure has been hidden.
    Vector3 firstFigure = level->GuideEnemyArray[0]->Position();
    // Drops the states announced during SetUp, so the later checks see just those the walk itself
    // causes.
    announced.clear();

    ASSERT_TRUE(WalkToNextWaypoint());
    Vector3 characterAt = level->GuidePlayer->GetTransform()->Position();
    // Without this distance the check on the gold's target could not tell the character from the
    // assassin.
    ASSERT_GT(glm::length(characterAt - PlayerControl::Instance()->GetTransform()->Position()), 1.0f)
        << "the tutorial character has walked away from the hidden assassin";
    EXPECT_LT(glm::length(level->GuidePlayer->GetPosition() - math::Flat(level->listPlayerPath[0])), 0.05f);
    EXPECT_FALSE(Shown(level->GuideEnemyArray[0]));
    EXPECT_FALSE(Shown(level->sectorDetect[0]));
    EXPECT_TRUE(Shown(level->GuideEnemyArray[1]));
    ASSERT_EQ(screens->goldFlown.size(), 1u);
    EXPECT_DOUBLE_EQ(screens->goldFlown[0].gold, GuardGold());
    EXPECT_LT(glm::length(screens->goldFlown[0].from - firstFigure), 1e-4f);
    EXPECT_LT(glm::length(screens->goldFlown[0].to - characterAt), 1e-4f) << "to the character the player watches";

    ASSERT_TRUE(WalkToNextWaypoint());
    EXPECT_EQ(screens->goldFlown.size(), 1u) << "the second waypoint is a plain move";
    EXPECT_TRUE(Shown(level->GuideEnemyArray[1]));
    EXPECT_TRUE(announced.empty()) << "the tutorial is played in Ready";

    ASSERT_TRUE(WalkToNextWaypoint());
    EXPECT_FALSE(Shown(level->GuideEnemyArray[1]));
    EXPECT_FALSE(Shown(level->sectorDetect[1]));
    EXPECT_EQ(screens->goldFlown.size(), 2u);
    // Exactly one announcement, End, for the whole walk: the level goes from Ready to End without
    // passing through Gameing.
    EXPECT_EQ(announced, std::vector{GameState::End});
    EXPECT_EQ(GameManager::Instance()->GuideIndex, 3);
    EXPECT_FALSE(GameManager::Instance()->IsNewUserGuide());
    EXPECT_EQ(Events("completeLevel"), std::vector<std::string>{"completeLevel=1"});
    // The player is moved on to level 2 at the win itself, before the result screen has come up.
    EXPECT_EQ(PlayerInfo::getInstance().CurrLevel(), 2);

    const int64_t wonAt = engine->FrameCount();
    // Sixty steps are 1.2 seconds, enough to take in a result screen due one second after the win.
    // The tolerance of 0.05 is two and a half frames.
    Step(60);
    ASSERT_EQ(screens->results.size(), 1u);
    EXPECT_NEAR((screens->results[0].frame - wonAt) * FrameTime, 1.0, 0.05);
    EXPECT_EQ(screens->results[0].levelId, 1);
    // Two figures were killed, and GuardGold already holds the multiplier, so it must not be
    // applied again to the sum.
    EXPECT_DOUBLE_EQ(screens->results[0].rewardGold, 2 * GuardGold());
}

// Level 2 replaces the tutorial level in the same run, so whatever the tutorial character laid on
// the floor has to go with it.
TEST_F(TutorialTest, AfterTheTutorialTheNextReadyBuildsLevelTwoWithGuardsAndNoTutorialMarkers) {
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(WalkToNextWaypoint());
    // Held from before the change of level, since GuidePlayer itself is gone afterwards. The
    // reference turns false once its object is destroyed, which the last check reads.
    Ref<GameObject> tutorialMarkers = Level()->GuidePlayer->lineParent;
    ASSERT_TRUE(tutorialMarkers);
    // Makes sure there is something to clear up; with no marker left down the last check would
    // prove little.
    ASSERT_FALSE(Level()->GuidePlayer->arrowList.empty()) << "the last leg's marker is still down";
    Set(GameState::Ready); // the result screen paid
    EXPECT_EQ(Level()->DataTemp()->DataTemp().ID, 2);
    EXPECT_EQ(Level()->listEnemy.size(), 3u);
    EXPECT_EQ(Level()->GuidePlayer.Get(), nullptr);
    EXPECT_FALSE(tutorialMarkers) << "no tutorial marker is left on level 2's floor";
}

// The tutorial character alone on an open ground, walking from (1, 1) straight along z.
class GuideWalkTest : public LevelFlowFixture {
protected:
    void SetUp() override {
        LevelFlowFixture::SetUp();
        UseLevels({{1, "Level1", "1,2"}, {2, "Ground", "1,0"}});
        // Written before Ready builds the level from it. The ground is 40 long, so the longest
        // route here, 30 from z 1, ends well inside it at z 31.
        WriteLevel("Ground", OpenLevel("Ground", 4, 40, {2, 0, 1}, {}));
        StartAtLevel(2);
        Set(GameState::Ready);
        // Level 2 has no tutorial character of its own, so one is made from the template and put
        // on its start by hand.
        guide = engine->Instantiate(Resources::LoadTemplate("Prefab/Game/Actor/GuidePlayer"))
                    ->GetComponent<GuidePlayerControl>();
        ASSERT_NE(guide, nullptr);
        guide->Init({1, 0, 1});
    }

    // Turns the markers into distances from the start by taking off the 1 at which the character
    // begins. On the way it checks that each marker lies at height 0.3 and on the straight line x
    // = 1.
    std::vector<float> MarkerDistances() const {
        std::vector<float> along;
        for (const Ref<GameObject>& marker : guide->arrowList) {
            Vector3 at = marker->GetTransform()->Position();
            EXPECT_FLOAT_EQ(at.y, 0.3f);
            EXPECT_NEAR(at.x, 1, 1e-4f);
            along.push_back(at.z - 1);
        }
        return along;
    }

    GuidePlayerControl* guide = nullptr;
};

struct MarkerCase {
    // Becomes the suffix of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    float route;
    std::vector<float> markers; // distances from the start
};

class GuideMarkerTest : public GuideWalkTest, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(GuideMarkerTest, MarkersLieEveryHalfUnitFromTheSegmentsStart) {
    const MarkerCase& c = GetParam();
    guide->Move({1, 0, 1 + c.route}, [] {});
    // One step lets the markers be laid while the character has hardly moved, so the full list is
    // still down.
    Step(1);
    std::vector<float> along = MarkerDistances();
    ASSERT_EQ(along.size(), c.markers.size());
    for (size_t i = 0; i < along.size(); ++i)
        EXPECT_NEAR(along[i], c.markers[i], 1e-3f) << i;
    ASSERT_TRUE(guide->EndArrow);
    // The arrow is hidden but must still be placed at the route's exact end, at the height of the
    // markers.
    EXPECT_LT(glm::length(guide->EndArrow->Position() - Vector3{1, 0.3f, 1 + c.route}), 1e-3f);
    EXPECT_FALSE(guide->EndArrow->GetGameObject()->ActiveSelf()) << "the tutorial keeps its end arrow hidden";
}

INSTANTIATE_TEST_SUITE_P(Routes, GuideMarkerTest,
                         ::testing::Values(MarkerCase{"TwoPointTwo", 2.2f, {0.5f, 1.0f, 1.5f, 2.0f}},
                                           MarkerCase{"ExactlyOne", 1.0f, {0.5f, 1.0f}},
                                           MarkerCase{"ShorterThanTheSpacing", 0.3f, {0.5f}}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(GuideWalkTest, WalksAtAQuarterOfTheAssassinsSpeedAndStopsOnArrival) {
    const float speed = PlayerInfo::getInstance().MoveSpeed() * 0.25f;
    ASSERT_GT(speed, 0);
    const float route = 30;
    int arrivals = 0;
    guide->Move({1, 0, 1 + route}, [&arrivals] { ++arrivals; });
    // Half a second of walking first, so that getting under way does not count in the measured
    // second.
    Step(25);
    float from = guide->GetPosition().z;
    Step(50); // one second
    EXPECT_NEAR(guide->GetPosition().z - from, speed, speed * 0.02f);
    EXPECT_EQ(arrivals, 0);

    // Time for the whole route at full speed, though 75 steps are already walked. That surplus
    // covers the slower start and the steps lost by truncation.
    Step(static_cast<int>(route / speed / FrameTime));
    EXPECT_EQ(arrivals, 1);
    EXPECT_FALSE(guide->isMove);
    EXPECT_LT(glm::length(guide->GetPosition() - Vector3{1, 0, 1 + route}), 0.05f);
    EXPECT_FALSE(guide->AgentLine->GetGameObject()->ActiveSelf());
    // Runs on after the arrival to catch a callback that is called again while the character
    // stands.
    Step(10);
    EXPECT_EQ(arrivals, 1) << "arrives once";
}

} // namespace
} // namespace umbra::test
