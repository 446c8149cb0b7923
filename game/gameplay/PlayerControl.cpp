/*
 * Turns touches into a walk and nearness into strikes, one Update at a time. OnTouching picks a
 * goal, DrawAgentPath replaces navPath with a route to it, and Move tweens the body along one leg;
 * while the state stays Move, Update replans, so a finished leg leads into the next until
 * MoveCallBack finds the end. Knock-backs move the same transform as the walk, so the order of
 * killing and starting tweens matters. Init must run before play and OnGameEnd after it, as they
 * add and remove the attempt's listeners.
 */
#include "game/gameplay/PlayerControl.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "game/frame/EventManager.h"
#include "game/frame/EventNames.h"
#include "game/frame/GameConfig.h"
#include "game/frame/GameToolNumber.h"
#include "game/frame/GameToolShown.h"
#include "game/frame/ResourcesManager.h"
#include "game/gameplay/ColliderTags.h"
#include "game/gameplay/EnemyBase.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/PlayRequests.h"
#include "game/gameplay/LevelItem.h"
#include "game/gameplay/LineOfSight.h"
#include "game/gameplay/MapControl.h"
#include "game/gameplay/NavRoute.h"
#include "game/gameplay/RouteMarkers.h"
#include "game/gameplay/ShieldSide.h"
#include "game/player/PlayerInfo.h"
#include "game/services/SoundManager.h"

#include <algorithm>
#include <optional>

UMBRA_COMPONENT(PlayerControl) {
    r.Base<umbra::Behaviour>()
        .Field("isDontDestroy", &PlayerControl::isDontDestroy)
        .Field("AgentLine", &PlayerControl::AgentLine)
        .Field("tweenColorBegin", &PlayerControl::tweenColorBegin)
        .Field("tweenColorEnd", &PlayerControl::tweenColorEnd)
        .Field("hitAnimator", &PlayerControl::hitAnimator)
        .Field("hitBackDis", &PlayerControl::hitBackDis)
        .Field("hitBackDuration", &PlayerControl::hitBackDuration)
        .Field("LineSpace", &PlayerControl::LineSpace)
        .Field("ActorInitEffect", &PlayerControl::ActorInitEffect)
        .Field("PlayerDis", &PlayerControl::PlayerDis)
        .Field("rotationSpeed", &PlayerControl::rotationSpeed);
}

namespace {

// Route corners are lifted to the body's height, so the strike rays start where the guards' colliders are.
constexpr float RouteHeight = 0.5f;
constexpr const char* LogOwner = "PlayerControl";
// The assassin walks at half the profile's speed: the profile's numbers are shared with the tutorial walk.
constexpr float WalkSpeedFactor = 0.5f;

PlayerInfo& Profile() {
    return PlayerInfo::getInstance();
}

LevelItem* CurrentLevel() {
    MapControl* map = MapControl::Instance();
    return map ? map->CurrLevelItem() : nullptr;
}

using GameTool::SetShown;

} // namespace

void PlayerControl::Awake() {
    SingletonMono<PlayerControl>::Awake();
    if (_instance.Get() != this) return; // a duplicate, destroying itself
    EventManager::Add(EventNames::APPLICATION_FOCUS,
                      EventManager::GameEvent(this, &PlayerControl::APPLICATION_FOCUS));
}

void PlayerControl::OnDestroy() {
    EventManager::Remove(EventNames::APPLICATION_FOCUS,
                         EventManager::GameEvent(this, &PlayerControl::APPLICATION_FOCUS));
}

void PlayerControl::APPLICATION_FOCUS(const EventData&) {
    isTouching = false;
}

void PlayerControl::ActorState(::ActorState value) {
    actorState = value;
    const std::shared_ptr<ActorDataItem>& actor = Profile().CurrActor();
    if (!actor) return;
    OnPlayeAni(value == ::ActorState::Idle ? actor->DataTemp().IdleAni : actor->DataTemp().MoveAni);
}

// DrawAgentPath asks for Move at every replanning; the test keeps that from playing the move
// animation anew each time.
void PlayerControl::ChangeActorState(::ActorState state) {
    if (actorState != state) ActorState(state);
}

