#pragma once
// A nested canvas of a view that draws on its own, at a fixed offset above the view's canvas.
#include "game/ui/view/OrderInView.h"

class CanvasOrderInView : public OrderInView {
public:
    /// The nested canvas on this object.
    umbra::Ref<umbra::Canvas> nowCanvas;

    void Start() override;
    void OnEnable() override;

private:
    void ApplyOrder();
};
