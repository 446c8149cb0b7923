#pragma once
// Loads the level of the player's level number under itself, a fresh one for every attempt, and passes
// the start and the end of a game on to it. A level number the table has no row for gets a row made
// from the table's trend and a level made from the number; a level whose template is missing or cannot
// be played is named in the log and replaced by the made level of its number, so the player always has
// a level to play and the stored number stays as it is.
#include "game/frame/SingletonMono.h"
#include "game/gameplay/LevelItem.h"
#include "game/tables/LevelDataModule.h"

#include <nlohmann/json.hpp>

#include <filesystem>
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
    /// Plays this map file, read afresh for every attempt, in place of the packaged levels (empty: the
    /// packaged levels). It plays with the row whose Prefab is the file's name, or else the row of the
    /// player's level number.
    static void SetLevelFile(std::filesystem::path file) { levelFile = std::move(file); }
    static const std::filesystem::path& LevelFile() { return levelFile; }

    /// Replaces the current level object with a new one for PlayerInfo's level number.
    void Init();
    void StartGame();
    void GameEnd();

    void OnDestroy() override;

private:
    struct LevelRow {
        std::shared_ptr<LevelDataItem> data;
        bool made = false; // not a row of the table, so no template names it
    };
    LevelRow RowFor(const ::LevelDataModule& levels, int32_t levelNumber) const;
    void DestroyCurrentLevel();
    LevelItem* InstantiateLevel(const std::string& prefab);
    LevelItem* InstantiateLevelFile(const LevelDataItem& row);
    LevelItem* InstantiateMadeLevel(const LevelDataItem& row);
    LevelItem* Place(umbra::GameObject* level);
    void ForgetMadeTemplate();
    enum class AttemptPhase : uint32_t { Setup, Play };
    void SeedAttempt(AttemptPhase phase) const;
    void CountAttempt(int32_t levelNumber);

    // The template of the last made level, kept while its number is played: a failed attempt rebuilds
    // the same level without making it again.
    umbra::Ref<umbra::GameObject> madeTemplate;
    int32_t madeNumber = 0;

    // Which attempt at which level is being played: the keys of its random numbers.
    int32_t attemptLevel = 0;
    int32_t attemptAtLevel = 0;

    static inline std::shared_ptr<::LevelDataModule> levelDataModule;
    static inline std::filesystem::path levelFile;
};
