#pragma once
// Where things a player would touch show on the screen: points of the world through the main camera,
// and the interface's buttons through their canvas, each only where a finger there would reach it.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"

#include <optional>

namespace umbra::game {

/// Where the world point shows on a screen of that size; nothing when it is behind the camera or off
/// the screen by more than `inset` pixels from an edge.
std::optional<Vector2> WorldOnScreen(const Camera& camera, const Vector3& world, Vector2 screen, float inset);
/// A point on the screen, `inset` pixels inside its edges, on the way from the screen's centre to where
/// the world point shows: a touch towards a place the camera does not show yet. Nothing when it is
/// behind the camera.
std::optional<Vector2> TowardsOnScreen(const Camera& camera, const Vector3& world, Vector2 screen,
                                       float inset);
/// The centre of an interface element on the screen, when the element is shown, takes clicks (an
/// interactable button) and is the topmost thing there, so a tap there clicks it; nothing otherwise.
std::optional<Vector2> ClickPointOf(const GameObject& element);

} // namespace umbra::game
