/*
 * Turns a scroll view's content into a row of viewport-sized pages and steers it by one number,
 * selectPage. Awake prepares the scroll view and layout; Update then sizes the pages whenever the
 * child count differs from totalPage, and moves the content towards targetHorizontalPosition
 * unless a drag is under way. Drags, the move methods and the automatic turn change selectPage and
 * leave it to Compute to bring it into range and derive the target. Compute needs rectSize, so it
 * does nothing until InitializationPage has measured the viewport.
 */
#include "game/ui/widgets/PageView.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

UMBRA_COMPONENT(PageView) {
    r.Base<umbra::Behaviour>()
        .Field("_interactable", &PageView::_interactable)
        .Field("smooting", &PageView::smooting)
        .Field("limit", &PageView::limit)
        .Field("autoPlay", &PageView::autoPlay)
        .Field("autoPlaySeconds", &PageView::autoPlaySeconds);
}

void PageView::Awake() {
    m_ScrollRect = GetComponent<umbra::ScrollRect>();
    if (!m_ScrollRect || !m_ScrollRect->Enabled()) {
        umbra::log::Warning("PageView Component Need Activity ScrollRect !");
        SetEnabled(false);
        return;
    }
    umbra::RectTransform* content = Content();
    if (!content) {
        umbra::log::Warning("PageView on '" + GetGameObject()->Name() + "' has a scroll view without content");
        SetEnabled(false);
        return;
    }
    m_ScrollRect->movementType = umbra::ScrollRect::MovementType::Clamped;
    m_ScrollRect->vertical = false;
    // _interactable may have been set before the scroll view was known, so it is applied here.
    m_ScrollRect->horizontal = _interactable;
    RebuildContentLayout(*content);
}

// The pages are laid out in one row, each keeping the width it is given and taking the row's height,
// whatever layout the template gave the content.
void PageView::RebuildContentLayout(umbra::RectTransform& content) {
    umbra::GameObject* object = content.GetGameObject();
    auto discard = [](umbra::Behaviour* old) {
        if (!old) return;
        old->SetEnabled(false); // out of the layout at once; the object goes at the end of the frame
        umbra::Engine::Current().Destroy(old);
    };
    discard(object->GetComponent<umbra::ContentSizeFitter>());
    discard(object->GetComponent<umbra::HorizontalLayoutGroup>());

    auto* group = object->AddComponent<umbra::HorizontalLayoutGroup>();
    group->childControlHeight = true;
    group->childForceExpandHeight = true;
    // Widths stay out of the group's hands because InitializationPage sets them, and Compute
    // counts on pages one viewport width apart.
    group->childControlWidth = false;
    group->childForceExpandWidth = false;
    group->childAlignment = umbra::ChildAlignment::MiddleLeft;
    auto* fitter = object->AddComponent<umbra::ContentSizeFitter>();
    fitter->horizontalFit = umbra::ContentSizeFitter::FitMode::PreferredSize;
    fitter->verticalFit = umbra::ContentSizeFitter::FitMode::PreferredSize;
}

void PageView::SetInteractable(bool value) {
    _interactable = value;
    if (m_ScrollRect) m_ScrollRect->horizontal = value;
}

umbra::RectTransform* PageView::Content() const { return m_ScrollRect ? m_ScrollRect->content.Get() : nullptr; }

umbra::RectTransform* PageView::Viewport() const {
    if (!m_ScrollRect) return nullptr;
    // Without a viewport of its own, the scroll view's rectangle sets the page size.
    return m_ScrollRect->viewport ? m_ScrollRect->viewport.Get() : m_ScrollRect->GetRectTransform();
}

