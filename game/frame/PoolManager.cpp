/*
 * Keeps despawned objects in queues by name and hands them out again. Spawn asks TakeIdle for a
 * waiting object, copies a template only when there is none, and passes either one to Place;
 * Despawn files the object under the key that Place wrote. The root objects are made on first use
 * and again whenever their handles read empty.
 */
#include "game/frame/PoolManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

UMBRA_COMPONENT(PoolItem) { r.Base<umbra::Behaviour>().Field("key", &PoolItem::key); }

namespace {

umbra::Ref<umbra::GameObject> managerRoot, itemRoot, queueRoot;

[[maybe_unused]] const bool forgottenWithEachRun =
    umbra::ProcessState::Register("the object pools", umbra::ResetAt::StartAndEnd, [] {
        PoolManager::listPool.clear();
        managerRoot = itemRoot = queueRoot = nullptr;
    });

// The handle is filled by reference, so later calls return the same child until it is destroyed.
umbra::GameObject* EnsureChild(umbra::Ref<umbra::GameObject>& handle, const char* name) {
    if (!handle) handle = umbra::GameObject::Create(name, PoolManager::poolManagerRoot()->GetTransform());
    return handle.Get();
}

} // namespace

umbra::GameObject* PoolManager::poolManagerRoot() {
    if (!managerRoot) {
        managerRoot = umbra::GameObject::Create("PoolManagerRoot");
        umbra::Engine::Current().DontDestroyOnLoad(managerRoot.Get());
    }
    return managerRoot.Get();
}

umbra::GameObject* PoolManager::poolItemRoot() { return EnsureChild(itemRoot, "PoolItemRoot"); }

umbra::GameObject* PoolManager::queueItemRoot() { return EnsureChild(queueRoot, "QueueItemRoot"); }

PoolItem* PoolManager::TakeIdle(const std::string& name) {
    auto& idle = listPool[name];
    // Objects destroyed with a scene while in use never come back; skip any handle that went stale.
    while (!idle.empty())
        if (PoolItem* item = idle.PopFront().Get()) return item;
    return nullptr;
}

void PoolManager::Place(PoolItem* item, const std::string& name, const umbra::Vector3& position,
                        umbra::Transform* parent) {
    // Written at every spawn, because Despawn picks the queue by this key.
    item->key = name;
    item->idle = false;
    umbra::Transform* t = item->GetTransform();
    t->SetParent(parent ? parent : queueItemRoot()->GetTransform(), true);
    t->SetPosition(position);
    // A reused object may still carry the scale of its last use.
    t->SetLocalScale({1, 1, 1});
    // Activated last, so that code run by the activation finds the key, parent, position and scale
    // already set.
    item->GetGameObject()->SetActive(true);
}

void PoolManager::Despawn(umbra::GameObject* object) {
    PoolItem* item = object ? object->GetComponent<PoolItem>() : nullptr;
    if (!item) return;
    if (item->idle) {
        umbra::log::Warning("PoolManager::Despawn: '" + object->Name() + "' is already in the pool '" + item->key + "'");
        return;
    }
    item->idle = true;
    object->GetTransform()->SetParent(poolItemRoot()->GetTransform(), true);
    listPool[item->key].PushBack(item);
    object->SetActive(false);
}
