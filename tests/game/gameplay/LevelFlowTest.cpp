// The level flow on the main scene: what each state builds and announces, the analytics of a won and a
// lost level, the result screen a second after a win, the gold of a kill, where guards spawn, and a
// fresh level (and navigation mesh) for every Ready.
#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "game/gameplay/EnemyBase.h"
#include "game/gameplay/PlayerControl.h"
#include "game/tables/EnemyType.h"
#include "tests/game/gameplay/LevelFlowFixture.h"
#include "tests/support/LoggedErrors.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <optional>
#include <string>
#include <vector>

namespace umbra::test {
namespace {

// Both points lie at height 0 and four units apart, so a guard's flattened position can be
// compared with them directly and a tolerance of 1e-3 can't take one for the other.
const std::vector<Vector3> TwoSpawnPoints{{3, 0, 8}, {7, 0, 8}};

// Supplies the small tables and the open "Yard" level that the tests below play. A test that needs
// other levels calls UseLevels again before it starts the game.
class LevelFlowTest : public LevelFlowFixture {
protected:
    void SetUp() override {
        // The base fixture is set up first, since the table and level helpers below belong to it.
        LevelFlowFixture::SetUp();
        UseGuards({GuardRow(1, 1, "10"), GuardRow(2, 2, "20"), GuardRow(3, 3, "40")});
        // The third value lists guards as "guard row,count", so "1,2" is two guards of row 1. The
        // fourth, given for level 2 alone, multiplies the gold: a reward of 10 pays 10 * 3 = 30 a
        // kill.
        UseLevels({{1, "Level1", "1,2"}, {2, "Yard", "1,2", 3}, {3, "Yard", "1,1"}});
        WriteLevel("Yard", OpenLevel("Yard", 10, 10, {5, 0, 1}, TwoSpawnPoints));
    }

    /// From the start of the game to a running attempt.
    void Play(int levelNumber) {
        // The order matters: the level number must be in place before Ready, which builds the
        // level and its guards, and Gameing then starts the attempt on them.
        StartAtLevel(levelNumber);
        Set(GameState::Ready);
        Set(GameState::Gameing);
    }

