#pragma once
// The player's profile: level number, equipped character and the attributes it fights with, hit points
// of the running level, item amounts (kept only in the store) and the held missions.
#include "engine/render/Sprite.h"
#include "game/frame/SingleBase.h"
#include "game/player/TaskIdMap.h"
#include "game/tables/ActorDataModule.h"
#include "game/tables/ItemType.h"
#include "game/tables/TaskDataModule.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PlayerInfo : public SingleBase<PlayerInfo> {
public:
    /// Start-up, once the data modules are registered: level, equipped character, attributes, missions.
    void Init();
    /// Recomputes the five effective attributes from the equipped character's row and bonuses.
    void OnChangeAttributeAddition();

    /// A level begins: alive, not hit, full hit points.
    void StartGame();
    /// A revive in the running level: alive and full hit points again; an earlier hit still counts.
    void Restart();
    /// Sets the hit points of a living character; reaching 0 or less kills it and raises OnPlayerDie once.
    void SetHp(int hp);

    /// The stored amount of an item kind, defValue when nothing was stored.
    static double GetItemType(ItemType type, double defValue);
    /// Stores an amount without announcing it.
    static void SetItemType(ItemType type, double value);
    /// Adds value (isReset false) or sets it (isReset true), then raises ITEM_NUM_CHANGE. No bounds:
    /// spenders check the amount first.
    static void Cost(ItemType type, double value, bool isReset);
    /// Adds a reward; with isShowBox a Skin reward also unlocks the character whose id is value, and the
    /// reward is announced (ProfileRequests::ShowRewardBox).
    void SendReward(ItemType type, double value, bool isShowBox);
    /// The character a Skin reward of this value names; nothing when the character table has none.
    static std::shared_ptr<ActorDataItem> RewardSkin(double value);
    /// The icon of an item kind from the interface pictures; a Skin's icon is the picture called name.
    static std::shared_ptr<umbra::Sprite> GetItemIcon(ItemType type, const std::string& name);

    /// A won level: the next level number is stored and the level missions count.
    void LevelComplete();
    /// Equips an unlocked character that is not equipped yet; anything else is ignored.
    void OnSkinEquip(int id);
    /// Unlocks a locked character; anything else is ignored.
    void OnSkinUnLock(int id);

    /// Restores the held missions from the store, or draws a first set.
    void InitTaskData();
    /// Up to total open missions that are not held yet, in table order.
    std::vector<std::shared_ptr<TaskDataItem>> GetTask(int total) const;
    /// Draws missions until the held set is full (or the table runs out), then saves the set.
    void AddTask(int total);
    /// Writes the held set as "id,progress;" pieces in held order; nothing in a run without a mission table.
    void SaveTaskData() const;
    /// Counts progress for every held, unfinished mission of the kind, completing those that reach their
    /// target, then saves the set.
    void SetTaskProgress(TaskType type, int progress);
    /// Whether any held mission, whatever its state, is of the kind.
    bool IsHaveTask(TaskType type) const;
    /// Pays a complete mission, replaces it with the next open one, raises OnReceivedTaskReward and sends
    /// the missioncomplete analytics event.
    void OnReceivedTaskReward(int taskId);

    int32_t CurrLevel() const { return currLevel; }
    const std::shared_ptr<ActorDataItem>& CurrActor() const { return currActor; }
    /// Equips the character for the profile's numbers (the module's flags are not touched).
    void CurrActor(std::shared_ptr<ActorDataItem> actor);
    float AttackDistance() const { return attackDistance; }
    int32_t AttackDamage() const { return attackDamage; }
    float AttackInterval() const { return attackInterval; }
    float MoveSpeed() const { return moveSpeed; }
    int32_t HP() const { return hp; }
    bool IsDie() const { return isDie; }
    int32_t MaxHp() const { return maxHp; }
    bool IsCurrLevelHit() const { return isCurrLevelHit; }
    /// Marks the running level as hit, whatever the value: only a hit ever writes it.
    void IsCurrLevelHit(bool value);
    const TaskIdMap& DicTaskID() const { return dicTaskID; }

    /// The character module, nothing before the modules are registered.
    static std::shared_ptr<::ActorDataModule> ActorDataModule();
    /// The mission module, nothing before the modules are registered.
    static std::shared_ptr<::TaskDataModule> TaskDataModule();

private:
    int32_t currLevel = 1;
    std::shared_ptr<ActorDataItem> currActor;
    float attackDistance = 0;
    int32_t attackDamage = 0;
    float attackInterval = 0;
    float moveSpeed = 0;
    int32_t hp = 0;
    bool isDie = true;
    int32_t maxHp = 0;
    bool isCurrLevelHit = false;
    TaskIdMap dicTaskID;
    TaskIdMap dicTaskCopy;
    bool keepStoredTasks = false; // the mission table did not read, so the stored set is not ours to write
    // Weak, so a module registered anew is fetched again instead of read after it is gone.
    static inline std::weak_ptr<::ActorDataModule> actorDataModule;
    static inline std::weak_ptr<::TaskDataModule> taskDataModule;
};
