/*
 * Draws a sprite as one textured quad. The sprite's corners are projected to clip space, its pixel
 * rectangle becomes texture coordinates, and both go to the context's batch. For a vector picture
 * the projected corners also tell how large it appears, which picks the raster. PrepareRaster and
 * Draw work that size out through the same helpers, so a raster started by the first is the one
 * the second asks for while view, object and sprite stay unchanged.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <utility>

namespace umbra {

void SpriteRenderer::SetSprite(std::string_view resourcePath) {
    sprite = TextureCache::Current().LoadSprite(resourcePath);
}

namespace {

// Size in pixels of the box around projected corners, for choosing a vector picture's raster.
Vector2 DrawnSize(const DrawContext& context, const glm::vec4 (&corners)[4]) {
    // The bounds start inside out, so the first usable corner sets both. If there is none, high -
    // low stays negative and the clamp at the end gives a size of 0.
    Vector2 low(1e9f), high(-1e9f);
    for (const glm::vec4& corner : corners) {
        // At w <= 0 a corner is not in front of the eye, and dividing by w would give a mirrored
        // or infinite position.
        if (corner.w <= 0) continue;
        Vector2 pixel = context.batch.ToPixels(corner);
        low = glm::min(low, pixel);
        high = glm::max(high, pixel);
    }
    return glm::max(high - low, Vector2(0));
}

} // namespace

void SpriteRenderer::ProjectCorners(const DrawContext& context, glm::vec4 (&corners)[4]) const {
    Vector2 size = sprite->WorldSize();
    // The pivot is a fraction of the size and lands on the local origin: size (2, 4) with pivot
    // (0.5, 0) gives low (-1, 0) and high (1, 4).
    Vector2 low = -sprite->pivot * size, high = (Vector2(1) - sprite->pivot) * size;
    Matrix4 mvp = context.viewProjection * GetTransform()->LocalToWorldMatrix();
    // Draw pairs texture coordinates with these corners by index, so the order must stay the same
    // in both.
    corners[0] = DrawContext::Project(mvp, {low.x, low.y, 0});
    corners[1] = DrawContext::Project(mvp, {high.x, low.y, 0});
    corners[2] = DrawContext::Project(mvp, {high.x, high.y, 0});
    corners[3] = DrawContext::Project(mvp, {low.x, high.y, 0});
}

Vector2 SpriteRenderer::PictureSizeDrawn(const DrawContext& context, const glm::vec4 (&corners)[4]) const {
    const Texture& texture = *sprite->texture;
    Vector2 whole(std::max(1, texture.Width()), std::max(1, texture.Height()));
    Vector2 shown = glm::max(Vector2(sprite->rect.width, sprite->rect.height), Vector2(1));
    // Scales from the part shown to the whole: a rect 64 wide in a texture 256 wide, drawn 100
    // pixels wide, needs the whole picture at 400.
    return DrawnSize(context, corners) * whole / shown;
}

void SpriteRenderer::PrepareRaster(const DrawContext& context) {
    if (!sprite || !sprite->texture || !sprite->texture->IsVector()) return;
    glm::vec4 corners[4];
    ProjectCorners(context, corners);
    Vector2 drawn = PictureSizeDrawn(context, corners);
    sprite->texture->Prepare(static_cast<int>(drawn.x), static_cast<int>(drawn.y));
}

void SpriteRenderer::Draw(DrawContext& context) {
    if (!sprite || !sprite->texture) return;
    const Texture& texture = *sprite->texture;
    glm::vec4 corners[4];
    ProjectCorners(context, corners);

    float width = static_cast<float>(std::max(1, texture.Width()));
    float height = static_cast<float>(std::max(1, texture.Height()));
    float u0 = sprite->rect.x / width, u1 = (sprite->rect.x + sprite->rect.width) / width;
    // The rect's y counts down from the picture's top, so vTop goes with the corners of larger
    // local y.
    float vTop = sprite->rect.y / height, vBottom = (sprite->rect.y + sprite->rect.height) / height;
    // Flipping swaps texture coordinates and leaves the corners alone, so the quad keeps its place
    // even when the pivot is off centre.
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(vTop, vBottom);

    SDL_Texture* handle = nullptr;
    if (texture.IsVector()) {
        Vector2 drawn = PictureSizeDrawn(context, corners);
        handle =
            sprite->texture->Handle(context.renderer, static_cast<int>(drawn.x), static_cast<int>(drawn.y));
    } else {
        handle = sprite->texture->Handle(context.renderer);
    }
    if (!handle) return;
    glm::vec4 tint(color.r, color.g, color.b, color.a);
    context.batch.Quad(handle, {corners[0], {u0, vBottom}, tint}, {corners[1], {u1, vBottom}, tint},
                       {corners[2], {u1, vTop}, tint}, {corners[3], {u0, vTop}, tint});
}

UMBRA_COMPONENT(SpriteRenderer) {
    r.Base<Renderer>()
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY);
}

} // namespace umbra
