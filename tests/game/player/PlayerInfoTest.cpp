// The profile: attributes from a character's row and bonuses, hit points, item amounts, rewards and skins.
#include "game/player/PlayerInfo.h"

#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "game/frame/EventNames.h"
#include "game/player/GameToolAttribute.h"
#include "game/ui/popup/RewardBox.h"
#include "tests/game/player/PlayerFixture.h"
#include "tests/support/LoggedErrors.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using umbra::Prefs;
using umbra::test::ActorRow;
using umbra::test::ActorTable;
using umbra::test::EventRecorder;

using PlayerInfoTest = umbra::test::PlayerFixture;

// A bonus text is a list of attribute and fraction pairs split by semicolons, and each bonus is
// the base times its fraction. Hit points, speed and damage cut that product toward zero before
// adding it; interval and reach add it as it is. Speed 12 with 0.25 gains 3 and gives 15, while
// speed 5 with -0.3 works out -1.5, keeps -1 and gives 4.
TEST_F(PlayerInfoTest, AttributesTakeTheBaseAndTruncatedBonuses) {
    struct Case {
        const char* name;
        // The rows list id, bonuses, hit points, speed, damage, reach, interval. Reach comes
        // before interval here, the reverse of the expected columns below. Values left out stand
        // at 100, 5, 50, 2 and 1.
        ActorRow row;
        int maxHp;
        float moveSpeed;
        int attackDamage;
        float attackInterval;
        float attackDistance;
    };
    // In the last row everything but damage has a bonus: 100 + 20 = 120 hit points, speed 6 plus
    // 2.04 cut to 2 = 8, interval 0.8 - 0.2 = 0.6, reach 2 + 0.4 = 2.4. Unsaturated, the two
    // oversized rows would come to 3,000,000,000 and 2,520,000,000, both past INT32_MAX.
    const Case cases[] = {
        {"no bonus", {1, ""}, 100, 5, 50, 1, 2},
        {"hp bonus 15.5 keeps 15", {1, "0,0.155"}, 115, 5, 50, 1, 2},
        {"speed bonus 0.5 keeps 0", {1, "1,0.1"}, 100, 5, 50, 1, 2},
        {"speed bonus 3 is added whole", {1, "1,0.25", 100, 12}, 100, 15, 50, 1, 2},
        {"speed bonus -1.5 keeps -1", {1, "1,-0.3"}, 100, 4, 50, 1, 2},
        {"damage bonus 16.5 keeps 16", {1, "2,0.33"}, 100, 5, 66, 1, 2},
        {"damage bonus -16.5 keeps -16", {1, "2,-0.33"}, 100, 5, 34, 1, 2},
        {"interval takes the exact product", {1, "3,-0.2"}, 100, 5, 50, 0.8f, 2},
        {"reach takes the exact product", {1, "4,0.125", 100, 5, 50, 3, 1}, 100, 5, 50, 1, 3.375f},
        // A damaged package is read as it is; its sums saturate instead of wrapping round.
        {"hit points of 2000000000 and half again saturate",
         {1, "0,0.5", 2000000000},
         INT32_MAX,
         5,
         50,
         1,
         2},
        {"damage of 2100000000 and a fifth again saturates",
         {1, "2,0.2", 100, 5, 2100000000},
         100,
         5,
         INT32_MAX,
         1,
         2},
        {"every bonus at once",
         {1, "0,0.2;1,0.34;3,-0.25;4,0.2", 100, 6, 50, 2, 0.8f},
         120,
         8,
         50,
         0.6f,
         2.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store for each row keeps a profile from starting on the equipped character the
        // previous one saved.
        Prefs::OpenInMemory();
        // The row must be in the table before the modules are registered and Init runs, since the
        // profile takes its attributes from it there.
        tables.Put("Actor_Item", ActorTable({c.row}));
        PlayerInfo profile;
        RegisterModules();
        profile.Init();
        EXPECT_EQ(profile.MaxHp(), c.maxHp);
        EXPECT_FLOAT_EQ(profile.MoveSpeed(), c.moveSpeed);
        EXPECT_EQ(profile.AttackDamage(), c.attackDamage);
        EXPECT_FLOAT_EQ(profile.AttackInterval(), c.attackInterval);
        EXPECT_FLOAT_EQ(profile.AttackDistance(), c.attackDistance);
        EXPECT_EQ(profile.HP(), 0) << "hit points are set only when a level starts";
    }
}

// The values are the row's bare base: the bonuses of 0.5 on hit points and damage must not show,
// so 120 is expected and not 180. Numbers outside the enumeration, 5 and -1 here, give an empty
// name and 0.
TEST_F(PlayerInfoTest, AttributeNamesAndBaseValues) {
    tables.Put("Actor_Item", ActorTable({{1, "0,0.5;2,0.5", 120, 6.5f, 40, 2.5f, 0.75f}}));
    const auto& actor = *Started().CurrActor();
    struct Case {
        AttributeAddition attribute;
        const char* name;
        float base;
    };
    const Case cases[] = {{AttributeAddition::Hp, "HP", 120},
                          {AttributeAddition::MoveSpeed, "Speed", 6.5f},
                          {AttributeAddition::AttackDamage, "Damage", 40},
                          {AttributeAddition::AttackInterval, "Interval", 0.75f},
                          {AttributeAddition::AttackDistance, "Reach", 2.5f},
                          {static_cast<AttributeAddition>(5), "", 0},
                          {static_cast<AttributeAddition>(-1), "", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.attribute));
        EXPECT_EQ(GameTool::GetAttributeAdditionName(c.attribute), c.name);
        EXPECT_FLOAT_EQ(GameTool::GetAttributeAdditionValue(c.attribute, actor), c.base);
    }
}

