#pragma once
// Changes its object's local scale between two values.
#include "engine/core/Math.h"
#include "game/ui/tween/TweenBase.h"

namespace Tween {

class TweenScale : public TweenBase {
public:
    umbra::Vector3 from{1, 1, 1};
    umbra::Vector3 to{1, 1, 1};

    void OnReset() override;
    umbra::Tween PlayTween(bool isForward) override;
};

} // namespace Tween
