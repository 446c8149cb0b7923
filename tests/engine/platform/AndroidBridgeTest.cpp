/*
 * Exercises the message queue from the Java side to game objects, and the desktop bridge that
 * plays the Java side in tests. Messages may be sent from any thread; they wait until a frame runs
 * on the main thread, which hands them to the method registered on the named object. Listener
 * notes what arrived and on which thread, and can answer or throw on request. The DesktopBridge
 * tests need no engine: they set handlers, make calls, and then read back the results and the
 * recorded calls.
 */
#include "engine/platform/DesktopBridge.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LoggedErrors.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>

namespace umbra {
namespace {

// Records which messages reached it and on which thread.
class Listener final : public Behaviour {
public:
    void Awake() override {
        AndroidBridge::DeliverEveryFrame();
        RegisterMessage("OnAnswer", [this](const std::string& argument) {
            // Recorded before anything else, so a message that makes the receiver throw still
            // shows up as received.
            received.push_back(argument);
            threads.push_back(std::this_thread::get_id());
            // Sends from inside a delivery, which is how a receiver's own answer gets tested.
            if (argument == "echo") AndroidBridge::SendMessage("Receiver", "OnAnswer", "echoed");
            if (argument == "fail") throw std::runtime_error("receiver broke");
        });
    }
    std::vector<std::string> received;
    std::vector<std::thread::id> threads;
};

class BridgeMessageTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        listener = GameObject::Create("Receiver")->AddComponent<Listener>();
    }
    Listener* listener = nullptr;
};

