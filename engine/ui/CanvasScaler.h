#pragma once
// Scales a root canvas so that a layout authored at a reference resolution fits other screens: the
// scale follows the width, the height or a logarithmic blend of both, so a portrait layout keeps its
// proportions on taller or wider phones.
#include "engine/core/Math.h"
#include "engine/ui/UIBehaviour.h"

namespace umbra {

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

class CanvasScaler : public UIBehaviour {
public:
    /// Canvas units are multiplied by this to give screen pixels, for a screen of the given size.
    float ScaleFor(int screenWidth, int screenHeight) const;

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    /// The screen size the layout is authored for, in pixels.
    Vector2 referenceResolution{720, 1280};
    /// 0 follows the width, 1 the height; in between blends the two.
    float matchWidthOrHeight = 0;
    /// The scale of constant pixel size mode.
    float scaleFactor = 1;

private:
    mutable bool reported_ = false;
};

} // namespace umbra
