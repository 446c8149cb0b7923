#pragma once
// The idle objects of one pool, oldest first. Route markers leave and come back every frame; a deque would
// take and drop a block of memory each time its ends cross one, so this reads a vector from a moving
// front and reuses its memory.
#include "engine/core/Object.h"
#include "game/frame/PoolItem.h"

#include <cstddef>
#include <vector>

class IdleQueue {
public:
    bool empty() const { return front_ == items_.size(); }
    size_t size() const { return items_.size() - front_; }
    void PushBack(PoolItem* item) { items_.emplace_back(item); }
    /// Takes the oldest entry out; only when not empty.
    umbra::Ref<PoolItem> PopFront() {
        umbra::Ref<PoolItem> oldest = items_[front_++];
        if (empty()) {
            items_.clear();
            front_ = 0;
        } else if (front_ > items_.size() / 2) { // a queue never emptied does not grow without end
            items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(front_));
            front_ = 0;
        }
        return oldest;
    }

    /// Calls fn with every waiting object that still lives, oldest first.
    template <class Fn> void ForEach(Fn&& fn) const {
        for (size_t i = front_; i < items_.size(); ++i)
            if (PoolItem* item = items_[i].Get()) fn(item);
    }

private:
    std::vector<umbra::Ref<PoolItem>> items_;
    size_t front_ = 0;
};
