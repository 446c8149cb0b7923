/*
 * Checks how PelkCenterOnChild snaps a scroll view to pages spread evenly over the normalised
 * range from 0 to 1. The fixture leaves the view inactive, so a test can choose the axis, hide
 * pages or turn off automatic setup before Show activates it. Releases are mostly made by calling
 * the drag handlers directly, with one test using a real finger. The page index changes at once
 * and the list glides there over later frames, while the pages reported by onMoveComplete collect
 * in completed.
 */
#include "engine/core/Log.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/ScrollRect.h"
#include "game/ui/widgets/PelkCenterOnChild.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/LoggedErrors.h"

#include <gtest/gtest.h>

#include <vector>

namespace umbra::test {
namespace {

// A 200 by 200 view at the screen centre over a 1000 by 1000 content whose children are the pages; the
// content's lower left corner sits at the view's lower left when both positions are 0.
class PelkCenterOnChildTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        RectTransform* canvas = MakeCanvas("canvas");
        RectTransform* view = MakeImage("view", canvas, {200, 200});
        view->GetGameObject()->SetActive(false);
        scroll = view->GetGameObject()->AddComponent<ScrollRect>();
        // Without inertia the list does not coast, so only the test and the snapping move it.
        scroll->inertia = false;
        content = MakeRect("content", view, {1000, 1000});
        content->SetAnchorMin({0, 0});
        content->SetAnchorMax({0, 0});
        content->SetPivot({0, 0});
        content->SetAnchoredPosition({0, 0});
        scroll->content = content;
        // Nothing here spreads the pages out; their snap positions follow from how many there are,
        // not from where they lie.
        for (int i = 0; i < 5; ++i) pages.push_back(MakeRect("page" + std::to_string(i), content, {200, 200}));
        snap = view->GetGameObject()->AddComponent<PelkCenterOnChild>();
        snap->UIGrid = content;
        snap->onMoveComplete = [this](int page) { completed.push_back(page); };
    }
    void Show(bool autoInit = true) {
        // Must be set before activation, because the component reads it when it starts; the frame
        // afterwards lets that happen.
        snap->isAutoInit = autoInit;
        scroll->GetGameObject()->SetActive(true);
        Frames(1);
    }
    /// A drag that the finger ends with the list at a normalised position.
    void ReleaseAt(float position) {
        PointerEventData data;
        snap->OnBeginDrag(data);
        scroll->horizontal ? scroll->SetHorizontalNormalizedPosition(position)
                           : scroll->SetVerticalNormalizedPosition(position);
        // The frames pass with the drag still on, so a component that pulled the list while it was
        // held would move it off the position.
        Frames(3);
        snap->OnEndDrag(data);
    }
    float Position() const {
        return scroll->horizontal ? scroll->HorizontalNormalizedPosition() : scroll->VerticalNormalizedPosition();
    }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<RectTransform*> pages;
    PelkCenterOnChild* snap = nullptr;
    std::vector<int> completed;
};

struct ReleaseCase {
    float at;
    int page;
};

TEST_F(PelkCenterOnChildTest, AReleaseGlidesToTheNearestOfEvenlySpacedPagesAlongTheAxisThatScrolls) {
    // Five pages lie 0.25 apart and the nearest wins: 0.6 is 0.1 from page 2 and 0.15 from page 3,
    // while 0.63 is 0.13 and 0.12 away, so it goes to page 3. The tie at 0.125 goes to the lower
    // page.
    const ReleaseCase cases[] = {{0.6f, 2}, {0.125f, 0}, {0.63f, 3}, {0.99f, 4}, {0, 0}, {0.3f, 1}};
    for (bool horizontal : {true, false}) {
        SCOPED_TRACE(horizontal ? "horizontal" : "vertical");
        scroll->horizontal = horizontal;
        scroll->vertical = !horizontal;
        Show();
        // The second pass shows the same component again, so five entries also prove that the
        // pages were not gathered twice.
        EXPECT_EQ(snap->pageArray, (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1}));
        for (const ReleaseCase& c : cases) {
            SCOPED_TRACE(c.at);
            completed.clear();
            ReleaseAt(c.at);
            // The release picks the page and reports it immediately, but the list itself moves
            // only in the frames that follow.
            EXPECT_NEAR(Position(), c.at, 1e-5f) << "still while the finger holds it";
            EXPECT_FALSE(snap->isDrag);
            EXPECT_EQ(snap->GetCurrentPageIndex(), c.page);
            EXPECT_EQ(completed, std::vector<int>{c.page});
            Frames(60);
            EXPECT_NEAR(Position(), 0.25f * static_cast<float>(c.page), 1e-3f);
        }
        scroll->GetGameObject()->SetActive(false);
    }
}

