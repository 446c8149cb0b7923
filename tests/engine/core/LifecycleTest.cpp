/*
 * Checks how objects, components and scenes live and die in the engine: the order of hooks, fixed
 * steps, activation, destruction, running in the background, scene loads and cloned templates. A
 * recording component writes its hooks into one static journal, and the tests read back the
 * entries of a label. Because that journal is shared, SetUp empties it, and a test empties it
 * again just before the step it wants to see. Scene and template tests first write JSON into the
 * packaged tree and then load it, scenes by their index in the list of build scenes.
 */
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoadOperation.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/HookRecorder.h"
#include "tests/support/LoggedErrors.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

namespace umbra::test {

// Lets JSON name this component by type and fill its label. Loaded objects get the label before
// they wake, so even their Awake is found under it.
UMBRA_COMPONENT(HookRecorder) { r.Base<Behaviour>().Field("label", &HookRecorder::label); }

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class LifecycleTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The journal is static and outlives each engine, so entries of an earlier test would
        // otherwise show up in this one.
        HookRecorder::journal.clear();
    }
    // Everything made so far goes with the old engine, which is destroyed before the new one
    // starts. Call this before creating objects or taking handles.
    void RestartWithSceneLoadBudget(double seconds) {
        engine.reset();
        StartEngine({.sceneLoadBudget = seconds});
    }
    // On an active object AddComponent runs Awake and OnEnable before the label is set, so those
    // two are recorded under "?" and are missing from what Of(label) returns.
    HookRecorder* Recorded(GameObject* object, const std::string& label) {
        auto* recorder = object->AddComponent<HookRecorder>();
        recorder->label = label;
        return recorder;
    }
};

TEST_F(LifecycleTest, CreationAndEnableRunAtOnceStartBeforeTheFirstUpdateOrFixedStep) {
    GameObject* object = GameObject::Create("o");
    Recorded(object, "a");
    EXPECT_THAT(HookRecorder::journal, ElementsAre("?:Awake", "?:OnEnable"));
    HookRecorder::journal.clear();
    Frames(2);
    // The first frame gives Start, Update and LateUpdate, and the second gives FixedUpdate, Update
    // and LateUpdate.
    EXPECT_THAT(HookRecorder::Of("a"),
                ElementsAre("Start", "Update", "LateUpdate", "FixedUpdate", "Update", "LateUpdate"));
}

TEST_F(LifecycleTest, FrameRunsAsManyFixedStepsAsTheTimeNeeds) {
    Recorded(GameObject::Create("o"), "a");
    Frames(1, 0.02f);
    HookRecorder::journal.clear();
    // With a fixed step of 0.02 s, a frame of 0.05 s runs two steps and carries 0.01 s over to the
    // next.
    Frames(1, 0.05f);
    auto hooks = HookRecorder::Of("a");
    EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "FixedUpdate"), 2);
    Frames(1, 0.01f); // the half step left over plus this one make a whole step
    hooks = HookRecorder::Of("a");
    // The journal was not cleared in between, so this is the total of both frames: two steps and
    // then one.
    EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "FixedUpdate"), 3);
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesChildrenAndWakesInactiveOnesLater) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent->GetTransform());
    parent->SetActive(false);
    // The parent is off, so adding the component wakes nothing and the label is in place before
    // Awake, which is why "c" shows it later.
    HookRecorder* recorder = child->AddComponent<HookRecorder>();
    recorder->label = "c";
    EXPECT_TRUE(HookRecorder::journal.empty()) << "an inactive object does not wake";
    parent->SetActive(true);
    EXPECT_THAT(HookRecorder::Of("c"), ElementsAre("Awake", "OnEnable"));
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    // The child is already off through its parent, so turning off its own flag sends no second
    // OnDisable.
    child->SetActive(false);
    parent->SetActive(true); // the child stays inactive by itself
    EXPECT_THAT(HookRecorder::Of("c"), ElementsAre("Awake", "OnEnable", "OnDisable"));
    // A hook is sent only when the combined state changes: parent active, child active and
    // component enabled. Here the child becomes active again while the component is disabled, so
    // OnEnable waits for SetEnabled(true). Awake is not repeated.
    recorder->SetEnabled(false);
    child->SetActive(true);
    EXPECT_THAT(HookRecorder::Of("c"), ElementsAre("Awake", "OnEnable", "OnDisable"));
    recorder->SetEnabled(true);
    EXPECT_THAT(HookRecorder::Of("c"), ElementsAre("Awake", "OnEnable", "OnDisable", "OnEnable"));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndHandlesThenReadAbsent) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent->GetTransform());
    Recorded(child, "c");
    Ref<GameObject> parentRef = parent;
    Ref<HookRecorder> childRecorder = child->GetComponent<HookRecorder>();
    Frames(1);
    engine->Destroy(parent);
    EXPECT_TRUE(parentRef) << "still there until the frame ends";
    // Cleared after the call to Destroy, so both teardown hooks found below must have run during
    // the frame. The list has no Update either: an object destroyed between frames gets no further
    // step.
    HookRecorder::journal.clear();
    Frames(1);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRecorder);
    EXPECT_THAT(HookRecorder::Of("c"), ElementsAre("OnDisable", "OnDestroy"));
    // A new object may reuse the slot; the old handle must not see it.
    GameObject* newcomer = GameObject::Create("newcomer");
    // A handle must tell its old object from whatever now occupies the same slot, so it stays
    // empty instead of turning to the newcomer.
    EXPECT_NE(parentRef.Get(), newcomer);
    EXPECT_FALSE(parentRef);
}

