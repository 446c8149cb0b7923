#include "engine/core/BehaviourWalks.h"

#include "engine/core/Behaviour.h"

namespace umbra {
namespace {

// The frame hook each walk is for; the walk of all woken behaviours is for none in particular.
constexpr FrameHookSet WalkHook[BehaviourWalkCount] = {0, FixedUpdateHook, UpdateHook, LateUpdateHook};

} // namespace

size_t& BehaviourWalks::Slot::operator()(Behaviour* behaviour) const {
    return behaviour->walkSlots_[walk];
}

void BehaviourWalks::Add(Behaviour* behaviour, FrameHookSet hooks) {
    for (size_t walk = 0; walk < BehaviourWalkCount; ++walk)
        if (walk == WokenWalk || (hooks & WalkHook[walk])) lists_[walk].Add(behaviour);
}

void BehaviourWalks::Remove(Behaviour* behaviour) {
    for (size_t walk = 0; walk < BehaviourWalkCount; ++walk) {
        size_t& slot = behaviour->walkSlots_[walk];
        if (slot == NotInWalk) continue;
        lists_[walk].Remove(slot);
        slot = NotInWalk;
    }
}

void BehaviourWalks::Compact() {
    for (List& list : lists_)
        list.CompactIfSparse();
}

} // namespace umbra
