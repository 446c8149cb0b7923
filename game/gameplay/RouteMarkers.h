#pragma once
// The drawn route: a row of flat markers taken from the pool along each segment, every `spacing` from the
// segment's start, and the end arrow on the last corner. The caller keeps the row and its parent, so it
// can clear the row when the walk ends.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <string_view>
#include <vector>

namespace RouteMarkers {

/// Markers a segment of length dist gets: one on a segment shorter than the spacing, else one for every
/// whole spacing in it; none for a spacing that is not above zero.
int Count(float dist, float spacing);

/// Returns the old row to the pool and lays a new one along corners under lineParent (created as
/// "LineParent" on first use). owner names the walker in the log when a marker cannot be spawned or the
/// spacing is unusable.
void Lay(const std::vector<umbra::Vector3>& corners, float spacing,
         std::vector<umbra::Ref<umbra::GameObject>>& row, umbra::Ref<umbra::GameObject>& lineParent,
         std::string_view owner);

/// Returns every marker of the row to the pool.
void Clear(std::vector<umbra::Ref<umbra::GameObject>>& row);

/// Puts the arrow over the route's last corner, looking along the last segment (a route of two corners
/// at least).
void PlaceEndArrow(umbra::Transform* arrow, const std::vector<umbra::Vector3>& corners);

/// Takes a route effect ("EndArrow", "AgentSprite") from the pool under parent; nullptr, logged under
/// owner, when it has no template.
umbra::Transform* SpawnEffect(std::string_view name, umbra::Transform* parent, std::string_view owner);

} // namespace RouteMarkers
