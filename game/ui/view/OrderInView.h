#pragma once
// Keeps something nested in a view drawn at a fixed offset above the view's own canvas, whatever order
// the view manager gave the view when it was last opened.
#include "engine/ui/Canvas.h"
#include "game/frame/MonoBase.h"

class OrderInView : public MonoBase {
public:
    /// The owning view's canvas, whose sorting order is the base.
    umbra::Ref<umbra::Canvas> canvas;
    /// Offset added to the base.
    int orderInView = 0;
    /// When false, a nested canvas keeps its order when re-enabled.
    bool IsSetOrder = true;

protected:
    /// The base order plus the offset; without a view canvas (a template fault, logged) the offset alone.
    int TargetOrder() const;
};
