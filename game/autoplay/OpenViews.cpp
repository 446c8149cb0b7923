/*
 * Answers what a tap would reach at this moment. ButtonIn and AnyButton share one search, the
 * first limited to the objects under an open view, while the advert's close button is worked out
 * from the overlay's layout and ClicksInterface asks the event system. Nothing is kept between
 * calls, so each answer describes the screen as it was when asked.
 */
#include "game/autoplay/OpenViews.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/sdk/AdvertSimulatorOverlay.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/autoplay/ScreenPoints.h"
#include "game/ui/view/UIManager.h"

namespace umbra::game {
namespace {

// The walk starts at the object itself, so the root counts as inside itself.
bool Inside(const GameObject& object, const GameObject* root) {
    for (const Transform* t = object.GetTransform(); t; t = t->Parent())
        if (t->GetGameObject() == root) return true;
    return false;
}

// Buttons of lists are made after their view indexed its children, and share their names, so they are
// looked for among the live buttons rather than in the view's index.
std::optional<Clickable> FindButton(const std::string& name, const GameObject* root) {
    for (Button* button : Engine::Current().FindObjectsOfType<Button>()) {
        GameObject& object = *button->GetGameObject();
        if (object.Name() != name || (root && !Inside(object, root))) continue;
        // A button of the right name without a click point does not end the search, so a covered
        // list entry cannot hide a later one that can be pressed.
        if (std::optional<Vector2> point = ClickPointOf(object)) return Clickable{&object, *point};
    }
    return std::nullopt;
}

} // namespace

std::optional<Clickable> ButtonIn(const std::string& view, const std::string& button) {
    UIBase* open = UIManager::getInstance().OpenView(view);
    return open ? FindButton(button, open->GetGameObject()) : std::nullopt;
}

std::optional<Clickable> AnyButton(const std::string& button) {
    return FindButton(button, nullptr);
}

std::optional<Vector2> AdvertCloseButton() {
    const auto* overlay = Engine::Current().FindService<AdvertSimulatorOverlay>();
    const AdvertSimulator* advert = overlay ? overlay->Driven() : nullptr;
    const Input* input = Input::Find();
    if (!advert || !advert->Playback() || !advert->Playback()->opened || !input) return std::nullopt;
    Rect close = AdvertOverlayLayout::For(input->ScreenSize()).closeButton;
    // The middle of the button: x 100 with width 40 gives 120.
    return Vector2{close.x + close.width / 2, close.y + close.height / 2};
}

bool ClicksInterface(Vector2 point) {
    const EventSystem* events = EventSystem::Find();
    if (!events) return false;
    std::vector<RaycastResult> hits = events->RaycastAll(point);
    // Only the first hit is asked for a click handler; the empty check must come before front().
    return !hits.empty() && EventSystem::GetEventHandler<IPointerClickHandler>(hits.front().gameObject.Get());
}

} // namespace umbra::game
