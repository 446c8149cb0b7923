/*
 * Builds the confirm box for a granted reward and passes it to the popup manager. Data chooses
 * title, text and icon by reward kind, and its empty result makes Show open nothing. The numbers
 * above it are language text ids, looked up on each call, so a box uses the texts current at that
 * moment.
 */
#include "game/ui/popup/RewardBox.h"

#include "game/player/GameToolGold.h"
#include "game/player/GameToolLanguage.h"
#include "game/player/PlayerInfo.h"
#include "game/ui/popup/PopupBoxManager.h"

#include <string>

namespace RewardBox {
namespace {

constexpr int32_t SkinTitleText = 1040;
constexpr int32_t SkinInfoText = 1041;
constexpr int32_t GoldTitleText = 1038;
constexpr int32_t GoldInfoText = 1037;
constexpr int32_t RewardYesText = 1042;

} // namespace

std::optional<PopupBoxData> Data(ItemType type, double value) {
    PopupBoxData data;
    data.PopupBoxType = PopupBoxType::Yes;
    data.btnYesText = GameTool::ToLangeuage(RewardYesText);
    if (type == ItemType::Gold) {
        data.title = GameTool::ToLangeuage(GoldTitleText);
        // The translated text carries the placeholder XXX, which gives way to the formatted
        // amount.
        data.info =
            GameTool::ReplaceAll(GameTool::ToLangeuage(GoldInfoText), "XXX", GameTool::GoldToString(value));
        data.icon = PlayerInfo::GetItemIcon(ItemType::Gold, "");
        return data;
    }
    if (type == ItemType::Skin) {
        // For a skin, value is an id rather than an amount.
        const auto actor = PlayerInfo::RewardSkin(value);
        if (!actor) return std::nullopt;
        data.title = GameTool::ToLangeuage(SkinTitleText);
        data.info = GameTool::ToLangeuage(SkinInfoText);
        data.icon = PlayerInfo::GetItemIcon(ItemType::Skin, actor->DataTemp().Icon);
        return data;
    }
    return std::nullopt;
}

void Show(ItemType type, double value) {
    if (std::optional<PopupBoxData> box = Data(type, value)) PopupBoxManager::Show(*box);
}

} // namespace RewardBox
