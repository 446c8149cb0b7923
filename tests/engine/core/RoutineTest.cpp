#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LoggedErrors.h"

#include <gtest/gtest.h>

#include <vector>

namespace umbra {
namespace {

using RoutineTest = test::EngineFixture;

struct Host : Behaviour {};

// Finishes when the test says so, which puts the moment of completion under its control.
class ManualOperation : public AsyncOperation {
public:
    bool done = false;
    bool IsDone() const override { return done; }
};

// Never ends by itself. The count rises before the yield, so it is already 1 when StartRoutine
// returns.
Routine Counter(int& steps, Wait wait) {
    while (true) {
        ++steps;
        co_yield wait;
    }
}

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstYieldThenOncePerFrame) {
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    int steps = 0;
    host->StartRoutine(Counter(steps, Wait::Frame()));
    EXPECT_EQ(steps, 1);
    Frames(3);
    EXPECT_EQ(steps, 4);
}

// Starting routines from inside a step grows the runner's table under the running one (a guard's pause
// ending sets an arrival watcher); the running one must come back to its own state, not the old slot's.
TEST_F(RoutineTest, ARoutineThatStartsManyOthersWhileItRunsCarriesOn) {
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    int steps = 0, spawned = 0;
    // Everything comes in as a parameter because a coroutine keeps copies of its parameters but
    // not of the lambda's captures, which would dangle once the lambda is gone.
    auto spawner = [](Host* on, int& own, int& others) -> Routine {
        ++own;
        co_yield Wait::Frame();
        for (int i = 0; i < 64; ++i)
            on->StartRoutine(Counter(others, Wait::Frame()));
        ++own;
        co_yield Wait::Frame();
        ++own;
    };
    host->StartRoutine(spawner(host, steps, spawned));
    Frames(3);
    // One step at the start, one in the first frame after the spawning loop, and one in the
    // second; by the third frame the routine has ended.
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(spawned, 64 * 3) << "each started at once, then stepped in the next two frames";
}

TEST_F(RoutineTest, WaitsSecondsOfGameTime) {
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    int steps = 0;
    host->StartRoutine(Counter(steps, Wait::Seconds(0.1f)));
    Frames(4); // 0.08 s
    EXPECT_EQ(steps, 1);
    Frames(1); // 0.10 s
    EXPECT_EQ(steps, 2);
}

TEST_F(RoutineTest, WaitsForAnOperation) {
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    auto operation = std::make_shared<ManualOperation>();
    int steps = 0;
    // The operation is shared, so the test can complete it while the routine waits on it.
    host->StartRoutine(Counter(steps, Wait::For(operation)));
    Frames(3);
    EXPECT_EQ(steps, 1);
    operation->done = true;
    Frames(1);
    EXPECT_EQ(steps, 2);
}

TEST_F(RoutineTest, StopsWhenStoppedOrWhenItsObjectIsDeactivatedOrDestroyed) {
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    int a = 0, b = 0, c = 0;
    RoutineHandle stopped = host->StartRoutine(Counter(a, Wait::Frame()));
    // The step at the start has already happened, so stopping leaves the count at 1.
    host->StopRoutine(stopped);
    Host* other = GameObject::Create("other")->AddComponent<Host>();
    other->StartRoutine(Counter(b, Wait::Frame()));
    other->GetGameObject()->SetActive(false);
    Host* doomed = GameObject::Create("doomed")->AddComponent<Host>();
    doomed->StartRoutine(Counter(c, Wait::Frame()));
    engine->Destroy(doomed->GetGameObject());
    Frames(3);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 2) << "the destroyed object's routine ran in the frame before the end-of-frame destroy";
    // Were the routine merely paused, the next two frames would raise the count.
    other->GetGameObject()->SetActive(true);
    Frames(2);
    EXPECT_EQ(b, 1) << "deactivation ends routines; it does not pause them";
}

