#pragma once
// What a tween animates: a track reads the start value when the tween starts, knows how far it has to
// go (for speed-based tweens) and writes the value at a progress between start and end.
#include "engine/core/Math.h"
#include "engine/memory/BlockPool.h"

#include <functional>
#include <memory>

namespace umbra {

class TweenTrack {
public:
    virtual ~TweenTrack() = default;
    // A walk of the assassin starts a move and a turn per leg of its route, so tracks live in recycled
    // blocks rather than asking the heap each time.
    static void* operator new(std::size_t size) { return blockpool::Take(size); }
    static void operator delete(void* track, std::size_t size) noexcept { blockpool::Give(track, size); }
    /// Reads the start value (and any end value that depends on it) when the tween starts running.
    virtual void Capture() = 0;
    /// Distance, or angle in degrees, from start to end; speed-based tweens divide it by their speed.
    virtual float Distance() const = 0;
    /// Writes the value at an eased progress (0 = start, 1 = end; eases may overshoot).
    virtual void Apply(float progress) = 0;
};

namespace tweenvalue {

inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vector2 Lerp(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * t; }
inline Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
inline Color Lerp(const Color& a, const Color& b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
inline float Distance(float a, float b) { return std::abs(b - a); }
inline float Distance(const Vector2& a, const Vector2& b) { return glm::length(b - a); }
inline float Distance(const Vector3& a, const Vector3& b) { return glm::length(b - a); }
inline float Distance(const Color& a, const Color& b) {
    return glm::length(glm::vec4(b.r - a.r, b.g - a.g, b.b - a.b, b.a - a.a));
}

} // namespace tweenvalue

/// A value read and written through a getter and a setter, interpolated in a straight line.
template <class T>
class ValueTrack final : public TweenTrack {
public:
    ValueTrack(std::function<T()> get, std::function<void(const T&)> set, T end)
        : get_(std::move(get)), set_(std::move(set)), end_(end) {}
    void Capture() override { start_ = get_(); }
    float Distance() const override { return tweenvalue::Distance(start_, end_); }
    void Apply(float progress) override { set_(tweenvalue::Lerp(start_, end_, progress)); }

private:
    std::function<T()> get_;
    std::function<void(const T&)> set_;
    T start_{};
    T end_;
};

/// A rotation turned the shortest way; the end may be decided only when the tween starts (look-at). The
/// accessors are kept as they are, not as std::function, whose small buffer a look-at's target outgrows.
template <class Get, class Set, class End> class RotationTrack final : public TweenTrack {
public:
    RotationTrack(Get get, Set set, End end) : get_(get), set_(set), endOf_(end) {}
    void Capture() override {
        start_ = get_();
        end_ = endOf_(start_);
    }
    float Distance() const override { return math::Angle(start_, end_); }
    void Apply(float progress) override { set_(glm::slerp(start_, end_, progress)); }

private:
    Get get_;
    Set set_;
    End endOf_;
    Quaternion start_{1, 0, 0, 0};
    Quaternion end_{1, 0, 0, 0};
};

} // namespace umbra
