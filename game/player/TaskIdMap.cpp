/*
 * Entries sit at fixed indexes in slots_: an erase empties the slot and stacks its index, a new id
 * pops that stack, and count_ follows the filled slots.
 */
#include "game/player/TaskIdMap.h"

void TaskIdMap::Set(int32_t id, int32_t progress) {
    if (auto at = Slot(id)) {
        slots_[*at]->second = progress;
        return;
    }
    if (freeSlots_.empty()) {
        slots_.emplace_back(value_type{id, progress});
    } else {
        // With 5, 6, 7 added, then 6 and 5 erased, new id 8 lands at index 0 and the next at index
        // 1.
        slots_[freeSlots_.back()] = value_type{id, progress};
        freeSlots_.pop_back();
    }
    ++count_;
}

std::optional<int32_t> TaskIdMap::Find(int32_t id) const {
    auto at = Slot(id);
    return at ? std::optional(slots_[*at]->second) : std::nullopt;
}

bool TaskIdMap::Erase(int32_t id) {
    auto at = Slot(id);
    if (!at) return false;
    slots_[*at].reset();
    freeSlots_.push_back(*at);
    --count_;
    return true;
}

void TaskIdMap::clear() {
    slots_.clear();
    freeSlots_.clear();
    count_ = 0;
}

std::optional<size_t> TaskIdMap::Slot(int32_t id) const {
    for (size_t at = 0; at < slots_.size(); ++at)
        if (slots_[at] && slots_[at]->first == id) return at;
    return std::nullopt;
}
