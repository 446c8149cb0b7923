/*
 * Runs the view manager and the GameTool helpers against small JSON templates written into the
 * packaged tree, and checks what opening, stacking, closing and failed loading leave behind. The
 * recording views append their lifecycle calls to one shared journal, which tests compare to see
 * what ran and in which order. The fixture starts an engine, empties the journal and writes three
 * standard templates before a test body runs. A test that needs another shape must overwrite a
 * template before it first opens that class, because a loaded view is kept and reused. The colour
 * parser is tested at the end without any fixture.
 */
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/GameConfig.h"
#include "game/ui/view/CanvasOrderInView.h"
#include "game/ui/view/EffectOrderInView.h"
#include "game/ui/view/GameToolView.h"
#include "tests/game/ui/view/ViewFixture.h"

#include "engine/core/ComponentRegistry.h"
#include "tests/support/LoggedErrors.h"

#include <gtest/gtest.h>

#include <optional>

// Views of the tests: they note every moment a view lives through. They sit in a namespace of their own
// to show that the manager keys views, and finds their templates, by registered name, which the
// namespace does not change.
namespace recorded_views {

// Base of the test views. Only InitView forwards to UIBase, and it does so before noting itself;
// the other four overrides replace the base behaviour with a journal entry.
class RecordingView : public UIBase {
public:
    // One list serves all the view classes, so calls on different views keep their relative order.
    // Being static it outlives a test, which is why SetUp has to clear it.
    static inline std::vector<std::string> journal;
    void InitView() override {
        UIBase::InitView();
        Note("InitView");
    }
    void OnActive() override { Note("OnActive"); }
    void OnDisActive() override { Note("OnDisActive"); }
    void Open() override { Note("Open"); }
    void Close() override { Note("Close"); }

protected:
    // The entry starts with the instance's name rather than the class name, so a view loaded from
    // the ViewA template notes "ViewA(Clone):Open".
    void Note(const char* moment) { journal.push_back(ViewName() + ":" + moment); }
};
class ViewA : public RecordingView {};
class ViewB : public RecordingView {};
class ViewMax : public RecordingView {};
class ViewBare : public RecordingView {};
class ViewHome : public RecordingView {};
// Registered below but given no template, so opening it fails at the asset lookup.
class ViewNeverWritten : public RecordingView {};
// Left out of the registrations below on purpose: opening it has to fail before a template can
// even be looked for.
class ViewNeverRegistered : public RecordingView {};

UMBRA_COMPONENT(RecordingView) { r.Base<UIBase>(); }
UMBRA_COMPONENT(ViewA) { r.Base<RecordingView>(); }
UMBRA_COMPONENT(ViewB) { r.Base<RecordingView>(); }
UMBRA_COMPONENT(ViewMax) { r.Base<RecordingView>(); }
UMBRA_COMPONENT(ViewBare) { r.Base<RecordingView>(); }
UMBRA_COMPONENT(ViewHome) { r.Base<RecordingView>(); }
UMBRA_COMPONENT(ViewNeverWritten) { r.Base<RecordingView>(); }

} // namespace recorded_views

using namespace recorded_views;

namespace umbra::test {
namespace {

class UIManagerTest : public ViewFixture {
protected:
    // The base SetUp must come first: it starts the engine and hands the manager a root to place
    // views under.
    void SetUp() override {
        ViewFixture::SetUp();
        RecordingView::journal.clear();
        WriteView("ViewA");
        WriteView("ViewB");
        // The empty name makes the root object take the class name; the last argument sets
        // isMaxLayer, which puts this view on the fixed top layer.
        WriteView("ViewMax", "[]", true, "", true);
    }
    /// The run's manager; each test's engine starts a new one, so it is looked up, never kept.
    static UIManager& Manager() { return UIManager::getInstance(); }

