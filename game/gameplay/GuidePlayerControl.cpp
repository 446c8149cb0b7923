#include "game/gameplay/GuidePlayerControl.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"
#include "game/gameplay/NavRoute.h"
#include "game/gameplay/RouteMarkers.h"
#include "game/player/PlayerInfo.h"

#include <optional>

UMBRA_COMPONENT(GuidePlayerControl) {
    r.Base<umbra::Behaviour>()
        .Field("AgentLine", &GuidePlayerControl::AgentLine)
        .Field("Animator", &GuidePlayerControl::Animator);
}

namespace {

constexpr const char* LogOwner = "GuidePlayerControl";
// The tutorial character walks at a quarter of the assassin's attribute speed, slower than the
// assassin itself, so the player can follow what the lesson shows.
constexpr float WalkSpeedFactor = 0.25f;
constexpr float TurnSpeedDegrees = 300.0f;
// Half a unit off the mesh boundary, so the character does not brush along walls.
constexpr float EdgeClearance = 0.5f;
constexpr float CornerHeight = 0.5f;
constexpr float MarkerSpacing = 0.5f;

} // namespace

umbra::Vector3 GuidePlayerControl::GetPosition() const {
    return umbra::math::Flat(GetTransform()->Position());
}

// Standing at the height of its route corners, the first leg leads along the ground, not up (a leg
// straight up would also turn the figure on its back while it rises).
void GuidePlayerControl::Init(umbra::Vector3 startPoint) {
    GetTransform()->SetPosition({startPoint.x, CornerHeight, startPoint.z});
    if (!EndArrow) EndArrow = RouteMarkers::SpawnEffect("EndArrow", nullptr, LogOwner);
    if (EndArrow) EndArrow->GetGameObject()->SetActive(false);
    navPath = umbra::NavMeshPath{};
}

void GuidePlayerControl::Move(umbra::Vector3 target, std::function<void()> arrived) {
    PlayAnimation("Player");
    point = target;
    callback = std::move(arrived);
    isMove = true;
}

void GuidePlayerControl::PlayAnimation(const std::string& name) {
    if (Animator) Animator->Play(name);
}

void GuidePlayerControl::Update() {
    if (isMove) WalkStep();
}

void GuidePlayerControl::WalkStep() {
    umbra::Transform* transform = GetTransform();
    NavRoute::Plan(transform->Position(), point, EdgeClearance, CornerHeight, navPath);
    if (navPath.corners.empty()) return;
    // A new pair every frame: each new tween of a transform part supersedes the running one, so the
    // walk keeps the one speed while its target follows the replanned route.
    if (const std::optional<umbra::Vector3> target =
            NavRoute::LegTarget(navPath.corners, transform->Position())) {
        umbra::Ref<GuidePlayerControl> self = this;
        NavRoute::WalkLeg(transform, *target, TurnSpeedDegrees,
                          PlayerInfo::getInstance().MoveSpeed() * WalkSpeedFactor, [self] {
                              if (self) self->MoveCallBack();
                          });
    }
    SetAgentLine();
}

void GuidePlayerControl::MoveCallBack() {
    if (!NavRoute::AtEnd(navPath.corners, GetPosition())) return;
    umbra::Tweens::KillAll(GetTransform());
    if (AgentLine) AgentLine->GetGameObject()->SetActive(false);
    if (EndArrow) EndArrow->GetGameObject()->SetActive(false);
    PlayAnimation("Idle");
    if (std::function<void()> arrived = callback) arrived();
    isMove = false;
}

// The arrow follows the route's end but stays hidden: the lesson's light marks the target instead.
void GuidePlayerControl::SetAgentLine() {
    const std::vector<umbra::Vector3>& corners = navPath.corners;
    if (corners.size() < 2) return;
    if (EndArrow) RouteMarkers::PlaceEndArrow(EndArrow.Get(), corners);
    RouteMarkers::Lay(corners, MarkerSpacing, arrowList, lineParent, LogOwner);
}

// The markers and their parent belong to this tutorial walk; they go with the tutorial character.
void GuidePlayerControl::OnDestroy() {
    if (lineParent) umbra::Engine::Current().Destroy(lineParent.Get());
}
