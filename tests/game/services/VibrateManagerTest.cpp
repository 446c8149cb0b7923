// Vibration: the helper class gets the activity and the duration as a 64-bit integer, the desktop shows
// it as one short camera shake with a log line, and the switch keeps both from happening.
#include "game/services/VibrateManager.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraShake.h"
#include "tests/game/services/SoundFixture.h"
#include "tests/support/LoggedErrors.h"

namespace umbra::test {
namespace {

// Adds a camera at a known place to the sound fixture, so a vibration can be observed in two ways:
// as a call the bridge recorded and as frames in which the camera is away from its rest.
class VibrateManagerTest : public SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        GameObject* object = GameObject::Create("Main Camera");
        object->SetTag("MainCamera");
        object->GetTransform()->SetPosition(rest);
        camera = object->AddComponent<Camera>();
    }
    // Keeps only static calls on the helper class, so other calls through the bridge do not change
    // the counts.
    std::vector<BridgeCall> VibrationCalls() const {
        std::vector<BridgeCall> found;
        for (const BridgeCall& call : bridge->Calls())
            if (call.target == BridgeTarget::StaticMethod && call.className == "com/tool/VibrationTool")
                found.push_back(call);
        return found;
    }
    /// Frames in which the camera stood away from its rest, over a second of play.
    int ShakenFrames() {
        int shaken = 0;
        // Fifty frames make the second, 0.02 s each, so a shake of 0.1 s covers about five of
        // them.
        for (int frame = 0; frame < 50; ++frame) {
            Frames(1);
            if (!math::Approximately(camera->GetTransform()->Position(), rest)) ++shaken;
        }
        return shaken;
    }

    const Vector3 rest{0, 18, -4};
    Camera* camera = nullptr;
};

TEST_F(VibrateManagerTest, AGuardsDeathVibratesOnceFor100Milliseconds) {
    log::Capture capture;
    Started().Vibrate();

    std::vector<BridgeCall> calls = VibrationCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, "Vibrate");
    ASSERT_EQ(calls[0].args.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<BridgeObject>(calls[0].args[0])) << "the activity comes first";
    // The type is asserted first because std::get throws on another alternative. A 32-bit integer
    // would fail here even with the value 100.
    ASSERT_TRUE(std::holds_alternative<int64_t>(calls[0].args[1])) << "the duration is a Java long";
    EXPECT_EQ(std::get<int64_t>(calls[0].args[1]), 100);

    EXPECT_TRUE(capture.Contains("Vibrate 100 ms"));
    const int shaken = ShakenFrames();
    // Five frames are expected, with one to spare on either side for where the shake starts and
    // ends.
    EXPECT_GE(shaken, 4);
    EXPECT_LE(shaken, 6) << "one shake of 0.1 s, not a lasting wobble";
    EXPECT_TRUE(math::Approximately(camera->GetTransform()->Position(), rest));
}

TEST_F(VibrateManagerTest, WithVibrationOffNothingIsCalledAndTheCameraStaysStill) {
    SoundManager& sound = Started();
    // The switch is checked on the way through SoundManager. The tests below call VibrateManager
    // directly and so do not depend on it.
    sound.IsVibrate(false);
    sound.Vibrate();
    EXPECT_TRUE(VibrationCalls().empty());
    EXPECT_EQ(ShakenFrames(), 0);
}

TEST_F(VibrateManagerTest, AFailingHelperIsLoggedAndTheGameGoesOn) {
    bridge->OnStatic("com/tool/VibrationTool", "Vibrate", [](std::span<const BridgeValue>) {
        return BridgeResult::Failure("java.lang.SecurityException: no VIBRATE permission");
    });
    ExpectLoggedError expected("no VIBRATE permission");
    // The helper's failure ends in the log and does not stop the camera shake.
    VibrateManager::Vibrate(250);
    EXPECT_GT(ShakenFrames(), 0);
}

TEST_F(VibrateManagerTest, WithoutACameraTheVibrationStillGoesToTheHelper) {
    engine->Destroy(camera->GetGameObject());
    // The frame lets the destruction take effect before the vibration looks for a camera. From
    // here on the fixture's camera pointer must not be used, so ShakenFrames is not called.
    Frames(1);
    VibrateManager::Vibrate(100);
    EXPECT_EQ(VibrationCalls().size(), 1u);
}

} // namespace
} // namespace umbra::test
