#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Invariants.h"
#include "engine/core/RunGuarded.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

namespace umbra {
namespace {

// Box2D cannot build a polygon or circle without area; thinner shapes are widened to this.
constexpr float MinimumExtent = 0.005f;

bool IsMoving(const Collider& collider) {
    const Rigidbody* rigidbody = collider.AttachedRigidbody();
    return rigidbody && rigidbody->IsActiveAndEnabled();
}

b2Vec2 ToBox2D(Vector2 v) {
    return {v.x, v.y};
}

// Box2D keeps positions in single precision as we do; what it was given comes back unchanged.
constexpr float PlacementTolerance = 1e-4f;

void CheckBody(const PhysicsWorld& world, const ColliderBody& body, InvariantReport& report) {
    const Collider& collider = *body.collider;
    // Named only for a report: a validating run checks every body after every frame.
    auto owner = [&] { return "the collider on '" + collider.GetGameObject()->Name() + "'"; };
    if (world.Find(&collider) != &body)
        report.Broken("the physics world holds a body " + owner() + " does not know");
    if (!collider.IsActiveAndEnabled())
        report.Broken(owner() + " is in the physics world while inactive or disabled");
    // A body waiting to be built, or whose transform told of a move, is brought in step before the
    // next step or query.
    if (!body.built || body.queued) return;
    const ColliderShape now = collider.WorldShape();
    if (glm::distance(now.position, body.shape.position) > PlacementTolerance ||
        std::abs(now.yaw - body.shape.yaw) > PlacementTolerance)
        report.Broken("the transform of " + owner() + " moved without telling the physics world");
    if (!body.body) return;
    const b2Transform& placed = body.body->GetTransform();
    const b2Rot turn(-body.shape.yaw);
    if (b2Distance(placed.p, ToBox2D(body.shape.position)) > PlacementTolerance ||
        std::abs(placed.q.s - turn.s) > PlacementTolerance ||
        std::abs(placed.q.c - turn.c) > PlacementTolerance)
        report.Broken("the Box2D body of " + owner() + " is not where its transform puts it");
}

void AddFixture(b2Body& body, const FootprintPiece& piece, ColliderBody& owner) {
    b2PolygonShape polygon;
    b2CircleShape circle;
    b2FixtureDef fixture;
    if (piece.kind == FootprintPiece::Kind::Box) {
        polygon.SetAsBox(std::max(piece.halfExtents.x, MinimumExtent),
                         std::max(piece.halfExtents.y, MinimumExtent), ToBox2D(piece.center), 0);
        // No skin: bodies never collide as solids, and overlaps should be those of the true shapes.
        polygon.m_radius = 0;
        fixture.shape = &polygon;
    } else {
        circle.m_p = ToBox2D(piece.center);
        circle.m_radius = std::max(piece.radius, MinimumExtent);
        fixture.shape = &circle;
    }
    // Every fixture is a sensor: the world only detects overlaps and never pushes bodies apart.
    fixture.isSensor = true;
    fixture.userData.pointer = reinterpret_cast<uintptr_t>(&owner);
    body.CreateFixture(&fixture);
}

// Hooks may disable or destroy what the loop walks, so the walk holds weak handles and a failing hook
// is logged without stopping the others, as in the rest of the frame.
void Notify(Collider& self, const Ref<Collider>& other, void (Behaviour::*hook)(Collider*),
            const char* name) {
    std::vector<Ref<Behaviour>> behaviours;
    for (const auto& component : self.GetGameObject()->Components())
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) behaviours.emplace_back(behaviour);
    for (const Ref<Behaviour>& ref : behaviours) {
        Behaviour* behaviour = ref.Get();
        Collider* argument = other.Get();
        if (!behaviour || !argument || !behaviour->IsActiveAndEnabled()) continue;
        RunHook(*behaviour, name, [&] { (behaviour->*hook)(argument); });
    }
}

} // namespace

