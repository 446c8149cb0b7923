/*
 * Places the camera at the target's position plus an offset, then shifts it in x and z until the
 * ground in view lies within the two wall corners and their margin. Init has to run first, as it
 * stores the handles and creates the helper transform; from then on LateUpdate calls SetPosition
 * when the target has moved.
 */
#include "game/gameplay/CameraFollow.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "game/gameplay/GameToolCamera.h"

UMBRA_COMPONENT(CameraFollow) {
    r.Base<umbra::Behaviour>()
        .Field("isDontDestroy", &CameraFollow::isDontDestroy)
        .Field("posOff", &CameraFollow::posOff)
        .Field("wallOff", &CameraFollow::wallOff);
}

void CameraFollow::Init(umbra::Transform* followTarget, umbra::Transform* leftBottom,
                        umbra::Transform* rightTop, umbra::Transform* planeTarget) {
    Target = followTarget;
    PlaneTarget = planeTarget;
    wall = {leftBottom, rightTop};
    _camera = GetGameObject()->GetComponent<umbra::Camera>();
    if (!preTemp) preTemp = umbra::GameObject::Create("PreCameraTemp")->GetTransform();
    // The view corners depend on the rotation, and SetPosition updates only the helper's position,
    // so the rotation is copied here.
    preTemp->SetRotation(GetTransform()->Rotation());
    preTemp->SetPosition(GetTransform()->Position());
    SetPosition();
    isInit = true;
}

bool CameraFollow::CanFrame() const {
    // A handle reads empty once its object is gone, so this is tested at each framing and not just
    // in Init.
    if (Target && PlaneTarget && _camera && preTemp && wall.size() == 2 && wall[0] && wall[1]) return true;
    umbra::log::Error("CameraFollow on \"" + GetGameObject()->Name() +
                      "\" cannot frame: its target, ground, corners or camera are missing");
    return false;
}

void CameraFollow::SetPosition() {
    if (!CanFrame()) return;
    preTemp->SetPosition(posOff + Target->Position());
    float height = preTemp->Position().y - PlaneTarget->Position().y;
    umbra::Vector2 shift =
        CorrectionInsideMargins(GameTool::GetCameraFovPositionByDistance(*_camera, height, *preTemp));
    preTemp->SetPosition(preTemp->Position() + umbra::Vector3{shift.x, 0, shift.y});
    GetTransform()->SetPosition(preTemp->Position());
}

// Strict comparisons in a fixed order: a view wider than the rectangle keeps to its left side, a view
// deeper than it keeps to its far side.
umbra::Vector2 CameraFollow::CorrectionInsideMargins(const std::array<umbra::Vector3, 4>& corners) const {
    umbra::Vector3 low = wall[0]->Position();
    umbra::Vector3 high = wall[1]->Position();
    umbra::Vector2 shift{0, 0};
    // With low.x at -10, a margin of 2 and the left corner at -15, the shift is -12 + 15 = 3,
    // which brings the left edge to -12.
    if (corners[0].x < low.x - wallOff.x)
        shift.x = (low.x - wallOff.x) - corners[0].x;
    else if (corners[1].x > high.x + wallOff.x)
        shift.x = -(corners[1].x - (high.x + wallOff.x));
    // With high.z at 20, a margin of 1 and the far corner at 24, the shift is -3.
    if (corners[0].z > high.z + wallOff.y)
        shift.y = -(corners[0].z - (high.z + wallOff.y));
    else if (corners[2].z < low.z - wallOff.y)
        shift.y = (low.z - wallOff.y) - corners[2].z;
    return shift;
}

void CameraFollow::LateUpdate() {
    if (!isInit || !Target) return;
    umbra::Vector3 now = Target->Position();
    if (!umbra::math::Approximately(now, lastTargetPos)) SetPosition();
    lastTargetPos = now;
}
