#pragma once
// A perspective camera on its object's transform, looking along the transform's forward axis with its
// up axis up on the screen. Screen points are in pixels with the origin at the bottom left, y up;
// viewport points run from (0, 0) at the bottom left to (1, 1) at the top right. In both, z is the
// distance in front of the camera along its forward axis (negative behind it).
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ray.h"

namespace umbra {

class Camera : public Behaviour {
public:
    /// The first enabled camera on an active object tagged "MainCamera"; nullptr when there is none.
    static Camera* Main();

    /// Width over height: the set aspect, or the viewport's when none is set.
    float Aspect() const;
    /// Fixes the aspect regardless of the viewport; a value of 0 or less returns to the viewport's.
    void SetAspect(float aspect) { aspect_ = aspect; }
    void ResetAspect() { aspect_ = 0; }
    /// The set aspect; 0 when the viewport's is used.
    float AspectOverride() const { return aspect_; }
    /// Size of the viewport in pixels (the renderer sets it to its target's size).
    void SetPixelSize(int width, int height);
    int PixelWidth() const { return pixelWidth_; }
    int PixelHeight() const { return pixelHeight_; }

    /// World space to camera space: x right, y up, z forward (distance in front of the camera).
    Matrix4 ViewMatrix() const;
    /// Camera space to clip space; w of the result is the distance in front of the camera and depth
    /// runs from -1 at the near plane to 1 at the far plane.
    Matrix4 ProjectionMatrix() const;

    /// A world point in viewport coordinates.
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    /// A world point in screen pixels.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    /// The ray from the near plane through a screen pixel (z of the point is ignored); unit direction.
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;
    /// Half width and half height of the view's cross-section at a distance in front of the camera.
    Vector2 HalfExtentsAt(float distance) const;

    float fieldOfView = 60;       // vertical, degrees
    float nearClipPlane = 0.3f;   // world units in front of the camera
    float farClipPlane = 1000;

private:
    float aspect_ = 0;
    int pixelWidth_ = 720;
    int pixelHeight_ = 1280;
};

} // namespace umbra
