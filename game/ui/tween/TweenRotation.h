#pragma once
// Turns its object's local rotation between two sets of Euler angles (degrees), the shortest way.
#include "engine/core/Math.h"
#include "game/ui/tween/TweenBase.h"

namespace Tween {

class TweenRotation : public TweenBase {
public:
    umbra::Vector3 from{0, 0, 0};
    umbra::Vector3 to{0, 0, 0};

    void OnReset() override;
    umbra::Tween PlayTween(bool isForward) override;
};

} // namespace Tween
