#include "engine/tween/TweenManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace umbra {
namespace {

// Shared by every engine a process runs, so a handle kept across engines never matches a newer tween.
uint64_t nextSerial = 1;

float EasedProgress(const TweenState& state, float progress) {
    if (state.curve) return state.curve->Evaluate(progress * state.curve->EndTime());
    return ease::Evaluate(state.ease, progress);
}

} // namespace

TweenManager* TweenManager::Find() {
    return Engine::Exists() ? Engine::Current().FindService<TweenManager>() : nullptr;
}

TweenManager& TweenManager::Get() {
    return Engine::Current().Service<TweenManager>();
}

Tween TweenManager::Add(std::unique_ptr<TweenTrack> track, const Object* target, float duration,
                        TweenChannel channel) {
    ObjectId owner = target ? target->Id() : ObjectId{};
    if (channel != TweenChannel::None && owner.index != 0) Supersede(owner, channel);
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.serial = nextSerial++;
    if (!slot.state) slot.state = std::make_unique<TweenState>();
    slot.state->track = std::move(track);
    slot.state->target = owner;
    slot.state->channel = channel;
    slot.state->duration = std::max(0.0f, duration);
    order_.push_back(index);
    return Tween(TweenId{index, slot.serial});
}

TweenState* TweenManager::Resolve(TweenId id) {
    if (id.serial == 0 || id.index >= slots_.size()) return nullptr;
    Slot& slot = slots_[id.index];
    if (slot.serial != id.serial || !slot.state || slot.state->killed || !TargetAlive(*slot.state))
        return nullptr;
    return slot.state.get();
}

bool TweenManager::TargetAlive(const TweenState& state) {
    return state.target.index == 0 || Object::Resolve(state.target) != nullptr;
}

void TweenManager::Kill(TweenState& state, bool complete) {
    if (state.killed) return;
    if (!complete || !TargetAlive(state)) {
        state.killed = true;
        return;
    }
    if (!state.started) StartRun(state);
    Finish(state);
}

int TweenManager::KillAll(const Object* target, bool complete) {
    if (!target) return 0;
    ObjectId id = target->Id();
    int killed = 0;
    // Completion callbacks may add tweens; those are not the ones asked about.
    for (size_t i = 0, count = order_.size(); i < count; ++i) {
        TweenState& state = *slots_[order_[i]].state;
        if (state.killed || state.target != id) continue;
        Kill(state, complete);
        ++killed;
    }
    return killed;
}

void TweenManager::Supersede(ObjectId target, TweenChannel channel) {
    for (uint32_t index : order_) {
        TweenState& state = *slots_[index].state;
        if (!state.killed && state.target == target && state.channel == channel) Kill(state, false);
    }
}

int TweenManager::ActiveCount(const Object* target) const {
    int count = 0;
    for (uint32_t index : order_) {
        const TweenState& state = *slots_[index].state;
        if (!state.killed && TargetAlive(state) && (!target || state.target == target->Id())) ++count;
    }
    return count;
}

void TweenManager::Advance(float deltaTime) {
    // Tweens added by callbacks during this pass wait for the next frame.
    for (size_t i = 0, count = order_.size(); i < count; ++i)
        Step(*slots_[order_[i]].state, deltaTime);
    ReleaseKilled();
}

void TweenManager::Step(TweenState& state, float deltaTime) {
    if (state.killed || state.paused) return;
    if (!TargetAlive(state)) {
        state.killed = true; // the target is gone: end silently, the callback would act on a dead object
        return;
    }
    state.elapsed += deltaTime;
    if (state.elapsed < state.delay) return;
    if (!state.started) StartRun(state);
    ApplyAt(state, state.elapsed - state.delay);
}

void TweenManager::StartRun(TweenState& state) {
    state.track->Capture();
    state.started = true;
    if (!state.speedBased) return;
    state.speed = state.duration;
    if (state.speed > 0) {
        state.duration = state.track->Distance() / state.speed;
        return;
    }
    log::Warning("A speed-based tween with speed " + std::to_string(state.speed) + " never arrives");
    state.duration = std::numeric_limits<float>::infinity();
}

void TweenManager::ApplyAt(TweenState& state, double runTime) {
    double run = state.duration;
    if (state.loops >= 0 && runTime >= run * state.loops) {
        Finish(state);
        return;
    }
    if (run <= 0 || std::isinf(run)) { // endless and of no length: at its end; never arriving: at its start
        state.track->Apply(EasedProgress(state, run <= 0 ? 1.0f : 0.0f));
        return;
    }
    double loop = std::floor(runTime / run);
    double within = runTime - loop * run;
    // On an exact boundary the run just finished shows its end: a restart loop then reads its end
    // value, as it does when it completes, instead of jumping back to the start a frame early.
    if (within <= 0 && loop > 0) {
        loop -= 1;
        within = run;
    }
    float progress = static_cast<float>(within / run);
    bool backwards = state.loopType == LoopType::Yoyo && std::fmod(loop, 2.0) == 1.0;
    state.track->Apply(EasedProgress(state, backwards ? 1 - progress : progress));
}

void TweenManager::Finish(TweenState& state) {
    bool endsAtStart = state.loopType == LoopType::Yoyo && state.loops > 0 && state.loops % 2 == 0;
    state.track->Apply(EasedProgress(state, endsAtStart ? 0.0f : 1.0f));
    state.killed = true;
    if (!state.onComplete) return;
    std::function<void()> callback = std::move(state.onComplete);
    state.onComplete = nullptr;
    callback();
}

void TweenManager::ReleaseKilled() {
    std::erase_if(order_, [this](uint32_t index) {
        Slot& slot = slots_[index];
        if (!slot.state->killed) return false;
        // Emptied but kept: the next tween in this slot takes it over instead of asking the heap. The
        // serial goes first, so a handle to the ended tween no longer matches the emptied state.
        slot.serial = 0;
        *slot.state = TweenState{};
        freeSlots_.push_back(index);
        return true;
    });
}

} // namespace umbra
