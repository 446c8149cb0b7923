#include "engine/core/ObjectTree.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"

namespace umbra {

void SubtreeInto(GameObject* root, std::vector<Ref<GameObject>>& out, std::vector<GameObject*>& stack) {
    out.clear();
    stack.assign(1, root);
    while (!stack.empty()) {
        GameObject* object = stack.back();
        stack.pop_back();
        out.emplace_back(object);
        const auto& children = object->GetTransform()->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back((*it)->GetGameObject());
    }
}

void BehavioursInto(GameObject* object, std::vector<Ref<Behaviour>>& out) {
    out.clear();
    for (const auto& component : object->Components())
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) out.emplace_back(behaviour);
}

// Objects are switched on and off, moved between scenes and destroyed every frame (route markers, icons),
// so the walks reuse lists kept per nesting depth: a hook run from a walk may start another walk, which
// takes the lists one level deeper.
Engine::WalkLease::WalkLease(Engine& engine)
    : lists([&engine]() -> WalkScratch& {
          if (engine.walkScratch_.size() <= engine.walkDepth_)
              engine.walkScratch_.push_back(std::make_unique<WalkScratch>());
          return *engine.walkScratch_[engine.walkDepth_];
      }()),
      depth_(engine.walkDepth_) {
    ++depth_;
}

} // namespace umbra
