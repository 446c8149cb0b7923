#include "engine/core/RoutineRunner.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RunGuarded.h"

#include <bit>

namespace umbra {

RoutineHandle RoutineRunner::Start(Behaviour* owner, Routine routine, double now, int64_t frame) {
    if (!owner->GetGameObject()->ActiveInHierarchy()) {
        log::Error("A routine cannot start on '" + owner->GetGameObject()->Name() + "' while it is inactive");
        return {};
    }
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(entries_.size());
        entries_.emplace_back();
        liveSlots_.resize(entries_.size() / 64 + 1);
    }
    Entry& entry = entries_[index];
    entry.routine = std::move(routine);
    entry.owner = owner;
    entry.generation++;
    entry.live = true;
    liveSlots_[index / 64] |= uint64_t{1} << (index % 64);
    ++live_;
    Chain(index, *owner);
    RoutineHandle handle{index, entry.generation};
    Advance(index, now, frame);
    return handle;
}

void RoutineRunner::Stop(RoutineHandle handle) {
    if (IsRunning(handle)) End(handle.index);
}

// Objects are switched off every frame (pooling, icons), most of them with no routine at all, while the
// task host may hold thousands.
void RoutineRunner::StopAll(Behaviour* owner) {
    if (!owner) return;
    for (uint32_t i = owner->firstRoutine_; i != 0;) {
        uint32_t next = entries_[i].nextOfOwner;
        End(i);
        i = next;
    }
}

void RoutineRunner::Chain(uint32_t index, Behaviour& owner) {
    Entry& entry = entries_[index];
    entry.previousOfOwner = 0;
    entry.nextOfOwner = owner.firstRoutine_;
    if (entry.nextOfOwner != 0) entries_[entry.nextOfOwner].previousOfOwner = index;
    owner.firstRoutine_ = index;
}

void RoutineRunner::Unchain(uint32_t index) {
    Entry& entry = entries_[index];
    if (entry.nextOfOwner != 0) entries_[entry.nextOfOwner].previousOfOwner = entry.previousOfOwner;
    if (entry.previousOfOwner != 0) {
        entries_[entry.previousOfOwner].nextOfOwner = entry.nextOfOwner;
    } else if (Behaviour* owner = entry.owner.Get()) {
        // An owner already gone took its chain's start with it; its other routines end the same way.
        owner->firstRoutine_ = entry.nextOfOwner;
    }
    entry.previousOfOwner = entry.nextOfOwner = 0;
}

bool RoutineRunner::IsRunning(RoutineHandle handle) const {
    return handle.index > 0 && handle.index < entries_.size() && entries_[handle.index].live &&
           entries_[handle.index].generation == handle.generation;
}

bool RoutineRunner::Ready(const Entry& entry, double now, int64_t frame) const {
    const Wait& wait = entry.routine.Current();
    if (frame <= entry.yieldFrame) return false;
    switch (wait.kind) {
    case Wait::Kind::Frame: return true;
    // The tolerance absorbs the rounding of summed float frame times.
    case Wait::Kind::Seconds: return now + 1e-6 >= entry.resumeAt;
    case Wait::Kind::Operation: return !wait.operation || wait.operation->IsDone();
    }
    return true;
}

void RoutineRunner::Step(double now, int64_t frame) {
    // Routines started while stepping land at higher indices or reused slots with a fresh yield frame,
    // so they are not stepped twice in their first frame (and may be left out of the word's bits read
    // before they started). A step may end routines further on, so each is checked as it comes.
    const size_t count = entries_.size();
    for (size_t word = 0; word * 64 < count; ++word) {
        for (uint64_t bits = liveSlots_[word]; bits != 0; bits &= bits - 1) {
            const auto i = static_cast<uint32_t>(word * 64 + static_cast<size_t>(std::countr_zero(bits)));
            if (i >= count) break;
            Entry& entry = entries_[i];
            if (!entry.live) continue;
            Behaviour* owner = entry.owner.Get();
            if (!owner || !owner->GetGameObject()->ActiveInHierarchy()) {
                End(i);
                continue;
            }
            if (Ready(entry, now, frame)) Advance(i, now, frame);
        }
    }
}

void RoutineRunner::Advance(uint32_t index, double now, int64_t frame) {
    bool more = false;
    ++depth_;
    // A failed routine is ended like a finished one.
    RunGuarded([&] { more = entries_[index].routine.Step(); },
               [&] {
                   const Behaviour* owner = entries_[index].owner.Get();
                   return owner ? "A routine on '" + owner->GetGameObject()->Name() + "'" : std::string("A routine");
               });
    if (--depth_ == 0) ReleaseEnded();
    // The step may have started other routines and grown the table.
    Entry& entry = entries_[index];
    if (!entry.live) return; // stopped itself while running
    if (!more) {
        End(index);
        return;
    }
    entry.yieldFrame = frame;
    if (entry.routine.Current().kind == Wait::Kind::Seconds) entry.resumeAt = now + entry.routine.Current().seconds;
}

void RoutineRunner::End(uint32_t index) {
    Entry& entry = entries_[index];
    entry.live = false;
    liveSlots_[index / 64] &= ~(uint64_t{1} << (index % 64));
    --live_;
    Unchain(index);
    // A routine may stop itself, or another routine up the call chain, while running: its frame must not
    // be reused (and so destroyed) until no routine is executing.
    if (depth_ > 0) {
        ended_.push_back(index);
        return;
    }
    entry.routine = Routine();
    free_.push_back(index);
}

void RoutineRunner::ReleaseEnded() {
    for (uint32_t index : ended_) {
        entries_[index].routine = Routine();
        free_.push_back(index);
    }
    ended_.clear();
}

} // namespace umbra
