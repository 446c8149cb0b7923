/*
 * World placement is derived on demand from the local values and cached. Setters store a local
 * value and mark the subtree stale; the world getters refresh a stale cache through the parent, so
 * a refresh climbs only as far as the first fresh ancestor. World-space setters convert into the
 * parent's space and store the result locally. The parent pointer and the parent's child list
 * describe one link and change together.
 */
#include "engine/core/Transform.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace umbra {

Transform* Component::GetTransform() const {
    return gameObject_ ? gameObject_->GetTransform() : nullptr;
}

// The flag is set before watchers are told, so one that reads this world placement during the call
// gets the new value. Watchers must not be added or removed during the call, because the list is
// being walked.
void Transform::MarkSubtreeStale() {
    worldStale_ = true;
    for (TransformWatcher* watcher : watchers_)
        watcher->OnWorldPlacementChanged(*this);
    for (Transform* child : children_)
        child->InvalidateWorld();
}

void Transform::RemoveWatcher(TransformWatcher* watcher) {
    std::erase(watchers_, watcher);
}

void Transform::RefreshWorld() const {
    // Scale applies first, then rotation, then translation: with scale 2, no rotation and position
    // (5, 0, 0), the local point (1, 0, 0) lands at (7, 0, 0) in the parent's space.
    Matrix4 local = glm::translate(Matrix4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(Matrix4(1), localScale_);
    localToWorld_ = parent_ ? parent_->LocalToWorldMatrix() * local : local;
    rotation_ = parent_ ? glm::normalize(parent_->Rotation() * localRotation_) : localRotation_;
    lossyScale_ = parent_ ? parent_->LossyScale() * localScale_ : localScale_;
    worldStale_ = false;
}

Matrix4 Transform::LocalToWorldMatrix() const {
    if (worldStale_) RefreshWorld();
    return localToWorld_;
}

Vector3 Transform::Position() const {
    return parent_ ? Vector3(LocalToWorldMatrix()[3]) : localPosition_;
}

void Transform::SetPosition(const Vector3& world) {
    localPosition_ = parent_ ? Vector3(parent_->WorldToLocalMatrix() * glm::vec4(world, 1)) : world;
    InvalidateWorld();
}

Quaternion Transform::Rotation() const {
    if (worldStale_) RefreshWorld();
    return rotation_;
}

void Transform::SetRotation(const Quaternion& world) {
    // World rotation is parent * local, so the parent's inverse has to stand on the left to leave
    // the local part.
    SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * world : world);
}

Vector3 Transform::LossyScale() const {
    if (worldStale_) RefreshWorld();
    return lossyScale_;
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    return Vector3(LocalToWorldMatrix() * glm::vec4(local, 1));
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    return Vector3(WorldToLocalMatrix() * glm::vec4(world, 1));
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& up) {
    Vector3 direction = worldPoint - Position();
    if (glm::dot(direction, direction) < 1e-12f) return;
    SetRotation(math::LookRotation(direction, up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && (parent == this || parent->IsChildOf(this))) {
        log::Error("Transform::SetParent: '" + GetGameObject()->Name() +
                   "' cannot become a child of itself or of its own descendant; the parent is unchanged");
        return;
    }
    // Read before the links change; afterwards these getters would answer for the new parent.
    Vector3 worldPosition = Position();
    Quaternion worldRotation = Rotation();
    Vector3 worldScale = LossyScale();
    Transform* oldParent = parent_;
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    InvalidateWorld();
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        // The sign is applied apart from the size: world 6 under parent -2 gives 6 / 2 * -1 = -3.
        // A parent axis of zero gives local 0 instead of a division by zero.
        Vector3 parentScale = parent_ ? parent_->LossyScale() : Vector3(1);
        SetLocalScale(worldScale / glm::max(glm::abs(parentScale), Vector3(1e-12f)) * glm::sign(parentScale));
    }
    OnParentChanged(oldParent, worldPositionStays);
    Engine::Current().OnParentChanged(GetGameObject());
}

// Keeps the local values, so the world placement may jump, and unlike SetParent tells neither
// OnParentChanged nor the engine.
void Transform::DetachFromParent() {
    if (parent_) std::erase(parent_->children_, this);
    parent_ = nullptr;
    InvalidateWorld();
}

Transform* Transform::GetChild(int index) const {
    return index >= 0 && index < ChildCount() ? children_[index] : nullptr;
}

// Takes the first child of that name at each level and does not go back to try a namesake. An
// empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (Transform* child : current->children_)
            if (child->GetGameObject()->Name() == name) {
                next = child;
                break;
            }
        current = next;
    }
    return const_cast<Transform*>(current);
}

Transform* Transform::FindDeep(std::string_view name) const {
    for (Transform* child : children_) {
        if (child->GetGameObject()->Name() == name) return child;
        if (Transform* found = child->FindDeep(name)) return found;
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

// The index counts after removal: in A, B, C, moving A to 1 gives B, A, C. SetAsLastSibling relies
// on the clamp.
void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    std::erase(siblings, this);
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

// A transform counts as a child of itself; a null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

} // namespace umbra
