/*
 * Checks what UMengSdk and OrvexSdkUtil send over the Android bridge, and how an advert's answer
 * comes back to the callback stored under its position. The first fixture reads the calls the
 * bridge recorded or makes chosen activity methods fail. Installing DesktopActivity on the same
 * bridge gives those methods a native side, which answers adverts by message and writes analytics
 * events to a file. The second fixture reads that file back as JSON lines, so it installs the
 * activity and opens the file before a test sends its first event.
 */
#include "game/services/OrvexSdkUtil.h"
#include "game/services/UMengSdk.h"

#include "engine/core/Log.h"
#include "engine/sdk/AnalyticsLog.h"
#include "game/services/DesktopActivity.h"
#include "game/services/PointName.h"
#include "game/services/SDKManager.h"
#include "tests/game/services/ServicesFixture.h"
#include "tests/support/LoggedErrors.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace umbra {
namespace {

class NativeBridgeTest : public test::ServicesFixture {};

TEST_F(NativeBridgeTest, UMengGetsTheKeyAloneForAnEmptyValue) {
    UMengSdk::GetInstance()->UMLogEvent("enterskin", "");
    UMengSdk::GetInstance()->UMLogEvent("enterlevel", "3");
    const auto calls = bridge->ActivityCalls("UMengLogEvent");
    ASSERT_EQ(calls.size(), 2u);
    // An empty value is left out of the argument list, not sent as an empty string, so the
    // activity receives one argument here and two below.
    EXPECT_EQ(calls[0].args, std::vector<BridgeValue>{std::string("enterskin")});
    EXPECT_EQ(calls[1].args, (std::vector<BridgeValue>{std::string("enterlevel"), std::string("3")}));
}

TEST_F(NativeBridgeTest, TheBridgeObjectsAreMadeOnceAndSurviveSceneLoads) {
    UMengSdk* umeng = UMengSdk::GetInstance();
    OrvexSdkUtil* orvex = OrvexSdkUtil::GetInstance();
    EXPECT_EQ(UMengSdk::GetInstance(), umeng);
    EXPECT_EQ(OrvexSdkUtil::GetInstance(), orvex);
    EXPECT_EQ(umeng->GetGameObject()->Name(), "UMengSdk");
    EXPECT_EQ(orvex->GetGameObject()->Name(), OrvexSdkUtil::CALLBACK_OBJ);
    engine->NewScene("Next");
    Frames(1);
    // The instance field is read directly because GetInstance makes a new object when none is
    // left, as the last line of this test shows, and would hide the loss.
    EXPECT_EQ(UMengSdk::instance.Get(), umeng);
    EXPECT_EQ(OrvexSdkUtil::instance.Get(), orvex);
    engine->Destroy(orvex->GetGameObject());
    Frames(1);
    EXPECT_FALSE(OrvexSdkUtil::instance);
    EXPECT_NE(OrvexSdkUtil::GetInstance(), nullptr);
}

TEST_F(NativeBridgeTest, FailingActivityCallsAreLoggedWithTheOperationAndSwallowed) {
    const char* error = "java.lang.NoSuchMethodError: no such method";
    for (const char* method :
         {"UMengLogEvent", "nativeShowAd", "nativeIsEnabledAd", "nativeLogEvent", "nativeLogEventMap"})
        bridge->FailActivity(method, error);
    test::ExpectLoggedError failed("java.lang.NoSuchMethodError: no such method");
    log::Capture capture;
    UMengSdk::GetInstance()->UMLogEvent("enterlevel", "3");
    OrvexSdkUtil* orvex = OrvexSdkUtil::GetInstance();
    orvex->CreateAd("Task", [](bool) {});
    EXPECT_FALSE(orvex->IsEnabledAd("Task"));
    orvex->LogEvent("shop", "5");
    orvex->LogEvent("shop", {{"item", "sword"}});
    // Four prefixes cover five failures, since both LogEvent overloads log under the same one.
    // "UMLogEvent: " also contains "LogEvent: ", so that text can match three lines; hence at
    // least one match here and the exact total below.
    for (const char* operation : {"UMLogEvent: ", "CreateAd: ", "IsEnabledAd: ", "LogEvent: "}) {
        SCOPED_TRACE(operation);
        EXPECT_GE(capture.Count(std::string(operation) + error), 1);
    }
    EXPECT_EQ(capture.Count(error), 5);
    EXPECT_EQ(orvex->callbackMap.count("Task"), 1u) << "the callback is kept for a later answer";
}

TEST_F(NativeBridgeTest, AnAdvertAnswerRunsThePositionsCallbackWithItsResult) {
    struct Case {
        const char* message;
        int calls;
        bool success;
    };
    // The part after the first bar must be exactly "0" for success: "00" fails, so it is compared
    // as text and not as a number, and an empty part fails too. A message with no bar counts as
    // success, and a third part is ignored. An unknown or empty position runs nothing.
    const Case cases[] = {
        {"Task|0", 1, true},   {"Task|1", 1, false},  {"Task", 1, true},     {"Task|", 1, false},
        {"Task|0|9", 1, true}, {"Task|00", 1, false}, {"Other|0", 0, false}, {"|0", 0, false},
    };
    OrvexSdkUtil* orvex = OrvexSdkUtil::GetInstance();
    orvex->callbackMap["Empty"] = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<bool> results;
        // Set anew each round because the lambda refers to this round's results; one left from the
        // round before would write to a vector that is gone.
        orvex->callbackMap["Task"] = [&](bool success) { results.push_back(success); };
        orvex->OnAdCallback(c.message);
        EXPECT_EQ(results, c.calls ? std::vector<bool>{c.success} : std::vector<bool>{});
    }
    // The position is known but its callback is null, so the answer has to be dropped without a
    // call.
    orvex->OnAdCallback("Empty|0");
}

