#include "game/gameplay/GameToolCamera.h"

#include <cmath>

namespace GameTool {

std::array<umbra::Vector3, 4> GetCameraFovPositionByDistance(const umbra::Camera& cam, float distance,
                                                             const umbra::Transform& cameraTrans) {
    // The degree factor is the one the framing rules were tuned with, kept to the digit.
    float halfHeight = std::tan(cam.fieldOfView * 0.5f * 0.017453292f) * distance;
    float halfWidth = cam.Aspect() * halfHeight;
    umbra::Vector3 centre = cameraTrans.Position() + cameraTrans.Forward() * distance;
    umbra::Vector3 across = cameraTrans.Right() * halfWidth;
    umbra::Vector3 upward = cameraTrans.Up() * halfHeight;
    return {centre - across + upward, centre + across + upward, centre - across - upward,
            centre + across - upward};
}

} // namespace GameTool