umbra::Vector3 PlayerControl::GetPosition() const {
    return umbra::math::Flat(GetTransform()->Position());
}

// A failed spawn leaves endArrow empty, so the result can be nullptr and the next call tries
// again.
umbra::Transform* PlayerControl::EndArrow() {
    if (!endArrow) endArrow = RouteMarkers::SpawnEffect("EndArrow", nullptr, LogOwner);
    return endArrow.Get();
}

void PlayerControl::OnPlayeAni(const std::string& name) {
    if (animator) animator->Play(name);
}

void PlayerControl::Init() {
    GameManager* game = GameManager::Instance();
    // Hidden during the new-user guide; a missing GameManager counts as no guide.
    SetShown(GetGameObject(), !(game && game->IsNewUserGuide()));
    EventManager::Add(EventNames::OnPlayerDie, EventManager::GameEvent(this, &PlayerControl::OnPlayerDie));
    EventManager::Add(EventNames::OnSkinEquip, EventManager::GameEvent(this, &PlayerControl::OnSkinEquip));
    navPath = umbra::NavMeshPath{};
    // The last attempt's final strike leaves its cooldown running and its guard picked; that guard may
    // come back from the pool into this attempt, and the first strike here must not wait.
    attackCd = 0;
    selectEnemy = nullptr;
    enemy = nullptr;
    if (AgentLine) SetShown(AgentLine->GetGameObject(), false);
    // The last attempt may have ended mid-walk or mid-knock-back; its tweens would carry the new attempt
    // off its start point towards the old target.
    umbra::Tweens::KillAll(GetTransform());
    PlaceOnBirthPoint();
    isCanMove = true;
    LoadActorGameObject(Profile().CurrActor());
    // Comes after the model load, so there is an animator to play on. A fresh object starts as
    // Move, which makes this a real change; with the state already Idle nothing is played here.
    ChangeActorState(::ActorState::Idle);
    SetActorColor(true);
}

void PlayerControl::PlaceOnBirthPoint() {
    LevelItem* level = CurrentLevel();
    if (!level || !level->PlayerBirthPoint) {
        umbra::log::Error(
            "PlayerControl::Init: the current level has no start point; the assassin stays put");
    } else {
        // Standing at the height of its route corners, the first leg leads along the ground, not up.
        umbra::Vector3 start = level->PlayerBirthPoint->Position();
        start.y = RouteHeight;
        GetTransform()->SetPosition(start);
    }
    GetTransform()->SetRotation(umbra::math::LookRotation(umbra::math::Forward));
}

void PlayerControl::StartGame() {
    if (ActorInitEffect) ActorInitEffect->SetActive(true);
}

void PlayerControl::LoadActorGameObject(const std::shared_ptr<ActorDataItem>& actorData) {
    if (!actorData) {
        umbra::log::Error("PlayerControl: no character to load");
        return;
    }
    // OnPlayerDie only hides the model, so for the same character ID showing it again is enough.
    if (objActor && selectActorData && selectActorData->DataTemp().ID == actorData->DataTemp().ID) {
        objActor->SetActive(true);
        return;
    }
    // Stored before the template is looked up. A failed load is still tried again on the next
    // call, because the reuse test above also needs objActor, cleared just below.
    selectActorData = actorData;
    if (objActor) umbra::Engine::Current().Destroy(objActor.Get());
    objActor = nullptr;
    // Cleared with the model, so that after a failed load SetActorColor and OnPlayeAni do nothing
    // instead of using parts of the destroyed one.
    picActorBody = nullptr;
    animator = nullptr;
    const std::string& prefab = actorData->DataTemp().Prefab;
    umbra::GameObject* original = ResourcesManager::Load<umbra::GameObject>(prefab, GameConfig::ActorPath);
    if (!original) {
        umbra::log::Error("PlayerControl: no character template '" + std::string(GameConfig::ActorPath) +
                          prefab + "'");
        return;
    }
    AttachModel(umbra::Engine::Current().Instantiate(original));
}

