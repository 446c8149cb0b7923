// Closest-hit ray casts in a level of 40 obstacles: level rays (sight, strikes, vision fans) through
// Box2D, beside bare Box2D casting the same rays at the same footprints, camera touch rays through the
// 3D test, and a crowd of guards each casting its vision fan. The rays are many and all different, so
// the processor cannot learn them.
#include "engine/physics/Physics.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/GroundCollider.h"
#include "engine/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <random>
#include <string_view>
#include <vector>

namespace {

using umbra::Vector3;

constexpr int Obstacles = 40;
constexpr float LevelHalfSize = 20;

// Walls of random length and turn, a few guards among them, on a bounded ground; gives the colliders.
std::vector<umbra::Collider*> BuildLevel(std::mt19937& random) {
    std::vector<umbra::Collider*> colliders;
    std::uniform_real_distribution<float> across(-LevelHalfSize, LevelHalfSize);
    std::uniform_real_distribution<float> length(0.5f, 6);
    std::uniform_real_distribution<float> turn(0, 360);
    auto* ground = umbra::GameObject::Create("Plane")->AddComponent<umbra::GroundCollider>();
    ground->size = {2 * LevelHalfSize, 2 * LevelHalfSize};
    for (int i = 0; i < Obstacles; ++i) {
        umbra::GameObject* wall = umbra::GameObject::Create("Wall");
        wall->SetTag("Obs");
        wall->GetTransform()->SetPosition({across(random), 0, across(random)});
        wall->GetTransform()->SetEulerAngles({0, turn(random), 0});
        auto* box = wall->AddComponent<umbra::BoxCollider>();
        box->size = {length(random), 2, 1};
        box->center = {0, 1, 0};
        colliders.push_back(box);
    }
    for (int i = 0; i < 8; ++i) {
        umbra::GameObject* guard = umbra::GameObject::Create("Guard");
        guard->SetTag("Enemy");
        guard->GetTransform()->SetPosition({across(random), 0, across(random)});
        auto* capsule = guard->AddComponent<umbra::CapsuleCollider>();
        capsule->center = {0, 1, 0};
        colliders.push_back(capsule);
    }
    umbra::Engine::Current().Tick(0.02f);
    return colliders;
}

struct RayCase {
    Vector3 origin;
    Vector3 direction;
};

std::vector<RayCase> LevelRays(std::mt19937& random) {
    std::uniform_real_distribution<float> across(-LevelHalfSize, LevelHalfSize);
    std::uniform_real_distribution<float> turn(0, 6.2831853f);
    std::vector<RayCase> rays(65536);
    for (RayCase& ray : rays) {
        float b = turn(random);
        ray = {{across(random), 0.6f, across(random)}, {std::sin(b), 0, std::cos(b)}};
    }
    return rays;
}

// The footprints the physics world took in for the colliders, as static bodies of a Box2D world of
// their own: the least Box2D does for the same level.
class BareLevel {
public:
    explicit BareLevel(const std::vector<umbra::Collider*>& colliders) : world_({0, 0}) {
        const umbra::PhysicsWorld& physics = umbra::Engine::Current().Service<umbra::PhysicsWorld>();
        for (const umbra::Collider* collider : colliders) {
            const umbra::ColliderBody* taken = physics.Find(collider);
            if (!taken) continue;
            b2BodyDef definition;
            definition.position = {taken->shape.position.x, taken->shape.position.y};
            definition.angle = -taken->shape.yaw;
            b2Body* body = world_.CreateBody(&definition);
            for (int i = 0; i < taken->shape.pieceCount; ++i) AddPiece(*body, taken->shape.pieces[i]);
        }
    }
    b2World& World() { return world_; }

private:
    static void AddPiece(b2Body& body, const umbra::FootprintPiece& piece) {
        if (piece.kind == umbra::FootprintPiece::Kind::Box) {
            b2PolygonShape polygon;
            polygon.SetAsBox(piece.halfExtents.x, piece.halfExtents.y, {piece.center.x, piece.center.y}, 0);
            polygon.m_radius = 0;
            body.CreateFixture(&polygon, 0);
        } else {
            b2CircleShape circle;
            circle.m_p = {piece.center.x, piece.center.y};
            circle.m_radius = piece.radius;
            body.CreateFixture(&circle, 0);
        }
    }

