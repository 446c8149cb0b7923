#include "game/ui/view/UIManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <typeinfo>

UIBase* UIManager::Open(const std::string& name) {
    auto loaded = dicView.find(name);
    UIBase* view = loaded == dicView.end() ? nullptr : loaded->second.Get();
    if (!view) view = LoadView(name, uiRoot.Get());
    if (view) OrderAndShow(view);
    return view;
}

UIBase* UIManager::LoadView(const std::string& name, umbra::Transform* parent) {
    UIBase* original = ViewTemplate(name);
    umbra::GameObject* copy = original ? Instantiate(original->GetGameObject(), parent) : nullptr;
    UIBase* view = copy ? copy->GetComponent<UIBase>() : nullptr;
    return Register(name, copy, view) ? view : nullptr;
}

UIBase* UIManager::ViewTemplate(const std::string& name) {
    if (name.empty()) return nullptr;
    UIBase* original = ResourcesManager::Load<UIBase>(name, GameConfig::UIViewPath);
    const umbra::ComponentType* type = original ? umbra::ComponentRegistry::Of(*original) : nullptr;
    // Under another class's name the copy would be filed under the wrong key and cast to the wrong class.
    return type && type->name == name ? original : nullptr;
}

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

UIBase* UIManager::OpenView(const std::string& name) const {
    auto it = dicView.find(name);
    UIBase* view = it == dicView.end() ? nullptr : it->second.Get();
    return view && view->GetGameObject()->ActiveInHierarchy() ? view : nullptr;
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
