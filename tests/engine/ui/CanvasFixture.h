#pragma once
// The offscreen window of the render tests with an overlay canvas over it (one canvas unit a pixel)
// and helpers that place interface elements in screen pixels and count what was drawn.
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/render/OffscreenFixture.h"

#include <functional>

namespace umbra::test {

class CanvasFixture : public OffscreenFixture {
protected:
    void SetUp() override {
        OffscreenFixture::SetUp();
        Resources::SetRoot(UMBRA_ASSET_DIR);
        canvas_ = MakeCanvas("Canvas", 0);
    }

    RectTransform* MakeCanvas(const char* name, int sortingOrder) {
        GameObject* object = GameObject::Create(name);
        object->AddComponent<RectTransform>();
        object->AddComponent<Canvas>()->sortingOrder = sortingOrder;
        return static_cast<RectTransform*>(object->GetTransform());
    }
    /// A rectangle whose lower left corner is at (x, y) screen pixels of a canvas at the origin.
    static RectTransform* Place(GameObject* object, Transform* parent, float x, float y, float width, float height) {
        auto* rect = object->AddComponent<RectTransform>();
        rect->SetParent(parent, false);
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({0, 0});
        rect->SetPivot({0, 0});
        rect->SetSizeDelta({width, height});
        // The parent's lower left corner sits at its pivot minus its own rectangle's origin.
        Vector3 parentCorner = parent ? static_cast<RectTransform*>(parent)->GetWorldCorners()[0] : Vector3(0);
        rect->SetAnchoredPosition(Vector2(x, y) - Vector2(parentCorner));
        return rect;
    }
    /// The pixel at screen point (x, y), origin bottom left.
    Pixel AtScreen(int x, int y) const { return At(x, Height - 1 - y); }
    /// Pixels of the last frame inside [x0, x1) × [y0, y1) (screen pixels, origin bottom left) that pass a test.
    int Count(int x0, int y0, int x1, int y1, const std::function<bool(const Pixel&)>& test) const {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) count += test(AtScreen(x, y)) ? 1 : 0;
        return count;
    }

    RectTransform* canvas_ = nullptr;
};

inline bool IsRed(const Pixel& p) { return Near(p, 255, 0, 0, 40); }
inline bool IsBlack(const Pixel& p) { return Near(p, 0, 0, 0, 40); }

} // namespace umbra::test
