/*
 * Turns places in the world and interface buttons into points a finger can touch, or nothing where
 * no touch would serve. WorldOnScreen refuses a point outside the inset, while TowardsOnScreen
 * pulls it in, so the second can follow when the first fails.
 */
#include "game/autoplay/ScreenPoints.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>

namespace umbra::game {
namespace {

bool Inside(Vector2 point, Vector2 screen, float inset) {
    return point.x >= inset && point.y >= inset && point.x <= screen.x - inset && point.y <= screen.y - inset;
}

} // namespace

std::optional<Vector2> WorldOnScreen(const Camera& camera, const Vector3& world, Vector2 screen,
                                     float inset) {
    Vector3 point = camera.WorldToScreenPoint(world);
    // A point level with the camera or behind it has no usable place on the screen.
    if (point.z <= 0) return std::nullopt;
    Vector2 flat{point.x, point.y};
    if (!Inside(flat, screen, inset)) return std::nullopt;
    return flat;
}

std::optional<Vector2> TowardsOnScreen(const Camera& camera, const Vector3& world, Vector2 screen,
                                       float inset) {
    Vector3 point = camera.WorldToScreenPoint(world);
    if (point.z <= 0) return std::nullopt;
    Vector2 centre = screen * 0.5f;
    Vector2 offset = Vector2{point.x, point.y} - centre;
    Vector2 room = centre - Vector2{inset, inset};
    // Shrink the offset until it fits on both axes; a point already on screen stays where it is.
    float scale = 1;
    // One factor serves both axes to keep the direction from the centre. On a 1000 by 2000 screen
    // with inset 40 the room is (460, 960); an offset of (920, 480) is halved to (460, 240),
    // giving the point (960, 1240).
    if (std::abs(offset.x) > room.x) scale = std::min(scale, room.x / std::abs(offset.x));
    if (std::abs(offset.y) > room.y) scale = std::min(scale, room.y / std::abs(offset.y));
    return centre + offset * scale;
}

std::optional<Vector2> ClickPointOf(const GameObject& element) {
    if (!element.ActiveInHierarchy()) return std::nullopt;
    auto* button = element.GetComponent<Button>();
    auto* rect = element.GetComponent<RectTransform>();
    auto* canvas = element.GetComponentInParent<Canvas>();
    const EventSystem* events = EventSystem::Find();
    if (!button || !button->IsInteractable() || !rect || !canvas || !events) return std::nullopt;
    std::array<Vector3, 4> corners = rect->GetWorldCorners();
    // Corners 0 and 2 lie opposite each other, so their mean is the middle wherever the pivot is.
    Vector3 middle = (corners[0] + corners[2]) * 0.5f;
    Vector2 point = RectTransformUtility::WorldToScreenPoint(canvas->EventCamera(), middle);
    std::vector<RaycastResult> hits = events->RaycastAll(point);
    if (hits.empty()) return std::nullopt;
    // The front hit may be a part of the button, such as its label, so the object that would
    // handle the click is compared, not the hit itself.
    GameObject* clicked = EventSystem::GetEventHandler<IPointerClickHandler>(hits.front().gameObject.Get());
    if (clicked != &element) return std::nullopt;
    return point;
}

} // namespace umbra::game
