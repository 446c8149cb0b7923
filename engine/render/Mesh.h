#pragma once
// Triangles in an object's local space, with optional texture coordinates and vertex colours (white
// when absent), and builders for the shapes the world needs.
#include "engine/core/FieldCodec.h"
#include "engine/core/Math.h"

#include <memory>
#include <vector>

namespace umbra {

/// Brightness of the faces of a box mesh, so obstacles read as solid without lighting.
struct BoxShading {
    float top = 1.0f;
    float sideX = 0.7f;  // faces looking along ±X
    float sideZ = 0.85f; // faces looking along ±Z
    float bottom = 0.5f;
};

class Mesh {
public:
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    std::vector<int> triangles;
    /// A closed solid whose faces wind counter-clockwise seen from outside: only faces turned towards
    /// the camera are drawn, which keeps hidden faces hidden without a depth buffer (for convex shapes).
    bool closed = false;

    /// Drops everything.
    void Clear();
    /// Whether every triangle index names a vertex and uv and colours are absent or match in count.
    bool IsValid() const;
    /// The smallest box around the vertices (lowest and highest corners, or centre and size); zero for
    /// an empty mesh.
    void GetBounds(Vector3& low, Vector3& high) const;
    Vector3 BoundsCenter() const;
    Vector3 BoundsSize() const;

    /// A closed box centred on the origin, every face coloured by its shading and mapped to the whole
    /// texture.
    static Mesh Box(const Vector3& size, const BoxShading& shading = {});
    /// A flat rectangle on the local ground plane (y = 0), centred on the origin, with the texture
    /// repeated tiles.x times across and tiles.y times along.
    static Mesh Plane(const Vector2& size, const Vector2& tiles = {1, 1});
};

/// A mesh field: {"box": [x, y, z]}, {"plane": [w, d], "tiles": [u, v]}, or explicit
/// {"vertices": [...], "uv": [...], "colors": [...], "triangles": [...], "closed": false}; null for none.
/// Clones share it.
template <> struct FieldCodec<std::shared_ptr<Mesh>> {
    static void Read(const nlohmann::json& j, std::shared_ptr<Mesh>& mesh, TemplateReadContext& context);
    static nlohmann::json Write(const std::shared_ptr<Mesh>& mesh, const TemplateWritePath& path);
    static void Copy(const std::shared_ptr<Mesh>& from, std::shared_ptr<Mesh>& to, const CloneMap&) {
        to = from;
    }
};

} // namespace umbra
