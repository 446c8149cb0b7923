#pragma once
// A guard: an alertness state (Normal, Vigilance, Search) layered over a behaviour (Move, Attack, Idle,
// Rotaiton). A Normal guard patrols straight ahead and turns before obstacles, now and then pausing or
// turning on its own; one that sees the assassin freezes, chases and strikes; a death elsewhere makes it
// walk to the body. Shield guards are struck only from behind; gold guards never see or strike.
#include "engine/anim/Animator.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/routine/Routine.h"
#include "game/frame/EventData.h"
#include "game/frame/MonoBase.h"
#include "game/frame/TaskManager.h"
#include "game/gameplay/EnemyBehavior.h"
#include "game/gameplay/EnemyState.h"
#include "game/gameplay/GuardSight.h"
#include "game/gameplay/RotationDir.h"
#include "game/tables/EnemyDataModule.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class SectorDetect;
class TriggerBoxBase;

class EnemyBase : public MonoBase {
public:
    struct RandomBehavior {
        ::EnemyBehavior EnemyBehavior = ::EnemyBehavior::Move;
        float paramsValue1 = 0;
        float paramsValue2 = 0;
    };

    // The guard template's fields.
    float RandomBehaviorMinCd = 3.0f;
    float RandomBehaviorMaxCd = 3.0f;
    std::vector<RandomBehavior> listRandomBehaviors;
    float FindActorDelay = 0.1f;
    float AttackReadyDuration = 0.3f;
    float AttackDuration = 0.5f;
    umbra::Ref<umbra::Animator> sheildShan;
    umbra::Ref<umbra::Transform> Exclamatory;
    umbra::Ref<umbra::Transform> Question;
    std::vector<umbra::Ref<umbra::GameObject>> objAttackEffect;

    ::EnemyState EnemyState() const { return enemyState; }
    ::EnemyBehavior EnemyBehavior() const { return enemyBehavior; }
    /// Also starts the behaviour's animation (Move and Idle have one).
    void EnemyBehavior(::EnemyBehavior value);
    bool IsDie() const { return isDie; }
    const std::shared_ptr<EnemyDataItem>& EnemyData() const { return enemyData; }
    void EnemyData(std::shared_ptr<EnemyDataItem> value) { enemyData = std::move(value); }
    int32_t Hp() const { return hp; }
    /// Never below 0; a value of 0 or less kills the guard.
    void Hp(int32_t value);
    umbra::Animator* Animator();
    /// World position on the ground plane (y = 0).
    umbra::Vector3 GetPosition() const;
    umbra::NavMeshAgent* NavMeshAgent();
    /// The guard's vision sector while it lives; none for gold guards.
    ::SectorDetect* SectorDetect() const;
    /// Seconds until the guard may attack again.
    float AttackCD() const { return attackCd; }
    /// Whether an attack routine is running.
    bool IsAttacking() const { return isAttacking; }
    /// The random behaviour picked last; none once a pause it started has ended.
    const std::optional<RandomBehavior>& SelectRandomBehavior() const { return selectRandomBehavior; }
    /// The cone the guard looks for the assassin with now: its row's angle and its state's reach. A guard
    /// not yet set up looks as far as a patrolling one; a guard without a row sees nothing.
    GuardSight Sight() const;

    /// Set-up for an attempt: subscriptions, sector, hit points, Normal and patrolling.
    virtual void Init();
    virtual void OnAttack();
    virtual void OnIdle(float durationMin, float durationMax);
    virtual void OnRotation(RotationDir preDir);
    virtual void OnMove(umbra::Vector3 point);

    void ChangeState(::EnemyState state);
    void ChangeBehavior(::EnemyBehavior behavior);
    void ChangeBehavior(::EnemyBehavior behavior, umbra::Vector3 movePoint);
    void ChangeBehavior(::EnemyBehavior behavior, float idleDurationMin, float idleDurationMax);
    void ChangeBehavior(::EnemyBehavior behavior, RotationDir rotationDir);
    void ChangeBehaviorBase(::EnemyBehavior behavior);
    void OnTriggerBox(TriggerBoxBase* box);
    /// A strike of the assassin.
    void OnHit(int damage);
    void OnDie();
    /// Back to the pool without dying.
    void OnDespawn();
    void SheildShan();

    /// Whether the assassin is within the cone of full width angle and reach distance, in sight.
    bool CheckPlayerIsRange(float angle, float distance);
    /// A patrol target: the surface of the obstacle straight ahead, if it is farther than 1.
    bool CheckMove(umbra::Vector3& point);
    umbra::Vector3 GetAngle(RotationDir preDir);
    void SetDestination(umbra::Vector3 target, std::function<void()> callBack);
    void SetStoped(bool isStoped);
    void SetSpeed(float speed);
    void OnPlayeAni(const std::string& name);

    void OnEnterVigilanceState(const EventData& o);
    void OnPlayerDie(const EventData& o);

    void Update() override;

private:
    ::EnemyState enemyState = ::EnemyState::Normal;
    umbra::Ref<umbra::NavMeshAgent> navMeshAgent;
    bool isDie = true;
    ::EnemyBehavior enemyBehavior = ::EnemyBehavior::Move;
    std::shared_ptr<EnemyDataItem> enemyData;
    int32_t hp = 0;
    umbra::Ref<umbra::Animator> animator;
    umbra::Ref<::SectorDetect> sectorDetect;
    std::map<::EnemyState, float> dicVisualDistance;
    float attackCd = 0;
    bool isAttacking = false;
    float randomBehaviorTime = 0;
    float randomBehaviorCd = 0;
    /// What is left of the freeze that FindActorDelay starts when the guard first sees the assassin.
    float findActorDelay = 0;
    std::optional<RandomBehavior> selectRandomBehavior;

    umbra::Vector3 UnnamedMovePoint() const;
    void CheckRandomBehavior();
    void CheckStateChange();
    umbra::Routine YieldIdle(float durationMin, float durationMax);
    umbra::Routine YieldAttack();

    /// Where a vigilant guard is walking: the body that alarmed it, or where a box alarmed it.
    umbra::Vector3 vigilancePoint{0, 0, 0};
    /// Whether this guard's two handlers are on the bus.
    bool subscribed = false;
    /// Its own random numbers: pauses, turns and their timing.
    umbra::RandomStream random;
    /// Its pauses and strikes under way, stopped when it goes back to the pool.
    std::vector<std::weak_ptr<TaskManager::TaskState>> routines;

    /// The one behaviour switch behind the overloads, each of which supplies only its own parameter.
    void SwitchBehavior(::EnemyBehavior behavior, umbra::Vector3 movePoint, float idleDurationMin,
                        float idleDurationMax, RotationDir rotationDir);
    bool IsGold() const;
    /// The sight distance of the present state.
    float SightReach() const;
    bool AgentOn();
    float SpeedOf(::EnemyState state) const;
    void ShowIcons();
    void SpawnSector();
    void ReturnSector();
    void SpawnDeathEffect();
    void ForgetLastUse();
    void RunRoutine(umbra::Routine routine);
    void StopRoutines();
    void Subscribe();
    void Unsubscribe();
    void Strike();
};
