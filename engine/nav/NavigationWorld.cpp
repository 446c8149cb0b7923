#include "engine/nav/NavigationWorld.h"

#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"

#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <limits>

namespace umbra {
namespace {

constexpr int MaxAgents = 128;
constexpr int QueryNodes = 2048;
constexpr int MaxPathPolys = 256;
constexpr float EdgeTie = 1e-4f;

struct FreeQuery {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};
struct FreeCrowd {
    void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};

Vector2 Ground(const Vector3& v) { return {v.x, v.z}; }
Vector3 OnGround(const float* v) { return {v[0], 0, v[2]}; }

// Medium quality in Detour's sampling terms: good enough for a few dozen guards, cheap per agent.
void SetAvoidanceQuality(dtCrowd& crowd) {
    dtObstacleAvoidanceParams params = *crowd.getObstacleAvoidanceParams(0);
    params.velBias = 0.5f;
    params.adaptiveDivs = 5;
    params.adaptiveRings = 2;
    params.adaptiveDepth = 2;
    crowd.setObstacleAvoidanceParams(0, &params);
}

struct ClosestEdge {
    float distance = std::numeric_limits<float>::max();
    Vector2 point{0, 0};
    Vector2 normalSum{0, 0};

    // Edges that meet at the closest point share it: their normals are averaged, so a point sitting on a
    // corner of the boundary gets the corner's bisector.
    void Offer(Vector2 q, Vector2 a, Vector2 b, Vector2 inside) {
        Vector2 ab = b - a;
        float lengthSq = glm::dot(ab, ab);
        if (lengthSq <= 0) return;
        float t = std::clamp(glm::dot(q - a, ab) / lengthSq, 0.0f, 1.0f);
        Vector2 c = a + ab * t;
        float d = glm::length(q - c);
        Vector2 n = glm::normalize(Vector2{-ab.y, ab.x});
        if (glm::dot(inside - c, n) < 0) n = -n;
        if (d < distance - EdgeTie) {
            distance = d;
            point = c;
            normalSum = n;
        } else if (d <= distance + EdgeTie && glm::length(c - point) <= EdgeTie) {
            normalSum += n;
        }
    }
};

} // namespace

struct NavigationWorld::Detour {
    std::unique_ptr<dtNavMeshQuery, FreeQuery> query;
    std::unique_ptr<dtCrowd, FreeCrowd> crowd;
};

NavigationWorld::NavigationWorld() = default;

NavigationWorld::~NavigationWorld() {
    for (NavMeshAgent* agent : agents_) {
        agent->crowdIndex_ = -1;
        agent->world_ = nullptr;
    }
}

bool NavigationWorld::Build(const NavMeshBuildInput& input, const NavMeshBuildSettings& settings) {
    std::unique_ptr<NavMeshData> data = NavMeshBuilder::Build(input, settings);
    bool built = data != nullptr;
    SetNavMesh(std::move(data));
    return built;
}

void NavigationWorld::SetNavMesh(std::unique_ptr<NavMeshData> data) {
    for (NavMeshAgent* agent : agents_) agent->LeaveCrowd();
    // The query and crowd point into the old mesh, so they go before it.
    detour_.reset();
    data_ = std::move(data);
    if (!data_) return;
    auto detour = std::make_unique<Detour>();
    detour->query.reset(dtAllocNavMeshQuery());
    detour->crowd.reset(dtAllocCrowd());
    float maxRadius = std::max(1.0f, data_->Settings().agentRadius);
    if (!detour->query || dtStatusFailed(detour->query->init(data_->Mesh(), QueryNodes)) || !detour->crowd ||
        !detour->crowd->init(MaxAgents, maxRadius, data_->Mesh())) {
        log::Error("Navigation: the query and crowd could not be set up on the new mesh");
        data_.reset();
        return;
    }
    SetAvoidanceQuality(*detour->crowd);
    detour_ = std::move(detour);
    for (NavMeshAgent* agent : agents_) agent->JoinCrowd();
}

dtCrowd* NavigationWorld::Crowd() const { return detour_ ? detour_->crowd.get() : nullptr; }
dtNavMeshQuery* NavigationWorld::Query() const { return detour_ ? detour_->query.get() : nullptr; }
const dtQueryFilter& NavigationWorld::Filter() const { return *detour_->crowd->getFilter(0); }

bool NavigationWorld::Snap(const Vector3& point, Vector3& onMesh, dtPolyRef& ref) const {
    return data_ && SnapWithin(point, data_->Settings().sampleDistance, onMesh, ref);
}

bool NavigationWorld::SnapWithin(const Vector3& point, float halfExtent, Vector3& onMesh, dtPolyRef& ref) const {
    ref = 0;
    if (!detour_ || !(halfExtent >= 0)) return false;
    // Everything walkable lies on y = 0, so points are looked up by their ground position.
    const float center[3] = {point.x, 0, point.z};
    const float extents[3] = {halfExtent, 1.0f, halfExtent};
    float nearest[3];
    if (dtStatusFailed(detour_->query->findNearestPoly(center, extents, &Filter(), &ref, nearest)) || !ref)
        return false;
    onMesh = OnGround(nearest);
    return true;
}

bool NavigationWorld::CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path) const {
    path.ClearCorners();
    Vector3 start, end;
    dtPolyRef startRef, endRef;
    if (!Snap(from, start, startRef) || !Snap(to, end, endRef)) return false;
    dtNavMeshQuery& query = *detour_->query;
    dtPolyRef polys[MaxPathPolys];
    int polyCount = 0;
    dtStatus status = query.findPath(startRef, endRef, glm::value_ptr(start), glm::value_ptr(end), &Filter(), polys,
                                     &polyCount, MaxPathPolys);
    if (dtStatusFailed(status) || polyCount == 0) return false;
    bool partial = polys[polyCount - 1] != endRef;
    if (partial) {
        float nearest[3];
        query.closestPointOnPoly(polys[polyCount - 1], glm::value_ptr(end), nearest, nullptr);
        end = OnGround(nearest);
    }
    float corners[MaxPathPolys * 3];
    int cornerCount = 0;
    status = query.findStraightPath(glm::value_ptr(start), glm::value_ptr(end), polys, polyCount, corners, nullptr,
                                    nullptr, &cornerCount, MaxPathPolys, 0);
    if (dtStatusFailed(status) || cornerCount == 0) return false;
    path.corners.reserve(static_cast<size_t>(cornerCount));
    for (int i = 0; i < cornerCount; ++i) path.corners.push_back(OnGround(corners + 3 * i));
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

bool NavigationWorld::FindClosestEdge(const Vector3& position, NavMeshHit& hit) const {
    hit = NavMeshHit{};
    Vector3 onMesh;
    dtPolyRef ref;
    if (!Snap(position, onMesh, ref)) return false;
    // One tile of a few hundred polygons: a scan of its boundary edges is exact and takes microseconds.
    const Vector2 q = Ground(onMesh);
    const dtNavMesh& mesh = *data_->Mesh();
    ClosestEdge closest;
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        if (!tile || !tile->header) continue;
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const dtPoly& poly = tile->polys[i];
            if (poly.getType() != DT_POLYTYPE_GROUND) continue;
            auto vertex = [&](int j) {
                const float* v = &tile->verts[poly.verts[j] * 3];
                return Vector2{v[0], v[2]};
            };
            Vector2 centroid{0, 0};
            for (int j = 0; j < poly.vertCount; ++j) centroid += vertex(j);
            centroid /= static_cast<float>(poly.vertCount);
            for (int j = 0; j < poly.vertCount; ++j)
                if (poly.neis[j] == 0) closest.Offer(q, vertex(j), vertex((j + 1) % poly.vertCount), centroid);
        }
    }
    if (closest.distance == std::numeric_limits<float>::max()) return false;
    Vector2 normal = closest.distance > EdgeTie ? (q - closest.point) / closest.distance
                                                : glm::normalize(closest.normalSum);
    hit.position = {closest.point.x, 0, closest.point.y};
    hit.normal = {normal.x, 0, normal.y};
    hit.distance = closest.distance;
    hit.hit = true;
    return true;
}

bool NavigationWorld::SamplePosition(const Vector3& position, NavMeshHit& hit, float maxDistance) const {
    hit = NavMeshHit{};
    Vector3 onMesh;
    dtPolyRef ref;
    if (!SnapWithin(position, maxDistance, onMesh, ref)) return false;
    float distance = glm::length(Ground(position) - Ground(onMesh));
    if (distance > maxDistance) return false;
    hit.position = onMesh;
    hit.normal = math::Up;
    hit.distance = distance;
    hit.hit = true;
    return true;
}

void NavigationWorld::Register(NavMeshAgent& agent) {
    agents_.push_back(&agent);
    if (detour_) agent.JoinCrowd();
}

void NavigationWorld::Unregister(NavMeshAgent& agent) {
    agent.LeaveCrowd();
    std::erase(agents_, &agent);
}

void NavigationWorld::OnTweens(float deltaTime) {
    if (!detour_ || deltaTime <= 0) return;
    for (NavMeshAgent* agent : agents_) agent->BeforeStep(deltaTime);
    detour_->crowd->update(deltaTime, nullptr);
    for (NavMeshAgent* agent : agents_) agent->AfterStep(deltaTime);
}

} // namespace umbra
