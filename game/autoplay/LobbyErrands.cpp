#include "game/autoplay/LobbyErrands.h"

#include "game/player/PlayerInfo.h"
#include "game/screens/SkinPrice.h"
#include "game/ui/view/UIBase.h"
#include "game/ui/view/UIManager.h"

#include <algorithm>

namespace umbra::game {
namespace {

// The main screen marks the mission button while a finished mission waits to be collected.
bool MissionWaits() {
    UIBase* main = UIManager::getInstance().OpenView("MainUI");
    GameObject* prompt = main ? main->GetChildElement<GameObject>("picTaskPrompt") : nullptr;
    return prompt && prompt->ActiveInHierarchy();
}

} // namespace

bool CanAffordASkin() {
    std::shared_ptr<::ActorDataModule> characters = PlayerInfo::ActorDataModule();
    if (!characters) return false;
    const auto& list = characters->ListData();
    size_t locked = static_cast<size_t>(
        std::count_if(list.begin(), list.end(), [](const auto& character) { return character->IsLock(); }));
    std::optional<double> price = SkinPrice::ForLocked(locked);
    return price && PlayerInfo::GetItemType(ItemType::Gold, 0) >= *price;
}

std::optional<Clickable> LobbyErrands::Next() {
    if (UIManager::getInstance().OpenView("TaskUI")) return OnMissionScreen();
    if (UIManager::getInstance().OpenView("SkinUI")) return OnSkinScreen();
    if (!missionsDone_ && MissionWaits()) return ButtonIn("MainUI", "btnTask");
    if (!skinsDone_ && CanAffordASkin()) return ButtonIn("MainUI", "btnSelectActor");
    return std::nullopt;
}

// Collecting draws a replacement, which may be finished at once; the screen is left when no entry
// offers its collect button any more.
std::optional<Clickable> LobbyErrands::OnMissionScreen() {
    if (std::optional<Clickable> collect = ButtonIn("TaskUI", "btnCollect")) return collect;
    missionsDone_ = true;
    return ButtonIn("TaskUI", "btnBack");
}

// One purchase a visit: the next level's gold may buy the next one.
std::optional<Clickable> LobbyErrands::OnSkinScreen() {
    if (!skinsDone_ && CanAffordASkin())
        if (std::optional<Clickable> buy = ButtonIn("SkinUI", "btnRandom")) {
            skinsDone_ = true;
            return buy;
        }
    skinsDone_ = true;
    return ButtonIn("SkinUI", "btnBack");
}

} // namespace umbra::game
