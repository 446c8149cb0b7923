/*
 * Keeps the handlers of each event name in a map of shared lists and calls them in the order they
 * were added. A raise shares ownership of the list it walks, and that extra owner is what makes
 * Add and Remove work on a copy. So a handler added during a raise is first called by the next
 * one, while one removed before its turn is still called if its receiver lives.
 */
#include "game/frame/EventManager.h"

#include "engine/core/ProcessState.h"

#include <algorithm>

std::map<std::string, std::shared_ptr<EventManager::HandlerList>, std::less<>>& EventManager::mEventDic() {
    static std::map<std::string, std::shared_ptr<HandlerList>, std::less<>> dic;
    [[maybe_unused]] static const bool registered = umbra::ProcessState::Register(
        "the event table", umbra::ResetAt::StartAndEnd, [] { mEventDic().clear(); });
    return dic;
}

EventManager::HandlerList& EventManager::Writable(std::shared_ptr<HandlerList>& list) {
    if (list.use_count() > 1) list = std::make_shared<HandlerList>(*list);
    return *list;
}

void EventManager::Add(std::string_view key, const GameEvent& handler) {
    auto& dic = mEventDic();
    auto it = dic.find(key);
    if (it == dic.end()) it = dic.emplace(std::string(key), std::make_shared<HandlerList>()).first;
    Writable(it->second).push_back(handler);
}

void EventManager::Remove(std::string_view key, const GameEvent& handler) {
    auto& dic = mEventDic();
    auto it = dic.find(key);
    if (it == dic.end()) return;
    const HandlerList& current = *it->second;
    auto last = std::find(current.rbegin(), current.rend(), handler);
    if (last == current.rend()) return;
    // The index is worked out before Writable, which may swap in a copy that iterators into the
    // old list do not fit. In a list A, B, A the reverse search for A stops at the last one:
    // distance 3, less 1, gives index 2.
    const auto index = std::distance(last, current.rend()) - 1;
    HandlerList& list = Writable(it->second);
    list.erase(list.begin() + index);
    if (list.empty()) dic.erase(it);
}

void EventManager::Call(std::string_view key, const EventData& data) {
    auto& dic = mEventDic();
    auto it = dic.find(key);
    if (it == dic.end()) return;
    // Holding the snapshot keeps it alive even if a handler replaces or erases the entry.
    std::shared_ptr<const HandlerList> snapshot = it->second;
    // Checked at each call: an earlier handler of this raise may have destroyed a later receiver.
    for (const GameEvent& handler : *snapshot)
        if (handler.ReceiverLives()) handler(data);
}

bool EventManager::Has(std::string_view key) {
    return mEventDic().contains(key);
}

size_t EventManager::Count(std::string_view key) {
    auto& dic = mEventDic();
    auto it = dic.find(key);
    return it == dic.end() ? 0 : it->second->size();
}
