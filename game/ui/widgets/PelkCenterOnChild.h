#pragma once
// A list on a scroll view that, let go, glides to the page (child of its grid) nearest to where it was
// released; pages are evenly spaced over the normalised scroll position, the first at 0, the last at 1.
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ScrollRect.h"
#include "game/frame/MonoBase.h"

#include <functional>
#include <vector>

class PelkCenterOnChild : public MonoBase, public umbra::IBeginDragHandler, public umbra::IEndDragHandler {
public:
    /// Approach rate towards the target page, per second.
    float scrollSpeed = 8;
    /// Whose children are the pages.
    umbra::Ref<umbra::Transform> UIGrid;
    umbra::Ref<umbra::ScrollRect> _scrollRect;
    /// Normalised scroll position of each page.
    std::vector<float> pageArray;
    float targetPagePosition = 0;
    bool isDrag = false;
    int pageCount = 0;
    /// Counted from 0.
    int currentPage = 0;
    std::vector<umbra::Ref<umbra::Transform>> items;
    /// Whether the pages are gathered when the component starts; otherwise code calls Init.
    bool isAutoInit = false;
    bool isInit = false;
    /// Told the page a drag came to rest on.
    std::function<void(int)> onMoveComplete;

    /// The scroll view on the same object, found on first use.
    umbra::ScrollRect* scrollRect();

    /// Gathers the pages unless that was done already.
    void Init();
    /// Adds the active children of the grid not yet listed, in child order, and spaces all pages evenly.
    void InitPageArray();
    void ToLeft();
    void ToRight();
    int GetCurrentPageIndex() const { return currentPage; }
    /// Glides to a page, counted from 0.
    void SetCurrentPageIndex(int index);
    int GetTotalPages() const { return pageCount; }

    void Start() override;
    void Update() override;
    void OnBeginDrag(umbra::PointerEventData& eventData) override;
    void OnEndDrag(umbra::PointerEventData& eventData) override;

private:
    void Target(int page);
};
