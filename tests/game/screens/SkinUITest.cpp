/*
 * Tests the skin screen against a profile started on small character tables: buying a random
 * locked character, the price line, selecting and equipping, bonus texts and the gold video. A
 * test first builds the table and locks with StartWith, then sets the gold, then opens the screen,
 * because the screen reads both when it opens. Presses go through the real buttons or, where a
 * dimmed button would stop them, straight to the handler. Results are read back from the labels,
 * the profile, the save and the recorded events.
 */
#include "engine/store/Prefs.h"
#include "game/frame/EventNames.h"
#include "game/player/GameToolGold.h"
#include "game/screens/SkinUI.h"
#include "tests/game/screens/ScreenFixture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace umbra::test {
namespace {

using EventList = std::vector<std::string>;

class SkinUITest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // The mission needs five skins, so a single purchase counts towards it without completing
        // it. The table must be in place before Start builds the modules.
        tables.Put("Task_Item", TaskTable({{1, TaskType::SkinNum, 5}}));
    }

    /// Characters 1 to n with these weights; character 1 is owned (as on a first start), the others
    /// locked unless listed in owned.
    PlayerInfo& StartWith(const std::vector<int>& weights, const std::vector<int>& owned = {},
                          const std::vector<std::string>& bonuses = {}) {
        std::vector<ActorRow> rows;
        for (size_t i = 0; i < weights.size(); ++i) {
            // Characters beyond the end of bonuses get an empty bonus text, so tests that don't
            // care about bonuses can leave the list out.
            ActorRow row{static_cast<int>(i) + 1, i < bonuses.size() ? bonuses[i] : ""};
            row.weight = weights[i];
            rows.push_back(row);
        }
        tables.Put("Actor_Item", ActorTable(rows));
        PlayerInfo& player = Start();
        // The store outlives a rebuilt table, so every lock is set, not only the owned ones.
        for (const auto& actor : PlayerInfo::ActorDataModule()->ListData()) {
            const int id = actor->DataTemp().ID;
            // Character 1 comes out unlocked whatever owned holds; another id is locked when the
            // search does not find it. With owned {2} and three characters, just 3 stays locked.
            actor->IsLock(id != 1 && std::find(owned.begin(), owned.end(), id) == owned.end());
        }
        return player;
    }

    static SkinUI* Open() { return UIManager::getInstance().Open<SkinUI>(); }
    // Closing first makes Open a new opening, which reads the locks and gold again and logs
    // another visit.
    static void Reopen() {
        UIManager::getInstance().Close<SkinUI>();
        Open();
    }
    // Finds the entry by character ID and not by position. It returns null when no entry matches,
    // and the callers use the result unchecked, so ask for listed characters.
    static SkinItem* Entry(SkinUI* screen, int id) {
        for (const auto& entry : screen->listSkinItem)
            if (entry && entry->ActorDataItem()->DataTemp().ID == id) return entry.Get();
        return nullptr;
    }
    static bool Locked(int id) { return PlayerInfo::ActorDataModule()->GetData(id)->IsLock(); }
    // The expected price line, gold first: Cost(1200, 50000) ends in "/50.0K".
    static std::string Cost(double gold, double price) {
        return GameTool::GoldToString(gold) + "/" + GameTool::GoldToString(price);
    }
};

// Five locked characters make the price 1000, so 1200 gold leaves 200. With four locked the next
// one costs 5000, which 200 cannot pay, and the button dims.
TEST_F(SkinUITest, BuyingAtFiveLockedLeavesTheChangeRaisesThePriceAndCountsTheMission) {
    PlayerInfo& player = StartWith({0, 10, 10, 10, 10, 10});
    SetGold(1200);
    SkinUI* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->lblCost->text, Cost(1200, 1000));
    EXPECT_TRUE(screen->btnRandom->Interactable());

    screen->btnRandom->Press();
    EXPECT_DOUBLE_EQ(Gold(), 200);
    // Despite its name, listNoLock holds the characters still locked: five before the purchase,
    // four after it.
    EXPECT_EQ(screen->listNoLock.size(), 4u);
    EXPECT_EQ(screen->lblCost->text, Cost(200, 5000));
    EXPECT_FALSE(screen->btnRandom->Interactable());
    EXPECT_EQ(player.DicTaskID().Find(1), 1) << "the skin mission counts the purchase";
    EXPECT_EQ(player.CurrActor()->DataTemp().ID, 1) << "a bought character is not equipped";
    int bought = 0;
    // The draw is random, so the prize is looked up by its lock. The search starts at 2 because
    // character 1 was owned from the beginning.
    for (int id = 2; id <= 6; ++id)
        if (!Locked(id)) bought = id;
    ASSERT_NE(bought, 0);
    EXPECT_FALSE(Shown(Entry(screen, bought)->picLock.Get())) << "the prize's entry shows it owned at once";
    EXPECT_EQ(PictureOf(Entry(screen, bought)->picBg.Get()), SkinItem::OwnedBackground);
    EXPECT_EQ(Events(), (EventList{"enterskin", "skinunlock"}));

    screen->btnRandom->Press();
    EXPECT_DOUBLE_EQ(Gold(), 200) << "a press on the dimmed button buys nothing";
}

