#pragma once
// Builds the navigation mesh of the level it sits on from that level's own colliders: the ground
// colliders' rectangles, cut by the footprints of the colliders tagged "Obs". Only the colliders under
// this object count, so a level being replaced (its destruction waits for the end of the frame) leaves
// nothing of itself in its successor's mesh.
#include "engine/nav/NavMeshBuildInput.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshData.h"
#include "game/frame/MonoBase.h"

class LevelNavMesh : public MonoBase {
public:
    /// Agent clearance, voxel size and contour error; the level compiler writes the values its check
    /// was made with.
    float agentRadius = 0.4f;
    float cellSize = 0.1f;
    float edgeMaxError = 0.13f;

    /// Builds the mesh as the level stands now and makes it the current one; false (logged) when the
    /// level has no ground or the build fails.
    bool Build();
    /// Whether the last build made a mesh: a level without one cannot be walked.
    bool HasMesh() const { return built_ != nullptr; }
    /// The ground and obstacles the mesh is made from.
    umbra::NavMeshBuildInput CollectInput() const;

    void Awake() override;
    void OnDestroy() override;

private:
    const umbra::NavMeshData* built_ = nullptr;
};