    // Reads through the view's Canvas, so it must not be given a view loaded without one, such as
    // ViewBare.
    static int OrderOf(UIBase* view) { return view->Canvas->sortingOrder; }
    /// Runs a script of "A", "B", "M" (open) and "-A", "-B", "-M" (close).
    void Run(const std::vector<std::string>& script) {
        // The first character tells opening from closing and the last one names the view, so "-A"
        // gives '-' and 'A', while "A" gives 'A' for both. A step must not be empty.
        for (const std::string& step : script) {
            bool close = step[0] == '-';
            char which = step.back();
            // Open returns a view and Close returns nothing; the cast to void gives both arms of
            // the conditional the same type.
            if (which == 'A') close ? Manager().Close<ViewA>() : (void)Manager().Open<ViewA>();
            if (which == 'B') close ? Manager().Close<ViewB>() : (void)Manager().Open<ViewB>();
            if (which == 'M') close ? Manager().Close<ViewMax>() : (void)Manager().Open<ViewMax>();
        }
    }
};

struct OrderCase {
    const char* name;
    std::vector<std::string> script;
    int a, b, max; // expected sorting orders; 0 where that view was never loaded
};

TEST_F(UIManagerTest, OpenStacksEachNewlyOpenedViewAboveTheOpenOnes) {
    // A view that is not already the open top gets the top's order plus 50, and the first one gets
    // 50. So A, B, A gives 50, 100 and then 100 + 50 = 150, while reopening B on top leaves it at
    // 100. A max-layer view takes 9999 whatever is below it, and an ordinary view opened over it
    // gets 9999 + 50 = 10049.
    const OrderCase cases[] = {
        {"first view", {"A"}, 50, 0, 0},
        {"second view over an open first", {"A", "B"}, 50, 100, 0},
        {"reopening the top view keeps its order", {"A", "B", "B"}, 50, 100, 0},
        {"reopening a view below the top climbs over it", {"A", "B", "A"}, 150, 100, 0},
        {"a closed view climbs when reopened", {"A", "B", "-A", "A"}, 150, 100, 0},
        {"closed views do not count", {"A", "B", "-B", "B"}, 50, 100, 0},
        {"all closed starts again at 50", {"A", "B", "-A", "-B", "B"}, 50, 50, 0},
        {"max layer sits at 9999", {"A", "M"}, 50, 0, 9999},
        {"an ordinary view over a max-layer one", {"M", "A"}, 10049, 0, 9999},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The loop variable refers into the array, so comparing addresses singles out the first
        // case, for which the test framework has already run SetUp. Later cases need a new engine,
        // because loaded views and their orders would otherwise carry over. The framework's own
        // TearDown ends the last case.
        if (&c != cases) { // a fresh run per case
            TearDown();
            SetUp();
        }
        Run(c.script);
        // GetView gives null for a class that was never loaded, which becomes the 0 of the table.
        // A closed view is still found and reports the order it last had.
        auto order = [](UIBase* view) { return view ? OrderOf(view) : 0; };
        EXPECT_EQ(order(Manager().GetView<ViewA>()), c.a);
        EXPECT_EQ(order(Manager().GetView<ViewB>()), c.b);
        EXPECT_EQ(order(Manager().GetView<ViewMax>()), c.max);
    }
}

TEST_F(UIManagerTest, OnATieTheFirstLoadedOpenViewIsTheTop) {
    ViewA* a = Manager().Open<ViewA>();
    ViewB* b = Manager().Open<ViewB>();
    // Opening gave A 50 and B 100; raising A by hand creates a tie that this sequence of opens
    // would not produce.
    a->Canvas->sortingOrder = 100;
    UIBase* top = nullptr;
    EXPECT_EQ(Manager().GetMaxOrder(top), 100);
    EXPECT_EQ(top, a);
    Manager().Close<ViewA>();
    // A's canvas still holds 100, but a closed view is not considered, so B is now the top.
    EXPECT_EQ(Manager().GetMaxOrder(top), 100);
    EXPECT_EQ(top, b);
}

TEST_F(UIManagerTest, AViewLivesThroughItsMomentsInOrderAndIsLoadedOnce) {
    ViewA* first = Manager().Open<ViewA>();
    Manager().Close<ViewA>();
    ViewA* second = Manager().Open<ViewA>();
    EXPECT_EQ(first, second);
    EXPECT_EQ(Manager().listView.size(), 1u);
    EXPECT_EQ(first->GetTransform()->Parent(), uiRoot);
    EXPECT_EQ(first->ViewName(), "ViewA(Clone)");
    // The second Open adds OnActive and Open but no InitView, since the instance is reused. On
    // closing, OnDisActive is noted before Close.
    EXPECT_EQ(RecordingView::journal,
              (std::vector<std::string>{"ViewA(Clone):InitView", "ViewA(Clone):OnActive", "ViewA(Clone):Open",
                                        "ViewA(Clone):OnDisActive", "ViewA(Clone):Close", "ViewA(Clone):OnActive",
                                        "ViewA(Clone):Open"}));
}

TEST_F(UIManagerTest, LoadViewPlacesUnderTheGivenParentWithoutOrderingOrShowingAgain) {
    Transform* holder = engine->CreateGameObject("Holder")->GetTransform();
    // Loading alone registers the view, so GetView finds it, but it skips what Open adds: the
    // order stays 0 and the journal has no Open entry.
    ViewA* view = Manager().LoadView<ViewA>(holder);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetTransform()->Parent(), holder);
    EXPECT_EQ(OrderOf(view), 0);
    EXPECT_EQ(Manager().GetView<ViewA>(), view);
    EXPECT_EQ(RecordingView::journal, (std::vector<std::string>{"ViewA(Clone):InitView", "ViewA(Clone):OnActive"}));
}

TEST_F(UIManagerTest, CloseRunsTheViewsCloseThenTheCallbackExactlyOnce) {
    Manager().Open<ViewA>();
    int calls = 0;
    Manager().Close<ViewA>([&] {
        ++calls;
        RecordingView::journal.push_back("callback");
    });
    // Closes again without a callback: the one given before must have been dropped after its call,
    // or the count would reach 2.
    Manager().Close<ViewA>();
    EXPECT_EQ(calls, 1);
    // Looks at the last three entries only. Open and the first Close have written enough before
    // them for the iterator arithmetic to stay inside the journal.
    EXPECT_EQ(std::vector<std::string>(RecordingView::journal.end() - 3, RecordingView::journal.end()),
              (std::vector<std::string>{"ViewA(Clone):Close", "callback", "ViewA(Clone):Close"}));
    EXPECT_FALSE(Manager().GetView<ViewA>()->GetGameObject()->ActiveSelf());
}

TEST_F(UIManagerTest, ClosingAClassNeverLoadedDropsItsCallback) {
    bool called = false;
    // Closing does not load the view first, so there is nothing to close and nobody to call back.
    Manager().Close<ViewB>([&] { called = true; });
    EXPECT_FALSE(called);
    EXPECT_TRUE(Manager().listView.empty());
}

TEST_F(UIManagerTest, CloseAllKeepsTheMainScreenAndClosesEveryOtherViewEvenHiddenOnes) {
    // The root object is named MainUI although its class is ViewHome; this is the view expected to
    // stay open through OnCloseAll.
    WriteView("ViewHome", "[]", true, "MainUI");
    ViewHome* home = Manager().Open<ViewHome>();
    Manager().Open<ViewA>();
    Manager().Open<ViewB>();
    Manager().Close<ViewB>();
    // A callback left on a hidden view fires when everything is closed.
    bool pending = false;
    Manager().GetView<ViewB>()->CloseCallBack = [&] { pending = true; };
    RecordingView::journal.clear();
    Manager().OnCloseAll();
    EXPECT_TRUE(home->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(Manager().GetView<ViewA>()->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(pending);
    // ViewB was hidden already, so it gets Close without a second OnDisActive. The main screen
    // adds no entry at all.
    EXPECT_EQ(RecordingView::journal, (std::vector<std::string>{"ViewA(Clone):OnDisActive", "ViewA(Clone):Close",
                                                                "ViewB(Clone):Close"}));
}

TEST_F(UIManagerTest, AMissingTemplateIsAnErrorAndRegistersNothing) {
    // Both expectations stay in place for the whole test: the first covers the two template
    // failures, the second the class without a registration.
    ExpectLoggedError missing("资源名：");
    ExpectLoggedError unregistered("ViewNeverRegistered' is not registered");
    log::Capture capture;
    EXPECT_EQ(Manager().Open<ViewNeverWritten>(), nullptr);
    EXPECT_TRUE(capture.Contains("找不到资源文件错误！！！资源名：ViewNeverWritten"));
    // A template whose root carries another view class is as good as missing.
    WriteAsset("Prefab/UI/View/ViewB.json", R"({"name": "ViewB", "components": [{"type": "ViewA"}]})");
    EXPECT_EQ(Manager().Open<ViewB>(), nullptr);
    EXPECT_TRUE(capture.Contains("资源名：ViewB"));
    // A class that never registered has no name to look its template up by.
    EXPECT_EQ(Manager().Open<ViewNeverRegistered>(), nullptr);
    EXPECT_TRUE(capture.Contains("ViewNeverRegistered' is not registered"));
    // A failed load must leave no entry in either container, so a later Open of the same class
    // starts from nothing.
    EXPECT_TRUE(Manager().dicView.empty());
    EXPECT_TRUE(Manager().listView.empty());
}

TEST_F(UIManagerTest, AViewWithoutACanvasIsShownWithoutBeingOrdered) {
    WriteView("ViewBare", "[]", false);
    Manager().Open<ViewA>();
    ViewBare* bare = Manager().Open<ViewBare>();
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(bare->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(bare->Canvas);
    // A holds 50 and the view without a canvas is open too, yet B gets 100: a missing canvas is
    // passed over when the top is searched and does not stop the stacking.
    EXPECT_EQ(Manager().Open<ViewB>()->Canvas->sortingOrder, 100);
}

TEST_F(UIManagerTest, TheChildIndexHoldsTheLaterOfTwoNamesakesAndMissesCleanly) {
    // Two objects share the name lblTitle. The one under Panel has a Canvas and comes first; the
    // one directly under the root is hidden and comes later.
    WriteView("ViewA", R"([
        {"name": "Panel", "children": [{"name": "lblTitle", "components": [{"type": "Canvas"}]}]},
        {"name": "lblTitle", "active": false},
        {"name": "picIcon"}])");
    ViewA* view = Manager().Open<ViewA>();
    Transform* later = view->GetChildElement<Transform>("lblTitle");
    ASSERT_NE(later, nullptr);
    // The parent tells the namesakes apart: the later one won, although it is inactive.
    EXPECT_EQ(later->Parent(), view->GetTransform());
    // The root itself is in the index too, under its instance name.
    EXPECT_EQ(view->GetChildElement<Transform>("ViewA(Clone)"), view->GetTransform());
    // Two kinds of miss both give null: an object that exists without the wanted component, and
    // then a name that no object has.
    EXPECT_EQ(view->GetChildElement<Canvas>("picIcon"), nullptr);
    EXPECT_EQ(view->GetChildElement<Transform>("btnNothing"), nullptr);
    // FindObj follows a path from the given transform instead of the name index, so it still
    // reaches the namesake hidden by the later one. picIcon hangs under the root, not under Panel,
    // so its path fails.
    EXPECT_NE(GameTool::FindObj<Canvas>(view->GetTransform(), "Panel/lblTitle"), nullptr);
    EXPECT_EQ(GameTool::FindObj<Canvas>(view->GetTransform(), "Panel/picIcon"), nullptr);
}

TEST_F(UIManagerTest, NestedCanvasesAndEffectsFollowTheOrderOfEachOpen) {
    // Each component adds its orderInView to the order of the view's canvas. With the view at 50,
    // Popup gets 50 + 5 = 55 and the particles get 50 + 2 = 52.
    WriteView("ViewA", R"([
        {"name": "Popup", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
            {"type": "CanvasOrderInView", "canvas": {"ref": "", "component": "Canvas"}, "orderInView": 5}]},
        {"name": "Frozen", "components": [{"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 7},
            {"type": "CanvasOrderInView", "canvas": {"ref": ""}, "orderInView": 5, "IsSetOrder": false}]},
        {"name": "Sparks", "components": [
            {"type": "EffectOrderInView", "canvas": {"ref": ""}, "orderInView": 2}],
            "children": [{"name": "Burst", "components": [{"type": "ParticleSystem"}]}]}])");
    ViewA* view = Manager().Open<ViewA>();
    Frames(1); // the components start
    auto nested = [&](const char* name) { return view->GetChildElement<Canvas>(name); };
    auto sparks = [&] { return view->GetChildElement<ParticleSystem>("Burst")->SortingOrder(); };
    EXPECT_EQ(nested("Popup")->sortingOrder, 55);
    EXPECT_TRUE(nested("Popup")->overrideSorting);
    EXPECT_EQ(nested("Frozen")->sortingOrder, 55); // the start applies it whatever the switch
    EXPECT_EQ(sparks(), 52);
    Manager().Open<ViewB>();
    Manager().Close<ViewA>();
    // B holds 100, so A climbs to 150. No frame passes before the checks, so Open itself must push
    // the new order down. Frozen keeps 55 because IsSetOrder is off.
    Manager().Open<ViewA>(); // now at 150
    EXPECT_EQ(nested("Popup")->sortingOrder, 155);
    EXPECT_EQ(nested("Frozen")->sortingOrder, 55);
    EXPECT_EQ(sparks(), 152);
}

// Played by code only (trigger 1), so nothing animates until a test plays it.
std::string ScaleTween(int group, float duration = 0.2f) {
    // Returns one component as a JSON fragment without a trailing comma, so callers put the
    // separators between fragments themselves.
    return R"({"type": "TweenScale", "TriggerType": 1, "from": [0, 0, 0], "to": [1, 1, 1], "duration": )" +
           std::to_string(duration) + R"(, "TriggerGroup": )" + std::to_string(group) + "}";
}

TEST_F(UIManagerTest, AnimationsAreFoundByGroupAmongActiveObjects) {
    // Group 5 appears on A, on the inactive Hidden and on B; group 7 is only on A and group 1 only
    // on the root.
    WriteAsset("Prefab/UI/View/ViewA.json", R"({"name": "ViewA", "components": [{"type": "Canvas"}, {"type": "ViewA"},
        )" + ScaleTween(1) + R"(], "children": [
        {"name": "A", "components": [)" + ScaleTween(5) + ", " + ScaleTween(7) + R"(]},
        {"name": "Hidden", "active": false, "components": [)" + ScaleTween(5) + R"(]},
        {"name": "B", "components": [)" + ScaleTween(5) + R"(]}]})");
    ViewA* view = Manager().Open<ViewA>();
    Transform* root = view->GetTransform();
    // The components come back in template order, so a[0] is A's tween of group 5 and a[1] the one
    // of group 7.
    auto tweensOf = [&](const char* name) { return root->Find(name)->GetGameObject()->GetComponents<::Tween::TweenBase>(); };
    const std::vector<::Tween::TweenBase*> a = tweensOf("A"), b = tweensOf("B");
    // With several matches the view returns the first one in child order, here A's.
    EXPECT_EQ(view->GetTweenByGroup(5), a[0]);
    EXPECT_EQ(view->GetTweenByGroup(1), root->GetGameObject()->GetComponent<::Tween::TweenBase>());
    EXPECT_EQ(view->GetTweenByGroup(3), nullptr);
    // The overload for a transform gathers every match below it in order, but leaves out the one
    // on the inactive object.
    EXPECT_EQ(GameTool::GetTweenByGroup(root, 5), (std::vector<::Tween::TweenBase*>{a[0], b[0]}));
    EXPECT_TRUE(GameTool::GetTweenByGroup(root, 3).empty());
    EXPECT_EQ(GameTool::GetTweenByGroup<::Tween::TweenBase>(root->Find("A"), 7), a[1]);
    EXPECT_EQ(GameTool::GetTweenByGroup<::Tween::TweenBase>(root, 5), nullptr) << "only the object itself";
    // The overload for a list filters what it is given and keeps that order, so B's tween stays
    // ahead of A's.
    EXPECT_EQ(GameTool::GetTweenByGroup(std::vector<::Tween::TweenBase*>{b[0], a[1], a[0]}, 5),
              (std::vector<::Tween::TweenBase*>{b[0], a[0]}));
}

