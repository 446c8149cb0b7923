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
/// Lays out the tree under rect unless that was done already in this frame.
void RebuildOncePerFrame(RectTransform& rect);
/// Called by every layout controller each frame: a controller on a layout root lays its tree out, once
/// a frame whatever the number of controllers on it.
void RebuildFromController(const Behaviour& controller);

} // namespace LayoutRebuilder
} // namespace umbra
