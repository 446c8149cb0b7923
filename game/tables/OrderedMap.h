#pragma once
// A map that enumerates in insertion order; assigning to an existing key keeps its place. The data
// modules need table order (characters, open missions, the guard mix of a level).
#include <unordered_map>
#include <utility>
#include <vector>

template <class K, class V> class OrderedMap {
public:
    using value_type = std::pair<K, V>;

    /// Sets the value of key: in place when present, appended otherwise.
    void Set(const K& key, V value) {
        auto [slot, inserted] = index_.emplace(key, entries_.size());
        if (inserted)
            entries_.emplace_back(key, std::move(value));
        else
            entries_[slot->second].second = std::move(value);
    }

    /// The value of key, nothing when absent.
    const V* Find(const K& key) const {
        auto found = index_.find(key);
        return found == index_.end() ? nullptr : &entries_[found->second].second;
    }

    bool Contains(const K& key) const { return index_.contains(key); }

    /// Removes key; the others keep their order.
    bool Erase(const K& key) {
        auto found = index_.find(key);
        if (found == index_.end()) return false;
        const size_t at = found->second;
        index_.erase(found);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
        for (size_t i = at; i < entries_.size(); ++i)
            index_[entries_[i].first] = i;
        return true;
    }

    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<value_type> entries_;
    std::unordered_map<K, size_t> index_;
};
