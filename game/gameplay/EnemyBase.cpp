#include "game/gameplay/EnemyBase.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RecordCodec.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "game/frame/AutoDeSpawn.h"
#include "game/frame/EventManager.h"
#include "game/frame/EventNames.h"
#include "game/frame/GameConfig.h"
#include "game/frame/GameToolShown.h"
#include "game/frame/PoolManager.h"
#include "game/frame/TaskManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GameToolNav.h"
#include "game/gameplay/GuardSight.h"
#include "game/gameplay/LevelItem.h"
#include "game/gameplay/LineOfSight.h"
#include "game/gameplay/MapControl.h"
#include "game/gameplay/PlayerControl.h"
#include "game/gameplay/SectorDetect.h"
#include "game/gameplay/TriggerBoxBase.h"
#include "game/player/PlayerInfo.h"
#include "game/services/SoundManager.h"

#include <algorithm>
#include <limits>
#include <glm/geometric.hpp>

// Names the members of one listRandomBehaviors entry for the record codec. For an Idle entry the
// two params values are the shortest and longest idle time; a Rotaiton entry does not read them.
template <> struct umbra::RecordFields<EnemyBase::RandomBehavior> {
    static constexpr auto members =
        std::make_tuple(umbra::Member("EnemyBehavior", &EnemyBase::RandomBehavior::EnemyBehavior),
                        umbra::Member("paramsValue1", &EnemyBase::RandomBehavior::paramsValue1),
                        umbra::Member("paramsValue2", &EnemyBase::RandomBehavior::paramsValue2));
};

UMBRA_COMPONENT(EnemyBase) {
    r.Base<umbra::Behaviour>()
        .Field("RandomBehaviorMinCd", &EnemyBase::RandomBehaviorMinCd)
        .Field("RandomBehaviorMaxCd", &EnemyBase::RandomBehaviorMaxCd)
        .Field("listRandomBehaviors", &EnemyBase::listRandomBehaviors)
        .Field("FindActorDelay", &EnemyBase::FindActorDelay)
        .Field("AttackReadyDuration", &EnemyBase::AttackReadyDuration)
        .Field("AttackDuration", &EnemyBase::AttackDuration)
        .Field("sheildShan", &EnemyBase::sheildShan)
        .Field("Exclamatory", &EnemyBase::Exclamatory)
        .Field("Question", &EnemyBase::Question)
        .Field("objAttackEffect", &EnemyBase::objAttackEffect);
}

namespace {

constexpr const char* SectorName = "SectorDetect";
constexpr const char* DeathEffectName = "EnemyDie_01";
constexpr float DeathEffectHeight = 2.0f;
constexpr float TurnDuration = 0.5f;
constexpr float LookAtDuration = 0.1f;
// Nearer obstacles leave no room for a patrol leg: the guard turns where it stands.
constexpr float PatrolMinDistance = 1.0f;
constexpr float PatrolProbeLength = 1000.0f;

// Degrees added to the yaw, negative to the left. NotSpecified gives 0, but OnRotation swaps it
// for a random turn before it asks for the angle.
float TurnOf(RotationDir dir) {
    switch (dir) {
    case RotationDir::Left:
        return -90;
    case RotationDir::Right:
        return 90;
    case RotationDir::Backword:
        return -180;
    case RotationDir::NotSpecified:
        break;
    }
    return 0;
}

RotationDir RandomTurn(umbra::RandomStream& random) {
    return static_cast<RotationDir>(
        random.Range(static_cast<int>(RotationDir::Left), static_cast<int>(RotationDir::Backword) + 1));
}

using GameTool::SetShown;

} // namespace

// Only Move and Idle start an animation here: YieldAttack starts the attack's own, and a turn
// keeps what is playing. Without a guard row the value is still stored, but there is no animation
// name to play.
void EnemyBase::EnemyBehavior(::EnemyBehavior value) {
    enemyBehavior = value;
    if (!enemyData) return;
    if (value == ::EnemyBehavior::Move) OnPlayeAni(enemyData->DataTemp().MoveAni);
    if (value == ::EnemyBehavior::Idle) OnPlayeAni(enemyData->DataTemp().IdleAni);
}

