#pragma once
// Keeps a windowed game at a steady frame rate. With vsync, presenting already waits for the display
// and the pacer only measures; without it (or when the driver claims vsync but does not wait, as on
// virtual displays) the pacer sleeps until the next frame is due.
#include <functional>

namespace umbra {

class FramePacer {
public:
    using Clock = std::function<double()>;     // seconds, steady
    using Sleep = std::function<void(double)>; // seconds

    /// Paces to framesPerSecond with the steady clock and a real sleep.
    FramePacer(double framesPerSecond, bool vsync);
    /// Paces with a given clock and sleep (tests drive time by hand).
    FramePacer(double framesPerSecond, bool vsync, Clock clock, Sleep sleep);

    /// Waits until the next frame is due; returns the seconds since the previous frame began.
    double NextFrame();
    /// Forgets the time spent away (a pause), so the next frame counts as one ordinary frame.
    void Reset();
    /// Whether the pacer sleeps to hold the rate (no vsync, or vsync found not to wait).
    bool IsSleeping() const { return sleeping_; }
    double Period() const { return period_; }

private:
    void WatchVsync(double interval);

    double period_;
    bool sleeping_;
    Clock clock_;
    Sleep sleep_;
    double frameStart_ = -1; // when the previous frame began; negative before the first
    double deadline_ = 0;    // when the next frame is due while sleeping
    int quickFrames_ = 0;    // frames in a row that vsync let through well before their time
};

} // namespace umbra
