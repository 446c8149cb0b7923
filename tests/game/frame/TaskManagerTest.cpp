/*
 * Pins down how managed routines are stepped: the first step comes with the next frame, and waits,
 * pauses, stops and failures each change what follows. Two endless routines serve as counters, so
 * a test runs some frames and reads the number of steps from an int. Finished reports an end, with
 * true after Stop and false when the routine ran out by itself.
 */
#include "game/frame/TaskManager.h"
#include "engine/core/Log.h"
#include "tests/support/GameFixture.h"
#include "tests/support/LoggedErrors.h"

#include <gtest/gtest.h>

namespace umbra::test {
namespace {

using TaskManagerTest = GameFixture;

// Counts before it yields, so N frames give N steps. It keeps a reference to the caller's counter,
// which must stay alive while frames run.
Routine CountEveryFrame(int& steps) {
    while (true) {
        ++steps;
        co_yield Wait::Frame();
    }
}

// Waits before it counts, so steps stays 0 until one whole wait has passed.
Routine CountAfterSeconds(int& steps, float seconds) {
    while (true) {
        co_yield Wait::Seconds(seconds);
        ++steps;
    }
}

TEST_F(TaskManagerTest, RunsNothingBeforeTheNextFrame) {
    int steps = 0;
    auto task = TaskManager::CreateTask(CountEveryFrame(steps), true);
    EXPECT_EQ(steps, 0);
    EXPECT_TRUE(task->Running());
    Frames(1);
    EXPECT_EQ(steps, 1);
    Frames(2);
    EXPECT_EQ(steps, 3);
}

TEST_F(TaskManagerTest, OneHostNamedTaskManagerSurvivesSceneLoadsWithItsRoutines) {
    int steps = 0;
    TaskManager::CreateTask(CountEveryFrame(steps), true);
    TaskManager::CreateTask(CountEveryFrame(steps), true);
    EXPECT_EQ(engine->FindObjectsOfType<TaskManager>().size(), 1u);
    EXPECT_EQ(TaskManager::singleton->GetGameObject()->Name(), "TaskManager");
    WriteAsset("Scenes/Next.json", R"({"objects": []})");
    engine->SetBuildScenes({"Scenes/Next"});
    ASSERT_TRUE(engine->LoadScene(0));
    Frames(2);
    // Two routines times two frames make 4; loading the scene adds no step and loses neither
    // routine.
    EXPECT_EQ(steps, 4);
}

TEST_F(TaskManagerTest, StoppingDuringAWaitPreventsEveryLaterStep) {
    int steps = 0;
    bool manual = false;
    auto task = TaskManager::CreateTask(CountAfterSeconds(steps, 0.1f), true);
    // Attaching the handler after creation is early enough even for a task started at once,
    // because nothing runs before the next frame.
    task->Finished = [&](bool m) { manual = m; };
    Frames(2);
    task->Stop();
    EXPECT_FALSE(task->IsRuning());
    Frames(20);
    EXPECT_EQ(steps, 0);
    EXPECT_TRUE(manual);
}

TEST_F(TaskManagerTest, PausingForKFramesDelaysByKFrames) {
    int paused = 0, free = 0;
    auto task = TaskManager::CreateTask(CountEveryFrame(paused), true);
    TaskManager::CreateTask(CountEveryFrame(free), true);
    Frames(2);
    task->Pause();
    EXPECT_TRUE(task->Paused());
    Frames(3);
    task->Unpause();
    Frames(2);
    EXPECT_EQ(free, 7); // stepped every frame
    // The free routine counts 2 + 3 + 2 = 7 frames and the paused one 2 + 2 = 4, so the pause
    // costs its own length and no extra frame.
    EXPECT_EQ(paused, free - 3);
}

TEST_F(TaskManagerTest, AWaitElapsedDuringAPauseIsNotRepeated) {
    int steps = 0;
    auto task = TaskManager::CreateTask(CountAfterSeconds(steps, 0.1f), true);
    Frames(2); // started, waiting since frame 2
    task->Pause();
    Frames(10); // the wait is long over
    task->Unpause();
    Frames(1);
    // One frame after the pause is enough for the step. A wait that began anew at Unpause would
    // leave steps at 0.
    EXPECT_EQ(steps, 1);
}

TEST_F(TaskManagerTest, AFinishedRoutineEndsWithItsNotification) {
    int notified = 0;
    // Starts as true, so the final false must have been written by the handler.
    bool manual = true;
    // The lambda is a temporary that is gone after this statement while its coroutine lives on.
    // That works because it captures nothing; captured values would dangle.
    auto task = TaskManager::CreateTask([]() -> Routine { co_yield Wait::Frame(); }(), true);
    task->Finished = [&](bool m) {
        ++notified;
        manual = m;
    };
    Frames(5);
    EXPECT_FALSE(task->Running());
    EXPECT_EQ(notified, 1);
    EXPECT_FALSE(manual);
}

TEST_F(TaskManagerTest, AFailingStepEndsOnlyThatRoutineAndLeavesItMarkedRunning) {
    int other = 0;
    auto failing = TaskManager::CreateTask([]() -> Routine {
        co_yield Wait::Frame();
        // Thrown on the second step, after one normal yield, so the failure strikes a routine
        // already under way.
        throw std::runtime_error("task step failed");
    }(), true);
    TaskManager::CreateTask(CountEveryFrame(other), true);
    int notified = 0;
    failing->Finished = [&](bool) { ++notified; };
    ExpectLoggedError expected("task step failed");
    Frames(4);
    EXPECT_TRUE(failing->Running());
    EXPECT_EQ(notified, 0);
    // One count for each of the 4 frames: the throw did not cost the other routine a step.
    EXPECT_EQ(other, 4);
}

TEST_F(TaskManagerTest, ATaskNotStartedAutomaticallyWaitsForStart) {
    int steps = 0;
    auto task = TaskManager::CreateTask(CountEveryFrame(steps), false);
    Frames(2);
    EXPECT_EQ(steps, 0);
    EXPECT_FALSE(task->Running());
    task->Start();
    // Start only arms the task; its first step comes with the next frame, as for a task started on
    // creation.
    EXPECT_EQ(steps, 0);
    Frames(1);
    EXPECT_EQ(steps, 1);
}

} // namespace
} // namespace umbra::test