// A value of 0 or less is stored as 0 and runs OnDie at once, so Init fills hp directly and not
// through this setter.
void EnemyBase::Hp(int32_t value) {
    hp = std::max(value, 0);
    if (value <= 0) OnDie();
}

umbra::Animator* EnemyBase::Animator() {
    if (!animator) animator = GetGameObject()->GetComponent<umbra::Animator>();
    return animator.Get();
}

// Flattened for distances and angles along the ground; the ray casts start from the transform's
// real position instead.
umbra::Vector3 EnemyBase::GetPosition() const {
    return umbra::math::Flat(GetTransform()->Position());
}

::SectorDetect* EnemyBase::SectorDetect() const {
    return sectorDetect.Get();
}

GuardSight EnemyBase::Sight() const {
    if (!enemyData) return {GetPosition(), GetTransform()->Forward(), 0, 0};
    return {GetPosition(), GetTransform()->Forward(), enemyData->DataTemp().VisualAngle, SightReach()};
}

// Set-up fills the reach of every state; until then the guard would look as far as on patrol.
float EnemyBase::SightReach() const {
    const auto reach = dicVisualDistance.find(enemyState);
    return reach != dicVisualDistance.end() ? reach->second : enemyData->DataTemp().VisualDistance;
}

umbra::NavMeshAgent* EnemyBase::NavMeshAgent() {
    if (!navMeshAgent) navMeshAgent = GetGameObject()->GetComponent<umbra::NavMeshAgent>();
    return navMeshAgent.Get();
}

// A guard without a row counts as not gold. Gold guards get no vision sector, CheckPlayerIsRange
// is false for them, and ChangeState and SwitchBehavior turn away their requests to search or
// attack.
bool EnemyBase::IsGold() const {
    return enemyData && enemyData->EnemyType() == EnemyType::Gold;
}

// Dead and pooled guards have their agent off, so every command to it falls silent.
bool EnemyBase::AgentOn() {
    umbra::NavMeshAgent* agent = NavMeshAgent();
    return agent && agent->IsActiveAndEnabled();
}

void EnemyBase::Init() {
    if (!enemyData) {
        umbra::log::Error("EnemyBase::Init: guard '" + GetGameObject()->Name() +
                          "' has no guard row; it stays out of the attempt");
        return;
    }
    const auto& row = enemyData->DataTemp();
    Subscribe();
    ForgetLastUse();
    // Drawn from the attempt's stream as the level sets its guards up in their spawn order, so what a
    // guard does follows from its place in the level, not from the order the engine updates them in.
    random.Reset({static_cast<uint32_t>(umbra::Random::Range(0, std::numeric_limits<int>::max()))});
    randomBehaviorCd = random.Range(RandomBehaviorMinCd, RandomBehaviorMaxCd);
    SpawnSector();
    dicVisualDistance = {{::EnemyState::Normal, row.VisualDistance},
                         {::EnemyState::Vigilance, row.VisualDistance1},
                         {::EnemyState::Search, row.VisualDistance2}};
    if (umbra::NavMeshAgent* agent = NavMeshAgent()) agent->SetEnabled(true);
    // A row without hit points is a fault of the table, not a guard killed before the attempt: killing it
    // here would report a death to a level still spawning its guards. It plays, and falls to one strike.
    hp = row.Hp;
    if (row.Hp <= 0) {
        umbra::log::Error("EnemyBase::Init: guard row " + std::to_string(row.ID) + " has Hp " +
                          std::to_string(row.Hp) + "; the guard gets 1 hit point");
        hp = 1;
    }
    isDie = false;
    ChangeState(::EnemyState::Normal);
    ChangeBehavior(::EnemyBehavior::Move);
}

