/*
 * Checks an event bus that calls handlers by name, in the order they were added. A handler is
 * identified by its receiver together with an operation, and Remove finds it by that pair. Most
 * tests let handlers write to a journal and compare its order, covering changes made during a
 * raise, nested raises, exceptions and destroyed receivers. Handlers refer to locals of their
 * test, so they must not be called once it has returned.
 */
#include "game/frame/EventManager.h"

#include "game/frame/MonoBase.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each test is a run of its own, which starts with an empty event table.
using EventManagerTest = umbra::test::EngineFixture;

// The two operations write different text, so the journal shows which of them ran as well as on
// which receiver.
struct Listener {
    std::vector<std::string>* journal;
    std::string name;
    void Hear(const EventData&) { journal->push_back(name); }
    void HearTwice(const EventData&) { journal->push_back(name + "2"); }
};

TEST_F(EventManagerTest, CallWithoutHandlersDoesNothing) {
    EXPECT_NO_THROW(EventManager::Call("nobody", 5));
    EXPECT_FALSE(EventManager::Has("nobody"));
}

TEST_F(EventManagerTest, SamePairAddedTwiceRunsTwiceAndOneRemoveLeavesOne) {
    std::vector<std::string> journal;
    Listener a{&journal, "a"};
    const std::string key = "twice";
    EventManager::Add(key, {&a, &Listener::Hear});
    EventManager::Add(key, {&a, &Listener::Hear});
    EventManager::Call(key);
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "a"}));
    EventManager::Remove(key, {&a, &Listener::Hear});
    journal.clear();
    EventManager::Call(key);
    EXPECT_EQ(journal, (std::vector<std::string>{"a"}));
    // Another operation of the same receiver is another handler.
    EventManager::Remove(key, {&a, &Listener::HearTwice});
    EventManager::Call(key);
    // The journal held one entry before this call and gains one more, so removing HearTwice left
    // Hear in place.
    EXPECT_EQ(journal.size(), 2u);
    EventManager::Remove(key, {&a, &Listener::Hear});
    EXPECT_FALSE(EventManager::Has(key)) << "the last removal deletes the name";
}

TEST_F(EventManagerTest, RemoveTakesTheLastEqualEntry) {
    std::vector<std::string> journal;
    Listener a{&journal, "a"}, b{&journal, "b"};
    const std::string key = "last";
    EventManager::Add(key, {&a, &Listener::Hear});
    EventManager::Add(key, {&b, &Listener::Hear});
    EventManager::Add(key, {&a, &Listener::Hear});
    // Of a, b, a the last entry goes, leaving a, b. Taking the first equal entry instead would
    // leave b, a.
    EventManager::Remove(key, {&a, &Listener::Hear});
    EventManager::Call(key);
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b"}));
    EventManager::Remove(key, {&a, &Listener::Hear});
    EventManager::Remove(key, {&b, &Listener::Hear});
}

TEST_F(EventManagerTest, DispatchWalksTheSnapshotTakenAtTheCall) {
    std::vector<std::string> journal;
    const std::string key = "snapshot";
    int self = 0, late = 0, adder = 0;
    // Receiver and number identify a handler built from a lambda, since lambdas cannot be
    // compared. This one is declared first because selfRemover refers to it.
    EventManager::GameEvent lateHandler(&late, 1, [&](const EventData&) { journal.push_back("late"); });
    EventManager::GameEvent selfRemover(&self, 1, [&](const EventData&) {
        journal.push_back("self");
        // The empty function does not matter here: the receiver and the number 1 are enough to
        // match selfRemover.
        EventManager::Remove(key, EventManager::GameEvent(&self, 1, nullptr));
        EventManager::Remove(key, lateHandler); // removed during the raise, still runs in it
    });
    EventManager::GameEvent addingHandler(&adder, 1, [&](const EventData&) {
        journal.push_back("adder");
        // The number 2 makes this a different handler from addingHandler, though both have the
        // same receiver.
        EventManager::Add(key, EventManager::GameEvent(&adder, 2, [&](const EventData&) { journal.push_back("added"); }));
    });
    EventManager::Add(key, selfRemover);
    EventManager::Add(key, addingHandler);
    EventManager::Add(key, lateHandler);
    EventManager::Call(key);
    EXPECT_EQ(journal, (std::vector<std::string>{"self", "adder", "late"}));
    journal.clear();
    EventManager::Call(key);
    // Both removals and the addition show from this raise on. The adder runs again and adds
    // another entry, but this raise has its own snapshot, so "added" appears just once.
    EXPECT_EQ(journal, (std::vector<std::string>{"adder", "added"}));
}

