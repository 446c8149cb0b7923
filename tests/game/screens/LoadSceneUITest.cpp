/*
 * Opens the loading screen from its shipped template and drives it frame by frame through Init,
 * SetProgress and Frames. Init sets the target progress and the completion action, SetProgress
 * reports how far the load has come, and the frames move the bar. The tests read the result from
 * the picture's fill amount and the caption, covering an instant load, a stalled one, a second
 * Init and the rounding of the percentage.
 */
#include "game/screens/LoadSceneUI.h"
#include "tests/game/ui/view/ViewFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace umbra::test {
namespace {

class LoadSceneUITest : public ViewFixture {
protected:
    void SetUp() override {
        ViewFixture::SetUp();
        CopyShippedViews();
        view = UIManager::getInstance().Open<LoadSceneUI>();
        // A fatal failure in SetUp keeps the test body from running, so the tests use view without
        // a null check.
        ASSERT_NE(view, nullptr);
    }
    float Fill() const { return view->picSlider->fillAmount; }
    const std::string& Caption() const { return view->lblSlider->text; }

    LoadSceneUI* view = nullptr;
};

TEST_F(LoadSceneUITest, TheShippedTemplateHasTheBarAndItsCaption) {
    EXPECT_TRUE(view->picSlider);
    EXPECT_TRUE(view->lblSlider);
    EXPECT_EQ(view->Canvas->sortingOrder, UIManager::MaxLayerOrder);
}

TEST_F(LoadSceneUITest, AnInstantLoadStillFillsTheBarForHalfASecond) {
    int completions = 0;
    double completedAt = -1;
    view->Init(1, [&] {
        // Only the first call records its time, so a repeated completion would show in the count
        // without moving completedAt.
        if (completions++ == 0) completedAt = engine->Now();
        UIManager::getInstance().Close<LoadSceneUI>();
    }, true);
    view->SetProgress(1);
    double start = engine->Now();
    float last = 0;
    for (int frame = 0; frame < 60; ++frame) {
        Frames(1);
        EXPECT_GE(Fill(), last);
        EXPECT_LE(Fill(), 1.0f);
        last = Fill();
    }
    EXPECT_EQ(completions, 1) << "the completion closes the view, so it runs once";
    EXPECT_GE(completedAt - start, 0.5 - 1e-6);
    EXPECT_LT(completedAt - start, 0.6);
    EXPECT_EQ(Caption(), "(100%)");
    EXPECT_FALSE(view->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(view->onCompleteEvent);
}

TEST_F(LoadSceneUITest, AStalledLoadHoldsTheBarAtItsProgressAndNeverCompletes) {
    bool completed = false;
    view->Init(1, [&] { completed = true; }, true);
    view->SetProgress(0.6f);
    Frames(100);
    EXPECT_FLOAT_EQ(Fill(), 0.6f);
    EXPECT_EQ(Caption(), "(60%)");
    EXPECT_FALSE(completed);
    view->SetProgress(1); // the loader moves on again
    Frames(30);
    EXPECT_TRUE(completed);
}

TEST_F(LoadSceneUITest, ACompletionThatLeavesTheViewOpenRunsEveryFrame) {
    int completions = 0;
    view->Init(0.5f, [&] { ++completions; }, true);
    view->SetProgress(0.5f);
    for (int frame = 0; frame < 60 && completions == 0; ++frame) Frames(1);
    ASSERT_EQ(completions, 1);
    Frames(5);
    // One run from the loop above plus one for each of the five frames gives 6; an action that
    // should run once has to close the view itself.
    EXPECT_EQ(completions, 6);
    EXPECT_FLOAT_EQ(view->nowProgress, 0.5f);
}

TEST_F(LoadSceneUITest, InitWithoutResetOnlyReplacesTheTargetAndTheAction) {
    bool first = false, second = false;
    view->Init(1, [&] { first = true; }, true);
    view->SetProgress(0.4f);
    Frames(30);
    view->Init(0.8f, [&] { second = true; }, false);
    EXPECT_FLOAT_EQ(view->nowProgress, 0.4f);
    // With false as the last argument both progress values keep their 0.4, where a reset would
    // start the bar again.
    EXPECT_FLOAT_EQ(view->allProgress, 0.4f);
    view->SetProgress(0.8f);
    Frames(30);
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
}

TEST_F(LoadSceneUITest, TheCaptionShowsTheTruncatedPercentage) {
    // 0.999 is 99.9 percent and must read 99, so a caption of 100% appears only for a full bar;
    // 0.004 likewise reads 0.
    const std::pair<float, const char*> cases[] = {
        {0.5f, "(50%)"}, {0.004f, "(0%)"}, {0.999f, "(99%)"}, {1.0f, "(100%)"}, {0.0f, "(0%)"}};
    for (const auto& [progress, caption] : cases) {
        view->RefreshProgress(progress);
        EXPECT_EQ(Caption(), caption) << progress;
        EXPECT_FLOAT_EQ(Fill(), progress);
    }
}

} // namespace
} // namespace umbra::test
