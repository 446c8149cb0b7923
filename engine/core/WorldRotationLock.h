#pragma once
// Holds its object at one rotation in the world whatever its parents do: a mark carried by a figure that
// turns (a guard's alarm icon) still reads upright on screen. It sets the rotation late in the frame, after
// behaviours, agents, routines and tweens have turned the parents, and again as it is enabled, so the
// first frame it shows is already right. A parent turned in a LateUpdate that runs after this one shows
// the object turned for that one frame.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace umbra {

class WorldRotationLock : public Behaviour {
public:
    void OnEnable() override;
    void LateUpdate() override;

    Quaternion rotation{1, 0, 0, 0};

private:
    void Hold();
};

} // namespace umbra
