#include "engine/ui/Button.h"
#include "game/ui/widgets/ButtonPress.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

namespace umbra::test {
namespace {

class ButtonPressTest : public UiFixture {
protected:
    /// One finger's step in a frame a quarter second long.
    void QuarterSecondFinger(TouchPhase phase) {
        Input::Get().Push({Input::kScriptDevice, 0, phase, Screen({0, 0})});
        Frames(1, 0.25f);
    }
};

void ExpectScale(const Transform& t, float expected) {
    EXPECT_NEAR(t.LocalScale().x, expected, 1e-4f);
    EXPECT_NEAR(t.LocalScale().y, expected, 1e-4f);
    EXPECT_NEAR(t.LocalScale().z, expected, 1e-4f);
}

TEST_F(ButtonPressTest, APressSwellsAndALetGoShrinksOnlyWhileTheButtonTakesInput) {
    struct Case {
        const char* name;
        bool hasButton, interactable;
        float halfwayDown, down, halfwayUp; // scale a quarter second into each
    };
    // Half of the one-second duration each way, eased out: a quarter second in is three quarters there.
    const Case cases[] = {
        {"interactable", true, true, 1.15f, 1.2f, 1.05f},
        {"not interactable", true, false, 1, 1, 1},
        {"no button", false, false, 1, 1, 1},
    };
    RectTransform* canvas = MakeCanvas("canvas");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* rect = MakeImage("btnPlay", canvas, {200, 100});
        if (c.hasButton) rect->GetGameObject()->AddComponent<Button>()->SetInteractable(c.interactable);
        auto* press = rect->GetGameObject()->AddComponent<ButtonPress>();
        EXPECT_EQ(press->Btn() != nullptr, c.hasButton);

        QuarterSecondFinger(TouchPhase::Began);
        ExpectScale(*rect, c.halfwayDown);
        Frames(1, 0.25f);
        ExpectScale(*rect, c.down);
        QuarterSecondFinger(TouchPhase::Ended);
        ExpectScale(*rect, c.halfwayUp);
        Frames(2, 0.25f);
        ExpectScale(*rect, 1);
        rect->GetGameObject()->SetActive(false);
    }
}

} // namespace
} // namespace umbra::test
