/*
 * Shows a route as a row of pooled sprites on the ground with an arrow at its end. Lay empties the
 * caller's row and fills it again segment by segment, so the same row has to be passed each time
 * for its old markers to return to the pool. SpawnEffect turns a failed spawn into a logged error
 * and a null, which callers must check.
 */
#include "game/gameplay/RouteMarkers.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/frame/GameConfig.h"
#include "game/frame/GameToolNumber.h"
#include "game/frame/PoolManager.h"

#include <glm/geometric.hpp>
#include <stdexcept>
#include <string>

namespace RouteMarkers {

namespace {

// Markers and the end arrow float just above the floor and below the bodies.
constexpr float MarkerHeight = 0.3f;

umbra::Quaternion FlatAlong(const umbra::Vector3& dir) {
    const umbra::Vector3 look = umbra::math::EulerAngles(umbra::math::LookRotation(dir));
    // The pitch of 90 degrees tips the sprite flat, while the yaw still points it along the
    // segment.
    return umbra::math::Euler({90, look.y, look.z});
}

// On a segment shorter than the spacing the one marker lies past the segment's end.
void MarkSegment(const umbra::Vector3& from, const umbra::Vector3& to, float spacing,
                 std::vector<umbra::Ref<umbra::GameObject>>& row, umbra::Transform* parent,
                 std::string_view owner) {
    const umbra::Vector3 dir = to - from;
    const float dist = glm::length(dir);
    const umbra::Quaternion flat = FlatAlong(dir);
    const umbra::Vector3 step = dist > 0 ? dir / dist * spacing : umbra::Vector3{0, 0, 0};
    const int count = Count(dist, spacing);
    for (int j = 0; j < count; ++j) {
        umbra::Transform* marker = SpawnEffect("AgentSprite", parent, owner);
        // One failed spawn ends this segment, sparing a logged error for each of its remaining
        // markers.
        if (!marker) return;
        // Starting at one step leaves the corner itself free: a segment of 3.5 with spacing 1 gets
        // three markers, at 1, 2 and 3.
        const umbra::Vector3 point = from + step * static_cast<float>(j + 1);
        marker->SetPosition({point.x, MarkerHeight, point.z});
        marker->SetRotation(flat);
        row.emplace_back(marker->GetGameObject());
    }
}

} // namespace

int Count(float dist, float spacing) {
    // Written as a negation so that a NaN spacing is turned away along with zero and negative
    // ones.
    if (!(spacing > 0)) return 0;
    return dist < spacing ? 1 : GameTool::TruncateToInt(dist / spacing);
}

void Lay(const std::vector<umbra::Vector3>& corners, float spacing,
         std::vector<umbra::Ref<umbra::GameObject>>& row, umbra::Ref<umbra::GameObject>& lineParent,
         std::string_view owner) {
    // Comes before the spacing check, so a bad spacing also takes the old route's markers away.
    Clear(row);
    if (!(spacing > 0)) {
        umbra::log::Error(std::string(owner) + ": route marker spacing " + std::to_string(spacing) +
                          " is not above zero; the route is drawn without markers");
        return;
    }
    if (!lineParent) lineParent = umbra::GameObject::Create("LineParent");
    for (size_t i = 0; i + 1 < corners.size(); ++i)
        MarkSegment(corners[i], corners[i + 1], spacing, row, lineParent->GetTransform(), owner);
}

void Clear(std::vector<umbra::Ref<umbra::GameObject>>& row) {
    for (const umbra::Ref<umbra::GameObject>& marker : row)
        if (marker) PoolManager::Despawn(marker.Get());
    row.clear();
}

void PlaceEndArrow(umbra::Transform* arrow, const std::vector<umbra::Vector3>& corners) {
    // Needs at least two corners: the last gives the place, the one before it the direction.
    const umbra::Vector3& last = corners.back();
    arrow->SetPosition({last.x, MarkerHeight, last.z});
    arrow->SetRotation(umbra::math::LookRotation(last - corners[corners.size() - 2]));
}

umbra::Transform* SpawnEffect(std::string_view name, umbra::Transform* parent, std::string_view owner) {
    try {
        return PoolManager::Spawn<umbra::Transform>(std::string(name), GameConfig::EffectPath, {0, 0, 0},
                                                    parent);
    } catch (const std::runtime_error& error) {
        umbra::log::Error(std::string(owner) + ": no route effect '" + std::string(name) +
                          "': " + error.what());
        return nullptr;
    }
}

} // namespace RouteMarkers
