#pragma once
// The root of a drawn interface tree. A root canvas covers the screen: in overlay mode its world space
// is the screen in pixels (origin bottom left, y up); in camera mode it stands planeDistance in front of
// its camera and fills that camera's view. A nested canvas draws as part of its parent's unless it
// overrides sorting, in which case it is drawn on its own at its own sorting order.
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIBehaviour.h"

namespace umbra {

class CanvasScaler;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1 };

class Canvas : public UIBehaviour {
public:
    /// The topmost canvas above or on this object; itself when it is a root.
    Canvas* RootCanvas() const;
    bool IsRootCanvas() const { return RootCanvas() == this; }
    /// Whether this canvas is drawn on its own (a root, or nested with override sorting).
    bool IsSortingRoot() const { return IsRootCanvas() || overrideSorting; }
    /// The sorting order this canvas draws at: its own when it is a sorting root, else its parent's.
    int EffectiveSortingOrder() const;
    /// The render mode of the root; a camera-mode root without a camera behaves as an overlay.
    RenderMode EffectiveRenderMode() const;
    /// The camera that pointer positions go through for this canvas; nullptr for an overlay.
    Camera* EventCamera() const;
    /// Screen pixels per canvas unit, as the root's scaler sets it (1 without a scaler).
    float ScaleFactor() const;

    /// Places a root canvas over a screen of the given pixel size (its canvas system does this each
    /// frame); nested canvases ignore it. Whether its rectangle changed.
    bool FitScreen(int width, int height);

    void OnEnable() override;
    void OnDisable() override;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool overrideSorting = false;
    /// The camera of camera mode.
    Ref<Camera> worldCamera;
    /// Distance in front of the camera in camera mode, in world units.
    float planeDistance = 100;
};

} // namespace umbra
