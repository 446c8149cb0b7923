/*
 * Builds a three-page carousel and drives PageView through fingers, frames and direct calls,
 * checking which page it selects and where the content comes to rest. Tests that need the carousel
 * call Build themselves instead of relying on SetUp, because the viewport size is a parameter.
 * They then run frames before using the pages, since PageView counts and sizes them during a
 * frame. A page is selected at once, while the content glides there over later frames, so position
 * checks wait for Settle.
 */
#include "engine/core/Log.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "game/ui/widgets/PageView.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

namespace umbra::test {
namespace {

// A 300 by 200 carousel at the screen centre, placed from its left edge, so page n shows with the content
// at x = -300 (n - 1). The template gave the content a spaced row and a fitter that PageView replaces; the
// third page starts hidden.
class PageViewTest : public UiFixture {
protected:
    // Call it once per test, as it appends to pages. PageView is added last because it takes over
    // the scroll view and replaces the content's layout, both of which must be in place by then.
    void Build(Vector2 viewSize = {300, 200}, bool withPageView = true) {
        RectTransform* canvas = MakeCanvas("canvas");
        view = MakeImage("view", canvas, viewSize);
        // With the pivot on its left edge, an offset of -150 makes the 300-wide view span -150 to
        // 150, which is centred.
        view->SetPivot({0, 0.5f});
        view->SetAnchoredPosition({-150, 0});
        scroll = view->GetGameObject()->AddComponent<ScrollRect>();
        content = MakeRect("content", view, {0, 200});
        for (RectTransform* rect : {content}) {
            // Anchors and pivot on the left edge keep the content's left side fixed while the
            // fitter changes its width, so it grows to the right and page 1 stays at x = 0.
            rect->SetAnchorMin({0, 0.5f});
            rect->SetAnchorMax({0, 0.5f});
            rect->SetPivot({0, 0.5f});
            rect->SetAnchoredPosition({0, 0});
        }
        content->GetGameObject()->AddComponent<HorizontalLayoutGroup>()->spacing = 50;
        content->GetGameObject()->AddComponent<ContentSizeFitter>();
        // The pages start at 100 wide, unlike the viewport, so a later width of 300 proves that
        // PageView resized them.
        for (int i = 1; i <= 3; ++i) pages.push_back(MakeImage("page" + std::to_string(i), content, {100, 100}));
        pages[2]->GetGameObject()->SetActive(false);
        scroll->content = content;
        if (withPageView) pageView = view->GetGameObject()->AddComponent<PageView>();
    }
    float ContentX() const { return content->LocalPosition().x; }
    /// A finger that goes down in the middle of the view, moves dx in five steps and lifts.
    void Swipe(float dx) {
        Vector2 at = Screen({0, 0});
        Finger(TouchPhase::Began, at);
        for (int i = 0; i < 5; ++i) {
            at.x += dx / 5;
            Finger(TouchPhase::Moved, at);
        }
        Finger(TouchPhase::Ended, at);
    }
    // Gives a glide enough frames to end within the half unit that the position checks allow.
    void Settle() { Frames(250); }

