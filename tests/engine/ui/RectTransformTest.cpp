/*
 * Checks how UI rectangles get their place and size from anchors, pivots, offsets and their
 * parents, and how canvases scale, sort and map screen points. The tests build a small hierarchy,
 * change an input, then compare positions, corners or counters with values worked out by hand. On
 * an overlay canvas world units are screen pixels, so expectations can be written directly for a
 * 720 × 1280 screen centred on (360, 640). Screen size and the canvas list belong to the current
 * CanvasSystem, which tests call directly when a layout pass must run before the next check.
 */
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

namespace umbra {
namespace {

// The expected numbers lean on the defaults of a new RectTransform: anchors and pivot in the
// centre, so an untouched child of a canvas sits at (360, 640). Changing those defaults shifts
// results in tests that never mention anchors.
class RectTransformTest : public test::EngineFixture {
protected:
    /// A screen-covering canvas whose scaler follows the width of a 720 × 1280 reference.
    RectTransform* MakeCanvas(int sortingOrder = 0) {
        GameObject* object = GameObject::Create("Canvas");
        object->AddComponent<RectTransform>();
        object->AddComponent<CanvasScaler>();
        Canvas* canvas = object->AddComponent<Canvas>();
        canvas->sortingOrder = sortingOrder;
        // The cast relies on the RectTransform added above having become the object's transform,
        // so it has to come after that AddComponent call.
        return static_cast<RectTransform*>(object->GetTransform());
    }
    static RectTransform* MakeRect(const char* name, Transform* parent) {
        GameObject* object = GameObject::Create(name, parent);
        return object->AddComponent<RectTransform>();
    }
    /// The world rectangle spanned by the corners: on an overlay canvas, screen pixels.
    static Rect WorldRect(const RectTransform* rect) {
        // Corners run clockwise from the lower left, so 0 and 2 are opposite and their difference
        // is the size. That works for upright rectangles only: after a quarter turn anticlockwise
        // corner 2 lies to the left of corner 0 and the width would come out negative.
        auto corners = rect->GetWorldCorners();
        return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
    }
    static void ExpectRect(const Rect& actual, const Rect& expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-3f);
        EXPECT_NEAR(actual.y, expected.y, 1e-3f);
        EXPECT_NEAR(actual.width, expected.width, 1e-3f);
        EXPECT_NEAR(actual.height, expected.height, 1e-3f);
    }
};

// One hierarchy is built once and then measured on both screens, so the second pass also proves
// that rectangles follow a screen change without being set up again. It covers a fixed corner, a
// stretched panel, and two children placed against that panel rather than the canvas.
TEST_F(RectTransformTest, AnchorsAndPivotsPlaceElementsOnTwoScreens) {
    RectTransform* canvas = MakeCanvas();
    RectTransform* corner = MakeRect("topRight", canvas);
    corner->SetAnchorMin({1, 1});
    corner->SetAnchorMax({1, 1});
    corner->SetPivot({1, 1});
    corner->SetSizeDelta({100, 50});
    corner->SetAnchoredPosition({-20, -30});
    RectTransform* panel = MakeRect("stretched", canvas);
    panel->SetAnchorMin({0, 0});
    panel->SetAnchorMax({1, 1});
    // With the anchors on opposite corners, the offsets are insets from the parent's edges: 10
    // left and right, 20 top and bottom, which leaves 700 × 1240 of a 720 × 1280 canvas.
    panel->SetOffsetMin({10, 20});
    panel->SetOffsetMax({-10, -20});
    RectTransform* bottom = MakeRect("bottomCentre", panel);
    bottom->SetAnchorMin({0.5f, 0});
    bottom->SetAnchorMax({0.5f, 0});
    bottom->SetPivot({0.5f, 0});
    bottom->SetSizeDelta({200, 80});
    bottom->SetAnchoredPosition({0, 40});
    RectTransform* band = MakeRect("topBand", panel);
    band->SetAnchorMin({0, 1});
    band->SetAnchorMax({1, 1});
    band->SetPivot({0.5f, 1});
    // On a stretched axis the size delta is added to the anchor span, so the width is 700 - 100 =
    // 600. On y both anchors are at the top, so 60 is the height itself.
    band->SetSizeDelta({-100, 60});

    struct Case {
        int width, height;
        Rect corner, panel, bottom, band; // in screen pixels
    } cases[] = {
        // The reference screen: one canvas unit is one pixel.
        {720, 1280, {600, 1200, 100, 50}, {10, 20, 700, 1240}, {260, 60, 200, 80}, {60, 1200, 600, 60}},
        // A taller phone at 1.5 pixels a unit: the canvas is 720 × 1560 units, so top anchors move up.
        {1080, 2340, {900, 2220, 150, 75}, {15, 30, 1050, 2280}, {390, 90, 300, 120}, {90, 2220, 900, 90}},
    };
    // The corner rectangle on the taller phone: its right edge is 1080 - 20 × 1.5 = 1050 and its
    // width 100 × 1.5 = 150, so x is 900. Its top is 2340 - 30 × 1.5 = 2295, less a height of 75,
    // so y is 2220.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        CanvasSystem::Current().SetScreenSize(c.width, c.height);
        ExpectRect(WorldRect(corner), c.corner);
        ExpectRect(WorldRect(panel), c.panel);
        ExpectRect(WorldRect(bottom), c.bottom);
        ExpectRect(WorldRect(band), c.band);
        // Authored values survive the change of screen.
        EXPECT_EQ(corner->AnchoredPosition(), Vector2(-20, -30));
        EXPECT_EQ(panel->OffsetMin(), Vector2(10, 20));
        EXPECT_EQ(panel->OffsetMax(), Vector2(-10, -20));
    }
}

