/*
 * Checks which guard an assassin goes for and how he closes in: by touching the guard itself or by
 * walking to a point first. Small helpers build guards and a field, and the tests pass that field
 * to the chooser or the planner, which answer with an index into its guard list. The chasing, gold
 * and shield flags can change the answer for the same positions.
 */
#include "game/autoplay/Tactics.h"

#include <gtest/gtest.h>

namespace umbra::game {
namespace {

GuardInfo Guard(Vector3 position, Vector3 forward) {
    GuardInfo guard;
    guard.sight = {position, forward, 60, 5};
    return guard;
}

GuardInfo Shield(Vector3 position, Vector3 forward) {
    GuardInfo guard = Guard(position, forward);
    guard.shield = true;
    return guard;
}

Field FieldOf(Vector3 assassin, std::vector<GuardInfo> guards) {
    return {assassin, 1.5f, std::move(guards)};
}

TEST(TacticsTest, TargetIsTheNearestGuardUnlessOneThatCanBeFoughtIsChasing) {
    GuardInfo far = Guard({0, 0, 10}, {0, 0, 1});
    GuardInfo near = Guard({0, 0, 3}, {0, 0, 1});
    EXPECT_EQ(ChooseTarget(FieldOf({0, 0, 0}, {far, near})), 1);
    far.chasing = true;
    // The chaser is 10 away against 3 for the other, and the list order is swapped so that index 1
    // is now the far one.
    EXPECT_EQ(ChooseTarget(FieldOf({0, 0, 0}, {near, far})), 1) << "a chasing guard comes anyway: meet it";
    GuardInfo chasingShield = Shield({0, 0, 10}, {0, 0, -1});
    chasingShield.chasing = true;
    EXPECT_EQ(ChooseTarget(FieldOf({0, 0, 0}, {chasingShield, near})), 1)
        << "a shield facing the assassin cannot be met face on";
    EXPECT_EQ(ChooseTarget(FieldOf({0, 0, 0}, {})), -1);
}

TEST(TacticsTest, GuardIsTouchedDirectlyOnlyWhereItCanBeStruck) {
    struct Case {
        Field field;
        bool tapGuard;
        const char* why;
    };
    // The gold guard and the two chasers face the assassin from 3 away, within their reach of 5,
    // so it is the flags that decide these cases.
    GuardInfo gold = Guard({0, 0, 3}, {0, 0, -1});
    gold.gold = true;
    GuardInfo chasing = Guard({0, 0, 3}, {0, 0, -1});
    chasing.chasing = true;
    GuardInfo chasingShield = Shield({0, 0, 3}, {0, 0, -1});
    chasingShield.chasing = true;
    // Both guards beside the assassin stand at (2, 0, 1). The plain one has him about 117 degrees
    // off its forward; the shield, turned the other way, has him about 63 degrees off, which still
    // counts as in front.
    const Case cases[] = {
        {FieldOf({0, 0, 0}, {Guard({0, 0, 2}, {0, 0, 1})}), true, "close behind a guard"},
        {FieldOf({0, 0, 0}, {Guard({0, 0, 8}, {0, 0, 1})}), false, "behind it but far: walk up first"},
        {FieldOf({0, 0, 0}, {Guard({0, 0, 2}, {0, 0, -1})}), false, "in its cone"},
        {FieldOf({0, 0, 0}, {Guard({2, 0, 1}, {0, 0, 1})}), true, "beside it, outside the widened cone"},
        {FieldOf({0, 0, 0}, {Shield({2, 0, 1}, {0, 0, -1})}), false, "beside a shield but in front of it"},
        {FieldOf({0, 0, 0}, {Shield({0, 0, 2}, {0, 0, 1})}), true, "close behind a shield"},
        {FieldOf({0, 0, 0}, {gold}), true, "a gold guard never looks"},
        {FieldOf({0, 0, 0}, {chasing}), true, "a chasing guard is met"},
        {FieldOf({0, 0, 0}, {chasingShield}), false, "a chasing shield is walked round"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Plan plan = PlanApproach(c.field);
        EXPECT_EQ(plan.guard, 0);
        EXPECT_EQ(plan.tapGuard, c.tapGuard);
        // A plan gives one or the other: a guard to touch, or points to walk to.
        EXPECT_EQ(plan.standPoints.empty(), c.tapGuard);
    }
}

TEST(TacticsTest, StandPointsBehindTheGuardOutOfEveryConeComeFirst) {
    // The target at (0, 0, 6) walks away along +z; the assassin comes from below. A second guard, a little
    // farther from the assassin, looks along +x with a narrow cone straight across the target's back.
    GuardInfo target = Guard({0, 0, 6}, {0, 0, 1});
    // Its z of 4.875 is the target's 6 less 1.5 * 0.75, so its line of sight runs through the
    // first stand point, 4 away and within its reach of 5.
    GuardInfo watcher = Guard({-4, 0, 4.875f}, {1, 0, 0});
    watcher.sight.angle = 10;
    Plan alone = PlanApproach(FieldOf({0, 0, -6}, {target}));
    ASSERT_FALSE(alone.standPoints.empty());
    EXPECT_NEAR(alone.standPoints[0].z, 6 - 1.5f * 0.75f, 1e-4f) << "straight behind, within strike reach";
    EXPECT_NEAR(alone.standPoints[0].x, 0, 1e-4f);

    // From (1, 0, -2) the target is about 8.06 away and the watcher about 8.50, so the target is
    // still chosen, as index 0.
    Plan watched = PlanApproach(FieldOf({1, 0, -2}, {target, watcher}));
    EXPECT_EQ(watched.guard, 0);
    ASSERT_EQ(watched.standPoints.size(), alone.standPoints.size());
    const Vector3& first = watched.standPoints[0];
    EXPECT_FALSE(InSightCone(Widened(watcher.sight), first));
    EXPECT_TRUE(IsBehind(target.sight.position, target.sight.forward, first));
    EXPECT_TRUE(InSightCone(Widened(watcher.sight), watched.standPoints.back()))
        << "the points the watcher sees are kept, last, for when nothing else is walkable";
}

} // namespace
} // namespace umbra::game