TEST_F(UIManagerTest, ACloseButtonPlaysTheCloseAnimationBackwardsThenCloses) {
    WriteAsset("Prefab/UI/View/ViewA.json", R"({"name": "ViewA", "components": [{"type": "Canvas"}, {"type": "ViewA"},
        )" + ScaleTween(GameConfig::CloseTweenGroupIndex) + "]}");
    ViewA* view = Manager().Open<ViewA>();
    view->OnBtnCloseClick<ViewA>();
    // Five frames fall inside the 0.2 seconds of the tween. Played backwards it leaves scale 1 for
    // 0, and the view has to stay active until it is done.
    Frames(5);
    EXPECT_TRUE(view->GetGameObject()->ActiveSelf());
    EXPECT_LT(view->GetTransform()->LocalScale().x, 1.0f);
    Frames(10);
    EXPECT_FALSE(view->GetGameObject()->ActiveSelf());
    EXPECT_EQ(RecordingView::journal.back(), "ViewA(Clone):Close");

    // Without a close animation the button still closes the view, at once.
    ViewB* plain = Manager().Open<ViewB>();
    log::Capture capture;
    // No frame runs before the check, so the closing must happen within this call.
    plain->OnBtnCloseClick<ViewB>();
    EXPECT_FALSE(plain->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(capture.Contains("no close animation"));
}

