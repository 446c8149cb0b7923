// The camera shake: it moves the camera for its duration only, lands it exactly where it belongs, and
// shares the camera with a script that moves it without dragging it off.
#include "engine/render/CameraShake.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "tests/support/EngineFixture.h"

namespace umbra::test {
namespace {

// A camera tagged MainCamera stands at rest before each test, and the cases compare its position
// with that value to see whether the shake moved it.
class CameraShakeTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        GameObject* object = GameObject::Create("Main Camera");
        object->SetTag("MainCamera");
        object->GetTransform()->SetPosition(rest);
        // Pitched by 90 degrees the camera looks straight down, so its screen plane is horizontal
        // and a shake in it changes x and z but not height.
        object->GetTransform()->SetRotation(math::Euler({90, 30, 0}));
        camera = object->AddComponent<Camera>();
    }
    Vector3 Position() const { return camera->GetTransform()->Position(); }

    const Vector3 rest{1, 20, -3};
    Camera* camera = nullptr;
};

// Walks the camera along x in its Update, as a follow script would, before the shake's late update.
class Walker : public Behaviour {
public:
    // The position is worked out from start and the step count, not added to the current one, so
    // an offset left by the shake cannot build up.
    void Update() override {
        GetTransform()->SetPosition(start + Vector3(0.5f * static_cast<float>(++steps), 0, 0));
    }
    Vector3 start;
    int steps = 0;
};

// Fifteen frames of 0.02 s cover 0.3 s, so the shake ends well inside the loop and the later
// frames show that the camera stays put.
TEST_F(CameraShakeTest, MovesOnlyForItsDurationAndComesBackExactly) {
    CameraShake* shake = CameraShake::Shake(*camera, 0.1f, 0.15f);
    int movedFrames = 0;
    for (int frame = 0; frame < 15; ++frame) {
        Frames(1);
        if (!math::Approximately(Position(), rest)) {
            ++movedFrames;
            EXPECT_LE(glm::length(Position() - rest), 0.15f + 1e-5f);
            EXPECT_NEAR(Position().y, rest.y, 0.15f) << "it moves in the camera's screen plane";
        }
    }
    // Five frames are expected; one either way is allowed because summed float steps may end the
    // shake a frame early or late.
    EXPECT_GE(movedFrames, 4);
    EXPECT_LE(movedFrames, 6) << "0.1 s at 0.02 s a frame";
    EXPECT_FALSE(shake->IsShaking());
    EXPECT_TRUE(math::Approximately(Position(), rest));
}

TEST_F(CameraShakeTest, ASecondShakeStartsOverInsteadOfAddingUp) {
    CameraShake::Shake(*camera, 0.1f, 0.15f);
    Frames(3);
    CameraShake* again = CameraShake::Shake(*camera, 0.1f, 0.15f);
    EXPECT_EQ(camera->GetGameObject()->GetComponents<CameraShake>().size(), 1u);
    // Seven frames, 0.14 s, have now passed since the first shake, which would be over. The second
    // is only 0.08 s old, so it must still run.
    Frames(4);
    EXPECT_TRUE(again->IsShaking()) << "the second shake runs its whole duration";
    Frames(5);
    EXPECT_FALSE(again->IsShaking());
    EXPECT_TRUE(math::Approximately(Position(), rest));
}

TEST_F(CameraShakeTest, ACameraMovedByAnotherScriptEndsWhereThatScriptPutIt) {
    auto* walker = camera->GetGameObject()->AddComponent<Walker>();
    walker->start = rest;
    CameraShake* shake = CameraShake::Shake(*camera, 0.1f, 0.15f);
    for (int frame = 0; frame < 12; ++frame) {
        Frames(1);
        // The expected place comes from the walker's own count. A shake that returned to a
        // position remembered from its start would fall behind by 0.5 a frame.
        const Vector3 walked = rest + Vector3(0.5f * static_cast<float>(walker->steps), 0, 0);
        if (shake->IsShaking())
            EXPECT_LE(glm::length(Position() - walked), 0.15f + 1e-5f) << "frame " << frame;
        else
            EXPECT_TRUE(math::Approximately(Position(), walked)) << "frame " << frame;
    }
}

// The shake would last 25 frames and is stopped after three. No frame runs after SetActive, so the
// camera has to be put back within that call.
TEST_F(CameraShakeTest, DeactivatingTheCameraMidShakePutsItBack) {
    CameraShake::Shake(*camera, 0.5f, 0.15f);
    Frames(3);
    ASSERT_FALSE(math::Approximately(Position(), rest));
    camera->GetGameObject()->SetActive(false);
    EXPECT_TRUE(math::Approximately(Position(), rest));
}

} // namespace
} // namespace umbra::test
