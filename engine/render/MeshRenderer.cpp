/*
 * Turns the mesh of the object's mesh filter into clip-space triangles for the frame's batch. Draw
 * drops the whole mesh when its bounding box is off the picture, otherwise projects and tints the
 * vertices into the context's scratch vector and sends triangles by index. SortPosition supplies
 * the point whose depth orders the mesh among other renderers, and GetMaterial swaps the shared
 * material for a private copy that Draw then uses.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"

namespace umbra {
namespace {

// Counter-clockwise on the screen (y up) means the face looks at the camera.
bool FacesCamera(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c) {
    // With w at or below zero the division flips or blows up the corner, so its winding tells
    // nothing and the triangle is kept.
    if (a.position.w <= 0 || b.position.w <= 0 || c.position.w <= 0) return true;
    Vector2 pa = Vector2(a.position) / a.position.w, pb = Vector2(b.position) / b.position.w,
            pc = Vector2(c.position) / c.position.w;
    Vector2 ab = pb - pa, ac = pc - pa;
    // Corners (0,0), (1,0), (0,1) give 1 * 1 - 0 * 0 = 1 and are drawn; swapping the last two
    // gives -1, which is dropped, as is an edge-on face at 0.
    return ab.x * ac.y - ab.y * ac.x > 0;
}

// A mesh whose bounding box lies wholly beyond one side of the picture (most of a level's walls) costs
// the box's eight corners instead of a projection of every vertex.
bool OffPicture(const Matrix4& modelViewProjection, const Mesh& mesh) {
    Vector3 low, high;
    mesh.GetBounds(low, high);
    glm::vec4 corners[8];
    // The bits of i pick low or high per axis: i = 5 (binary 101) takes high x, low y, high z.
    for (int i = 0; i < 8; ++i)
        corners[i] = DrawContext::Project(
            modelViewProjection, {i & 1 ? high.x : low.x, i & 2 ? high.y : low.y, i & 4 ? high.z : low.z});
    return GeometryBatch::OffPicture(corners, 8);
}

} // namespace

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    sharedMaterial = std::move(material);
    // Makes the next GetMaterial copy again, so changes made through it don't reach the other
    // holders of this material.
    ownsMaterial_ = false;
}

Material& MeshRenderer::GetMaterial() {
    if (!ownsMaterial_) {
        sharedMaterial =
            sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>();
        ownsMaterial_ = true;
    }
    return *sharedMaterial;
}

Vector3 MeshRenderer::SortPosition() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->mesh) return Renderer::SortPosition();
    return GetTransform()->TransformPoint(filter->mesh->BoundsCenter());
}

void MeshRenderer::Draw(DrawContext& context) {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->mesh) return;
    const Mesh& mesh = *filter->mesh;
    static const Material plain;
    const Material& material = sharedMaterial ? *sharedMaterial : plain;

    SDL_Texture* texture = nullptr;
    if (material.mainTexture) {
        texture = material.mainTexture->Handle(context.renderer, material.mainTexture->Width(),
                                               material.mainTexture->Height());
        // A texture without a handle skips the mesh rather than drawing it untextured.
        if (!texture) return;
    }
    Color tint = material.EffectiveColor();
    bool hasUv = mesh.uv.size() == mesh.vertices.size();
    bool hasColors = mesh.colors.size() == mesh.vertices.size();
    Matrix4 mvp = context.viewProjection * GetTransform()->LocalToWorldMatrix();
    if (OffPicture(mvp, mesh)) return;

    std::vector<ClipVertex>& projected = context.scratch;
    // The vector is shared through the context, so its contents hold for this call alone.
    projected.resize(mesh.vertices.size());
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        ClipVertex& v = projected[i];
        v.position = DrawContext::Project(mvp, mesh.vertices[i]);
        v.uv = hasUv ? mesh.uv[i] * material.mainTextureScale + material.mainTextureOffset : Vector2(0);
        Color c = hasColors ? mesh.colors[i] : Color{};
        v.color = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
    }
    int count = static_cast<int>(projected.size());
    // Leftover indices that form no full triangle are ignored: 7 indices give two triangles.
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        int a = mesh.triangles[t], b = mesh.triangles[t + 1], c = mesh.triangles[t + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        if (a == b || b == c || a == c) continue; // degenerate, covers nothing
        if (mesh.closed && !FacesCamera(projected[a], projected[b], projected[c])) continue;
        context.batch.Triangle(texture, projected[a], projected[b], projected[c]);
    }
}

UMBRA_COMPONENT(MeshRenderer) {
    r.Base<Renderer>().Field("material", &MeshRenderer::sharedMaterial);
}

} // namespace umbra
