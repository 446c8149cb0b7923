#include "engine/ui/CanvasScaler.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace umbra {

// The blend is taken in log space so that matching halfway between a screen twice as wide and one half
// as tall gives a scale of 1, not of 1.25.
float CanvasScaler::ScaleFor(int screenWidth, int screenHeight) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenWidth <= 0 || screenHeight <= 0) {
        // Asked every frame, so a bad template is reported once.
        if (!reported_)
            log::Error("CanvasScaler on '" + GetGameObject()->Name() +
                       "': reference resolution and screen size must be positive; the scale stays 1");
        reported_ = true;
        return 1.0f;
    }
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    float byWidth = std::log2(static_cast<float>(screenWidth) / referenceResolution.x);
    float byHeight = std::log2(static_cast<float>(screenHeight) / referenceResolution.y);
    return std::exp2(byWidth + (byHeight - byWidth) * match);
}

UMBRA_COMPONENT(CanvasScaler) {
    r.Base<UIBehaviour>()
        .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Field("scaleFactor", &CanvasScaler::scaleFactor);
}

} // namespace umbra
