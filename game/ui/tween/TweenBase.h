#pragma once
// Interface animations configured on the objects themselves: a component animates one property of its
// own object between a from and a to value, either by itself whenever the object is enabled (a panel
// pops in when shown) or when code plays it, forward or backwards. Subclasses say which property.
#include "engine/core/Behaviour.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <functional>

namespace Tween {

enum class PlayStyle : int32_t { Once = 0, Loop = 1, PingPong = 2 };

/// OnTrigger and OnClick are both played by code only; the components treat them alike.
enum class TriggerType : int32_t { OnOpen = 0, OnTrigger = 1, OnClick = 2 };

class ITween {
public:
    virtual ~ITween() = default;
    /// Plays towards the to value; the action, if any, runs when the run completes.
    virtual void PlayForward(std::function<void()> onComplete) = 0;
    /// Plays towards the from value; the action, if any, runs when the run completes.
    virtual void PlayBackwards(std::function<void()> onComplete) = 0;
};

class TweenBase : public umbra::Behaviour, public ITween {
public:
    float delay = 0;
    /// Seconds of one run, or units per second when isSpeedBased.
    float duration = 1;
    ::Tween::PlayStyle PlayStyle = ::Tween::PlayStyle::Once;
    ::Tween::TriggerType TriggerType = ::Tween::TriggerType::OnOpen;
    /// Lets code find one animation among those of a subtree (a view's close animation).
    int TriggerGroup = 0;
    bool isUseAnimationCurve = false;
    umbra::Ease ease = umbra::Ease::Linear;
    umbra::AnimationCurve AnimationCurve = umbra::AnimationCurve::Linear(0, 0, 1, 1);
    bool isSpeedBased = false;
    /// The action of the latest play; kept after it ran.
    std::function<void()> onComplete;
    umbra::Tween _tweener;

    /// An OnOpen component starts over from its from value each time its object is enabled.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Puts the animated property at the from value.
    virtual void OnReset() {}
    void PlayForward(std::function<void()> onComplete) override;
    void PlayBackwards(std::function<void()> onComplete) override;
    /// Remembers the action and starts a new run from the property's current value.
    virtual void Play(bool isForward, std::function<void()> onComplete);
    /// Starts a tween of the property towards to (or from) in _tweener and returns it; this base only
    /// applies the settings every component shares.
    virtual umbra::Tween PlayTween(bool isForward);

    bool IsPlaying() const { return _tweener.IsPlaying(); }
    void OnPause() { _tweener.Pause(); }
    void OnContinue() { _tweener.Play(); }
    /// Kills the running tween without completing it.
    void OnStop();
    /// Loop count (-1 endless, 0 a single run) and loop type (1 back and forth, 0 otherwise).
    void GetData(int& loop, int& loopType) const;
    /// Runs the action of the latest play, if any.
    void OnComplete();

protected:
    TweenBase() = default;
};

} // namespace Tween
