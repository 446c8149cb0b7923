#pragma once
// Value types and the coordinate conventions: Y up, Z forward, X right, ground plane y = 0; Euler angles
// in degrees applied Z, then X, then Y (q = qY * qX * qZ), read back in [0, 360).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace umbra {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
};

namespace math {

inline constexpr Vector3 Forward{0, 0, 1};
inline constexpr Vector3 Up{0, 1, 0};
inline constexpr Vector3 Right{1, 0, 0};

/// Vector equality of the engine: squared length of the difference below 1e-10.
bool Approximately(const Vector3& a, const Vector3& b);
/// Float equality within a tolerance.
bool Approximately(float a, float b, float tolerance = 1e-5f);

/// The rotation of Euler angles in degrees (Z first, then X, then Y).
Quaternion Euler(const Vector3& degrees);
/// Euler angles in degrees of a rotation, each in [0, 360).
Vector3 EulerAngles(const Quaternion& rotation);
/// The rotation that looks along forward with up as the vertical hint; identity for a zero forward.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Up);
/// Rotation of angle degrees about axis.
Quaternion AngleAxis(float degrees, const Vector3& axis);
/// The smallest angle in degrees between two rotations.
float Angle(const Quaternion& a, const Quaternion& b);
/// The angle in degrees between two directions, in [0, 180]; 0 when either has no length.
float Angle(const Vector3& from, const Vector3& to);
/// The nearest whole number, halves going to the even neighbour (2.5 gives 2, 3.5 gives 4), as counts
/// derived from authored angles are rounded.
int RoundToInt(float value);
/// The position with y set to 0, for comparisons on the ground plane.
inline Vector3 Flat(const Vector3& v) { return {v.x, 0, v.z}; }
/// Angle in degrees wrapped into [0, 360).
float Repeat360(float degrees);
/// Linear interpolation of colours.
Color Lerp(const Color& a, const Color& b, float t);
/// One step of a critically damped spring from current towards target that settles in about smoothTime
/// seconds and never overshoots; velocity carries the spring's state from step to step.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

} // namespace math
} // namespace umbra
