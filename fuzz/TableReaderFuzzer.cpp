// The table reader and the data modules over one damaged table. An input is the table's name on its own
// line, then the table file's bytes; the other five tables are the packaged ones, so the modules and the
// profile join real rows with whatever the damaged table still gave.
#include "engine/store/Prefs.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/TableInput.h"
#include "game/player/PlayerInfo.h"
#include "game/tables/DataModuleManger.h"
#include "game/tables/EnemyDataModule.h"
#include "game/tables/LanguageDataModule.h"
#include "game/tables/LevelDataModule.h"
#include "game/tables/format/TableResources.h"

#include <map>

namespace {

// Bytes of the packaged tables by resource path, loaded once at start-up so that inputs are served
// from memory.
std::map<std::string, std::vector<uint8_t>>& PackagedTables() {
    static std::map<std::string, std::vector<uint8_t>> tables;
    return tables;
}

// Fetches a module by type and ends the run on null, so callers can use the result without a
// check.
template <class Module> std::shared_ptr<Module> Registered() {
    auto module = DataModuleManger::GetDataModule<Module>();
    umbra::fuzz::Require(module != nullptr, "every data module registers, whatever its table holds");
    return module;
}

// Hands each key the tables still give to the module that looks it up. It belongs between
// RegisterDataModule and ClearAll, because it dereferences localModelManager and demands
// registered modules.
void LookUpEveryRow() {
    auto& tables = *DataModuleManger::localModelManager;
    for (const auto& row : tables.GetEnemy_ItemModelInstance().GetAllElements())
        Registered<EnemyDataModule>()->GetData(row->Key());
    for (const auto& row : tables.GetLevel_ItemModelInstance().GetAllElements())
        Registered<LevelDataModule>()->GetData(row->Key());
    for (const auto& row : tables.GetLanguage_ItemModelInstance().GetAllElements())
        Registered<LanguageDataModule>()->GetItemDataById(row->Key());
    Registered<LanguageDataModule>()->GetListConfigData();
    Registered<ActorDataModule>()->GetNoLockDataArray();
    Registered<TaskDataModule>()->GetDataArry(3, [](int32_t) { return false; });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    umbra::fuzz::PrepareProcess();
    for (const auto& schema : LocalModels::AllTableSchemas()) {
        // The key has the same form as the paths the resource reader is asked for, so one string
        // serves for loading here and for the lookup later.
        const std::string path = "Pack/ExcelData/" + std::string(schema.name);
        auto bytes = LocalModels::ReadWholeFile(umbra::fuzz::PackagedTree() / path);
        // Checked before the value is moved out below; a missing table stops the harness before
        // the first input.
        umbra::fuzz::Require(bytes.has_value(), "the build packaged every table");
        PackagedTables()[path] = std::move(*bytes);
    }
    return 0;
}

// Swaps the input's table in for the packaged one, then registers the modules, looks up their rows
// and builds the profile. The modules are cleared last, since they were built from a table that
// belongs to this input alone.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto input = umbra::fuzz::SplitTableInput(data, size);
    if (!input) return 0;
    const std::string damaged = "Pack/ExcelData/" + std::string(input->schema->name);
    const std::vector<uint8_t> file(input->file.begin(), input->file.end());
    // The reader refers to locals of this call, so the next input has to install its own before
    // reading tables.
    LocalModels::SetResourceReader([&](const std::string& path) -> std::optional<std::vector<uint8_t>> {
        // Tested first, because the map also holds the packaged table under this path and would
        // return that instead.
        if (path == damaged) return file;
        auto found = PackagedTables().find(path);
        if (found == PackagedTables().end()) return std::nullopt;
        return found->second;
    });
    umbra::Prefs::OpenInMemory();
    DataModuleManger::getInstance().RegisterDataModule();
    LookUpEveryRow();
    PlayerInfo::getInstance().Init();
    DataModuleManger::getInstance().ClearAll();
    return 0;
}