PhysicsWorld::PhysicsWorld() : world_(b2Vec2(0, 0)) {
    world_.SetContactListener(&overlaps_);
    world_.SetContactFilter(&overlaps_);
}

PhysicsWorld::~PhysicsWorld() {
    world_.SetContactListener(nullptr);
    world_.SetContactFilter(nullptr);
    bodies_.ForEach([](const std::unique_ptr<ColliderBody>& body) { body->collider->body_ = nullptr; });
}

// ---- Membership -----------------------------------------------------------------------------------

void PhysicsWorld::Add(Collider* collider) {
    if (collider->body_) return;
    auto body = std::make_unique<ColliderBody>();
    body->collider = collider;
    body->movedList = &moved_;
    collider->GetTransform()->AddWatcher(body.get());
    collider->body_ = body.get();
    bodies_.Add(std::move(body));
    // Built at the next query or step, once whoever added the collider has set its fields.
    pending_ = true;
}

void PhysicsWorld::Remove(Collider* collider) {
    ColliderBody* body = collider->body_;
    if (!body) return;
    DestroyBody(*body);
    overlaps_.Forget(body);
    collider->GetTransform()->RemoveWatcher(body);
    if (body->queued) std::erase(moved_, body);
    collider->body_ = nullptr;
    bodies_.Remove(body->slot);
    // No walk of the bodies runs hooks, so none is under way here.
    bodies_.CompactIfSparse();
}

void PhysicsWorld::OnObjectDestroying(GameObject& object) {
    for (Collider* collider : object.GetComponents<Collider>())
        Remove(collider);
}

const ColliderBody* PhysicsWorld::Find(const Collider* collider) const {
    return collider->body_;
}

void PhysicsWorld::CheckInvariants(InvariantReport& report) const {
    bodies_.ForEach([&](const std::unique_ptr<ColliderBody>& body) { CheckBody(*this, *body, report); });
}

// ---- Keeping bodies in step -----------------------------------------------------------------------

void PhysicsWorld::SyncTransforms() {
    bodies_.ForEach([this](const std::unique_ptr<ColliderBody>& body) { Sync(*body); });
    for (ColliderBody* body : moved_)
        body->queued = false;
    moved_.clear();
    pending_ = false;
    rigidbodiesChanged_ = false;
}

void PhysicsWorld::PrepareQuery() {
    BuildPending();
    SyncMoved();
}

// Only the bodies whose transforms told of a change are read again, so a query after a few guards
// moved does not walk the whole level.
void PhysicsWorld::SyncMoved() {
    // Syncing reads the transform, which lets it tell of its next change; that never adds to this list
    // while it is walked, since nothing here changes a transform.
    for (ColliderBody* body : moved_) {
        body->queued = false;
        Sync(*body);
    }
    moved_.clear();
}

void PhysicsWorld::BuildPending() {
    if (!pending_) return;
    bodies_.ForEach([this](const std::unique_ptr<ColliderBody>& body) {
        if (!body->built) Sync(*body);
    });
    pending_ = false;
}

void PhysicsWorld::Sync(ColliderBody& body) {
    ColliderShape now = body.collider->WorldShape();
    bool posed = body.built && (now.position != body.shape.position || now.yaw != body.shape.yaw);
    // A collider moved by its transform (an agent, a tween) meets triggers as if it had a rigidbody,
    // so templates need none for trigger boxes to see their guards.
    body.moved = body.moved || posed;
    bool moving = rigidbodiesChanged_ || !body.built ? IsMoving(*body.collider) || body.moved
                                                     : body.moving || body.moved;
    const std::string& tag = body.collider->Tag();
    if (!body.built || moving != body.moving || !now.SameFootprint(body.shape) || tag != body.tag) {
        body.shape = now;
        body.moving = moving;
        body.tag = tag;
        Rebuild(body);
        return;
    }
    // Only bodies that moved are touched: Box2D looks for new contacts after every transform change.
    if (body.body && posed) {
        body.body->SetTransform(ToBox2D(now.position), -now.yaw);
        MoveInTagTree(body);
    }
    body.shape = now;
}

