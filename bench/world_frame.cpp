// One frame of the world services on a level of the game's size with 30 guards: every guard's vision
// fan, sight ray and patrol probe, the assassin's route with its edge clearance, the crowd of guards,
// 500 running tweens, and the frame's physics step that keeps the colliders in step. The world
// services' share of the frame budget; drawing is measured in bench/render.cpp.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/GroundCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using namespace umbra;

constexpr int Guards = 30;
constexpr int Obstacles = 40;
constexpr int RunningTweens = 500;
// The guard table's widest fan: 70 degrees, one ray per degree, 7 long.
constexpr int FanRays = 71;
constexpr float FanAngle = 70;
constexpr float SightDistance = 7;
constexpr float EyeHeight = 0.5f;

Vector3 Somewhere() {
    return {Random::Range(-9.0f, 9.0f), 0, Random::Range(-19.0f, 19.0f)};
}

// 20 by 40 ground with walls and crates of random size and turn, as colliders and as mesh input.
NavMeshBuildInput BuildLevel() {
    NavMeshBuildInput input;
    input.grounds.push_back({{-10, -20}, {10, 20}});
    GameObject::Create("Plane")->AddComponent<GroundCollider>()->size = {20, 40};
    for (int i = 0; i < Obstacles; ++i) {
        Vector3 at = Somewhere();
        Vector2 half{Random::Range(0.3f, 2.0f), Random::Range(0.3f, 0.6f)};
        float yaw = Random::Range(0.0f, 180.0f);
        GameObject* wall = GameObject::Create("Wall");
        wall->SetTag("Obs");
        wall->GetTransform()->SetPosition(at);
        wall->GetTransform()->SetEulerAngles({0, yaw, 0});
        auto* box = wall->AddComponent<BoxCollider>();
        box->size = {2 * half.x, 2, 2 * half.y};
        box->center = {0, 1, 0};
        input.boxes.push_back({{at.x, at.z}, half, yaw, {0, 2}});
    }
    return input;
}

// The fan is cut short at the first obstacle along each of its rays, like the vision sector's mesh.
float CastFan(const Transform& eye) {
    Vector3 origin = eye.Position() + Vector3{0, EyeHeight, 0};
    float yaw = eye.EulerAngles().y;
    float reach = 0;
    RaycastHit hit;
    for (int i = 0; i < FanRays; ++i) {
        float b = glm::radians(yaw - FanAngle / 2 + FanAngle * static_cast<float>(i) / (FanRays - 1));
        bool blocked = Physics::Raycast(origin, {std::sin(b), 0, std::cos(b)}, SightDistance, hit,
                                        QueryTriggers::Ignore, "Obs");
        reach += blocked ? hit.distance : SightDistance;
    }
    return reach;
}

void BM_GuardLevelFrame(benchmark::State& state) {
    log::SetEchoToPlatform(false);
    Engine engine;
    Random::InitState(11);
    NavMeshBuildInput level = BuildLevel();
    NavMeshBuildSettings settings;
    settings.agentRadius = 0.5f;
    engine.Service<NavigationWorld>().Build(level, settings);

    std::vector<NavMeshAgent*> guards;
    for (int i = 0; i < Guards; ++i) {
        GameObject* guard = engine.CreateGameObject("Guard");
        guard->SetTag("Enemy");
        guard->GetTransform()->SetPosition(Somewhere());
        guard->AddComponent<Rigidbody>();
        guard->AddComponent<CapsuleCollider>()->center = {0, 1, 0};
        guards.push_back(guard->AddComponent<NavMeshAgent>());
    }
    Transform* assassin = engine.CreateGameObject("Assassin")->GetTransform();
    assassin->SetPosition({-8.5f, 0, -18.5f});
    for (int i = 0; i < RunningTweens; ++i) {
        Transform* t = engine.CreateGameObject("Tweened")->GetTransform();
        Tweens::Move(t, Somewhere(), 2).SetLoops(-1, LoopType::Yoyo);
    }

    NavMeshPath route;
    float seen = 0;
    for (auto _ : state) {
        for (NavMeshAgent* guard : guards) {
            Transform& eye = *guard->GetTransform();
            if (!guard->HasPath() && !guard->PathPending()) guard->SetDestination(Somewhere());
            seen += CastFan(eye);
            RaycastHit hit;
            Vector3 eyePoint = eye.Position() + Vector3{0, EyeHeight, 0};
            seen += Physics::Raycast(eyePoint, assassin->Position() - eye.Position(), SightDistance, hit,
                                     QueryTriggers::Ignore, "Obs");
            seen += Physics::Raycast(eyePoint, eye.Forward(), 1.5f, hit);
        }
        NavMesh::CalculatePath(assassin->Position(), {8.5f, 0, 18.5f}, route);
        for (size_t i = 1; i + 1 < route.corners.size(); ++i) {
            NavMeshHit edge;
            if (NavMesh::FindClosestEdge(route.corners[i], edge) && edge.distance < 1.0f)
                route.corners[i] = edge.position + edge.normal * 1.0f;
        }
        engine.Tick(0.02f);
    }
    benchmark::DoNotOptimize(seen);
    state.counters["raysPerFrame"] = Guards * (FanRays + 2);
}
BENCHMARK(BM_GuardLevelFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
