#pragma once
// An ordered list with constant-time removal. Each entry knows its position (through SlotOf), so removing
// it leaves a hole in place instead of searching and shifting the rest; walks skip holes. The holes are
// squeezed out only when the owner says it is not walking and they outnumber the entries, which keeps
// removal constant time amortised and the order of the entries intact.
#include <cstddef>
#include <vector>

namespace umbra {

/// Entry is a pointer-like type that reads false when empty; slotOf(entry) is the size_t in which the
/// entry keeps its position in this list.
template <class Entry, class SlotOf> class StableList {
public:
    explicit StableList(SlotOf slotOf = {}) : slotOf_(slotOf) {}

    void Add(Entry entry) {
        slotOf_(entry) = entries_.size();
        entries_.push_back(std::move(entry));
    }

    /// Takes out the entry at a slot that Add gave it; the slot becomes a hole.
    Entry Remove(size_t slot) {
        Entry taken = std::move(entries_[slot]);
        entries_[slot] = Entry{};
        ++holes_;
        return taken;
    }

    /// Squeezes the holes out when they are many; only call it while nothing walks the list by index.
    void CompactIfSparse() {
        if (holes_ * 2 <= entries_.size()) return;
        size_t kept = 0;
        for (Entry& entry : entries_) {
            if (!entry) continue;
            slotOf_(entry) = kept;
            entries_[kept++] = std::move(entry);
        }
        entries_.resize(kept);
        holes_ = 0;
    }

    /// Positions run to Extent(); At(i) is empty for a hole. Entries added during a walk by index land
    /// beyond the extent read at its start.
    size_t Extent() const { return entries_.size(); }
    const Entry& At(size_t slot) const { return entries_[slot]; }
    size_t Count() const { return entries_.size() - holes_; }

    template <class Fn> void ForEach(Fn&& fn) const {
        for (const Entry& entry : entries_)
            if (entry) fn(entry);
    }

private:
    SlotOf slotOf_;
    std::vector<Entry> entries_;
    size_t holes_ = 0;
};

} // namespace umbra