// What the save holds at the moment a purchase announces its skin: a kill there must leave neither the
// skin nor its price, not a skin for free.
TEST_F(SkinUITest, ABuyReachesTheSaveAsOneChange) {
    TempFolder data;
    // The store on disk is opened before the profile starts, so that the locks and the gold set
    // below end up in the file that is read back.
    ASSERT_TRUE(Prefs::Open(data.Path()));
    StartWith({1, 1, 1, 1, 1, 1});
    SetGold(1200);
    SkinUI* screen = Open();
    int32_t prize = 0;
    std::optional<int32_t> savedLock;
    std::optional<std::string> savedGold;
    // Reads the file through a second, read-only store. Asking the game's own store could return
    // values that have not reached the disk yet.
    const auto readSave = [&] {
        KeyValueStore reader;
        ASSERT_TRUE(reader.OpenReadOnly(data / Prefs::kFileName));
        savedLock = reader.GetInt("Actor_Lock_" + std::to_string(prize));
        savedGold = reader.GetString("Item_Gold");
    };
    const int tag = 0;
    EventManager::GameEvent onUnlock(&tag, 1, [&](const EventData& id) {
        prize = id.As<int32_t>();
        readSave();
    });
    EventManager::Add(EventNames::OnSkinUnLock, onUnlock);
    // The unlock event fires inside this call, and its listener takes the first reading. At that
    // moment the file must still hold the old pair, lock 1 and gold "1200"; once the call has
    // returned it must hold the new pair, 0 and "200". One old and one new value together would be
    // a half-saved purchase.
    screen->OnBtnRandomClick();
    EventManager::Remove(EventNames::OnSkinUnLock, onUnlock);
    ASSERT_NE(prize, 0);
    EXPECT_EQ(savedLock, 1) << "still locked";
    EXPECT_EQ(savedGold, "1200");
    readSave();
    EXPECT_EQ(savedLock, 0);
    EXPECT_EQ(savedGold, "200");
    // Leaves the file for a store in memory while the folder still exists; data is destroyed only
    // when the test body ends.
    Prefs::OpenInMemory();
}

// Follows the label through one purchase: 1200/1000 at the skin event, 200/1000 at the gold event,
// and 200/5000 when the buy is done.
TEST_F(SkinUITest, ABuyAnnouncesTwoChangesAndOnlyTheGoldOneRedrawsThePriceLine) {
    StartWith({0, 10, 10, 10, 10, 10});
    SetGold(1200);
    SkinUI* screen = Open();
    std::vector<std::pair<ItemType, std::string>> seen;
    // Added after the screen's listener, so it reads the label the screen has just drawn.
    EventManager::GameEvent watcher(
        this, 1, [&](const EventData& v) { seen.emplace_back(v.As<ItemType>(), screen->lblCost->text); });
    EventManager::Add(EventNames::ITEM_NUM_CHANGE, watcher);
    screen->btnRandom->Press();
    EventManager::Remove(EventNames::ITEM_NUM_CHANGE, watcher);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(ItemType::Skin, Cost(1200, 1000)));
    // The price still comes from the locked list as read before the buy; the buy then reads it again.
    EXPECT_EQ(seen[1], std::make_pair(ItemType::Gold, Cost(200, 1000)));
    EXPECT_EQ(screen->lblCost->text, Cost(200, 5000));
}

// One row of the price test: the table and locks to start with, the gold held, and what the screen
// must then show and allow.
struct PriceCase {
    const char* name;
    std::vector<int> weights;
    std::vector<int> owned;
    double gold;
    std::string priceText; // what follows the gold and "/"
    bool canBuy;
};