// Local coordinates start at the pivot. A pivot of (0.25, 1) on a 40 × 20 rectangle leaves a
// quarter of the width, 10, to its left and the whole height below it, so the local rectangle
// begins at (-10, -20).
TEST_F(RectTransformTest, PivotIsTheOriginOfTheLocalRectAndCorners) {
    RectTransform* canvas = MakeCanvas();
    RectTransform* rect = MakeRect("rect", canvas);
    rect->SetSizeDelta({40, 20});
    rect->SetPivot({0.25f, 1});
    ExpectRect(rect->GetRect(), {-10, -20, 40, 20});
    auto corners = rect->GetLocalCorners();
    EXPECT_EQ(corners[0], Vector3(-10, -20, 0)); // lower left
    EXPECT_EQ(corners[1], Vector3(-10, 0, 0));   // upper left
    EXPECT_EQ(corners[2], Vector3(30, 0, 0));    // upper right
    EXPECT_EQ(corners[3], Vector3(30, -20, 0));  // lower right
    // Changing the pivot keeps the anchored position, so the rectangle moves around the same point.
    EXPECT_EQ(rect->AnchoredPosition(), Vector2(0, 0));
    ExpectRect(WorldRect(rect), {350, 620, 40, 20});
}

// The local position is derived from the anchor point, while the anchored position is what stays
// fixed. The child's anchor is the parent's lower right corner, (100, -50) from the parent's
// centre, and adding (-5, 5) gives (95, -45). At 300 × 200 that corner is (150, -100), hence (145,
// -95).
TEST_F(RectTransformTest, ParentResizeKeepsAnchoredPositionAndMovesTheChild) {
    RectTransform* canvas = MakeCanvas();
    RectTransform* parent = MakeRect("parent", canvas);
    parent->SetSizeDelta({200, 100});
    RectTransform* child = MakeRect("child", parent);
    child->SetAnchorMin({1, 0});
    child->SetAnchorMax({1, 0});
    child->SetSizeDelta({10, 10});
    child->SetAnchoredPosition({-5, 5});
    EXPECT_EQ(Vector2(child->LocalPosition()), Vector2(95, -45));

    parent->SetSizeDelta({300, 200});
    EXPECT_EQ(child->AnchoredPosition(), Vector2(-5, 5));
    EXPECT_EQ(Vector2(child->LocalPosition()), Vector2(145, -95));
    // The child's centre is at (360 + 145, 640 - 95), and half its size of 10 comes off each axis
    // to reach the lower left corner.
    ExpectRect(WorldRect(child), {360 + 140, 640 - 100, 10, 10});
}