void PhysicsWorld::Rebuild(ColliderBody& body) {
    DestroyBody(body);
    body.built = true;
    if (body.shape.plane) return;
    b2BodyDef definition;
    definition.type = body.moving ? b2_dynamicBody : b2_staticBody;
    definition.position = ToBox2D(body.shape.position);
    // Box2D turns counter-clockwise in (x, z); a yaw turns the other way.
    definition.angle = -body.shape.yaw;
    definition.fixedRotation = true;
    // A sleeping body would stop updating its contacts, and triggers would miss it leaving.
    definition.allowSleep = false;
    body.body = world_.CreateBody(&definition);
    for (int i = 0; i < body.shape.pieceCount; ++i)
        AddFixture(*body.body, body.shape.pieces[i], body);
    EnterTagTree(body);
}

void PhysicsWorld::DestroyBody(ColliderBody& body) {
    if (!body.body) return;
    LeaveTagTree(body);
    world_.DestroyBody(body.body);
    body.body = nullptr;
}

// ---- Ray trees per tag ----------------------------------------------------------------------------

TagTree* PhysicsWorld::FindTagTree(std::string_view tag) const {
    for (const std::unique_ptr<TagTree>& tree : tagTrees_)
        if (tree->tag == tag) return tree.get();
    return nullptr;
}

void PhysicsWorld::EnterTagTree(ColliderBody& body) {
    TagTree* tree = FindTagTree(body.tag);
    if (!tree) {
        tagTrees_.push_back(std::make_unique<TagTree>());
        tree = tagTrees_.back().get();
        tree->tag = body.tag;
    }
    body.tagTree = tree;
    size_t i = 0;
    for (b2Fixture* fixture = body.body->GetFixtureList(); fixture; fixture = fixture->GetNext())
        body.tagProxies[i++] = tree->tree.CreateProxy(fixture->GetAABB(0), fixture);
}

void PhysicsWorld::LeaveTagTree(ColliderBody& body) {
    if (!body.tagTree) return;
    size_t i = 0;
    for (b2Fixture* fixture = body.body->GetFixtureList(); fixture; fixture = fixture->GetNext())
        body.tagTree->tree.DestroyProxy(body.tagProxies[i++]);
    body.tagTree = nullptr;
}

void PhysicsWorld::MoveInTagTree(ColliderBody& body) {
    size_t i = 0;
    // SetTransform has brought the fixtures' boxes up to date.
    for (b2Fixture* fixture = body.body->GetFixtureList(); fixture; fixture = fixture->GetNext())
        body.tagTree->tree.MoveProxy(body.tagProxies[i++], fixture->GetAABB(0), b2Vec2_zero);
}

// ---- Fixed step -----------------------------------------------------------------------------------

void PhysicsWorld::OnFixedStep(float step) {
    SyncTransforms();
    world_.Step(step, 1, 1);
    overlaps_.PruneSeparated();
    DispatchTriggers();
}

void PhysicsWorld::DispatchTriggers() {
    struct Moment {
        Ref<Collider> a;
        Ref<Collider> b;
        bool enter;
    };
    std::vector<Moment> moments;
    for (TriggerOverlaps::Pair& pair : overlaps_.Pairs()) {
        moments.push_back({pair.a->collider, pair.b->collider, !pair.entered});
        pair.entered = true;
    }
    auto stillIn = [](const Moment& m) { return m.a && m.b && m.a->body_ && m.b->body_; };
    for (const Moment& m : moments) {
        auto hook = m.enter ? &Behaviour::OnTriggerEnter : &Behaviour::OnTriggerStay;
        const char* name = m.enter ? "OnTriggerEnter" : "OnTriggerStay";
        if (stillIn(m)) Notify(*m.a, m.b, hook, name);
        if (stillIn(m)) Notify(*m.b, m.a, hook, name);
    }
}

} // namespace umbra
