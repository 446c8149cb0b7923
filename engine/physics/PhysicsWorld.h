#pragma once
// The physics service: a Box2D world on the ground plane (Box2D x = world x, Box2D y = world z) holding
// every active collider. Before each fixed step it copies moved transforms into the bodies, then steps
// and reports trigger contacts to the behaviours of both objects.
#include "engine/core/EngineService.h"
#include "engine/core/Ray.h"
#include "engine/core/StableList.h"
#include "engine/physics/ColliderBody.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/TriggerOverlaps.h"

#include <box2d/box2d.h>

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace umbra {

class Collider;

/// The footprints of every collider with one tag, for rays that only colliders of that tag may stop:
/// such a ray never visits the others.
struct TagTree {
    std::string tag;
    b2DynamicTree tree;
};

class PhysicsWorld : public EngineService {
public:
    static constexpr ServiceRanks Ranks{.fixedStep = rank::PhysicsStep, .objectDestroying = rank::PhysicsBodies};
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Syncs transforms, steps the world and calls the trigger moments.
    void OnFixedStep(float step) override;
    /// Removes what is left of a dying object's colliders and its trigger pairs.
    void OnObjectDestroying(GameObject& object) override;
    /// Every body belongs to an enabled collider that knows it and, unless its transform has told of
    /// a move not yet taken in, stands and turns where the transform puts it.
    void CheckInvariants(InvariantReport& report) const override;

    /// Copies every collider's current transform and fields into its body. Queries take in moved
    /// transforms by themselves; fields (sizes, trigger flags, tags) wait for this or the fixed step.
    void SyncTransforms();

    /// The nearest collider a ray meets within maxDistance. A level ray (no vertical part) runs through
    /// Box2D and meets only colliders whose height range contains the origin's height; a slanted one
    /// runs the 3D test. Either way colliders containing the origin are passed through, and with
    /// onlyTag given every collider with another tag is.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit,
                 QueryTriggers triggers = QueryTriggers::Ignore, std::string_view onlyTag = {});
    /// For each direction, the distance Raycast finds from origin along it, or maxDistance where it finds
    /// nothing (distances holds one for each direction). What lies within reach of the origin is looked
    /// up once for all the rays, as a guard's vision fan casts one per degree from one point.
    void RaycastFan(const Vector3& origin, std::span<const Vector3> directions, float maxDistance,
                    std::span<float> distances, QueryTriggers triggers = QueryTriggers::Ignore,
                    std::string_view onlyTag = {});
    /// The nearest hit of a 3D ray against the colliders' extruded shapes and the ground planes.
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit,
                 QueryTriggers triggers = QueryTriggers::Ignore, std::string_view onlyTag = {});

    /// Called by colliders as they become active and enabled, or stop being so.
    void Add(Collider* collider);
    void Remove(Collider* collider);
    /// Called by rigidbodies as they come and go: moving and static bodies are sorted out again.
    void RigidbodiesChanged() { rigidbodiesChanged_ = true; }

    /// Colliders in the world.
    size_t ColliderCount() const { return bodies_.Count(); }
    /// What the world last took in for a collider; nullptr when it is not in the world.
    const ColliderBody* Find(const Collider* collider) const;

private:
    void Sync(ColliderBody& body);
    void PrepareQuery();
    void BuildPending();
    void SyncMoved();
    void Rebuild(ColliderBody& body);
    void DestroyBody(ColliderBody& body);
    void EnterTagTree(ColliderBody& body);
    void LeaveTagTree(ColliderBody& body);
    void MoveInTagTree(ColliderBody& body);
    TagTree* FindTagTree(std::string_view tag) const;
    bool RaycastLevel(const Vector3& origin, Vector2 direction, float maxDistance, RaycastHit& hit,
                      QueryTriggers triggers, std::string_view onlyTag);
    void GatherFanCandidates(const Vector3& origin, float reach, std::string_view onlyTag);
    void DispatchTriggers();

    b2World world_;
    TriggerOverlaps overlaps_;
    struct Slot {
        size_t& operator()(const std::unique_ptr<ColliderBody>& body) const { return body->slot; }
    };
    StableList<std::unique_ptr<ColliderBody>, Slot> bodies_; // in the order the colliders were enabled
    std::vector<ColliderBody*> moved_; // bodies whose transform changed since they were taken in
    std::vector<std::unique_ptr<TagTree>> tagTrees_;
    /// What a fan's rays may meet, nearest first; kept so a fan allocates nothing.
    struct FanCandidate {
        b2Fixture* fixture;
        b2AABB box;
        float nearest; // distance from the fan's origin to the box
    };
    std::vector<FanCandidate> fanCandidates_;
    bool pending_ = false;
    bool rigidbodiesChanged_ = false;
};

} // namespace umbra
