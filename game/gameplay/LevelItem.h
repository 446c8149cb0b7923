#pragma once
// The behaviour on the root of every level template: it knows the spawn points and the map corners,
// spawns the guards, counts kills and gold and wins the level when its last guard dies. The tutorial
// level (id 1) sets up its scripted walk instead of guards.
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "game/frame/MonoBase.h"
#include "game/tables/LevelDataModule.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class EnemyBase;
class EnemyDataItem;
class GuidePlayerControl;
class SectorDetect;
class TriggerBoxBase;

class LevelItem : public MonoBase {
public:
    std::vector<umbra::Ref<umbra::Transform>> listEnemyBirthPoint;
    std::vector<umbra::Ref<TriggerBoxBase>> listTriggerBox;
    umbra::Ref<umbra::Transform> PlayerBirthPoint;
    umbra::Ref<umbra::Transform> EnemyParent;
    std::shared_ptr<LevelDataItem> dataTemp;
    bool isComplete = false;
    umbra::Ref<umbra::Transform> LeftBottom;
    umbra::Ref<umbra::Transform> RightTop;
    umbra::Vector2 mapSize{0, 0};
    umbra::Ref<umbra::Transform> Plane;
    std::vector<umbra::Ref<EnemyBase>> listEnemy;
    double rewardGold = 0;
    umbra::Ref<umbra::Transform> playerPath;
    umbra::Ref<umbra::Transform> enemyPath;
    std::vector<umbra::Vector3> listPlayerPath;
    umbra::Vector3 enemyEndPoint{0, 0, 0};
    umbra::Ref<GuidePlayerControl> GuidePlayer;
    std::array<umbra::Ref<umbra::Transform>, 2> GuideEnemyArray;
    std::array<umbra::Ref<SectorDetect>, 2> sectorDetect;
    std::function<void()> GuideComplete;
    int32_t enemyTotal = 0;
    int32_t triggerCount = 0;

    const std::shared_ptr<LevelDataItem>& DataTemp() const { return dataTemp; }
    double RewardGold() const { return rewardGold; }
    int32_t EnemyTotal() const { return enemyTotal; }
    int32_t TriggerCount() const { return triggerCount; }
    bool IsComplete() const { return isComplete; }
    void IsComplete(bool value) { isComplete = value; }

    /// Builds the attempt: the tutorial for level 1, otherwise the camera and the spawned guards.
    void Init(std::shared_ptr<LevelDataItem> data);
    /// Sets the guards up and starts counting.
    void StartGame();
    /// A guard died: counts it, flies its gold, returns it to the pool and wins on the last one.
    void OnEnemyDie(EnemyBase* enemy);
    /// Returns every remaining guard to the pool.
    void GameEnd();

    /// Walks the tutorial character to the waypoint at GameManager's GuideIndex.
    void GuideMove(std::function<void()> guideComplete);
    /// The tutorial character arrived at its waypoint.
    void MoveComplete();
    /// The simulated kill of the current tutorial guard figure.
    void OnGuideEnemyDie();

private:
    int32_t LevelId() const;
    /// What killing a guard of this row pays in this level; nothing without both rows.
    double PayFor(const EnemyDataItem* guard) const;
    void InitGuide();
    bool FindGuideObjects();
    void InitGuideSectors();
    void SpawnEnemies();
    void SpawnEnemy(int32_t type, std::shared_ptr<EnemyDataItem> data, umbra::Transform* spawnPoint);
    void HideGuideFigure(size_t index);
};
