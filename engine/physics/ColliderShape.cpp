/*
 * Intersects rays and points with an extruded footprint by splitting the problem in two: the
 * footprint in the collider's own frame, and the height range. SetYaw and the Add methods fill the
 * shape; the queries then only read it. Raycast turns the ray into the frame, gets one span of the
 * ray's parameter from FootprintSpan and another from HeightSpan, and the overlap of the two is
 * the stretch inside the prism. The horizontal direction is never renormalized after the vertical
 * part is dropped, so both spans measure distance along the same 3D ray and can be compared
 * directly.
 */
#include "engine/physics/ColliderShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace umbra {
namespace {

constexpr float Infinity = std::numeric_limits<float>::infinity();
// Below this a direction counts as having no part along an axis, which avoids dividing by almost
// zero. CircleSpan holds it against a squared length, so there the cut is near 3e-5.
constexpr float Parallel = 1e-9f;

// The stretch of a ray's parameter inside a convex region, with the outward normal where it enters.
struct Span {
    float enter = -Infinity;
    float exit = Infinity;
    Vector2 normal{0, 0};
    bool Empty() const { return enter > exit; }
};

// Enter and exit are reversed infinities, so a union by min and max can start from it.
constexpr Span NoSpan{Infinity, -Infinity, {0, 0}};

// Narrows the span slab by slab. With half extents 1 around the frame's origin, a ray from (-3, 0)
// along (1, 0) enters at 2, exits at 4 and gets the normal (-1, 0).
Span BoxSpan(const FootprintPiece& box, Vector2 origin, Vector2 direction) {
    Span span;
    for (int axis = 0; axis < 2; ++axis) {
        float low = box.center[axis] - box.halfExtents[axis];
        float high = box.center[axis] + box.halfExtents[axis];
        if (std::abs(direction[axis]) < Parallel) {
            if (origin[axis] < low || origin[axis] > high) return NoSpan;
            continue;
        }
        float near = ((direction[axis] > 0 ? low : high) - origin[axis]) / direction[axis];
        float far = ((direction[axis] > 0 ? high : low) - origin[axis]) / direction[axis];
        if (near > span.enter) {
            span.enter = near;
            span.normal = {0, 0};
            span.normal[axis] = direction[axis] > 0 ? -1.0f : 1.0f;
        }
        span.exit = std::min(span.exit, far);
    }
    return span;
}

Span CircleSpan(const FootprintPiece& circle, Vector2 origin, Vector2 direction) {
    Vector2 offset = origin - circle.center;
    float a = glm::dot(direction, direction);
    float c = glm::dot(offset, offset) - circle.radius * circle.radius;
    // A vertical ray has no horizontal travel: it is inside the circle for its whole length or
    // never.
    if (a < Parallel) return c <= 0 ? Span{} : NoSpan;
    float b = glm::dot(offset, direction);
    float discriminant = b * b - a * c;
    if (discriminant < 0) return NoSpan;
    float root = std::sqrt(discriminant);
    Span span{(-b - root) / a, (-b + root) / a, {0, 0}};
    Vector2 surface = offset + direction * span.enter;
    // A zero radius puts the entry at the center, where normalizing would give NaN.
    if (glm::dot(surface, surface) > 0) span.normal = glm::normalize(surface);
    return span;
}

// The footprint is convex (a box, a circle, or a stadium made of a box and two circles), so the union
// of its pieces' spans is one span.
Span FootprintSpan(const ColliderShape& shape, Vector2 origin, Vector2 direction) {
    Span total = NoSpan;
    for (int i = 0; i < shape.pieceCount; ++i) {
        const FootprintPiece& piece = shape.pieces[i];
        Span span = piece.kind == FootprintPiece::Kind::Box ? BoxSpan(piece, origin, direction)
                                                            : CircleSpan(piece, origin, direction);
        // A missed box can leave finite, reversed bounds such as 5 and 3, which would wrongly
        // widen the union.
        if (span.Empty()) continue;
        if (span.enter < total.enter) {
            total.enter = span.enter;
            total.normal = span.normal;
        }
        total.exit = std::max(total.exit, span.exit);
    }
    return total;
}

struct VerticalSpan {
    float enter = -Infinity;
    float exit = Infinity;
    bool empty = false;
};

VerticalSpan HeightSpan(const ColliderShape& shape, float originY, float directionY) {
    if (std::abs(directionY) < Parallel) return {-Infinity, Infinity, !shape.ContainsHeight(originY)};
    // A falling ray reaches the top first, hence the min and max: from height 5 at slope -0.5, a
    // range of 0 to 2 gives 6 to 10.
    float a = (shape.bottom - originY) / directionY;
    float b = (shape.top - originY) / directionY;
    return {std::min(a, b), std::max(a, b), false};
}

bool PieceContains(const FootprintPiece& piece, Vector2 point) {
    Vector2 offset = point - piece.center;
    if (piece.kind == FootprintPiece::Kind::Circle)
        return glm::dot(offset, offset) <= piece.radius * piece.radius;
    return std::abs(offset.x) <= piece.halfExtents.x && std::abs(offset.y) <= piece.halfExtents.y;
}

} // namespace