TEST_F(UIManagerTest, AWorldPointMapsOntoTheInterfaceWhereTheMainCameraShowsIt) {
    ViewA* view = Manager().Open<ViewA>();
    CanvasSystem::Current().UpdateLayout(); // the view's canvas covers the 720 x 1280 screen
    // The cast holds because WriteView gives each template root a RectTransform.
    auto* rect = static_cast<RectTransform*>(view->GetTransform());
    {
        // The block limits the expected error to the call made before a main camera exists; that
        // call falls back to the zero point.
        ExpectLoggedError noCamera("main camera");
        EXPECT_EQ(GameTool::WorldToUI({0, 0, 0}, rect), Vector2(0, 0));
    }
    GameObject* eye = GameObject::Create("Main Camera");
    // The tag, not the object's name, is what marks this as the main camera.
    eye->SetTag("MainCamera");
    eye->GetTransform()->SetPosition({0, 10, 0});
    eye->GetTransform()->SetEulerAngles({90, 0, 0}); // looking straight down, forward is screen-up
    Camera* camera = eye->AddComponent<Camera>();
    for (const Vector3 world : {Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(-1, 0, 3)}) {
        SCOPED_TRACE(world.x + world.z);
        Vector3 screen = camera->WorldToScreenPoint(world);
        Vector2 local = GameTool::WorldToUI(world, rect);
        // The view's rectangle is the screen with its pivot in the middle.
        EXPECT_NEAR(local.x, screen.x - 360, 0.05f);
        EXPECT_NEAR(local.y, screen.y - 640, 0.05f);
    }
    // The loop compares only with the camera's own projection. These two lines pin the directions
    // as well: world x goes right and world z goes up.
    EXPECT_GT(GameTool::WorldToUI({2, 0, 0}, rect).x, 0);
    EXPECT_GT(GameTool::WorldToUI({0, 0, 3}, rect).y, 0);
}

