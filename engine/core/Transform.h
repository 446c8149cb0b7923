#pragma once
// Position, rotation and scale of a game object relative to its parent, and the parent-child tree.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string_view>
#include <vector>

namespace umbra {

class Transform;

/// Told when a watched transform's world placement may have changed (it or an ancestor moved, turned,
/// scaled or was re-parented). Only the first change after the cached placement was last refreshed is
/// told: whoever needs every change reads the world rotation or matrix again after each call.
class TransformWatcher {
public:
    virtual ~TransformWatcher() = default;
    virtual void OnWorldPlacementChanged(Transform& transform) = 0;
};

class Transform : public Component {
public:
    Transform() = default;

    // Local placement, relative to the parent.
    const Vector3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p) {
        localPosition_ = p;
        InvalidateWorld();
    }
    const Quaternion& LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q) {
        localRotation_ = glm::normalize(q);
        InvalidateWorld();
    }
    const Vector3& LocalScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s) {
        localScale_ = s;
        InvalidateWorld();
    }
    Vector3 LocalEulerAngles() const { return math::EulerAngles(localRotation_); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(math::Euler(degrees)); }

    // World placement.
    Vector3 Position() const;
    void SetPosition(const Vector3& world);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& world);
    Vector3 EulerAngles() const { return math::EulerAngles(Rotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(math::Euler(degrees)); }
    /// Scale in world space, ignoring any skew from rotated, non-uniformly scaled parents.
    Vector3 LossyScale() const;

    Vector3 Forward() const { return Rotation() * math::Forward; }
    Vector3 Right() const { return Rotation() * math::Right; }
    Vector3 Up() const { return Rotation() * math::Up; }

    /// Matrix from this transform's local space to world space.
    Matrix4 LocalToWorldMatrix() const;
    Matrix4 WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const { return glm::inverse(Rotation()) * world; }

    /// Turns the forward axis towards a world point.
    void LookAt(const Vector3& worldPoint, const Vector3& up = math::Up);
    /// Rotates by Euler angles in degrees, about local axes.
    void Rotate(const Vector3& degrees) { SetLocalRotation(localRotation_ * math::Euler(degrees)); }
    /// Moves by a world-space offset.
    void Translate(const Vector3& offset) { SetPosition(Position() + offset); }

    // Hierarchy.
    Transform* Parent() const { return parent_; }
    /// Re-parents; with worldPositionStays the world placement is kept, else the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& Children() const { return children_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    /// Finds a descendant by a slash-separated path of names ("Panel/btnStart"); nullptr when absent.
    Transform* Find(std::string_view path) const;
    /// Finds a descendant with the given name at any depth, depth first.
    Transform* FindDeep(std::string_view name) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const Transform* ancestor) const;
    Transform* Root();

    /// Watchers are not owned; each must be removed before it goes away.
    void AddWatcher(TransformWatcher* watcher) { watchers_.push_back(watcher); }
    void RemoveWatcher(TransformWatcher* watcher);

protected:
    /// After a re-parenting, before the hierarchy's activation is refreshed: for transforms whose
    /// placement depends on the parent (interface rectangles).
    virtual void OnParentChanged(Transform* /*oldParent*/, bool /*worldPositionStays*/) {}

private:
    void DetachFromParent();
    // The world placement is cached; a change marks this transform and its descendants stale. A stale
    // transform's descendants are always stale too (a cache is only refreshed after its parent's), so
    // marking stops at the first one already stale.
    void InvalidateWorld() {
        if (!worldStale_) MarkSubtreeStale();
    }
    void MarkSubtreeStale();
    void RefreshWorld() const;

    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    std::vector<TransformWatcher*> watchers_;
    mutable bool worldStale_ = true;
    mutable Matrix4 localToWorld_{1};
    mutable Quaternion rotation_{1, 0, 0, 0};
    mutable Vector3 lossyScale_{1, 1, 1};
    friend class GameObject;
    friend class Engine;
};

} // namespace umbra
