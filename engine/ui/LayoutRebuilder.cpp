#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"

namespace umbra::LayoutRebuilder {
namespace {

template <class T>
std::vector<T*> RunningComponents(const RectTransform& rect) {
    std::vector<T*> found;
    for (T* t : rect.GetGameObject()->GetComponents<T>())
        if (auto* behaviour = dynamic_cast<const Behaviour*>(t); !behaviour || behaviour->IsActiveAndEnabled())
            found.push_back(t);
    return found;
}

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

void RebuildFromController(const Behaviour& controller) {
    auto* rect = dynamic_cast<RectTransform*>(controller.GetTransform());
    if (!rect || !IsLayoutRoot(*rect)) return;
    std::vector<ILayoutController*> controllers = RunningComponents<ILayoutController>(*rect);
    if (!controllers.empty() && dynamic_cast<const ILayoutController*>(&controller) == controllers.front())
        ForceRebuildLayoutImmediate(*rect);
}

} // namespace umbra::LayoutRebuilder
