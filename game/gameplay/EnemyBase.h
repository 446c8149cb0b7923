#pragma once
// A guard: an alertness state (Normal, Vigilance, Search) layered over a behaviour (Move, Attack, Idle,
// Rotaiton). A Normal guard patrols straight ahead and turns before obstacles, now and then pausing or
// turning on its own; one that sees the assassin freezes, chases and strikes; a death elsewhere makes it
// walk to the body. Shield guards are struck only from behind; gold guards never see or strike.
#include "engine/anim/Animator.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/routine/Routine.h"
#include "game/frame/EventData.h"
#include "game/frame/MonoBase.h"
#include "game/gameplay/EnemyBehavior.h"
#include "game/gameplay/EnemyState.h"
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

    ::EnemyState enemyState = ::EnemyState::Normal;
    umbra::Ref<umbra::NavMeshAgent> navMeshAgent;
    bool isDie = true;
    ::EnemyBehavior enemyBehavior = ::EnemyBehavior::Move;
    ::EnemyBehavior lastEnemyBehavior = ::EnemyBehavior::Move;
    std::shared_ptr<EnemyDataItem> enemyData;
    int32_t hp = 0;
    umbra::Ref<umbra::Animator> animator;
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
    umbra::Ref<::SectorDetect> SectorDetect;
    std::map<::EnemyState, float> dicVisualDistance;
    float AttackCD = 0;
    bool IsAttacking = false;
    float randomBehaviorTime = 0;
    float randomBehaviorCd = 0;
    float findActorDelay = 0;
    std::optional<RandomBehavior> selectRandomBehavior;
    int32_t navPathIndex = 0;
    umbra::NavMeshPath navPath;
    float rotationSpeed = 300;
    float dis = 1.0f;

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
    /// Back to the pool without dying; the subscriptions stay.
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
    umbra::Vector3 UnnamedMovePoint() const;
    void CheckRandomBehavior();
    void CheckStateChange();
    umbra::Routine YieldIdle(float durationMin, float durationMax);
    umbra::Routine YieldAttack();

    /// Where a vigilant guard is walking: the body that alarmed it, or where a box alarmed it.
    umbra::Vector3 vigilancePoint{0, 0, 0};
    /// Whether this guard's two handlers are on the bus.
    bool subscribed = false;

    /// The one behaviour switch behind the overloads, each of which supplies only its own parameter.
    void SwitchBehavior(::EnemyBehavior behavior, umbra::Vector3 movePoint, float idleDurationMin,
                        float idleDurationMax, RotationDir rotationDir);
    bool IsGold() const;
    bool AgentOn();
    float SpeedOf(::EnemyState state) const;
    void ShowIcons();
    void SpawnSector();
    void ReturnSector();
    void SpawnDeathEffect();
    void Subscribe();
    void Unsubscribe();
    void Strike();
};
