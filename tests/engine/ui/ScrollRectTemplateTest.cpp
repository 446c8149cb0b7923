/*
 * Loads a scrolling list from a JSON template, clones it twice under one canvas and checks that
 * the copies are independent. Each clone's references must lead to its own content, scrollbar and
 * handle, and its layout must settle on sizes the template does not state. A drag on one list then
 * has to leave the other where it was, which would fail if the clones shared a target.
 */
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

namespace umbra {
namespace {

class ScrollRectTemplateTest : public test::UiFixture {};

// A list as a view template would carry it: a scroll view over a column of rows that sizes itself, with
// a scrollbar, all referring to each other inside the template.
constexpr const char* kList = R"({"name": "List", "components": [
    {"type": "RectTransform", "sizeDelta": [200, 200]},
    {"type": "Image"},
    {"type": "ScrollRect", "content": {"ref": "Content"}, "horizontal": false, "movementType": 2,
     "inertia": false, "verticalScrollbar": {"ref": "Bar"}}],
  "children": [
    {"name": "Content", "components": [
       {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1], "sizeDelta": [200, 0]},
       {"type": "VerticalLayoutGroup", "padding": [0, 0, 10, 10], "spacing": 5, "childControlHeight": false,
        "childForceExpandHeight": false},
       {"type": "ContentSizeFitter", "verticalFit": 2}],
     "children": [
       {"name": "Row0", "components": [{"type": "RectTransform", "sizeDelta": [200, 100]}, {"type": "Image"}]},
       {"name": "Row1", "components": [{"type": "RectTransform", "sizeDelta": [200, 100]}, {"type": "Image"}]},
       {"name": "Row2", "components": [{"type": "RectTransform", "sizeDelta": [200, 100]}, {"type": "Image"},
                                       {"type": "Button", "interactable": false, "fadeDuration": 0}]},
       {"name": "Row3", "components": [{"type": "RectTransform", "sizeDelta": [200, 100]}, {"type": "Image"}]}]},
    {"name": "Bar", "components": [{"type": "RectTransform", "anchoredPosition": [110, 0], "sizeDelta": [20, 200]},
                                   {"type": "Scrollbar", "handleRect": {"ref": "Bar/Handle"}, "direction": 2}],
     "children": [{"name": "Handle", "components": [{"type": "RectTransform", "sizeDelta": [0, 0]}, {"type": "Image"}]}]}]})";

TEST_F(ScrollRectTemplateTest, ClonedListsLayOutAndScrollOnTheirOwn) {
    WriteAsset("Prefab/UI/Item/List.json", kList);
    GameObject* original = Resources::LoadTemplate("Prefab/UI/Item/List");
    ASSERT_NE(original, nullptr);
    RectTransform* canvas = MakeCanvas("canvas");
    GameObject* first = engine->Instantiate(original, canvas);
    GameObject* second = engine->Instantiate(original, canvas);
    // Raised by 400, the second list covers 300 to 500 above the canvas centre while the first
    // covers -100 to 100, so a finger at the centre touches only the first.
    second->GetComponent<RectTransform>()->SetAnchoredPosition({0, 400});
    // A frame has to pass before the checks below, so that layout has sized the content and the
    // scrollbar has followed.
    Frames(1);

    for (GameObject* list : {first, second}) {
        auto* scroll = list->GetComponent<ScrollRect>();
        ASSERT_NE(scroll, nullptr);
        auto* content = dynamic_cast<RectTransform*>(list->GetTransform()->Find("Content"));
        ASSERT_EQ(scroll->content.Get(), content) << "references point into their own clone";
        EXPECT_EQ(scroll->movementType, ScrollRect::MovementType::Clamped);
        // The template gives the content a height of 0, so 435 can only come from the layout group
        // and the fitter: padding of 10 at both ends, four rows of 100 and three gaps of 5.
        EXPECT_FLOAT_EQ(Height(*content), 10 + 4 * 100 + 3 * 5 + 10);
        EXPECT_FLOAT_EQ(Top(*dynamic_cast<RectTransform*>(content->Find("Row3"))), 10 + 3 * 105);
        Scrollbar* bar = scroll->verticalScrollbar.Get();
        ASSERT_NE(bar, nullptr);
        // Reference paths start at the template's root, even for a component further down: the
        // scrollbar on Bar names its handle as "Bar/Handle".
        EXPECT_EQ(bar->handleRect.Get(), list->GetTransform()->Find("Bar/Handle"));
        // The bar's size is the visible share of the content, 200 of 435, or about 0.46.
        EXPECT_NEAR(bar->Size(), 200.0f / 435, 1e-4f);
        EXPECT_FALSE(content->Find("Row2")->GetGameObject()->GetComponent<Button>()->Interactable());
    }

    // The step to 20 starts the drag and is not scrolled; the remaining 100 are. The content can
    // travel 435 - 200 = 235, so clamping does not shorten the result.
    Finger(TouchPhase::Began, Screen({0, 0}));
    Finger(TouchPhase::Moved, Screen({0, 20}));
    Finger(TouchPhase::Moved, Screen({0, 120}));
    Finger(TouchPhase::Ended, Screen({0, 120}));
    EXPECT_NEAR(first->GetTransform()->Find("Content")->GetComponent<RectTransform>()->AnchoredPosition().y, 100, 1e-3f);
    EXPECT_NEAR(second->GetTransform()->Find("Content")->GetComponent<RectTransform>()->AnchoredPosition().y, 0, 1e-3f);
}

} // namespace
} // namespace umbra
