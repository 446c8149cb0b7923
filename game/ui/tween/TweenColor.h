#pragma once
// Changes the colour of a drawn interface element between two colours. Without an element to colour
// it does nothing at all: it never plays and never completes.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "game/ui/tween/TweenBase.h"

namespace Tween {

class TweenColor : public TweenBase {
public:
    umbra::Color from{1, 1, 1, 1};
    umbra::Color to{1, 1, 1, 1};
    /// The element coloured; the one on the same object when none is set.
    umbra::Ref<umbra::Graphic> graphic;

    /// The element coloured, taken from the same object on first use when none was set; nullptr when
    /// there is none.
    umbra::Graphic* Graphic();

    void OnEnable() override;
    void OnReset() override;
    void Play(bool isForward, std::function<void()> onComplete) override;
    umbra::Tween PlayTween(bool isForward) override;
};

} // namespace Tween
