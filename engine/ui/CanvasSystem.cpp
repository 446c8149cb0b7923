#include "engine/ui/CanvasSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>

namespace umbra {

CanvasSystem& CanvasSystem::Current() {
    return Engine::Current().Service<CanvasSystem>();
}

void CanvasSystem::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0 || (width == screenWidth_ && height == screenHeight_)) return;
    screenWidth_ = width;
    screenHeight_ = height;
    UpdateLayout();
}

void CanvasSystem::Register(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
        canvases_.push_back(&canvas);
}

void CanvasSystem::Unregister(Canvas& canvas) {
    std::erase(canvases_, &canvas);
}

void CanvasSystem::UpdateLayout() {
    // A fitting may wake layouts that enable or disable canvases, so walk a copy.
    // Every setter of a rectangle brings the rectangles below it in line, so a screen that did not change
    // is not walked.
    fitting_.assign(canvases_.begin(), canvases_.end());
    for (Canvas* canvas : fitting_) {
        if (!canvas->IsRootCanvas() || !canvas->FitScreen(screenWidth_, screenHeight_)) continue;
        if (RectTransform* rect = canvas->GetRectTransform()) rect->ForceUpdateRectTransforms();
    }
}

const std::vector<Canvas*>& CanvasSystem::SortedCanvases() {
    sorted_.clear();
    for (Canvas* canvas : canvases_)
        if (canvas->IsSortingRoot()) sorted_.push_back(canvas);
    // A stable insertion sort: the canvases are few, and std::stable_sort asks the heap for a buffer at
    // every touch.
    for (size_t i = 1; i < sorted_.size(); ++i) {
        Canvas* canvas = sorted_[i];
        size_t j = i;
        for (; j > 0 && canvas->EffectiveSortingOrder() < sorted_[j - 1]->EffectiveSortingOrder(); --j)
            sorted_[j] = sorted_[j - 1];
        sorted_[j] = canvas;
    }
    return sorted_;
}

void CanvasSystem::OnRender() {
    Draw();
}

void CanvasSystem::Draw() {
    drawn_.clear();
    drawCalls_ = 0;
    triangles_ = 0;
    SDL_Renderer* renderer = Engine::Current().Service<RenderWorld>().GetRenderer();
    int width = 0, height = 0;
    if (renderer && RenderWorld::TargetSize(renderer, width, height)) SetScreenSize(width, height);
    UpdateLayout();
    if (!renderer || width <= 0 || height <= 0) return;
    drawing_ = SortedCanvases();
    // Objects made since the last frame hold new pictures: their rasters are started now, hidden ones
    // too, so that a picture shown a few frames later (a screen's mask, a hit's vignette) finds its
    // raster made on a worker instead of stopping the frame it first shows in.
    // Every canvas's before any is drawn, so the workers rasterise side by side.
    uint64_t handedOut = TextureCache::Current().VectorPicturesHandedOut();
    if (handedOut != picturesPrepared_)
        for (Canvas* canvas : drawing_) {
            BeginCanvas(*canvas, renderer, width, height);
            PrepareTree(*canvas->GetGameObject(), *canvas);
        }
    picturesPrepared_ = handedOut;
    for (Canvas* canvas : drawing_)
        DrawCanvas(*canvas, renderer, width, height);
}

void CanvasSystem::BeginCanvas(Canvas& canvas, SDL_Renderer* renderer, int width, int height) {
    renderer_ = renderer;
    float nearW = 0;
    if (Camera* camera = canvas.EventCamera()) {
        camera->SetPixelSize(width, height);
        viewProjection_ = camera->ProjectionMatrix() * camera->ViewMatrix();
        nearW = camera->nearClipPlane;
    } else {
        // An overlay's world space is the screen in pixels, y up; depth does not matter to it.
        viewProjection_ =
            glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1e5f, 1e5f);
    }
    batch_.Begin(renderer, width, height, nearW);
}

void CanvasSystem::DrawCanvas(Canvas& canvas, SDL_Renderer* renderer, int width, int height) {
    BeginCanvas(canvas, renderer, width, height);
    clips_.clear();
    // A canvas drawn on its own is still clipped by the masks it sits under.
    ancestors_.clear();
    for (Transform* t = canvas.GetTransform()->Parent(); t; t = t->Parent())
        ancestors_.push_back(t->GetGameObject());
    for (auto it = ancestors_.rbegin(); it != ancestors_.rend(); ++it)
        PushClip(**it);
    DrawTree(*canvas.GetGameObject(), canvas);
    batch_.Flush();
    drawCalls_ += batch_.DrawCalls();
    triangles_ += batch_.TrianglesDrawn();
}

SDL_Point CanvasSystem::DrawnTextureSize(Graphic& graphic, RectTransform& rect) {
    auto corners = rect.GetWorldCorners();
    auto pixel = [&](const Vector3& p) { return batch_.ToPixels(viewProjection_ * glm::vec4(p, 1)); };
    Vector2 fraction = glm::max(graphic.TextureFraction(), Vector2(1e-3f));
    float width = glm::length(pixel(corners[3]) - pixel(corners[0])) / fraction.x;
    float height = glm::length(pixel(corners[1]) - pixel(corners[0])) / fraction.y;
    return {static_cast<int>(width + 0.5f), static_cast<int>(height + 0.5f)};
}

void CanvasSystem::PushClip(GameObject& object) {
    auto* rect = dynamic_cast<RectTransform*>(object.GetTransform());
    if (rect && RectMask2D::ActiveOn(object)) clips_.push_back({rect->WorldToLocalMatrix(), rect->GetRect()});
}

