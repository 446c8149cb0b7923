#pragma once
// A list of listeners of an interface event (a click, a changed value). Adding gives a handle that
// removes that one listener again; listeners added or removed while the event runs take effect from
// the next run, and a listener that throws is logged without stopping the others.
#include "engine/core/RunGuarded.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace umbra {

using ListenerId = uint64_t;

template <class... Args>
class HandlerList {
public:
    using Listener = std::function<void(Args...)>;

    /// Adds a listener; an empty one is ignored and gets handle 0.
    ListenerId AddListener(Listener listener) {
        if (!listener) return 0;
        listeners_.push_back({++lastId_, std::move(listener)});
        return lastId_;
    }
    /// Removes one listener; false when it was not there.
    bool RemoveListener(ListenerId id) {
        return std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; }) > 0;
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int ListenerCount() const { return static_cast<int>(listeners_.size()); }

    /// Runs every listener in the order they were added.
    void Invoke(Args... args) const {
        std::vector<Entry> snapshot = listeners_;
        for (const Entry& entry : snapshot) {
            // One removed by an earlier listener of this run does not run.
            if (std::none_of(listeners_.begin(), listeners_.end(), [&](const Entry& e) { return e.id == entry.id; }))
                continue;
            RunGuarded([&] { entry.listener(args...); }, [] { return "An interface event listener"; });
        }
    }

private:
    struct Entry {
        ListenerId id;
        Listener listener;
    };
    std::vector<Entry> listeners_;
    ListenerId lastId_ = 0;
};

} // namespace umbra
