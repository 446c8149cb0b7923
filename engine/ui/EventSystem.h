#pragma once
// The interface's event system: each frame, at input time, it finds the topmost raycast-target graphic
// under every finger (canvases by sorting order, then later siblings over earlier ones) and sends the
// pointer events (enter, exit, down, up, click, drags, scroll) to the handlers of the touched object or
// of its nearest ancestor that has one. A finger that moves further than the drag threshold turns from
// a press into a drag, and then no longer clicks.
#include "engine/core/EngineService.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PointerEventData.h"

#include <map>
#include <vector>

namespace umbra {

struct Touch;

class EventSystem : public EngineService {
public:
    static constexpr ServiceRanks Ranks{.input = rank::InterfacePresses};
    /// The current engine's event system, or nullptr when there is none yet.
    static EventSystem* Find();
    /// The current engine's event system, created on first use (after the input it reads).
    static EventSystem& Get();

    /// Pixels a finger must move before a press becomes a drag.
    int pixelDragThreshold = 10;

    /// Reads this frame's touches and sends the events.
    void OnInput() override;

    /// Interface elements under a screen point that take raycasts, topmost first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;
    /// Whether a finger (by id; any finger for -1) is down on an interface element.
    bool IsPointerOverGameObject(int fingerId = -1) const;

    /// Sends an event to the enabled handlers of type H on one object; true when there was one.
    template <class H>
    static bool Execute(GameObject* target, PointerEventData& data, void (H::*event)(PointerEventData&));
    /// The object, from target upwards, that has an enabled handler of type H; nullptr when none.
    template <class H>
    static GameObject* GetEventHandler(GameObject* target);
    /// Sends an event to the nearest object from target upwards that handles it; returns that object.
    template <class H>
    static GameObject* ExecuteHierarchy(GameObject* target, PointerEventData& data,
                                        void (H::*event)(PointerEventData&));

private:
    static bool Receives(const Component& component);
    /// A new entry for a finger come down.
    std::map<int, PointerEventData>::iterator PointerEntry(int fingerId);
    void ProcessTouch(const Touch& touch);
    void ProcessPress(PointerEventData& data, GameObject* over);
    void ProcessRelease(PointerEventData& data, GameObject* over);
    void ProcessDrag(PointerEventData& data);
    void ProcessScroll();
    static void HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter);

    std::map<int, PointerEventData> pointers_; // fingers that are down, by finger id
    // The entry of the last finger lifted, given to the next one to come down instead of a new one.
    std::map<int, PointerEventData>::node_type lifted_;
};

template <class H>
bool EventSystem::Execute(GameObject* target, PointerEventData& data, void (H::*event)(PointerEventData&)) {
    if (!target) return false;
    bool handled = false;
    // Handlers may add or remove components; walk a snapshot of the ones present now.
    std::vector<Ref<Component>> components;
    for (const auto& component : target->Components()) components.emplace_back(component.get());
    for (const Ref<Component>& ref : components) {
        Component* component = ref.Get();
        auto* handler = dynamic_cast<H*>(component);
        if (!handler || !Receives(*component)) continue;
        (handler->*event)(data);
        handled = true;
    }
    return handled;
}

template <class H>
GameObject* EventSystem::GetEventHandler(GameObject* target) {
    for (Transform* t = target ? target->GetTransform() : nullptr; t; t = t->Parent())
        for (const auto& component : t->GetGameObject()->Components())
            if (dynamic_cast<H*>(component.get()) && Receives(*component)) return t->GetGameObject();
    return nullptr;
}

template <class H>
GameObject* EventSystem::ExecuteHierarchy(GameObject* target, PointerEventData& data,
                                          void (H::*event)(PointerEventData&)) {
    GameObject* handler = GetEventHandler<H>(target);
    Execute<H>(handler, data, event);
    return handler;
}

} // namespace umbra
