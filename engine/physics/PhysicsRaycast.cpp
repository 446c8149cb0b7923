// The ray queries of the physics world: level rays through Box2D, slanted and camera rays through the
// analytic test of the extruded shapes.
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

namespace umbra {
namespace {

// Box2D needs a finite segment; no level comes near this size.
constexpr float LongestLevelRay = 100000.0f;
// A direction whose vertical part is below this fraction counts as level.
constexpr float LevelTolerance = 1e-6f;

bool Skipped(const ColliderBody& body, QueryTriggers triggers, std::string_view onlyTag) {
    return (body.shape.trigger && triggers == QueryTriggers::Ignore) ||
           (!onlyTag.empty() && body.tag != onlyTag);
}

class NearestLevelHit : public b2RayCastCallback {
public:
    NearestLevelHit(const Vector3& origin, QueryTriggers triggers) : origin_(origin), triggers_(triggers) {}

    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        const auto* body = reinterpret_cast<const ColliderBody*>(fixture->GetUserData().pointer);
        if (!Accepts(*body)) return -1.0f;
        if (fraction < fraction_) {
            nearest_ = body;
            fraction_ = fraction;
            point_ = point;
            normal_ = normal;
        }
        return fraction_;
    }

    const ColliderBody* nearest_ = nullptr;
    float fraction_ = 2.0f;
    b2Vec2 point_{0, 0};
    b2Vec2 normal_{0, 0};

private:
    // The whole collider is tested, not the fixture: a capsule's end circle contains the origin while its
    // middle box does not.
    bool Accepts(const ColliderBody& body) const {
        return !Skipped(body, triggers_, {}) && body.shape.ContainsHeight(origin_.y) &&
               !body.shape.FootprintContains({origin_.x, origin_.z});
    }

    Vector3 origin_;
    QueryTriggers triggers_;
};

// Walks one tag's tree as b2World::RayCast walks the world's: each fixture whose box the ray crosses is
// tested against its shape, and the hits go to the nearest-hit callback.
class TagTreeRay {
public:
    explicit TagTreeRay(NearestLevelHit& nearest) : nearest_(nearest) {}

    float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
        auto* fixture = static_cast<b2Fixture*>(tree_->GetUserData(proxyId));
        b2RayCastOutput output;
        if (!fixture->RayCast(&output, input, 0)) return input.maxFraction;
        b2Vec2 point = (1.0f - output.fraction) * input.p1 + output.fraction * input.p2;
        return nearest_.ReportFixture(fixture, point, output.normal, output.fraction);
    }

    void Cast(const b2DynamicTree& tree, b2Vec2 from, b2Vec2 to) {
        tree_ = &tree;
        tree.RayCast(this, b2RayCastInput{from, to, 1.0f});
    }

private:
    NearestLevelHit& nearest_;
    const b2DynamicTree* tree_ = nullptr;
};

} // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           RaycastHit& hit, QueryTriggers triggers, std::string_view onlyTag) {
    hit = RaycastHit{};
    float length = glm::length(direction);
    if (!(length > 0) || !(maxDistance > 0)) return false;
    Vector3 unit = direction / length;
    if (std::abs(unit.y) > LevelTolerance)
        return Raycast(Ray{origin, unit}, maxDistance, hit, triggers, onlyTag);
    return RaycastLevel(origin, glm::normalize(Vector2{unit.x, unit.z}), maxDistance, hit, triggers, onlyTag);
}

bool PhysicsWorld::RaycastLevel(const Vector3& origin, Vector2 direction, float maxDistance, RaycastHit& hit,
                                QueryTriggers triggers, std::string_view onlyTag) {
    PrepareQuery();
    float reach = std::min(maxDistance, LongestLevelRay);
    b2Vec2 from{origin.x, origin.z};
    b2Vec2 to{origin.x + direction.x * reach, origin.z + direction.y * reach};
    NearestLevelHit nearest(origin, triggers);
    if (onlyTag.empty()) {
        world_.RayCast(&nearest, from, to);
    } else if (const TagTree* tree = FindTagTree(onlyTag)) {
        TagTreeRay(nearest).Cast(tree->tree, from, to);
    }
    if (!nearest.nearest_) return false;
    hit.point = {nearest.point_.x, origin.y, nearest.point_.y};
    hit.distance = nearest.fraction_ * reach;
    hit.normal = {nearest.normal_.x, 0, nearest.normal_.y};
    hit.collider = nearest.nearest_->collider;
    return true;
}

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, QueryTriggers triggers,
                           std::string_view onlyTag) {
    hit = RaycastHit{};
    float length = glm::length(ray.direction);
    if (!(length > 0) || !(maxDistance > 0)) return false;
    PrepareQuery();
    Vector3 unit = ray.direction / length;
    const ColliderBody* nearest = nullptr;
    ShapeRayHit best{maxDistance, {0, 0, 0}};
    bodies_.ForEach([&](const std::unique_ptr<ColliderBody>& body) {
        if (Skipped(*body, triggers, onlyTag)) return;
        auto found = body->shape.Raycast(ray.origin, unit, best.distance);
        if (!found || (nearest && found->distance >= best.distance)) return;
        nearest = body.get();
        best = *found;
    });
    if (!nearest) return false;
    hit.point = ray.origin + unit * best.distance;
    hit.distance = best.distance;
    hit.normal = best.normal;
    hit.collider = nearest->collider;
    return true;
}

} // namespace umbra
