#pragma once
// Returns its pooled object to the pool a set time after the object became active.
#include "game/frame/MonoBase.h"
#include "game/frame/TaskManager.h"

class AutoDeSpawn : public MonoBase {
public:
    float time = 0;
    std::shared_ptr<TaskManager::TaskState> task;

    void OnEnable() override;
    void OnDisable() override;

private:
    umbra::Routine DespawnLater();
};
