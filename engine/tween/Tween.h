#pragma once
// A weak handle to a running tween. Its settings are fluent (each returns the handle); they apply to a
// tween that has not started yet except ease, loops and the completion callback, which apply at any
// time. Once the tween completes or is killed the handle reads as inactive and every call is ignored.
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>

namespace umbra {

enum class LoopType {
    Restart, // every run starts again from the start value
    Yoyo,    // every second run goes back from the end to the start
};

struct TweenId {
    uint32_t index = 0;
    uint64_t serial = 0; // 0 is the null tween; serials are never reused
    bool operator==(const TweenId&) const = default;
};

class Tween {
public:
    Tween() = default;
    explicit Tween(TweenId id) : id_(id) {}

    /// True while the tween exists: neither completed nor killed, nor its target destroyed.
    bool IsActive() const;
    /// True while active and not paused (a tween waiting out its delay is playing).
    bool IsPlaying() const;
    explicit operator bool() const { return IsActive(); }
    TweenId Id() const { return id_; }

    /// Seconds to wait before the tween starts; the start value is read when the delay is over.
    Tween SetDelay(float seconds);
    Tween SetEase(Ease ease);
    /// Eases by a curve: its value at (run progress × the curve's last key time).
    Tween SetEase(const AnimationCurve& curve);
    /// Number of runs (-1 or any negative number: endless) and how each run follows the previous one.
    Tween SetLoops(int count, LoopType type = LoopType::Restart);
    /// Reads the duration as a speed (units, or degrees, per second); the run lasts distance over speed,
    /// fixed when the tween starts.
    Tween SetSpeedBased(bool speedBased = true);
    /// Called once when the last run ends; never when the tween is killed without completing or its
    /// target is destroyed.
    Tween OnComplete(std::function<void()> callback);

    /// Stops the tween; with complete the value jumps to its end and the callback runs.
    void Kill(bool complete = false);
    void Pause();
    /// Resumes a paused tween.
    void Play();

    /// Seconds of one run; for a speed-based tween 0 until it starts and distance over speed after.
    float Duration() const;
    /// Seconds since the tween was created, delay included.
    float Elapsed() const;

private:
    TweenId id_;
};

} // namespace umbra