TEST_F(PelkCenterOnChildTest, PagesAreTheActiveChildrenGatheredOnceEachInChildOrder) {
    pages[1]->GetGameObject()->SetActive(false);
    Show(false);
    EXPECT_FALSE(snap->isInit);
    EXPECT_EQ(snap->GetTotalPages(), 0);
    snap->Init();
    // The repeated call must not add the pages a second time.
    snap->Init();
    EXPECT_EQ(snap->GetTotalPages(), 4);
    ASSERT_EQ(snap->items.size(), 4u);
    EXPECT_EQ(snap->items[0], pages[0]);
    EXPECT_EQ(snap->items[1], pages[2]);
    // Page i of n sits at i / (n - 1), so four active pages lie a third apart.
    EXPECT_EQ(snap->pageArray, (std::vector<float>{0, 1 / 3.0f, 2 / 3.0f, 1}));

    // A page shown later joins at the end when the array is built again.
    pages[1]->GetGameObject()->SetActive(true);
    // Pages already gathered keep their places, so the order becomes 0, 2, 3, 4, 1 rather than
    // child order.
    snap->InitPageArray();
    ASSERT_EQ(snap->items.size(), 5u);
    EXPECT_EQ(snap->items[4], pages[1]);

    for (size_t i = 1; i < pages.size(); ++i) engine->DestroyImmediate(pages[i]->GetGameObject());
    // The list still points to the destroyed pages, so it has to be emptied before it is built
    // again.
    snap->items.clear();
    snap->InitPageArray();
    // With one page, i / (n - 1) would divide by zero, so this case needs its own answer of 0.
    EXPECT_EQ(snap->pageArray, std::vector<float>{0}) << "a single page sits at the start";
}

TEST_F(PelkCenterOnChildTest, StepsStopAtTheEndsAndTellNobody) {
    Show();
    snap->ToLeft();
    EXPECT_EQ(snap->GetCurrentPageIndex(), 0);
    // The last 4 repeats because a step past the final page leaves index and target alone.
    for (int expected : {1, 2, 3, 4, 4}) {
        snap->ToRight();
        EXPECT_EQ(snap->GetCurrentPageIndex(), expected);
        EXPECT_FLOAT_EQ(snap->targetPagePosition, 0.25f * static_cast<float>(expected));
    }
    snap->ToLeft();
    EXPECT_EQ(snap->GetCurrentPageIndex(), 3);
    snap->SetCurrentPageIndex(1);
    EXPECT_EQ(snap->GetCurrentPageIndex(), 1);
    Frames(60);
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0.25f, 1e-3f);
    // Steps and direct selection do not call onMoveComplete, even after the glide has ended.
    EXPECT_TRUE(completed.empty());

    ExpectLoggedError expected("is not one of its 5 pages");
    log::Capture capture;
    // The values just outside 0 to 4. Each is refused with an error, and index and target stay at
    // page 1.
    for (int outside : {-1, 5}) snap->SetCurrentPageIndex(outside);
    EXPECT_EQ(capture.Count("is not one of its 5 pages"), 2);
    EXPECT_EQ(snap->GetCurrentPageIndex(), 1);
    EXPECT_FLOAT_EQ(snap->targetPagePosition, 0.25f);
}

TEST_F(PelkCenterOnChildTest, WithoutPagesADragEndsQuietly) {
    for (RectTransform* page : pages) page->GetGameObject()->SetActive(false);
    // Setup completes even though it finds no active page.
    Show();
    EXPECT_TRUE(snap->isInit);
    // There is no nearest page to pick, so the release must neither index an empty list nor report
    // a page.
    ReleaseAt(0.7f);
    EXPECT_FALSE(snap->isDrag);
    EXPECT_TRUE(completed.empty());
    Frames(60);
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0, 1e-3f) << "an empty list glides to its start";
}

TEST_F(PelkCenterOnChildTest, AFingerSwipeSnapsOnceItLifts) {
    scroll->vertical = false;
    Show();
    // Starting at 50, five steps of 50 take the finger to -200, past the view's edge at -100; the
    // drag goes on following it.
    Vector2 at = Screen({50, 0});
    Finger(TouchPhase::Began, at);
    for (int i = 0; i < 5; ++i) {
        at.x -= 50;
        Finger(TouchPhase::Moved, at);
    }
    EXPECT_TRUE(snap->isDrag);
    float released = scroll->HorizontalNormalizedPosition();
    EXPECT_NEAR(released, 0.25f, 0.02f); // 200 of the 800 it can scroll, less the step that began the drag
    Finger(TouchPhase::Ended, at);
    EXPECT_EQ(completed, std::vector<int>{1});
    Frames(60);
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0.25f, 1e-3f);
}

} // namespace
} // namespace umbra::test
