#pragma once
// The roles in automatic layout. Elements report the sizes they want; controllers set sizes and
// positions. A rebuild first asks every element of a tree for its sizes bottom-up, then lets the
// controllers place things top-down, horizontally first and then vertically, so a height may depend on
// a width just decided.
namespace umbra {

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    /// Computes the sizes along an axis (0 horizontal, 1 vertical) from the children's, already computed.
    virtual void CalculateLayoutInput(int /*axis*/) {}
    /// Sizes along an axis; a negative value means "no opinion".
    virtual float MinSize(int axis) const = 0;
    virtual float PreferredSize(int axis) const = 0;
    virtual float FlexibleSize(int axis) const = 0;
};

class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    /// Sets sizes or positions along an axis.
    virtual void SetLayout(int axis) = 0;
};

/// A controller of its own rectangle (a size fitter); it runs before the groups of the same object.
class ILayoutSelfController : public ILayoutController {};

/// A controller of its children's rectangles (a layout group).
class ILayoutGroup : public ILayoutController {};

/// An element whose sizes must not be counted by its parent's group.
class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool IgnoreLayout() const = 0;
};

} // namespace umbra