TEST_F(NativeBridgeTest, TheDesktopNativeSideAnswersByMessageOnTheNextFrame) {
    DesktopActivity::Install(*bridge);
    OrvexSdkUtil* orvex = OrvexSdkUtil::GetInstance();
    std::vector<bool> results;
    orvex->CreateAd("Task", [&](bool success) { results.push_back(success); });
    const auto calls = bridge->ActivityCalls("nativeShowAd");
    ASSERT_EQ(calls.size(), 1u);
    // Besides the position, the activity is told which object and which method its answer goes to.
    EXPECT_EQ(calls[0].args, (std::vector<BridgeValue>{std::string("Task"), std::string("OrvexSdkUtil"),
                                                       std::string("OnAdCallback")}));
    EXPECT_TRUE(results.empty()) << "the answer is a message, delivered in a frame";
    Frames(1);
    EXPECT_EQ(results, std::vector<bool>{true});

    Settings::Set("advert.videoAvailable", false);
    EXPECT_FALSE(orvex->IsEnabledAd("Task"));
    // With no video the answer is false, and this callback stores the opposite. A second true can
    // therefore come only from it; the first callback would have stored false.
    orvex->CreateAd("Task", [&](bool success) { results.push_back(!success); });
    Frames(1);
    EXPECT_EQ(results, (std::vector<bool>{true, true})) << "the newer callback replaced the first";
}

class DesktopAnalyticsTest : public test::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        DesktopActivity::Install(*bridge);
        ASSERT_TRUE(AnalyticsLog::Open(data.Path()));
    }
    void TearDown() override {
        // The file is closed before the base fixture takes the engine down and before the
        // temporary folder, a member, is destroyed.
        AnalyticsLog::Close();
        ServicesFixture::TearDown();
    }
    // Reads the whole file again on each call. A line that is not JSON fails the test but is
    // skipped, so parse cannot throw; a file that cannot be opened gives an empty list.
    std::vector<nlohmann::json> Lines() const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(data / AnalyticsLog::kFileName);
        for (std::string line; std::getline(in, line);) {
            EXPECT_TRUE(nlohmann::json::accept(line)) << line;
            if (nlohmann::json::accept(line)) lines.push_back(nlohmann::json::parse(line));
        }
        return lines;
    }
    test::TempFolder data;
};

TEST_F(DesktopAnalyticsTest, EveryEventOfBothServicesBecomesAJsonLine) {
    SDKManager::LogEvent(PointName::entergametotal, "");
    SDKManager::LogEvent(PointName::enterlevel, "3");
    OrvexSdkUtil* orvex = OrvexSdkUtil::GetInstance();
    orvex->LogEvent("shop", "5");
    // The key "item" comes twice on purpose: the written object keeps "axe", while the bridge
    // still sees three puts, checked at the end.
    orvex->LogEvent("buy", {{"item", "sword"}, {"price", "12"}, {"item", "axe"}});

    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    const std::pair<const char*, const char*> plain[] = {{"entergametotal", ""}, {"enterlevel", "3"}};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(lines[i]["service"], "umeng");
        EXPECT_EQ(lines[i]["event"], plain[i].first);
        EXPECT_EQ(lines[i]["value"], plain[i].second);
    }
    EXPECT_EQ(lines[2]["value"], "5");
    EXPECT_EQ(lines[3]["service"], "native");
    EXPECT_EQ(lines[3]["value"], (nlohmann::json{{"item", "axe"}, {"price", "12"}}))
        << "a later put overwrites";
    std::vector<std::string> putKeys;
    // Calls on a bridge object, unlike calls on the activity, are the puts that fill the map;
    // their first argument is the key.
    for (const BridgeCall& call : bridge->Calls())
        if (call.target == BridgeTarget::Object) putKeys.push_back(BridgeString(call.args[0]));
    EXPECT_EQ(putKeys, (std::vector<std::string>{"item", "price", "item"})) << "pairs are put in their order";
}

TEST_F(DesktopAnalyticsTest, CallsOfTheWrongShapeFailAsJavaWouldAndWriteNothing) {
    log::Capture capture;
    // The shapes fail by count or by type: UMengLogEvent with no argument or three, nativeLogEvent
    // with an integer as its value, nativeShowAd without the object and method to answer to, and
    // nativeIsEnabledAd without a position.
    EXPECT_FALSE(bridge->CallActivity("UMengLogEvent").ok);
    EXPECT_FALSE(
        bridge->CallActivity("UMengLogEvent", {std::string("a"), std::string("b"), std::string("c")}).ok);
    EXPECT_FALSE(bridge->CallActivity("nativeLogEvent", {std::string("a"), int32_t{3}}).ok);
    EXPECT_FALSE(bridge->CallActivity("nativeShowAd", {std::string("Task")}).ok);
    EXPECT_FALSE(bridge->CallActivity("nativeIsEnabledAd").ok);
    EXPECT_TRUE(Lines().empty());
}

} // namespace
} // namespace umbra