TEST_F(RectTransformTest, MovesThatBypassTheRectangleAreReadBackAsAnchoredPosition) {
    RectTransform* canvas = MakeCanvas();
    RectTransform* rect = MakeRect("moved", canvas);
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    // A tween or a world placement writes the plain transform.
    rect->SetPosition({100, 200, 0});
    EXPECT_EQ(rect->AnchoredPosition(), Vector2(100, 200));
    // A resize of the parent then keeps it as the anchored position, measured in the old rectangle.
    canvas->SetSizeDelta({1000, 1000});
    EXPECT_EQ(rect->AnchoredPosition(), Vector2(100, 200));
    EXPECT_NEAR(rect->Position().x, 360 - 500 + 100, 1e-3f);
    EXPECT_NEAR(rect->Position().y, 640 - 500 + 200, 1e-3f);
    CanvasSystem::Current().UpdateLayout(); // fits the canvas to the screen again
    EXPECT_NEAR(rect->Position().x, 100, 1e-3f);
    EXPECT_NEAR(rect->Position().y, 200, 1e-3f);
}

// The two values of SetParent's second argument keep different things. False keeps the anchored
// position, so the item moves to the same spot in its new parent; true keeps the world rectangle
// and recomputes the anchored position.
TEST_F(RectTransformTest, ReparentingWithoutKeepingWorldPlacementKeepsAnchors) {
    RectTransform* canvas = MakeCanvas();
    RectTransform* small = MakeRect("small", canvas);
    small->SetSizeDelta({100, 100});
    RectTransform* large = MakeRect("large", canvas);
    large->SetSizeDelta({400, 300});
    RectTransform* item = MakeRect("item", small);
    item->SetAnchorMin({0, 1});
    item->SetAnchorMax({0, 1});
    item->SetPivot({0, 1});
    item->SetSizeDelta({20, 20});
    item->SetAnchoredPosition({5, -5});

    item->SetParent(large, false);
    EXPECT_EQ(item->AnchoredPosition(), Vector2(5, -5));
    // The large parent's upper left corner is (160, 790). The item's top left is 5 in and 5 down
    // from there, and its height of 20 brings the lower edge to 765.
    ExpectRect(WorldRect(item), {360 - 200 + 5, 640 + 150 - 25, 20, 20});

    // Keeping the world placement turns it into a new anchored position.
    Rect before = WorldRect(item);
    item->SetParent(small, true);
    ExpectRect(WorldRect(item), before);
    // The item's top left stays at (165, 785) while the small parent's upper left corner is (310,
    // 690), so the anchored position becomes (-145, 95).
    EXPECT_EQ(item->AnchoredPosition(), Vector2(5 - 200 + 50, -5 + 150 - 50));
}

