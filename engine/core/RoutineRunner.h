#pragma once
// Steps the routines started on behaviours, once per frame in the routine phase.
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

#include <deque>
#include <vector>

namespace umbra {

class Behaviour;

class RoutineRunner {
public:
    /// Runs the routine at once up to its first yield, then keeps it for later frames.
    RoutineHandle Start(Behaviour* owner, Routine routine, double now, int64_t frame);
    /// Ends a routine; it is never stepped again.
    void Stop(RoutineHandle handle);
    /// Ends every routine of an owner, at the cost of the routines it has.
    void StopAll(Behaviour* owner);
    /// Tells whether the routine is still running.
    bool IsRunning(RoutineHandle handle) const;
    /// Resumes every routine whose wait is over; routines of absent or inactive owners end.
    void Step(double now, int64_t frame);
    size_t Count() const { return live_; }

private:
    struct Entry {
        Routine routine;
        Ref<Behaviour> owner;
        double resumeAt = 0;
        int64_t yieldFrame = 0;
        uint32_t generation = 0;
        // The owner's live routines are chained through the table, so that ending them does not scan
        // everyone's; 0 ends the chain (slot 0 is never used).
        uint32_t previousOfOwner = 0;
        uint32_t nextOfOwner = 0;
        bool live = false;
    };
    void Chain(uint32_t index, Behaviour& owner);
    void Unchain(uint32_t index);
    bool Ready(const Entry& entry, double now, int64_t frame) const;
    void Advance(uint32_t index, double now, int64_t frame);
    void End(uint32_t index);
    void ReleaseEnded();

    // A deque, so that a routine started while another one steps (and so the table's growth) never moves
    // the routine being stepped out from under its own running step.
    std::deque<Entry> entries_ = std::deque<Entry>(1);
    // One bit a slot, set while its routine runs: the table keeps the slots of its busiest moment (a
    // kill sends every guard off with a watcher), and a frame's step skips the idle ones by the word.
    std::vector<uint64_t> liveSlots_ = std::vector<uint64_t>(1);
    std::vector<uint32_t> free_;
    std::vector<uint32_t> ended_;
    int depth_ = 0;
    size_t live_ = 0;
};

} // namespace umbra
