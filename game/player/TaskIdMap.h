#pragma once
// Held missions: mission id -> progress, enumerated in the order the ids were added. An id added after a
// removal takes the place the latest removal left free, so a replacement mission appears where the
// collected one was. The held set is a handful of missions, so lookups simply scan.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

class TaskIdMap {
public:
    using value_type = std::pair<int32_t, int32_t>;

    class const_iterator {
    public:
        using value_type = TaskIdMap::value_type;
        using Slots = std::vector<std::optional<value_type>>;
        using iterator_category = std::forward_iterator_tag;
        using difference_type = std::ptrdiff_t;
        using pointer = const value_type*;
        using reference = const value_type&;
        const_iterator(const Slots& slots, size_t at) : slots_(&slots), at_(at) { SkipFree(); }
        const value_type& operator*() const { return *(*slots_)[at_]; }
        const value_type* operator->() const { return &*(*slots_)[at_]; }
        const_iterator& operator++() {
            ++at_;
            SkipFree();
            return *this;
        }
        bool operator==(const const_iterator& other) const { return at_ == other.at_; }

    private:
        void SkipFree() {
            while (at_ < slots_->size() && !(*slots_)[at_])
                ++at_;
        }
        const Slots* slots_;
        size_t at_;
    };

    /// Sets the progress of id: in place when held, else in the latest freed place, else at the end.
    void Set(int32_t id, int32_t progress);
    /// The progress of id, nothing when it is not held.
    std::optional<int32_t> Find(int32_t id) const;
    bool Contains(int32_t id) const { return Slot(id).has_value(); }
    /// Removes id and keeps its place free for the next new id; false when it was not held.
    bool Erase(int32_t id);
    void clear();

    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const_iterator begin() const { return {slots_, 0}; }
    const_iterator end() const { return {slots_, slots_.size()}; }

private:
    std::optional<size_t> Slot(int32_t id) const;

    std::vector<std::optional<value_type>> slots_;
    std::vector<size_t> freeSlots_; // most recently freed last
    size_t count_ = 0;
};
