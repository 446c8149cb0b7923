#pragma once
// Loads each view class once, keeps it for the rest of the run, shows and hides it, and stacks open
// views by giving each newly opened one a canvas sorting order above all the others.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/frame/GameConfig.h"
#include "game/frame/ResourcesManager.h"
#include "game/frame/SingleBase.h"
#include "game/ui/view/UIBase.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class UIManager : public SingleBase<UIManager> {
public:
    /// Sorting order of a max-layer view.
    static constexpr int MaxLayerOrder = 9999;
    /// How far above the highest open view a newly opened view is ordered.
    static constexpr int OrderStep = 50;

    /// Registered name of a view class → the loaded instance of that class.
    std::map<std::string, umbra::Ref<UIBase>> dicView;
    /// Every loaded view in load order.
    std::vector<umbra::Ref<UIBase>> listView;
    /// Starting value of the top-order search.
    int baseOrder = 0;

    /// Loads the view of class T if needed, orders it above the open views and shows it; nullptr when
    /// its template cannot be loaded.
    template <class T>
    T* Open() {
        return dynamic_cast<T*>(Open(umbra::RegisteredName<T>()));
    }
    /// Hides the view of class T, then runs CallBack; nothing (not even CallBack) for a class never loaded.
    template <class T>
    void Close(std::function<void()> CallBack = nullptr) {
        if (T* view = GetView<T>()) CloseView(view, std::move(CallBack));
    }
    /// The loaded instance of class T; nullptr when never loaded.
    template <class T>
    T* GetView() const {
        auto it = dicView.find(umbra::RegisteredName<T>());
        return it == dicView.end() ? nullptr : dynamic_cast<T*>(it->second.Get());
    }
    /// Makes and registers a new instance of class T under parent (the view root when none) without
    /// ordering or showing it; nullptr, with the error logged, when its template cannot be loaded.
    template <class T>
    T* LoadView(umbra::Transform* parent) {
        return dynamic_cast<T*>(LoadView(umbra::RegisteredName<T>(), parent));
    }
    /// The same for the view class registered under name; a template whose root carries a view of
    /// another class counts as missing.
    UIBase* LoadView(const std::string& name, umbra::Transform* parent);

    /// The loaded view of the class registered under name while it is open (active in the hierarchy);
    /// nullptr when it is closed or was never loaded.
    UIBase* OpenView(const std::string& name) const;

    /// The highest sorting order among open views, and the view holding it (the first loaded on a tie).
    int GetMaxOrder(UIBase*& view) const;
    /// Hides every loaded view but the main screen, hidden ones included (their Close runs again).
    void OnCloseAll();

    umbra::Transform* UIRoot() const { return uiRoot.Get(); }
    umbra::Camera* UiCamera() const { return uiCamera.Get(); }
    void SetUIRoot(umbra::Transform* root) { uiRoot = root; }
    void SetUICamera(umbra::Camera* camera) { uiCamera = camera; }

private:
    /// The template's view when its root carries the view class registered under name.
    static UIBase* ViewTemplate(const std::string& name);
    umbra::GameObject* Instantiate(const umbra::GameObject* original, umbra::Transform* parent);
    bool Register(const std::string& name, umbra::GameObject* copy, UIBase* view);
    /// Open<T> by the name T registered under. Private: a caller that cannot name a view's class sits
    /// below the view's layer and asks through PlayRequests instead of reaching up by a name.
    UIBase* Open(const std::string& name);
    void OrderAndShow(UIBase* view);
    void CloseView(UIBase* view, std::function<void()> CallBack);

    umbra::Ref<umbra::Transform> uiRoot;
    umbra::Ref<umbra::Camera> uiCamera;
};

// Defined here because closing goes through the manager, which the view base cannot include.
template <class T>
void UIBase::OnBtnCloseClick() {
    Tween::TweenBase* tween = GetTweenByGroup(GameConfig::CloseTweenGroupIndex);
    if (!tween) {
        // Without a close animation the button still closes the view, only without the animation.
        umbra::log::Warning("View '" + ViewName() + "' has no close animation; it closes at once");
        OnCloseTweenEvent<T>();
        return;
    }
    umbra::Ref<UIBase> self = this;
    tween->PlayBackwards([self] {
        if (self) self->OnCloseTweenEvent<T>();
    });
}

template <class T>
void UIBase::OnCloseTweenEvent() {
    UIManager::getInstance().Close<T>();
}
