#include "engine/ui/GraphicTweens.h"

#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"

namespace umbra::Tweens {

// The graphic is the tweens' target, so they end before a destroyed graphic would be touched.
Tween To(Graphic* graphic, const Color& to, float duration) {
    if (!graphic) {
        log::Error("A colour tween was started without a graphic");
        return Tween();
    }
    return To(
        graphic, [graphic] { return graphic->GetColor(); },
        [graphic](const Color& c) { graphic->SetColor(c); }, to, duration);
}

Tween Fade(Graphic* graphic, float alpha, float duration) {
    if (!graphic) {
        log::Error("A fade was started without a graphic");
        return Tween();
    }
    return Fade(
        graphic, [graphic] { return graphic->GetColor(); },
        [graphic](const Color& c) { graphic->SetColor(c); }, alpha, duration);
}

} // namespace umbra::Tweens
