/*
 * Runs a view's life cycle. Awake records name and canvas and then calls InitView to index the
 * children; enabling and disabling pair the language subscription with OnActive and OnDisActive.
 * Show switches the object and then calls Open or Close, so subclasses only fill in the hooks.
 */
#include "game/ui/view/UIBase.h"

#include "engine/core/ComponentRegistry.h"
#include "game/frame/EventManager.h"
#include "game/frame/EventNames.h"

#include <utility>

UMBRA_COMPONENT(UIBase) {
    r.Base<umbra::Behaviour>().Field("isMaxLayer", &UIBase::isMaxLayer);
}

void UIBase::Awake() {
    viewName = GetGameObject()->Name();
    Canvas = GetComponent<umbra::Canvas>();
    InitView();
}

void UIBase::OnEnable() {
    EventManager::Add(EventNames::OnLanguageChange, {this, &UIBase::OnLanguageChange});
    OnActive();
}

void UIBase::OnDisable() {
    // Names the same object and method as the Add in OnEnable, so that this subscription is the
    // one removed.
    EventManager::Remove(EventNames::OnLanguageChange, {this, &UIBase::OnLanguageChange});
    OnDisActive();
}

void UIBase::OnLanguageChange(const EventData&) {
    RefreshLanguage();
}

void UIBase::InitView() {
    CheckObjDic(GetTransform());
}

void UIBase::Show(bool isShow) {
    // Switching comes first, so the active hooks it triggers run before Open or Close. Showing a
    // view that is already active still runs Open.
    GetGameObject()->SetActive(isShow);
    if (isShow) {
        Open();
        return;
    }
    Close();
    // Taken out before it runs, so a callback that closes the view again cannot run itself twice.
    if (std::function<void()> callBack = std::exchange(CloseCallBack, nullptr)) callBack();
}

Tween::TweenBase* UIBase::GetTweenByGroup(int group) const {
    for (Tween::TweenBase* tween : GetGameObject()->GetComponentsInChildren<Tween::TweenBase>())
        if (tween->TriggerGroup == group) return tween;
    return nullptr;
}

void UIBase::CheckObjDic(umbra::Transform* tran) {
    if (tran) IndexTree(tran);
}

void UIBase::IndexTree(umbra::Transform* tran) {
    // A parent is entered before its children, so a descendant with the root's name takes over
    // that entry.
    objDic[tran->GetGameObject()->Name()] = tran;
    for (umbra::Transform* child : tran->Children())
        IndexTree(child);
}