TEST_F(BridgeMessageTest, MessagesFromAnotherThreadArriveInOrderOnTheMainThreadInTheNextFrame) {
    std::thread javaSide([&] {
        AndroidBridge::SendMessage("Receiver", "OnAnswer", "first");
        AndroidBridge::SendMessage("Receiver", "OnAnswer", "second");
    });
    // Joined before the check, so both messages have certainly been sent and an empty list can
    // only mean that they are waiting.
    javaSide.join();
    EXPECT_TRUE(listener->received.empty()) << "nothing is delivered outside a frame";

    Frames(1);
    EXPECT_EQ(listener->received, (std::vector<std::string>{"first", "second"}));
    for (std::thread::id id : listener->threads)
        EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(BridgeMessageTest, AThreadKeepsSendingWhileTheMainThreadInstallsBridgesAndDelivers) {
    constexpr int kMessages = 2000;
    std::vector<std::string> sent;
    for (int i = 0; i < kMessages; ++i)
        sent.push_back(std::to_string(i));
    // Atomic because the sending thread writes it while the main thread polls it.
    std::atomic<bool> done = false;
    std::thread javaSide([&] {
        for (const std::string& text : sent)
            AndroidBridge::SendMessage("Receiver", "OnAnswer", text);
        done = true;
    });
    while (!done) {
        // A new bridge in each round shows that waiting messages do not go away with the bridge
        // that was installed when they were sent.
        AndroidBridge::Install(std::make_unique<DesktopBridge>());
        Frames(1);
    }
    javaSide.join();
    // The last messages may have been sent after the loop's final frame had delivered, just before
    // done was seen, so one more frame collects them.
    Frames(1);
    EXPECT_EQ(listener->received, sent) << "nothing lost, nothing twice, in the order sent";
}

TEST_F(BridgeMessageTest, AnAnswerSentByAReceiverWaitsForTheNextFrame) {
    AndroidBridge::SendMessage("Receiver", "OnAnswer", "echo");
    Frames(1);
    // Delivery covers only what was waiting when it began. A receiver that always answers itself
    // therefore cannot keep one frame running forever.
    EXPECT_EQ(listener->received, (std::vector<std::string>{"echo"}));
    Frames(1);
    EXPECT_EQ(listener->received, (std::vector<std::string>{"echo", "echoed"}));
}

TEST_F(BridgeMessageTest, MessagesWithoutAReceiverAreLoggedAndDropped) {
    struct Case {
        const char* what;
        const char* object;
        const char* method;
    };
    const Case cases[] = {
        {"unknown object", "Nobody", "OnAnswer"},
        {"unregistered method", "Receiver", "OnOther"},
        {"inactive object", "Receiver", "OnAnswer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The text of the case decides whether the receiver is active. It is compared as a
        // std::string because comparing two char pointers would compare addresses.
        listener->GetGameObject()->SetActive(std::string(c.what) != "inactive object");
        test::ExpectLoggedError dropped("has no receiver");
        // A fresh capture for each case, so the counts below start at zero.
        log::Capture capture;
        AndroidBridge::SendMessage(c.object, c.method, "lost");
        Frames(1);
        EXPECT_EQ(capture.Count("has no receiver"), 1);
        EXPECT_TRUE(listener->received.empty());
        Frames(1);
        EXPECT_EQ(capture.Count("has no receiver"), 1) << "a dropped message is not retried";
    }
}

TEST_F(BridgeMessageTest, AReceiverThatThrowsIsLoggedAndTheNextMessageStillArrives) {
    test::ExpectLoggedError expected("Bridge message Receiver.OnAnswer failed: receiver broke");
    log::Capture capture;
    AndroidBridge::SendMessage("Receiver", "OnAnswer", "fail");
    AndroidBridge::SendMessage("Receiver", "OnAnswer", "after");
    Frames(1);
    EXPECT_FALSE(capture.Contains("has no receiver")) << "the receiver took the message before it threw";
    // Both messages were delivered in the same frame, the second one after the exception.
    EXPECT_EQ(listener->received, (std::vector<std::string>{"fail", "after"}));
}

TEST(DesktopBridgeTest, RecordsEveryCallAndAnswersFromItsHandlers) {
    DesktopBridge bridge;
    bridge.OnActivity("isReady", [](std::span<const BridgeValue> args) {
        return BridgeResult::Value(args.size() == 1 && BridgeString(args[0]) == "slot");
    });
    bridge.OnStatic("com/umbra/Helper", "version",
                    [](auto) { return BridgeResult::Value(std::string("7")); });
    bridge.FailActivity("broken", "java.lang.IllegalStateException: no window");

    EXPECT_TRUE(BridgeBool(bridge.CallActivity("isReady", {std::string("slot")}, BridgeType::Bool).value));
    // An argument of another kind is no error here: the handler compares it with "slot" and
    // answers false.
    EXPECT_FALSE(BridgeBool(bridge.CallActivity("isReady", {int32_t{3}}, BridgeType::Bool).value));
    EXPECT_EQ(BridgeString(bridge.CallStatic("com/umbra/Helper", "version", {}, BridgeType::String).value),
              "7");
    // Handlers are found by class and method together, so "version" on another class has none.
    const BridgeResult unhandled = bridge.CallStatic("com/umbra/Other", "version", {int64_t{40}});
    EXPECT_TRUE(unhandled.ok);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(unhandled.value)) << "an unhandled call acts as void";
    const BridgeResult broken = bridge.CallActivity("broken");
    EXPECT_FALSE(broken.ok);
    EXPECT_EQ(broken.error, "java.lang.IllegalStateException: no window");

    // Handled, unhandled and failing calls all count: two isReady, two version, one broken. Index
    // 3 is therefore the call on Other. The assertion stops the test before a shorter list could
    // be indexed.
    ASSERT_EQ(bridge.Calls().size(), 5u);
    const BridgeCall& staticCall = bridge.Calls()[3];
    EXPECT_EQ(staticCall.target, BridgeTarget::StaticMethod);
    EXPECT_EQ(staticCall.className, "com/umbra/Other");
    EXPECT_EQ(staticCall.args, std::vector<BridgeValue>{int64_t{40}});
    EXPECT_EQ(bridge.ActivityCalls("isReady").size(), 2u);
}

TEST(DesktopBridgeTest, MapObjectsKeepTheirPairsInOrderUntilReleased) {
    DesktopBridge bridge;
    const BridgeObject map = bridge.NewMap();
    EXPECT_FALSE(map.IsNull());
    bridge.CallObject(map, "put", {std::string("b"), std::string("2")});
    bridge.CallObject(map, "put", {std::string("a"), std::string("1")});
    // A second put on "b" changes its value in place: it stays ahead of "a" and no third pair
    // appears.
    const BridgeResult replaced =
        bridge.CallObject(map, "put", {std::string("b"), std::string("3")}, BridgeType::Object);
    EXPECT_EQ(BridgeString(replaced.value), "2") << "put answers the previous value, as Java's does";
    EXPECT_EQ(BridgeString(bridge.CallObject(map, "get", {std::string("a")}, BridgeType::Object).value), "1");
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(bridge.MapPairs(map), (Pairs{{"b", "3"}, {"a", "1"}}));

    EXPECT_FALSE(bridge.CallObject(map, "size").ok) << "methods a map stand-in lacks fail";
    // A value that is not a string is refused.
    EXPECT_FALSE(bridge.CallObject(map, "put", {std::string("c"), int32_t{1}}).ok);
    bridge.Release(map);
    // A released map behaves like the null object below: calls on it fail and its pairs read as
    // empty.
    EXPECT_FALSE(bridge.CallObject(map, "get", {std::string("a")}).ok);
    EXPECT_FALSE(bridge.CallObject(BridgeObject{}, "get", {std::string("a")}).ok);
    EXPECT_TRUE(bridge.MapPairs(map).empty());
}

TEST(BridgeValueTest, DescribesEveryKindOfValue) {
    // 5000000000 does not fit in 32 bits, so it shows that the wide integer is not cut. Strings
    // get quotes, which keeps the text "null" apart from an empty value or a null object, both
    // written without them.
    const std::pair<BridgeValue, const char*> cases[] = {
        {BridgeValue{}, "null"},     {true, "true"},
        {int32_t{-3}, "-3"},         {int64_t{5000000000}, "5000000000"},
        {std::string("x"), "\"x\""}, {BridgeObject{2}, "object#2"},
        {BridgeObject{}, "null"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(DescribeBridgeValue(value), text);
}

} // namespace
} // namespace umbra
