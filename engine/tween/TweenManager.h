#pragma once
// The engine service that owns every tween and advances them once per frame, in the frame's tween
// phase. Tweens live in slots addressed by never-reused serials, so a handle to a finished tween reads
// as inactive instead of reaching a newer one.
#include "engine/core/EngineService.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTrack.h"

#include <memory>
#include <vector>

namespace umbra {

/// Which part of a transform a tween writes. A newer tween of a part supersedes the running ones of the
/// same part and target, so movement asked for anew every frame moves at the speed asked for.
enum class TweenChannel : uint8_t { None, Position, Rotation, Scale };

struct TweenState {
    std::unique_ptr<TweenTrack> track;
    ObjectId target; // the object the tween belongs to; null for an ownerless tween
    TweenChannel channel = TweenChannel::None;
    float duration = 0; // seconds of a run, or the speed while speedBased and not started
    float speed = 0;    // the speed of a speed-based tween, kept once it has started
    bool speedBased = false;
    float delay = 0;
    int loops = 1; // negative: endless
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    std::shared_ptr<const AnimationCurve> curve; // used instead of ease when set
    std::function<void()> onComplete;
    double elapsed = 0;
    bool started = false;
    bool paused = false;
    bool killed = false;
};

class TweenManager : public EngineService {
public:
    static constexpr ServiceRanks Ranks{.tweens = rank::Tweens};
    /// The current engine's tween manager, or nullptr when there is no engine or no tween was made yet.
    static TweenManager* Find();
    /// The current engine's tween manager, created on first use.
    static TweenManager& Get();

    /// Starts a tween of a track over duration seconds; it belongs to target (may be null). A channel
    /// other than None kills (without completing) the target's running tweens of that channel first.
    Tween Add(std::unique_ptr<TweenTrack> track, const Object* target, float duration,
              TweenChannel channel = TweenChannel::None);
    /// The state of an active tween, or nullptr.
    TweenState* Resolve(TweenId id);
    /// Stops a tween; with complete it jumps to its end value and runs its callback.
    void Kill(TweenState& state, bool complete);
    /// Stops every active tween of a target; returns how many were stopped.
    int KillAll(const Object* target, bool complete = false);
    /// Number of active tweens (of a target, when given).
    int ActiveCount(const Object* target = nullptr) const;

    /// Advances every tween by deltaTime seconds.
    void Advance(float deltaTime);
    void OnTweens(float deltaTime) override { Advance(deltaTime); }

private:
    struct Slot {
        std::unique_ptr<TweenState> state;
        uint64_t serial = 0;
    };
    void Step(TweenState& state, float deltaTime);
    void StartRun(TweenState& state);
    void ApplyAt(TweenState& state, double runTime);
    void Finish(TweenState& state);
    static bool TargetAlive(const TweenState& state);
    void ReleaseKilled();
    void Supersede(ObjectId target, TweenChannel channel);

    std::vector<Slot> slots_{1}; // slot 0 stays empty
    std::vector<uint32_t> freeSlots_;
    std::vector<uint32_t> order_; // slots of live tweens, in creation order
};

} // namespace umbra
