// How objects enter the live world and wake: creation, cloning, placement, moves between scenes, and the
// Awake, OnEnable and OnDisable that follow what is active.
#include "engine/core/Engine.h"

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTree.h"
#include "engine/core/RunGuarded.h"
#include "engine/core/TemplateIO.h"

namespace umbra {
namespace {

// Unregistered behaviour types (a test's own, say) are walked for every frame hook.
FrameHookSet FrameHooksOfType(const Behaviour& behaviour) {
    // The lookup goes by the behaviour's registered type; a null result means the type was never
    // registered.
    const ComponentType* type = ComponentRegistry::Of(behaviour);
    return type ? type->frameHooks : AllFrameHooks;
}

} // namespace

// The move comes before the refresh, because the refresh runs hooks only for objects whose scene
// is live and so must see the new scene. An object left without a parent stays in the scene it was
// in.
void Engine::OnParentChanged(GameObject* object) {
    Transform* parent = object->GetTransform()->Parent();
    if (parent && parent->GetGameObject()->GetScene() != object->GetScene())
        MoveTree(object, parent->GetGameObject()->GetScene());
    RefreshActivation(object);
}

void Engine::OnActiveChanged(GameObject* object) { RefreshActivation(object); }

// Outside a live scene the behaviour gets no hook here; it wakes later, when RefreshActivation
// walks its object in a live scene.
void Engine::OnComponentAttached(Component* component) {
    if (auto* behaviour = dynamic_cast<Behaviour*>(component)) {
        GameObject* object = component->GetGameObject();
        if (object->GetScene() && object->GetScene()->IsLive())
            RefreshBehaviour(behaviour, object->ActiveInHierarchy());
    }
}

void Engine::OnEnabledChanged(Behaviour* behaviour) {
    GameObject* object = behaviour->GetGameObject();
    if (object->GetScene() && object->GetScene()->IsLive())
        RefreshBehaviour(behaviour, object->ActiveInHierarchy());
}

// The scene argument counts only when there is no parent; a null scene then means the active one.
void Engine::Place(GameObject* root, Scene* scene, Transform* parent) {
    if (parent) {
        // Local placement is kept: the template's root placement becomes relative to the parent.
        root->GetTransform()->SetParent(parent, false);
    } else {
        MoveTree(root, scene ? scene : active_);
        RefreshActivation(root);
    }
}

// Recomputes the active state of a whole tree and brings its behaviours in line. The list holds
// parents before children, so a parent's flag is fresh when its child reads it: with an inactive
// root and a child whose own flag is true, the root becomes false first and the child gets true &&
// false, which is false.
void Engine::RefreshActivation(GameObject* root) {
    WalkLease lease(*this);
    WalkScratch& scratch = lease.lists;
    SubtreeInto(root, scratch.objects, scratch.stack);
    for (const Ref<GameObject>& ref : scratch.objects) {
        GameObject* object = ref.Get();
        // A hook run earlier in this walk may have destroyed the object, which leaves the
        // reference empty.
        if (!object) continue;
        Transform* parent = object->GetTransform()->Parent();
        bool parentActive = !parent || parent->GetGameObject()->ActiveInHierarchy();
        // The flag is kept up to date outside live scenes too; only the hooks are held back there.
        object->activeInHierarchy_ = object->activeSelf_ && parentActive;
        bool live = object->GetScene() && object->GetScene()->IsLive() && !object->IsDestroying();
        if (!live) continue;
        BehavioursInto(object, scratch.behaviours);
        // The active state is read anew for each behaviour, so a hook that switches the object off
        // counts for the behaviours after it.
        for (const Ref<Behaviour>& behaviour : scratch.behaviours)
            if (Behaviour* b = behaviour.Get()) RefreshBehaviour(b, object->ActiveInHierarchy());
    }
}

// Compares the wanted state with what was already delivered, so a repeated call with nothing
// changed runs no hook. Awake runs once in a lifetime, and OnEnable and OnDisable alternate. Awake
// needs only an active object: a disabled behaviour still gets it.
void Engine::RefreshBehaviour(Behaviour* b, bool objectActive) {
    if (b->IsDestroying()) return;
    if (objectActive && !b->awakeDelivered_) {
        // Set before the hook runs, so a refresh triggered from inside Awake cannot deliver it
        // again.
        b->awakeDelivered_ = true;
        walks_.Add(b, FrameHooksOfType(*b));
        RunHook(*b, "Awake", [b] { b->Awake(); });
    }
    // Read after Awake, so a behaviour that disables itself there gets no OnEnable.
    bool shouldBeEnabled = objectActive && b->enabled_;
    if (shouldBeEnabled && !b->enableDelivered_) {
        b->enableDelivered_ = true;
        if (!b->started_) startQueue_.emplace_back(b);
        RunHook(*b, "OnEnable", [b] { b->OnEnable(); });
    } else if (!shouldBeEnabled && b->enableDelivered_) {
        b->enableDelivered_ = false;
        RunHook(*b, "OnDisable", [b] { b->OnDisable(); });
    }
    // Routines depend on the object, not on the behaviour: disabling only the behaviour leaves
    // them running.
    if (!objectActive) routines_.StopAll(b);
}

GameObject* Engine::CreateGameObject(std::string name, Scene* scene) {
    Scene* target = scene ? scene : active_;
    auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    // Taken before the move, since the scene owns the object afterwards.
    GameObject* raw = object.get();
    target->Adopt(std::move(object));
    // A new object has no parent, so its own flag decides alone.
    raw->activeInHierarchy_ = raw->activeSelf_;
    return raw;
}

// Hands each object of the tree from its old scene to the new one. It runs no hooks and leaves the
// active flags alone; a caller that needs them updated refreshes afterwards.
void Engine::MoveTree(GameObject* root, Scene* to) {
    // A tree lives in one scene, so a move within its own scene (most re-parenting) has nothing to do.
    if (root->GetScene() == to) return;
    WalkLease lease(*this);
    SubtreeInto(root, lease.lists.objects, lease.lists.stack);
    for (const Ref<GameObject>& ref : lease.lists.objects) {
        GameObject* object = ref.Get();
        if (object->GetScene() == to) continue;
        to->Adopt(object->GetScene()->Release(object));
    }
}

// The copy is named before Place wakes it, so its hooks see the final name. Copying a copy adds
// the suffix again: "Crate(Clone)(Clone)".
GameObject* Engine::Instantiate(const GameObject* original, Transform* parent) {
    if (!original) {
        log::Error("Instantiate: the original object is absent");
        return nullptr;
    }
    GameObject* copy = templates::Clone(original);
    copy->SetName(original->Name() + "(Clone)");
    Place(copy, active_, parent);
    return copy;
}

GameObject* Engine::Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                                Transform* parent) {
    // The other overload logs the error and returns null.
    if (!original) return Instantiate(original, parent);
    GameObject* copy = templates::Clone(original);
    copy->SetName(original->Name() + "(Clone)");
    // Placed before it wakes, so its creation hooks already see where it stands.
    Transform* t = copy->GetTransform();
    // Position and rotation are given in world space but stored relative to the parent. With an
    // unrotated, unscaled parent at (10, 0, 0), a position of (12, 0, 0) becomes (2, 0, 0).
    t->SetLocalPosition(parent ? parent->InverseTransformPoint(position) : position);
    t->SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * rotation : rotation);
    Place(copy, active_, parent);
    return copy;
}

} // namespace umbra
