#pragma once
// The interface service: it knows the enabled canvases and the screen they cover, keeps root canvases
// fitted to that screen and, each frame after the world, draws every canvas in sorting order.
#include "engine/core/EngineService.h"
#include "engine/core/Math.h"

#include <vector>

namespace umbra {

class Canvas;

class CanvasSystem : public EngineService {
public:
    CanvasSystem();

    /// The canvas system of the current engine, created on first use.
    static CanvasSystem& Current();

    /// Pixel size of the screen the canvases cover. Drawing sets it from the render target; headless
    /// code without a renderer may set it itself.
    void SetScreenSize(int width, int height);
    int ScreenWidth() const { return screenWidth_; }
    int ScreenHeight() const { return screenHeight_; }

    /// Fits every root canvas to the screen (and camera-mode canvases to their cameras) and brings
    /// every rectangle in line with its parent.
    void UpdateLayout();
    /// Canvases that are drawn on their own (roots and nested ones with override sorting), enabled,
    /// lowest sorting order first; equal orders keep the order in which they were enabled. The event
    /// system walks this list backwards to find the topmost target.
    const std::vector<Canvas*>& SortedCanvases();

    void OnRender() override;

private:
    friend class Canvas;
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);

    int screenWidth_ = 720;
    int screenHeight_ = 1280;
    std::vector<Canvas*> canvases_; // in order of enabling
    std::vector<Canvas*> sorted_;
};

} // namespace umbra
