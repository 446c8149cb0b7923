#include "game/gameplay/GuidePlayerControl.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/tween/Tweens.h"
#include "game/frame/GameConfig.h"
#include "game/frame/PoolManager.h"
#include "game/player/PlayerInfo.h"

#include <glm/geometric.hpp>

UMBRA_COMPONENT(GuidePlayerControl) {
    r.Base<umbra::Behaviour>()
        .Field("AgentLine", &GuidePlayerControl::AgentLine)
        .Field("Animator", &GuidePlayerControl::Animator);
}

namespace {

// The tutorial character walks at a quarter of the assassin's attribute speed, slower than the
// assassin itself, so the player can follow what the lesson shows.
constexpr float WalkSpeedFactor = 0.25f;
constexpr float TurnSpeedDegrees = 300.0f;
constexpr float EdgeClearance = 0.5f;
constexpr float CornerHeight = 0.5f;
constexpr float MarkerHeight = 0.3f;
constexpr float MarkerSpacing = 0.5f;
constexpr float ArrivalDistance = 0.05f;

// Keeps the inner corners of a route half a unit off the mesh boundary, so the character does not
// brush along walls; the first corner is where it stands and the last two are left where they are.
void KeepCornersOffEdges(std::vector<umbra::Vector3>& corners) {
    for (size_t i = 1; i + 2 < corners.size(); ++i) {
        umbra::NavMeshHit hit;
        if (umbra::NavMesh::FindClosestEdge(corners[i], hit) && hit.distance < EdgeClearance)
            corners[i] = hit.position + hit.normal * EdgeClearance;
    }
}

umbra::Quaternion FlatOnGround(const umbra::Vector3& dir) {
    umbra::Vector3 euler = umbra::math::EulerAngles(umbra::math::LookRotation(dir));
    return umbra::math::Euler({90, euler.y, euler.z});
}

} // namespace

umbra::Vector3 GuidePlayerControl::GetPosition() const {
    return umbra::math::Flat(GetTransform()->Position());
}

// Standing at the height of its route corners, the first leg leads along the ground, not up (a leg
// straight up would also turn the figure on its back while it rises).
void GuidePlayerControl::Init(umbra::Vector3 startPoint) {
    GetTransform()->SetPosition({startPoint.x, CornerHeight, startPoint.z});
    if (!EndArrow) {
        try {
            EndArrow = PoolManager::Spawn<umbra::Transform>("EndArrow", GameConfig::EffectPath, {0, 0, 0});
        } catch (const std::runtime_error& error) {
            umbra::log::Error(std::string("GuidePlayerControl: ") + error.what());
        }
    }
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
    umbra::NavMesh::CalculatePath(transform->Position(), point, navPath);
    std::vector<umbra::Vector3>& corners = navPath.corners;
    if (corners.empty()) return;
    KeepCornersOffEdges(corners);
    for (umbra::Vector3& corner : corners)
        corner.y = CornerHeight;
    umbra::Vector3 target = corners[0];
    if (umbra::math::Approximately(corners[0], transform->Position())) {
        if (corners.size() < 2) {
            SetAgentLine();
            return;
        }
        target = corners[1];
    }
    // A new pair every frame: each new tween of a transform part supersedes the running one, so the
    // walk keeps the one speed while its target follows the replanned route.
    umbra::Tweens::LookAt(transform, target, TurnSpeedDegrees).SetSpeedBased();
    float speed = PlayerInfo::getInstance().MoveSpeed() * WalkSpeedFactor;
    umbra::Ref<GuidePlayerControl> self = this;
    umbra::Tweens::Move(transform, target, speed)
        .SetSpeedBased()
        .SetEase(umbra::Ease::Linear)
        .OnComplete([self] {
            if (self) self->MoveCallBack();
        });
    SetAgentLine();
}

void GuidePlayerControl::MoveCallBack() {
    if (navPath.corners.empty()) return;
    umbra::Vector3 end = umbra::math::Flat(navPath.corners.back());
    if (glm::length(end - GetPosition()) > ArrivalDistance) return;
    umbra::Tweens::KillAll(GetTransform());
    if (AgentLine) AgentLine->GetGameObject()->SetActive(false);
    if (EndArrow) EndArrow->GetGameObject()->SetActive(false);
    PlayAnimation("Idle");
    if (std::function<void()> arrived = callback) arrived();
    isMove = false;
}

void GuidePlayerControl::SetAgentLine() {
    const std::vector<umbra::Vector3>& corners = navPath.corners;
    if (corners.size() < 2) return;
    PlaceEndArrow(corners[corners.size() - 1], corners[corners.size() - 2]);
    ClearMarkers();
    if (!lineParent) lineParent = umbra::GameObject::Create("LineParent");
    for (size_t i = 0; i + 1 < corners.size(); ++i)
        PlaceSegmentMarkers(corners[i], corners[i + 1]);
}

void GuidePlayerControl::PlaceEndArrow(const umbra::Vector3& last, const umbra::Vector3& beforeLast) {
    if (!EndArrow) return;
    EndArrow->SetPosition({last.x, MarkerHeight, last.z});
    umbra::Vector3 along = last - beforeLast;
    if (glm::length(along) > 0) EndArrow->SetRotation(umbra::math::LookRotation(along));
}

void GuidePlayerControl::ClearMarkers() {
    for (const umbra::Ref<umbra::GameObject>& marker : arrowList)
        if (marker) PoolManager::Despawn(marker.Get());
    arrowList.clear();
}

// One marker every half unit from the segment's start; a segment shorter than that still gets one,
// which then lies past its end.
void GuidePlayerControl::PlaceSegmentMarkers(const umbra::Vector3& from, const umbra::Vector3& to) {
    umbra::Vector3 dir = to - from;
    float dist = glm::length(dir);
    if (dist <= 0) return;
    umbra::Quaternion flat = FlatOnGround(dir);
    int count = dist < MarkerSpacing ? 1 : static_cast<int>(dist * 2);
    umbra::Vector3 step = glm::normalize(dir) * MarkerSpacing;
    for (int j = 0; j < count; ++j) {
        umbra::Vector3 at = from + step * static_cast<float>(j + 1);
        umbra::Transform* marker = SpawnMarker();
        if (!marker) return;
        marker->SetPosition({at.x, MarkerHeight, at.z});
        marker->SetRotation(flat);
        arrowList.push_back(marker->GetGameObject());
    }
}

umbra::Transform* GuidePlayerControl::SpawnMarker() {
    try {
        return PoolManager::Spawn<umbra::Transform>("AgentSprite", GameConfig::EffectPath, {0, 0, 0},
                                                    lineParent->GetTransform());
    } catch (const std::runtime_error& error) {
        umbra::log::Error(std::string("GuidePlayerControl: ") + error.what());
        return nullptr;
    }
}

// The markers and their parent belong to this tutorial walk; they go with the tutorial character.
void GuidePlayerControl::OnDestroy() {
    if (lineParent) umbra::Engine::Current().Destroy(lineParent.Get());
}