bool CanvasSystem::DrawnOnItsOwn(GameObject& object, const Canvas& canvas) {
    if (&object == canvas.GetGameObject()) return false;
    Canvas* nested = object.GetComponent<Canvas>();
    return nested && nested->IsActiveAndEnabled() && nested->IsSortingRoot();
}

void CanvasSystem::PrepareTree(GameObject& object, const Canvas& canvas) {
    if (DrawnOnItsOwn(object, canvas)) return;
    for (const auto& component : object.Components())
        if (auto* graphic = dynamic_cast<Graphic*>(component.get())) {
            Texture* texture = graphic->MainTexture();
            RectTransform* rect = graphic->GetRectTransform();
            if (texture && texture->IsVector() && rect) {
                SDL_Point size = DrawnTextureSize(*graphic, *rect);
                texture->Prepare(size.x, size.y);
            }
        }
    for (Transform* child : object.GetTransform()->Children())
        PrepareTree(*child->GetGameObject(), canvas);
}

void CanvasSystem::DrawTree(GameObject& object, const Canvas& canvas) {
    if (!object.ActiveInHierarchy()) return;
    if (DrawnOnItsOwn(object, canvas)) return; // drawn at its own order
    auto* mask = dynamic_cast<Mask*>(RectMask2D::ActiveOn(object));
    bool hidesOwnGraphic = mask && !mask->showMaskGraphic;
    if (!hidesOwnGraphic)
        for (const auto& component : object.Components())
            if (auto* graphic = dynamic_cast<Graphic*>(component.get());
                graphic && graphic->IsActiveAndEnabled())
                DrawGraphic(*graphic);
    size_t clipsBefore = clips_.size();
    PushClip(object);
    // By index: drawing runs no game code, so the children stay as they are, and a copy would allocate.
    const std::vector<Transform*>& children = object.GetTransform()->Children();
    for (size_t i = 0; i < children.size(); ++i)
        DrawTree(*children[i]->GetGameObject(), canvas);
    clips_.resize(clipsBefore);
}

void CanvasSystem::DrawGraphic(Graphic& graphic) {
    RectTransform* rect = graphic.GetRectTransform();
    if (!rect) return;
    mesh_.Clear();
    graphic.PopulateMesh(mesh_);
    const std::vector<UIVertex>& vertices = mesh_.Vertices();
    if (vertices.empty()) return;
    Matrix4 model = rect->LocalToWorldMatrix();
    SDL_Texture* handle = nullptr;
    if (Texture* texture = graphic.MainTexture()) {
        SDL_Point size = DrawnTextureSize(graphic, *rect);
        handle = texture->Handle(renderer_, size.x, size.y);
        if (!handle) return;
    }
    drawn_.emplace_back(&graphic);
    Matrix4 mvp = viewProjection_ * model;
    for (size_t i = 0; i + 2 < vertices.size(); i += 3) {
        const UIVertex triangle[3] = {vertices[i], vertices[i + 1], vertices[i + 2]};
        if (!clips_.empty()) {
            ClippedTriangle(handle, model, triangle);
            continue;
        }
        ClipVertex projected[3];
        for (int k = 0; k < 3; ++k) {
            const UIVertex& v = triangle[k];
            projected[k] = {
                mvp * glm::vec4(v.position, 0, 1), v.uv, {v.color.r, v.color.g, v.color.b, v.color.a}};
        }
        batch_.Triangle(handle, projected[0], projected[1], projected[2]);
    }
}

namespace {

ClipVertex Lerp(const ClipVertex& a, const ClipVertex& b, float t) {
    return {a.position + (b.position - a.position) * t, a.uv + (b.uv - a.uv) * t,
            a.color + (b.color - a.color) * t};
}

// Keeps the part of a convex polygon where the distance is not negative.
template <class Distance>
void ClipPolygon(const std::vector<ClipVertex>& in, std::vector<ClipVertex>& out, Distance distance) {
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        const ClipVertex& current = in[i];
        const ClipVertex& next = in[(i + 1) % in.size()];
        float dc = distance(current), dn = distance(next);
        if (dc >= 0) out.push_back(current);
        if ((dc >= 0) != (dn >= 0)) out.push_back(Lerp(current, next, dc / (dc - dn)));
    }
}

} // namespace

// Cut in world space against each mask's rectangle in its own plane, so rotated and camera-space masks
// clip exactly, and the pieces still batch with everything else. The polygons hold world positions.
void CanvasSystem::ClippedTriangle(SDL_Texture* texture, const Matrix4& model,
                                   const UIVertex (&triangle)[3]) {
    std::vector<ClipVertex>& polygon = polygon_;
    std::vector<ClipVertex>& scratch = scratchPolygon_;
    polygon.clear();
    for (const UIVertex& v : triangle)
        polygon.push_back(
            {model * glm::vec4(v.position, 0, 1), v.uv, {v.color.r, v.color.g, v.color.b, v.color.a}});
    for (const Clip& clip : clips_) {
        auto local = [&clip](const ClipVertex& v) { return Vector2(clip.worldToLocal * v.position); };
        const Rect& r = clip.rect;
        ClipPolygon(polygon, scratch, [&](const ClipVertex& v) { return local(v).x - r.x; });
        ClipPolygon(scratch, polygon, [&](const ClipVertex& v) { return r.x + r.width - local(v).x; });
        ClipPolygon(polygon, scratch, [&](const ClipVertex& v) { return local(v).y - r.y; });
        ClipPolygon(scratch, polygon, [&](const ClipVertex& v) { return r.y + r.height - local(v).y; });
        if (polygon.size() < 3) return;
    }
    for (ClipVertex& v : polygon)
        v.position = viewProjection_ * v.position;
    for (size_t i = 1; i + 1 < polygon.size(); ++i)
        batch_.Triangle(texture, polygon[0], polygon[i], polygon[i + 1]);
}

} // namespace umbra
