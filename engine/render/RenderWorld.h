#pragma once
// The world renderer: each frame it draws every taking-part renderer of the live scenes through the
// main camera into the SDL renderer the application gives it, lower sorting orders first and, within
// an order, far before near. Triangles go to SDL_RenderGeometry batched by texture.
#include "engine/core/EngineService.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/GeometryBatch.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace umbra {

class Camera;
class Renderer;
struct DrawContext;

class RenderWorld : public EngineService {
public:
    static constexpr ServiceRanks Ranks{.tweens = rank::RendererMotion, .render = rank::WorldDrawing};
    ~RenderWorld() override;

    /// The target to draw into; nullptr stops drawing. Call with nullptr (or another renderer) before
    /// destroying a renderer, so the textures made for it are freed while it still exists.
    void SetRenderer(SDL_Renderer* renderer);
    SDL_Renderer* GetRenderer() const { return renderer_; }
    /// The camera to draw through; when none is set (or it is gone) the main camera, else the first
    /// active camera found, kept while it stays active. Drawing tells the camera the target's pixel size.
    void SetCamera(Camera* camera);
    Camera* MainCamera();
    /// Whether each frame starts by filling the target with the clear colour.
    void SetClear(bool clear, Color color = {0, 0, 0, 1}) {
        clear_ = clear;
        clearColor_ = color;
    }

    /// Pixel size of what a renderer draws into: its target texture when one is set, else its output.
    static bool TargetSize(SDL_Renderer* renderer, int& width, int& height);

    void OnTweens(float deltaTime) override;
    void OnRender() override;
    /// Draws the world now (OnRender does this once per frame).
    void Draw();

    /// Renderers taking part now, in no particular order.
    size_t RendererCount() const { return renderers_.size(); }
    /// SDL_RenderGeometry calls and triangles of the last frame drawn.
    int LastDrawCalls() const { return batch_.DrawCalls(); }
    int LastTriangles() const { return batch_.TrianglesDrawn(); }

private:
    friend class Renderer;
    void Register(Renderer& renderer);
    void Unregister(Renderer& renderer);
    void SortForCamera(const Matrix4& viewProjection);
    void PrepareRasters(const DrawContext& context);
    void WarmPlainTriangles();

    struct Entry {
        Renderer* renderer;
        int order;
        float depth;
        uint64_t serial;
    };

    SDL_Renderer* renderer_ = nullptr;
    Ref<Camera> camera_;
    Ref<Camera> foundCamera_;
    bool clear_ = true;
    Color clearColor_{0, 0, 0, 1};
    uint64_t nextSerial_ = 0;
    uint64_t picturesPrepared_ = 0;
    int framesDrawn_ = 0;
    std::vector<Renderer*> renderers_;
    std::vector<Entry> drawOrder_;
    std::vector<ClipVertex> scratch_;
    GeometryBatch batch_;
};

} // namespace umbra
