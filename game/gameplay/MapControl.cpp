#include "game/gameplay/MapControl.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "game/frame/GameConfig.h"
#include "game/frame/ResourcesManager.h"
#include "game/gameplay/GameToolTransform.h"
#include "game/player/PlayerInfo.h"
#include "game/tables/DataModuleManger.h"

#include <string>

UMBRA_COMPONENT(MapControl) {
    r.Base<umbra::Behaviour>().Field("isDontDestroy", &MapControl::isDontDestroy);
}

namespace {

// The module is kept for one run: a new run registers new modules from its own tables.
[[maybe_unused]] const bool levelModuleBelongsToOneRun = umbra::ProcessState::Register(
    "MapControl's level module", umbra::ResetAt::StartAndEnd, [] { MapControl::ForgetLevelDataModule(); });

// Level numbers keep growing after the last authored level; the player then plays the last level
// again rather than being left without one (the number itself stays as the profile has it).
std::shared_ptr<LevelDataItem> LevelDataFor(const ::LevelDataModule& levels, int32_t levelNumber) {
    if (auto row = levels.GetData(levelNumber)) return row;
    for (int32_t id = levelNumber - 1; id >= 1; --id)
        if (auto row = levels.GetData(id)) {
            umbra::log::Warning("MapControl: level " + std::to_string(levelNumber) +
                                " has no row; playing level " + std::to_string(id) +
                                ", the last one there is");
            return row;
        }
    return nullptr;
}

} // namespace

std::shared_ptr<::LevelDataModule> MapControl::LevelDataModule() {
    if (!levelDataModule) levelDataModule = DataModuleManger::GetDataModule<::LevelDataModule>();
    return levelDataModule;
}

void MapControl::Init() {
    std::shared_ptr<::LevelDataModule> levels = LevelDataModule();
    int32_t levelNumber = PlayerInfo::getInstance().CurrLevel();
    std::shared_ptr<LevelDataItem> row = levels ? LevelDataFor(*levels, levelNumber) : nullptr;
    if (!row) {
        umbra::log::Error("MapControl: no level data for level " + std::to_string(levelNumber));
        return;
    }
    DestroyCurrentLevel();
    LevelItem* level = InstantiateLevel(row->DataTemp().Prefab);
    if (!level) return;
    currLevelItem = level;
    level->Init(row);
}

// The level only borrows its guards from the pool: they go back before the level object goes, so the
// pool never hands out a guard that died with its old level.
void MapControl::DestroyCurrentLevel() {
    LevelItem* old = currLevelItem.Get();
    currLevelItem = nullptr;
    if (!old) return;
    old->GameEnd();
    umbra::Engine::Current().Destroy(old->GetGameObject());
}

LevelItem* MapControl::InstantiateLevel(const std::string& prefab) {
    LevelItem* original = ResourcesManager::Load<LevelItem>(prefab, GameConfig::LevelPath);
    if (!original) {
        umbra::log::Error("MapControl: the level template " + std::string(GameConfig::LevelPath) + prefab +
                          " is missing or carries no LevelItem");
        return nullptr;
    }
    umbra::GameObject* copy = umbra::Engine::Current().Instantiate(original->GetGameObject());
    umbra::Transform* transform = copy->GetTransform();
    transform->SetParent(GetTransform());
    GameTool::InitTrans(transform);
    transform->SetLocalPosition({0, 0, 0});
    return copy->GetComponent<LevelItem>();
}

void MapControl::StartGame() {
    if (currLevelItem) currLevelItem->StartGame();
}

void MapControl::GameEnd() {
    if (currLevelItem) currLevelItem->GameEnd();
}
