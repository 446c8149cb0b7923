#pragma once
// Moves its object between two points: local ones, or world ones when isWorld.
#include "engine/core/Math.h"
#include "game/ui/tween/TweenBase.h"

namespace Tween {

class TweenPosition : public TweenBase {
public:
    umbra::Vector3 from{0, 0, 0};
    umbra::Vector3 to{0, 0, 0};
    bool isWorld = false;

    void OnReset() override;
    umbra::Tween PlayTween(bool isForward) override;
};

} // namespace Tween