TEST_F(SkinUITest, ThePriceLineAndTheButtonSayWhetherABuyIsPossible) {
    const std::vector<PriceCase> cases = {
        {"five locked, short of the price", {0, 10, 10, 10, 10, 10}, {}, 999, "1.00K", false},
        {"five locked, exactly the price", {0, 10, 10, 10, 10, 10}, {}, 1000, "1.00K", true},
        {"one locked", {0, 10, 10}, {2}, 50000, "50.0K", true},
        {"seven locked cost what five do", {0, 1, 1, 1, 1, 1, 1, 1}, {}, 1000, "1.00K", true},
        {"nothing left to buy", {0, 10, 10}, {2, 3}, 1e6, "All unlocked", false},
        {"only weightless characters left", {0, 0, -3, 0}, {}, 20000, "10.0K", false},
    };
    for (const PriceCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartWith(c.weights, c.owned);
        SetGold(c.gold);
        // The view stays registered between rows, so it is reopened to pick up the row's new
        // table, locks and gold. GetView below then returns that same open screen.
        Reopen();
        SkinUI* screen = UIManager::getInstance().GetView<SkinUI>();
        EXPECT_EQ(screen->lblCost->text, GameTool::GoldToString(c.gold) + "/" + c.priceText);
        EXPECT_EQ(screen->btnRandom->Interactable(), c.canBuy);
        // Rows that can buy end here. The others call the handler directly, past the dimmed
        // button, to prove that it refuses by itself: gold and locked count must not move.
        if (c.canBuy) continue;
        size_t lockedBefore = PlayerInfo::ActorDataModule()->GetNoLockDataArray().size();
        screen->OnBtnRandomClick(); // a press that got through all the same
        EXPECT_DOUBLE_EQ(Gold(), c.gold);
        EXPECT_EQ(PlayerInfo::ActorDataModule()->GetNoLockDataArray().size(), lockedBefore);
    }
}

// The weights of the locked characters 2 to 5 add up to 1 + 1 + 2 + 0 = 4, so the expected shares
// are 1/4, 1/4, 2/4 and none. Over 2000 draws a share of one half varies by about 0.011 (one
// standard deviation), so the tolerance of 0.05 leaves ample room for chance.
TEST_F(SkinUITest, ALockedCharacterIsDrawnInProportionToItsWeight) {
    StartWith({0, 1, 1, 2, 0});
    SkinUI* screen = Open();
    std::map<int, int> drawn;
    constexpr int Draws = 2000;
    for (int i = 0; i < Draws; ++i) {
        SetGold(5000); // four locked
        screen->btnRandom->Press();
        for (int id = 2; id <= 5; ++id)
            if (!Locked(id)) {
                ++drawn[id];
                // Locking the prize again restores the same four candidates, and with them the
                // price of 5000, for the next draw.
                PlayerInfo::ActorDataModule()->GetData(id)->IsLock(true);
            }
        // The lock was changed behind the screen's back. Without this its list would still lack
        // the prize, and the next draw would run on three characters at another price.
        screen->OnRefresh();
    }
    EXPECT_NEAR(drawn[4] / double(Draws), 0.5, 0.05);
    EXPECT_NEAR(drawn[2] / double(Draws), 0.25, 0.05);
    EXPECT_NEAR(drawn[3] / double(Draws), 0.25, 0.05);
    EXPECT_EQ(drawn[5], 0) << "a weight of 0 is never drawn";
    EXPECT_EQ(drawn[2] + drawn[3] + drawn[4], Draws) << "every press bought exactly one character";
}

TEST_F(SkinUITest, SelectingShowsTheEquipButtonOnlyForAnOwnedUnequippedCharacter) {
    PlayerInfo& player = StartWith({0, 10, 10}, {2});
    SkinUI* screen = Open();
    SkinItem* equipped = Entry(screen, 1);
    SkinItem* owned = Entry(screen, 2);
    SkinItem* locked = Entry(screen, 3);
    // Reads an entry as a pair: the selection mark first, the equip button second.
    auto state = [](SkinItem* e) {
        return std::make_pair(Shown(e->picSelect.Get()), Shown(e->btnEquip.Get()));
    };
    using State = std::pair<bool, bool>;
    EXPECT_EQ(state(owned), State(false, false));

    owned->btnClick->Press();
    EXPECT_EQ(state(owned), State(true, true));
    EXPECT_EQ(state(equipped), State(false, false));
    locked->btnClick->Press();
    EXPECT_EQ(state(locked), State(true, false)) << "a locked character is marked but cannot be equipped";
    EXPECT_EQ(state(owned), State(false, false));
    equipped->btnClick->Press();
    EXPECT_EQ(state(equipped), State(true, false));

    owned->btnClick->Press();
    // Recording starts after the selection and right before the equip press, so the single call it
    // must hold comes from that press.
    EventRecorder equips(EventNames::OnSkinEquip);
    owned->btnEquip->Press();
    ASSERT_EQ(equips.calls.size(), 1u);
    EXPECT_EQ(equips.calls[0].As<int32_t>(), 2);
    EXPECT_EQ(player.CurrActor()->DataTemp().ID, 2);
    EXPECT_EQ(state(owned), State(true, false)) << "the mark stays, the button goes";
    EXPECT_EQ(PictureOf(owned->picBg.Get()), SkinItem::EquippedBackground);
    EXPECT_EQ(PictureOf(equipped->picBg.Get()), SkinItem::OwnedBackground);
    EXPECT_EQ(PictureOf(locked->picBg.Get()), SkinItem::LockedBackground);
}

