#pragma once
// Runs resumable routines on one hidden host object that survives scene loads, so a routine keeps running
// even when whatever started it is a plain object or gets deactivated.
#include "engine/routine/Routine.h"
#include "game/frame/MonoBase.h"

#include <functional>
#include <memory>

class TaskManager : public MonoBase {
public:
    class TaskState : public std::enable_shared_from_this<TaskState> {
    public:
        explicit TaskState(umbra::Routine routine) : coroutine(std::move(routine)) {}

        bool Running() const { return running; }
        bool Paused() const { return paused; }
        bool IsRuning() const { return running && !stopped; }

        /// Hands the routine to the host; its first step comes in the next frame.
        void Start();
        /// Ends the run; the routine is not advanced again.
        void Stop();
        void Pause() { paused = true; }
        void Unpause() { paused = false; }

        /// Called once when the run ends, with true when Stop ended it.
        std::function<void(bool manual)> Finished;

    private:
        static umbra::Routine CallWrapper(std::shared_ptr<TaskState> self);

        umbra::Routine coroutine;
        bool running = false;
        bool paused = false;
        bool stopped = false;
        friend class TaskManager;
    };

    /// The host, created on first use; absent until then or after its object was destroyed.
    static inline umbra::Ref<TaskManager> singleton;

    /// Wraps a routine in a new task and starts it when isAuto is true.
    static std::shared_ptr<TaskState> CreateTask(umbra::Routine routine, bool isAuto = true);

private:
    static TaskManager& Host();
};
