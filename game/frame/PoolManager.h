#pragma once
// Reuses short-lived objects (guards, sectors, markers, effects) instead of creating and destroying them.
// Idle objects wait deactivated under "PoolItemRoot"; spawned ones default to "QueueItemRoot". An object
// taken from the pool is placed as a fresh copy of its template would be, whatever its last use left.
#include "engine/core/Engine.h"
#include "game/frame/IdleQueue.h"
#include "game/frame/PoolItem.h"
#include "game/frame/ResourcesManager.h"

#include <map>
#include <stdexcept>
#include <string>

class PoolManager {
public:
    static inline std::map<std::string, IdleQueue, std::less<>> listPool;

    /// An active object carrying a T, from the pool `name` or made from the template path + name.
    /// Throws when the template does not exist.
    template <class T>
    static T* Spawn(const std::string& name, const std::string& path, const umbra::Vector3& position,
                    umbra::Transform* parent = nullptr) {
        PoolItem* item = TakeIdle(name);
        T* component = item ? item->GetGameObject()->template GetComponent<T>() : nullptr;
        if (!item) {
            T* original = ResourcesManager::Load<T>(name, path);
            if (!original) throw std::runtime_error("对象池加载不到资源" + name);
            umbra::GameObject* copy = umbra::Engine::Current().Instantiate(original->GetGameObject());
            item = copy->AddComponent<PoolItem>();
            item->templateRotation = copy->GetTransform()->Rotation();
            component = copy->template GetComponent<T>();
        }
        Place(item, name, position, parent);
        return component;
    }

    /// Returns a spawned object to its pool; objects that never came from the pool are left alone.
    static void Despawn(umbra::GameObject* object);

    static umbra::GameObject* poolManagerRoot();
    static umbra::GameObject* poolItemRoot();
    static umbra::GameObject* queueItemRoot();

private:
    static PoolItem* TakeIdle(const std::string& name);
    static void Place(PoolItem* item, const std::string& name, const umbra::Vector3& position,
                      umbra::Transform* parent);
};