// A bonus text is a list of "type,value" pairs parted by semicolons, the value being a fraction:
// "0,0.1" becomes "HP: +10%". The third row puts type 4 before type 2 and must show Reach before
// Damage, so sorting by type would fail here.
TEST_F(SkinUITest, TheBonusLinesFollowEachOtherInTheRowsOrder) {
    StartWith({0, 10, 10, 10}, {}, {"0,0.1;1,0.05", "", "4,0.25;2,0.34", "3,-0.2"});
    SkinUI* screen = Open();
    EXPECT_EQ(Entry(screen, 1)->lblValue->text, "HP: +10%\nSpeed: +5%");
    EXPECT_EQ(Entry(screen, 2)->lblValue->text, "");
    EXPECT_EQ(Entry(screen, 3)->lblValue->text, "Reach: +25%\nDamage: +34%");
    EXPECT_EQ(Entry(screen, 4)->lblValue->text, "Interval: -20%") << "a shorter interval, not +-20%";
}

TEST_F(SkinUITest, TheVideoPaysTheGoldItShowedAndThenOffersANewAmount) {
    StartWith({0, 10});
    SetGold(100);
    SkinUI* screen = Open();
    // The amount is kept before the press, because paying it out replaces addGoldValue with the
    // next offer.
    const double offered = screen->addGoldValue;
    EXPECT_TRUE(offered == 200 || offered == 250 || offered == 300 || offered == 350) << offered;
    EXPECT_EQ(screen->lblAddGold->text, GameTool::GoldToString(offered));

    screen->btnGetGold->Press();
    WatchToTheEnd();
    EXPECT_DOUBLE_EQ(Gold(), 100 + offered);
    EXPECT_EQ(screen->lblAddGold->text, GameTool::GoldToString(screen->addGoldValue));
    // Character 2 is the one still locked, which makes the price 50000.
    EXPECT_EQ(screen->lblCost->text, Cost(100 + offered, 50000)) << "the paid gold shows in the price line";
    sdk->Close();
    Frames(2);

    Settings::Set("advert.videoAvailable", false);
    const double next = screen->addGoldValue;
    screen->btnGetGold->Press();
    WatchToTheEnd();
    EXPECT_DOUBLE_EQ(Gold(), 100 + offered) << "no video, no gold";
    EXPECT_EQ(screen->addGoldValue, next);
    EXPECT_EQ(Events(), (EventList{"enterskin", "SkinGetGold_Click", "SkinGetGold_Show",
                                   "SkinGetGold_Complete", "SkinGetGold_Fail", "SkinGetGold_Click"}));
}

// No Actor_Item table is put here, unlike in the other tests, so the shipped characters are
// listed.
TEST_F(SkinUITest, EveryShippedCharacterIsListedWithItsPortraitOnEveryOpening) {
    LocalModels::SetResourceRoot(UMBRA_ASSET_DIR);
    Start();
    SkinUI* screen = Open();
    Reopen();
    const auto& characters = PlayerInfo::ActorDataModule()->ListData();
    ASSERT_EQ(screen->listSkinItem.size(), characters.size()) << "entries are made once and reused";
    for (size_t i = 0; i < characters.size(); ++i) {
        SkinItem* entry = screen->listSkinItem[i].Get();
        SCOPED_TRACE(characters[i]->DataTemp().ID);
        EXPECT_TRUE(Shown(entry));
        EXPECT_EQ(entry->ActorDataItem(), characters[i]);
        // The portrait number follows the position in the list. The fixed "0" in front fits
        // positions up to nine.
        EXPECT_EQ(PictureOf(entry->picIcon.Get()), "U_P_skin0" + std::to_string(i + 1));
        // On a first start just the first character is owned, and it is also the equipped one.
        EXPECT_EQ(Shown(entry->picLock.Get()), i > 0);
        EXPECT_EQ(PictureOf(entry->picBg.Get()),
                  i == 0 ? SkinItem::EquippedBackground : SkinItem::LockedBackground);
    }
    EXPECT_EQ(Events(), (EventList{"enterskin", "enterskin"}));
}

} // namespace
} // namespace umbra::test
