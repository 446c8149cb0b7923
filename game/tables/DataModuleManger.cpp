/*
 * Loads the tables, builds the data modules over them and keeps the modules in a map by name,
 * calling their hooks as they come and go. RegisterDataModule has to run before WhyUnplayable can
 * find the tables good. The table owner is static and separate from the map, so ClearAll empties
 * the registry but leaves the tables loaded.
 */
#include "game/tables/DataModuleManger.h"

#include "engine/core/ProcessState.h"
#include "game/tables/ActorDataModule.h"
#include "game/tables/EnemyDataModule.h"
#include "game/tables/LanguageDataModule.h"
#include "game/tables/LevelDataModule.h"
#include "game/tables/TaskDataModule.h"

namespace {

// Exists for its initializer: the table owner is static and would otherwise carry one run's tables
// into the next.
[[maybe_unused]] const bool tablesDroppedWithEachRun = umbra::ProcessState::Register(
    "the loaded tables", umbra::ResetAt::StartAndEnd, [] { DataModuleManger::localModelManager.reset(); });

template <class Row>
std::optional<std::string> WhyUnplayable(const LocalModels::Model::TableModel<Row>& table) {
    const std::string path = "Pack/ExcelData/" + std::string(Row::data_file);
    // Asked before the row count, since a table cut short can still hold some rows.
    if (!table.IsComplete()) return "the table " + path + " is missing or damaged (see the error above)";
    if (table.GetAllElements().empty()) return "the table " + path + " holds no rows";
    return std::nullopt;
}

} // namespace

std::optional<std::string> DataModuleManger::WhyUnplayable() {
    if (!localModelManager) return "the tables have not been read";
    auto& tables = *localModelManager;
    // The leading :: reaches the template above, which the member of the same name would otherwise
    // hide.
    if (auto why = ::WhyUnplayable(tables.GetActor_ItemModelInstance())) return why;
    if (auto why = ::WhyUnplayable(tables.GetEnemy_ItemModelInstance())) return why;
    return ::WhyUnplayable(tables.GetLevel_ItemModelInstance());
}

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
    if (auto found = dmDic.find(name); found != dmDic.end()) found->second->OnUnregister();
    dmDic[name] = module;
    module->OnRegister();
}

void DataModuleManger::Unregister(const DataModuleBase& module) {
    auto found = dmDic.find(module.GetName());
    if (found == dmDic.end()) return;
    const auto registered = found->second; // keeps the module alive through its own OnUnregister
    registered->OnUnregister();
    // Erased by name, which still works if the hook has already removed the entry; the iterator
    // would then be invalid.
    dmDic.erase(module.GetName());
}

void DataModuleManger::ClearAll() {
    // The modules are all still registered when the first hook runs, and they are visited in name
    // order. A hook must not remove its own entry, because this loop is standing on it.
    for (const auto& [name, module] : dmDic)
        module->OnUnregister();
    dmDic.clear();
}
