#pragma once
// Conversions between screen points (pixels, origin bottom left, y up) and points on interface
// rectangles, as seen through a camera. A null camera means an overlay canvas, whose world space is the
// screen itself.
#include "engine/core/Math.h"

namespace umbra {

class Camera;
class RectTransform;

namespace RectTransformUtility {

/// The point of the rectangle's plane under a screen point, in the rectangle's local space (relative to
/// its pivot); false when the plane is edge-on or behind the camera.
bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Camera* camera,
                                        Vector2& localPoint);
/// The same point in world space.
bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Camera* camera,
                                        Vector3& worldPoint);
/// Whether a screen point falls inside the rectangle (edges included).
bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint, const Camera* camera);
/// Where a world point appears on the screen; for a null camera the point's x and y.
Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint);

} // namespace RectTransformUtility
} // namespace umbra