TEST_F(RectTransformTest, TemplatesCarryRectanglesThroughLoadingAndCloning) {
    WriteAsset("Prefab/UI/Item/Row.json", R"({
        "name": "Row",
        "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                        "sizeDelta": [-40, 90], "anchoredPosition": [0, -10]}],
        "children": [{"name": "lblName",
                      "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1],
                                      "pivot": [0, 0.5], "sizeDelta": [200, 0], "anchoredPosition": [12, 0]}]}]
    })");
    GameObject* original = Resources::LoadTemplate("Prefab/UI/Item/Row");
    ASSERT_NE(original, nullptr);
    RectTransform* canvas = MakeCanvas();
    // The template is checked through a clone placed under the canvas, so loading, copying and
    // resolving against a real parent all have to preserve the rectangle.
    GameObject* row = engine->Instantiate(original, canvas);
    auto* rect = dynamic_cast<RectTransform*>(row->GetTransform());
    ASSERT_NE(rect, nullptr);
    auto* label = dynamic_cast<RectTransform*>(rect->Find("lblName"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(rect->SizeDelta(), Vector2(-40, 90));
    EXPECT_EQ(label->Pivot(), Vector2(0, 0.5f));
    // The row is stretched across the canvas less 40, so 680 wide from x = 20. Its top is 10 below
    // the screen's top and it is 90 tall, which puts its lower edge at 1180. The label starts 12
    // further right and takes its height from the row.
    ExpectRect(WorldRect(rect), {20, 1280 - 100, 680, 90});
    ExpectRect(WorldRect(label), {32, 1280 - 100, 200, 90});
}

// Blending happens on logarithms, so opposite ratios cancel. At 1440 × 640 the width ratio is 2
// and the height ratio 0.5: their logarithms average to 0, giving a scale of 1, where a plain
// average would give 1.25. The scaler is used without an object or canvas, so a plain TEST is
// enough.
TEST(CanvasScalerTest, BlendsWidthAndHeightInLogSpace) {
    struct Case {
        ScaleMode mode;
        float match;
        int width, height;
        float scale;
    } cases[] = {
        {ScaleMode::ScaleWithScreenSize, 0, 1440, 1280, 2},
        {ScaleMode::ScaleWithScreenSize, 1, 1440, 1280, 1},
        {ScaleMode::ScaleWithScreenSize, 0.5f, 1440, 1280, std::sqrt(2.0f)},
        {ScaleMode::ScaleWithScreenSize, 0.5f, 1440, 640, 1},
        {ScaleMode::ScaleWithScreenSize, 7, 720, 2560, 2}, // a match past 1 is clamped
        {ScaleMode::ConstantPixelSize, 0, 1440, 2560, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.match << " " << c.width << "x" << c.height);
        CanvasScaler scaler;
        scaler.uiScaleMode = c.mode;
        scaler.matchWidthOrHeight = c.match;
        // Every case sets the factor, but only the ConstantPixelSize case may return it; the
        // others show that it does not leak into ScaleWithScreenSize.
        scaler.scaleFactor = 1.5f;
        EXPECT_NEAR(scaler.ScaleFor(c.width, c.height), c.scale, 1e-5f);
    }
}

// Maps pointer positions into local coordinates and back, once on an overlay canvas with no camera
// and once on a canvas held in front of a tilted camera. The rotations matter: code that merely
// subtracted the rectangle's position would fail both.
TEST_F(RectTransformTest, ScreenPointsMapIntoRectanglesOfOverlayAndCameraCanvases) {
    RectTransform* overlay = MakeCanvas();
    RectTransform* button = MakeRect("btn", overlay);
    button->SetSizeDelta({100, 40});
    button->SetLocalEulerAngles({0, 0, 90}); // turned a quarter: 40 wide, 100 tall on the screen

    GameObject* eye = GameObject::Create("UICamera");
    eye->GetTransform()->SetPosition({0, 50, -30});
    eye->GetTransform()->SetEulerAngles({30, 20, 0});
    Camera* camera = eye->AddComponent<Camera>();
    RectTransform* world = MakeCanvas();
    Canvas* cameraCanvas = world->GetGameObject()->GetComponent<Canvas>();
    cameraCanvas->renderMode = RenderMode::ScreenSpaceCamera;
    cameraCanvas->worldCamera = camera;
    cameraCanvas->planeDistance = 10;
    // The fields above are plain assignments, so a layout pass follows to put the canvas before
    // the camera prior to mapping points.
    CanvasSystem::Current().UpdateLayout();
    RectTransform* panel = MakeRect("panel", world);
    panel->SetAnchorMin({0, 0});
    panel->SetAnchorMax({0.5f, 0.5f});
    panel->SetPivot({0, 0});
    panel->SetSizeDelta({0, 0}); // the lower left quarter of the screen

    struct Case {
        const RectTransform* rect;
        const Camera* camera;
        Vector2 screen;
        bool inside;
        Vector2 local;
    } cases[] = {
        {button, nullptr, {360, 640}, true, {0, 0}},
        {button, nullptr, {360 - 15, 640 + 45}, true, {45, 15}},
        {button, nullptr, {360 + 30, 640}, false, {0, -30}},
        {panel, camera, {0, 0}, true, {0, 0}},
        {panel, camera, {180, 320}, true, {180, 320}},
        {panel, camera, {400, 100}, false, {400, 100}},
    };
    // Finding a local point and being inside are separate answers, so the first call must succeed
    // even for points outside the rectangle. For the turned button, the screen offset (30, 0)
    // becomes local (0, -30), beyond its half height of 20. For the panel, x = 400 is past its
    // width of 360.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rect->GetGameObject()->Name() << " " << c.screen.x << "," << c.screen.y);
        Vector2 local;
        ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(c.rect, c.screen, c.camera, local));
        EXPECT_NEAR(local.x, c.local.x, 0.05f);
        EXPECT_NEAR(local.y, c.local.y, 0.05f);
        EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(c.rect, c.screen, c.camera), c.inside);
        // And back: the local point lands where the pointer is.
        Vector2 back = RectTransformUtility::WorldToScreenPoint(c.camera, c.rect->TransformPoint({local, 0}));
        EXPECT_NEAR(back.x, c.screen.x, 0.05f);
        EXPECT_NEAR(back.y, c.screen.y, 0.05f);
    }
}

