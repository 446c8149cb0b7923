/*
 * Turns the colliders under a level into a navigation mesh as soon as the level awakes.
 * CollectInput sorts them into ground rectangles and obstacle shapes, and Build passes these to
 * the engine's shared navigation world and remembers the resulting data in built_. OnDestroy
 * compares that pointer with the world's current data to decide whether the mesh is still this
 * level's to clear.
 */
#include "game/gameplay/LevelNavMesh.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/GroundCollider.h"
#include "game/gameplay/ColliderTags.h"

#include <glm/trigonometric.hpp>

UMBRA_COMPONENT(LevelNavMesh) {
    r.Base<umbra::Behaviour>()
        .Field("agentRadius", &LevelNavMesh::agentRadius)
        .Field("cellSize", &LevelNavMesh::cellSize)
        .Field("edgeMaxError", &LevelNavMesh::edgeMaxError);
}

namespace {

// The axis-aligned bounds of a bounded ground plane; navigation ground is laid out on the axes.
void AddGround(const umbra::ColliderShape& shape, umbra::NavMeshBuildInput& input) {
    // Ground made of several pieces, or of none, adds nothing to the walkable area.
    if (shape.pieceCount != 1) return;
    const umbra::FootprintPiece& piece = shape.pieces[0];
    umbra::Vector2 centre = shape.position + shape.DirectionToWorld(piece.center);
    // Adding the absolute turned half axes gives the enclosing box: half extents 3 by 1 turned by
    // 90 degrees become 1 by 3.
    umbra::Vector2 across = glm::abs(shape.DirectionToWorld({piece.halfExtents.x, 0})) +
                            glm::abs(shape.DirectionToWorld({0, piece.halfExtents.y}));
    input.grounds.push_back({centre - across, centre + across});
}

void AddObstacle(const umbra::ColliderShape& shape, umbra::NavMeshBuildInput& input) {
    umbra::NavHeightRange height{shape.bottom, shape.top};
    for (int i = 0; i < shape.pieceCount; ++i) {
        const umbra::FootprintPiece& piece = shape.pieces[static_cast<size_t>(i)];
        umbra::Vector2 centre = shape.position + shape.DirectionToWorld(piece.center);
        if (piece.kind == umbra::FootprintPiece::Kind::Circle)
            input.circles.push_back({centre, piece.radius, height});
        else
            input.boxes.push_back({centre, piece.halfExtents, glm::degrees(shape.yaw), height});
    }
}

} // namespace

umbra::NavMeshBuildInput LevelNavMesh::CollectInput() const {
    umbra::NavMeshBuildInput input;
    for (umbra::Collider* collider : GetGameObject()->GetComponentsInChildren<umbra::Collider>()) {
        if (!collider->Enabled() || collider->isTrigger) continue;
        // Tested before the tag, so a ground collider counts as ground even when tagged as an
        // obstacle.
        if (dynamic_cast<umbra::GroundCollider*>(collider))
            AddGround(collider->WorldShape(), input);
        else if (collider->CompareTag(ColliderTags::Obstacle))
            AddObstacle(collider->WorldShape(), input);
    }
    return input;
}

bool LevelNavMesh::Build() {
    umbra::NavMeshBuildInput input = CollectInput();
    auto& world = umbra::Engine::Current().Service<umbra::NavigationWorld>();
    // Reset first, so after a failed build OnDestroy leaves the world alone.
    built_ = nullptr;
    if (input.grounds.empty()) {
        umbra::log::Error("Level \"" + GetGameObject()->Name() + "\" has no bounded ground to walk on");
        // Otherwise the mesh of a previous level would stay current.
        world.Clear();
        return false;
    }
    umbra::NavMeshBuildSettings settings;
    settings.agentRadius = agentRadius;
    settings.cellSize = cellSize;
    settings.edgeMaxError = edgeMaxError;
    if (!world.Build(input, settings)) return false;
    built_ = world.Data();
    return true;
}

void LevelNavMesh::Awake() {
    Build();
}

// A successor level may have made its own mesh current already; only ours is taken down.
void LevelNavMesh::OnDestroy() {
    // The service may be absent here, hence the lookup that can give null.
    auto* world = umbra::Engine::Current().FindService<umbra::NavigationWorld>();
    if (world && built_ && world->Data() == built_) world->Clear();
}
