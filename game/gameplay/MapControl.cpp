#include "game/gameplay/MapControl.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/core/TemplateIO.h"
#include "game/frame/GameConfig.h"
#include "game/frame/ResourcesManager.h"
#include "game/gameplay/GameToolTransform.h"
#include "game/gameplay/LevelCompile.h"
#include "game/gameplay/LevelMaker.h"
#include "game/gameplay/LevelNavMesh.h"
#include "game/player/PlayerInfo.h"
#include "game/tables/DataModuleManger.h"
#include "game/tables/LevelRowTrend.h"

#include <fstream>
#include <string>

UMBRA_COMPONENT(MapControl) {
    r.Base<umbra::Behaviour>().Field("isDontDestroy", &MapControl::isDontDestroy);
}

namespace {

// The module is kept for one run: a new run registers new modules from its own tables.
[[maybe_unused]] const bool levelModuleBelongsToOneRun = umbra::ProcessState::Register(
    "MapControl's level module", umbra::ResetAt::StartAndEnd, [] { MapControl::ForgetLevelDataModule(); });

// The host names the map file before the engine starts, as it does the packaged tree.
[[maybe_unused]] const bool levelFileBelongsToTheHost =
    umbra::ProcessState::Register("MapControl's level file", umbra::ResetAt::End, [] { MapControl::SetLevelFile({}); });

} // namespace

std::shared_ptr<::LevelDataModule> MapControl::LevelDataModule() {
    if (!levelDataModule) levelDataModule = DataModuleManger::GetDataModule<::LevelDataModule>();
    return levelDataModule;
}

// One look-up whatever the number: past the table (or in a gap of it) the row is made from the trend.
MapControl::LevelRow MapControl::RowFor(const ::LevelDataModule& levels, int32_t levelNumber) const {
    if (!levelFile.empty()) {
        if (auto named = levels.FindByPrefab(levelFile.stem().string())) return {named, false};
    }
    if (auto row = levels.GetData(levelNumber)) return {row, false};
    return {MadeLevelRow(levels, std::max(levelNumber, 1)), true};
}

void MapControl::Init() {
    std::shared_ptr<::LevelDataModule> levels = LevelDataModule();
    int32_t levelNumber = PlayerInfo::getInstance().CurrLevel();
    if (!levels) {
        umbra::log::Error("MapControl: no level data for level " + std::to_string(levelNumber));
        return;
    }
    LevelRow row = RowFor(*levels, levelNumber);
    CountAttempt(levelNumber);
    SeedAttempt(AttemptPhase::Setup);
    DestroyCurrentLevel();
    LevelItem* level = nullptr;
    if (!levelFile.empty())
        level = InstantiateLevelFile(*row.data);
    else if (!row.made)
        level = InstantiateLevel(row.data->DataTemp().Prefab);
    if (!level) level = InstantiateMadeLevel(*row.data);
    if (!level) return;
    currLevelItem = level;
    level->Init(row.data);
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
    std::string name = std::string(GameConfig::LevelPath) + prefab;
    LevelItem* original = ResourcesManager::Load<LevelItem>(prefab, GameConfig::LevelPath);
    if (!original) {
        umbra::log::Error("MapControl: the level template " + name +
                          " is missing or carries no LevelItem; playing a made level in its place");
        return nullptr;
    }
    LevelItem* level = Place(umbra::Engine::Current().Instantiate(original->GetGameObject()));
    if (!level) umbra::log::Error("MapControl: the level template " + name + " cannot be played; playing a made level in its place");
    return level;
}

// Read afresh for every attempt, so an edit shows on the next one; a map that fails its checks is
// reported as the compiler reports it.
LevelItem* MapControl::InstantiateLevelFile(const LevelDataItem& row) {
    std::ifstream in(levelFile, std::ios::binary);
    std::string file = levelFile.string();
    if (!in) {
        umbra::log::Error(file + ": cannot be read; playing a made level in its place");
        return nullptr;
    }
    levelmap::CompiledLevel compiled =
        levelmap::CompileLevel(in, file, levelFile.stem().string(), levelmap::NeedsOf(row));
    for (const levelmap::Problem& problem : compiled.problems)
        umbra::log::Error(problem.Text());
    if (!compiled.Ok()) return nullptr;
    umbra::GameObject* original = umbra::templates::Read(compiled.level, umbra::Engine::Current().TemplateScene(), file);
    LevelItem* level = original ? Place(umbra::Engine::Current().Instantiate(original)) : nullptr;
    if (original) umbra::Engine::Current().Destroy(original);
    return level;
}

LevelItem* MapControl::InstantiateMadeLevel(const LevelDataItem& row) {
    int32_t number = row.DataTemp().ID;
    if (!madeTemplate || madeNumber != number) {
        ForgetMadeTemplate();
        nlohmann::json made = levelmap::MakeLevelTemplate(number, levelmap::NeedsOf(row));
        if (made.is_null()) return nullptr;
        madeTemplate = umbra::templates::Read(made, umbra::Engine::Current().TemplateScene(),
                                              levelmap::MadeLevelName(number));
        madeNumber = number;
    }
    if (!madeTemplate) return nullptr;
    return Place(umbra::Engine::Current().Instantiate(madeTemplate.Get()));
}

// Puts a new level under this object; a level whose navigation mesh did not build cannot be walked,
// so it goes again and nullptr says so.
LevelItem* MapControl::Place(umbra::GameObject* copy) {
    if (!copy) return nullptr;
    umbra::Transform* transform = copy->GetTransform();
    transform->SetParent(GetTransform());
    GameTool::InitTrans(transform);
    transform->SetLocalPosition({0, 0, 0});
    auto* mesh = copy->GetComponent<LevelNavMesh>();
    auto* level = copy->GetComponent<LevelItem>();
    if (!level || !mesh || !mesh->HasMesh()) {
        umbra::Engine::Current().Destroy(copy);
        return nullptr;
    }
    return level;
}

void MapControl::ForgetMadeTemplate() {
    if (madeTemplate) umbra::Engine::Current().Destroy(madeTemplate.Get());
    madeTemplate = nullptr;
}

void MapControl::OnDestroy() {
    ForgetMadeTemplate();
}

void MapControl::CountAttempt(int32_t levelNumber) {
    attemptAtLevel = levelNumber == attemptLevel ? attemptAtLevel + 1 : 0;
    attemptLevel = levelNumber;
}

// Every attempt draws its random numbers from a stream of its own, named by the run's seed, the level
// and the attempt at it: a level plays as it does from a fresh profile whatever the run played before
// it, and what the lobby draws between the set-up and the start (a skin bought at random) changes
// nothing of the play.
void MapControl::SeedAttempt(AttemptPhase phase) const {
    umbra::Random::InitState({umbra::Engine::Current().Seed(), static_cast<uint32_t>(attemptLevel),
                              static_cast<uint32_t>(attemptAtLevel), static_cast<uint32_t>(phase)});
}

void MapControl::StartGame() {
    SeedAttempt(AttemptPhase::Play);
    if (currLevelItem) currLevelItem->StartGame();
}

void MapControl::GameEnd() {
    if (currLevelItem) currLevelItem->GameEnd();
}