// A guard from the pool starts its attempt as a fresh one from its template does: no timer, cooldown or
// choice of its last use carries over into this one.
void EnemyBase::ForgetLastUse() {
    randomBehaviorTime = 0;
    attackCd = 0;
    isAttacking = false;
    findActorDelay = 0;
    selectRandomBehavior.reset();
    vigilancePoint = {0, 0, 0};
}

void EnemyBase::RunRoutine(umbra::Routine routine) {
    std::erase_if(routines, [](const std::weak_ptr<TaskManager::TaskState>& task) {
        auto running = task.lock();
        return !running || !running->Running();
    });
    routines.push_back(TaskManager::CreateTask(std::move(routine), true));
}

// A pause or a strike under way when the guard leaves would end in its next use, with a move or a strike
// of its own choosing.
void EnemyBase::StopRoutines() {
    for (const std::weak_ptr<TaskManager::TaskState>& task : routines)
        if (auto running = task.lock()) running->Stop();
    routines.clear();
    isAttacking = false;
}

// Without the flag a second set-up in one use would add the handlers again, and every later death would
// run its reaction (and start its arrival watcher) once per set-up. A guard leaves the bus for the pool
// and joins it at its set-up, so the guards hear a death in the order the level set them up, as fresh
// ones would: the order their routes to the body are asked for.
void EnemyBase::Subscribe() {
    if (subscribed) return;
    subscribed = true;
    EventManager::Add(EventNames::OnEnterVigilanceState,
                      EventManager::GameEvent(this, &EnemyBase::OnEnterVigilanceState));
    EventManager::Add(EventNames::OnPlayerDie, EventManager::GameEvent(this, &EnemyBase::OnPlayerDie));
}

void EnemyBase::Unsubscribe() {
    subscribed = false;
    EventManager::Remove(EventNames::OnEnterVigilanceState,
                         EventManager::GameEvent(this, &EnemyBase::OnEnterVigilanceState));
    EventManager::Remove(EventNames::OnPlayerDie, EventManager::GameEvent(this, &EnemyBase::OnPlayerDie));
}

void EnemyBase::SpawnSector() {
    sectorDetect = nullptr;
    if (IsGold()) return;
    try {
        sectorDetect = PoolManager::Spawn<::SectorDetect>(SectorName, GameConfig::EnemyPath, {0, 0, 0});
    } catch (const std::exception& error) {
        umbra::log::Error(std::string("EnemyBase::Init: no vision sector: ") + error.what());
        return;
    }
    if (sectorDetect) sectorDetect->Init(*enemyData, GetTransform());
}

void EnemyBase::ReturnSector() {
    if (!sectorDetect) return;
    PoolManager::Despawn(sectorDetect->GetGameObject());
    sectorDetect = nullptr;
}

void EnemyBase::ChangeState(::EnemyState state) {
    if (state == ::EnemyState::Search && IsGold()) return;
    enemyState = state;
    // Without a body to go to (a box raised the alarm), the guard comes back to where it was alarmed.
    if (state == ::EnemyState::Vigilance) vigilancePoint = GetPosition();
    ShowIcons();
    if (sectorDetect) sectorDetect->SetColor(state);
    if (state == ::EnemyState::Search) {
        SoundManager::getInstance().PlaySound(SoundName::Exclamatory);
        findActorDelay = FindActorDelay;
        ChangeBehavior(::EnemyBehavior::Idle, FindActorDelay, FindActorDelay);
    }
    SetSpeed(SpeedOf(state));
}

// Both icons are set on each call, so Normal hides the two of them and an alarm replaces the other
// icon.
void EnemyBase::ShowIcons() {
    SetShown(Exclamatory, enemyState == ::EnemyState::Search);
    SetShown(Question, enemyState == ::EnemyState::Vigilance);
}

float EnemyBase::SpeedOf(::EnemyState state) const {
    if (!enemyData) return 0;
    const auto& row = enemyData->DataTemp();
    switch (state) {
    case ::EnemyState::Search:
        return row.SearchSpeed;
    case ::EnemyState::Vigilance:
        return row.VigilanceMoveSpeed;
    case ::EnemyState::Normal:
        break;
    }
    return row.MoveSpeed;
}

