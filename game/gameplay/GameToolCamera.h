#pragma once
// The camera function of the game's tool namespace: where the edges of a camera's view meet the ground.
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

#include <array>

namespace GameTool {

/// Corners of the view's cross-section at `distance` along the forward axis of the pose `cameraTrans`,
/// with the field of view and aspect of `cam`: upper left, upper right, lower left, lower right.
std::array<umbra::Vector3, 4> GetCameraFovPositionByDistance(const umbra::Camera& cam, float distance,
                                                             const umbra::Transform& cameraTrans);

} // namespace GameTool