// Yaw and turn must change together, since the conversions read only turn.
void ColliderShape::SetYaw(float radians) {
    yaw = radians;
    turn = {std::cos(radians), std::sin(radians)};
}

void ColliderShape::AddBox(Vector2 center, Vector2 halfExtents) {
    pieces[pieceCount++] = FootprintPiece{FootprintPiece::Kind::Box, center, halfExtents, 0};
}

void ColliderShape::AddCircle(Vector2 center, float radius) {
    pieces[pieceCount++] = FootprintPiece{FootprintPiece::Kind::Circle, center, {0, 0}, radius};
}

// A yaw b turns the frame's forward (0, 1) into world (sin b, cos b) and its right (1, 0) into
// (cos b, -sin b).
Vector2 ColliderShape::DirectionToWorld(Vector2 d) const {
    float c = turn.x, s = turn.y;
    return {d.x * c + d.y * s, -d.x * s + d.y * c};
}

// The inverse of DirectionToWorld: at a yaw of 90 degrees, world (1, 0) becomes the frame's
// forward (0, 1).
Vector2 ColliderShape::DirectionToFrame(Vector2 d) const {
    float c = turn.x, s = turn.y;
    return {d.x * c - d.y * s, d.x * s + d.y * c};
}

Vector2 ColliderShape::ToFrame(Vector2 worldXZ) const {
    return DirectionToFrame(worldXZ - position);
}

bool ColliderShape::FootprintContains(Vector2 worldXZ) const {
    Vector2 local = ToFrame(worldXZ);
    for (int i = 0; i < pieceCount; ++i)
        if (PieceContains(pieces[i], local)) return true;
    return false;
}

bool ColliderShape::Contains(const Vector3& point) const {
    return !plane && ContainsHeight(point.y) && FootprintContains({point.x, point.z});
}

std::optional<ShapeRayHit> ColliderShape::Raycast(const Vector3& origin, const Vector3& unitDirection,
                                                  float maxDistance) const {
    if (plane) {
        if (std::abs(unitDirection.y) < Parallel) return std::nullopt;
        float distance = (bottom - origin.y) / unitDirection.y;
        // A plane behind the origin or passing through it is not met.
        if (distance <= 0 || distance > maxDistance) return std::nullopt;
        Vector3 point = origin + unitDirection * distance;
        if (pieceCount > 0 && !FootprintContains({point.x, point.z})) return std::nullopt;
        return ShapeRayHit{distance, {0, origin.y > bottom ? 1.0f : -1.0f, 0}};
    }
    Span across = FootprintSpan(*this, ToFrame({origin.x, origin.z}),
                                DirectionToFrame({unitDirection.x, unitDirection.z}));
    VerticalSpan up = HeightSpan(*this, origin.y, unitDirection.y);
    if (across.Empty() || up.empty) return std::nullopt;
    // The ray is inside the prism only while inside both spans: 2 to 4 across and 3 to 10 in
    // height leave 3 to 4.
    float enter = std::max(across.enter, up.enter);
    float exit = std::min(across.exit, up.exit);
    // A ray that starts inside (or on the surface) leaves the shape without meeting it.
    if (enter > exit || enter <= 0 || enter > maxDistance) return std::nullopt;
    // The span entered last tells which face was crossed, here the top or bottom; a tie goes to
    // the side.
    if (up.enter > across.enter) return ShapeRayHit{enter, {0, unitDirection.y > 0 ? -1.0f : 1.0f, 0}};
    Vector2 side = DirectionToWorld(across.normal);
    return ShapeRayHit{enter, {side.x, 0, side.y}};
}

// Heights are not compared either: the Box2D bodies are flat, so a new height range needs no
// rebuild.
bool ColliderShape::SameFootprint(const ColliderShape& other) const {
    if (pieceCount != other.pieceCount || plane != other.plane || trigger != other.trigger) return false;
    return std::equal(pieces.begin(), pieces.begin() + pieceCount, other.pieces.begin());
}

} // namespace umbra
