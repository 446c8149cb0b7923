#pragma once
// Loads the level of the player's level number under itself, a fresh one for every attempt, and passes
// the start and the end of a game on to it.
#include "game/frame/SingletonMono.h"
#include "game/gameplay/LevelItem.h"
#include "game/tables/LevelDataModule.h"

#include <memory>
#include <string>

class MapControl : public SingletonMono<MapControl> {
public:
    umbra::Ref<LevelItem> currLevelItem;

    LevelItem* CurrLevelItem() const { return currLevelItem.Get(); }
    /// The level module, fetched on first use and kept for the run.
    static std::shared_ptr<::LevelDataModule> LevelDataModule();
    /// Drops the kept module, so the next use fetches the one registered then.
    static void ForgetLevelDataModule() { levelDataModule = nullptr; }

    /// Replaces the current level object with a new one for PlayerInfo's level number.
    void Init();
    void StartGame();
    void GameEnd();

private:
    void DestroyCurrentLevel();
    LevelItem* InstantiateLevel(const std::string& prefab);

    static inline std::shared_ptr<::LevelDataModule> levelDataModule;
};
