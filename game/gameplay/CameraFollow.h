#pragma once
// The game camera: it keeps a fixed offset from the character being played and slides sideways or in
// depth so that the ground it shows stays inside the level's playable rectangle widened by a margin.
// Rotation and field of view belong to the scene; only the position moves, without smoothing.
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/frame/SingletonMono.h"

#include <vector>

class CameraFollow : public SingletonMono<CameraFollow> {
public:
    /// Follows `followTarget` inside the rectangle from `leftBottom` (smallest x and z) to `rightTop`,
    /// over the ground at the height of `planeTarget`, and frames it at once.
    void Init(umbra::Transform* followTarget, umbra::Transform* leftBottom, umbra::Transform* rightTop,
              umbra::Transform* planeTarget);
    /// Puts the camera at the offset from the target, moved back inside the margins.
    void SetPosition();
    /// Re-frames only when the target moved since the last frame.
    void LateUpdate() override;

    umbra::Ref<umbra::Transform> Target;
    umbra::Ref<umbra::Transform> PlaneTarget;
    umbra::Vector3 posOff{0, 0, 0};
    // x: margin beyond the left and right sides; y: beyond the near and far sides.
    umbra::Vector2 wallOff{0, 0};
    std::vector<umbra::Ref<umbra::Transform>> obj;
    std::vector<umbra::Ref<umbra::Transform>> wall; // [lower-left corner, upper-right corner]
    umbra::Ref<umbra::Camera> _camera;
    bool isInit = false;
    // Holds the candidate pose, so the view corners can be measured before the camera moves there.
    umbra::Ref<umbra::Transform> preTemp;
    umbra::Vector3 lastTargetPos{0, 0, 0};

private:
    bool CanFrame() const;
    umbra::Vector2 CorrectionInsideMargins(const std::array<umbra::Vector3, 4>& corners) const;
};
