/*
 * Recycles game objects by name: TakeIdle draws the longest-waiting one, Place readies and
 * activates it, and Despawn queues it again. A PoolItem's idle flag, its key, its active state and
 * its place in listPool have to agree, and CheckPools reports where they do not. The holding roots
 * are made on first use, under a parent that is kept across scene loads. Pools and roots are
 * forgotten when an engine starts or ends.
 */
#include "game/frame/PoolManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Invariants.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/tween/Tweens.h"

UMBRA_COMPONENT(PoolItem) { r.Base<umbra::Behaviour>().Field("key", &PoolItem::key); }

namespace {

umbra::Ref<umbra::GameObject> managerRoot, itemRoot, queueRoot;

[[maybe_unused]] const bool forgottenWithEachRun =
    umbra::ProcessState::Register("the object pools", umbra::ResetAt::StartAndEnd, [] {
        PoolManager::listPool.clear();
        managerRoot = itemRoot = queueRoot = nullptr;
    });

std::string Quoted(const PoolItem& item) {
    return "'" + item.GetGameObject()->Name() + "'";
}

// An object is either in use or waiting in its pool, never both: a second hand-out of one in use would
// give two guards one body.
void CheckPools(umbra::InvariantReport& report) {
    std::map<const PoolItem*, int> waiting;
    for (const auto& [key, queue] : PoolManager::listPool)
        queue.ForEach([&](const PoolItem* item) {
            // Tested for exactly 2, so an object queued three times is still reported once.
            if (++waiting[item] == 2) report.Broken(Quoted(*item) + " waits in the pools more than once");
            if (!item->idle) report.Broken(Quoted(*item) + " waits in the pool '" + key + "' while in use");
            if (item->key != key)
                report.Broken(Quoted(*item) + " of the pool '" + item->key + "' waits in the pool '" + key +
                              "'");
            if (item->GetGameObject()->ActiveSelf())
                report.Broken(Quoted(*item) + " waits in the pool '" + key + "' while active");
        });
    if (!umbra::Engine::Exists()) return;
    for (const PoolItem* item : umbra::Engine::Current().FindObjectsOfType<PoolItem>(true))
        if (item->idle && !waiting.contains(item))
            report.Broken(Quoted(*item) + " is idle but waits in no pool, so it is never given out again");
}

[[maybe_unused]] const bool poolsChecked = umbra::invariants::Register(CheckPools);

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

// The object returned has left its queue but keeps its idle flag until Place clears it; a pool
// check between the two would report it.
PoolItem* PoolManager::TakeIdle(const std::string& name) {
    // A name not seen before gets an empty queue here, which leads to the null result below.
    auto& idle = listPool[name];
    // Objects destroyed with a scene while in use never come back; skip any handle that went stale.
    while (!idle.empty())
        if (PoolItem* item = idle.PopFront().Get()) return item;
    return nullptr;
}

void PoolManager::Place(PoolItem* item, const std::string& name, const umbra::Vector3& position,
                        umbra::Transform* parent) {
    item->key = name;
    item->idle = false;
    umbra::Transform* t = item->GetTransform();
    // The parent changes first, so the position, rotation and scale set next replace whatever the
    // object brought along from its last use. Scale goes back to one rather than to a value kept
    // from the template, so a caller wanting another size has to set it after this.
    t->SetParent(parent ? parent : queueItemRoot()->GetTransform(), true);
    t->SetPosition(position);
    t->SetRotation(item->templateRotation);
    t->SetLocalScale({1, 1, 1});
    item->GetGameObject()->SetActive(true);
}

void PoolManager::Despawn(umbra::GameObject* object) {
    PoolItem* item = object ? object->GetComponent<PoolItem>() : nullptr;
    if (!item) return;
    if (item->idle) {
        umbra::log::Warning("PoolManager::Despawn: '" + object->Name() + "' is already in the pool '" + item->key + "'");
        return;
    }
    // Set before the object is moved and deactivated, so a despawn of the same object from one of
    // its disable hooks stops at the check above instead of queueing it twice.
    item->idle = true;
    // A turn still under way would go on turning the object in the pool, and on into its next use.
    umbra::Tweens::KillAll(object->GetTransform());
    object->GetTransform()->SetParent(poolItemRoot()->GetTransform(), true);
    // The key is the name Place last gave the object, so it returns to the pool it was spawned
    // from.
    listPool[item->key].PushBack(item);
    object->SetActive(false);
}
