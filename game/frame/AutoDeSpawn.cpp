#include "game/frame/AutoDeSpawn.h"

#include "engine/core/ComponentRegistry.h"
#include "game/frame/PoolManager.h"

UMBRA_COMPONENT(AutoDeSpawn) { r.Base<umbra::Behaviour>().Field("time", &AutoDeSpawn::time); }

void AutoDeSpawn::OnEnable() { task = TaskManager::CreateTask(DespawnLater(), true); }

void AutoDeSpawn::OnDisable() {
    if (task) task->Stop();
    task = nullptr;
}

umbra::Routine AutoDeSpawn::DespawnLater() {
    // The routine runs on the task host, so it must not outlive this behaviour's object.
    umbra::Ref<AutoDeSpawn> self = this;
    co_yield umbra::Wait::Seconds(time);
    if (!self) co_return;
    self->task = nullptr;
    PoolManager::Despawn(self->GetGameObject());
}
