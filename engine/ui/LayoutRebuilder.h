#pragma once
// Runs automatic layout over a tree of rectangles.
#include <cstdint>

namespace umbra {

class Behaviour;
class RectTransform;

namespace LayoutRebuilder {

/// Lays out the tree under rect now: sizes bottom-up, then placement top-down, one axis at a time.
void ForceRebuildLayoutImmediate(RectTransform& rect);
/// Whether rect's layout is its own to run: its parent has no enabled layout group.
bool IsLayoutRoot(const RectTransform& rect);
/// Lays out the tree under rect if anything it is laid out from changed since it was last laid out here
/// (the rectangles' sizes, which objects are active and in what order, the elements' and groups'
/// settings, the labels' texts), and at most once a frame.
void RebuildIfChanged(RectTransform& rect);
/// Called by every layout controller each frame: a controller on a layout root lays its tree out when
/// it changed, once a frame whatever the number of controllers on it.
void RebuildFromController(const Behaviour& controller);
/// How many trees RebuildIfChanged has laid out in this process.
int64_t RebuildCount();

} // namespace LayoutRebuilder
} // namespace umbra
