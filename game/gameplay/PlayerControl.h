#pragma once
// The assassin. Wherever the finger rests a camera ray picks a ground point or a guard; the character
// plans a route over the navigation mesh to it, clear of the mesh edges, marks it on the ground and walks
// it, planning again every frame so a picked guard is followed. Every frame it strikes each live guard in
// reach and in sight (a shield guard only from behind); guards' strikes knock it back and tint it.
#include "engine/anim/Animator.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "game/frame/EventData.h"
#include "game/frame/SingletonMono.h"
#include "game/gameplay/ActorState.h"
#include "game/tables/ActorDataModule.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class EnemyBase;

class PlayerControl : public SingletonMono<PlayerControl> {
public:
    umbra::Ref<umbra::LineRenderer> AgentLine;
    umbra::Color tweenColorBegin{1, 1, 1, 1};
    umbra::Color tweenColorEnd{1, 0, 0, 1};
    umbra::Ref<umbra::Animator> hitAnimator;
    float hitBackDis = 1.0f;
    float hitBackDuration = 0.1f;
    float LineSpace = 1.0f;
    umbra::Ref<umbra::GameObject> ActorInitEffect;
    ::ActorState actorState = ::ActorState::Move;
    umbra::Ref<umbra::Animator> animator;
    umbra::Ref<umbra::GameObject> objActor;
    umbra::Ref<umbra::SpriteRenderer> picActorBody;
    std::shared_ptr<ActorDataItem> selectActorData;
    umbra::Ref<umbra::Transform> endArrow;
    bool isCanMove = false;
    umbra::Ref<EnemyBase> selectEnemy;
    bool isTouching = false;
    umbra::RaycastHit touchHitTemp;
    umbra::RaycastHit touchHit;
    umbra::NavMeshPath navPath;
    float PlayerDis = 1.0f;
    int32_t navPathIndex = 0;
    umbra::Vector3 targetPoint{0, 0, 0};
    float rotationSpeed = 3.0f;
    std::vector<umbra::Ref<umbra::GameObject>> arrowList;
    umbra::Ref<umbra::GameObject> lineParent;
    umbra::Ref<EnemyBase> enemy;
    float attackCd = 0;
    bool hitAnimationIndex = false;
    umbra::Tween backtweener;

    ::ActorState ActorState() const { return actorState; }
    /// Also plays the equipped character's idle or move animation.
    void ActorState(::ActorState value);
    /// World position on the ground plane (y = 0).
    umbra::Vector3 GetPosition() const;
    umbra::Animator* Animator() const { return animator.Get(); }
    /// The end-of-route arrow, taken from the pool on first use.
    umbra::Transform* EndArrow();

    void Awake() override;
    void Update() override;

    /// Every Ready: placed on the level's start point, model loaded, standing, untinted.
    void Init();
    /// An attempt starts: the start effect shows.
    void StartGame();
    void OnGameEnd();
    /// A guard's strike landed.
    void OnHit(EnemyBase* guard, float damage);
    /// The body tint for the profile's hit points (isInit: the full-health tint).
    void SetActorColor(bool isInit);
    /// Revived: the model shows again.
    void OnRestart();
    void ChangeActorState(::ActorState state);
    void OnTouchStart();
    void OnTouchEnd();

    void LoadActorGameObject(const std::shared_ptr<ActorDataItem>& actorData);
    void DrawAgentPath(umbra::Vector3 point);
    void Move();
    void MoveCallBack();
    void SetAgentLine();
    void OnCheckAttackEnemy();
    bool CheckAttackRange(EnemyBase* guard);
    void OnAttack(EnemyBase* guard);
    void OnHitBack(EnemyBase* guard);
    void OnPlayeAni(const std::string& name);

    void APPLICATION_FOCUS(const EventData& value);
    void OnPlayerDie(const EventData& o);
    void OnSkinEquip(const EventData& o);

private:
    void OnDestroy() override;
    void PlaceOnBirthPoint();
    void AttachModel(umbra::GameObject* model);
    void ReadTouchPhase();
    void OnTouching();
    void PlaceEndArrow();
    /// Whether the guard carries a shield and faces the character.
    bool ShieldFaces(EnemyBase* guard) const;
    void PlayHitFlash();
    /// How far a knock-back along dir may push the body before it meets an obstacle.
    float HitBackDistance(const umbra::Vector3& origin, const umbra::Vector3& dir) const;
};
