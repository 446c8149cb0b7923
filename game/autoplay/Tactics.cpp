#include "game/autoplay/Tactics.h"

#include <algorithm>
#include <limits>

namespace umbra::game {
namespace {

float GroundDistance(const Vector3& a, const Vector3& b) {
    return glm::length(math::Flat(a) - math::Flat(b));
}

bool SeenByAny(const Field& field, const Vector3& point) {
    return std::any_of(field.guards.begin(), field.guards.end(), [&point](const GuardInfo& guard) {
        return !guard.gold && InSightCone(Widened(guard.sight), point);
    });
}

// A shield turns strikes from the front, so it is only closed in on from its back; any other guard
// may be struck from wherever it does not look.
bool CanCloseIn(const Field& field, const GuardInfo& guard) {
    const GuardSight& sight = guard.sight;
    if (GroundDistance(sight.position, field.assassin) > field.strikeReach + kCloseInSlack) return false;
    if (guard.shield) return IsBehind(sight.position, sight.forward, field.assassin);
    return !InSightCone(Widened(sight), field.assassin);
}

} // namespace

GuardSight Widened(const GuardSight& sight) {
    GuardSight wide = sight;
    wide.angle += kSightAngleMargin;
    wide.reach += kSightReachMargin;
    return wide;
}

int ChooseTarget(const Field& field) {
    int nearest = -1;
    float best = std::numeric_limits<float>::max();
    for (size_t i = 0; i < field.guards.size(); ++i) {
        const GuardInfo& guard = field.guards[i];
        if (guard.chasing && !guard.shield) return static_cast<int>(i);
        float distance = GroundDistance(guard.sight.position, field.assassin);
        if (distance < best) {
            best = distance;
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

Plan PlanApproach(const Field& field) {
    Plan plan;
    plan.guard = ChooseTarget(field);
    if (plan.guard < 0) return plan;
    const GuardInfo& guard = field.guards[static_cast<size_t>(plan.guard)];
    bool faceOn = guard.gold || (guard.chasing && !guard.shield);
    if (faceOn || CanCloseIn(field, guard)) {
        plan.tapGuard = true;
        return plan;
    }
    plan.standPoints =
        BackApproaches(guard.sight.position, guard.sight.forward, field.strikeReach * 0.75f, field.assassin);
    // Unseen places first; among equals the order of the back approaches holds.
    std::stable_partition(plan.standPoints.begin(), plan.standPoints.end(),
                          [&field](const Vector3& point) { return !SeenByAny(field, point); });
    return plan;
}

} // namespace umbra::game
