#pragma once
// Runs automatic layout over a tree of rectangles.
namespace umbra {

class Behaviour;
class RectTransform;

namespace LayoutRebuilder {

/// Lays out the tree under rect now: sizes bottom-up, then placement top-down, one axis at a time.
void ForceRebuildLayoutImmediate(RectTransform& rect);
/// Whether rect's layout is its own to run: its parent has no enabled layout group.
bool IsLayoutRoot(const RectTransform& rect);
/// Called by every layout controller each frame: the first enabled controller of a layout root's object
/// rebuilds that tree, so each tree is laid out once a frame.
void RebuildFromController(const Behaviour& controller);

} // namespace LayoutRebuilder
} // namespace umbra
