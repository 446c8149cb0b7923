/*
 * Turns each frame's touches and wheel movement into calls on handler components. OnInput gives
 * every touch to ProcessTouch, which looks up the finger's entry in pointers_, raycasts at its
 * position and runs the press, release, hover and drag steps on that entry. The entry carries
 * state from frame to frame: a press records its targets, and later drags and the release act on
 * them. The wheel comes last, with temporary data that touches no finger's entry.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

namespace umbra {
namespace {

/// Collects the hits of a canvas's own tree in drawing order (later ones are drawn over earlier ones);
/// canvases nested with their own sorting are left to their own turn.
void CollectHits(Transform& node, const Canvas& canvas, Vector2 point, std::vector<RaycastResult>& hits) {
    GameObject& object = *node.GetGameObject();
    if (!object.ActiveInHierarchy()) return;
    // The walk starts at the canvas's own object, which must not stop it. A nested sorting root is
    // visited through SortedCanvases, so descending here would report its hits twice.
    if (auto* nested = object.GetComponent<Canvas>();
        nested && nested != &canvas && nested->IsActiveAndEnabled() && nested->IsSortingRoot())
        return;
    Camera* camera = canvas.EventCamera();
    bool hit = false;
    object.ForEachComponent<Graphic>([&](Graphic* graphic) {
        hit = hit || (graphic->IsActiveAndEnabled() && graphic->Raycast(point, camera));
    });
    // One entry per object, however many of its graphics are hit, added before its children's.
    if (hit) hits.push_back({&object, point, camera});
    for (Transform* child : node.Children()) CollectHits(*child, canvas, point, hits);
}

} // namespace

EventSystem* EventSystem::Find() { return Engine::Exists() ? Engine::Current().FindService<EventSystem>() : nullptr; }

EventSystem& EventSystem::Get() {
    // Services run in creation order; the input must be read before its events are sent.
    Input::Get();
    return Engine::Current().Service<EventSystem>();
}

bool EventSystem::Receives(const Component& component) {
    auto* behaviour = dynamic_cast<const Behaviour*>(&component);
    return behaviour && behaviour->IsActiveAndEnabled();
}

// Both orders are reversed to put the topmost first: canvases with orders 0, 5 are visited 5, 0,
// and hits collected as panel, button come out as button, panel.
std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) const {
    std::vector<RaycastResult> all;
    const std::vector<Canvas*>& canvases = CanvasSystem::Current().SortedCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        std::vector<RaycastResult> hits;
        CollectHits(*(*it)->GetTransform(), **it, screenPoint, hits);
        all.insert(all.end(), hits.rbegin(), hits.rend());
    }
    return all;
}

// Answers from the raycast stored at each finger's last update; a lifted finger has no entry and
// no longer counts.
bool EventSystem::IsPointerOverGameObject(int fingerId) const {
    for (const auto& [id, data] : pointers_)
        if ((fingerId < 0 || id == fingerId) && data.pointerCurrentRaycast.IsValid()) return true;
    return false;
}

void EventSystem::OnInput() {
    Input& input = Input::Get();
    for (int i = 0; i < input.TouchCount(); ++i) ProcessTouch(input.GetTouch(i));
    ProcessScroll();
}

// An extracted map node allows its key to be changed, so it can serve a new finger. The finger
// must have no entry yet. Inserting empties lifted_, so a second finger coming down gets a new
// node.
std::map<int, PointerEventData>::iterator EventSystem::PointerEntry(int fingerId) {
    if (lifted_.empty()) return pointers_.emplace(fingerId, PointerEventData{}).first;
    lifted_.key() = fingerId;
    lifted_.mapped() = PointerEventData{};
    return pointers_.insert(std::move(lifted_)).position;
}

void EventSystem::ProcessTouch(const Touch& touch) {
    bool pressed = touch.phase == TouchPhase::Began;
    bool released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    auto entry = pointers_.find(touch.fingerId);
    if (entry == pointers_.end()) {
        if (!pressed) return; // went down before the event system existed
        entry = PointerEntry(touch.fingerId);
    }
    PointerEventData& data = entry->second;
    data.Reset();
    data.pointerId = touch.fingerId;
    // Taken before position is overwritten: moving from (100, 200) to (104, 197) gives (4, -3). A
    // press has no earlier position, so its delta is zero.
    data.delta = pressed ? Vector2(0, 0) : touch.position - data.position;
    data.position = touch.position;
    data.scrollDelta = {0, 0};
    std::vector<RaycastResult> hits = RaycastAll(touch.position);
    data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    GameObject* over = data.pointerCurrentRaycast.gameObject.Get();

    if (pressed) ProcessPress(data, over);
    // A lifting finger skips the drag step, so movement in its last frame sends no OnDrag.
    if (released) {
        ProcessRelease(data, touch.phase == TouchPhase::Canceled ? nullptr : over);
        lifted_ = pointers_.extract(entry);
        return;
    }
    HandlePointerExitAndEnter(data, over);
    ProcessDrag(data);
}

void EventSystem::ProcessPress(PointerEventData& data, GameObject* over) {
    data.eligibleForClick = true;
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    HandlePointerExitAndEnter(data, over);
    GameObject* pressed = ExecuteHierarchy<IPointerDownHandler>(over, data, &IPointerDownHandler::OnPointerDown);
    // Something that only clicks still takes the press, so the click can be matched on release.
    if (!pressed) pressed = GetEventHandler<IPointerClickHandler>(over);
    double now = Engine::Current().Now();
    data.clickCount = pressed && data.pointerPress == pressed && now - data.clickTime < 0.3 ? data.clickCount + 1 : 1;
    data.clickTime = now;
    data.pointerPress = pressed;
    data.rawPointerPress = over;
    // Found separately from the press target: a button inside a scrolling list can take the press
    // while the list is remembered for dragging.
    data.pointerDrag = GetEventHandler<IDragHandler>(over);
    // Runs before ProcessDrag first tests the threshold, so a handler can clear useDragThreshold
    // to start dragging at once.
    if (data.pointerDrag)
        Execute<IInitializePotentialDragHandler>(data.pointerDrag.Get(), data,
                                                 &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void EventSystem::ProcessRelease(PointerEventData& data, GameObject* over) {
    // A cancelled finger lifts over nothing, so it releases what it pressed without clicking it.
    Execute<IPointerUpHandler>(data.pointerPress.Get(), data, &IPointerUpHandler::OnPointerUp);
    // A click needs the nearest click handler under the finger to be the very object that took the
    // press; sliding off it before lifting loses the click.
    GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(over);
    if (data.eligibleForClick && data.pointerPress && data.pointerPress == clickHandler)
        Execute<IPointerClickHandler>(clickHandler, data, &IPointerClickHandler::OnPointerClick);
    if (data.pointerDrag && data.dragging)
        Execute<IEndDragHandler>(data.pointerDrag.Get(), data, &IEndDragHandler::OnEndDrag);
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.pointerDrag = nullptr;
    data.dragging = false;
    // A lifted finger is over nothing any more.
    HandlePointerExitAndEnter(data, nullptr);
}

void EventSystem::ProcessDrag(PointerEventData& data) {
    GameObject* drag = data.pointerDrag.Get();
    if (!drag) return;
    if (!data.dragging) {
        Vector2 moved = data.position - data.pressPosition;
        float threshold = static_cast<float>(pixelDragThreshold);
        // Measured from the press position, so slow movement adds up. With a threshold of 10,
        // moving by (6, 7) gives 85 < 100 and waits; (6, 8) gives exactly 100 and starts the drag.
        if (data.useDragThreshold && glm::dot(moved, moved) < threshold * threshold) return;
        Execute<IBeginDragHandler>(drag, data, &IBeginDragHandler::OnBeginDrag);
        data.dragging = true;
        // A press that turns into a drag of something else no longer clicks.
        if (data.pointerPress && data.pointerPress != drag) {
            // The press ends here with its OnPointerUp; clearing the target keeps ProcessRelease
            // from sending a second one.
            Execute<IPointerUpHandler>(data.pointerPress.Get(), data, &IPointerUpHandler::OnPointerUp);
            data.pointerPress = nullptr;
            data.rawPointerPress = nullptr;
            data.eligibleForClick = false;
        }
    }
    // pointerDrag is tested again because the handlers called above may have cleared it through
    // data.
    if (data.IsPointerMoving() && data.pointerDrag) Execute<IDragHandler>(drag, data, &IDragHandler::OnDrag);
}

void EventSystem::ProcessScroll() {
    Input& input = Input::Get();
    Vector2 scroll = input.MouseScrollDelta();
    if (scroll == Vector2(0, 0)) return;
    PointerEventData data;
    data.pointerId = -1;
    data.position = input.MousePosition();
    data.scrollDelta = scroll;
    std::vector<RaycastResult> hits = RaycastAll(data.position);
    if (hits.empty()) return;
    data.pointerCurrentRaycast = hits.front();
    // Only the topmost hit starts the search; if neither it nor an ancestor handles scrolling,
    // elements beneath it are not tried.
    ExecuteHierarchy<IScrollHandler>(hits.front().gameObject.Get(), data, &IScrollHandler::OnScroll);
}

void EventSystem::HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter) {
    GameObject* oldEnter = data.pointerEnter.Get();
    if (oldEnter == newEnter) return;
    // Objects above both the old and the new one stay entered; only the branches that differ change.
    auto chain = [](GameObject* object) {
        std::vector<Ref<GameObject>> objects;
        for (Transform* t = object ? object->GetTransform() : nullptr; t; t = t->Parent())
            objects.emplace_back(t->GetGameObject());
        return objects;
    };
    // Moving from a button to its sibling compares button, panel, root with sibling, panel, root:
    // only the button exits and only the sibling enters. A null object gives an empty chain, so
    // the whole other chain changes.
    std::vector<Ref<GameObject>> oldChain = chain(oldEnter), newChain = chain(newEnter);
    auto contains = [](const std::vector<Ref<GameObject>>& objects, const Ref<GameObject>& object) {
        return std::find(objects.begin(), objects.end(), object) != objects.end();
    };
    for (const Ref<GameObject>& object : oldChain)
        if (!contains(newChain, object)) Execute<IPointerExitHandler>(object.Get(), data, &IPointerExitHandler::OnPointerExit);
    // Set between the two passes: exit handlers still see the old object, enter handlers the new
    // one.
    data.pointerEnter = newEnter;
    for (const Ref<GameObject>& object : newChain)
        if (!contains(oldChain, object))
            Execute<IPointerEnterHandler>(object.Get(), data, &IPointerEnterHandler::OnPointerEnter);
}

} // namespace umbra