// Switches another tree off and destroys a third as it is itself switched off.
class TearsDownOthers : public Behaviour {
public:
    Ref<GameObject> switchOff;
    Ref<GameObject> destroy;
    // Runs in the middle of the outer destruction, so both calls start a walk of another tree
    // before the first walk is finished. An unset handle is skipped.
    void OnDisable() override {
        if (switchOff) switchOff->SetActive(false);
        if (destroy) Engine::Current().DestroyImmediate(destroy.Get());
    }
};

// The walks over a tree reuse lists kept per depth; walks started from a hook of the destruction go a level
// deeper, so the rest of the tree being destroyed still has its hooks run, and so do the other trees.
TEST_F(LifecycleTest, HooksOfADestructionMaySwitchOffAndDestroyOtherTreesWithoutCuttingItShort) {
    GameObject* doomed = GameObject::Create("doomed");
    // Created ahead of d1 and d2, so that in child order both are still to be visited when this
    // one tears down the other trees.
    auto* first = GameObject::Create("first", doomed->GetTransform())->AddComponent<TearsDownOthers>();
    for (const char* label : {"d1", "d2"})
        Recorded(GameObject::Create(label, doomed->GetTransform()), label);
    GameObject* switched = GameObject::Create("switched");
    GameObject* destroyed = GameObject::Create("destroyed");
    for (const char* label : {"s1", "s2"})
        Recorded(GameObject::Create(label, switched->GetTransform()), label);
    for (const char* label : {"x1", "x2"})
        Recorded(GameObject::Create(label, destroyed->GetTransform()), label);
    // Set only after all three trees stand, since the hook acts on whatever these handles hold
    // when it runs.
    first->switchOff = switched;
    first->destroy = destroyed;
    Frames(1);
    HookRecorder::journal.clear();
    engine->DestroyImmediate(doomed);
    for (const char* label : {"d1", "d2", "x1", "x2"})
        EXPECT_THAT(HookRecorder::Of(label), ElementsAre("OnDisable", "OnDestroy")) << label;
    // This tree was switched off, not destroyed, so its objects get OnDisable alone.
    for (const char* label : {"s1", "s2"})
        EXPECT_THAT(HookRecorder::Of(label), ElementsAre("OnDisable")) << label;
}

TEST_F(LifecycleTest, AFailingHookIsLoggedAndTheOthersStillRun) {
    struct Failing : Behaviour {
        // The exception must not leave the frame: it is turned into a log line made of the hook,
        // the object's name and the exception's text.
        void Update() override { throw std::runtime_error("boom"); }
    };
    GameObject::Create("bad")->AddComponent<Failing>();
    Recorded(GameObject::Create("good"), "g");
    ExpectLoggedError expected("Update of 'bad' failed: boom");
    Frames(1);
    // Looks for Update alone, because the same frame records other hooks of the object too.
    auto hooks = HookRecorder::Of("g");
    EXPECT_NE(std::find(hooks.begin(), hooks.end(), "Update"), hooks.end());
}

TEST_F(LifecycleTest, ApplicationMomentsReachRunningBehaviours) {
    Recorded(GameObject::Create("o"), "a");
    // Lets the behaviour start first; the clear then leaves only the application's own messages in
    // the journal.
    Frames(1);
    HookRecorder::journal.clear();
    engine->SendApplicationPause(true);
    engine->SendApplicationPause(false);
    engine->SendApplicationFocus(false);
    engine->SendApplicationQuit();
    EXPECT_THAT(HookRecorder::Of("a"), ElementsAre("Pause(true)", "Pause(false)", "Focus(false)", "Quit"));
}