// With nothing stored, GetItemType hands back the caller's fallback, 0 or 7 here. The profile
// counts as dead until StartGame, which is why SetHp(0) raises no death event at this point.
TEST_F(PlayerInfoTest, FirstStartWithAnEmptyStore) {
    Started();
    EXPECT_EQ(player.CurrLevel(), 1);
    ASSERT_NE(player.CurrActor(), nullptr);
    EXPECT_EQ(player.CurrActor()->DataTemp().ID, 1);
    EXPECT_EQ(PlayerInfo::GetItemType(ItemType::Gold, 0), 0);
    EXPECT_EQ(PlayerInfo::GetItemType(ItemType::Diamond, 7), 7);
    EXPECT_TRUE(player.IsDie());

    EventRecorder died(EventNames::OnPlayerDie);
    player.SetHp(0);
    EXPECT_EQ(player.HP(), 0);
    EXPECT_TRUE(died.calls.empty()) << "a character that has not started a level takes no hits";
}

TEST_F(PlayerInfoTest, AStoreThatEquipsNoCharacterGetsTheFirst) {
    // Neither row has id 1, so the character chosen can only come from the order of the table: the
    // first row, 4. Its bonus of 0.5 lifts 100 hit points to 150.
    tables.Put("Actor_Item", ActorTable({{4, "0,0.5"}, {5, ""}}));
    umbra::log::Capture log;
    Started();
    ASSERT_NE(player.CurrActor(), nullptr);
    EXPECT_EQ(player.CurrActor()->DataTemp().ID, 4);
    EXPECT_FALSE(player.CurrActor()->IsLock());
    EXPECT_EQ(player.MaxHp(), 150);
    // The choice is also saved, so the next start finds an equipped character.
    EXPECT_EQ(Prefs::GetInt("Actor_Eauip_4"), 1);
    EXPECT_TRUE(log.Contains("no character is equipped"));
}

