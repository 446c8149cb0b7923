// Stored values building the profile. An input is a store's content, one value a line as the store tool
// writes them ("CurrLevel int 3", "CurrTaskIDArray string 1,5;2,3;"); the packaged tables are read over
// it, the profile, the sound switches and the language are built from it, and a short session is played:
// a level won with a hit and one without, every mission kind counted and every complete mission collected.
#include "engine/core/DecimalText.h"
#include "engine/core/Engine.h"
#include "engine/store/Prefs.h"
#include "fuzz/FuzzSupport.h"
#include "game/player/LanguageManager.h"
#include "game/player/PlayerInfo.h"
#include "game/services/SoundManager.h"
#include "game/tables/DataModuleManger.h"
#include "game/tables/format/TableResources.h"

#include <sstream>

namespace {

void Store(const std::string& key, const std::string& kind, const std::string& value) {
    if (kind == "int") {
        if (auto number = umbra::ParseInt32(value)) umbra::Prefs::SetInt(key, *number);
    } else if (kind == "float") {
        if (auto number = umbra::ParseDecimal(value))
            umbra::Prefs::SetFloat(key, static_cast<float>(*number));
    } else if (kind == "string") {
        umbra::Prefs::SetString(key, value);
    }
}

void StoreLines(std::string_view text) {
    std::istringstream lines{std::string(text)};
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string key, kind, value;
        words >> key >> kind;
        std::getline(words >> std::ws, value);
        Store(key, kind, value);
    }
}

void PlaySession(PlayerInfo& player) {
    player.StartGame();
    player.IsCurrLevelHit(true);
    player.LevelComplete();
    player.StartGame();
    player.LevelComplete();
    for (TaskType type :
         {TaskType::Kills, TaskType::LevelNum, TaskType::PerfectLevel, TaskType::VideoNum, TaskType::SkinNum})
        player.SetTaskProgress(type, 1);
    auto& tasks = DataModuleManger::localModelManager->GetTask_ItemModelInstance();
    for (const auto& row : tasks.GetAllElements())
        player.OnReceivedTaskReward(row->Key());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    umbra::fuzz::PrepareProcess();
    LocalModels::SetResourceRoot(umbra::fuzz::PackagedTree());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    umbra::Prefs::OpenInMemory();
    // The game's services (sound, analytics) live on objects of a running engine.
    umbra::Engine engine;
    StoreLines(umbra::fuzz::AsText(data, size));
    DataModuleManger::getInstance().RegisterDataModule();
    PlayerInfo& player = PlayerInfo::getInstance();
    player.Init();
    SoundManager::getInstance().Init();
    LanguageManager::NowLanguage();
    for (ItemType type :
         {ItemType::Gold, ItemType::Diamond, ItemType::Exp, ItemType::GameTotal, ItemType::Skin})
        PlayerInfo::GetItemType(type, 0);
    PlaySession(player);
    DataModuleManger::getInstance().ClearAll();
    return 0;
}
