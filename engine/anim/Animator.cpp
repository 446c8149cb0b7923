/*
 * Runs one state at a time for its object. Play picks the state, Bind looks up the transforms its
 * paths name, and Show writes the pose for the current time; Advance then moves the time and shows
 * again until a one-shot state ends. The state is held as an index into states, where -1 means
 * none. An active track can switch off the animator's own object in the middle of Show, so the
 * state may be gone once a track has been applied.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/Animatable.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace umbra {

UMBRA_COMPONENT(Animator) {
    r.Base<Behaviour>().Field("states", &Animator::states).Field("defaultState", &Animator::defaultState);
}

IAnimatable* FindAnimatable(const GameObject* object) {
    if (!object) return nullptr;
    for (const auto& component : object->Components())
        if (auto* animatable = dynamic_cast<IAnimatable*>(component.get())) return animatable;
    return nullptr;
}

namespace {

Transform* TargetOf(Transform* own, const std::string& path) {
    return path.empty() ? own : own->Find(path);
}

} // namespace

void Animator::OnEnable() {
    // Joins the system before playing: the first pose may switch this object off again, and
    // OnDisable must then find the entry to remove.
    Engine::Current().Service<AnimatorSystem>().Add(this);
    if (!defaultState.empty()) Play(defaultState);
}

void Animator::OnDisable() {
    if (AnimatorSystem* system = Engine::Current().FindService<AnimatorSystem>()) system->Remove(this);
    // Tells a Show in progress to stop, and lets the next OnEnable start the default state afresh
    // instead of finding it still playing.
    current_ = -1;
    finished_ = false;
}

void Animator::Play(std::string_view stateName) {
    if (IsPlaying(stateName)) return;
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name != stateName) continue;
        current_ = static_cast<int>(i);
        time_ = 0;
        // A one-shot state without length is over at once; its pose is still shown below, a single
        // time.
        finished_ = states[i].Length() <= 0 && !states[i].loop;
        // Matches no frame index, so the new state sends its first sprite even if the old one
        // stood at the same index.
        shownFrame_ = -1;
        Bind(states[i]);
        Show();
        return;
    }
    log::Warning("Animator on \"" + GetGameObject()->Name() + "\" has no state \"" + std::string(stateName) +
                 "\"");
}

void Animator::Bind(const AnimationState& state) {
    Transform* own = GetTransform();
    spriteTarget_ = TargetOf(own, state.spritePath);
    bindings_.clear();
    // Room for the largest state at once, so playing another state later (a guard's shield flash) finds it.
    size_t most = 0;
    for (const AnimationState& any : states)
        most = std::max(most, any.tracks.size());
    bindings_.reserve(most);
    for (const AnimationTrack& track : state.tracks) {
        Transform* target = TargetOf(own, track.path);
        if (!target)
            log::Warning("Animator on \"" + GetGameObject()->Name() + "\": state \"" + state.name +
                         "\" animates \"" + track.path + "\", which does not exist");
        // Pushed even when null, so that binding i belongs to track i.
        bindings_.push_back({target});
    }
}

const AnimationState* Animator::Current() const {
    // states is public and may have shrunk since Play, so the index is checked here.
    return current_ >= 0 && current_ < static_cast<int>(states.size())
               ? &states[static_cast<size_t>(current_)]
               : nullptr;
}

bool Animator::IsPlaying() const {
    return Current() && !finished_;
}

bool Animator::IsPlaying(std::string_view stateName) const {
    return IsPlaying() && Current()->name == stateName;
}

const std::string& Animator::CurrentState() const {
    static const std::string none;
    return Current() ? Current()->name : none;
}

bool Animator::HasState(std::string_view stateName) const {
    for (const AnimationState& state : states)
        if (state.name == stateName) return true;
    return false;
}

void Animator::Advance(float deltaTime) {
    const AnimationState* state = Current();
    if (!state || finished_) return;
    float length = state->Length();
    time_ += deltaTime;
    if (state->loop) {
        // Keeps the overshoot: with length 0.5, a step of 0.1 from 0.45 lands at 0.05.
        if (length > 0) time_ = std::fmod(time_, length);
    } else if (time_ >= length) {
        // Held at exactly the end and shown once more below, so the last keys are reached however
        // long the step was.
        time_ = length;
        finished_ = true;
    }
    Show();
}

void Animator::Show() {
    const AnimationState* state = Current();
    int frame = state->FrameAt(time_);
    if (frame >= 0 && frame != shownFrame_) {
        shownFrame_ = frame;
        if (IAnimatable* animatable =
                FindAnimatable(spriteTarget_ ? spriteTarget_->GetGameObject() : nullptr))
            animatable->SetAnimatedSprite(state->frames[static_cast<size_t>(frame)]);
    }
    for (size_t i = 0; i < state->tracks.size() && i < bindings_.size(); ++i) {
        Transform* target = bindings_[i].target.Get();
        if (target && !ApplyTrack(state->tracks[i], *target)) return;
    }
}

// Returns false when applying the track switched this animator off, so the rest must not be applied.
bool Animator::ApplyTrack(const AnimationTrack& track, Transform& target) {
    glm::vec4 v = track.Sample(time_);
    switch (track.property) {
    case TrackProperty::LocalScale:
        target.SetLocalScale(Vector3(v));
        break;
    case TrackProperty::LocalPosition:
        target.SetLocalPosition(Vector3(v));
        break;
    case TrackProperty::Color:
        if (IAnimatable* animatable = FindAnimatable(target.GetGameObject()))
            animatable->SetAnimatedColor({v.x, v.y, v.z, v.w});
        break;
    case TrackProperty::Alpha:
        if (IAnimatable* animatable = FindAnimatable(target.GetGameObject())) {
            // Starts from the current colour so that red, green and blue survive; a colour track
            // later in the list overwrites the alpha set here.
            Color c = animatable->GetAnimatedColor();
            c.a = v.x;
            animatable->SetAnimatedColor(c);
        }
        break;
    case TrackProperty::Active:
        target.GetGameObject()->SetActive(v.x >= 0.5f);
        // Switching off a descendant leaves the state in place; null means OnDisable ran on this
        // animator.
        return Current() != nullptr;
    }
    return true;
}

} // namespace umbra
