/*
 * Compares positions on the ground plane, so height differences change no distance or angle. The
 * functions keep no state, and the route checks take corners from any source.
 */
#include "game/autoplay/ApproachGeometry.h"

#include <cmath>

namespace umbra::game {
namespace {

Vector3 FlatDirection(const Vector3& v) {
    Vector3 flat = math::Flat(v);
    float length = glm::length(flat);
    // A forward that is zero or purely vertical has no ground direction; the fallback avoids
    // dividing by zero.
    return length > 0 ? flat / length : math::Forward;
}

// Turned about the vertical axis by the engine's yaw (positive degrees take forward towards right).
Vector3 Turned(const Vector3& direction, float degrees) {
    return math::AngleAxis(degrees, math::Up) * direction;
}

} // namespace

std::vector<Vector3> BackApproaches(const Vector3& guard, const Vector3& forward, float distance,
                                    const Vector3& from) {
    Vector3 back = -FlatDirection(forward);
    Vector3 base = math::Flat(guard);
    std::vector<Vector3> points{base + back * distance};
    for (float degrees : {45.0f, 80.0f}) {
        // Sides are named looking along back, so right is on the guard's own left.
        Vector3 left = base + Turned(back, -degrees) * distance;
        Vector3 right = base + Turned(back, degrees) * distance;
        // A tie puts left first, keeping the order repeatable.
        bool leftNearer = glm::length(left - math::Flat(from)) <= glm::length(right - math::Flat(from));
        points.push_back(leftNearer ? left : right);
        points.push_back(leftNearer ? right : left);
    }
    return points;
}

bool RouteSeen(const std::vector<Vector3>& corners, const std::vector<GuardSight>& guards, float step) {
    auto seen = [&guards](const Vector3& point) {
        for (const GuardSight& guard : guards)
            if (InSightCone(guard, point)) return true;
        return false;
    };
    // The start is where the walker already stands: being seen there is no reason to prefer one route.
    for (size_t i = 0; i + 1 < corners.size(); ++i) {
        Vector3 start = math::Flat(corners[i]);
        Vector3 leg = math::Flat(corners[i + 1]) - start;
        float length = glm::length(leg);
        // Step must be positive or the loop may never end. A 1.0 leg with step 0.4 is sampled at
        // 0.4 and 0.8, its end below; a zero-length leg skips the division.
        for (float along = step; along < length; along += step)
            if (seen(start + leg * (along / length))) return true;
        if (seen(start + leg)) return true;
    }
    return false;
}

float RouteLength(const std::vector<Vector3>& corners) {
    float length = 0;
    // Starting at 1 gives 0 for an empty or single-corner route.
    for (size_t i = 1; i < corners.size(); ++i)
        length += glm::length(math::Flat(corners[i]) - math::Flat(corners[i - 1]));
    return length;
}

} // namespace umbra::game
