// The per-frame walks reach only the behaviours whose type overrides the moment, in wake order, and stay
// sound when a hook adds, disables or destroys behaviours while the walk is under way.
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "tests/support/EngineFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace umbra::test {
namespace {

// Shared by all the behaviours here, which append "label:Hook" as they run, so its order is the
// order of the walk. It outlives each test and must be cleared between them.
std::vector<std::string> journal;

// Overrides no hook, so its mask is zero and no walk has a reason to visit it.
struct Idle : Behaviour {};

struct Walker : Behaviour {
    std::string label;
    // A one-shot action run from inside the walk, which lets a test change the set of behaviours
    // midway.
    std::function<void()> onUpdate;
    void Update() override {
        journal.push_back(label + ":Update");
        // The exchange empties the member before the call, so the action runs once and lives in a
        // temporary. It can therefore outlast the walker if the walker is destroyed by it.
        if (onUpdate) std::exchange(onUpdate, nullptr)();
    }
};

// Overrides nothing itself: the walker's Update is still its own.
struct Sprinter : Walker {};

struct Watcher : Behaviour {
    std::string label;
    void LateUpdate() override { journal.push_back(label + ":LateUpdate"); }
};

// FixedUpdate is private here, so code outside the class cannot name it to see whether it is
// overridden.
class Hidden : public Behaviour {
    void FixedUpdate() override {}
};

struct Overloaded : Behaviour {
    using Behaviour::Update;
    // Together with the using-declaration this makes the name Update stand for two functions, so
    // taking its address without a type is ambiguous.
    void Update(int) {}
};

// The mask is computed at compile time, so a wrong answer stops the build. Where the question
// cannot be settled, as for Hidden and Overloaded, the hook counts as overridden: a needless call
// to an empty hook costs little, but a missed override would never run.
static_assert(FrameHooksOf<Idle>() == 0);
static_assert(FrameHooksOf<Walker>() == UpdateHook);
static_assert(FrameHooksOf<Sprinter>() == UpdateHook, "an override inherited from a base counts");
static_assert(FrameHooksOf<Watcher>() == LateUpdateHook);
static_assert(FrameHooksOf<Hidden>() == FixedUpdateHook, "a hook that cannot be named counts as overridden");
static_assert(FrameHooksOf<Overloaded>() == UpdateHook, "an overloaded name counts as overridden");

class FrameWalkTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        journal.clear();
    }
    // T must have a label member. Objects are created active, so the order of these calls is the
    // wake order that the tests expect.
    template <class T> T* Labelled(const std::string& label) {
        auto* behaviour = GameObject::Create(label)->AddComponent<T>();
        behaviour->label = label;
        return behaviour;
    }
};

TEST_F(FrameWalkTest, EachMomentReachesTheBehavioursThatOverrideItInWakeOrder) {
    Labelled<Walker>("a");
    Labelled<Watcher>("b");
    GameObject::Create("idle")->AddComponent<Idle>();
    Labelled<Sprinter>("c");
    Labelled<Watcher>("d");
    // Every Update comes before any LateUpdate, so "c" precedes "b" although it woke later. The
    // idle object leaves no entry.
    Frames(1);
    EXPECT_THAT(journal, testing::ElementsAre("a:Update", "c:Update", "b:LateUpdate", "d:LateUpdate"));
}

// The name becomes the test's name, so it may hold only letters, digits and underscores.
struct MidWalkCase {
    const char* name;
    // What the first walker's Update does to the second walker.
    std::function<void(Engine&, Walker* second)> change;
    // The journal of the frame in which the change is made; secondFrame is that of the frame after
    // it.
    std::vector<std::string> firstFrame;
    std::vector<std::string> secondFrame;
};

// The fixture already derives from a plain test class, so the parameter comes in through
// WithParamInterface.
class FrameWalkChangeTest : public FrameWalkTest, public testing::WithParamInterface<MidWalkCase> {};