TEST(GameToolViewTest, HexToColorReadsFourDigitPairsAndRejectsOtherText) {
    struct Case {
        const char* hex;
        Color expected;
        bool error;
    };
    // The digits are read as red, green, blue and alpha, in either letter case: 80 is 128, hence
    // 128 / 255. Text of the wrong length or with a character that is no hex digit gives opaque
    // white and an error. The "+F" case matters because common number parsers accept a sign.
    const Case cases[] = {
        {"FF000080", {1, 0, 0, 128 / 255.0f}, false},
        {"00ff7fFF", {0, 1, 127 / 255.0f, 1}, false},
        {"FF0000", {1, 1, 1, 1}, true},
        {"FF00G080", {1, 1, 1, 1}, true},
        {"+F000080", {1, 1, 1, 1}, true},
        {"", {1, 1, 1, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        // Filled only for the cases that must fail, and held until the end of the iteration, so
        // that it covers the call below.
        std::optional<ExpectLoggedError> refused;
        if (c.error) refused.emplace("HexToColor");
        log::Capture capture;
        Color color = GameTool::HexToColor(c.hex);
        EXPECT_FLOAT_EQ(color.r, c.expected.r);
        EXPECT_FLOAT_EQ(color.g, c.expected.g);
        EXPECT_FLOAT_EQ(color.b, c.expected.b);
        EXPECT_FLOAT_EQ(color.a, c.expected.a);
        // Checks both directions: refused text must log, and accepted text must not.
        EXPECT_EQ(capture.Contains("HexToColor"), c.error);
    }
}

} // namespace
} // namespace umbra::test
