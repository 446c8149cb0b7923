#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace umbra::LayoutRebuilder {
namespace {

template <class T>
std::vector<T*> RunningComponents(const RectTransform& rect) {
    std::vector<T*> found;
    for (const auto& component : rect.GetGameObject()->Components())
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get()); behaviour && behaviour->IsActiveAndEnabled())
            if (T* t = dynamic_cast<T*>(behaviour)) found.push_back(t);
    return found;
}

/// The trees laid out in the current frame of the current engine.
struct RebuiltThisFrame {
    const Engine* engine = nullptr;
    int64_t frame = -1;
    std::vector<ObjectId> roots;
};
RebuiltThisFrame rebuilt;

void CalculateInputs(RectTransform& rect, int axis) {
    if (!rect.GetGameObject()->ActiveInHierarchy()) return;
    for (Transform* child : rect.Children())
        if (auto* childRect = dynamic_cast<RectTransform*>(child)) CalculateInputs(*childRect, axis);
    for (ILayoutElement* element : RunningComponents<ILayoutElement>(rect)) element->CalculateLayoutInput(axis);
}

void SetLayouts(RectTransform& rect, int axis) {
    if (!rect.GetGameObject()->ActiveInHierarchy()) return;
    for (ILayoutSelfController* self : RunningComponents<ILayoutSelfController>(rect)) self->SetLayout(axis);
    for (ILayoutGroup* group : RunningComponents<ILayoutGroup>(rect)) group->SetLayout(axis);
    for (Transform* child : rect.Children())
        if (auto* childRect = dynamic_cast<RectTransform*>(child)) SetLayouts(*childRect, axis);
}

} // namespace

void ForceRebuildLayoutImmediate(RectTransform& rect) {
    for (int axis : {0, 1}) {
        CalculateInputs(rect, axis);
        SetLayouts(rect, axis);
    }
}

bool IsLayoutRoot(const RectTransform& rect) {
    RectTransform* parent = rect.ParentRectTransform();
    return !parent || RunningComponents<ILayoutGroup>(*parent).empty();
}

void RebuildOncePerFrame(RectTransform& rect) {
    const Engine* engine = &Engine::Current();
    if (rebuilt.engine != engine || rebuilt.frame != engine->FrameCount()) rebuilt = {engine, engine->FrameCount(), {}};
    if (std::find(rebuilt.roots.begin(), rebuilt.roots.end(), rect.Id()) != rebuilt.roots.end()) return;
    rebuilt.roots.push_back(rect.Id());
    ForceRebuildLayoutImmediate(rect);
}

void RebuildFromController(const Behaviour& controller) {
    auto* rect = dynamic_cast<RectTransform*>(controller.GetTransform());
    if (rect && IsLayoutRoot(*rect)) RebuildOncePerFrame(*rect);
}

} // namespace umbra::LayoutRebuilder
