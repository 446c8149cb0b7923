#pragma once
// The engine service that holds the current level's navigation mesh, answers route and edge queries on
// it and moves the navigation agents with DetourCrowd. Agents step right after Update, before routines
// and tweens: behaviours steer in Update, routines (arrival watchers) see where this frame's step put
// the agents, and a rotation tween has the last word over an agent's own turning.
#include "engine/core/EngineService.h"
#include "engine/nav/NavMeshBuildInput.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/nav/NavMeshPath.h"

#include <recastnavigation/DetourNavMesh.h>

#include <memory>
#include <vector>

class dtCrowd;
class dtNavMeshQuery;
class dtQueryFilter;
struct dtCrowdAgentParams;

namespace umbra {

class NavMeshAgent;
class NavMeshBoundary;

class NavigationWorld : public EngineService {
public:
    static constexpr ServiceRanks Ranks{.afterUpdate = rank::NavigationAgents};
    NavigationWorld();
    ~NavigationWorld() override;
    NavigationWorld(const NavigationWorld&) = delete;
    NavigationWorld& operator=(const NavigationWorld&) = delete;

    /// Builds a level's mesh and makes it current. On failure (logged) the world has no mesh.
    bool Build(const NavMeshBuildInput& input, const NavMeshBuildSettings& settings);
    /// Makes a built mesh current (nullptr clears it); enabled agents are placed on it afresh.
    void SetNavMesh(std::unique_ptr<NavMeshData> data);
    void Clear() { SetNavMesh(nullptr); }
    bool HasNavMesh() const { return data_ != nullptr; }
    const NavMeshData* Data() const { return data_.get(); }

    /// See NavMesh::CalculatePath.
    bool CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path) const;
    /// See NavMesh::FindClosestEdge.
    bool FindClosestEdge(const Vector3& position, NavMeshHit& hit) const;
    /// See NavMesh::SamplePosition.
    bool SamplePosition(const Vector3& position, NavMeshHit& hit, float maxDistance) const;

    /// Number of agents enabled in the world (placed on the mesh or waiting for one).
    int AgentCount() const { return static_cast<int>(agents_.size()); }
    /// Agents the crowd holds before it has to grow; it grows whenever a level enables more.
    int CrowdCapacity() const { return capacity_; }

    void OnAfterUpdate(float deltaTime) override;
    /// Every agent held is enabled; every one placed in the crowd has a crowd place of its own and
    /// stands over a polygon of the current mesh.
    void CheckInvariants(InvariantReport& report) const override;

private:
    friend class NavMeshAgent;
    struct Detour;

    /// The nearest mesh point within the sample distance; false when there is none.
    bool Snap(const Vector3& point, Vector3& onMesh, dtPolyRef& ref) const;
    bool SnapWithin(const Vector3& point, float halfExtent, Vector3& onMesh, dtPolyRef& ref) const;
    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    /// The agent's index in the crowd, which is made larger when it is full; -1 when it cannot be.
    int AddToCrowd(const float* position, const dtCrowdAgentParams& params);
    bool GrowCrowd();
    dtCrowd* Crowd() const;
    dtNavMeshQuery* Query() const;
    const dtQueryFilter& Filter() const;

    std::unique_ptr<NavMeshData> data_;
    std::unique_ptr<Detour> detour_;
    std::unique_ptr<NavMeshBoundary> boundary_; // read off the mesh once, for closest-edge queries
    std::vector<NavMeshAgent*> agents_;
    int capacity_;
};

} // namespace umbra
