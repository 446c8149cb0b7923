// Destruction: deferred to the end of the frame, then OnDisable for the whole tree, OnDestroy, and the
// objects go, children before parents.
#include "engine/core/Engine.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTree.h"
#include "engine/core/RunGuarded.h"

namespace umbra {

// Only marks and queues; hooks and deletion wait for FlushDestroys. A second call for the same
// object does nothing.
void Engine::Destroy(Object* object) {
    if (!object || object->IsDestroying()) return;
    if (dynamic_cast<Transform*>(object)) {
        log::Error("A transform cannot be destroyed on its own; destroy its game object instead");
        return;
    }
    object->MarkDestroying();
    // Descendants are marked at once but only the root is queued. A later Destroy of a child
    // therefore returns early, and the child goes with its root.
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        WalkLease lease(*this);
        SubtreeInto(go, lease.lists.objects, lease.lists.stack);
        for (const Ref<GameObject>& ref : lease.lists.objects)
            ref->MarkDestroying();
    }
    pendingDestroy_.emplace_back(object);
}

// Skips the marked check, so an object already queued by Destroy goes at once; its queue entry is
// then empty and the flush passes over it.
void Engine::DestroyImmediate(GameObject* object) {
    if (object) DestroyNow(object);
}

void Engine::FlushDestroys() {
    // Destroy hooks may destroy more objects; those go in the same flush.
    while (!pendingDestroy_.empty()) {
        WalkLease lease(*this);
        std::vector<Ref<Object>>& batch = lease.lists.destroying;
        batch.clear();
        // Emptying the queue first lets hooks append to it while this batch is walked; the outer
        // loop picks those up in its next round.
        batch.swap(pendingDestroy_);
        for (const Ref<Object>& ref : batch) {
            Object* object = ref.Get();
            // Already gone, for instance along with a parent earlier in the batch.
            if (!object) continue;
            if (auto* go = dynamic_cast<GameObject*>(object))
                DestroyNow(go);
            else
                DestroyComponentNow(static_cast<Component*>(object));
        }
    }
}

// Works in three passes over the tree: OnDisable everywhere, then OnDestroy, then deletion. An
// OnDestroy hook can thus still reach the other objects of its tree, which have all been through
// the disable pass.
void Engine::DestroyNow(GameObject* root) {
    // Cut loose first, so a parent that survives keeps no child that is about to be deleted.
    root->GetTransform()->DetachFromParent();
    WalkLease lease(*this);
    std::vector<Ref<GameObject>>& tree = lease.lists.objects;
    std::vector<Ref<Behaviour>>& behaviours = lease.lists.behaviours;
    SubtreeInto(root, tree, lease.lists.stack);
    for (const Ref<GameObject>& ref : tree) {
        if (!ref) continue;
        ref->MarkDestroying();
        BehavioursInto(ref.Get(), behaviours);
        for (const Ref<Behaviour>& b : behaviours)
            if (b && b->enableDelivered_) {
                // Cleared before the call, so a refresh from inside the hook does not run
                // OnDisable twice.
                b->enableDelivered_ = false;
                RunHook(*b.Get(), "OnDisable", [&] { b->OnDisable(); });
            }
    }
    for (const Ref<GameObject>& ref : tree) {
        if (!ref) continue;
        BehavioursInto(ref.Get(), behaviours);
        for (const Ref<Behaviour>& b : behaviours) {
            if (!b) continue;
            routines_.StopAll(b.Get());
            // A behaviour that never woke gets no OnDestroy either.
            if (b->awakeDelivered_) RunHook(*b.Get(), "OnDestroy", [&] { b->OnDestroy(); });
        }
        TellServicesDestroying(*ref);
    }
    // Children go before their parents so no transform ever points at a deleted parent.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* object = it->Get();
        if (!object) continue;
        for (const auto& component : object->Components())
            if (auto* b = dynamic_cast<Behaviour*>(component.get())) walks_.Remove(b);
        // Release gives up ownership and the result is dropped, which deletes the object and its
        // components. Its behaviours must have left the walks by then.
        object->GetScene()->Release(object);
    }
}

// The same order as for a tree, for one component whose object lives on.
void Engine::DestroyComponentNow(Component* component) {
    GameObject* object = component->GetGameObject();
    if (auto* b = dynamic_cast<Behaviour*>(component)) {
        if (b->enableDelivered_) {
            b->enableDelivered_ = false;
            RunHook(*b, "OnDisable", [b] { b->OnDisable(); });
        }
        routines_.StopAll(b);
        if (b->awakeDelivered_) RunHook(*b, "OnDestroy", [b] { b->OnDestroy(); });
        walks_.Remove(b);
    }
    // Detach returns the owning pointer; dropping it deletes the component.
    object->Detach(component);
}

} // namespace umbra
