#include "game/frame/EventManager.h"

#include "engine/core/ProcessState.h"

#include <algorithm>

std::map<std::string, std::shared_ptr<const EventManager::HandlerList>, std::less<>>& EventManager::mEventDic() {
    static std::map<std::string, std::shared_ptr<const HandlerList>, std::less<>> dic;
    [[maybe_unused]] static const bool registered = umbra::ProcessState::Register(
        "the event table", umbra::ResetAt::StartAndEnd, [] { mEventDic().clear(); });
    return dic;
}

void EventManager::Add(const std::string& key, const GameEvent& handler) {
    auto& dic = mEventDic();
    auto it = dic.find(key);
    auto list = it == dic.end() ? std::make_shared<HandlerList>() : std::make_shared<HandlerList>(*it->second);
    list->push_back(handler);
    dic[key] = std::move(list);
}

void EventManager::Remove(const std::string& key, const GameEvent& handler) {
    auto& dic = mEventDic();
    auto it = dic.find(key);
    if (it == dic.end()) return;
    const HandlerList& current = *it->second;
    auto last = std::find(current.rbegin(), current.rend(), handler);
    if (last == current.rend()) return;
    auto list = std::make_shared<HandlerList>(current);
    list->erase(list->begin() + (std::distance(last, current.rend()) - 1));
    if (list->empty())
        dic.erase(it);
    else
        it->second = std::move(list);
}

void EventManager::Call(const std::string& key, const EventData& data) {
    auto& dic = mEventDic();
    auto it = dic.find(key);
    if (it == dic.end()) return;
    // Holding the snapshot keeps it alive even if a handler replaces or erases the entry.
    std::shared_ptr<const HandlerList> snapshot = it->second;
    // Checked at each call: an earlier handler of this raise may have destroyed a later receiver.
    for (const GameEvent& handler : *snapshot)
        if (handler.ReceiverLives()) handler(data);
}

bool EventManager::Has(const std::string& key) { return mEventDic().contains(key); }
