#pragma once
// The interface service: it knows the enabled canvases and the screen they cover, keeps root canvases
// fitted to that screen and, each frame after the world, draws every canvas in sorting order.
#include "engine/core/EngineService.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/GeometryBatch.h"
#include "engine/ui/UIMesh.h"

#include <cstdint>
#include <vector>

namespace umbra {

class Canvas;
class GameObject;
class Graphic;
class RectTransform;

class CanvasSystem : public EngineService {
public:
    static constexpr ServiceRanks Ranks{.render = rank::InterfaceDrawing};

    /// The canvas system of the current engine, created on first use.
    static CanvasSystem& Current();

    /// Pixel size of the screen the canvases cover. Drawing sets it from the render target; headless
    /// code without a renderer may set it itself.
    void SetScreenSize(int width, int height);
    int ScreenWidth() const { return screenWidth_; }
    int ScreenHeight() const { return screenHeight_; }

    /// Fits every root canvas to the screen (and camera-mode canvases to their cameras) and, below a
    /// root whose rectangle changed, brings every rectangle in line with its parent.
    void UpdateLayout();
    /// Canvases that are drawn on their own (roots and nested ones with override sorting), enabled,
    /// lowest sorting order first; equal orders keep the order in which they were enabled. The event
    /// system walks this list backwards to find the topmost target.
    const std::vector<Canvas*>& SortedCanvases();

    /// Draws every canvas into the world renderer's target (OnRender does this once per frame, after
    /// the world). The application presents the frame.
    void Draw();
    /// The graphics drawn in the last frame, back to front; gone ones read as absent.
    const std::vector<Ref<Graphic>>& DrawnGraphics() const { return drawn_; }
    /// SDL_RenderGeometry calls and triangles of the last frame drawn.
    int LastDrawCalls() const { return drawCalls_; }
    int LastTriangles() const { return triangles_; }

    void OnRender() override;

private:
    friend class Canvas;
    /// A mask's rectangle, with the matrix that takes world points into its local space.
    struct Clip {
        Matrix4 worldToLocal;
        Rect rect;
    };
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    /// Sets up the view and the batch for one canvas.
    void BeginCanvas(Canvas& canvas, SDL_Renderer* renderer, int width, int height);
    void DrawCanvas(Canvas& canvas, SDL_Renderer* renderer, int width, int height);
    static bool DrawnOnItsOwn(GameObject& object, const Canvas& canvas);
    void PrepareTree(GameObject& object, const Canvas& canvas);
    void DrawTree(GameObject& object, const Canvas& canvas);
    void DrawGraphic(Graphic& graphic);
    /// The size in pixels the whole of a graphic's texture would show at, which a vector picture is
    /// rasterised at.
    SDL_Point DrawnTextureSize(Graphic& graphic, RectTransform& rect);
    void PushClip(GameObject& object);
    void ClippedTriangle(SDL_Texture* texture, const Matrix4& model, const UIVertex (&triangle)[3]);

    int screenWidth_ = 720;
    int screenHeight_ = 1280;
    std::vector<Canvas*> canvases_; // in order of enabling
    std::vector<Canvas*> sorted_;
    // Copies walked while fitting and drawing (a fitting may enable or disable canvases), kept so that a
    // frame allocates nothing.
    std::vector<Canvas*> fitting_, drawing_;
    std::vector<GameObject*> ancestors_;
    std::vector<Ref<Graphic>> drawn_;
    std::vector<Clip> clips_;
    std::vector<ClipVertex> polygon_, scratchPolygon_; // reused, so clipping allocates nothing per frame
    GeometryBatch batch_;
    UIMesh mesh_;
    SDL_Renderer* renderer_ = nullptr;
    Matrix4 viewProjection_{1};
    int drawCalls_ = 0;
    int triangles_ = 0;
    uint64_t picturesPrepared_ = 0; // the texture cache's count of vector pictures handed out, when last walked
};

} // namespace umbra