TEST_F(EventManagerTest, NestedRaisesRunCompletelyBeforeTheOuterContinues) {
    std::vector<std::string> journal;
    int outer = 0, inner = 0, tail = 0;
    EventManager::Add("inner", {&inner, 1, [&](const EventData&) { journal.push_back("inner"); }});
    EventManager::Add("outer", {&outer, 1, [&](const EventData&) {
                                    journal.push_back("outer");
                                    EventManager::Call("inner");
                                }});
    EventManager::Add("outer", {&tail, 1, [&](const EventData&) { journal.push_back("tail"); }});
    EventManager::Call("outer");
    // If nested raises were queued, "tail" would come before "inner".
    EXPECT_EQ(journal, (std::vector<std::string>{"outer", "inner", "tail"}));
}

TEST_F(EventManagerTest, AThrowingHandlerEndsTheDispatchAndReachesTheCaller) {
    std::vector<std::string> journal;
    int a = 0, b = 0;
    const std::string key = "throw";
    EventManager::Add(key, {&a, 1, [](const EventData&) { throw std::runtime_error("handler failed"); }});
    EventManager::Add(key, {&b, 1, [&](const EventData&) { journal.push_back("b"); }});
    EXPECT_THROW(EventManager::Call(key), std::runtime_error);
    // The second handler was added after the throwing one, so an empty journal shows that the
    // dispatch stopped there.
    EXPECT_TRUE(journal.empty());
}

// A subscriber that forgot to remove itself before it was destroyed.
class ForgetfulReceiver : public MonoBase {
public:
    void Subscribe(const std::string& key) { EventManager::Add(key, {this, &ForgetfulReceiver::Hear}); }
    void Hear(const EventData&) { ++heard; }
    int heard = 0;
};

TEST_F(EventManagerTest, AReceiverDestroyedWithoutRemovingItselfIsNoLongerCalled) {
    auto* gone = umbra::GameObject::Create("gone")->AddComponent<ForgetfulReceiver>();
    auto* goneInRaise = umbra::GameObject::Create("gone in the raise")->AddComponent<ForgetfulReceiver>();
    auto* stays = umbra::GameObject::Create("stays")->AddComponent<ForgetfulReceiver>();
    int earlier = 0;
    // Destroys a later receiver of the same raise at once, as a hook tearing down a level might.
    EventManager::Add("Ping", {&earlier, 1, [&](const EventData&) {
                                   engine->DestroyImmediate(goneInRaise->GetGameObject());
                                   goneInRaise = nullptr;
                               }});
    // The order matters: stays comes last, so it hears the raise only if the bus gets past both
    // destroyed receivers.
    for (ForgetfulReceiver* receiver : {gone, goneInRaise, stays})
        receiver->Subscribe("Ping");
    // This receiver is gone before the raise starts, which covers the other time at which a
    // receiver can vanish.
    engine->DestroyImmediate(gone->GetGameObject());

    EventManager::Call("Ping");
    EXPECT_EQ(stays->heard, 1) << "the living receiver after them still hears the raise";

    EXPECT_TRUE(EventManager::Has("Ping")) << "the bus keeps the stale handlers listed; it only skips them";
}

TEST(EventDataTest, PayloadsReadBackAsTheirKind) {
    enum class Kind { A, B };
    EXPECT_TRUE(EventData().IsEmpty());
    EXPECT_EQ(EventData(true).As<bool>(), true);
    EXPECT_EQ(EventData(int32_t{7}).As<int32_t>(), 7);
    EXPECT_EQ(EventData(Kind::B).As<Kind>(), Kind::B);
    EXPECT_EQ(EventData(glm::vec3(1, 2, 3)).As<glm::vec3>(), glm::vec3(1, 2, 3));
    // The value is not converted: 7 would turn into true, but a bool was not what was stored, so
    // the result is false.
    EXPECT_EQ(EventData(int32_t{7}).As<bool>(), false) << "another kind reads as zero";
}

} // namespace
