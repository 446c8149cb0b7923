#include "engine/anim/AnimatorSystem.h"

#include "engine/anim/Animator.h"

#include <algorithm>

namespace umbra {

void AnimatorSystem::Add(Animator* animator) { animators_.push_back(animator); }

void AnimatorSystem::Remove(Animator* animator) {
    std::erase_if(animators_, [animator](const Ref<Animator>& a) { return !a || a.Get() == animator; });
}

void AnimatorSystem::OnTweens(float deltaTime) {
    // A state may switch objects off, which removes animators while this pass runs.
    snapshot_.assign(animators_.begin(), animators_.end());
    for (const Ref<Animator>& animator : snapshot_)
        if (animator && animator->IsActiveAndEnabled()) animator->Advance(deltaTime);
}

} // namespace umbra
