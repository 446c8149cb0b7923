#pragma once
// A scene behaviour that is a process-wide singleton: found in the scene or created on demand and, by
// default, kept across scene loads. Duplicates destroy themselves when they wake. The instance is held
// by a handle, so it reads absent once its object is gone, with the engine that owned it at the latest.
#include "engine/core/Engine.h"
#include "engine/core/TypeName.h"
#include "game/frame/DebugTools.h"
#include "game/frame/MonoBase.h"

#include <mutex>

template <class T>
class SingletonMono : public MonoBase {
public:
    /// When true the instance's object survives scene loads; templates may set it per object.
    bool isDontDestroy = true;

    /// The one instance of T, found or created as needed.
    static T* Instance() {
        std::lock_guard lock(_lock());
        if (T* existing = _instance.Get()) return existing;
        umbra::Engine& engine = umbra::Engine::Current();
        _instance = engine.FindObjectOfType<T>();
        if (engine.FindObjectsOfType<T>().size() > 1) {
            DebugTools::Log("[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                            "Reopening the scene might fix it.");
            return _instance.Get();
        }
        if (!_instance) {
            umbra::GameObject* object = umbra::GameObject::Create();
            _instance = object->AddComponent<T>();
            object->SetName("(singleton) " + umbra::TypeNameOf<T>());
            DebugTools::Log("[Singleton] An instance of " + umbra::TypeNameOf<T>() + " is needed in the scene, so '" +
                            object->Name() + "' was created with DontDestroyOnLoad.");
        } else {
            DebugTools::Log("[Singleton] Using instance already created: " + _instance->GetGameObject()->Name());
        }
        return _instance.Get();
    }

    void Awake() override {
        T* self = GetGameObject()->template GetComponent<T>();
        if (!_instance) {
            _instance = self;
            if (isDontDestroy) umbra::Engine::Current().DontDestroyOnLoad(GetGameObject());
        } else if (_instance.Get() != self) {
            umbra::Engine::Current().Destroy(GetGameObject());
        }
    }

protected:
    SingletonMono() = default;
    static inline umbra::Ref<T> _instance;

private:
    // Not a promise of thread safety: the scene search and the handle behind it are main-thread only. The
    // lock marks the find-or-create as one step per class, and it is recursive because T's Awake, run from
    // inside that step, may read Instance again; uncontended, it costs next to nothing.
    static std::recursive_mutex& _lock() {
        static std::recursive_mutex lock;
        return lock;
    }
};