void PlayerControl::AttachModel(umbra::GameObject* model) {
    objActor = model;
    umbra::Transform* t = model->GetTransform();
    t->SetParent(GetTransform(), false);
    t->SetLocalScale({1, 1, 1});
    t->SetLocalPosition({0, 0, 0});
    umbra::Transform* body = t->Find("assassin1");
    picActorBody = body ? body->GetGameObject()->GetComponent<umbra::SpriteRenderer>() : nullptr;
    animator = model->GetComponent<umbra::Animator>();
    if (!picActorBody || !animator)
        umbra::log::Error("PlayerControl: the character '" + model->Name() +
                          "' lacks a body sprite on 'assassin1' or an animator");
}

void PlayerControl::Update() {
    GameManager* game = GameManager::Instance();
    if (!game || game->GameState() != ::GameState::Gameing || Profile().IsDie()) return;
    ReadTouchPhase();
    if (isTouching) OnTouching();
    if (actorState == ::ActorState::Move) {
        // After a touch this plans a second time in the same frame, so a picked guard's own
        // position replaces the touched point. If selectEnemy goes empty, targetPoint still holds
        // the last goal planned for.
        DrawAgentPath(selectEnemy ? selectEnemy->GetTransform()->Position() : targetPoint);
        SetAgentLine();
    }
    OnCheckAttackEnemy();
    // Counted down after the scan, the strike's own frame included: an interval of 0.5 s at 0.25 s
    // a frame leaves 0.25, then 0, and the second frame after the strike may strike again.
    if (attackCd > 0) {
        attackCd -= umbra::Engine::Current().DeltaTime();
        if (attackCd < 0) attackCd = 0;
    }
}

void PlayerControl::ReadTouchPhase() {
    umbra::Input* input = umbra::Input::Find();
    // With no finger or several the phase is not read and isTouching keeps its value, as it does
    // for phases other than Began and Ended.
    if (!input || input->TouchCount() != 1) return;
    const umbra::TouchPhase phase = input->GetTouch(0).phase;
    if (phase == umbra::TouchPhase::Began)
        isTouching = true;
    else if (phase == umbra::TouchPhase::Ended)
        isTouching = false;
}

void PlayerControl::OnTouching() {
    umbra::Camera* camera = umbra::Camera::Main();
    umbra::Input* input = umbra::Input::Find();
    if (!camera || !input) return;
    const umbra::Vector2 pointer = input->MousePosition();
    // The hit goes to touchHitTemp first, so touchHit keeps the last accepted one. A miss or an
    // obstacle returns before the goal is changed, and the current walk goes on.
    if (!umbra::Physics::Raycast(camera->ScreenPointToRay({pointer.x, pointer.y, 0}), touchHitTemp)) return;
    umbra::GameObject* picked = touchHitTemp.GetGameObject();
    if (!picked || picked->CompareTag(ColliderTags::Obstacle)) return;
    EnemyBase* guard = picked->CompareTag(ColliderTags::Enemy) ? picked->GetComponent<EnemyBase>() : nullptr;
    selectEnemy = guard;
    touchHit = touchHitTemp;
    DrawAgentPath(touchHit.point);
}

void PlayerControl::DrawAgentPath(umbra::Vector3 point) {
    NavRoute::Plan(GetTransform()->Position(), point, PlayerDis, RouteHeight, navPath);
    // Without a route the goal, the state and the running walk tween stay as they were.
    if (navPath.corners.empty()) return;
    targetPoint = point;
    ChangeActorState(::ActorState::Move);
    // The leg started by the previous plan must end before Move starts its own, or two tweens
    // would drive the same transform.
    umbra::Tweens::KillAll(GetTransform());
    navPathIndex = 0;
    Move();
    if (AgentLine) SetShown(AgentLine->GetGameObject(), true);
}

void PlayerControl::Move() {
    const std::optional<umbra::Vector3> target =
        NavRoute::LegTarget(navPath.corners, GetTransform()->Position());
    if (!target) return;
    umbra::Ref<PlayerControl> self = this;
    NavRoute::WalkLeg(GetTransform(), *target, rotationSpeed, Profile().MoveSpeed() * WalkSpeedFactor,
                      [self] {
                          if (self) self->MoveCallBack();
                      });
}

