/*
 * Builds, checks, measures and serialises triangle meshes held as parallel per-vertex lists plus
 * an index list with three entries per triangle. Box and Plane generate that data from a size, and
 * the field reader either calls them or takes the lists as given. Whatever the source, the reader
 * passes the result through IsValid before sharing it, so a mesh read from a template has indices
 * that stay within its vertices. Writing goes back to plain lists.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace umbra {

void Mesh::Clear() {
    vertices.clear();
    uv.clear();
    colors.clear();
    triangles.clear();
}

// Texture coordinates and colours may each be missing altogether, but when present there must be
// exactly one per vertex. An empty mesh passes.
bool Mesh::IsValid() const {
    if (!uv.empty() && uv.size() != vertices.size()) return false;
    if (!colors.empty() && colors.size() != vertices.size()) return false;
    if (triangles.size() % 3 != 0) return false;
    return std::all_of(triangles.begin(), triangles.end(),
                       [&](int index) { return index >= 0 && static_cast<size_t>(index) < vertices.size(); });
}

namespace {

// One face: corners counter-clockwise seen from outside, starting bottom left of the texture.
void AddFace(Mesh& mesh, const Vector3 (&corners)[4], float shade) {
    // Indices are relative to the vertices already in the mesh, so this must be taken before the
    // corners are added.
    int first = static_cast<int>(mesh.vertices.size());
    // v runs down the texture, so the bottom left corner takes (0, 1) and the top left (0, 0).
    static const Vector2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int i = 0; i < 4; ++i) {
        mesh.vertices.push_back(corners[i]);
        mesh.uv.push_back(uvs[i]);
        mesh.colors.push_back({shade, shade, shade, 1});
    }
    // Two triangles sharing the diagonal from corner 0 to corner 2; for a box's second face, first
    // is 4 and they are 4, 5, 6 and 4, 6, 7.
    for (int offset : {0, 1, 2, 0, 2, 3})
        mesh.triangles.push_back(first + offset);
}

} // namespace

void Mesh::GetBounds(Vector3& low, Vector3& high) const {
    // Starting from a real vertex keeps the origin out of the bounds of a mesh that lies away from
    // it. Without vertices both corners are zero.
    low = high = vertices.empty() ? Vector3(0) : vertices.front();
    for (const Vector3& v : vertices) {
        low = glm::min(low, v);
        high = glm::max(high, v);
    }
}

Vector3 Mesh::BoundsCenter() const {
    Vector3 low, high;
    GetBounds(low, high);
    return (low + high) * 0.5f;
}

Vector3 Mesh::BoundsSize() const {
    Vector3 low, high;
    GetBounds(low, high);
    return high - low;
}

// Centred on the origin. Corners are not shared between faces, since each face has its own shade
// and texture coordinates: 24 vertices and 36 indices in all.
Mesh Mesh::Box(const Vector3& size, const BoxShading& shading) {
    Vector3 h = size * 0.5f;
    Mesh mesh;
    AddFace(mesh, {{-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}}, shading.top);
    AddFace(mesh, {{-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}},
            shading.bottom);
    AddFace(mesh, {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z}},
            shading.sideZ);
    AddFace(mesh, {{h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}}, shading.sideZ);
    AddFace(mesh, {{h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}}, shading.sideX);
    AddFace(mesh, {{-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {-h.x, h.y, h.z}},
            shading.sideX);
    mesh.closed = true;
    return mesh;
}

// Lies in the xz plane around the origin, wound like the top of a box. Tiles of (4, 2) make u run
// to 4 and v to 2, so the texture repeats that often. Colours stay empty, which IsValid accepts.
Mesh Mesh::Plane(const Vector2& size, const Vector2& tiles) {
    Vector2 h = size * 0.5f;
    Mesh mesh;
    mesh.vertices = {{-h.x, 0, -h.y}, {h.x, 0, -h.y}, {h.x, 0, h.y}, {-h.x, 0, h.y}};
    mesh.uv = {{0, tiles.y}, {tiles.x, tiles.y}, {tiles.x, 0}, {0, 0}};
    mesh.triangles = {0, 1, 2, 0, 2, 3};
    return mesh;
}

void FieldCodec<std::shared_ptr<Mesh>>::Read(const nlohmann::json& j, std::shared_ptr<Mesh>& mesh,
                                             TemplateReadContext& context) {
    // Cleared first, so a null value or a rejected mesh leaves the field empty and not with its
    // former mesh.
    mesh = nullptr;
    if (j.is_null()) return;
    Mesh built;
    // "box" takes precedence over "plane", and either one makes the explicit lists be ignored.
    if (j.contains("box")) {
        Vector3 size;
        FieldCodec<Vector3>::Read(j.at("box"), size, context);
        built = Mesh::Box(size);
    } else if (j.contains("plane")) {
        Vector2 size, tiles{1, 1};
        FieldCodec<Vector2>::Read(j.at("plane"), size, context);
        if (j.contains("tiles")) FieldCodec<Vector2>::Read(j.at("tiles"), tiles, context);
        built = Mesh::Plane(size, tiles);
    } else {
        if (j.contains("vertices"))
            FieldCodec<std::vector<Vector3>>::Read(j.at("vertices"), built.vertices, context);
        if (j.contains("uv")) FieldCodec<std::vector<Vector2>>::Read(j.at("uv"), built.uv, context);
        if (j.contains("colors")) FieldCodec<std::vector<Color>>::Read(j.at("colors"), built.colors, context);
        if (j.contains("triangles")) built.triangles = j.at("triangles").get<std::vector<int>>();
        built.closed = j.value("closed", false);
    }
    if (!built.IsValid()) {
        log::Error("Mesh in '" + context.source +
                   "' has indices or attributes that do not match its vertices");
        return;
    }
    mesh = std::make_shared<Mesh>(std::move(built));
}

// The shape's origin is not kept: a mesh read from "box" is written as its vertex lists, shades
// included, and is read back through the explicit branch. That is why "closed" is written too, as
// that branch takes it to be false when absent.
nlohmann::json FieldCodec<std::shared_ptr<Mesh>>::Write(const std::shared_ptr<Mesh>& mesh,
                                                        const TemplateWritePath& path) {
    if (!mesh) return nullptr;
    return {{"vertices", FieldCodec<std::vector<Vector3>>::Write(mesh->vertices, path)},
            {"uv", FieldCodec<std::vector<Vector2>>::Write(mesh->uv, path)},
            {"colors", FieldCodec<std::vector<Color>>::Write(mesh->colors, path)},
            {"triangles", mesh->triangles},
            {"closed", mesh->closed}};
}

} // namespace umbra