// A service that stays on screen over the background, as the advert simulator's overlay does.
struct FrameWitness final : EngineService {
    // Takes part in the input and render phases only, the two that go on running in the
    // background.
    static constexpr ServiceRanks Ranks{.input = rank::Fingers, .render = rank::OverlayDrawing};
    // Sums the real frame time, which keeps its value while the game's own delta time is zero.
    void OnInput() override { realTime += Engine::Current().RealDeltaTime(); }
    void OnRender() override { ++drawn; }
    double realTime = 0;
    int drawn = 0;
};

TEST_F(LifecycleTest, InTheBackgroundFramesRunOnlyInputAndDrawingAndTheGameTimeHolds) {
    auto& witness = engine->Service<FrameWitness>();
    Recorded(GameObject::Create("o"), "a");
    Frames(1);
    HookRecorder::journal.clear();
    // Assigns into the service itself through the reference, which drops what the first frame
    // added to both totals.
    witness = {};
    const double before = engine->Now();
    engine->EnterBackground();
    engine->EnterBackground();
    Frames(10);
    EXPECT_THAT(HookRecorder::Of("a"), ElementsAre("Focus(false)", "Pause(true)"))
        << "no step of the game runs, and a second entry sends nothing";
    EXPECT_EQ(engine->Now(), before);
    EXPECT_EQ(engine->DeltaTime(), 0);
    // Ten frames of 0.02 s make 0.2 s of real time, none of which reaches the game's clock.
    EXPECT_NEAR(witness.realTime, 10 * 0.02, 1e-6);
    EXPECT_EQ(witness.drawn, 10);

    HookRecorder::journal.clear();
    engine->ReturnToForeground();
    engine->ReturnToForeground();
    Frames(1);
    // Coming back mirrors going away: focus is lost before the pause and regained after it. The
    // second return sends nothing.
    EXPECT_THAT(HookRecorder::Of("a"),
                ElementsAre("Pause(false)", "Focus(true)", "FixedUpdate", "Update", "LateUpdate"));
    // Only the one frame since the return is added; the 0.2 s spent in the background are not
    // caught up.
    EXPECT_NEAR(engine->Now(), before + 0.02, 1e-9) << "time runs again from the first frame back";
}

TEST_F(LifecycleTest, KeepAliveObjectsSurviveASceneLoadAndOthersAreDestroyed) {
    WriteAsset("Scenes/Next.json", R"({"name": "Next", "objects": [
        {"name": "fresh", "components": [{"type": "HookRecorder", "label": "fresh"}]}]})");
    engine->SetBuildScenes({"Scenes/Next"});
    GameObject* kept = GameObject::Create("kept");
    Recorded(kept, "kept");
    engine->DontDestroyOnLoad(kept);
    // Held by handle rather than by pointer, because the load destroys the object and the check
    // afterwards must be able to see that.
    Ref<GameObject> dropped = GameObject::Create("dropped");
    Ref<GameObject> keptRef = kept;

    ASSERT_TRUE(engine->LoadScene(0));
    // The swap is complete when LoadScene returns; no frame has to run before the old objects are
    // gone.
    EXPECT_FALSE(dropped);
    ASSERT_TRUE(keptRef);
    EXPECT_EQ(keptRef->GetScene(), engine->KeepAliveScene());
    // The first Awake and OnEnable of this object were recorded under "?", before it had its
    // label, so anything found here would come from the load.
    EXPECT_THAT(HookRecorder::Of("kept"), IsEmpty()) << "a kept object is neither disabled nor woken again";
    EXPECT_THAT(HookRecorder::Of("fresh"), ElementsAre("Awake", "OnEnable"));
    EXPECT_EQ(engine->ActiveScene()->Name(), "Next");
}

TEST_F(LifecycleTest, AsynchronousSceneLoadReportsGrowingProgressAndSwapsAtTheEnd) {
    // A budget of zero builds one root per frame, which spreads the load over enough frames to
    // watch it.
    RestartWithSceneLoadBudget(0);
    WriteAsset("Scenes/Big.json", R"({"name": "Big", "objects": [{"name": "a"}, {"name": "b"}, {"name": "c"}]})");
    engine->SetBuildScenes({"Scenes/Big"});
    Ref<GameObject> old = GameObject::Create("old");
    auto load = engine->LoadSceneAsync(0);
    ASSERT_TRUE(load);
    std::vector<float> progress;
    while (!load->IsDone()) {
        Frames(1);
        progress.push_back(load->Progress());
        // Ends the test if the load never finishes, instead of looping without end.
        ASSERT_LT(progress.size(), 20u);
    }
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // Three roots need five frames at this budget: one for reading, three for the roots and one
    // for the swap.
    EXPECT_GT(progress.size(), 3u) << "reading, each root and the swap take frames of their own";
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    EXPECT_FALSE(old);
    EXPECT_NE(engine->Find("b"), nullptr);
}

