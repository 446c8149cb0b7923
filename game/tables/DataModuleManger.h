#pragma once
// The registry of data modules by class name, and the owner of the tables they read.
#include "game/frame/SingleBase.h"
#include "game/tables/DataModuleBase.h"
#include "game/tables/format/LocalModelManager.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

class DataModuleManger : public SingleBase<DataModuleManger> {
public:
    /// Reads the six tables into a new table owner and registers the five modules, in the order
    /// Enemy, Actor, Level, Language, Task.
    void RegisterDataModule();
    /// Registers under module->GetName(), replacing (and unregistering) a module of that name.
    void Register(const std::shared_ptr<DataModuleBase>& module);
    void Unregister(const DataModuleBase& module);
    void ClearAll();
    /// Why no level can be played on the tables read, or nothing when they serve: the character, guard
    /// and level tables must each be read whole and hold a row.
    static std::optional<std::string> WhyUnplayable();

    /// The module registered for class T, nothing when none is.
    template <class T> static std::shared_ptr<T> GetDataModule() {
        auto& modules = getInstance().dmDic;
        auto found = modules.find(T::ClassName);
        return found == modules.end() ? nullptr : std::dynamic_pointer_cast<T>(found->second);
    }

    static inline std::unique_ptr<LocalModels::LocalModelManager> localModelManager;

private:
    std::map<std::string, std::shared_ptr<DataModuleBase>, std::less<>> dmDic;
};
