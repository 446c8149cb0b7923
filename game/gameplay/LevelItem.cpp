/*
 * Runs one attempt at a level, from spawning its guards to counting their deaths. Init stores the
 * table row, then either hands over to the tutorial setup or fills listEnemy with guards from the
 * pool. StartGame has to follow it, since it sets up and counts the guards found in that list.
 * Each death reported to OnEnemyDie shortens the list, and emptying it wins the level; GameEnd
 * clears whatever is left.
 */
#include "game/gameplay/LevelItem.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/frame/GameConfig.h"
#include "game/frame/PoolManager.h"
#include "game/gameplay/CameraFollow.h"
#include "game/gameplay/EnemyBase.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/PlayRequests.h"
#include "game/gameplay/PlayerControl.h"
#include "game/services/SDKManager.h"
#include "game/tables/DataModuleManger.h"
#include "game/tables/EnemyDataModule.h"
#include "game/tables/KillPay.h"

#include <algorithm>
#include <stdexcept>
#include <string>

UMBRA_COMPONENT(LevelItem) {
    r.Base<umbra::Behaviour>()
        .Field("listEnemyBirthPoint", &LevelItem::listEnemyBirthPoint)
        .Field("PlayerBirthPoint", &LevelItem::PlayerBirthPoint)
        .Field("EnemyParent", &LevelItem::EnemyParent)
        .Field("LeftBottom", &LevelItem::LeftBottom)
        .Field("RightTop", &LevelItem::RightTop)
        .Field("mapSize", &LevelItem::mapSize)
        .Field("Plane", &LevelItem::Plane);
}

namespace {

std::shared_ptr<EnemyDataModule> Enemies() {
    return DataModuleManger::GetDataModule<EnemyDataModule>();
}

umbra::Vector3 PlayerWorldPosition() {
    return PlayerControl::Instance()->GetTransform()->Position();
}

} // namespace

int32_t LevelItem::LevelId() const {
    // Without a row the id reads as 0, which is not the tutorial's 1.
    return dataTemp ? dataTemp->DataTemp().ID : 0;
}

double LevelItem::PayFor(const EnemyDataItem* guard) const {
    return guard && dataTemp ? KillPay(*guard, *dataTemp) : 0.0;
}

void LevelItem::Init(std::shared_ptr<LevelDataItem> data) {
    dataTemp = std::move(data);
    if (!dataTemp) {
        umbra::log::Error("LevelItem::Init on \"" + GetGameObject()->Name() + "\" got no level data");
        return;
    }
    if (LevelId() == 1) {
        InitGuide();
        return;
    }
    CameraFollow::Instance()->Init(PlayerControl::Instance()->GetTransform(), LeftBottom.Get(),
                                   RightTop.Get(), Plane.Get());
    SpawnEnemies();
}

// Guards take the spawn points in the order of the level row's guard list; those beyond the last point
// take random ones, possibly shared.
void LevelItem::SpawnEnemies() {
    std::shared_ptr<EnemyDataModule> enemies = Enemies();
    int spawnPoints = static_cast<int>(listEnemyBirthPoint.size());
    int base = 0;
    for (const auto& [type, count] : dataTemp->DicEnemy()) {
        if (count < 1) continue;
        if (spawnPoints == 0) {
            umbra::log::Error("LevelItem: level " + std::to_string(LevelId()) +
                              " has guards but no spawn point");
            return;
        }
        // base is the number of guards the earlier types asked for. With 5 points and counts of 3
        // and 4, the first type takes points 0 to 2 and the second takes 3 and 4, then two random
        // ones.
        for (int i = 0; i < count; ++i) {
            int s = base + i;
            if (s >= spawnPoints) s = umbra::Random::Range(0, spawnPoints);
            // The row's type numbers are one higher than the EnemyType values used for the lookup,
            // while the pool name built in SpawnEnemy keeps the row's number.
            SpawnEnemy(type, enemies ? enemies->GetData(static_cast<EnemyType>(type - 1)) : nullptr,
                       listEnemyBirthPoint[static_cast<size_t>(s)].Get());
        }
        base += count;
    }
}

void LevelItem::SpawnEnemy(int32_t type, std::shared_ptr<EnemyDataItem> data, umbra::Transform* spawnPoint) {
    // A guard that cannot be made is logged and skipped, and the loop in SpawnEnemies goes on with
    // the next one.
    if (!data || !spawnPoint) {
        umbra::log::Error("LevelItem: no guard row or spawn point for guard type " + std::to_string(type) +
                          " in level " + std::to_string(LevelId()));
        return;
    }
    EnemyBase* enemy = nullptr;
    try {
        enemy = PoolManager::Spawn<EnemyBase>("Enemy" + std::to_string(type), GameConfig::EnemyPath,
                                              {0, 0, 0}, EnemyParent.Get());
    } catch (const std::runtime_error& error) {
        umbra::log::Error(std::string("LevelItem: ") + error.what());
        return;
    }
    if (!enemy) return;
    // A guard back from the pool has its agent switched off (it died, or left with its level); a fresh
    // one's is on. Switched on before it is placed, it joins the crowd where and when a fresh one does.
    if (umbra::NavMeshAgent* agent = enemy->NavMeshAgent()) agent->SetEnabled(true);
    enemy->GetTransform()->SetPosition(spawnPoint->Position());
    enemy->EnemyData(std::move(data));
    // Reached only by guards that were really placed, so skipped ones never hold up the win.
    listEnemy.push_back(enemy);
}

void LevelItem::StartGame() {
    // Loops over a copy, so a change to listEnemy during a guard's Init cannot invalidate the
    // iteration.
    if (LevelId() != 1)
        for (const umbra::Ref<EnemyBase>& enemy : std::vector(listEnemy))
            if (enemy) enemy->Init();
    triggerCount = 0;
    rewardGold = 0;
    isComplete = false;
    // Counts the guards actually spawned, which can be fewer than the row asks for.
    enemyTotal = static_cast<int32_t>(listEnemy.size());
    SDKManager::LogEvent("enterlevel", std::to_string(LevelId()));
}

void LevelItem::OnEnemyDie(EnemyBase* enemy) {
    if (!enemy) return;
    triggerCount += 1;
    // The guard's data and position are read before OnDespawn gives it back to the pool, where it
    // may be reused for another guard.
    double gold = PayFor(enemy->EnemyData().get());
    rewardGold += gold;
    PlayRequests::Get().ShowGoldAnimation(gold, enemy->GetTransform()->Position(), PlayerWorldPosition());
    enemy->OnDespawn();
    std::erase_if(listEnemy, [enemy](const umbra::Ref<EnemyBase>& e) { return e.Get() == enemy; });
    if (listEnemy.empty()) {
        // Set before the state change, so whatever runs on entering End already finds the level
        // complete.
        isComplete = true;
        GameManager::Instance()->ChangeState(GameState::End);
    }
}

void LevelItem::GameEnd() {
    std::vector<umbra::Ref<EnemyBase>> remaining;
    // Emptying listEnemy first means that nothing done during a despawn can disturb this loop, and
    // a second call finds no guards to return.
    remaining.swap(listEnemy);
    for (const umbra::Ref<EnemyBase>& enemy : remaining)
        if (enemy) enemy->OnDespawn();
}
