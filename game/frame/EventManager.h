#pragma once
// The game's one global publish-subscribe channel. Handler lists are immutable snapshots, so handlers may
// add, remove and raise from inside a dispatch without disturbing the dispatch in progress.
#include "game/frame/EventData.h"

#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

class EventManager {
public:
    /// A handler: identified by (receiving object, operation); two handlers built from the same pair are equal.
    class GameEvent {
    public:
        /// Binds a member function of a receiver, e.g. GameEvent(this, &MainUI::OnGoldChange).
        template <class C>
        GameEvent(C* receiver, void (C::*operation)(const EventData&))
            : receiver_(receiver), type_(typeid(C)), invoke_([receiver, operation](const EventData& data) {
                  (receiver->*operation)(data);
              }) {
            static_assert(sizeof(operation) <= sizeof(operation_), "member pointer too large");
            std::memcpy(operation_.data(), &operation, sizeof(operation));
        }
        /// Binds any callable under an explicit operation tag, for code that has no member function to name.
        GameEvent(const void* receiver, int operationTag, std::function<void(const EventData&)> action)
            : receiver_(receiver), type_(typeid(void)), invoke_(std::move(action)) {
            std::memcpy(operation_.data(), &operationTag, sizeof(operationTag));
        }

        void operator()(const EventData& data) const { invoke_(data); }
        bool operator==(const GameEvent& other) const {
            return receiver_ == other.receiver_ && type_ == other.type_ && operation_ == other.operation_;
        }

    private:
        const void* receiver_;
        std::type_index type_;
        std::array<unsigned char, 2 * sizeof(void*)> operation_{};
        std::function<void(const EventData&)> invoke_;
    };

    using HandlerList = std::vector<GameEvent>;

    static void Add(const std::string& key, const GameEvent& handler);
    static void Remove(const std::string& key, const GameEvent& handler);
    static void Call(const std::string& key, const EventData& data = {});

    /// Tells whether any handler is registered under the name (a name lives only while its list is not empty).
    static bool Has(const std::string& key);

private:
    static std::map<std::string, std::shared_ptr<const HandlerList>, std::less<>>& mEventDic();
};