// StartGame fills the hit points and clears the hit flag, whereas Restart fills them and leaves
// the flag set. The death event belongs to the step from alive to dead, so it comes at most once
// per life.
TEST_F(PlayerInfoTest, HitPointsKillOnceAndAReviveKeepsTheHit) {
    Started();
    EventRecorder died(EventNames::OnPlayerDie);
    player.StartGame();
    EXPECT_FALSE(player.IsDie());
    EXPECT_EQ(player.HP(), 100);

    player.IsCurrLevelHit(false);
    EXPECT_TRUE(player.IsCurrLevelHit()) << "only a hit writes the flag, so any write marks it";
    player.SetHp(30);
    EXPECT_EQ(player.HP(), 30);
    EXPECT_TRUE(died.calls.empty());

    player.SetHp(0);
    EXPECT_TRUE(player.IsDie());
    ASSERT_EQ(died.calls.size(), 1u);
    EXPECT_TRUE(died.calls[0].IsEmpty());
    // A hit on a dead character changes nothing: the value is held at 0 and the event count stays
    // at 1.
    player.SetHp(-5);
    EXPECT_EQ(player.HP(), 0);
    EXPECT_EQ(died.calls.size(), 1u);

    player.Restart();
    EXPECT_FALSE(player.IsDie());
    EXPECT_EQ(player.HP(), 100);
    EXPECT_TRUE(player.IsCurrLevelHit());
    // The recorder still holds the first death, so the second life brings the count to 2. Going
    // below zero in one blow kills just as reaching 0 does.
    player.SetHp(-20);
    EXPECT_EQ(died.calls.size(), 2u) << "a new life may die again";

    player.StartGame();
    EXPECT_FALSE(player.IsCurrLevelHit());
    EXPECT_EQ(player.HP(), 100);
}

// Cost adds a signed amount to what is stored, or replaces it when isReset is true, and then
// raises one ITEM_NUM_CHANGE event. Nothing stops a balance at zero: 300 with -500 leaves -200.
TEST_F(PlayerInfoTest, CostAddsOrSetsAndAnnounces) {
    struct Case {
        const char* name;
        const char* stored; // raw text under the key, nullptr for none
        ItemType type;
        double value;
        bool isReset;
        double amount;
        const char* key;
    };
    const Case cases[] = {
        {"nothing stored adds to 0", nullptr, ItemType::Gold, 250, false, 250, "Item_Gold"},
        {"no lower bound", "300", ItemType::Gold, -500, false, -200, "Item_Gold"},
        {"reset replaces", "300", ItemType::Gold, 40, true, 40, "Item_Gold"},
        {"unreadable amount counts as 0", "lots", ItemType::Exp, 5, false, 5, "Item_Exp"},
        {"fractions are kept", "0.25", ItemType::GameTotal, 0.5, false, 0.75, "Item_GameTotal"},
        {"skins have an amount too", nullptr, ItemType::Skin, 3, false, 3, "Item_Skin"},
        {"diamonds", "12", ItemType::Diamond, 1, false, 13, "Item_Diamond"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs::OpenInMemory();
        // The text goes in directly, without Cost or SetItemType, which is how a row can plant an
        // amount that is no number.
        if (c.stored) Prefs::SetString(c.key, c.stored);
        EventRecorder changed(EventNames::ITEM_NUM_CHANGE);
        PlayerInfo::Cost(c.type, c.value, c.isReset);
        // The fallback of 99 matches none of the expected amounts, so a value that was not stored
        // cannot pass as a right one.
        EXPECT_DOUBLE_EQ(PlayerInfo::GetItemType(c.type, 99), c.amount);
        EXPECT_TRUE(Prefs::GetString(c.key).has_value());
        ASSERT_EQ(changed.calls.size(), 1u);
        // The event carries the kind of item, not its amount; a listener that wants the new amount
        // has to read it back.
        EXPECT_EQ(changed.calls[0].As<ItemType>(), c.type);
    }
}

// Amounts are kept as text, so 1234.5 is stored as "1234.5". Code that calls SetItemType directly
// must not count on listeners hearing of the change.
TEST_F(PlayerInfoTest, SetItemTypeStoresWithoutAnnouncing) {
    EventRecorder changed(EventNames::ITEM_NUM_CHANGE);
    PlayerInfo::SetItemType(ItemType::Gold, 1234.5);
    EXPECT_EQ(Prefs::GetString("Item_Gold"), "1234.5");
    EXPECT_TRUE(changed.calls.empty());
}

// Reward boxes and item icons look up pictures by path, so both pictures used here are written
// before the profile starts.
class RewardTest : public PlayerInfoTest {
protected:
    void SetUp() override {
        PlayerInfoTest::SetUp();
        WriteAsset("Texture/UI/U_Z_zhujiemian019.svg", Picture);
        WriteAsset("Texture/UI/skin2.svg", Picture);
        Started();
    }
    // Checks what is common to both kinds of reward box: a single OK button, no button events and
    // no raw icon. Title, info and icon differ by kind and are left to the caller.
    static void ExpectOtherFieldsEmpty(const PopupBoxData& box) {
        EXPECT_EQ(box.PopupBoxType, PopupBoxType::Yes);
        EXPECT_EQ(box.btnYesText, "OK");
        EXPECT_EQ(box.num, 0);
        EXPECT_FALSE(box.isRawIcon);
        EXPECT_EQ(box.rawIcon, nullptr);
        EXPECT_EQ(box.iconName, "");
        EXPECT_EQ(box.btnNoText, "");
        EXPECT_FALSE(box.btnYesEvent);
        EXPECT_FALSE(box.btnNoEvent);
    }
    static constexpr const char* Picture =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8"/></svg>)";
};

TEST_F(RewardTest, GoldIsAddedAndAnnouncedWithTheFormattedAmount) {
    struct Case {
        double value;
        const char* info;
    };
    const Case cases[] = {{250, "Got 250 gold, 250!"}, {1500, "Got 1.50K gold, 1.50K!"}};
    double total = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // A new recorder for each reward starts its count at zero, while the stored gold runs on
        // from 250 to 1750.
        EventRecorder changed(EventNames::ITEM_NUM_CHANGE);
        player.SendReward(ItemType::Gold, c.value, true);
        total += c.value;
        EXPECT_DOUBLE_EQ(PlayerInfo::GetItemType(ItemType::Gold, 0), total);
        EXPECT_EQ(changed.calls.size(), 1u);

        const auto box = RewardBox::Data(ItemType::Gold, c.value);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->title, "Gold reward");
        EXPECT_EQ(box->info, c.info);
        ASSERT_NE(box->icon, nullptr);
        EXPECT_EQ(box->icon->resourcePath, "Texture/UI/U_Z_zhujiemian019");
        ExpectOtherFieldsEmpty(*box);
    }
}

