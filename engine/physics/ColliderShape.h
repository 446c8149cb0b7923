#pragma once
// A collider as the physics world sees it: a footprint on the ground plane (boxes and circles in the
// collider's own frame, which stands at the object's x, z and turns with its yaw) extruded vertically
// over a height range. Horizontal ray casts meet the footprint at heights inside the range; the 3D ray
// test meets the whole prism.
#include "engine/core/Math.h"

#include <array>
#include <cstdint>
#include <optional>

namespace umbra {

struct FootprintPiece {
    enum class Kind : uint8_t { Box, Circle };
    Kind kind = Kind::Box;
    /// In the collider's frame: x along the object's right, y along its forward (world z when unturned).
    Vector2 center{0, 0};
    Vector2 halfExtents{0, 0};
    float radius = 0;
    bool operator==(const FootprintPiece&) const = default;
};

struct ShapeRayHit {
    float distance = 0;
    Vector3 normal{0, 0, 0};
};

struct ColliderShape {
    /// A capsule lying on its side needs the most: a box and two end circles.
    static constexpr int MaxPieces = 3;
    std::array<FootprintPiece, MaxPieces> pieces{};
    int pieceCount = 0;
    /// A ground plane is the horizontal plane at `bottom`, unbounded or bounded by its single box.
    bool plane = false;
    bool trigger = false;
    Vector2 position{0, 0}; // world (x, z) of the collider's frame
    float yaw = 0;          // radians, the object's turn about the vertical axis
    Vector2 turn{1, 0};     // cosine and sine of yaw, kept because every ray test needs them
    float bottom = 0;
    float top = 0;

    void SetYaw(float radians);
    void AddBox(Vector2 center, Vector2 halfExtents);
    void AddCircle(Vector2 center, float radius);

    /// World (x, z) into the collider's frame, and a frame direction back into world (x, z).
    Vector2 ToFrame(Vector2 worldXZ) const;
    Vector2 DirectionToFrame(Vector2 worldDirection) const;
    Vector2 DirectionToWorld(Vector2 frameDirection) const;

    bool ContainsHeight(float y) const { return y >= bottom && y <= top; }
    bool FootprintContains(Vector2 worldXZ) const;
    /// True when a world point lies inside the extruded shape (never for a plane).
    bool Contains(const Vector3& point) const;
    /// The nearest entry of a ray (unit direction) into the extruded shape or plane within maxDistance;
    /// nothing when the ray starts inside or on the surface.
    std::optional<ShapeRayHit> Raycast(const Vector3& origin, const Vector3& unitDirection,
                                       float maxDistance) const;
    /// Same pieces, kind and trigger flag: what the physics bodies are built from (pose aside).
    bool SameFootprint(const ColliderShape& other) const;
};

} // namespace umbra