// A move that names no point: a vigilant guard walks on to what alarmed it (a pause or a turn under way
// when the alarm came ends with such a move); in the other states the point is not read, as a patrol
// probes its own and a chase is renewed every frame.
umbra::Vector3 EnemyBase::UnnamedMovePoint() const {
    return enemyState == ::EnemyState::Vigilance ? vigilancePoint : umbra::Vector3{0, 0, 0};
}

void EnemyBase::ChangeBehavior(::EnemyBehavior behavior) {
    SwitchBehavior(behavior, UnnamedMovePoint(), 0, 0, RotationDir::NotSpecified);
}

void EnemyBase::ChangeBehavior(::EnemyBehavior behavior, umbra::Vector3 movePoint) {
    SwitchBehavior(behavior, movePoint, 0, 0, RotationDir::NotSpecified);
}

void EnemyBase::ChangeBehavior(::EnemyBehavior behavior, float idleDurationMin, float idleDurationMax) {
    SwitchBehavior(behavior, UnnamedMovePoint(), idleDurationMin, idleDurationMax, RotationDir::NotSpecified);
}

void EnemyBase::ChangeBehavior(::EnemyBehavior behavior, RotationDir rotationDir) {
    SwitchBehavior(behavior, UnnamedMovePoint(), 0, 0, rotationDir);
}

// Changes the stored behaviour and its animation only; the agent, turns and routines are left as
// they are.
void EnemyBase::ChangeBehaviorBase(::EnemyBehavior behavior) {
    EnemyBehavior(behavior);
}

// The agent is stopped for every behaviour and released again only for Move, so a guard that
// turns, idles or attacks does not slide on along its old path. A gold guard's attack is dropped
// before the behaviour is stored, which leaves its current one running.
void EnemyBase::SwitchBehavior(::EnemyBehavior behavior, umbra::Vector3 movePoint, float idleDurationMin,
                               float idleDurationMax, RotationDir rotationDir) {
    if (behavior == ::EnemyBehavior::Attack && IsGold()) return;
    EnemyBehavior(behavior);
    SetStoped(true);
    switch (behavior) {
    case ::EnemyBehavior::Move:
        SetStoped(false);
        OnMove(movePoint);
        break;
    case ::EnemyBehavior::Attack:
        OnAttack();
        break;
    case ::EnemyBehavior::Idle:
        OnIdle(idleDurationMin, idleDurationMax);
        break;
    case ::EnemyBehavior::Rotaiton:
        OnRotation(rotationDir);
        break;
    }
}

// The state decides what a move means. Search heads for the given point with no arrival step, as
// Update renews the target; Vigilance returns to Normal on arrival; Normal ignores the point and
// walks to the obstacle ahead, then turns, and the end of the turn asks for Move again.
void EnemyBase::OnMove(umbra::Vector3 point) {
    switch (enemyState) {
    case ::EnemyState::Search:
        SetDestination(point, nullptr);
        return;
    case ::EnemyState::Vigilance:
        SetDestination(point, [this] { ChangeState(::EnemyState::Normal); });
        return;
    case ::EnemyState::Normal:
        break;
    }
    // A turn or an idle that ends on a dead or pooled guard must not start it patrolling: its probe would
    // turn it again and again where it lies, as nothing can ever walk it away from the wall.
    if (isDie) return;
    umbra::Vector3 patrolPoint;
    if (!CheckMove(patrolPoint)) {
        OnRotation(RotationDir::NotSpecified);
        return;
    }
    SetDestination(patrolPoint, [this] { ChangeBehavior(::EnemyBehavior::Rotaiton); });
}