// For a skin the value does two jobs: it is added to the stored skin amount, and its whole part is
// the character's id. So 2 and then 2.9 store 4.9, and 2.9 still unlocks character 2.
TEST_F(RewardTest, AShownSkinRewardUnlocksTheCharacter) {
    EventRecorder unlocked(EventNames::OnSkinUnLock);
    player.SendReward(ItemType::Skin, 2, false);
    EXPECT_DOUBLE_EQ(PlayerInfo::GetItemType(ItemType::Skin, 0), 2);
    EXPECT_TRUE(PlayerInfo::ActorDataModule()->GetData(2)->IsLock()) << "only a shown reward unlocks";
    EXPECT_TRUE(unlocked.calls.empty());

    player.SendReward(ItemType::Skin, 2.9, true);
    EXPECT_DOUBLE_EQ(PlayerInfo::GetItemType(ItemType::Skin, 0), 4.9);
    EXPECT_FALSE(PlayerInfo::ActorDataModule()->GetData(2)->IsLock());
    // The unlocking is saved as well: a stored 0 stands for not locked.
    EXPECT_EQ(Prefs::GetInt("Actor_Lock_2"), 0);
    ASSERT_EQ(unlocked.calls.size(), 1u);
    EXPECT_EQ(unlocked.calls[0].As<int32_t>(), 2);

    const auto box = RewardBox::Data(ItemType::Skin, 2.9);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title, "New skin");
    EXPECT_EQ(box->info, "Unlocked");
    ASSERT_NE(box->icon, nullptr);
    EXPECT_EQ(box->icon->resourcePath, "Texture/UI/skin2");
    ExpectOtherFieldsEmpty(*box);
}

