#pragma once
// A piece of behaviour or data attached to one game object; owned by that object.
#include "engine/core/Object.h"

namespace umbra {

class GameObject;
class Transform;

class Component : public Object {
public:
    GameObject* GetGameObject() const { return gameObject_; }
    Transform* GetTransform() const;

    template <class T>
    T* GetComponent() const;

protected:
    Component() = default;

private:
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
};

} // namespace umbra