bool EnemyBase::CheckMove(umbra::Vector3& point) {
    point = {0, 0, 0};
    const umbra::Vector3 origin = GetTransform()->Position();
    umbra::RaycastHit hit;
    if (!FirstObstacle(origin, GetTransform()->Forward(), PatrolProbeLength, hit)) return false;
    if (glm::distance(origin, hit.point) <= PatrolMinDistance) return false;
    point = hit.point;
    return true;
}

// With the agent off, the callback is dropped together with the destination, so the step meant for
// arrival does not run.
void EnemyBase::SetDestination(umbra::Vector3 target, std::function<void()> callBack) {
    if (!AgentOn()) return;
    NavMeshAgent()->SetDestination(target);
    GameTool::SetCallBack(NavMeshAgent(), GetTransform(), std::move(callBack));
}

void EnemyBase::SetStoped(bool isStoped) {
    if (AgentOn()) NavMeshAgent()->SetStopped(isStoped);
}

void EnemyBase::SetSpeed(float speed) {
    if (AgentOn()) NavMeshAgent()->speed = speed;
}

void EnemyBase::OnPlayeAni(const std::string& name) {
    if (umbra::Animator* body = Animator()) body->Play(name);
}

// Left from a yaw of 30 gives -60, and Backword gives -150; pitch and roll stay as they are.
umbra::Vector3 EnemyBase::GetAngle(RotationDir preDir) {
    umbra::Vector3 angles = GetTransform()->EulerAngles();
    angles.y += TurnOf(preDir);
    return angles;
}

void EnemyBase::OnRotation(RotationDir preDir) {
    if (preDir == RotationDir::NotSpecified) preDir = RandomTurn(random);
    umbra::Tweens::Rotate(GetTransform(), GetAngle(preDir), TurnDuration)
        .OnComplete([self = umbra::Ref(this)] {
            if (self) self->ChangeBehavior(::EnemyBehavior::Move);
        });
}

void EnemyBase::OnIdle(float durationMin, float durationMax) {
    RunRoutine(YieldIdle(durationMin, durationMax));
}

umbra::Routine EnemyBase::YieldIdle(float durationMin, float durationMax) {
    // The routine outlives nothing it should: a destroyed guard ends it at its next step.
    umbra::Ref<EnemyBase> self(this);
    float idleTime = 0;
    const float duration = random.Range(durationMin, durationMax);
    while (self) {
        if (idleTime < duration) {
            idleTime += umbra::Time::DeltaTime();
            co_yield umbra::Wait::Frame();
            continue;
        }
        selectRandomBehavior.reset();
        ChangeBehavior(::EnemyBehavior::Move);
        co_return;
    }
}

void EnemyBase::OnAttack() {
    SetStoped(true);
    if (attackCd > 0 || isAttacking) return;
    // Marked before the routine's first step, which comes a frame later: the chase asks for an attack
    // every frame, and the next frame's request must find this one running.
    isAttacking = true;
    RunRoutine(YieldAttack());
}

umbra::Routine EnemyBase::YieldAttack() {
    umbra::Ref<EnemyBase> self(this);
    float attackDuration = 0;
    bool isAttack = false;
    OnPlayeAni(enemyData->DataTemp().AttackAni);
    if (PlayerControl* player = PlayerControl::Instance())
        umbra::Tweens::LookAt(GetTransform(), player->GetPosition(), LookAtDuration);
    while (attackDuration <= AttackDuration) {
        co_yield umbra::Wait::Frame();
        if (!self) co_return;
        if (isDie) {
            isAttacking = false;
            co_return;
        }
        attackDuration += umbra::Time::DeltaTime();
        if (attackDuration >= AttackReadyDuration && !isAttack) {
            if (CheckPlayerIsRange(enemyData->DataTemp().AttackAngle, enemyData->DataTemp().AttackDistance))
                Strike();
            isAttack = true;
        }
    }
    if (PlayerInfo::getInstance().IsDie()) ChangeBehavior(::EnemyBehavior::Rotaiton);
    attackCd = enemyData->DataTemp().AttackCD;
    isAttacking = false;
}

