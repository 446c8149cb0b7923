#pragma once
// Small levels and geometry helpers shared by the navigation tests.
#include "engine/core/Engine.h"
#include "engine/nav/NavigationWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace umbra::test {

constexpr float Radius = 0.5f;

/// A 20 by 20 ground centred on the origin.
inline NavMeshBuildInput OpenGround() {
    NavMeshBuildInput input;
    input.grounds.push_back({{-10, -10}, {10, 10}});
    return input;
}

/// The open ground with a wall 0.5 thick and 6 long across the x axis, standing on x = 0.
inline NavMeshBuildInput WallLevel() {
    NavMeshBuildInput input = OpenGround();
    input.boxes.push_back({{0, 0}, {0.25f, 3.0f}, 0, {0, 2}});
    return input;
}

inline NavMeshBuildSettings LevelSettings() {
    NavMeshBuildSettings settings;
    settings.agentRadius = Radius;
    return settings;
}

/// Distance on the ground plane from a point to an axis-aligned rectangle (0 inside).
inline float DistanceToRect(const Vector3& p, Vector2 center, Vector2 half) {
    float dx = std::max(std::abs(p.x - center.x) - half.x, 0.0f);
    float dz = std::max(std::abs(p.z - center.y) - half.y, 0.0f);
    return std::hypot(dx, dz);
}

inline float FlatLength(const std::vector<Vector3>& corners) {
    float length = 0;
    for (size_t i = 1; i < corners.size(); ++i)
        length += glm::length(math::Flat(corners[i] - corners[i - 1]));
    return length;
}

/// An engine whose navigation world holds a mesh built from input.
class NavLevel : public ::testing::Test {
protected:
    void Load(const NavMeshBuildInput& input, const NavMeshBuildSettings& settings = LevelSettings()) {
        ASSERT_TRUE(world().Build(input, settings));
    }
    NavigationWorld& world() { return engine.Service<NavigationWorld>(); }

    Engine engine;
};

} // namespace umbra::test
