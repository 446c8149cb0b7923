#pragma once
// Finds what a person sees on the screen: the views that are open, their buttons by name, only where a
// tap would click them (shown, interactable and not covered), and an advert's close button.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

#include <optional>
#include <string>

class UIBase;

namespace umbra::game {

struct Clickable {
    GameObject* button = nullptr;
    Vector2 point{0, 0}; // where to tap it
};

/// The first button of that name in an open view (lists included) that a tap would click.
std::optional<Clickable> ButtonIn(const std::string& view, const std::string& button);
/// The first button of that name anywhere on the screen that a tap would click (a pop-up's).
std::optional<Clickable> AnyButton(const std::string& button);
/// Where to tap to close the advert that covers the screen; nothing while none does.
std::optional<Vector2> AdvertCloseButton();
/// Whether a tap at the point would click something of the interface.
bool ClicksInterface(Vector2 point);

} // namespace umbra::game
