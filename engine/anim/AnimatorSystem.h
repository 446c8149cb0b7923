#pragma once
// Advances every enabled animator once per frame, in the frame's animation phase (after routines).
#include "engine/core/EngineService.h"
#include "engine/core/Object.h"

#include <vector>

namespace umbra {

class Animator;

class AnimatorSystem : public EngineService {
public:
    static constexpr ServiceRanks Ranks{.tweens = rank::Animators};
    void Add(Animator* animator);
    void Remove(Animator* animator);
    void OnTweens(float deltaTime) override;

private:
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<Animator>> snapshot_; // reused by OnTweens, so a frame allocates nothing
};

} // namespace umbra
