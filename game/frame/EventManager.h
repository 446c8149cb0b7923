#pragma once
// The game's one global publish-subscribe channel. A dispatch walks a snapshot of its handler list, so
// handlers may add, remove and raise from inside it without disturbing the dispatch in progress; a list
// no dispatch holds is changed in place, as guards subscribe and unsubscribe all through play. The table
// belongs to one run of the game: it is empty whenever an engine starts or ends.
#include "engine/core/Object.h"
#include "game/frame/EventData.h"

#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

class EventManager {
public:
    /// A handler: identified by (receiving object, operation); two handlers built from the same pair are
    /// equal. A receiver that is an engine object is held by its id as well, so once it is destroyed its
    /// handler is skipped (a subscriber that forgot to remove itself is not called through a dangling
    /// pointer) and no longer equals a handler of a new object at the same address.
    class GameEvent {
    public:
        /// Binds a member function of a receiver, e.g. GameEvent(this, &MainUI::OnGoldChange).
        template <class C>
        GameEvent(C* receiver, void (C::*operation)(const EventData&))
            : receiver_(receiver), life_(LifeOf(receiver)), type_(typeid(C)), callMember_(&CallMember<C>) {
            static_assert(sizeof(operation) <= sizeof(operation_), "member pointer too large");
            std::memcpy(operation_.data(), &operation, sizeof(operation));
        }
        /// Binds any callable under an explicit operation tag, for code that has no member function to name.
        template <class R>
        GameEvent(const R* receiver, int operationTag, std::function<void(const EventData&)> action)
            : receiver_(receiver), life_(LifeOf(receiver)), type_(typeid(void)), invoke_(std::move(action)) {
            std::memcpy(operation_.data(), &operationTag, sizeof(operationTag));
        }

        void operator()(const EventData& data) const {
            if (callMember_)
                callMember_(*this, data);
            else
                invoke_(data);
        }
        bool operator==(const GameEvent& other) const {
            return receiver_ == other.receiver_ && life_ == other.life_ && type_ == other.type_ &&
                   operation_ == other.operation_;
        }
        /// False once a receiver that is an engine object has been destroyed; other receivers always live.
        bool ReceiverLives() const { return life_ == umbra::ObjectId{} || umbra::Object::Resolve(life_); }

    private:
        // A member handler is called through the receiver and operation it is identified by; a
        // std::function holding both would outgrow its small buffer, and handlers are made and copied
        // each time a guard subscribes or unsubscribes.
        template <class C> static void CallMember(const GameEvent& handler, const EventData& data) {
            void (C::*operation)(const EventData&);
            std::memcpy(&operation, handler.operation_.data(), sizeof(operation));
            (static_cast<C*>(const_cast<void*>(handler.receiver_))->*operation)(data);
        }
        template <class R> static umbra::ObjectId LifeOf(const R* receiver) {
            if constexpr (std::is_base_of_v<umbra::Object, R>)
                return receiver ? receiver->Id() : umbra::ObjectId{};
            else
                return {};
        }

        const void* receiver_;
        umbra::ObjectId life_;
        std::type_index type_;
        std::array<unsigned char, 2 * sizeof(void*)> operation_{};
        void (*callMember_)(const GameEvent&, const EventData&) = nullptr;
        std::function<void(const EventData&)> invoke_;
    };

    using HandlerList = std::vector<GameEvent>;

    static void Add(std::string_view key, const GameEvent& handler);
    static void Remove(std::string_view key, const GameEvent& handler);
    static void Call(std::string_view key, const EventData& data = {});

    /// Tells whether any handler is registered under the name (a name lives only while its list is not
    /// empty; handlers of destroyed receivers stay listed until removed).
    static bool Has(std::string_view key);
    /// How many handlers are registered under the name; one added twice counts twice.
    static size_t Count(std::string_view key);

private:
    static std::map<std::string, std::shared_ptr<HandlerList>, std::less<>>& mEventDic();
    /// The list under an entry, ready to be changed: a copy when a dispatch holds the current one.
    static HandlerList& Writable(std::shared_ptr<HandlerList>& list);
};