struct LoadBudgetCase {
    const char* name;
    double budget;
    // One entry for each frame until the load is done, so the length also fixes how many frames it
    // takes.
    std::vector<float> progressByFrame;
};

class SceneLoadBudgetTest : public LifecycleTest, public testing::WithParamInterface<LoadBudgetCase> {};

// Reading takes a tenth, building the roots eight tenths and the swap the rest.
TEST_P(SceneLoadBudgetTest, ProgressCountsTheRootsBuiltSoFar) {
    RestartWithSceneLoadBudget(GetParam().budget);
    WriteAsset("Scenes/Four.json",
               R"({"objects": [{"name": "a"}, {"name": "b"}, {"name": "c"}, {"name": "d"}]})");
    engine->SetBuildScenes({"Scenes/Four"});
    Ref<GameObject> old = GameObject::Create("old");
    auto load = engine->LoadSceneAsync(0);
    std::vector<float> progress;
    // The cap of ten frames ends a load that hangs; the comparison below then fails on the length
    // of the list.
    while (!load->IsDone() && progress.size() < 10) {
        // Checked before the frame, because the last frame makes the swap and takes the old scene
        // away.
        EXPECT_TRUE(old) << "the old scene stays until the swap";
        Frames(1);
        progress.push_back(load->Progress());
    }
    // Pointwise also demands equal lengths, so a frame too many or too few fails as well.
    EXPECT_THAT(progress, testing::Pointwise(testing::FloatEq(), GetParam().progressByFrame));
    EXPECT_FALSE(old);
    EXPECT_NE(engine->Find("d"), nullptr);
}

// With four roots each one adds 0.8 / 4 = 0.2, so after reading at 0.1 the values are 0.3, 0.5,
// 0.7 and 0.9, and the swap brings 1. A budget of 60 s builds all four in one frame, from 0.1 to
// 0.9, but reading and the swap still take a frame each.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneLoadBudgetTest,
    testing::Values(LoadBudgetCase{"NoBudgetBuildsOneRootAFrame", 0, {0.1f, 0.3f, 0.5f, 0.7f, 0.9f, 1}},
                    LoadBudgetCase{"AnAmpleBudgetBuildsThemAllInOneFrame", 60, {0.1f, 0.9f, 1}}),
    [](const testing::TestParamInfo<LoadBudgetCase>& c) { return std::string(c.param.name); });

TEST_F(LifecycleTest, ASceneWhoseObjectsAreNotAListFailsAndKeepsTheCurrentOne) {
    // The file is valid JSON and only its shape is wrong, so the failure comes after parsing and
    // still has to come before the old scene is touched.
    WriteAsset("Scenes/Odd.json", R"({"objects": {"name": "a"}})");
    engine->SetBuildScenes({"Scenes/Odd"});
    Ref<GameObject> old = GameObject::Create("old");
    ExpectLoggedError expected("objects are not a list");
    EXPECT_FALSE(engine->LoadScene(0));
    EXPECT_TRUE(old);
}

TEST_F(LifecycleTest, AMissingSceneFailsAndKeepsTheCurrentOne) {
    engine->SetBuildScenes({"Scenes/Absent"});
    Ref<GameObject> old = GameObject::Create("old");
    ExpectLoggedError missing("Scenes/Absent");
    // Both expectations are open at once, and each waits for a different line: the first from the
    // scene whose file is absent, the second from the index outside the list.
    ExpectLoggedError unknownIndex("no scene has build index 5");
    EXPECT_FALSE(engine->LoadScene(0));
    EXPECT_TRUE(old);
    // An unknown index gives no operation at all, so callers must test the result before asking
    // for progress.
    EXPECT_EQ(engine->LoadSceneAsync(5), nullptr);
}

// A reference registered through a getter and setter would resolve into a temporary after the
// template is read and survive a clone unremapped, so registering one does not compile.
template <class V>
concept RegistrableAsProperty = requires(ComponentRegistration<HookRecorder>& r) {
    // Only asks whether the call would compile; nothing is registered.
    r.template Property<V>("field", std::declval<V (*)(const HookRecorder&)>(),
                           std::declval<void (*)(HookRecorder&, V)>());
};
static_assert(RegistrableAsProperty<float> && RegistrableAsProperty<std::vector<std::string>>);
// A reference inside a vector is refused just like a bare one, so the check has to look into
// containers.
static_assert(!RegistrableAsProperty<Ref<Transform>> && !RegistrableAsProperty<std::vector<Ref<GameObject>>>);