    b2World world_;
};

class NearestFixture : public b2RayCastCallback {
public:
    float ReportFixture(b2Fixture*, const b2Vec2&, const b2Vec2&, float fraction) override {
        hit = true;
        return fraction;
    }
    bool hit = false;
};

// Casts rays from a long list of different ones round and round; `cast` returns whether its ray hit.
template <class Cast> void CastRays(benchmark::State& state, Cast&& cast) {
    umbra::Engine engine;
    std::mt19937 random(7);
    BareLevel bare(BuildLevel(random));
    std::vector<RayCase> rays = LevelRays(random);
    size_t next = 0, hits = 0;
    umbra::RaycastHit hit;
    for (auto _ : state)
        hits += cast(rays[next++ % rays.size()], hit, bare.World());
    state.SetItemsProcessed(state.iterations());
    state.counters["hitRate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void BM_LevelRays(benchmark::State& state) {
    CastRays(state, [](const RayCase& ray, umbra::RaycastHit& hit, b2World&) {
        return umbra::Physics::Raycast(ray.origin, ray.direction, 20, hit);
    });
}
BENCHMARK(BM_LevelRays);

// The same rays at the same footprints, straight through b2World::RayCast.
void BM_BareBox2DLevelRays(benchmark::State& state) {
    CastRays(state, [](const RayCase& ray, umbra::RaycastHit&, b2World& world) {
        NearestFixture nearest;
        const b2Vec2 from{ray.origin.x, ray.origin.z};
        world.RayCast(&nearest, from, from + 20 * b2Vec2{ray.direction.x, ray.direction.z});
        return nearest.hit;
    });
}
BENCHMARK(BM_BareBox2DLevelRays);

// From a camera high over the near edge to the ground points under the level rays' origins.
void BM_CameraRays(benchmark::State& state) {
    const Vector3 camera{0, 25, -20};
    CastRays(state, [&camera](const RayCase& target, umbra::RaycastHit& hit, b2World&) {
        Vector3 ground{target.origin.x, 0, target.origin.z};
        return umbra::Physics::Raycast(umbra::Ray{camera, ground - camera}, hit);
    });
}
BENCHMARK(BM_CameraRays);

// Every guard steps forward and casts a 61-ray fan at eye height among the other guards' capsules, as
// one frame of vision fans; with the filter only "Obs" colliders are visited. The frame's cost should
// grow with the guards, not with the guards squared. Cast together, a fan's rays share one look-up of
// what lies within their reach (Physics::RaycastFan, as the game's fans cast them).
void BM_GuardFans(benchmark::State& state) {
    constexpr int FanRays = 61;
    const int guardCount = static_cast<int>(state.range(0));
    const std::string_view onlyTag = state.range(1) ? "Obs" : "";
    const bool together = state.range(2) != 0;
    umbra::Engine engine;
    std::mt19937 random(7);
    BuildLevel(random);
    std::uniform_real_distribution<float> across(-LevelHalfSize, LevelHalfSize);
    std::vector<umbra::Transform*> guards;
    for (int i = 0; i < guardCount; ++i) {
        umbra::GameObject* guard = umbra::GameObject::Create("Guard");
        guard->SetTag("Enemy");
        guard->GetTransform()->SetPosition({across(random), 0, across(random)});
        guard->GetTransform()->SetEulerAngles({0, across(random) * 9, 0});
        guard->AddComponent<umbra::CapsuleCollider>()->center = {0, 1, 0};
        guards.push_back(guard->GetTransform());
    }
    engine.Tick(0.02f);
    float step = 0.01f, reach = 0;
    umbra::RaycastHit hit;
    std::vector<Vector3> directions(FanRays);
    std::vector<float> distances(FanRays);
    for (auto _ : state) {
        for (umbra::Transform* guard : guards) {
            guard->Translate(guard->Forward() * step);
            Vector3 eye = guard->Position() + Vector3{0, 0.5f, 0};
            float yaw = guard->EulerAngles().y;
            for (int i = 0; i < FanRays; ++i) {
                float b = glm::radians(yaw - 30 + static_cast<float>(i));
                directions[i] = {std::sin(b), 0, std::cos(b)};
            }
            if (together) {
                umbra::Physics::RaycastFan(eye, directions, 5, distances, umbra::QueryTriggers::Ignore, onlyTag);
                for (float distance : distances)
                    reach += distance;
                continue;
            }
            for (const Vector3& direction : directions) {
                bool blocked =
                    umbra::Physics::Raycast(eye, direction, 5, hit, umbra::QueryTriggers::Ignore, onlyTag);
                reach += blocked ? hit.distance : 5;
            }
        }
        step = -step;
    }
    benchmark::DoNotOptimize(reach);
    state.SetItemsProcessed(state.iterations() * guardCount * FanRays);
}
BENCHMARK(BM_GuardFans)
    ->ArgNames({"guards", "obsOnly", "together"})
    ->ArgsProduct({{30, 120, 480}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
