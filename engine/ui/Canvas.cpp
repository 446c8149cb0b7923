/*
 * Works out which canvas governs a tree and fits that root to the screen. Sorting order, render
 * mode, event camera and scale are found by climbing the parents on each call, so reparenting or
 * disabling a canvas takes effect without any cached state to refresh. Enabling a canvas registers
 * it with the canvas system and fits it at once; disabling it unregisters it.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/RectTransform.h"

namespace umbra {
namespace {

// Fitting runs every frame; setting only what changed keeps it from re-walking the tree each time.
bool SetIfChanged(RectTransform& rect, void (RectTransform::*set)(const Vector2&),
                  const Vector2& (RectTransform::*get)() const, const Vector2& value) {
    if ((rect.*get)() == value) return false;
    (rect.*set)(value);
    return true;
}

} // namespace

// Climbs to the very top instead of stopping at the first canvas found, so the last enabled one
// wins. Disabled canvases above are passed over, but this one is not checked itself.
Canvas* Canvas::RootCanvas() const {
    const Canvas* root = this;
    for (Transform* t = GetTransform()->Parent(); t; t = t->Parent())
        if (Canvas* canvas = t->GetGameObject()->GetComponent<Canvas>(); canvas && canvas->Enabled())
            root = canvas;
    return const_cast<Canvas*>(root);
}

int Canvas::EffectiveSortingOrder() const {
    if (IsSortingRoot()) return sortingOrder;
    // Asks the nearest enabled canvas above, which may ask its own parent in turn. Under a root of
    // order 5, a canvas overriding with 8 gives 8 to its plain children, and a plain canvas gives
    // 5.
    for (Transform* t = GetTransform()->Parent(); t; t = t->Parent())
        if (Canvas* canvas = t->GetGameObject()->GetComponent<Canvas>(); canvas && canvas->Enabled())
            return canvas->EffectiveSortingOrder();
    return sortingOrder;
}

RenderMode Canvas::EffectiveRenderMode() const {
    const Canvas* root = RootCanvas();
    return root->renderMode == RenderMode::ScreenSpaceCamera && root->worldCamera
               ? RenderMode::ScreenSpaceCamera
               : RenderMode::ScreenSpaceOverlay;
}

Camera* Canvas::EventCamera() const {
    return EffectiveRenderMode() == RenderMode::ScreenSpaceCamera ? RootCanvas()->worldCamera.Get() : nullptr;
}

float Canvas::ScaleFactor() const {
    const Canvas* root = RootCanvas();
    const CanvasSystem& system = CanvasSystem::Current();
    const CanvasScaler* scaler = root->GetComponent<CanvasScaler>();
    float scale =
        scaler && scaler->Enabled() ? scaler->ScaleFor(system.ScreenWidth(), system.ScreenHeight()) : 1.0f;
    // FitScreen divides by this value, so it must stay above zero.
    return scale > 0 ? scale : 1.0f;
}

// A 1920 by 1080 screen at scale 2 gives a rectangle of 960 by 540 units, centred at (960, 540)
// with world scale 2 in overlay mode.
bool Canvas::FitScreen(int width, int height) {
    RectTransform* rect = GetRectTransform();
    if (!rect || !IsRootCanvas() || width <= 0 || height <= 0) return false;
    float scale = ScaleFactor();
    Vector2 size(static_cast<float>(width) / scale, static_cast<float>(height) / scale);
    bool changed = SetIfChanged(*rect, &RectTransform::SetAnchorMin, &RectTransform::AnchorMin, Vector2(0));
    changed |= SetIfChanged(*rect, &RectTransform::SetAnchorMax, &RectTransform::AnchorMax, Vector2(0));
    changed |= SetIfChanged(*rect, &RectTransform::SetPivot, &RectTransform::Pivot, Vector2(0.5f));
    changed |= SetIfChanged(*rect, &RectTransform::SetSizeDelta, &RectTransform::SizeDelta, size);
    Vector3 position(static_cast<float>(width) / 2, static_cast<float>(height) / 2, 0);
    Quaternion rotation(1, 0, 0, 0);
    float worldPerUnit = scale;
    if (Camera* camera = EventCamera()) {
        Transform* eye = camera->GetTransform();
        position = eye->Position() + eye->Forward() * planeDistance;
        rotation = eye->Rotation();
        // Makes the canvas height fill the view at that distance: a half height of 54 world units
        // over 540 canvas units gives 0.2 world units each.
        worldPerUnit = 2 * camera->HalfExtentsAt(planeDistance).y / size.y;
    }
    // Each of these marks the whole interface below as moved, so only what differs is set.
    if (rect->Position() != position) rect->SetPosition(position);
    if (rect->Rotation() != rotation) rect->SetRotation(rotation);
    Vector3 parentScale = rect->Parent() ? rect->Parent()->LossyScale() : Vector3(1);
    // Dividing by the parent's scale cancels it, so the canvas ends up at the wanted world scale:
    // 1 under a parent of scale 2 needs a local 0.5.
    Vector3 localScale = Vector3(worldPerUnit) / parentScale;
    if (rect->LocalScale() != localScale) rect->SetLocalScale(localScale);
    // Covers only anchors, pivot and size; a canvas that merely follows its camera reports false.
    return changed;
}

void Canvas::OnEnable() {
    CanvasSystem& system = CanvasSystem::Current();
    system.Register(*this);
    FitScreen(system.ScreenWidth(), system.ScreenHeight());
    if (RectTransform* rect = GetRectTransform()) rect->ForceUpdateRectTransforms();
}

void Canvas::OnDisable() {
    if (CanvasSystem* system = Engine::Current().FindService<CanvasSystem>()) system->Unregister(*this);
}

UMBRA_COMPONENT(Canvas) {
    r.Base<UIBehaviour>()
        .Field("renderMode", &Canvas::renderMode)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("overrideSorting", &Canvas::overrideSorting)
        .Field("worldCamera", &Canvas::worldCamera)
        .Field("planeDistance", &Canvas::planeDistance);
}

} // namespace umbra
