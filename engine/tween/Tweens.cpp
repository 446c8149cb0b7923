/*
 * Each call here wraps a getter, a setter and an end value in a track and gives it to the tween
 * manager, which returns the handle. Nothing is read or written at that moment: the manager
 * captures the start value on the first advance past the delay, then calls the setter as it
 * advances the tween. Transform tweens pass a channel, so a newer one ends the older one on the
 * same part, while getter and setter tweens pass none and can overlap.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"

namespace umbra::Tweens {
namespace {

// A tween of no transform would have nothing to write to; it is refused rather than made ownerless.
bool Refused(const Transform* transform) {
    if (transform) return false;
    log::Error("A transform tween was started without a transform");
    return true;
}

// Transform tweens write through a weak handle; the manager ends them before a destroyed target is touched.
template <class T, class Get, class Set>
Tween TransformValue(Transform* transform, TweenChannel channel, Get get, Set set, const T& to,
                     float duration) {
    // The refusal comes before the manager is asked for, and the default handle has serial 0, so
    // settings chained onto it are ignored.
    if (Refused(transform)) return Tween();
    Ref<Transform> ref(transform);
    return TweenManager::Get().Add(
        std::make_unique<ValueTrack<T>>([ref, get] { return get(*ref); },
                                        [ref, set](const T& value) { set(*ref, value); }, to),
        transform, duration, channel);
}

// The getter and setter must use the same space, or the tween would start from a rotation the
// setter does not write. World and local turns share one channel, so either supersedes the other.
template <class End> Tween TransformRotation(Transform* transform, bool world, End end, float duration) {
    if (Refused(transform)) return Tween();
    Ref<Transform> ref(transform);
    auto get = [ref, world] { return world ? ref->Rotation() : ref->LocalRotation(); };
    auto set = [ref, world](const Quaternion& q) { world ? ref->SetRotation(q) : ref->SetLocalRotation(q); };
    using Track = RotationTrack<decltype(get), decltype(set), End>;
    return TweenManager::Get().Add(std::make_unique<Track>(get, set, end), transform, duration,
                                   TweenChannel::Rotation);
}

// Without a channel nothing is superseded: of two tweens writing the same value, the one created
// later writes last in each frame. A null target makes the tween ownerless, so the getter and
// setter must stay callable until it ends.
template <class T>
Tween Value(const Object* target, std::function<T()> get, std::function<void(const T&)> set, const T& to,
            float duration) {
    return TweenManager::Get().Add(std::make_unique<ValueTrack<T>>(std::move(get), std::move(set), to),
                                   target, duration);
}

} // namespace

// With SetSpeedBased the duration is read as a speed: 10 units at a duration of 5 take 2 seconds.
Tween Move(Transform* transform, const Vector3& to, float duration) {
    return TransformValue(
        transform, TweenChannel::Position, [](Transform& t) { return t.Position(); },
        [](Transform& t, const Vector3& p) { t.SetPosition(p); }, to, duration);
}

Tween LocalMove(Transform* transform, const Vector3& to, float duration) {
    return TransformValue(
        transform, TweenChannel::Position, [](Transform& t) { return t.LocalPosition(); },
        [](Transform& t, const Vector3& p) { t.SetLocalPosition(p); }, to, duration);
}

// Only the final orientation survives the conversion, not the number of turns: from 0 to 270
// degrees about one axis turns 90 degrees the other way, and 360 does not turn at all.
Tween Rotate(Transform* transform, const Vector3& toEuler, float duration) {
    return Rotate(transform, math::Euler(toEuler), duration);
}

Tween Rotate(Transform* transform, const Quaternion& to, float duration) {
    return TransformRotation(
        transform, true, [to](const Quaternion&) { return to; }, duration);
}

Tween LocalRotate(Transform* transform, const Vector3& toEuler, float duration) {
    Quaternion to = math::Euler(toEuler);
    return TransformRotation(
        transform, false, [to](const Quaternion&) { return to; }, duration);
}

Tween LookAt(Transform* transform, const Vector3& worldPoint, float duration, const Vector3& up) {
    Ref<Transform> ref(transform);
    // Runs when the track captures its start, so the direction uses the position after any delay.
    // Movement later in the tween does not change the end rotation. A null transform is refused
    // before this could run.
    auto end = [ref, worldPoint, up](const Quaternion& start) {
        Vector3 direction = worldPoint - ref->Position();
        // Looking at its own position has no direction: stay as it is.
        return glm::dot(direction, direction) < 1e-12f ? start : math::LookRotation(direction, up);
    };
    return TransformRotation(transform, true, end, duration);
}

Tween Scale(Transform* transform, const Vector3& to, float duration) {
    return TransformValue(
        transform, TweenChannel::Scale, [](Transform& t) { return t.LocalScale(); },
        [](Transform& t, const Vector3& s) { t.SetLocalScale(s); }, to, duration);
}

Tween Scale(Transform* transform, float uniform, float duration) {
    return Scale(transform, Vector3(uniform), duration);
}

Tween To(const Object* target, std::function<float()> get, std::function<void(const float&)> set, float to,
         float duration) {
    return Value<float>(target, std::move(get), std::move(set), to, duration);
}

Tween To(const Object* target, std::function<Vector2()> get, std::function<void(const Vector2&)> set,
         const Vector2& to, float duration) {
    return Value<Vector2>(target, std::move(get), std::move(set), to, duration);
}

Tween To(const Object* target, std::function<Vector3()> get, std::function<void(const Vector3&)> set,
         const Vector3& to, float duration) {
    return Value<Vector3>(target, std::move(get), std::move(set), to, duration);
}

Tween To(const Object* target, std::function<Color()> get, std::function<void(const Color&)> set,
         const Color& to, float duration) {
    return Value<Color>(target, std::move(get), std::move(set), to, duration);
}

Tween Fade(const Object* target, std::function<Color()> get, std::function<void(const Color&)> set,
           float alpha, float duration) {
    auto getAlpha = [get] { return get().a; };
    // Reads the whole colour again on each write, so changes that other code makes to red, green
    // or blue during the fade are kept. The getter is therefore copied into both lambdas and is
    // called on every step.
    auto setAlpha = [get, set](const float& a) {
        Color c = get();
        c.a = a;
        set(c);
    };
    return Value<float>(target, getAlpha, setAlpha, alpha, duration);
}

int KillAll(const Object* target, bool complete) {
    // Find, unlike Get, does not create the manager just to learn that there is nothing to stop.
    TweenManager* manager = TweenManager::Find();
    return manager ? manager->KillAll(target, complete) : 0;
}

// A null target counts the active tweens of all targets, whereas KillAll stops nothing for null.
int Count(const Object* target) {
    TweenManager* manager = TweenManager::Find();
    return manager ? manager->ActiveCount(target) : 0;
}

} // namespace umbra::Tweens
