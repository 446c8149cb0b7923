/*
 * Folds Box2D's contacts between single fixtures into one entry per pair of colliders, counting
 * the contacts now open. The begin and end callbacks raise and lower that count, and an entry at
 * zero stays listed until pruning.
 */
#include "engine/physics/TriggerOverlaps.h"

#include "engine/physics/ColliderBody.h"

#include <algorithm>

namespace umbra {
namespace {

ColliderBody* BodyOf(b2Fixture* fixture) {
    return reinterpret_cast<ColliderBody*>(fixture->GetUserData().pointer);
}

bool InvolvesTrigger(const ColliderBody* a, const ColliderBody* b) {
    return a->shape.trigger || b->shape.trigger;
}

} // namespace

TriggerOverlaps::Pair* TriggerOverlaps::Find(const ColliderBody* a, const ColliderBody* b) {
    // Box2D decides which fixture of a contact comes first, so a pair matches in either order.
    for (Pair& pair : pairs_)
        if ((pair.a == a && pair.b == b) || (pair.a == b && pair.b == a)) return &pair;
    return nullptr;
}

bool TriggerOverlaps::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    return InvolvesTrigger(BodyOf(a), BodyOf(b)) && b2ContactFilter::ShouldCollide(a, b);
}

void TriggerOverlaps::BeginContact(b2Contact* contact) {
    ColliderBody* a = BodyOf(contact->GetFixtureA());
    ColliderBody* b = BodyOf(contact->GetFixtureB());
    if (a == b || !InvolvesTrigger(a, b)) return;
    // Two pieces of one collider inside the same trigger bring touching to 2, so losing one leaves
    // 1 and the pair holds.
    if (Pair* pair = Find(a, b))
        ++pair->touching;
    else
        pairs_.push_back(Pair{a, b, 1, false});
}

void TriggerOverlaps::EndContact(b2Contact* contact) {
    // Destroying a Box2D body also ends its touching contacts through here.
    if (Pair* pair = Find(BodyOf(contact->GetFixtureA()), BodyOf(contact->GetFixtureB())))
        pair->touching = std::max(0, pair->touching - 1);
}

void TriggerOverlaps::PruneSeparated() {
    std::erase_if(pairs_, [](const Pair& pair) { return pair.touching == 0; });
}

void TriggerOverlaps::Forget(const ColliderBody* body) {
    std::erase_if(pairs_, [body](const Pair& pair) { return pair.a == body || pair.b == body; });
}

} // namespace umbra
