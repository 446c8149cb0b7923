/*
 * Snaps a scroll view to evenly spaced pages. InitPageArray gathers the pages and their normalised
 * positions, and until it has run Update leaves the scroll position alone. A released drag, the
 * step methods and a direct choice of page all end in Target, which only records the goal; Update
 * does the gliding, and pauses while isDrag is set.
 */
#include "game/ui/widgets/PelkCenterOnChild.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

UMBRA_COMPONENT(PelkCenterOnChild) {
    r.Base<umbra::Behaviour>()
        .Field("scrollSpeed", &PelkCenterOnChild::scrollSpeed)
        .Field("UIGrid", &PelkCenterOnChild::UIGrid)
        .Field("isAutoInit", &PelkCenterOnChild::isAutoInit);
}

umbra::ScrollRect* PelkCenterOnChild::scrollRect() {
    if (!_scrollRect) _scrollRect = GetComponent<umbra::ScrollRect>();
    return _scrollRect.Get();
}

void PelkCenterOnChild::Start() {
    if (isAutoInit) InitPageArray();
}

void PelkCenterOnChild::Init() {
    if (!isInit) InitPageArray();
}

void PelkCenterOnChild::InitPageArray() {
    if (!UIGrid) {
        umbra::log::Error("PelkCenterOnChild on '" + GetGameObject()->Name() + "' has no UIGrid to take pages from");
        return;
    }
    for (umbra::Transform* child : UIGrid->Children()) {
        // A repeated call appends only children not yet listed, so page indexes already in use
        // stay valid.
        bool listed = std::any_of(items.begin(), items.end(), [child](const auto& item) { return item == child; });
        if (child->GetGameObject()->ActiveSelf() && !listed) items.emplace_back(child);
    }
    pageCount = static_cast<int>(items.size());
    pageArray.assign(items.size(), 0.0f);
    // Five pages get 0, 0.25, 0.5, 0.75 and 1. A single page keeps 0, as the loop starting at 1
    // never reaches the division by pageCount - 1, which would be zero.
    for (int i = 1; i < pageCount; ++i) pageArray[i] = static_cast<float>(i) / static_cast<float>(pageCount - 1);
    isInit = true;
}

void PelkCenterOnChild::Update() {
    umbra::ScrollRect* scroll = scrollRect();
    if (!isInit || isDrag || !scroll) return;
    // Capped at 1 so that a long frame lands on the target rather than beyond it.
    float step = std::min(scrollSpeed * umbra::Time::DeltaTime(), 1.0f);
    // When both directions are enabled the horizontal one counts, here and in OnEndDrag.
    if (scroll->horizontal) {
        float at = scroll->HorizontalNormalizedPosition();
        scroll->SetHorizontalNormalizedPosition(at + (targetPagePosition - at) * step);
    } else if (scroll->vertical) {
        float at = scroll->VerticalNormalizedPosition();
        scroll->SetVerticalNormalizedPosition(at + (targetPagePosition - at) * step);
    }
}

void PelkCenterOnChild::OnBeginDrag(umbra::PointerEventData& /*eventData*/) { isDrag = true; }

void PelkCenterOnChild::OnEndDrag(umbra::PointerEventData& /*eventData*/) {
    isDrag = false;
    umbra::ScrollRect* scroll = scrollRect();
    if (pageArray.empty() || !scroll) return;
    float released = scroll->horizontal ? scroll->HorizontalNormalizedPosition() : scroll->VerticalNormalizedPosition();
    int nearest = 0;
    // The strict comparison leaves a tie with the lower page: of five pages, a release at 0.375
    // lies 0.125 from both 0.25 and 0.5 and picks index 1.
    for (int i = 1; i < static_cast<int>(pageArray.size()); ++i)
        if (std::abs(pageArray[i] - released) < std::abs(pageArray[nearest] - released)) nearest = i;
    Target(nearest);
    // Called at the release, as soon as the page is chosen; the glide itself still lies ahead in
    // Update.
    if (onMoveComplete) onMoveComplete(nearest);
}

void PelkCenterOnChild::ToLeft() {
    if (currentPage >= 1) Target(currentPage - 1);
}

void PelkCenterOnChild::ToRight() {
    if (currentPage < pageCount - 1) Target(currentPage + 1);
}

void PelkCenterOnChild::SetCurrentPageIndex(int index) {
    // Before the pages are gathered pageCount is 0, so every index is refused here.
    if (index < 0 || index >= pageCount) {
        umbra::log::Error("PelkCenterOnChild on '" + GetGameObject()->Name() + "': page " + std::to_string(index) +
                          " is not one of its " + std::to_string(pageCount) + " pages");
        return;
    }
    Target(index);
}

// The page must be a valid index into pageArray, which is read unchecked; the callers see to that.
void PelkCenterOnChild::Target(int page) {
    currentPage = page;
    targetPagePosition = pageArray[page];
}