// Diamonds, experience and the game total are credited and announced like gold but have no box.
// Callers of RewardBox::Data must therefore be ready for an empty result.
TEST_F(RewardTest, OtherKindsAndUnknownSkinsShowNoBox) {
    for (ItemType type : {ItemType::Diamond, ItemType::Exp, ItemType::GameTotal}) {
        SCOPED_TRACE(static_cast<int>(type));
        EventRecorder changed(EventNames::ITEM_NUM_CHANGE);
        player.SendReward(type, 10, true);
        EXPECT_DOUBLE_EQ(PlayerInfo::GetItemType(type, 0), 10);
        EXPECT_EQ(changed.calls.size(), 1u);
        EXPECT_FALSE(RewardBox::Data(type, 10));
    }

    // Character 99 does not exist, so the reward is reported as an error naming it, with no unlock
    // event and no box.
    umbra::test::ExpectLoggedError unknown("character 99");
    EventRecorder unlocked(EventNames::OnSkinUnLock);
    player.SendReward(ItemType::Skin, 99, true);
    EXPECT_TRUE(unlocked.calls.empty());
    EXPECT_FALSE(RewardBox::Data(ItemType::Skin, 99));
}

// Gold has a fixed picture and ignores the name passed in, while a skin uses the name as its
// picture. The result is null for the kinds without a picture and for a skin with an empty name,
// so callers have to check it.
TEST_F(RewardTest, IconsComeFromTheInterfacePictures) {
    EXPECT_EQ(PlayerInfo::GetItemIcon(ItemType::Gold, "skin2")->resourcePath, "Texture/UI/U_Z_zhujiemian019");
    EXPECT_EQ(PlayerInfo::GetItemIcon(ItemType::Skin, "skin2")->resourcePath, "Texture/UI/skin2");
    EXPECT_EQ(PlayerInfo::GetItemIcon(ItemType::Exp, "skin2"), nullptr);
    EXPECT_EQ(PlayerInfo::GetItemIcon(ItemType::GameTotal, "skin2"), nullptr);
    EXPECT_EQ(PlayerInfo::GetItemIcon(ItemType::Skin, ""), nullptr);
}

TEST_F(PlayerInfoTest, OnlyUnlockedCharactersThatAreNotEquippedAreEquipped) {
    Started();
    EventRecorder equipped(EventNames::OnSkinEquip);
    EventRecorder unlocked(EventNames::OnSkinUnLock);
    // Each id is turned down for its own reason: 2 is still locked, 1 is already worn and 99 does
    // not exist.
    for (int id : {2, 1, 99})
        player.OnSkinEquip(id);
    EXPECT_EQ(player.CurrActor()->DataTemp().ID, 1);
    EXPECT_TRUE(equipped.calls.empty()) << "locked, already equipped or unknown";

    player.OnSkinUnLock(2);
    player.OnSkinUnLock(2);
    player.OnSkinUnLock(99);
    ASSERT_EQ(unlocked.calls.size(), 1u) << "only a locked character unlocks";
    EXPECT_EQ(unlocked.calls[0].As<int32_t>(), 2);

    int seenByListener = 0;
    const int tag = 0;
    // The listener reads the profile while the event is being raised, which pins the order inside
    // OnSkinEquip: the character is switched first and announced afterwards.
    EventManager::GameEvent listener(
        &tag, 2, [&](const EventData&) { seenByListener = player.CurrActor()->DataTemp().ID; });
    EventManager::Add(EventNames::OnSkinEquip, listener);
    player.OnSkinEquip(2);
    // The listener refers to local variables, so it has to be removed before they go out of scope.
    EventManager::Remove(EventNames::OnSkinEquip, listener);
    EXPECT_EQ(seenByListener, 2) << "listeners see the new character";
    // The maximum has moved on from character 1's 100, so equipping also works out the attributes
    // again.
    EXPECT_EQ(player.MaxHp(), 150);
    ASSERT_EQ(equipped.calls.size(), 1u);
    EXPECT_EQ(equipped.calls[0].As<int32_t>(), 2);
    // The old character's flag is cleared along with setting the new one, so the store does not
    // name two equipped characters.
    EXPECT_EQ(Prefs::GetInt("Actor_Eauip_1"), 0);
    EXPECT_EQ(Prefs::GetInt("Actor_Eauip_2"), 1);
}

} // namespace
