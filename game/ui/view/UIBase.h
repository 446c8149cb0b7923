#pragma once
// Base of every view: the moments a view lives through (made, shown, hidden), an index of its children
// by object name, and the one place where a view becomes visible or hidden.
#include "engine/ui/Canvas.h"
#include "game/frame/EventData.h"
#include "game/frame/MonoBase.h"
#include "game/ui/tween/TweenBase.h"

#include <functional>
#include <map>
#include <string>

class UIBase : public MonoBase {
public:
    /// Every object of the view's subtree, root included, by object name.
    std::map<std::string, umbra::Ref<umbra::Transform>> objDic;
    /// One-shot action run after the next close.
    std::function<void()> CloseCallBack;
    /// The canvas on the view's root object; none for a view that is shown without being ordered.
    umbra::Ref<umbra::Canvas> Canvas;
    /// A max-layer view is always ordered at the top layer (set in the view's template).
    bool isMaxLayer = false;

    /// The name of the view's object, taken when the view was made.
    const std::string& ViewName() const { return viewName; }

    /// Shows or hides the view; showing runs Open, hiding runs Close and then the pending CloseCallBack.
    void Show(bool isShow);
    /// Indexes tran and its whole subtree, inactive objects included; a later name replaces an earlier.
    void CheckObjDic(umbra::Transform* tran);
    /// The component T of the indexed object named cName; nullptr when there is no such object or
    /// component.
    template <class T> T* GetChildElement(const std::string& cName) const {
        auto it = objDic.find(cName);
        if (it == objDic.end() || !it->second) return nullptr;
        if constexpr (std::is_same_v<T, umbra::Transform>)
            return it->second.Get();
        else if constexpr (std::is_same_v<T, umbra::GameObject>)
            return it->second->GetGameObject();
        else
            return it->second->template GetComponent<T>();
    }

    /// The first animation of the view's root or its active descendants, depth first, in that group;
    /// nullptr when there is none.
    Tween::TweenBase* GetTweenByGroup(int group) const;
    /// Handler of a close button: plays the view's close animation backwards, then closes the view.
    template <class T> void OnBtnCloseClick();
    /// The close animation's completion: closes the view.
    template <class T> void OnCloseTweenEvent();

    /// Indexes the children; subclasses index first, then look their children up by name.
    virtual void InitView();
    /// The view became active (subscribe to events here).
    virtual void OnActive() {}
    /// The view became inactive (unsubscribe here).
    virtual void OnDisActive() {}
    /// The view was shown.
    virtual void Open() {}
    /// The view was hidden.
    virtual void Close() {}
    /// The player chose another language while the view is active: the texts the view fills in code are
    /// filled again (labels with a LanguageText redraw themselves).
    virtual void RefreshLanguage() {}

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void IndexTree(umbra::Transform* tran);
    void OnLanguageChange(const EventData& data);

    std::string viewName;
};
