#pragma once
// The pairs of colliders that overlap where at least one is a trigger, kept from Box2D's begin and end
// contacts (one per footprint piece, so a capsule may touch through several at once). Box2D is told to
// keep no contact for a pair without a trigger: no hook reads those, and a crowd of guards' bodies
// would make one for every two guards close together, each tested for overlap at every step.
#include <box2d/box2d.h>

#include <vector>

namespace umbra {

struct ColliderBody;

class TriggerOverlaps : public b2ContactListener, public b2ContactFilter {
public:
    struct Pair {
        ColliderBody* a = nullptr;
        ColliderBody* b = nullptr;
        int touching = 0;
        bool entered = false;
    };

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    /// Drops pairs no longer touching. Called after a step, so that a body rebuilt in place (its
    /// contacts ending and beginning again within one step) keeps its pair and enters only once.
    void PruneSeparated();
    /// Drops every pair with this body, which is leaving the world.
    void Forget(const ColliderBody* body);
    std::vector<Pair>& Pairs() { return pairs_; }

private:
    Pair* Find(const ColliderBody* a, const ColliderBody* b);
    std::vector<Pair> pairs_;
};

} // namespace umbra
