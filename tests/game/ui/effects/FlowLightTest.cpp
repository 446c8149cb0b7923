/*
 * Checks the horizontal sweep of a light across its parent panel by stepping frames of a fixed
 * length and comparing positions. A second test covers a parent without a rectangle, where the
 * component reports an error and switches itself off.
 */
#include "engine/core/Log.h"
#include "game/ui/effects/FlowLight.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/LoggedErrors.h"

#include <gtest/gtest.h>

#include <vector>

namespace umbra::test {
namespace {

class FlowLightTest : public UiFixture {};

TEST_F(FlowLightTest, SweepsFromJustOutsideOneEdgeToJustOutsideTheOtherThenRestsAndSweepsAgain) {
    struct Case {
        const char* name;
        float x0;
        std::vector<float> xEachQuarterSecond; // 100 wide light in a 400 wide panel, 1 s a sweep, 0.5 s rest
    };
    // The light is just outside at (400 + 100) / 2 = 250 from its laid-out place, so a sweep
    // covers 500 in 1 s, or 125 a frame. Centred, it goes from -250 to 250 in four frames, rests
    // for two, and frame seven shows -125 again. An offset of 50 shifts every value by 50.
    const Case cases[] = {
        {"centred", 0, {-125, 0, 125, 250, 250, 250, -125, 0}},
        {"laid out to the right", 50, {-75, 50, 175, 300, 300, 300, -75, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* panel = MakeRect("panel", nullptr, {400, 300});
        RectTransform* light = MakeRect("light", panel, {100, 300});
        light->SetAnchoredPosition({c.x0, 30});
        auto* flow = light->GetGameObject()->AddComponent<FlowLight>();
        flow->speed = 1;
        flow->delay = 0.5f;
        for (size_t i = 0; i < c.xEachQuarterSecond.size(); ++i) {
            Frames(1, 0.25f);
            EXPECT_NEAR(light->AnchoredPosition().x, c.xEachQuarterSecond[i], 1e-3f) << "after frame " << i + 1;
            EXPECT_NEAR(light->AnchoredPosition().y, 30, 1e-3f);
        }
        // Stops this case's light before the next case is built.
        panel->GetGameObject()->SetActive(false);
    }
}

TEST_F(FlowLightTest, ALightOutsideAnInterfaceRectangleSaysSoAndStaysStill) {
    ExpectLoggedError expected("FlowLight on 'light' needs an interface rectangle");
    log::Capture capture;
    GameObject* parent = GameObject::Create("plain");
    auto* light = GameObject::Create("light", parent->GetTransform())->AddComponent<RectTransform>();
    auto* flow = light->GetGameObject()->AddComponent<FlowLight>();
    flow->speed = 1;
    Frames(3);
    EXPECT_EQ(capture.Count("FlowLight on 'light' needs an interface rectangle"), 1);
    // Being disabled after the first report keeps the error to one line over three frames.
    EXPECT_FALSE(flow->Enabled());
    EXPECT_EQ(light->AnchoredPosition().x, 0);
}

} // namespace
} // namespace umbra::test
