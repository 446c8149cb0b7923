/*
 * Lets callers configure and control a tween through its id. Each call looks the state up again in
 * the TweenManager, so a handle may outlive its tween: setters then do nothing and queries return
 * false or 0. Setters return a copy of the handle, which allows chaining.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/TweenManager.h"

namespace umbra {
namespace {

TweenState* StateOf(TweenId id) {
    TweenManager* manager = TweenManager::Find();
    return manager ? manager->Resolve(id) : nullptr;
}

} // namespace

bool Tween::IsActive() const { return StateOf(id_) != nullptr; }

bool Tween::IsPlaying() const {
    TweenState* state = StateOf(id_);
    return state && !state->paused;
}

Tween Tween::SetDelay(float seconds) {
    // The delay is fixed once the tween has started; a negative one becomes 0.
    if (TweenState* state = StateOf(id_); state && !state->started) state->delay = std::max(0.0f, seconds);
    return *this;
}

Tween Tween::SetEase(Ease ease) {
    if (TweenState* state = StateOf(id_)) {
        state->ease = ease;
        // Drops a curve set earlier, so the last SetEase call wins.
        state->curve.reset();
    }
    return *this;
}

Tween Tween::SetEase(const AnimationCurve& curve) {
    // Stores its own copy, so the caller's curve may change or go away afterwards.
    if (TweenState* state = StateOf(id_)) state->curve = std::make_shared<const AnimationCurve>(curve);
    return *this;
}

Tween Tween::SetLoops(int count, LoopType type) {
    if (TweenState* state = StateOf(id_)) {
        // Any negative count is stored as -1, and 0 is raised to 1.
        state->loops = count < 0 ? -1 : std::max(1, count);
        state->loopType = type;
    }
    return *this;
}

Tween Tween::SetSpeedBased(bool speedBased) {
    if (TweenState* state = StateOf(id_); state && !state->started) state->speedBased = speedBased;
    return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) {
    if (TweenState* state = StateOf(id_)) state->onComplete = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    // Find cannot return null here, since StateOf has just resolved the id through the manager.
    if (TweenState* state = StateOf(id_)) TweenManager::Find()->Kill(*state, complete);
}

void Tween::Pause() {
    if (TweenState* state = StateOf(id_)) state->paused = true;
}

void Tween::Play() {
    if (TweenState* state = StateOf(id_)) state->paused = false;
}

float Tween::Duration() const {
    TweenState* state = StateOf(id_);
    if (!state) return 0;
    // A speed-based tween reports 0 until it starts, not the stored duration.
    return state->speedBased && !state->started ? 0 : state->duration;
}

float Tween::Elapsed() const {
    TweenState* state = StateOf(id_);
    return state ? static_cast<float>(state->elapsed) : 0;
}

} // namespace umbra
