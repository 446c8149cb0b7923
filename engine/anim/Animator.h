#pragma once
// Plays named animation states on its object and its descendants: sprite frames and colours through the
// drawn element's IAnimatable, key-framed local scale, local position and active flags directly.
// Enabling the object restarts the default state (if one is named); disabling forgets the state.
#include "engine/anim/AnimationState.h"
#include "engine/core/Behaviour.h"

#include <string>
#include <string_view>
#include <vector>

namespace umbra {

class Animator : public Behaviour {
public:
    /// Starts a state from its beginning, unless it is the one running: then it goes on undisturbed, so
    /// a walk asked for every frame keeps walking. A finished one-shot state starts again. An unknown name
    /// is logged and changes nothing.
    void Play(std::string_view stateName);
    /// True while a state runs: a looping one, or one that has not reached its end.
    bool IsPlaying() const;
    bool IsPlaying(std::string_view stateName) const;
    /// Name of the state shown last (playing or finished); empty when none.
    const std::string& CurrentState() const;
    /// Seconds into the current run.
    float StateTime() const { return time_; }
    bool HasState(std::string_view stateName) const;
    /// Moves the current state on by deltaTime seconds and shows it (the animator system calls this once
    /// per frame in the animation phase).
    void Advance(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

    std::vector<AnimationState> states;
    std::string defaultState; // played whenever the object is enabled; empty plays nothing

private:
    struct Binding {
        Ref<Transform> target; // null when the track's path names nothing
    };
    const AnimationState* Current() const;
    void Bind(const AnimationState& state);
    void Show();
    bool ApplyTrack(const AnimationTrack& track, Transform& target);

    int current_ = -1;
    float time_ = 0;
    bool finished_ = false;
    int shownFrame_ = -1;
    Ref<Transform> spriteTarget_;
    std::vector<Binding> bindings_;
};

} // namespace umbra