void PlayerControl::MoveCallBack() {
    // A leg ending at an inner corner changes nothing: the state is still Move, so the next Update
    // plans from here and starts the following leg.
    if (!NavRoute::AtEnd(navPath.corners, GetPosition())) return;
    umbra::Tweens::KillAll(GetTransform());
    if (AgentLine) SetShown(AgentLine->GetGameObject(), false);
    ChangeActorState(::ActorState::Idle);
}

void PlayerControl::SetAgentLine() {
    const std::vector<umbra::Vector3>& corners = navPath.corners;
    if (corners.size() < 2) return;
    PlaceEndArrow();
    RouteMarkers::Lay(corners, LineSpace, arrowList, lineParent, LogOwner);
}

void PlayerControl::PlaceEndArrow() {
    const bool shown = !selectEnemy;
    umbra::Transform* arrow = EndArrow();
    if (!arrow) return;
    arrow->GetGameObject()->SetActive(shown);
    if (shown) RouteMarkers::PlaceEndArrow(arrow, navPath.corners);
}

// A guard killed by a strike leaves the list at once, so the walk reads the length again at each step;
// the guard that moves into the killed one's place waits for the next scan.
void PlayerControl::OnCheckAttackEnemy() {
    // The cooldown is tested once for the whole scan, not per guard: with two guards in reach both
    // are struck, and as each OnAttack sets the full interval again, they cost one cooldown
    // together.
    if (Profile().IsDie() || attackCd > 0) return;
    LevelItem* level = CurrentLevel();
    if (!level) return;
    for (size_t i = 0; i < level->listEnemy.size(); ++i) {
        EnemyBase* guard = level->listEnemy[i].Get();
        enemy = guard;
        // CheckAttackRange goes last because it can knock the assassin back, which a dead shield
        // guard must not do.
        if (guard && !guard->IsDie() && CheckAttackRange(guard)) OnAttack(guard);
    }
}

// More than a test: a strike met by a shield knocks the assassin back. That case returns false, so
// OnAttack does not run and no cooldown starts. Reach and sight come first, so a shield out of
// reach or behind an obstacle has no effect. A guard exactly at AttackDistance is in reach.
bool PlayerControl::CheckAttackRange(EnemyBase* guard) {
    if (glm::length(guard->GetPosition() - GetPosition()) > Profile().AttackDistance()) return false;
    if (ObstacleBetween(GetTransform()->Position(), guard->GetTransform()->Position())) return false;
    if (!ShieldFaces(guard)) return true;
    // Idle keeps the next Update from replanning, unless a finger is down; DrawAgentPath would
    // kill the push that OnHitBack starts.
    ChangeActorState(::ActorState::Idle);
    guard->SheildShan();
    OnHitBack(guard);
    return false;
}

bool PlayerControl::ShieldFaces(EnemyBase* guard) const {
    const std::shared_ptr<EnemyDataItem>& data = guard->EnemyData();
    if (!data || data->EnemyType() != EnemyType::Shield) return false;
    return !IsBehind(guard->GetPosition(), guard->GetTransform()->Forward(), GetPosition());
}

void PlayerControl::OnAttack(EnemyBase* guard) {
    guard->OnHit(Profile().AttackDamage());
    attackCd = Profile().AttackInterval();
}

void PlayerControl::OnHit(EnemyBase* guard, float damage) {
    PlayHitFlash();
    OnHitBack(guard);
    PlayerInfo& profile = Profile();
    profile.IsCurrLevelHit(true);
    // Damage loses its fraction before it is subtracted: 12.9 against 100 hit points takes 12 and
    // leaves 88, and 0.9 takes nothing.
    profile.SetHp(GameTool::TruncateToInt(static_cast<double>(profile.HP()) -
                                          static_cast<double>(GameTool::TruncateToInt(damage))));
    PlayRequests::Get().ShowHitEffect();
}

