#include "game/frame/EventManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each test uses its own event name: the bus is process-wide and lives for the whole run.
struct Listener {
    std::vector<std::string>* journal;
    std::string name;
    void Hear(const EventData&) { journal->push_back(name); }
    void HearTwice(const EventData&) { journal->push_back(name + "2"); }
};

TEST(EventManagerTest, CallWithoutHandlersDoesNothing) {
    EXPECT_NO_THROW(EventManager::Call("EventManagerTest.nobody", 5));
    EXPECT_FALSE(EventManager::Has("EventManagerTest.nobody"));
}

TEST(EventManagerTest, SamePairAddedTwiceRunsTwiceAndOneRemoveLeavesOne) {
    std::vector<std::string> journal;
    Listener a{&journal, "a"};
    const std::string key = "EventManagerTest.twice";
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
    EXPECT_EQ(journal.size(), 2u);
    EventManager::Remove(key, {&a, &Listener::Hear});
    EXPECT_FALSE(EventManager::Has(key)) << "the last removal deletes the name";
}

TEST(EventManagerTest, RemoveTakesTheLastEqualEntry) {
    std::vector<std::string> journal;
    Listener a{&journal, "a"}, b{&journal, "b"};
    const std::string key = "EventManagerTest.last";
    EventManager::Add(key, {&a, &Listener::Hear});
    EventManager::Add(key, {&b, &Listener::Hear});
    EventManager::Add(key, {&a, &Listener::Hear});
    EventManager::Remove(key, {&a, &Listener::Hear});
    EventManager::Call(key);
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b"}));
    EventManager::Remove(key, {&a, &Listener::Hear});
    EventManager::Remove(key, {&b, &Listener::Hear});
}

TEST(EventManagerTest, DispatchWalksTheSnapshotTakenAtTheCall) {
    std::vector<std::string> journal;
    const std::string key = "EventManagerTest.snapshot";
    int self = 0, late = 0, adder = 0;
    EventManager::GameEvent lateHandler(&late, 1, [&](const EventData&) { journal.push_back("late"); });
    EventManager::GameEvent selfRemover(&self, 1, [&](const EventData&) {
        journal.push_back("self");
        EventManager::Remove(key, EventManager::GameEvent(&self, 1, nullptr));
        EventManager::Remove(key, lateHandler); // removed during the raise, still runs in it
    });
    EventManager::GameEvent addingHandler(&adder, 1, [&](const EventData&) {
        journal.push_back("adder");
        EventManager::Add(key, EventManager::GameEvent(&adder, 2, [&](const EventData&) { journal.push_back("added"); }));
    });
    EventManager::Add(key, selfRemover);
    EventManager::Add(key, addingHandler);
    EventManager::Add(key, lateHandler);
    EventManager::Call(key);
    EXPECT_EQ(journal, (std::vector<std::string>{"self", "adder", "late"}));
    journal.clear();
    EventManager::Call(key);
    EXPECT_EQ(journal, (std::vector<std::string>{"adder", "added"}));
}

TEST(EventManagerTest, NestedRaisesRunCompletelyBeforeTheOuterContinues) {
    std::vector<std::string> journal;
    int outer = 0, inner = 0, tail = 0;
    EventManager::Add("EventManagerTest.inner", {&inner, 1, [&](const EventData&) { journal.push_back("inner"); }});
    EventManager::Add("EventManagerTest.outer", {&outer, 1, [&](const EventData&) {
                          journal.push_back("outer");
                          EventManager::Call("EventManagerTest.inner");
                      }});
    EventManager::Add("EventManagerTest.outer", {&tail, 1, [&](const EventData&) { journal.push_back("tail"); }});
    EventManager::Call("EventManagerTest.outer");
    EXPECT_EQ(journal, (std::vector<std::string>{"outer", "inner", "tail"}));
}

TEST(EventManagerTest, AThrowingHandlerEndsTheDispatchAndReachesTheCaller) {
    std::vector<std::string> journal;
    int a = 0, b = 0;
    const std::string key = "EventManagerTest.throw";
    EventManager::Add(key, {&a, 1, [](const EventData&) { throw std::runtime_error("handler failed"); }});
    EventManager::Add(key, {&b, 1, [&](const EventData&) { journal.push_back("b"); }});
    EXPECT_THROW(EventManager::Call(key), std::runtime_error);
    EXPECT_TRUE(journal.empty());
}

TEST(EventManagerTest, PayloadsReadBackAsTheirKind) {
    enum class Kind { A, B };
    EXPECT_TRUE(EventData().IsEmpty());
    EXPECT_EQ(EventData(true).As<bool>(), true);
    EXPECT_EQ(EventData(int32_t{7}).As<int32_t>(), 7);
    EXPECT_EQ(EventData(Kind::B).As<Kind>(), Kind::B);
    EXPECT_EQ(EventData(glm::vec3(1, 2, 3)).As<glm::vec3>(), glm::vec3(1, 2, 3));
    EXPECT_EQ(EventData(int32_t{7}).As<bool>(), false) << "another kind reads as zero";
}

} // namespace