    /// Kills every guard of the attempt through its hit points, as the assassin's strikes do.
    void KillAll() {
        // The list is copied because a kill takes the guard out of listEnemy at once; looping over
        // the level's own list would change it under the iterator.
        std::vector<Ref<EnemyBase>> guards = Level()->listEnemy;
        for (const Ref<EnemyBase>& guard : guards)
            guard->Hp(0);
    }
};

TEST_F(LevelFlowTest, ALostLevelIsRebuiltAndAnnouncedTwiceAsReady) {
    Play(2);
    Ref<LevelItem> lost = Level();
    int opened = screens->Count("OpenMainUI");
    announced.clear();

    Set(GameState::End); // the restart screen given up

    EXPECT_EQ(announced, (std::vector{GameState::Ready, GameState::Ready}));
    EXPECT_EQ(GameManager::Instance()->GameState(), GameState::Ready);
    EXPECT_EQ(Events("faildLevel"), std::vector<std::string>{"faildLevel=2"});
    EXPECT_TRUE(Events("completeLevel").empty());
    EXPECT_FALSE(lost) << "the lost attempt's level object is gone";
    ASSERT_NE(Level(), nullptr);
    EXPECT_EQ(Level()->DataTemp()->DataTemp().ID, 2) << "the same level again";
    EXPECT_EQ(Level()->listEnemy.size(), 2u) << "fresh guards";
    EXPECT_EQ(screens->Count("OpenMainUI"), opened + 1);
    EXPECT_EQ(PlayerInfo::getInstance().CurrLevel(), 2);
    Step(100);
    EXPECT_TRUE(screens->results.empty()) << "a lost level shows no result";
}

TEST_F(LevelFlowTest, AWonLevelIsAnnouncedOnceAsEndAndItsResultShowsASecondLater) {
    Play(2);
    ASSERT_EQ(Level()->EnemyTotal(), 2);
    EXPECT_EQ(Events("enterlevel"), std::vector<std::string>{"enterlevel=2"});
    announced.clear();
    int killedAt = frame;

    KillAll();

    EXPECT_EQ(announced, std::vector{GameState::End});
    EXPECT_EQ(GameManager::Instance()->GameState(), GameState::End);
    EXPECT_TRUE(Level()->IsComplete());
    EXPECT_EQ(Level()->TriggerCount(), 2);
    EXPECT_EQ(Events("completeLevel"), std::vector<std::string>{"completeLevel=2"});
    EXPECT_TRUE(Events("faildLevel").empty());
    EXPECT_EQ(PlayerInfo::getInstance().CurrLevel(), 3);

    // The routine starts in the next frame and then waits a second.
    Step(49);
    EXPECT_TRUE(screens->results.empty()) << "shown " << frame - killedAt << " frames after the win";
    Step(3);
    ASSERT_EQ(screens->results.size(), 1u);
    EXPECT_EQ(screens->results[0].levelId, 2);
    EXPECT_DOUBLE_EQ(screens->results[0].rewardGold, 60);
    EXPECT_EQ(announced, std::vector{GameState::End}) << "the state waits for the result screen";
}

TEST_F(LevelFlowTest, AKillFliesTheGuardsRewardTimesTheLevelsMultiplierFromTheGuardToTheAssassin) {
    Play(2);
    std::vector<Ref<EnemyBase>> guards = Level()->listEnemy;
    ASSERT_EQ(guards.size(), 2u);
    Vector3 guardAt = guards[0]->GetTransform()->Position();
    Vector3 assassinAt = PlayerControl::Instance()->GetTransform()->Position();

    guards[0]->Hp(0);

    ASSERT_EQ(screens->goldFlown.size(), 1u);
    EXPECT_DOUBLE_EQ(screens->goldFlown[0].gold, 30) << "reward 10 times multiplier 3";
    EXPECT_LT(glm::length(screens->goldFlown[0].from - guardAt), 1e-4f);
    EXPECT_LT(glm::length(screens->goldFlown[0].to - assassinAt), 1e-4f);
    EXPECT_DOUBLE_EQ(Level()->RewardGold(), 30);
    EXPECT_EQ(Level()->listEnemy.size(), 1u);
    EXPECT_FALSE(guards[0]->GetGameObject()->ActiveSelf()) << "back in the pool";
    EXPECT_EQ(announced.back(), GameState::Gameing) << "one guard is left";

    guards[1]->Hp(0);
    EXPECT_DOUBLE_EQ(Level()->RewardGold(), 60);
}

// Past the table, or where its template cannot be played, the level is made from its number: a real
// level with guards, walls and a mesh, never an empty world, and the stored number stays as it was.
struct MadeCase {
    const char* name;
    int levelNumber;
    std::string prefab; // the row's template, when the table has a row for the number
    std::string templateText;
    const char* logged; // the error that names the fault; empty when none is due
    size_t guards;
    const char* cause = nullptr; // an error of a lower layer that comes before, naming no template
};

class LevelFlowMadeTest : public LevelFlowTest, public ::testing::WithParamInterface<MadeCase> {};

TEST_P(LevelFlowMadeTest, PlaysAMadeLevelOfThatNumber) {
    const MadeCase& c = GetParam();
    if (!c.prefab.empty()) {
        UseLevels({{1, "Level1", "1,2"}, {2, c.prefab, "1,2;2,1", 3}, {3, "Yard", "1,1"}});
        if (!c.templateText.empty()) WriteLevel(c.prefab, c.templateText);
    }
    // Every line about a faulty template names it; a fault below (the mesh) has a line of its own.
    std::optional<ExpectLoggedError> named, cause;
    if (*c.logged) named.emplace("Prefab/Game/Level/" + c.prefab);
    if (c.cause) cause.emplace(c.cause);
    log::Capture log;
    Play(c.levelNumber);
    ASSERT_NE(Level(), nullptr);
    EXPECT_EQ(Level()->DataTemp()->DataTemp().ID, c.levelNumber);
    EXPECT_EQ(Level()->GetGameObject()->Name(), "Level" + std::to_string(c.levelNumber) + "(Clone)");
    EXPECT_EQ(Level()->listEnemy.size(), c.guards);
    EXPECT_FALSE(Level()->GetGameObject()->GetTransform()->Find("Obstacles")->ChildCount() == 0);
    NavMeshPath path;
    Vector3 start = PlayerControl::Instance()->GetTransform()->Position();
    for (const Ref<EnemyBase>& guard : Level()->listEnemy) {
        NavMesh::CalculatePath(start, guard->GetTransform()->Position(), path);
        EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete) << "every guard can be reached";
    }
    EXPECT_EQ(PlayerInfo::getInstance().CurrLevel(), c.levelNumber) << "the stored number is kept";
    if (*c.logged)
        EXPECT_EQ(log.Count(c.logged), 1) << "the fault is named";
    else
        for (const log::Line& line : log.Lines())
            EXPECT_NE(line.level, log::Level::Error) << line.text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelFlowMadeTest,
    ::testing::Values(
        // The trend of a table whose last ordinary row has one guard, row 3.
        MadeCase{"PastTheTable", 7, "", "", "", 1},
        // Item 14: the highest number a profile can hold is one look-up, not one per row below it.
        MadeCase{"AtTheHighestNumber", 2147483647, "", "", "", 1},
        MadeCase{"TemplateMissing", 2, "Gone", "", "the level template Prefab/Game/Level/Gone is missing", 3},
        MadeCase{"TemplateDamaged", 2, "Broken", "{\"name\": \"Broken\", \"children\": [", "Broken' cannot be read", 3},
        // A ground whose navigation cells Recast cannot index: the mesh refuses it, the level is replaced.
        MadeCase{"GroundTooLargeForTheMesh", 2, "Vast", OpenLevel("Vast", 450, 450, {5, 0, 1}, TwoSpawnPoints),
                 "the level template Prefab/Game/Level/Vast cannot be played", 3, "Navigation mesh build failed"}),
    [](const ::testing::TestParamInfo<MadeCase>& param) { return std::string(param.param.name); });

// Past a table that ends on twelve guards, more than the digits give points, each guard of a made level
// stands on a point of its own, none on another's.
TEST_F(LevelFlowTest, EveryGuardOfAMadeLevelStartsOnItsOwnSpawnPoint) {
    UseLevels({{1, "Level1", "1,2"}, {2, "Level2", "1,6;2,6"}});
    Play(57);
    ASSERT_NE(Level(), nullptr);
    const auto& guards = Level()->listEnemy;
    ASSERT_EQ(guards.size(), 12u);
    for (size_t a = 0; a < guards.size(); ++a)
        for (size_t b = a + 1; b < guards.size(); ++b)
            EXPECT_GT(glm::distance(guards[a]->GetPosition(), guards[b]->GetPosition()), 1.0f)
                << "guards " << a << " and " << b;
}

// Each Ready builds the level object anew; the navigation mesh of the new one is built from its own
// colliders while the old one still waits for its destruction.
TEST_F(LevelFlowTest, EveryReadyBuildsAFreshLevelWhoseMeshIgnoresTheOldLevelsWalls) {
    // The box is 10 wide and 1 deep around (5, 5), so it covers x 0 to 10 and z 4.5 to 5.5, the
    // full width of the ground.
    std::string wall = R"(, {"name": "Wall", "tag": "Obs", "position": [5, 0.75, 5],
                           "components": [{"type": "BoxCollider", "size": [10, 1.6, 1]}]})";
    WriteLevel("Walled", OpenLevel("Walled", 10, 10, {5, 0, 1}, TwoSpawnPoints, wall));
    UseLevels({{1, "Level1", "1,2"}, {2, "Walled", "1,1"}, {3, "Yard", "1,1"}});
    Play(2);
    NavMeshPath across;
    NavMesh::CalculatePath({2, 0, 2}, {2, 0, 8}, across);
    // Without this check the later complete route would prove nothing, as the wall might never
    // have cut the mesh.
    ASSERT_NE(across.status, NavMeshPathStatus::PathComplete) << "the wall closes level 2";
    // Winning moves the profile to level 3, so the next Ready builds "Yard", which has no wall.
    KillAll();
    Ref<LevelItem> won = Level();

    // No Step comes between this change and the route query below, so the walled level still
    // exists when the new mesh is examined.
    GameManager::Instance()->ChangeState(GameState::Ready); // the result screen paid

    ASSERT_NE(Level(), won.Get());
    // Position 0 means the name begins with "Yard"; whatever an instance's name has after it is
    // ignored.
    EXPECT_EQ(Level()->GetGameObject()->Name().find("Yard"), 0u);
    NavMesh::CalculatePath({2, 0, 2}, {2, 0, 8}, across);
    EXPECT_EQ(across.status, NavMeshPathStatus::PathComplete) << "before the old level is gone";
    // Two corners are just the start and the end, so the route runs straight through where the old
    // wall stood.
    EXPECT_EQ(across.corners.size(), 2u);
    Step(1);
    EXPECT_FALSE(won);
    NavMesh::CalculatePath({2, 0, 2}, {2, 0, 8}, across);
    EXPECT_EQ(across.corners.size(), 2u) << "after it is gone";
    EXPECT_EQ(Level()->listEnemy.size(), 1u);
}

