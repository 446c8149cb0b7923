#pragma once
// Starting tweens. Transform tweens belong to their transform; getter/setter tweens belong to the object
// given as target, so Tweens::KillAll(target) stops them and they end silently when it is destroyed.
// Every tween starts at once (after its delay) with the default ease, one run and no callback. A transform
// tween supersedes the running tweens of the same part (position, rotation or scale) of its transform:
// they stop where they are, without their callbacks, and the newest one alone moves that part.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

#include <functional>

namespace umbra {

class Transform;

namespace Tweens {

/// Moves the world position to a point.
Tween Move(Transform* transform, const Vector3& to, float duration);
/// Moves the local position to a point of the parent's space.
Tween LocalMove(Transform* transform, const Vector3& to, float duration);
/// Turns the world rotation to Euler angles (degrees) the shortest way.
Tween Rotate(Transform* transform, const Vector3& toEuler, float duration);
Tween Rotate(Transform* transform, const Quaternion& to, float duration);
/// Turns the local rotation to Euler angles (degrees) the shortest way.
Tween LocalRotate(Transform* transform, const Vector3& toEuler, float duration);
/// Turns the forward axis towards a world point; the end rotation is fixed when the tween starts.
Tween LookAt(Transform* transform, const Vector3& worldPoint, float duration, const Vector3& up = math::Up);
/// Changes the local scale.
Tween Scale(Transform* transform, const Vector3& to, float duration);
Tween Scale(Transform* transform, float uniform, float duration);

/// Tweens a value read and written through a getter and a setter, in a straight line.
Tween To(const Object* target, std::function<float()> get, std::function<void(const float&)> set, float to,
         float duration);
Tween To(const Object* target, std::function<Vector2()> get, std::function<void(const Vector2&)> set,
         const Vector2& to, float duration);
Tween To(const Object* target, std::function<Vector3()> get, std::function<void(const Vector3&)> set,
         const Vector3& to, float duration);
Tween To(const Object* target, std::function<Color()> get, std::function<void(const Color&)> set,
         const Color& to, float duration);
/// Tweens only the alpha of a colour read and written through a getter and a setter.
Tween Fade(const Object* target, std::function<Color()> get, std::function<void(const Color&)> set,
           float alpha, float duration);

/// Stops every tween of a target (a transform, or the target given to To); returns how many.
int KillAll(const Object* target, bool complete = false);
/// Number of active tweens of a target.
int Count(const Object* target);

} // namespace Tweens
} // namespace umbra
