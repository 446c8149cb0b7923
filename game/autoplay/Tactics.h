#pragma once
// How the built-in player goes after the guards of a level, decided on a plain picture of the field so
// it can be reasoned about (and tested) apart from the scene: which guard to go for, and whether to
// touch that guard now (the assassin then follows and strikes it) or first walk to a place at its back.
#include "game/autoplay/ApproachGeometry.h"

#include <vector>

namespace umbra::game {

struct GuardInfo {
    GuardSight sight; // cone and the reach of its present alertness
    bool shield = false;
    bool gold = false;    // never looks, never strikes
    bool chasing = false; // has seen the assassin
};

struct Field {
    Vector3 assassin{0, 0, 0};
    float strikeReach = 1;
    std::vector<GuardInfo> guards;
};

struct Plan {
    int guard = -1;                   // index in Field::guards; -1 when there is none left
    bool tapGuard = false;            // touch the guard itself
    std::vector<Vector3> standPoints; // otherwise the places to walk to, best first
};

/// How much wider and farther than its row says a cone is taken to reach: guards turn and walk while
/// the assassin moves, so a point just outside the cone now is in it a moment later.
inline constexpr float kSightAngleMargin = 20;
inline constexpr float kSightReachMargin = 1;
/// Within this much beyond strike reach, outside the cone (behind it for a shield), the assassin goes for
/// the guard directly instead of walking round to its back first.
inline constexpr float kCloseInSlack = 2;

/// The cone with the safety margins added.
GuardSight Widened(const GuardSight& sight);
/// The guard to go for: one that is chasing and can be struck face on, else the nearest.
int ChooseTarget(const Field& field);
/// What to do about the chosen guard.
Plan PlanApproach(const Field& field);

} // namespace umbra::game