// An owner's routines are found through their own chain, not by scanning the table, so the chain must
// stay right while slots of all owners are freed and reused in any order around it.
TEST_F(RoutineTest, EndingAnOwnersRoutinesEndsThoseAndOnlyThose) {
    Host* a = GameObject::Create("a")->AddComponent<Host>();
    Host* b = GameObject::Create("b")->AddComponent<Host>();
    Host* c = GameObject::Create("c")->AddComponent<Host>();
    auto once = [](int& steps) -> Routine {
        ++steps;
        co_yield Wait::Frame();
        ++steps;
    };
    // Interleaved: a0 b0 a1 c0 a2 b1 (b1 ends by itself after its second step).
    std::vector<int> as(3, 0), bs(2, 0), cs(3, 0);
    a->StartRoutine(Counter(as[0], Wait::Frame()));
    b->StartRoutine(Counter(bs[0], Wait::Frame()));
    RoutineHandle middle = a->StartRoutine(Counter(as[1], Wait::Frame()));
    c->StartRoutine(Counter(cs[0], Wait::Frame()));
    a->StartRoutine(Counter(as[2], Wait::Frame()));
    b->StartRoutine(once(bs[1]));
    a->StopRoutine(middle);
    Frames(1);
    // c's next routines take the slots a1 and b1 left.
    c->StartRoutine(Counter(cs[1], Wait::Frame()));
    c->StartRoutine(Counter(cs[2], Wait::Frame()));
    a->GetGameObject()->SetActive(false);
    Frames(1);
    EXPECT_EQ(as, (std::vector<int>{2, 1, 2})) << "a's routines ended with its object switched off";
    EXPECT_EQ(bs, (std::vector<int>{3, 2}));
    EXPECT_EQ(cs, (std::vector<int>{3, 2, 2}));
    c->StopAllRoutines();
    Frames(1);
    EXPECT_EQ(bs, (std::vector<int>{4, 2})) << "b's routine outlives a's and c's";
    EXPECT_EQ(cs, (std::vector<int>{3, 2, 2}));
    EXPECT_EQ(engine->Routines().Count(), 1u);
    // A routine may end its own owner's routines, itself among them, while it steps.
    std::vector<int> more(2, 0);
    auto stopper = [](Host* on, int& steps) -> Routine {
        ++steps;
        co_yield Wait::Frame();
        on->StopAllRoutines();
        ++steps;
        co_yield Wait::Frame();
        ++steps;
    };
    b->StartRoutine(Counter(more[0], Wait::Frame()));
    b->StartRoutine(stopper(b, more[1]));
    Frames(2);
    EXPECT_EQ(bs[0], 5) << "stepped before the stopper in the frame it stopped them";
    EXPECT_EQ(more, (std::vector<int>{2, 2}));
    EXPECT_EQ(engine->Routines().Count(), 0u);
    // Slots freed by all of this are taken again by a fresh owner, whose chain holds only its own.
    a->GetGameObject()->SetActive(true);
    int again = 0;
    a->StartRoutine(Counter(again, Wait::Frame()));
    b->StartRoutine(Counter(bs[1], Wait::Frame()));
    a->StopAllRoutines();
    Frames(1);
    EXPECT_EQ(again, 1);
    EXPECT_EQ(bs[1], 4);
}

// Only the object's activity ends routines: a disabled behaviour's routines go on, and one may start
// while its behaviour is disabled, so a component can switch its per-frame hooks off and still finish
// a timed sequence.
TEST_F(RoutineTest, KeepsRunningWhileItsBehaviourIsDisabled) {
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    int before = 0, during = 0;
    host->StartRoutine(Counter(before, Wait::Frame()));
    host->SetEnabled(false);
    host->StartRoutine(Counter(during, Wait::Frame()));
    Frames(2);
    // One step at the start and two frames make three, whether the routine began before or after
    // the disabling.
    EXPECT_EQ(before, 3);
    EXPECT_EQ(during, 3);
    host->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(before, 4) << "enabling again neither restarts nor doubles the routine";
}

TEST_F(RoutineTest, ARoutineMayStartManyOthersWhileItStepsAndGoOn) {
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    // Sized up front and never resized, since each routine holds a reference to its element.
    std::vector<int> started(64, 0);
    int starterSteps = 0;
    auto starter = [](Host* on, std::vector<int>& counts, int& steps) -> Routine {
        co_yield Wait::Frame();
        for (int& count : counts)
            on->StartRoutine(Counter(count, Wait::Frame()));
        ++steps;
        co_yield Wait::Frame();
        ++steps;
    };
    host->StartRoutine(starter(host, started, starterSteps));
    Frames(3);
    EXPECT_EQ(starterSteps, 2);
    // Each is started in the first frame and stepped in the second and third: 1 + 2 = 3.
    for (int count : started)
        EXPECT_EQ(count, 3);
}

TEST_F(RoutineTest, ARoutineThatFailsIsLoggedAndEnded) {
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    int after = 0;
    auto failing = [](int& count) -> Routine {
        co_yield Wait::Frame();
        throw std::runtime_error("broken step");
        ++count;
    };
    test::ExpectLoggedError expected("broken step");
    host->StartRoutine(failing(after));
    Frames(3);
    EXPECT_EQ(engine->Routines().Count(), 0u);
    EXPECT_EQ(after, 0);
}

} // namespace
} // namespace umbra
