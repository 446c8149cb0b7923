// The bridge over a real Java VM, reached through the game's own services: what Java receives, what
// comes back and on which thread, and what a broken or incomplete Java side costs.
#include "engine/platform/jni/JniBridge.h"
#include "engine/core/Log.h"
#include "game/services/JavaMethods.h"
#include "game/services/OrvexSdkUtil.h"
#include "game/services/UMengSdk.h"
#include "game/services/VibrateManager.h"
#include "tests/jni/TestJvm.h"
#include "tests/support/GameFixture.h"
#include "tests/support/LoggedErrors.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <thread>

namespace umbra {
namespace {

// Installs a JniBridge over a recording Java activity as the game's bridge, so that a call to a
// game service ends in Java and the activity's record shows what arrived. Tests steer the activity
// itself through Tell, which uses the same bridge.
class JniBridgeTest : public test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        env = test::TestJni();
        Open("com/umbra/test/RecordingActivity");
    }
    void TearDown() override {
        GameFixture::TearDown();
        env->DeleteGlobalRef(activity);
    }

    // Can be called again within a test to swap the activity, which also replaces the bridge. A
    // failing ASSERT leaves only this function, so the test that called it goes on.
    void Open(const char* activityClass) {
        if (activity) env->DeleteGlobalRef(activity);
        activity = test::NewJavaObject(activityClass);
        ASSERT_NE(activity, nullptr) << activityClass;
        std::string error;
        std::unique_ptr<JniBridge> made = JniBridge::Create(test::TestJvm(), activity, error);
        ASSERT_TRUE(made) << error;
        // The pointer is taken before the move empties made. Ownership goes to AndroidBridge, so
        // the bridge must not be deleted through this pointer.
        bridge = made.get();
        AndroidBridge::Install(std::move(made));
    }
    /// Asks the stand-in activity for something, through the bridge under test.
    BridgeResult Tell(const char* method, std::vector<BridgeValue> args = {},
                      BridgeType returns = BridgeType::Void) {
        BridgeResult result = bridge->CallActivity(method, std::move(args), returns);
        EXPECT_TRUE(result.ok) << method << ": " << result.error;
        return result;
    }
    /// The calls the activity recorded since the last look, one line each.
    std::vector<std::string> Recorded() {
        std::vector<std::string> lines;
        // The activity returns its calls as one string with newlines between them; an empty string
        // gives no lines.
        std::istringstream all(BridgeString(Tell("takeCalls", {}, BridgeType::String).value));
        for (std::string line; std::getline(all, line);)
            lines.push_back(line);
        return lines;
    }
    static int Errors(const log::Capture& capture) {
        int errors = 0;
        for (const log::Line& line : capture.Lines())
            errors += line.level == log::Level::Error;
        return errors;
    }

    JNIEnv* env = nullptr;
    jobject activity = nullptr;
    JniBridge* bridge = nullptr;
};