    RectTransform* view = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    PageView* pageView = nullptr;
    std::vector<RectTransform*> pages;
};

TEST_F(PageViewTest, WithoutAnEnabledScrollViewItWarnsOnceAndStaysOff) {
    for (bool present : {false, true}) {
        SCOPED_TRACE(present ? "scroll view disabled" : "no scroll view");
        log::Capture capture;
        GameObject* object = GameObject::Create("carousel");
        // The object stays inactive while the components are added, so PageView first wakes with
        // the scroll view already missing or disabled.
        object->SetActive(false);
        if (present) object->AddComponent<ScrollRect>()->SetEnabled(false);
        auto* page = object->AddComponent<PageView>();
        object->SetActive(true);
        // Several frames pass so that a warning repeated per frame would show in the count.
        Frames(5);
        EXPECT_EQ(capture.Count("PageView Component Need Activity ScrollRect !"), 1);
        EXPECT_FALSE(page->Enabled());
        EXPECT_FALSE(page->IsActiveAndEnabled());
    }
}

TEST_F(PageViewTest, TakesOverTheScrollViewAndSizesEveryPageToTheViewport) {
    Build();
    EXPECT_EQ(scroll->movementType, ScrollRect::MovementType::Clamped);
    EXPECT_FALSE(scroll->vertical);
    EXPECT_TRUE(scroll->horizontal);
    // Interaction is switched through the scroll view's horizontal flag, so turning it off stops
    // dragging.
    pageView->SetInteractable(false);
    EXPECT_FALSE(scroll->horizontal);
    pageView->SetInteractable(true);
    Frames(2);

    auto groups = content->GetGameObject()->GetComponents<HorizontalLayoutGroup>();
    ASSERT_EQ(groups.size(), 1u) << "the template's row is replaced";
    EXPECT_EQ(groups[0]->spacing, 0);
    // The row stretches the pages to the full height but leaves their width alone, because
    // PageView sets that itself from the viewport.
    EXPECT_TRUE(groups[0]->childControlHeight && groups[0]->childForceExpandHeight);
    EXPECT_FALSE(groups[0]->childControlWidth || groups[0]->childForceExpandWidth);
    EXPECT_EQ(groups[0]->childAlignment, ChildAlignment::MiddleLeft);
    auto fitters = content->GetGameObject()->GetComponents<ContentSizeFitter>();
    ASSERT_EQ(fitters.size(), 1u);
    EXPECT_EQ(fitters[0]->horizontalFit, ContentSizeFitter::FitMode::PreferredSize);
    EXPECT_EQ(fitters[0]->verticalFit, ContentSizeFitter::FitMode::PreferredSize);

    EXPECT_EQ(pageView->totalPage, 3);
    EXPECT_EQ(pageView->selectPage, 1);
    EXPECT_EQ(pageView->rectSize, Vector2(300, 200));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // This includes the third page, which Build had hidden: PageView activates the pages it
        // takes over.
        EXPECT_TRUE(pages[i]->GetGameObject()->ActiveSelf());
        EXPECT_FLOAT_EQ(Width(*pages[i]), 300);
        EXPECT_FLOAT_EQ(Left(*pages[i]), 300.0f * static_cast<float>(i));
    }
    // Three pages of 300 without gaps. Had the template's spacing of 50 survived, the width would
    // be 1000.
    EXPECT_FLOAT_EQ(Width(*content), 900);

