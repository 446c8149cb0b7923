#pragma once
// A paged carousel on a horizontal scroll view: every child of the content is one page the size of the
// viewport; a drag past a fraction of a page turns the page, a shorter one springs back, and the
// content glides to the selected page. It may also turn pages by itself.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ScrollRect.h"
#include "game/frame/MonoBase.h"

class PageView : public MonoBase, public umbra::IBeginDragHandler, public umbra::IEndDragHandler {
public:
    bool _interactable = true;
    /// Approach rate of the content towards the selected page, per second.
    float smooting = 5;
    /// Fraction of a page width a drag must exceed to turn the page.
    float limit = 0.3f;
    bool autoPlay = false;
    float autoPlaySeconds = 5;
    umbra::Ref<umbra::ScrollRect> m_ScrollRect;
    int totalPage = 0;
    /// Counted from 1.
    int selectPage = 0;
    bool isDrag = false;
    float targetHorizontalPosition = 0;
    umbra::Vector2 rectSize{0, 0};
    /// Seconds since the last automatic turn.
    float count = 0;

    bool interactable() const { return _interactable; }
    /// Whether the user may drag; the scroll view follows.
    void SetInteractable(bool value);

    /// Turns to the next page; with loop, past the last page comes the first.
    void MoveLeft(bool loop);
    /// Turns to the previous page; with loop, before the first page comes the last.
    void MoveRight(bool loop);
    void ChangePage(int pageIndex);
    /// Sizes every page to the viewport and counts them; waits for a viewport with a size.
    void InitializationPage();
    /// Clamps the selected page and works out where the content must go to show it.
    void Compute();

    void Awake() override;
    void Update() override;
    void OnBeginDrag(umbra::PointerEventData& eventData) override;
    void OnEndDrag(umbra::PointerEventData& eventData) override;

private:
    umbra::RectTransform* Content() const;
    umbra::RectTransform* Viewport() const;
    void RebuildContentLayout(umbra::RectTransform& content);
    void AutoPlay(float deltaTime);
};
