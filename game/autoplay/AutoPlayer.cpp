#include "game/autoplay/AutoPlayer.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/render/Camera.h"
#include "game/autoplay/OpenViews.h"
#include "game/autoplay/ScreenPoints.h"
#include "game/gameplay/EnemyBase.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelItem.h"
#include "game/gameplay/PlayerControl.h"
#include "game/player/PlayerInfo.h"
#include "game/ui/view/UIManager.h"

namespace umbra::game {
namespace {

// A touch on a guard aims at the middle of its body, above the ground its feet stand on.
constexpr float kBodyHeight = 0.5f;
// Pixels kept clear of the screen's edges: a point on screen within them counts as shown, a touch
// towards something off screen lands this far inside.
constexpr float kOnScreenInset = 8;
constexpr float kTowardsInset = 40;
// How far a stand point may be moved to reach the walkable ground, and how far it must have moved
// before it is worth a new touch.
constexpr float kSnapDistance = 1.0f;
constexpr float kRetapDistance = 0.75f;
// Seconds after which the same order is given again: the assassin may have been stopped (a shield,
// a knock-back) or the touch may have found no route.
constexpr double kRetapSeconds = 1.0;
// Steps along a route at which it is checked against the guards' cones.
constexpr float kRouteSampleStep = 0.5f;

} // namespace

void AutoPlayer::Start(Config config) {
    config_ = std::move(config);
    tally_ = RunTally(config_.levelsToWin);
    started_ = true;
}

void AutoPlayer::OnInput() {
    if (!started_ || finished_) return;
    PlayObjects objects = PlayObjects::Find();
    // Until the main scene is in there is nothing to read, and the profile is not set up yet.
    if (!objects.manager) return;
    // Frames go on under an advert while the game's time stands still, so being stuck is measured on
    // the frames' own time.
    runSeconds_ += Engine::Current().RealDeltaTime();
    Step(objects);
}

void AutoPlayer::Step(const PlayObjects& objects) {
    GameMoment moment = ReadMoment(objects);
    if (std::optional<AttemptOutcome> outcome = tracker_.Observe(moment)) Count(*outcome);
    if (finished_) return;
    if (runSeconds_ - lastOutcomeAt_ > kStuckSeconds) {
        log::Error("The built-in player gives up: no attempt has finished in " +
                   std::to_string(static_cast<int>(kStuckSeconds)) + " s of play");
        return Finish(false);
    }
    if (WorkScreens(objects, moment)) return;
    if (moment.playing && objects.level && objects.assassin && !PlayerInfo::getInstance().IsDie())
        Play(objects);
}

void AutoPlayer::Count(const AttemptOutcome& outcome) {
    if (config_.report) config_.report(AttemptLine(outcome));
    lastOutcomeAt_ = runSeconds_;
    errands_.NewVisit();
    ForgetLastAttempt();
    RunTally::Verdict verdict = tally_.Add(outcome);
    if (verdict == RunTally::Verdict::Lost)
        log::Error("The built-in player lost level " + std::to_string(outcome.levelId) + " " +
                   std::to_string(RunTally::kLossesInARow) + " times in a row");
    if (verdict != RunTally::Verdict::Going) Finish(verdict == RunTally::Verdict::Won);
}

// A person starts each attempt looking afresh: a guard of the last one (the same object, back from the
// pool) or a spot tapped there says nothing about this one.
void AutoPlayer::ForgetLastAttempt() {
    lastGuard_ = nullptr;
    lastGround_.reset();
    lastPlayTapAt_ = 0;
    nextDecisionAt_ = 0;
}

void AutoPlayer::Finish(bool succeeded) {
    finished_ = true;
    succeeded_ = succeeded;
    if (config_.finished) config_.finished();
}

void AutoPlayer::Press(const Clickable& clickable) {
    Input& input = Input::Get();
    Vector2 screen = input.ScreenSize(), point = clickable.point;
    // The event system clicks a button wherever its rectangle is, but a person only sees the screen.
    if (point.x < 0 || point.y < 0 || point.x > screen.x || point.y > screen.y)
        log::Warning("The built-in player taps " + clickable.button->Name() + " off the screen, at (" +
                     std::to_string(static_cast<int>(point.x)) + ", " +
                     std::to_string(static_cast<int>(point.y)) + "): a person could not");
    finger_.Tap(input, point, Engine::Current().FrameCount());
}

bool AutoPlayer::PressIfThere(const std::optional<Clickable>& clickable) {
    if (clickable) Press(*clickable);
    return clickable.has_value();
}

// The screens come before play: a screen over the level is what a person deals with first.
bool AutoPlayer::WorkScreens(const PlayObjects& objects, const GameMoment& moment) {
    if (!finger_.Free(Engine::Current().FrameCount())) return true;
    // A video is only ever started by a touch that met a button opening under it; it is closed at once.
    if (std::optional<Vector2> close = AdvertCloseButton()) {
        finger_.Tap(Input::Get(), *close, Engine::Current().FrameCount());
        return true;
    }
    // No video: a lost level is given up, and a won one's gold is taken as it is.
    if (PressIfThere(ButtonIn("ReStartUI", "btnQuit")) ||
        PressIfThere(ButtonIn("GameResultUI", "btnCollect")))
        return true;
    const UIManager& views = UIManager::getInstance();
    if (views.OpenView("GameResultUI") || views.OpenView("ReStartUI")) return true;
    if (moment.playing || moment.ended) return false;
    // A pop-up (a reward announced) is closed before anything under it.
    if (PressIfThere(AnyButton("btnYes"))) return true;
    if (objects.manager->IsNewUserGuide()) {
        if (PressIfThere(ButtonIn("MainUI", "btnLight")) && !tracker_.Running()) tracker_.Begin(moment);
        return true;
    }
    if (PressIfThere(errands_.Next())) return true;
    PressIfThere(ButtonIn("MainUI", "btnStartGame"));
    return true;
}

void AutoPlayer::Play(const PlayObjects& objects) {
    double now = Engine::Current().Now();
    if (now < nextDecisionAt_ || !finger_.Free(Engine::Current().FrameCount())) return;
    nextDecisionAt_ = now + kDecisionInterval;
    LiveGuards(*objects.level, guards_);
    ReadField(*objects.assassin, guards_, field_);
    Plan plan = PlanApproach(field_);
    if (plan.guard < 0) return;
    EnemyBase& target = *guards_[static_cast<size_t>(plan.guard)];
    if (plan.tapGuard) return TapGuard(target, *objects.assassin);
    if (std::optional<Vector3> point = ChooseStandPoint(field_, plan)) TapGround(*point);
}

void AutoPlayer::TapGuard(EnemyBase& guard, const PlayerControl& assassin) {
    double now = Engine::Current().Now();
    bool same = lastGuard_.Get() == &guard && !lastGround_;
    // Once picked, the assassin follows the guard by itself until it stands still.
    bool stopped = assassin.ActorState() == ActorState::Idle;
    if (same && !(stopped && now - lastPlayTapAt_ >= kRetapSeconds)) return;
    if (!TapWorld(guard.GetPosition() + Vector3{0, kBodyHeight, 0})) return;
    lastGuard_ = &guard;
    lastGround_.reset();
    lastPlayTapAt_ = now;
}

void AutoPlayer::TapGround(const Vector3& point) {
    double now = Engine::Current().Now();
    bool near = lastGround_ && glm::length(*lastGround_ - point) < kRetapDistance;
    if (near && now - lastPlayTapAt_ < kRetapSeconds) return;
    if (!TapWorld(point)) return;
    lastGround_ = point;
    lastGuard_ = nullptr;
    lastPlayTapAt_ = now;
}

bool AutoPlayer::TapWorld(const Vector3& world) {
    const Camera* camera = Camera::Main();
    if (!camera) return false;
    Input& input = Input::Get();
    std::optional<Vector2> point = WorldOnScreen(*camera, world, input.ScreenSize(), kOnScreenInset);
    if (!point) point = TowardsOnScreen(*camera, world, input.ScreenSize(), kTowardsInset);
    // A touch meant for the ground must not press a button of the play overlay.
    if (!point || ClicksInterface(*point)) return false;
    return finger_.Tap(input, *point, Engine::Current().FrameCount());
}

// The first stand point the assassin can walk to without crossing a cone; failing that, the first it
// can walk to at all.
std::optional<Vector3> AutoPlayer::ChooseStandPoint(const Field& field, const Plan& plan) const {
    std::vector<GuardSight> cones;
    for (const GuardInfo& guard : field.guards)
        if (!guard.gold) cones.push_back(Widened(guard.sight));
    std::optional<Vector3> reachable;
    for (const Vector3& candidate : plan.standPoints) {
        NavMeshHit hit;
        if (!NavMesh::SamplePosition(candidate, hit, kSnapDistance)) continue;
        NavMeshPath route;
        if (!NavMesh::CalculatePath(field.assassin, hit.position, route) ||
            route.status != NavMeshPathStatus::PathComplete)
            continue;
        if (!RouteSeen(route.corners, cones, kRouteSampleStep)) return hit.position;
        if (!reachable) reachable = hit.position;
    }
    return reachable;
}

} // namespace umbra::game
