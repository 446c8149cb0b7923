#pragma once
// The engine's lists of woken behaviours, in wake order: one of all of them and one per frame hook with
// only the behaviours whose type overrides it. Joining and leaving are constant time.
#include "engine/core/FrameHooks.h"
#include "engine/core/StableList.h"

namespace umbra {

class BehaviourWalks {
public:
    void Add(Behaviour* behaviour, FrameHookSet hooks);
    /// Takes a behaviour out of every walk; harmless when it is in none.
    void Remove(Behaviour* behaviour);
    /// Calls fn for each behaviour of a walk; behaviours that join during it wait for the next walk.
    template <class Fn> void Each(BehaviourWalk walk, Fn&& fn) const {
        const auto& list = lists_[walk];
        size_t extent = list.Extent();
        for (size_t i = 0; i < extent; ++i)
            if (Behaviour* b = list.At(i)) fn(b);
    }
    /// Squeezes out the places of behaviours that left; only between walks.
    void Compact();

private:
    struct Slot {
        BehaviourWalk walk;
        size_t& operator()(Behaviour* behaviour) const;
    };
    using List = StableList<Behaviour*, Slot>;
    List lists_[BehaviourWalkCount]{List(Slot{WokenWalk}), List(Slot{FixedUpdateWalk}),
                                    List(Slot{UpdateWalk}), List(Slot{LateUpdateWalk})};
};

} // namespace umbra
