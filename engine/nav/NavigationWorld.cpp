#include "engine/nav/NavigationWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Invariants.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBoundary.h"
#include "engine/nav/NavMeshBuilder.h"

#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>

namespace umbra {
namespace {

// The crowd is made for this many agents and doubles when a level enables more, up to the largest
// (DetourCrowd keeps agent indices in 16 bits, and no level comes near it).
constexpr int FirstCrowdCapacity = 128;
constexpr int LargestCrowdCapacity = 8192;
constexpr int QueryNodes = 2048;
// Caps both the polygons and the corners of one route; CalculatePath keeps both buffers on the
// stack.
constexpr int MaxPathPolys = 256;
constexpr float NearSnap = 0.1f;

// Detour objects come from its own allocator, so they must go back through its free functions
// rather than delete.
struct FreeQuery {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};
struct FreeCrowd {
    void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};

// The Vector2's y holds world z: {3, 1.7, 5} becomes {3, 5}.
Vector2 Ground(const Vector3& v) { return {v.x, v.z}; }
Vector3 OnGround(const float* v) { return {v[0], 0, v[2]}; }

// Medium quality in Detour's sampling terms: good enough for a few dozen guards, cheap per agent.
void SetAvoidanceQuality(dtCrowd& crowd) {
    // Starting from a copy of slot 0 keeps the crowd's defaults for the fields not set here. The
    // crowd's init fills the slots, so this must run after it.
    dtObstacleAvoidanceParams params = *crowd.getObstacleAvoidanceParams(0);
    params.velBias = 0.5f;
    params.adaptiveDivs = 5;
    params.adaptiveRings = 2;
    params.adaptiveDepth = 2;
    crowd.setObstacleAvoidanceParams(0, &params);
}

std::unique_ptr<dtCrowd, FreeCrowd> MakeCrowd(int capacity, const NavMeshData& data) {
    std::unique_ptr<dtCrowd, FreeCrowd> crowd(dtAllocCrowd());
    float maxRadius = std::max(1.0f, data.Settings().agentRadius);
    if (!crowd || !crowd->init(capacity, maxRadius, data.Mesh())) return nullptr;
    SetAvoidanceQuality(*crowd);
    return crowd;
}

} // namespace

// Both are set up and dropped together, so a non-null detour_ means that query and crowd are ready
// for use.
struct NavigationWorld::Detour {
    std::unique_ptr<dtNavMeshQuery, FreeQuery> query;
    std::unique_ptr<dtCrowd, FreeCrowd> crowd;
};

NavigationWorld::NavigationWorld() : capacity_(FirstCrowdCapacity) {}

NavigationWorld::~NavigationWorld() {
    // Agents are not owned and may outlive the world, so each one is cut loose from it here.
    for (NavMeshAgent* agent : agents_) {
        agent->crowdIndex_ = -1;
        agent->world_ = nullptr;
    }
}

bool NavigationWorld::Build(const NavMeshBuildInput& input, const NavMeshBuildSettings& settings) {
    std::unique_ptr<NavMeshData> data = NavMeshBuilder::Build(input, settings);
    // Read before the move, which leaves data null. A failed build passes null on as well, so the
    // previous mesh does not stay current.
    bool built = data != nullptr;
    SetNavMesh(std::move(data));
    return built;
}

void NavigationWorld::SetNavMesh(std::unique_ptr<NavMeshData> data) {
    for (NavMeshAgent* agent : agents_) agent->LeaveCrowd();
    // The query and crowd point into the old mesh, so they go before it.
    detour_.reset();
    boundary_.reset();
    data_ = std::move(data);
    if (!data_) return;
    auto detour = std::make_unique<Detour>();
    detour->query.reset(dtAllocNavMeshQuery());
    detour->crowd = MakeCrowd(capacity_, *data_);
    if (!detour->query || dtStatusFailed(detour->query->init(data_->Mesh(), QueryNodes)) || !detour->crowd) {
        log::Error("Navigation: the query and crowd could not be set up on the new mesh");
        data_.reset();
        return;
    }
    detour_ = std::move(detour);
    boundary_ = std::make_unique<NavMeshBoundary>(*data_->Mesh());
    for (NavMeshAgent* agent : agents_) agent->JoinCrowd();
}

dtCrowd* NavigationWorld::Crowd() const { return detour_ ? detour_->crowd.get() : nullptr; }
dtNavMeshQuery* NavigationWorld::Query() const { return detour_ ? detour_->query.get() : nullptr; }
// Needs a mesh: detour_ is not tested here, so callers must have done that.
const dtQueryFilter& NavigationWorld::Filter() const { return *detour_->crowd->getFilter(0); }

bool NavigationWorld::Snap(const Vector3& point, Vector3& onMesh, dtPolyRef& ref) const {
    if (!data_) return false;
    // Most points asked about lie on the mesh already, and a small box holds few polygons to test. A hit
    // no further away than the box's half side is the nearest of all: anything nearer lies inside the box.
    float near = std::min(NearSnap, data_->Settings().sampleDistance);
    // The box is square, so a hit in its corner proves nothing: one at (0.09, 0.09) is 0.127 away,
    // and a point 0.11 straight ahead, outside the box, would be nearer.
    if (SnapWithin(point, near, onMesh, ref) && glm::length(Ground(point) - Ground(onMesh)) <= near) return true;
    return SnapWithin(point, data_->Settings().sampleDistance, onMesh, ref);
}

bool NavigationWorld::SnapWithin(const Vector3& point, float halfExtent, Vector3& onMesh, dtPolyRef& ref) const {
    ref = 0;
    // Written as a negation so that NaN is refused along with negative sizes.
    if (!detour_ || !(halfExtent >= 0)) return false;
    // Everything walkable lies on y = 0, so points are looked up by their ground position.
    const float center[3] = {point.x, 0, point.z};
    const float extents[3] = {halfExtent, 1.0f, halfExtent};
    float nearest[3];
    // Detour reports success even when the box holds no polygon and then leaves ref at 0, so both
    // are tested.
    if (dtStatusFailed(detour_->query->findNearestPoly(center, extents, &Filter(), &ref, nearest)) || !ref)
        return false;
    onMesh = OnGround(nearest);
    return true;
}

bool NavigationWorld::CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path) const {
    path.ClearCorners();
    Vector3 start, end;
    dtPolyRef startRef, endRef;
    // Two successful snaps also prove that detour_ exists, which the next line relies on.
    if (!Snap(from, start, startRef) || !Snap(to, end, endRef)) return false;
    dtNavMeshQuery& query = *detour_->query;
    dtPolyRef polys[MaxPathPolys];
    int polyCount = 0;
    dtStatus status = query.findPath(startRef, endRef, glm::value_ptr(start), glm::value_ptr(end), &Filter(), polys,
                                     &polyCount, MaxPathPolys);
    if (dtStatusFailed(status) || polyCount == 0) return false;
    // When the target's polygon is not reached, findPath still succeeds with a route towards it.
    // The last polygon then differs from endRef, and the route's end moves to that polygon's
    // closest point.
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
    // Corners are packed as three floats each, so corner 2 starts at index 6.
    for (int i = 0; i < cornerCount; ++i) path.corners.push_back(OnGround(corners + 3 * i));
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

bool NavigationWorld::FindClosestEdge(const Vector3& position, NavMeshHit& hit) const {
    hit = NavMeshHit{};
    Vector3 onMesh;
    dtPolyRef ref;
    if (!Snap(position, onMesh, ref)) return false;
    // Our own search rather than Detour's findDistanceToWall, which gives no normal for a point lying on
    // the border itself, as route corners do.
    std::optional<NavMeshBoundary::Nearest> nearest = boundary_->FindNearest(Ground(onMesh));
    if (!nearest) return false;
    // Undoes Ground: the 2D y goes back into world z.
    hit.position = {nearest->point.x, 0, nearest->point.y};
    hit.normal = {nearest->normal.x, 0, nearest->normal.y};
    hit.distance = nearest->distance;
    hit.hit = true;
    return true;
}

bool NavigationWorld::SamplePosition(const Vector3& position, NavMeshHit& hit, float maxDistance) const {
    hit = NavMeshHit{};
    Vector3 onMesh;
    dtPolyRef ref;
    if (!SnapWithin(position, maxDistance, onMesh, ref)) return false;
    float distance = glm::length(Ground(position) - Ground(onMesh));
    // The search box reaches further at its corners than maxDistance. With a limit of 2, a hit
    // offset by (1.8, 1.8) is 2.55 away and is refused.
    if (distance > maxDistance) return false;
    hit.position = onMesh;
    hit.normal = math::Up;
    hit.distance = distance;
    hit.hit = true;
    return true;
}

void NavigationWorld::Register(NavMeshAgent& agent) {
    agents_.push_back(&agent);
    // Without a mesh the agent only waits in agents_; SetNavMesh lets it join later.
    if (detour_) agent.JoinCrowd();
}

void NavigationWorld::Unregister(NavMeshAgent& agent) {
    agent.LeaveCrowd();
    std::erase(agents_, &agent);
}

int NavigationWorld::AddToCrowd(const float* position, const dtCrowdAgentParams& params) {
    int index = detour_->crowd->addAgent(position, &params);
    if (index < 0 && GrowCrowd()) index = detour_->crowd->addAgent(position, &params);
    return index;
}

// A crowd's size is fixed when it is made, so a larger one takes over: the agents it held are placed
// in it in their crowd order (so where the old crowd had no gaps they keep their indices, and with
// them who gives way to whom) and plan their routes again. A level enables its guards as it spawns
// them, before sending any anywhere, so in play nobody notices.
bool NavigationWorld::GrowCrowd() {
    if (capacity_ >= LargestCrowdCapacity) return false;
    int larger = capacity_ * 2;
    std::unique_ptr<dtCrowd, FreeCrowd> crowd = MakeCrowd(larger, *data_);
    if (!crowd) {
        log::Error("Navigation: the crowd could not grow to " + std::to_string(larger) + " agents");
        return false;
    }
    std::vector<NavMeshAgent*> placed;
    for (NavMeshAgent* agent : agents_)
        if (agent->crowdIndex_ >= 0) placed.push_back(agent);
    std::sort(placed.begin(), placed.end(),
              [](const NavMeshAgent* a, const NavMeshAgent* b) { return a->crowdIndex_ < b->crowdIndex_; });
    detour_->crowd = std::move(crowd);
    capacity_ = larger;
    for (NavMeshAgent* agent : placed) agent->MoveToNewCrowd();
    return true;
}

// How far off its polygon an agent may stand before it is off the mesh: Detour's own rounding.
constexpr float OnMeshTolerance = 1e-3f;

void NavigationWorld::CheckInvariants(InvariantReport& report) const {
    // A set, not a scan of the places seen: a validating run checks thousands of agents every frame.
    std::unordered_set<int> places;
    for (const NavMeshAgent* agent : agents_) {
        // Named only for a report.
        auto owner = [agent] { return "the navigation agent on '" + agent->GetGameObject()->Name() + "'"; };
        if (!agent->IsActiveAndEnabled())
            report.Broken(owner() + " is in the navigation world while inactive or disabled");
        if (agent->crowdIndex_ < 0) continue;
        if (!detour_) {
            report.Broken(owner() + " holds a crowd place while there is no mesh");
            continue;
        }
        if (!places.insert(agent->crowdIndex_).second)
            report.Broken(owner() + " shares crowd place " + std::to_string(agent->crowdIndex_) +
                          " with another agent");
        const dtCrowdAgent* placed = detour_->crowd->getAgent(agent->crowdIndex_);
        const dtPolyRef poly = placed->active ? placed->corridor.getFirstPoly() : 0;
        // Detour does not count a point on a polygon's rim as over it; the crowd stops agents there.
        float closest[3];
        if (!poly || dtStatusFailed(Query()->closestPointOnPoly(poly, placed->npos, closest, nullptr)) ||
            std::hypot(closest[0] - placed->npos[0], closest[2] - placed->npos[2]) > OnMeshTolerance)
            report.Broken(owner() + " does not stand on the navigation mesh");
    }
}

void NavigationWorld::OnAfterUpdate(float deltaTime) {
    if (!detour_ || deltaTime <= 0) return;
    // All agents prepare before the shared crowd step and read results after it. Neither hook may
    // register or unregister agents, as that would change agents_ during the loop.
    for (NavMeshAgent* agent : agents_) agent->BeforeStep(deltaTime);
    detour_->crowd->update(deltaTime, nullptr);
    for (NavMeshAgent* agent : agents_) agent->AfterStep(deltaTime);
}

} // namespace umbra
