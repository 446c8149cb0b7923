/*
 * Plays finger touches against buttons and checks which of them report a click and how they are
 * tinted. MakeButton gives each button a listener that appends its name to the shared list of
 * clicks, so a test taps and then compares that list. Touches are sent either as a whole with Tap
 * or phase by phase with Finger, after Screen has turned a canvas point into a screen point. The
 * list grows through a test unless the test clears it.
 */
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/LoggedErrors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace umbra {
namespace {

class EventSystemTest : public test::UiFixture {
protected:
    /// A button with an image, counting its clicks by name.
    Button* MakeButton(const std::string& name, RectTransform* parent, Vector2 at) {
        RectTransform* rect = MakeImage(name, parent, {100, 50}, at);
        auto* button = rect->GetGameObject()->AddComponent<Button>();
        // The name is captured by value because the parameter is gone when the click comes; the
        // list is reached through the fixture, which must outlive the listener.
        button->onClick.AddListener([this, name] { clicks.push_back(name); });
        return button;
    }
    std::vector<std::string> clicks;
};

struct TapCase {
    const char* name;
    Vector2 at; // canvas point
    // Empty when the tap must not click anything.
    std::vector<std::string> clicked;
};

TEST_F(EventSystemTest, TapsReachOnlyTheTopmostTarget) {
    RectTransform* low = MakeCanvas("low", 0);
    RectTransform* high = MakeCanvas("high", 5);
    // Made after the higher canvas but drawn below it.
    RectTransform* lowest = MakeCanvas("lowest", -1);
    MakeButton("under", low, {0, 0});
    MakeButton("over", low, {0, 0}); // a later sibling draws over an earlier one
    MakeButton("covered", low, {0, 200});
    MakeImage("panel", high, {300, 100}, {0, 200}); // a plain image still takes the touch
    MakeButton("highButton", high, {0, -200});
    MakeButton("lowButton", lowest, {0, -200});
    Button* withLabel = MakeButton("withLabel", low, {200, 0});
    // The label has no button of its own and covers the middle of its parent, so a tap there hits
    // the label first and has to be passed up to the button.
    MakeImage("label", withLabel->GetRectTransform(), {60, 20});
    RectTransform* quiet = MakeImage("quiet", low, {100, 50}, {0, 200});
    quiet->GetGameObject()->GetComponent<Image>()->raycastTarget = false;

    const TapCase cases[] = {
        {"later sibling over the earlier", {0, 0}, {"over"}},
        {"a panel of a higher canvas blocks the button below", {0, 200}, {}},
        {"higher sorting order wins", {0, -200}, {"highButton"}},
        {"a child's graphic clicks its button", {200, 0}, {"withLabel"}},
        {"empty space", {-300, 500}, {}},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Names left from the previous case would otherwise count in this one.
        clicks.clear();
        Tap(Screen(c.at));
        EXPECT_EQ(clicks, c.clicked);
    }
}

TEST_F(EventSystemTest, ClickNeedsTheLiftOnTheSameButton) {
    RectTransform* canvas = MakeCanvas("canvas");
    MakeButton("left", canvas, {-150, 0});
    MakeButton("right", canvas, {150, 0});
    Finger(TouchPhase::Began, Screen({-150, 0}));
    Finger(TouchPhase::Moved, Screen({150, 0}));
    // The finger goes down on one button and up on the other: neither may click, neither the one
    // pressed nor the one under the lift.
    Finger(TouchPhase::Ended, Screen({150, 0}));
    EXPECT_TRUE(clicks.empty());
    Finger(TouchPhase::Began, Screen({-150, 0}));
    Finger(TouchPhase::Canceled, Screen({-150, 0}));
    EXPECT_TRUE(clicks.empty()) << "a cancelled finger does not click";
    Finger(TouchPhase::Began, Screen({-150, 0}));
    Finger(TouchPhase::Moved, Screen({-140, 5})); // a wobble inside the button still clicks
    Finger(TouchPhase::Ended, Screen({-140, 5}));
    // Comparing the whole list also proves that the two earlier gestures added nothing.
    EXPECT_EQ(clicks, std::vector<std::string>{"left"});
}

TEST_F(EventSystemTest, ListenersCanBeRemovedOneByOneOrAll) {
    RectTransform* canvas = MakeCanvas("canvas");
    Button* button = MakeButton("button", canvas, {0, 0});
    int second = 0;
    ListenerId secondId = button->onClick.AddListener([&] { ++second; });
    // Declared before the listener that uses it, which captures it by reference and reads it only
    // when clicked, after the assignment below has stored the real id.
    ListenerId selfRemoving = 0;
    selfRemoving = button->onClick.AddListener([&] { button->onClick.RemoveListener(selfRemoving); });
    Tap(Screen({0, 0}));
    EXPECT_EQ(second, 1);
    // Three listeners were attached, counting the one from MakeButton; the third took itself off
    // during the call without keeping the others from running.
    EXPECT_EQ(button->onClick.ListenerCount(), 2) << "the listener removed itself";
    EXPECT_TRUE(button->onClick.RemoveListener(secondId));
    // Removing the same id again finds nothing and returns false.
    EXPECT_FALSE(button->onClick.RemoveListener(secondId));
    Tap(Screen({0, 0}));
    EXPECT_EQ(second, 1);
    // The listener from MakeButton was never removed, so it has counted both taps.
    EXPECT_EQ(clicks.size(), 2u);
    button->onClick.RemoveAllListeners();
    Tap(Screen({0, 0}));
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(EventSystemTest, FailingListenerIsLoggedAndTheOthersRun) {
    RectTransform* canvas = MakeCanvas("canvas");
    Button* button = MakeButton("button", canvas, {0, 0});
    button->onClick.AddListener([] { throw std::runtime_error("broken handler"); });
    int after = 0;
    button->onClick.AddListener([&] { ++after; });
    // Has to exist before the tap, as the error is logged while the click is being handled.
    test::ExpectLoggedError expected("broken handler");
    Tap(Screen({0, 0}));
    EXPECT_EQ(after, 1);
    // The listener added before the failing one ran as well as the one added after it.
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(EventSystemTest, NonInteractableButtonIgnoresClicksAndShowsDisabled) {
    RectTransform* canvas = MakeCanvas("canvas");
    Button* button = MakeButton("button", canvas, {0, 0});
    auto* image = button->GetGameObject()->GetComponent<Image>();
    image->color = {1, 0.5f, 0, 1};
    // Without a fade the tint is in place as soon as the state changes, so the colours can be
    // compared without waiting for frames.
    button->colors.fadeDuration = 0;
    button->SetInteractable(false);
    Tap(Screen({0, 0}));
    EXPECT_TRUE(clicks.empty());
    const Color disabled = button->colors.disabledColor;
    EXPECT_EQ(image->color, (Color{disabled.r, 0.5f * disabled.g, 0, disabled.a})) << "the tint multiplies the own colour";
    button->SetInteractable(true);
    // The own colour comes back exactly: a tint is worked out from it afresh and does not build up
    // over state changes.
    EXPECT_EQ(image->color, (Color{1, 0.5f, 0, 1}));
    Tap(Screen({0, 0}));
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(EventSystemTest, TintFollowsPressAndFades) {
    RectTransform* canvas = MakeCanvas("canvas");
    Button* button = MakeButton("button", canvas, {0, 0});
    auto* image = button->GetGameObject()->GetComponent<Image>();
    button->colors.fadeDuration = 0.1f;
    Finger(TouchPhase::Began, Screen({0, 0}));
    EXPECT_EQ(button->CurrentSelectionState(), Selectable::SelectionState::Pressed);
    // Red still above its pressed value means that the fade has not ended yet, although the state
    // has already changed.
    EXPECT_GT(image->color.r, button->colors.pressedColor.r) << "halfway through the fade";
    Frames(5);
    // Since the tint multiplies the image's own colour, this direct comparison relies on the image
    // keeping its default colour; a coloured image would need the product.
    EXPECT_EQ(image->color, button->colors.pressedColor);
    Finger(TouchPhase::Ended, Screen({0, 0}));
    Frames(5);
    EXPECT_EQ(button->CurrentSelectionState(), Selectable::SelectionState::Normal);
    EXPECT_EQ(image->color, button->colors.normalColor);
}

} // namespace
} // namespace umbra
