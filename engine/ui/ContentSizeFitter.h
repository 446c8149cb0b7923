#pragma once
// Sizes its own rectangle to what its content asks for (the layout elements on the same object, such
// as a layout group over the children), per axis.
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/UIBehaviour.h"

namespace umbra {

class ContentSizeFitter : public UIBehaviour, public ILayoutSelfController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    void SetLayout(int axis) override;
    /// Runs the layout of the tree this fitter is the root of.
    void LateUpdate() override;
    size_t LayoutInputHash() const override;

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

} // namespace umbra