// Hiding and showing the flash restarts it even when the same state is asked for again.
void PlayerControl::PlayHitFlash() {
    if (hitAnimator) {
        umbra::GameObject* flash = hitAnimator->GetGameObject();
        flash->SetActive(false);
        flash->SetActive(true);
        hitAnimator->Play(hitAnimationIndex ? "BEhit" : "BEhit2");
    }
    hitAnimationIndex = !hitAnimationIndex;
}

void PlayerControl::OnHitBack(EnemyBase* guard) {
    isCanMove = false;
    // The new push starts from wherever the body is now, so an earlier one must not go on moving
    // it.
    if (backtweener) backtweener.Kill();
    umbra::Vector3 dir = GetPosition() - guard->GetPosition();
    dir.y = 0;
    const float length = glm::length(dir);
    // Standing on the same spot gives no direction and would divide by zero; a zero dir makes a
    // tween that stays in place but still completes.
    dir = length > 0 ? dir / length : umbra::Vector3{0, 0, 0};
    umbra::Transform* t = GetTransform();
    const float push = HitBackDistance(t->Position(), dir);
    umbra::Ref<PlayerControl> self = this;
    backtweener = umbra::Tweens::Move(t, t->Position() + dir * push, hitBackDuration).OnComplete([self] {
        if (self) self->isCanMove = true;
    });
}

// The body keeps PlayerDis from an obstacle behind it; one nearer than that pulls it forward.
float PlayerControl::HitBackDistance(const umbra::Vector3& origin, const umbra::Vector3& dir) const {
    umbra::RaycastHit hit;
    // The ray is longer than the push by PlayerDis. With both at 1 it reaches 2: an obstacle at
    // 1.5 allows 0.5, one at 0.4 gives -0.6, towards the guard, and none gives the full 1.
    if (dir != umbra::Vector3{0, 0, 0} && FirstObstacle(origin, dir, PlayerDis + hitBackDis, hit))
        return hit.distance - PlayerDis;
    return hitBackDis;
}

void PlayerControl::SetActorColor(bool isInit) {
    if (!picActorBody) return;
    if (isInit) {
        picActorBody->SetColor(tweenColorBegin);
        return;
    }
    const PlayerInfo& profile = Profile();
    // A lethal hit leaves the hit points below zero; the tint stops at the zero-health colour.
    const float fraction =
        profile.MaxHp() > 0 ? static_cast<float>(profile.HP()) / static_cast<float>(profile.MaxHp()) : 0.0f;
    // With the default colours, 25 of 100 hit points give a fraction of 0.25 and the tint (1,
    // 0.25, 0.25).
    picActorBody->SetColor(
        umbra::math::Lerp(tweenColorEnd, tweenColorBegin, std::clamp(fraction, 0.0f, 1.0f)));
}

void PlayerControl::OnGameEnd() {
    isTouching = false;
    if (AgentLine) SetShown(AgentLine->GetGameObject(), false);
    // Read from the field, as EndArrow() would take an arrow from the pool just to hide it.
    SetShown(endArrow ? endArrow->GetGameObject() : nullptr, false);
    RouteMarkers::Clear(arrowList);
    EventManager::Remove(EventNames::OnPlayerDie, EventManager::GameEvent(this, &PlayerControl::OnPlayerDie));
    EventManager::Remove(EventNames::OnSkinEquip, EventManager::GameEvent(this, &PlayerControl::OnSkinEquip));
    ChangeActorState(::ActorState::Idle);
}

void PlayerControl::OnRestart() {
    SetShown(objActor.Get(), true);
}

void PlayerControl::OnTouchStart() {
    isTouching = true;
}

void PlayerControl::OnTouchEnd() {
    isTouching = false;
}

void PlayerControl::OnPlayerDie(const EventData&) {
    PlayRequests::Get().OpenReStart();
    // Only the model is hidden; this component's own object stays as it is, and OnRestart shows
    // the model again.
    SetShown(objActor.Get(), false);
    SoundManager::getInstance().PlaySound(SoundName::Die);
}

void PlayerControl::OnSkinEquip(const EventData&) {
    if (const std::shared_ptr<ActorDataItem>& actor = Profile().CurrActor()) LoadActorGameObject(actor);
}
