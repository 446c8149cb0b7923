#pragma once
// Tweens of an interface graphic's colour. They live with the widgets, not the tween library, so the
// library knows nothing of what it animates.
#include "engine/tween/Tweens.h"

namespace umbra {

class Graphic;

namespace Tweens {

/// Tweens the colour, or only the alpha, of an interface graphic; the tweens belong to the graphic.
Tween To(Graphic* graphic, const Color& to, float duration);
Tween Fade(Graphic* graphic, float alpha, float duration);

} // namespace Tweens
} // namespace umbra
