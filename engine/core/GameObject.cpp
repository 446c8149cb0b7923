/*
 * Builds game objects and keeps the component list each one owns. The constructor puts a transform
 * in slot 0, and transform_ is a plain pointer into that list. Activity changes and newly appended
 * components are stored here first and then reported to the current Engine. Attaching another
 * transform swaps it into slot 0 instead of appending it.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace umbra {

// Fills slot 0 directly because Attach copies from transform_, which is still null here.
GameObject::GameObject(std::string name) {
    SetName(std::move(name));
    auto transform = std::make_unique<Transform>();
    transform->gameObject_ = this;
    transform_ = transform.get();
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() {
    // Later components may refer to earlier ones (a collider to its transform), so they go first.
    while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    Engine& engine = Engine::Current();
    GameObject* object =
        engine.CreateGameObject(std::move(name), parent ? parent->GetGameObject()->GetScene() : nullptr);
    if (parent) object->GetTransform()->SetParent(parent, false);
    return object;
}

void GameObject::SetActive(bool active) {
    // Setting the same value again stops here, so the Engine hears only of real changes.
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Engine::Current().OnActiveChanged(this);
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    if (auto* transform = dynamic_cast<Transform*>(raw)) {
        // A specialised transform (an interface rectangle) takes the place of the plain one.
        transform->localPosition_ = transform_->localPosition_;
        transform->localRotation_ = transform_->localRotation_;
        transform->localScale_ = transform_->localScale_;
        transform->parent_ = transform_->parent_;
        transform->children_ = std::move(transform_->children_);
        for (Transform* child : transform->children_) child->parent_ = transform;
        // Replacing in place keeps the object's position among its siblings.
        if (transform->parent_) std::replace(transform->parent_->children_.begin(), transform->parent_->children_.end(), transform_, transform);
        // This assignment destroys the old transform, so everything taken from it, and every
        // pointer to it in parent and children, must be dealt with above.
        components_[0] = std::move(component);
        transform_ = transform;
        // The children's caches were taken from the transform being replaced.
        transform->MarkSubtreeStale();
        return raw;
    }
    components_.push_back(std::move(component));
    Engine::Current().OnComponentAttached(raw);
    return raw;
}

std::unique_ptr<Component> GameObject::Detach(Component* component) {
    auto it = std::find_if(components_.begin(), components_.end(), [&](const auto& c) { return c.get() == component; });
    if (it == components_.end()) return nullptr;
    // Ownership moves out first; erasing the slot would otherwise destroy the component.
    std::unique_ptr<Component> owned = std::move(*it);
    components_.erase(it);
    return owned;
}

} // namespace umbra