TEST_F(JniBridgeTest, EveryCallOfTheGameReachesJavaWithItsArguments) {
    struct Case {
        const char* name;
        std::function<void()> call;
        std::vector<std::string> received;
    };
    const Case cases[] = {
        {"a key alone",
         [] { UMengSdk::GetInstance()->UMLogEvent("enterskin", ""); },
         {R"(UMengLogEvent("enterskin"))"}},
        {"a key and a value",
         [] { UMengSdk::GetInstance()->UMLogEvent("enterlevel", "3"); },
         {R"(UMengLogEvent("enterlevel", "3"))"}},
        {"Chinese text",
         [] { UMengSdk::GetInstance()->UMLogEvent("关卡", "第三关"); },
         {R"(UMengLogEvent("\u5173\u5361", "\u7b2c\u4e09\u5173"))"}},
        {"a character outside the basic plane",
         [] { OrvexSdkUtil::GetInstance()->LogEvent("🗡", ""); },
         {R"(nativeLogEvent("\ud83d\udde1", ""))"}},
        {"broken UTF-8",
         [] {
             // The literal is split because \xffb would be read as one hex escape. The byte ff
             // becomes one replacement character, and e4 b8, a three-byte character cut short,
             // also becomes just one.
             OrvexSdkUtil::GetInstance()->LogEvent("a\xff"
                                                   "b",
                                                   "\xe4\xb8");
         },
         {R"(nativeLogEvent("a\ufffdb", "\ufffd"))"}},
        {"an advert request",
         [] { OrvexSdkUtil::GetInstance()->CreateAd("Task", [](bool) {}); },
         {R"(nativeShowAd("Task", "OrvexSdkUtil", "OnAdCallback"))"}},
        {"an empty position",
         [] { EXPECT_TRUE(OrvexSdkUtil::GetInstance()->IsEnabledAd("")); },
         {R"(nativeIsEnabledAd(""))"}},
        {"a parameter map in its order",
         [] {
             // Two lines arrive because LogEvent first asks the activity for a map and then passes
             // it on filled. Entries keep their order, and the one with an empty key is kept as
             // well.
             OrvexSdkUtil::GetInstance()->LogEvent("buy", {{"item", "剑"}, {"price", "12"}, {"", ""}});
         },
         {"nativeLogEventMap()", R"(nativeLogEvent("buy", {"item"="\u5251", "price"="12", ""=""}))"}},
        {"a vibration", [] { VibrateManager::Vibrate(100); }, {R"(Vibrate("RecordingActivity", 100))"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log::Capture capture;
        c.call();
        // Reading the record also empties it, so each case sees only its own calls.
        EXPECT_EQ(Recorded(), c.received);
        EXPECT_EQ(Errors(capture), 0);
        EXPECT_FALSE(env->ExceptionCheck());
    }
    EXPECT_EQ(bridge->HeldObjects(), 0u) << "the map and the activity asked for are let go";
}

TEST_F(JniBridgeTest, AnAnswerFromAJavaThreadReachesItsObjectOnTheMainThreadInTheNextFrame) {
    struct Case {
        const char* answer;
        bool success;
    };
    // Of these answers only 0 counts as success; the other number and the text are failures.
    const Case cases[] = {{"0", true}, {"1", false}, {"failed to show", false}};
    const std::thread::id mainThread = std::this_thread::get_id();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        Tell("answerWith", {std::string(c.answer)});
        std::vector<bool> results;
        std::thread::id ranOn;
        // The callback is found again by the position Java sends back, so this Chinese text must
        // survive the trip in both directions.
        OrvexSdkUtil::GetInstance()->CreateAd("任务", [&](bool success) {
            results.push_back(success);
            ranOn = std::this_thread::get_id();
        });
        // Waiting for the Java thread gives the empty result its meaning: the answer has been sent
        // by now, but no frame has delivered it.
        Tell("awaitAnswers");
        EXPECT_TRUE(results.empty()) << "the Java thread only queued its message";
        Frames(1);
        EXPECT_EQ(results, std::vector<bool>{c.success}) << "the answer names the position as it was sent";
        EXPECT_EQ(ranOn, mainThread);
        Recorded();
    }
}

TEST_F(JniBridgeTest, AMessageForAnythingTheGameDidNotRegisterIsLoggedAndDropped) {
    bool ran = false;
    // Registered directly, without an advert request, so that a message with Task|0 that got
    // through would run it and set ran.
    OrvexSdkUtil::GetInstance()->callbackMap["Task"] = [&](bool) { ran = true; };
    test::ExpectLoggedError noReceiver("has no receiver; dropped");
    test::ExpectLoggedError unnamed("A message from Java named no object or no method; dropped");
    log::Capture capture;
    // The cases are an unknown object, a known object with an unknown method, and an unset value
    // for either name. The last two log the same line, which is why it is counted twice below.
    const std::pair<BridgeValue, BridgeValue> unknown[] = {
        {std::string("Nobody"), std::string("OnAdCallback")},
        {std::string("OrvexSdkUtil"), std::string("Reward")},
        {BridgeValue{}, std::string("OnAdCallback")},
        {std::string("OrvexSdkUtil"), BridgeValue{}},
    };
    for (const auto& [object, method] : unknown) {
        const BridgeResult sent = bridge->CallStatic("com/umbra/test/RecordingActivity", "sendFromThread",
                                                     {object, method, std::string("Task|0")});
        EXPECT_TRUE(sent.ok) << sent.error;
    }
    Frames(1);
    EXPECT_FALSE(ran);
    EXPECT_EQ(capture.Count("Bridge message for Nobody.OnAdCallback has no receiver; dropped"), 1);
    EXPECT_EQ(capture.Count("Bridge message for OrvexSdkUtil.Reward has no receiver; dropped"), 1);
    EXPECT_EQ(capture.Count("A message from Java named no object or no method; dropped"), 2);
}

TEST_F(JniBridgeTest, AJavaExceptionIsClearedAndLoggedWithTheOperation) {
    struct Case {
        const char* refused;
        std::function<void()> call;
        const char* logged;
    };
    const Case cases[] = {
        {"UMengLogEvent", [] { UMengSdk::GetInstance()->UMLogEvent("enterlevel", "3"); }, "UMLogEvent: "},
        {"nativeIsEnabledAd", [] { EXPECT_FALSE(OrvexSdkUtil::GetInstance()->IsEnabledAd("Task")); },
         "IsEnabledAd: "},
        {"nativeLogEventMap",
         [] {
             OrvexSdkUtil::GetInstance()->LogEvent("buy", {{"a", "1"}});
         },
         "LogEvent: "},
        {"Vibrate", [] { VibrateManager::Vibrate(100); }, "VibrateManager: the vibration call failed ("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refused);
        Tell("refuse", {std::string(c.refused)});
        test::ExpectLoggedError refused(std::string("the stand-in refuses ") + c.refused);
        log::Capture capture;
        c.call();
        // Most JNI calls are not allowed while an exception is pending, so the bridge has to clear
        // it before it returns.
        EXPECT_FALSE(env->ExceptionCheck());
        EXPECT_EQ(capture.Count(std::string(c.logged) +
                                "java.lang.IllegalStateException: the stand-in refuses " + c.refused),
                  1);
        // The refusal is lifted first, since in the first case the method called next is the very
        // one refused.
        Tell("refuse", {std::string()});
        UMengSdk::GetInstance()->UMLogEvent("after", "");
        // Only the last line is compared, so it does not matter whether the refused call was
        // recorded too.
        EXPECT_EQ(Recorded().back(), R"(UMengLogEvent("after"))") << "the next call goes through";
    }
    EXPECT_EQ(bridge->HeldObjects(), 0u);
}

TEST_F(JniBridgeTest, AHundredThousandCallsLeaveNoJavaReferenceBehind) {
    // The activity must not hold on to its arguments strongly, or they could never be collected
    // and the count at the end would not reach 0.
    Tell("recordWeakly");
    OrvexSdkUtil* orvex = OrvexSdkUtil::GetInstance();
    UMengSdk* umeng = UMengSdk::GetInstance();
    for (int i = 0; i < 100000; ++i) {
        const std::string n = std::to_string(i);
        switch (i % 4) {
        case 0:
            umeng->UMLogEvent("enterlevel", n);
            break;
        case 1:
            orvex->IsEnabledAd(n);
            break;
        case 2:
            orvex->LogEvent("buy", {{"item", n}});
            break;
        // An object returned by a call is held by the bridge until Release, so this case has to
        // give it back itself for HeldObjects to end at 0.
        case 3: {
            const BridgeResult got =
                bridge->CallStatic("org/libsdl/app/SDLActivity", "getContext", {}, BridgeType::Object);
            bridge->Release(std::get<BridgeObject>(got.value));
            break;
        }
        }
    }
    EXPECT_EQ(bridge->HeldObjects(), 0u);
    EXPECT_EQ(BridgeValue{int32_t{0}}, Tell("liveArguments", {}, BridgeType::Int).value)
        << "every string and map passed to Java can be collected";
    EXPECT_FALSE(env->ExceptionCheck());
}

TEST_F(JniBridgeTest, AMissingMethodOrClassIsReportedAtStartAndItsCallsFailCleanly) {
    EXPECT_EQ(bridge->Missing(GameJavaMethods()), std::vector<std::string>{})
        << "the stand-in activity has every method the game calls";

    // From here on both bridge and the game's services talk to the incomplete activity.
    Open("com/umbra/test/IncompleteActivity");
    std::vector<BridgeMethod> wanted = GameJavaMethods();
    // An absent class is reported as the missing class, with dots in place of slashes, and not as
    // a missing method.
    wanted.push_back({BridgeTarget::StaticMethod, "com/tool/Absent", "Vibrate", {BridgeType::Long}});
    // The report follows the order of the wanted list. Overloads are looked up separately:
    // UMengLogEvent with two strings is missing here, while the form with one string exists and is
    // called below.
    const std::vector<std::string> missing = bridge->Missing(wanted);
    const std::string in = " in com.umbra.test.IncompleteActivity";
    EXPECT_EQ(
        missing,
        (std::vector<std::string>{
            "java.lang.NoSuchMethodError: no public method UMengLogEvent(String, String) returning void" + in,
            "java.lang.NoSuchMethodError: no public method nativeShowAd(String, String, String) returning "
            "void" +
                in,
            "java.lang.NoSuchMethodError: no public method nativeIsEnabledAd(String) returning boolean" + in,
            "java.lang.NoSuchMethodError: no public method nativeLogEvent(String, String) returning void" +
                in,
            "java.lang.NoSuchMethodError: no public method nativeLogEventMap() returning Object" + in,
            "java.lang.NoSuchMethodError: no public method nativeLogEvent(String, Object) returning void" +
                in,
            "java.lang.ClassNotFoundException: com.tool.Absent",
        }));

    test::ExpectLoggedError missingCalls("java.lang.NoSuchMethodError: no public method");
    log::Capture capture;
    UMengSdk::GetInstance()->UMLogEvent("enterskin", "");
    EXPECT_FALSE(OrvexSdkUtil::GetInstance()->IsEnabledAd("Task"));
    UMengSdk::GetInstance()->UMLogEvent("enterlevel", "3");
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(Errors(capture), 2) << "the two missing calls, and not the one that is there";
    EXPECT_TRUE(
        capture.Contains("IsEnabledAd: java.lang.NoSuchMethodError: no public method nativeIsEnabledAd"));
}

TEST_F(JniBridgeTest, CallsOnObjectsFitTheirRuntimeClassAndEndWithTheirRelease) {
    // The map is a java.util.LinkedHashMap on the Java side; object is the bridge's handle to it,
    // usable until Release.
    const BridgeResult map = Tell("nativeLogEventMap", {}, BridgeType::Object);
    const BridgeObject object = std::get<BridgeObject>(map.value);
    EXPECT_TRUE(
        bridge->CallObject(object, "put", {std::string("k"), std::string("v")}, BridgeType::Object).ok)
        << "put(Object, Object) takes two strings";
    const BridgeResult size = bridge->CallObject(object, "size", {}, BridgeType::Int);
    EXPECT_EQ(size.value, BridgeValue{int32_t{1}});
    // The return type is part of the lookup: size() returns int, so asking for a String finds no
    // method although the name and arguments fit.
    const BridgeResult wrong = bridge->CallObject(object, "size", {}, BridgeType::String);
    EXPECT_FALSE(wrong.ok);
    EXPECT_EQ(
        wrong.error,
        "java.lang.NoSuchMethodError: no public method size() returning String in java.util.LinkedHashMap");
    // After this the handle must fail both as the target of a call and as an argument to one.
    bridge->Release(object);
    EXPECT_FALSE(bridge->CallObject(object, "size", {}, BridgeType::Int).ok);
    EXPECT_FALSE(bridge->CallActivity("nativeLogEvent", {std::string("k"), object}).ok)
        << "a released object is not passed on as null";
    EXPECT_FALSE(env->ExceptionCheck());
}

} // namespace
} // namespace umbra