void PageView::InitializationPage() {
    umbra::RectTransform* content = Content();
    umbra::RectTransform* viewport = Viewport();
    if (!content || !viewport) return;
    umbra::Rect view = viewport->GetRect();
    rectSize = {view.width, view.height};
    // Returning before totalPage is updated makes Update call again next frame, until the layout
    // has given the viewport a size.
    if (rectSize.x == 0 || rectSize.y == 0) return;
    for (umbra::Transform* child : content->Children()) {
        // Inactive children are switched on because totalPage counts them as pages too.
        child->GetGameObject()->SetActive(true);
        if (auto* page = dynamic_cast<umbra::RectTransform*>(child)) {
            page->SetSizeWithCurrentAnchors(umbra::RectTransform::Axis::Horizontal, rectSize.x);
            page->SetSizeWithCurrentAnchors(umbra::RectTransform::Axis::Vertical, rectSize.y);
        }
    }
    totalPage = content->ChildCount();
    Compute();
}

void PageView::Compute() {
    if (rectSize.x == 0 || rectSize.y == 0) return;
    // std::clamp needs its lower bound not above the upper one, so an empty row is handled apart
    // and gets page 0.
    selectPage = totalPage > 0 ? std::clamp(selectPage, 1, totalPage) : 0;
    // Page 1 rests at x = 0 and each further page one width to the left: at width 400, page 3
    // gives 400 * (1 - 3) = -800.
    targetHorizontalPosition = rectSize.x * static_cast<float>(1 - selectPage);
}

void PageView::Update() {
    umbra::RectTransform* content = Content();
    if (!content) return;
    if (content->ChildCount() != totalPage) InitializationPage();
    float deltaTime = umbra::Time::DeltaTime();
    if (!isDrag && totalPage > 0) {
        float x = content->LocalPosition().x;
        // The cap keeps a long frame from overshooting: at smooting 5, a 0.1 s frame covers half
        // the remaining way, while a 0.3 s frame would give 1.5 and lands exactly on the target
        // instead.
        float step = std::min(deltaTime * smooting, 1.0f);
        content->SetLocalPosition({x + (targetHorizontalPosition - x) * step, 0, 0});
    }
    if (autoPlay && totalPage > 0) AutoPlay(deltaTime);
}

void PageView::AutoPlay(float deltaTime) {
    if (isDrag) {
        // A drag restarts the wait, so a full autoPlaySeconds passes after the release before the
        // next automatic turn.
        count = 0;
        return;
    }
    count += deltaTime;
    if (count < autoPlaySeconds) return;
    count = 0;
    // After the last page comes 0, which Compute raises to 1, the first page.
    selectPage = selectPage + 1 > totalPage ? 0 : selectPage + 1;
    Compute();
}

void PageView::OnBeginDrag(umbra::PointerEventData& /*eventData*/) { isDrag = true; }

void PageView::OnEndDrag(umbra::PointerEventData& /*eventData*/) {
    isDrag = false;
    umbra::RectTransform* content = Content();
    if (!content || rectSize.x == 0 || rectSize.y == 0) return;
    // The sign of d tells the direction. At width 400 and limit 0.3 the threshold is 120: on page
    // 2, resting at -400, a release at -550 gives d = 150 and page 3, one at -250 gives -150 and
    // page 1. However long the drag, it turns one page at most.
    float d = rectSize.x * static_cast<float>(1 - selectPage) - content->LocalPosition().x;
    if (std::abs(d) > rectSize.x * limit) selectPage += d < 0 ? -1 : 1;
    Compute();
}

void PageView::MoveLeft(bool loop) {
    selectPage += 1;
    // The 0 becomes page 1 in Compute; without loop, Compute pulls the number back to the last
    // page.
    if (loop && selectPage > totalPage) selectPage = 0;
    Compute();
}

void PageView::MoveRight(bool loop) {
    selectPage -= 1;
    if (loop && selectPage < 1) selectPage = totalPage;
    Compute();
}

// Out-of-range numbers are clamped by Compute; a page chosen before the viewport has a size is
// kept and clamped once the pages are set up.
void PageView::ChangePage(int pageIndex) {
    selectPage = pageIndex;
    Compute();
}