// One row of the guard column and what must come of it. The column holds "guard row,count" pairs
// separated by semicolons.
struct SpawnCase {
    const char* name;
    std::string enemyColumn;
    std::vector<EnemyType> types; // in spawn order
    size_t pointsInOrder;         // the guards that take the spawn points one by one
};

// Deriving from LevelFlowTest keeps its tables and level; the parameter interface adds the cases
// without a second fixture.
class SpawnOrderTest : public LevelFlowTest, public ::testing::WithParamInterface<SpawnCase> {};

TEST_P(SpawnOrderTest, GuardsTakeTheSpawnPointsInTheRowsOrderAndTheRestRandomOnes) {
    const SpawnCase& c = GetParam();
    UseLevels({{1, "Level1", "1,2"}, {2, "Yard", c.enemyColumn}});
    StartAtLevel(2);
    // The flow stops at Ready, so the guards are examined where the build placed them, before an
    // attempt sets them going.
    Set(GameState::Ready);

    const std::vector<Ref<EnemyBase>>& guards = Level()->listEnemy;
    ASSERT_EQ(guards.size(), c.types.size());
    for (size_t i = 0; i < guards.size(); ++i) {
        EXPECT_EQ(guards[i]->EnemyData()->EnemyType(), c.types[i]) << i;
        EXPECT_EQ(guards[i]->GetTransform()->Parent(), Level()->EnemyParent.Get());
        Vector3 at = math::Flat(guards[i]->GetTransform()->Position());
        if (i < c.pointsInOrder) {
            EXPECT_LT(glm::length(at - TwoSpawnPoints[i]), 1e-3f) << i;
        } else {
            // A random choice can't be predicted, so either point is accepted; what is ruled out
            // is a guard placed anywhere else.
            bool onAPoint =
                glm::length(at - TwoSpawnPoints[0]) < 1e-3f || glm::length(at - TwoSpawnPoints[1]) < 1e-3f;
            EXPECT_TRUE(onAPoint) << i << " at " << at.x << ", " << at.z;
        }
    }
}

// In the first case four guards share two points: guards 0 and 1 take them in order, 2 and 3 land
// on either. "3,1;1,1" shows that the column's order decides, not the row numbers. "1,0;2,2" shows
// that a zero count uses up no point, so the guards of row 2 still begin at the first one.
INSTANTIATE_TEST_SUITE_P(
    EnemyColumns, SpawnOrderTest,
    ::testing::Values(
        SpawnCase{"MoreGuardsThanPoints",
                  "1,3;2,1",
                  {EnemyType::Normal, EnemyType::Normal, EnemyType::Normal, EnemyType::Shield},
                  2},
        SpawnCase{"TypesInTheColumnsOrder", "3,1;1,1", {EnemyType::Gold, EnemyType::Normal}, 2},
        SpawnCase{"ACountBelowOneSpawnsNothing", "1,0;2,2", {EnemyType::Shield, EnemyType::Shield}, 2},
        SpawnCase{"NoGuards", "1,0", {}, 0}),
    [](const auto& c) { return std::string(c.param.name); });

} // namespace
} // namespace umbra::test
