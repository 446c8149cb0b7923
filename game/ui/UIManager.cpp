#include "game/ui/UIManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <typeinfo>

umbra::GameObject* UIManager::Instantiate(const umbra::GameObject* original, umbra::Transform* parent) {
    return umbra::Engine::Current().Instantiate(original, parent ? parent : UIRoot());
}

bool UIManager::Register(const std::string& name, umbra::GameObject* copy, UIBase* view) {
    if (!view) {
        // A template whose root is not this view class counts as missing, and its copy must not linger.
        if (copy) umbra::Engine::Current().Destroy(copy);
        umbra::log::Error("找不到资源文件错误！！！资源名：" + name);
        return false;
    }
    if (umbra::Canvas* canvas = view->Canvas.Get()) canvas->worldCamera = uiCamera;
    copy->GetTransform()->SetLocalScale({1, 1, 1});
    copy->GetTransform()->SetLocalPosition({0, 0, 0});
    dicView[name] = view;
    listView.emplace_back(view);
    return true;
}

void UIManager::OrderAndShow(UIBase* view) {
    if (umbra::Canvas* canvas = view->Canvas.Get()) {
        int order = MaxLayerOrder;
        if (!view->isMaxLayer) {
            UIBase* top = nullptr;
            int max = GetMaxOrder(top);
            // Reopening the topmost view keeps its place instead of climbing on every call.
            order = top && typeid(*top) == typeid(*view) ? max : max + OrderStep;
        }
        canvas->sortingOrder = order;
    }
    view->Show(true);
}

void UIManager::CloseView(UIBase* view, std::function<void()> CallBack) {
    view->CloseCallBack = std::move(CallBack);
    view->Show(false);
}

int UIManager::GetMaxOrder(UIBase*& view) const {
    int max = baseOrder;
    view = nullptr;
    for (const umbra::Ref<UIBase>& entry : listView) {
        UIBase* candidate = entry.Get();
        if (!candidate || !candidate->Canvas || !candidate->GetGameObject()->ActiveSelf()) continue;
        if (candidate->Canvas->sortingOrder > max) {
            max = candidate->Canvas->sortingOrder;
            view = candidate;
        }
    }
    return max;
}

void UIManager::OnCloseAll() {
    // A copy: a view's Close may open another view, which would grow the list under the walk.
    std::vector<umbra::Ref<UIBase>> views = listView;
    for (const umbra::Ref<UIBase>& entry : views)
        if (UIBase* view = entry.Get(); view && view->ViewName().find("MainUI") == std::string::npos)
            view->Show(false);
}
