#pragma once
// The button binding of the game's tool namespace: every button of a view is bound through it, so every
// press plays the click.
#include "engine/ui/Button.h"

#include <functional>

namespace GameTool {

/// Replaces every click listener of btn with one that plays the Click sound and then runs events;
/// returns btn.
umbra::Button* SetBtnFunc(umbra::Button* btn, std::function<void()> events);

} // namespace GameTool