// Hiding then showing the effects restarts them, since their animators play on being shown.
void EnemyBase::Strike() {
    for (const auto& effect : objAttackEffect)
        if (effect) effect->SetActive(false);
    for (const auto& effect : objAttackEffect)
        if (effect) effect->SetActive(true);
    SoundManager::getInstance().PlaySound(SoundName::EnemyAttack);
    PlayerControl::Instance()->OnHit(this, static_cast<float>(enemyData->DataTemp().AttackDamage));
}

void EnemyBase::Update() {
    if (isDie || GameManager::Instance()->GameState() != GameState::Gameing) return;
    const float deltaTime = umbra::Time::DeltaTime();
    CheckRandomBehavior();
    if (enemyState == ::EnemyState::Search) {
        const auto& row = enemyData->DataTemp();
        if (findActorDelay > 0)
            findActorDelay -= deltaTime;
        else if (CheckPlayerIsRange(row.AttackAngle, row.AttackDistance))
            ChangeBehavior(::EnemyBehavior::Attack);
        else
            ChangeBehavior(::EnemyBehavior::Move, PlayerControl::Instance()->GetPosition());
    }
    CheckStateChange();
    if (attackCd > 0) attackCd = std::max(attackCd - deltaTime, 0.0f);
}

void EnemyBase::CheckRandomBehavior() {
    if (randomBehaviorTime < randomBehaviorCd) {
        randomBehaviorTime += umbra::Time::DeltaTime();
        return;
    }
    if (enemyState != ::EnemyState::Normal || enemyBehavior != ::EnemyBehavior::Move) return;
    randomBehaviorTime = 0;
    randomBehaviorCd = random.Range(RandomBehaviorMinCd, RandomBehaviorMaxCd);
    // A guard given no random behaviours simply keeps patrolling; the timer still restarts, so an empty
    // list costs nothing more than a full one.
    if (listRandomBehaviors.empty()) return;
    selectRandomBehavior = listRandomBehaviors[static_cast<size_t>(
        random.Range(0, static_cast<int>(listRandomBehaviors.size())))];
    if (selectRandomBehavior->EnemyBehavior == ::EnemyBehavior::Rotaiton)
        ChangeBehavior(::EnemyBehavior::Rotaiton, RandomTurn(random));
    else if (selectRandomBehavior->EnemyBehavior == ::EnemyBehavior::Idle)
        ChangeBehavior(::EnemyBehavior::Idle, selectRandomBehavior->paramsValue1,
                       selectRandomBehavior->paramsValue2);
}

bool EnemyBase::CheckPlayerIsRange(float angle, float distance) {
    if (PlayerInfo::getInstance().IsDie() || IsGold()) return false;
    PlayerControl* player = PlayerControl::Instance();
    if (!InSightCone({GetPosition(), GetTransform()->Forward(), angle, distance}, player->GetPosition()))
        return false;
    // Sight over the full circle needs no line of sight.
    if (angle >= AllRoundSight) return true;
    return !ObstacleBetween(GetTransform()->Position(), player->GetTransform()->Position());
}

void EnemyBase::CheckStateChange() {
    const bool seen = CheckPlayerIsRange(enemyData->DataTemp().VisualAngle, SightReach());
    if (seen && enemyState != ::EnemyState::Search) {
        if (IsGold()) return;
        umbra::Tweens::KillAll(GetTransform());
        ChangeState(::EnemyState::Search);
    } else if (!seen && enemyState == ::EnemyState::Search && !IsGold()) {
        ChangeState(::EnemyState::Normal);
        ChangeBehavior(::EnemyBehavior::Move);
    }
}

