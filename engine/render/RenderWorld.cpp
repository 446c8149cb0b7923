#include "engine/render/RenderWorld.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

#include <algorithm>

namespace umbra {
namespace {

uint8_t ToByte(float channel) {
    // Adding a half rounds to the nearest step instead of down: 0.5 becomes 128.
    return static_cast<uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f);
}

} // namespace

bool RenderWorld::TargetSize(SDL_Renderer* renderer, int& width, int& height) {
    if (SDL_Texture* target = SDL_GetRenderTarget(renderer))
        return SDL_QueryTexture(target, nullptr, nullptr, &width, &height) == 0;
    // A window of another shape than the picture draws it into a viewport between bars.
    SDL_Rect viewport{0, 0, 0, 0};
    SDL_RenderGetViewport(renderer, &viewport);
    if (viewport.w > 0 && viewport.h > 0) {
        width = viewport.w;
        height = viewport.h;
        return true;
    }
    return SDL_GetRendererOutputSize(renderer, &width, &height) == 0;
}

RenderWorld::~RenderWorld() {
    for (Renderer* renderer : renderers_)
        renderer->world_ = nullptr;
}

void RenderWorld::SetRenderer(SDL_Renderer* renderer) {
    if (renderer == renderer_) return;
    // Textures belong to the SDL renderer that made them, so their handles are released before the
    // switch.
    if (TextureCache* cache = Engine::Current().FindService<TextureCache>()) cache->ReleaseHandles();
    renderer_ = renderer;
}

void RenderWorld::SetCamera(Camera* camera) {
    camera_ = camera;
}

// Looking a camera up walks every object, so the one found is kept for as long as it stays usable.
Camera* RenderWorld::MainCamera() {
    // A camera chosen with SetCamera is used even while inactive; only the one found by searching
    // is tested.
    if (Camera* chosen = camera_.Get()) return chosen;
    Camera* found = foundCamera_.Get();
    if (found && found->IsActiveAndEnabled()) return found;
    found = Camera::Main();
    if (!found) found = Engine::Current().FindObjectOfType<Camera>();
    foundCamera_ = found;
    return found;
}

void RenderWorld::Register(Renderer& renderer) {
    if (renderer.world_) return;
    renderer.world_ = this;
    renderer.slot_ = renderers_.size();
    // Serials are never reused, so each entry has a distinct one to break ties in sorting.
    renderer.serial_ = nextSerial_++;
    renderers_.push_back(&renderer);
}

void RenderWorld::Unregister(Renderer& renderer) {
    if (renderer.world_ != this) return;
    Renderer* last = renderers_.back();
    // The last renderer fills the gap, which avoids shifting the rest: removing slot 1 of 5 moves
    // slot 4 there. If the renderer is itself last, this changes nothing.
    renderers_[renderer.slot_] = last;
    last->slot_ = renderer.slot_;
    renderers_.pop_back();
    renderer.world_ = nullptr;
}

void RenderWorld::OnTweens(float deltaTime) {
    // Advance must not register or unregister renderers, as that alters the vector being walked.
    for (Renderer* renderer : renderers_)
        renderer->Advance(deltaTime);
}

void RenderWorld::OnRender() {
    Draw();
}

void RenderWorld::SortForCamera(const Matrix4& viewProjection) {
    drawOrder_.clear();
    for (Renderer* renderer : renderers_) {
        // With a perspective projection, clip w is the distance along the view direction.
        float depth = (viewProjection * glm::vec4(renderer->SortPosition(), 1.0f)).w;
        drawOrder_.push_back({renderer, renderer->sortingOrder, depth, renderer->serial_});
    }
    std::sort(drawOrder_.begin(), drawOrder_.end(), [](const Entry& a, const Entry& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth;
        // Slots change on removal and std::sort is not stable, so the serial keeps equal entries
        // from swapping between frames.
        return a.serial < b.serial;
    });
}

void RenderWorld::Draw() {
    if (!renderer_) return;
    int width = 0, height = 0;
    if (!TargetSize(renderer_, width, height) || width <= 0 || height <= 0) return;
    if (clear_) {
        SDL_SetRenderDrawColor(renderer_, ToByte(clearColor_.r), ToByte(clearColor_.g), ToByte(clearColor_.b),
                               ToByte(clearColor_.a));
        SDL_RenderClear(renderer_);
    }
    if (++framesDrawn_ == 2) WarmPlainTriangles();
    Camera* camera = MainCamera();
    if (!camera) return;
    camera->SetPixelSize(width, height);
    Matrix4 projection = camera->ProjectionMatrix();
    Matrix4 viewProjection = projection * camera->ViewMatrix();
    SortForCamera(viewProjection);

    batch_.Begin(renderer_, width, height, camera->nearClipPlane);
    DrawContext context{batch_, renderer_, viewProjection, {projection[0][0], projection[1][1]}, scratch_};
    PrepareRasters(context);
    for (const Entry& entry : drawOrder_)
        entry.renderer->Draw(context);
    batch_.Flush();
}

// Every picture the frame draws whose raster at the size it shows is not made yet is started on a worker
// before anything is drawn, so that those first showing together (a level's sprites, a kill's close-up)
// are rasterised side by side and not one after another on this thread. After objects holding pictures
// have been made, the hidden ones too, so that a sprite appearing later (an alarm's mark, a hit's flash)
// finds its raster made instead of stopping the frame it first shows in.
void RenderWorld::PrepareRasters(const DrawContext& context) {
    for (const Entry& entry : drawOrder_)
        entry.renderer->PrepareRaster(context);
    // Looked up, not made: without a texture cache no picture has been handed out, and drawing is no place
    // to start a service (a test's world draws without one).
    const TextureCache* cache = Engine::Current().FindService<TextureCache>();
    const uint64_t handedOut = cache ? cache->VectorPicturesHandedOut() : 0;
    if (handedOut == picturesPrepared_) return;
    picturesPrepared_ = handedOut;
    for (Renderer* hidden : Engine::Current().FindObjectsOfType<Renderer>(true))
        if (!hidden->world_) hidden->PrepareRaster(context);
}

// A driver builds the program for a kind of triangle when it is first drawn: llvmpipe takes some 4 ms for
// plain-coloured ones (walls, sight cones), which the loading screen never draws, so it fell into the
// frame the first level shows in, already the heaviest. One invisible triangle in the second frame has
// it built behind the loading screen; the first frame is left alone so that the loading screen shows at
// once.
void RenderWorld::WarmPlainTriangles() {
    const SDL_Vertex unseen{{0, 0}, {0, 0, 0, 0}, {0, 0}};
    SDL_Vertex corners[3] = {unseen, unseen, unseen};
    corners[1].position.x = 1;
    corners[2].position.y = 1;
    SDL_RenderGeometry(renderer_, nullptr, corners, 3, nullptr, 0);
}

} // namespace umbra
