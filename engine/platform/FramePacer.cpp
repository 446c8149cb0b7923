#include "engine/platform/FramePacer.h"

#include "engine/core/Log.h"

#include <chrono>
#include <thread>

namespace umbra {
namespace {

// Half a second of frames arriving in under three quarters of the period means presenting does not
// wait for a refresh, whatever the driver says.
constexpr double QuickFraction = 0.75;
constexpr double QuickSpan = 0.5;
// How late a frame may start, as a fraction of the period, and still keep the schedule.
constexpr double LateTolerance = 0.25;

double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void SleepSeconds(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

} // namespace

FramePacer::FramePacer(double framesPerSecond, bool vsync)
    : FramePacer(framesPerSecond, vsync, SteadySeconds, SleepSeconds) {}

FramePacer::FramePacer(double framesPerSecond, bool vsync, Clock clock, Sleep sleep)
    : period_(1.0 / framesPerSecond), sleeping_(!vsync), clock_(std::move(clock)), sleep_(std::move(sleep)) {}

double FramePacer::NextFrame() {
    double now = clock_();
    if (frameStart_ < 0) {
        frameStart_ = now;
        deadline_ = now + period_;
        return period_;
    }
    if (sleeping_) {
        if (now < deadline_) {
            sleep_(deadline_ - now);
            now = clock_();
        }
        // A sleep that overshoots a little is made up, or the rate would drift below its target; a frame
        // that ran long starts the schedule afresh instead of being followed by a burst of short frames.
        deadline_ = now - deadline_ > LateTolerance * period_ ? now + period_ : deadline_ + period_;
    }
    double interval = now - frameStart_;
    frameStart_ = now;
    if (!sleeping_) WatchVsync(interval);
    return interval;
}

void FramePacer::WatchVsync(double interval) {
    quickFrames_ = interval < QuickFraction * period_ ? quickFrames_ + 1 : 0;
    if (quickFrames_ * period_ < QuickSpan) return;
    sleeping_ = true;
    deadline_ = frameStart_ + period_;
    log::Info("Presenting does not wait for the display; frames are paced by sleeping");
}

void FramePacer::Reset() {
    frameStart_ = -1;
    quickFrames_ = 0;
}

} // namespace umbra