// A ChangeState box sets the state and names no behaviour, though Search brings its own idle.
// Other boxes order a turn or an idle; one that holds Move or Attack has no effect.
void EnemyBase::OnTriggerBox(TriggerBoxBase* box) {
    if (!box) return;
    if (box->TriggerBoxType == ::TriggerBoxType::ChangeState) {
        if (box->EnemyState == ::EnemyState::Search && IsGold()) return;
        ChangeState(box->EnemyState);
        return;
    }
    if (box->EnemyBehavior == ::EnemyBehavior::Rotaiton)
        ChangeBehavior(::EnemyBehavior::Rotaiton, box->RotationDir);
    else if (box->EnemyBehavior == ::EnemyBehavior::Idle)
        ChangeBehavior(::EnemyBehavior::Idle, box->IdleDurationMin, box->IdleDurationMax);
}

void EnemyBase::OnEnterVigilanceState(const EventData& o) {
    // A guard waiting in the pool still hears deaths; it is in no attempt, and an alarm kept from one
    // would show over it when the next level takes it out.
    if (isDie) return;
    const umbra::Vector3 body = o.As<glm::vec3>();
    ChangeState(::EnemyState::Vigilance);
    vigilancePoint = body;
    ChangeBehavior(::EnemyBehavior::Move, body);
}

void EnemyBase::OnPlayerDie(const EventData&) {}

void EnemyBase::OnHit(int damage) {
    // Two strikes in one frame must not count the kill twice or report it to the level twice.
    if (isDie) return;
    // Taken wide: a damaged table's damage may be any number, and a wrapped difference would be wrong.
    const int64_t left = static_cast<int64_t>(hp) - damage;
    hp = static_cast<int32_t>(std::clamp<int64_t>(left, 0, std::numeric_limits<int32_t>::max()));
    if (left <= 0) OnDie();
}

void EnemyBase::OnDie() {
    isDie = true;
    // Comes before the agent is disabled below, since SetStoped ignores an agent that is off.
    SetStoped(true);
    SoundManager::getInstance().PlaySound(SoundName::KillEnemy);
    SoundManager::getInstance().PlaySound(SoundName::Die);
    SoundManager::getInstance().Vibrate();
    if (umbra::NavMeshAgent* agent = NavMeshAgent()) agent->SetEnabled(false);
    if (PlayerInfo::getInstance().IsHaveTask(TaskType::Kills))
        PlayerInfo::getInstance().SetTaskProgress(TaskType::Kills, 1);
    ReturnSector();
    SpawnDeathEffect();
    // The guard leaves the events before the alarm below is raised; still subscribed, it would
    // answer its own death by turning vigilant.
    Unsubscribe();
    if (LevelItem* level = MapControl::Instance()->CurrLevelItem())
        level->OnEnemyDie(this);
    else
        umbra::log::Error("EnemyBase::OnDie: guard '" + GetGameObject()->Name() + "' died outside a level");
    // Sends the place of the body to the guards still subscribed, who become vigilant and walk
    // there.
    EventManager::Call(EventNames::OnEnterVigilanceState, EventData(GetTransform()->Position()));
    EventManager::Call(EventNames::OnEnemyDie);
}

// A missing effect is logged and not passed on, because an exception here would end OnDie before
// it unsubscribes and reports the death to the level.
void EnemyBase::SpawnDeathEffect() {
    try {
        PoolManager::Spawn<AutoDeSpawn>(DeathEffectName, GameConfig::EffectPath,
                                        GetTransform()->Position() + umbra::math::Up * DeathEffectHeight);
    } catch (const std::exception& error) {
        umbra::log::Error(std::string("EnemyBase::OnDie: no death effect: ") + error.what());
    }
}

void EnemyBase::OnDespawn() {
    SetStoped(true);
    if (umbra::NavMeshAgent* agent = NavMeshAgent()) agent->SetEnabled(false);
    ReturnSector();
    StopRoutines();
    Unsubscribe();
    // Out of the attempt: nothing of this use may act from the pool.
    isDie = true;
    // The next level takes it out for its lobby before setting it up: it must come out calm.
    enemyState = ::EnemyState::Normal;
    ShowIcons();
    PoolManager::Despawn(GetGameObject());
}

void EnemyBase::SheildShan() {
    if (sheildShan) sheildShan->Play("SheildShan");
}
