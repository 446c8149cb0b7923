/*
 * Owns the loaded tables and a map of modules by name. RegisterDataModule loads the tables first,
 * since each module takes them in its constructor, and each module gets OnRegister once it is in
 * the map and OnUnregister before it leaves.
 */
#include "game/tables/DataModuleManger.h"

#include "engine/core/ProcessState.h"
#include "game/tables/ActorDataModule.h"
#include "game/tables/EnemyDataModule.h"
#include "game/tables/LanguageDataModule.h"
#include "game/tables/LevelDataModule.h"
#include "game/tables/TaskDataModule.h"

namespace {

// The bool exists only so that the reset hook is registered during static initialisation.
[[maybe_unused]] const bool tablesDroppedWithEachRun = umbra::ProcessState::Register(
    "the loaded tables", umbra::ResetAt::StartAndEnd, [] { DataModuleManger::localModelManager.reset(); });

} // namespace

void DataModuleManger::RegisterDataModule() {
    localModelManager = std::make_unique<LocalModels::LocalModelManager>();
    auto& tables = *localModelManager;
    Register(std::make_shared<EnemyDataModule>(tables));
    Register(std::make_shared<ActorDataModule>(tables));
    Register(std::make_shared<LevelDataModule>(tables));
    Register(std::make_shared<LanguageDataModule>(tables));
    Register(std::make_shared<TaskDataModule>(tables));
}

void DataModuleManger::Register(const std::shared_ptr<DataModuleBase>& module) {
    const std::string name = module->GetName();
    // The old module is told before it is overwritten, while the map still holds it.
    if (auto found = dmDic.find(name); found != dmDic.end()) found->second->OnUnregister();
    dmDic[name] = module;
    module->OnRegister();
}

// Matches by name, not by identity: passing another object of the same name removes the registered
// one.
void DataModuleManger::Unregister(const DataModuleBase& module) {
    auto found = dmDic.find(module.GetName());
    if (found == dmDic.end()) return;
    const auto registered = found->second; // keeps the module alive through its own OnUnregister
    registered->OnUnregister();
    dmDic.erase(module.GetName());
}

void DataModuleManger::ClearAll() {
    // Runs in name order, not in registration order. OnUnregister must not add or remove modules
    // here, as that could invalidate the loop's iterator.
    for (const auto& [name, module] : dmDic)
        module->OnUnregister();
    dmDic.clear();
}