    // A page added later is counted on the next frame.
    MakeImage("page4", content, {100, 100});
    Frames(1);
    EXPECT_EQ(pageView->totalPage, 4);
}

TEST_F(PageViewTest, WaitsForAViewportWithASize) {
    // A width alone is not enough: with a height of 0 the pages stay uncounted and none is
    // selected, until the first frame after the size is set.
    Build({300, 0});
    Frames(3);
    EXPECT_EQ(pageView->totalPage, 0);
    EXPECT_EQ(pageView->selectPage, 0);
    view->SetSizeDelta({300, 200});
    Frames(1);
    EXPECT_EQ(pageView->totalPage, 3);
    EXPECT_EQ(pageView->selectPage, 1);
}

struct SwipeCase {
    const char* name;
    int fromPage;
    float fingerTravel; // the content follows all but the first step of 20 % of it
    int toPage;
};

TEST_F(PageViewTest, ASwipePastThirtyPercentOfAPageTurnsItAShorterOneSpringsBack) {
    // A page turns past 30 % of 300, which is 90. A swipe of 100 moves the content by 80 and
    // springs back; one of 150 moves it by 120 and turns. At either end there is no page to turn
    // to.
    const SwipeCase cases[] = {
        {"short swipe left springs back", 1, -100, 1},
        {"long swipe left turns to the next page", 1, -150, 2},
        {"long swipe right turns to the previous page", 2, 150, 1},
        {"short swipe right springs back", 2, 100, 2},
        {"no page before the first", 1, 150, 1},
        {"no page after the last", 3, -150, 3},
    };
    Build();
    Frames(2);
    for (const SwipeCase& c : cases) {
        SCOPED_TRACE(c.name);
        pageView->ChangePage(c.fromPage);
        Settle();
        // Stops the test if the start is wrong, since the swipe's outcome depends on the content
        // resting on the page.
        ASSERT_NEAR(ContentX(), -300.0f * static_cast<float>(c.fromPage - 1), 0.5f);
        Swipe(c.fingerTravel);
        EXPECT_FALSE(pageView->isDrag);
        // The page is decided as the finger lifts, before the content has glided there.
        EXPECT_EQ(pageView->selectPage, c.toPage);
        Settle();
        EXPECT_NEAR(ContentX(), -300.0f * static_cast<float>(c.toPage - 1), 0.5f);
    }
}

TEST_F(PageViewTest, AutoPlayTurnsEveryFewSecondsAndWrapsAndADragRestartsTheWait) {
    Build();
    Frames(2);
    pageView->autoPlay = true;
    pageView->autoPlaySeconds = 1;
    // Seconds, in frames of an eighth, until the page turns.
    auto secondsUntilTurn = [this] {
        // Gives up after 80 frames, or 10 seconds, and returns -1. An eighth of a second is exact
        // in binary, so the sums can be compared without a tolerance.
        int page = pageView->selectPage;
        for (int frame = 1; frame <= 80; ++frame) {
            Frames(1, 0.125f);
            if (pageView->selectPage != page) return 0.125f * static_cast<float>(frame);
        }
        return -1.0f;
    };
    for (int expected : {2, 3, 1, 2}) {
        SCOPED_TRACE(expected);
        EXPECT_EQ(secondsUntilTurn(), 1.0f);
        EXPECT_EQ(pageView->selectPage, expected);
    }
    // With the page come to rest, a finger holds it for longer than the wait and lets go after a short
    // swipe: the whole wait starts again.
    pageView->autoPlaySeconds = 3;
    // Two seconds let the content come to rest, but stay short of the new wait of three, so page 2
    // is still selected.
    Frames(16, 0.125f);
    Vector2 at = Screen({0, 0});
    Finger(TouchPhase::Began, at);
    Finger(TouchPhase::Moved, at + Vector2(-20, 0));
    // With the two seconds before, more than three have passed since the last turn, yet a held
    // page must not turn.
    Frames(16, 0.125f);
    EXPECT_TRUE(pageView->isDrag);
    EXPECT_EQ(pageView->selectPage, 2);
    Finger(TouchPhase::Ended, at + Vector2(-20, 0));
    EXPECT_EQ(pageView->selectPage, 2);
    // The full three seconds are due again, not what was left of the earlier wait.
    EXPECT_EQ(secondsUntilTurn(), 3.0f);
    EXPECT_EQ(pageView->selectPage, 3);
}

struct MoveCase {
    int fromPage;
    bool left, loop;
    int toPage;
};

TEST_F(PageViewTest, MovesStopAtTheEndsUnlessTheyLoop) {
    // Left means that the content travels left, to the next page: from 2 it goes to 3. At an end,
    // looping wraps around and otherwise the page stays.
    const MoveCase cases[] = {
        {1, false, true, 3}, {3, true, true, 1}, {1, false, false, 1},
        {3, true, false, 3}, {2, true, false, 3}, {2, false, true, 1},
    };
    Build();
    Frames(2);
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.fromPage << (c.left ? " left" : " right")
                                        << (c.loop ? " looping" : ""));
        pageView->ChangePage(c.fromPage);
        c.left ? pageView->MoveLeft(c.loop) : pageView->MoveRight(c.loop);
        EXPECT_EQ(pageView->selectPage, c.toPage);
        // The target is set by the call itself, so no frames are needed: page 3 aims at -300 * 2 =
        // -600.
        EXPECT_FLOAT_EQ(pageView->targetHorizontalPosition, -300.0f * static_cast<float>(c.toPage - 1));
    }
    // Page numbers outside 1 to 3 are brought to the nearest end.
    pageView->ChangePage(9);
    EXPECT_EQ(pageView->selectPage, 3);
    pageView->ChangePage(-1);
    EXPECT_EQ(pageView->selectPage, 1);
}

} // namespace
} // namespace umbra::test