// The conversion reports failure when the pointer's ray does not meet the rectangle's plane:
// either the plane is behind the camera, or it runs parallel to the ray. The camera keeps its
// default placement at the origin, looking along positive z. A null rectangle contains no point.
TEST_F(RectTransformTest, ScreenPointMissesARectangleSeenEdgeOnOrFromBehind) {
    GameObject* eye = GameObject::Create("UICamera");
    Camera* camera = eye->AddComponent<Camera>();
    RectTransform* canvas = MakeCanvas();
    RectTransform* rect = MakeRect("rect", canvas);
    rect->SetPosition({0, 0, -10}); // behind the camera
    Vector2 local;
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, {360, 640}, camera, local));
    rect->SetPosition({0, 0, 10});
    rect->SetEulerAngles({0, 90, 0}); // edge-on
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, {360, 640}, camera, local));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(nullptr, {0, 0}, nullptr));
}

// The canvas with the higher order is created first, so creation order alone would fail the sort.
// A nested canvas is left out of the sorted list and reports its root's order until
// overrideSorting is set; then its own 100 counts and it comes last.
TEST_F(RectTransformTest, NestedCanvasesSortWithTheirParentUnlessTheyOverride) {
    RectTransform* low = MakeCanvas(5);
    RectTransform* high = MakeCanvas(1);
    GameObject* nested = GameObject::Create("nested", low);
    nested->AddComponent<RectTransform>();
    Canvas* inner = nested->AddComponent<Canvas>();
    inner->sortingOrder = 100;
    Canvas* lowCanvas = low->GetGameObject()->GetComponent<Canvas>();
    Canvas* highCanvas = high->GetGameObject()->GetComponent<Canvas>();

    EXPECT_EQ(inner->RootCanvas(), lowCanvas);
    EXPECT_EQ(inner->EffectiveSortingOrder(), 5);
    EXPECT_EQ(CanvasSystem::Current().SortedCanvases(), (std::vector<Canvas*>{highCanvas, lowCanvas}));

    inner->overrideSorting = true;
    EXPECT_EQ(inner->EffectiveSortingOrder(), 100);
    EXPECT_EQ(CanvasSystem::Current().SortedCanvases(), (std::vector<Canvas*>{highCanvas, lowCanvas, inner}));
    // A nested canvas takes its root's screen mode and scale, whatever its own fields say.
    inner->renderMode = RenderMode::ScreenSpaceCamera;
    EXPECT_EQ(inner->EffectiveRenderMode(), RenderMode::ScreenSpaceOverlay);
    EXPECT_EQ(inner->EventCamera(), nullptr);
}

// Counts each kind of notification separately, so a test can tell a missing call from a repeated
// one.
class DimensionRecorder : public UIBehaviour {
public:
    void OnRectTransformDimensionsChange() override { ++own; }
    void OnChildRectTransformDimensionsChange(RectTransform&) override { ++children; }
    void OnTransformChildrenChanged() override { ++structure; }
    int own = 0, children = 0, structure = 0;
};

TEST_F(RectTransformTest, BehavioursHearOfSizeChangesOnlyWhenTheSizeChanges) {
    RectTransform* canvas = MakeCanvas();
    RectTransform* parent = MakeRect("parent", canvas);
    auto* parentRecorder = parent->GetGameObject()->AddComponent<DimensionRecorder>();
    // The child is created outside the hierarchy and attached after the recorder exists, so that
    // the attachment itself is counted.
    RectTransform* child = GameObject::Create("child")->AddComponent<RectTransform>();
    child->SetParent(parent, false);
    EXPECT_EQ(parentRecorder->structure, 1);
    child->SetAnchorMin({0, 0});
    child->SetAnchorMax({1, 1});
    // Added after the anchors are set, so the child's counter starts clean. The parent's recorder
    // was already listening while they changed, hence the reset below.
    auto* childRecorder = child->GetGameObject()->AddComponent<DimensionRecorder>();
    parentRecorder->children = 0;

    parent->SetSizeDelta({300, 300}); // the stretched child grows with it
    EXPECT_EQ(parentRecorder->own, 1);
    EXPECT_EQ(childRecorder->own, 1);
    EXPECT_EQ(parentRecorder->children, 1);

    parent->SetAnchoredPosition({50, 50}); // a move is no change of size
    // Writing the same size again must not notify either, nor may the layout pass that follows.
    parent->SetSizeDelta({300, 300});
    CanvasSystem::Current().UpdateLayout();
    EXPECT_EQ(parentRecorder->own, 1);
    EXPECT_EQ(childRecorder->own, 1);

    child->SetParent(canvas, false);
    EXPECT_EQ(parentRecorder->structure, 2);
}

} // namespace
} // namespace umbra
