#include "game/gameplay/SectorDetect.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/physics/Physics.h"
#include "game/frame/PoolManager.h"
#include "game/gameplay/ColliderTags.h"

#include <algorithm>
#include <cmath>

UMBRA_COMPONENT(SectorDetect) {
    r.Base<umbra::Behaviour>()
        .Field("searchColor", &SectorDetect::searchColor)
        .Field("normalColor", &SectorDetect::normalColor)
        .Field("reverseDiretion", &SectorDetect::reverseDiretion)
        .Field("angle", &SectorDetect::angle)
        .Field("range", &SectorDetect::range)
        .Field("segments", &SectorDetect::segments)
        .Field("material", &SectorDetect::material);
}

namespace {

// Lifts the fan off the ground so it does not fight with the floor.
constexpr float AboveGround = 0.1f;
constexpr int32_t FanSortingOrder = 1;

} // namespace

void SectorDetect::Init(const EnemyDataItem& enemyDataItem, umbra::Transform* targetTransform) {
    target = targetTransform;
    meshFilter = GetGameObject()->GetComponent<umbra::MeshFilter>();
    meshRenderer = GetGameObject()->GetComponent<umbra::MeshRenderer>();
    if (!meshFilter || !meshRenderer || !targetTransform) {
        umbra::log::Error("SectorDetect::Init: '" + GetGameObject()->Name() +
                          "' needs a target, a MeshFilter and a MeshRenderer; the fan stays off");
        return;
    }
    meshRenderer->SetSharedMaterial(material);
    range = enemyDataItem.DataTemp().VisualDistance;
    angle = enemyDataItem.DataTemp().VisualAngle;
    umbra::Transform* transform = GetTransform();
    transform->SetPosition(targetTransform->Position());
    transform->SetEulerAngles(targetTransform->EulerAngles());
    lastPos = transform->Position();
    lastAngle = transform->EulerAngles();
    isInit = true;
}

void SectorDetect::SetColor(EnemyState enemyState) {
    if (!meshRenderer) {
        umbra::log::Error("SectorDetect::SetColor: '" + GetGameObject()->Name() + "' was never set up");
        return;
    }
    meshRenderer->GetMaterial().color = enemyState == EnemyState::Search ? searchColor : normalColor;
}

void SectorDetect::OnDespan() {
    isInit = false;
    mesh = nullptr;
    vertexs.clear();
    triangles.clear();
    PoolManager::Despawn(GetGameObject());
}

// After the frame's agents and tweens have moved the guard, so the fan stands where it is drawn.
void SectorDetect::LateUpdate() {
    // A guard destroyed without returning its sector leaves the last fan in place.
    if (!isInit || !target) return;
    FollowTarget();
    // Clamped to [0, range]: only a negative reach changes, to 0 (std::clamp with those bounds is undefined).
    range = std::max(range, 0.0f);
    segments = umbra::math::RoundToInt(angle);
    CastRim();
    FillTriangles();
    PublishMesh();
    lastPos = GetTransform()->Position();
    lastAngle = GetTransform()->EulerAngles();
    meshRenderer->SetSortingOrder(FanSortingOrder);
}

void SectorDetect::OnDisable() {
    if (auto* filter = GetGameObject()->GetComponent<umbra::MeshFilter>()) filter->SetSharedMesh(nullptr);
}

void SectorDetect::FollowTarget() {
    umbra::Transform* transform = GetTransform();
    transform->SetPosition(target->Position() + umbra::math::Up * AboveGround);
    transform->SetEulerAngles(target->EulerAngles());
}

// One ray per degree from one edge of the cone; a cone whose width is not whole casts one ray fewer
// than its rounded width, and a ray past the last rim vertex is cast but not kept.
void SectorDetect::CastRim() {
    umbra::Transform* transform = GetTransform();
    const umbra::Vector3 origin = transform->LocalPosition();
    const umbra::Matrix4 toLocal = transform->WorldToLocalMatrix();
    auto intoLocal = [&toLocal](const umbra::Vector3& point) {
        return umbra::Vector3(toLocal * glm::vec4(point, 1));
    };
    // Resizing keeps the capacity, so a steady fan allocates nothing.
    vertexs.resize(static_cast<size_t>(std::max(segments, 0)) + 1);
    vertexs[0] = intoLocal(origin);
    const float heading = transform->LocalEulerAngles().y;
    const float start = heading - angle / 2;
    const float end = heading + angle / 2;
    rayDirections.clear();
    for (float b = start; b <= end; b += 1) {
        const float radians = glm::radians(b);
        rayDirections.push_back(reverseDiretion ? umbra::Vector3{std::cos(radians), 0, std::sin(radians)}
                                                : umbra::Vector3{std::sin(radians), 0, std::cos(radians)});
    }
    rayDistances.resize(rayDirections.size());
    umbra::Physics::RaycastFan(origin, rayDirections, range, rayDistances, umbra::QueryTriggers::Ignore,
                               ColliderTags::Obstacle);
    int32_t i = 1;
    for (size_t ray = 0; ray < rayDirections.size(); ++ray) {
        const umbra::Vector3& dir = rayDirections[ray];
        distance = rayDistances[ray];
        const float length = glm::length(dir);
        const umbra::Vector3 rim{origin.x + distance * dir.x / length, origin.y,
                                 origin.z + distance * dir.z / length};
        if (i <= segments) vertexs[static_cast<size_t>(i++)] = intoLocal(rim);
    }
}

// A fan of n rim vertices has n - 1 triangles; the n-th slot stays (0, 0, 0), drawn as nothing.
void SectorDetect::FillTriangles() {
    triangles.assign(static_cast<size_t>(std::max(segments, 0)) * 3, 0);
    if (segments * 3 - 3 < 1) return;
    for (int32_t t = 0; t <= segments - 2; ++t) {
        triangles[static_cast<size_t>(3 * t)] = 0;
        triangles[static_cast<size_t>(3 * t + 1)] = t + 1;
        triangles[static_cast<size_t>(3 * t + 2)] = t + 2;
    }
}

void SectorDetect::PublishMesh() {
    if (!mesh) mesh = std::make_shared<umbra::Mesh>();
    mesh->vertices.assign(vertexs.begin(), vertexs.end());
    mesh->triangles.assign(triangles.begin(), triangles.end());
    // Bounds are computed from the vertices when asked, and the fan is unlit: nothing else to refresh.
    if (meshFilter->SharedMesh() != mesh) meshFilter->SetSharedMesh(mesh);
}
