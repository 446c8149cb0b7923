#include "engine/ui/CanvasSystem.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace umbra {

// Services render in the order they were made; making the world renderer first guarantees that the
// interface is drawn over the world, whichever of the two a program happens to touch first.
CanvasSystem::CanvasSystem() { Engine::Current().Service<RenderWorld>(); }

CanvasSystem& CanvasSystem::Current() { return Engine::Current().Service<CanvasSystem>(); }

void CanvasSystem::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0 || (width == screenWidth_ && height == screenHeight_)) return;
    screenWidth_ = width;
    screenHeight_ = height;
    UpdateLayout();
}

void CanvasSystem::Register(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
}

void CanvasSystem::Unregister(Canvas& canvas) { std::erase(canvases_, &canvas); }

void CanvasSystem::UpdateLayout() {
    // A fitting may wake layouts that enable or disable canvases, so walk a copy.
    for (Canvas* canvas : std::vector(canvases_)) {
        if (!canvas->IsRootCanvas()) continue;
        canvas->FitScreen(screenWidth_, screenHeight_);
        if (RectTransform* rect = canvas->GetRectTransform()) rect->ForceUpdateRectTransforms();
    }
}

const std::vector<Canvas*>& CanvasSystem::SortedCanvases() {
    sorted_.clear();
    for (Canvas* canvas : canvases_)
        if (canvas->IsSortingRoot()) sorted_.push_back(canvas);
    std::stable_sort(sorted_.begin(), sorted_.end(), [](const Canvas* a, const Canvas* b) {
        return a->EffectiveSortingOrder() < b->EffectiveSortingOrder();
    });
    return sorted_;
}

void CanvasSystem::OnRender() { UpdateLayout(); }

} // namespace umbra