TEST_F(LifecycleTest, InstantiateClonesATemplateAndRemapsReferencesInsideIt) {
    struct Pointer : Behaviour {
        Ref<GameObject> target;
        Ref<HookRecorder> recorder;
    };
    // A static local is initialised once per process, so repeating the test in the same run does
    // not register the name twice.
    static bool registered = RegisterComponent<Pointer>("LifecycleTestPointer", [](ComponentRegistration<Pointer>& r) {
        r.Base<Behaviour>().Field("target", &Pointer::target).Field("recorder", &Pointer::recorder);
    });
    ASSERT_TRUE(registered);
    // Both references name "Eye", and the type of the field decides what they become: the child
    // object for target and its HookRecorder for recorder.
    WriteAsset("Prefab/Thing.json", R"({"name": "Thing", "tag": "Enemy", "rotation": [0, 90, 0],
        "components": [{"type": "LifecycleTestPointer", "target": {"ref": "Eye"}, "recorder": {"ref": "Eye"}}],
        "children": [{"name": "Eye", "position": [0, 1, 0], "active": false,
                      "components": [{"type": "HookRecorder", "label": "eye"}]}]})");
    GameObject* original = Resources::LoadTemplate("Prefab/Thing");
    ASSERT_NE(original, nullptr);
    EXPECT_TRUE(HookRecorder::journal.empty()) << "templates never wake";

    // Without a position and rotation the copy keeps those of the template, here the 90 degrees
    // about y. The second copy is given its own and ends up at x = 3.
    GameObject* first = engine->Instantiate(original);
    GameObject* second = engine->Instantiate(original, {3, 0, 0}, math::Euler({0, 0, 0}));
    for (GameObject* copy : {first, second}) {
        auto* pointer = copy->GetComponent<Pointer>();
        ASSERT_NE(pointer, nullptr);
        // Each copy must point at its own Eye. A reference copied as it stands would still lead to
        // the template's child.
        EXPECT_EQ(pointer->target.Get(), copy->GetTransform()->Find("Eye")->GetGameObject());
        EXPECT_EQ(pointer->recorder.Get(), pointer->target->GetComponent<HookRecorder>());
        EXPECT_EQ(copy->Tag(), "Enemy");
        EXPECT_EQ(copy->Name(), "Thing(Clone)");
        // The child's own inactive flag is cloned too, and Find above reaches it although it is
        // switched off.
        EXPECT_FALSE(pointer->target->ActiveSelf());
    }
    EXPECT_NEAR(first->GetTransform()->EulerAngles().y, 90, 1e-3);
    EXPECT_NEAR(second->GetTransform()->Position().x, 3, 1e-5);
    EXPECT_EQ(Resources::LoadTemplate("Prefab/Thing"), original) << "loaded once";
    EXPECT_EQ(Resources::LoadTemplate("Prefab/Missing"), nullptr);
}

// What the code does not know is named and passed over; the rest of the template stands.
TEST_F(LifecycleTest, UnknownComponentsAndFieldsAreReportedAndTheRestLoads) {
    WriteAsset("Prefab/Odd.json", R"({"name": "Odd", "components": [{"type": "NoSuchType"},
        {"type": "HookRecorder", "label": "kept", "bogus": 1}], "children": [{"name": "Eye"}]})");
    // The message leads with the template's path and the object's name, so that a bad entry can be
    // found in its file.
    ExpectLoggedError expected("Prefab/Odd: Odd: unknown component type 'NoSuchType'");
    // Must exist before the load, as it is searched afterwards for the line about the unknown
    // field.
    log::Capture capture;
    GameObject* odd = Resources::LoadTemplate("Prefab/Odd");
    ASSERT_NE(odd, nullptr);
    EXPECT_TRUE(capture.Contains("Prefab/Odd: Odd: HookRecorder has no field 'bogus'"));
    ASSERT_NE(odd->GetComponent<HookRecorder>(), nullptr);
    // The known field of the same component is still read, and so is the child that follows the
    // bad entries.
    EXPECT_EQ(odd->GetComponent<HookRecorder>()->label, "kept");
    EXPECT_EQ(odd->GetTransform()->ChildCount(), 1);
}

} // namespace
} // namespace umbra::test
