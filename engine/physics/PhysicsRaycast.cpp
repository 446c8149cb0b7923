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
// A fan's candidates are tested by their boxes widened by this, so that rounding in the cheap box test
// never drops a collider a ray meets: the test of the shape itself decides.
constexpr float FanBoxMargin = 0.01f;

// Whether the segment from p1 to p2, cut at maxFraction, may touch the box (a start inside it does).
bool SegmentMayTouch(const b2AABB& box, b2Vec2 p1, b2Vec2 p2, float maxFraction) {
    float lower = 0, upper = maxFraction;
    const float starts[2] = {p1.x, p1.y}, deltas[2] = {p2.x - p1.x, p2.y - p1.y};
    const float lows[2] = {box.lowerBound.x, box.lowerBound.y}, highs[2] = {box.upperBound.x, box.upperBound.y};
    for (int axis = 0; axis < 2; ++axis) {
        if (deltas[axis] == 0) {
            if (starts[axis] < lows[axis] || starts[axis] > highs[axis]) return false;
            continue;
        }
        float enter = (lows[axis] - starts[axis]) / deltas[axis];
        float leave = (highs[axis] - starts[axis]) / deltas[axis];
        if (enter > leave) std::swap(enter, leave);
        lower = std::max(lower, enter);
        upper = std::min(upper, leave);
        if (lower > upper) return false;
    }
    return true;
}

float DistanceToBox(const b2AABB& box, b2Vec2 point) {
    const float dx = std::max({box.lowerBound.x - point.x, 0.0f, point.x - box.upperBound.x});
    const float dy = std::max({box.lowerBound.y - point.y, 0.0f, point.y - box.upperBound.y});
    return std::sqrt(dx * dx + dy * dy);
}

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

void PhysicsWorld::GatherFanCandidates(const Vector3& origin, float reach, std::string_view onlyTag) {
    fanCandidates_.clear();
    const b2Vec2 center{origin.x, origin.z};
    const b2AABB area{{center.x - reach, center.y - reach}, {center.x + reach, center.y + reach}};
    auto add = [&](b2Fixture* fixture) {
        b2AABB box = fixture->GetAABB(0);
        box.lowerBound -= b2Vec2(FanBoxMargin, FanBoxMargin);
        box.upperBound += b2Vec2(FanBoxMargin, FanBoxMargin);
        fanCandidates_.push_back({fixture, box, DistanceToBox(box, center)});
    };
    struct InWorld : b2QueryCallback {
        explicit InWorld(decltype(add)& found) : found_(found) {}
        bool ReportFixture(b2Fixture* fixture) override {
            found_(fixture);
            return true;
        }
        decltype(add)& found_;
    };
    struct InTagTree {
        bool QueryCallback(int32 proxyId) {
            found_(static_cast<b2Fixture*>(tree_.GetUserData(proxyId)));
            return true;
        }
        const b2DynamicTree& tree_;
        decltype(add)& found_;
    };
    if (onlyTag.empty()) {
        InWorld collect(add);
        world_.QueryAABB(&collect, area);
    } else if (const TagTree* tree = FindTagTree(onlyTag)) {
        InTagTree collect{tree->tree, add};
        tree->tree.Query(&collect, area);
    }
    std::sort(fanCandidates_.begin(), fanCandidates_.end(),
              [](const FanCandidate& a, const FanCandidate& b) { return a.nearest < b.nearest; });
}

// Each ray tests the candidates nearest first and stops at one farther than its nearest hit so far; the
// shapes are tested as a ray through the trees tests them, so the distances are Raycast's to the bit.
void PhysicsWorld::RaycastFan(const Vector3& origin, std::span<const Vector3> directions, float maxDistance,
                              std::span<float> distances, QueryTriggers triggers, std::string_view onlyTag) {
    PrepareQuery();
    const float reach = std::min(maxDistance, LongestLevelRay);
    if (maxDistance > 0) GatherFanCandidates(origin, reach, onlyTag);
    const b2Vec2 from{origin.x, origin.z};
    for (size_t i = 0; i < std::min(directions.size(), distances.size()); ++i) {
        distances[i] = maxDistance;
        const float length = glm::length(directions[i]);
        if (!(length > 0) || !(maxDistance > 0)) continue;
        const Vector3 unit = directions[i] / length;
        if (std::abs(unit.y) > LevelTolerance) {
            RaycastHit hit;
            if (Raycast(Ray{origin, unit}, maxDistance, hit, triggers, onlyTag)) distances[i] = hit.distance;
            continue;
        }
        const Vector2 direction = glm::normalize(Vector2{unit.x, unit.z});
        const b2Vec2 to{origin.x + direction.x * reach, origin.z + direction.y * reach};
        NearestLevelHit nearest(origin, triggers);
        for (const FanCandidate& candidate : fanCandidates_) {
            const float maxFraction = std::min(1.0f, nearest.fraction_);
            if (candidate.nearest > maxFraction * reach) break;
            if (!SegmentMayTouch(candidate.box, from, to, maxFraction)) continue;
            b2RayCastOutput output;
            if (!candidate.fixture->RayCast(&output, b2RayCastInput{from, to, maxFraction}, 0)) continue;
            b2Vec2 point = (1.0f - output.fraction) * from + output.fraction * to;
            nearest.ReportFixture(candidate.fixture, point, output.normal, output.fraction);
        }
        if (nearest.nearest_) distances[i] = nearest.fraction_ * reach;
    }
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
