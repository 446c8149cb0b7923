/*
 * Every getter passes its own slot to the shared Get template, which fills an empty slot and
 * otherwise hands back the table already there. Nothing here empties a slot again, so a returned
 * reference holds for as long as the manager keeps its tables.
 */
#pragma once
// Owner of the six tables; each is read from its file on the first request.
#include "game/tables/format/TableModelImpl.h"

namespace LocalModels {

class LocalModelManager {
public:
    Model::Language_ItemModel& GetLanguage_ItemModelInstance() { return Get(Language_ItemModelInstance); }
    Model::Actor_ItemModel& GetActor_ItemModelInstance() { return Get(Actor_ItemModelInstance); }
    Model::Enemy_ItemModel& GetEnemy_ItemModelInstance() { return Get(Enemy_ItemModelInstance); }
    Model::Level_ItemModel& GetLevel_ItemModelInstance() { return Get(Level_ItemModelInstance); }
    Model::Language_ConfigModel& GetLanguage_ConfigModelInstance() {
        return Get(Language_ConfigModelInstance);
    }
    Model::Task_ItemModel& GetTask_ItemModelInstance() { return Get(Task_ItemModelInstance); }

private:
    // The slot comes in by reference so that the new table lands in the member itself.
    // Constructing M loads the table, so the first caller pays for the reading; if construction
    // throws, the slot stays empty and the next request tries again.
    template <class M> static M& Get(std::unique_ptr<M>& instance) {
        if (!instance) instance = std::make_unique<M>();
        return *instance;
    }

    std::unique_ptr<Model::Language_ItemModel> Language_ItemModelInstance;
    std::unique_ptr<Model::Actor_ItemModel> Actor_ItemModelInstance;
    std::unique_ptr<Model::Enemy_ItemModel> Enemy_ItemModelInstance;
    std::unique_ptr<Model::Level_ItemModel> Level_ItemModelInstance;
    std::unique_ptr<Model::Language_ConfigModel> Language_ConfigModelInstance;
    std::unique_ptr<Model::Task_ItemModel> Task_ItemModelInstance;
};

} // namespace LocalModels