TEST_P(FrameWalkChangeTest, TakesEffectWithoutUpsettingTheWalk) {
    Walker* first = Labelled<Walker>("a");
    Walker* second = Labelled<Walker>("b");
    // A frame before the change gets both walkers started, so the change meets a walk that is
    // already settled.
    Frames(1);
    journal.clear();
    // The action fires only in the next frame, during the first walker's turn and before the
    // second's.
    first->onUpdate = [this, second] { GetParam().change(*engine, second); };
    Frames(1);
    EXPECT_EQ(journal, GetParam().firstFrame);
    journal.clear();
    Frames(1);
    EXPECT_EQ(journal, GetParam().secondFrame);
}

// A newcomer waits for the next frame and then comes last. Destroying, at once or deferred, and
// disabling all take "b" out of the walk already under way, even though a deferred destroy leaves
// the object in place until the frame ends.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrameWalkChangeTest,
    testing::Values(MidWalkCase{"AddsAWalkerThatStartsNextFrame",
                                [](Engine&, Walker*) {
                                    GameObject::Create("n")->AddComponent<Walker>()->label = "n";
                                },
                                {"a:Update", "b:Update"},
                                {"a:Update", "b:Update", "n:Update"}},
                    MidWalkCase{"DestroysTheNextOne",
                                [](Engine& e, Walker* b) { e.Destroy(b->GetGameObject()); },
                                {"a:Update"},
                                {"a:Update"}},
                    MidWalkCase{"DestroysTheNextOneAtOnce",
                                [](Engine& e, Walker* b) { e.DestroyImmediate(b->GetGameObject()); },
                                {"a:Update"},
                                {"a:Update"}},
                    MidWalkCase{"DisablesTheNextOne",
                                [](Engine&, Walker* b) { b->SetEnabled(false); },
                                {"a:Update"},
                                {"a:Update"}},
                    MidWalkCase{"DisablesAndEnablesTheNextOne",
                                [](Engine&, Walker* b) {
                                    // Going off and on within one hook must neither cost "b" its
                                    // turn nor give it two.
                                    b->SetEnabled(false);
                                    b->SetEnabled(true);
                                },
                                {"a:Update", "b:Update"},
                                {"a:Update", "b:Update"}}),
    [](const testing::TestParamInfo<MidWalkCase>& c) { return std::string(c.param.name); });

TEST_F(FrameWalkTest, WalksStayInWakeOrderWhileManyLeave) {
    // After the next frame most of these pointers dangle, so the later checks ask the engine for
    // the survivors instead.
    std::vector<Walker*> walkers;
    for (int i = 0; i < 40; ++i)
        walkers.push_back(Labelled<Walker>(std::to_string(i)));
    // Most leave, so their places are squeezed out between frames.
    for (int i = 0; i < 40; ++i)
        if (i % 5 != 0) engine->Destroy(walkers[i]->GetGameObject());
    // The 32 marked objects go at the end of this frame, leaving the eight whose index divides by
    // five. "late" therefore joins a list that has already lost them.
    Frames(1);
    Labelled<Walker>("late");
    journal.clear();
    Frames(1);
    EXPECT_THAT(journal, testing::ElementsAre("0:Update", "5:Update", "10:Update", "15:Update", "20:Update",
                                              "25:Update", "30:Update", "35:Update", "late:Update"));
    // Eight survivors and "late" make nine.
    EXPECT_EQ(engine->ActiveScene()->ObjectCount(), 9u);
    std::vector<std::string> found;
    for (Walker* walker : engine->FindObjectsOfType<Walker>())
        found.push_back(walker->label);
    EXPECT_THAT(found, testing::ElementsAre("0", "5", "10", "15", "20", "25", "30", "35", "late"))
        << "the scene keeps creation order as objects leave";
}

} // namespace

// Hidden and Overloaded need no registration because they are only examined at compile time and
// never added to an object.
UMBRA_COMPONENT(Idle) {
    r.Base<Behaviour>();
}
UMBRA_COMPONENT(Walker) {
    r.Base<Behaviour>().Field("label", &Walker::label);
}
// Names Walker as its base, where label is already registered, so the field is not repeated.
UMBRA_COMPONENT(Sprinter) {
    r.Base<Walker>();
}
UMBRA_COMPONENT(Watcher) {
    r.Base<Behaviour>().Field("label", &Watcher::label);
}

} // namespace umbra::test
