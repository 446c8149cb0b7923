#pragma once
// The skin screen: every character in a list, a random locked one for gold, gold for a video, and
// selecting and equipping through the entries.
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frame/EventData.h"
#include "game/screens/SkinItem.h"
#include "game/tables/ActorDataItem.h"
#include "game/ui/view/UIBase.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class SkinUI : public UIBase {
public:
    /// Text shown for the price once every character is owned.
    static constexpr int32_t AllUnlockedTextId = 1050;

    umbra::Ref<umbra::Transform> content;
    umbra::Ref<umbra::Button> btnRandom;
    umbra::Ref<umbra::Button> btnGetGold;
    umbra::Ref<umbra::Button> btnBack;
    umbra::Ref<umbra::Text> lblCost;
    umbra::Ref<umbra::Text> lblAddGold;
    std::vector<umbra::Ref<SkinItem>> listSkinItem;
    /// The characters still locked, as last read.
    std::vector<std::shared_ptr<ActorDataItem>> listNoLock;
    /// The gold the next video pays.
    double addGoldValue = 0;

    void InitView() override;
    void OnActive() override;
    void OnDisActive() override;
    /// Logs the visit, reads the locked characters and the price, draws the video's gold, fills the list.
    void Open() override;

    void OnRefresh();
    /// One entry per character in table order, reusing the entries made before.
    void RefreshList();
    /// A gold change redraws the price line and the random button.
    void OnItemNumChange(const EventData& v);
    /// The price line names "all unlocked" in the new language.
    void RefreshLanguage() override;
    /// Buys a random locked character, weighted by the characters' weights, at the current price.
    void OnBtnRandomClick();
    void OnBtnGetGoldClick();
    /// The video's reward: the gold shown, then a new amount for the next video.
    void DoReward();
    void OnBtnBackClick();

    /// The price of a random character now; nothing when none is left to buy.
    std::optional<double> Price() const;

private:
    /// The locked characters as the character module lists them now.
    void ReadNoLock();
    /// The length of the draw list: each locked character stands in it as many times as its weight
    /// (none for a weight of 0 or less); 0 when no character can be drawn, or the weights do not fit one
    /// draw (logged).
    int DrawListLength() const;
    /// The character at a place of the draw list.
    int32_t DrawnAt(int place) const;
    /// The price line and whether the random button can be pressed, from listNoLock and the stored gold.
    void RefreshCost();
    void DrawAddGold();
};
