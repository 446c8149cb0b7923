#include "game/frame/TaskManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/memory/BlockPool.h"

using umbra::Routine;
using umbra::Wait;

UMBRA_COMPONENT(TaskManager) { r.Base<umbra::Behaviour>(); }

TaskManager& TaskManager::Host() {
    if (!singleton) {
        umbra::GameObject* object = umbra::GameObject::Create("TaskManager");
        umbra::Engine::Current().DontDestroyOnLoad(object);
        singleton = object->AddComponent<TaskManager>();
    }
    return *singleton;
}

std::shared_ptr<TaskManager::TaskState> TaskManager::CreateTask(Routine routine, bool isAuto) {
    Host();
    // A task per order a guard is given: its state and count come from recycled blocks.
    auto task = std::allocate_shared<TaskState>(umbra::blockpool::Allocator<TaskState>{}, std::move(routine));
    if (isAuto) task->Start();
    return task;
}

void TaskManager::TaskState::Start() {
    running = true;
    Host().StartRoutine(CallWrapper(shared_from_this()));
}

void TaskManager::TaskState::Stop() {
    stopped = true;
    running = false;
}

// The wrapper holds the task alive while the host runs it, even when the caller dropped its handle.
Routine TaskManager::TaskState::CallWrapper(std::shared_ptr<TaskState> self) {
    co_yield Wait::Frame();
    while (self->running) {
        if (self->paused) {
            co_yield Wait::Frame();
        } else if (self->coroutine.Step()) {
            co_yield self->coroutine.Current();
        } else {
            self->running = false;
        }
    }
    if (self->Finished) self->Finished(self->stopped);
}
