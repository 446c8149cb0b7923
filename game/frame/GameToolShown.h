#pragma once
// The show, hide and write helpers of the game's tool namespace, below the views because the play code
// shows and hides its own objects with them too.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

#include <string>

namespace GameTool {

// Views and templates may lack a child (logged once when they are made); showing, hiding or writing
// what is not there is then nothing to do, not a fault.
inline void SetShown(umbra::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

inline void SetShown(const umbra::Component* component, bool shown) {
    if (component) component->GetGameObject()->SetActive(shown);
}

template <class T> void SetShown(const umbra::Ref<T>& object, bool shown) {
    SetShown(object.Get(), shown);
}

inline void SetText(const umbra::Ref<umbra::Text>& label, std::string text) {
    if (umbra::Text* t = label.Get()) t->text = std::move(text);
}

} // namespace GameTool
