/*
 * Binds a button to one action preceded by the click sound.
 */
#include "game/ui/view/GameToolButton.h"

#include "engine/core/Log.h"
#include "game/services/SoundManager.h"

namespace GameTool {

umbra::Button* SetBtnFunc(umbra::Button* btn, std::function<void()> events) {
    if (!btn) {
        umbra::log::Error("SetBtnFunc: there is no button to bind");
        return nullptr;
    }
    // Binding a button again therefore replaces its action instead of running both on one press.
    btn->onClick.RemoveAllListeners();
    btn->onClick.AddListener([events = std::move(events)] {
        SoundManager::getInstance().PlaySound(SoundName::Click);
        if (events) events();
    });
    return btn;
}

} // namespace GameTool
