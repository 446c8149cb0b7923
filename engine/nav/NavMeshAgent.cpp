#include "engine/nav/NavMeshAgent.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavigationWorld.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace umbra {
namespace {

// A transform further than this from where the agent last put it was moved by someone else.
constexpr float MoveTolerance = 1e-4f;
constexpr float ArrivalTolerance = 1e-3f;
// Below this speed the motion's direction is noise, so the transform keeps its heading.
constexpr float MinTurnSpeed = 0.01f;
// Bodies closer than the sum of their radii plus this are touching; the crowd's separation leaves
// pressed agents a hair apart or a hair overlapping.
constexpr float ContactSlack = 0.05f;
// On its last leg an agent that gets no nearer than this in StallTime seconds is held up.
constexpr float MinHeadway = 0.05f;
constexpr float StallTime = 1.0f;
constexpr float StandingSpeed = 0.1f;

Vector3 Flat(const float* v) { return {v[0], 0, v[2]}; }

float FlatDistance(const Vector3& a, const Vector3& b) { return glm::length(Vector2{a.x - b.x, a.z - b.z}); }

bool Planning(const dtCrowdAgent& agent) {
    return agent.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           agent.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           agent.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Length from the agent through the crowd's corner list, which ends at the route's end.
float CornerDistance(const dtCrowdAgent& agent) {
    float length = 0;
    Vector3 from = Flat(agent.npos);
    for (int i = 0; i < agent.ncorners; ++i) {
        Vector3 corner = Flat(&agent.cornerVerts[i * 3]);
        length += FlatDistance(from, corner);
        from = corner;
    }
    return length;
}

} // namespace

NavMeshAgent::~NavMeshAgent() {
    if (world_) world_->Unregister(*this);
}

void NavMeshAgent::OnEnable() {
    ++activation_;
    world_ = &Engine::Current().Service<NavigationWorld>();
    world_->Register(*this);
}

void NavMeshAgent::OnDisable() {
    if (world_) world_->Unregister(*this);
    world_ = nullptr;
    ForgetRoute();
    stopped_ = false;
    everSent_ = false;
}

// ---- Commands ----------------------------------------------------------------------------------------

bool NavMeshAgent::SetDestination(const Vector3& target) {
    if (!IsActiveAndEnabled() || !IsOnNavMesh()) return false;
    Vector3 onMesh;
    dtPolyRef ref;
    if (!world_->Snap(target, onMesh, ref)) return false;
    everSent_ = true;
    // Chasers send the same point every frame; planning it again would only restart the search.
    if (hasTarget_ && ref == destinationPoly_ && FlatDistance(onMesh, requested_) <= MoveTolerance) return true;
    requested_ = destination_ = onMesh;
    destinationPoly_ = ref;
    hasTarget_ = true;
    heldOff_ = false;
    requestPending_ = true;
    drive_ = Drive::Route;
    return true;
}

Vector3 NavMeshAgent::Destination() const {
    // Reporting its own position would make a dead or pooled guard look arrived wherever it lies.
    if (!IsActiveAndEnabled()) {
        constexpr float nowhere = std::numeric_limits<float>::infinity();
        return {nowhere, 0, nowhere};
    }
    if (everSent_) return destination_;
    return math::Flat(GetTransform()->Position());
}

void NavMeshAgent::SetStopped(bool stopped) {
    if (!IsActiveAndEnabled() || stopped_ == stopped) return;
    stopped_ = stopped;
    // The crowd drops the route while the agent stands, so going on plans it again.
    if (!stopped_) Replan();
}

void NavMeshAgent::ResetPath() {
    if (IsActiveAndEnabled()) ForgetRoute();
}

bool NavMeshAgent::Warp(const Vector3& position) {
    if (!IsActiveAndEnabled() || !world_ || !world_->Crowd()) return false;
    Vector3 onMesh;
    dtPolyRef ref;
    if (!world_->Snap(position, onMesh, ref)) return false;
    if (crowdIndex_ >= 0) world_->Crowd()->removeAgent(crowdIndex_);
    crowdIndex_ = -1;
    if (!PlaceAt(onMesh, true)) return false;
    Replan();
    return true;
}

// ---- Readings ----------------------------------------------------------------------------------------

Vector3 NavMeshAgent::Velocity() const {
    const dtCrowdAgent* agent = CrowdAgent();
    return agent ? Flat(agent->vel) : Vector3{0, 0, 0};
}

bool NavMeshAgent::PathPending() const {
    if (!hasTarget_) return false;
    if (requestPending_) return true;
    const dtCrowdAgent* agent = CrowdAgent();
    return drive_ == Drive::Route && agent && Planning(*agent);
}

bool NavMeshAgent::HasPath() const { return hasTarget_ && !PathPending(); }

float NavMeshAgent::RemainingDistance() const {
    Vector3 here = math::Flat(GetTransform()->Position());
    if (!hasTarget_) return everSent_ ? FlatDistance(here, destination_) : 0.0f;
    if (PathPending() || !world_) return std::numeric_limits<float>::infinity();
    std::int64_t frame = Engine::Current().FrameCount();
    if (measured_.frame == frame && measured_.from == here && measured_.to == destination_)
        return measured_.length;
    NavMeshPath path;
    float length = std::numeric_limits<float>::infinity();
    if (world_->CalculatePath(here, destination_, path)) {
        length = 0;
        for (size_t i = 1; i < path.corners.size(); ++i) length += FlatDistance(path.corners[i - 1], path.corners[i]);
    }
    measured_ = {frame, here, destination_, length};
    return length;
}

// ---- Crowd membership --------------------------------------------------------------------------------

void NavMeshAgent::JoinCrowd() { PlaceAt(GetTransform()->Position(), true); }

void NavMeshAgent::LeaveCrowd() {
    if (crowdIndex_ >= 0 && world_ && world_->Crowd()) world_->Crowd()->removeAgent(crowdIndex_);
    crowdIndex_ = -1;
    ForgetRoute();
}

void NavMeshAgent::MoveToNewCrowd() {
    crowdIndex_ = -1;
    if (PlaceAt(GetTransform()->Position(), true))
        Replan();
    else
        ForgetRoute();
}

void NavMeshAgent::Replan() {
    if (!hasTarget_) return;
    requestPending_ = true;
    drive_ = Drive::Route;
}

bool NavMeshAgent::PlaceAt(const Vector3& position, bool logFailure) {
    lastWritten_ = math::Flat(position);
    Vector3 onMesh;
    dtPolyRef ref;
    if (!world_->Snap(position, onMesh, ref)) {
        if (logFailure)
            log::Warning("NavMeshAgent on '" + GetGameObject()->Name() +
                         "' is too far from the navigation mesh to be placed");
        return false;
    }
    dtCrowdAgentParams params = CrowdParams();
    int index = world_->AddToCrowd(glm::value_ptr(onMesh), params);
    if (index < 0) {
        log::Error("Navigation: the crowd is full, so '" + GetGameObject()->Name() + "' stays off the mesh");
        return false;
    }
    crowdIndex_ = index;
    issued_ = Drive::Still;
    WriteTransform(onMesh);
    return true;
}

void NavMeshAgent::FollowTransformMoves() {
    Vector3 now = GetTransform()->Position();
    if (FlatDistance(now, lastWritten_) <= MoveTolerance) return;
    world_->Crowd()->removeAgent(crowdIndex_);
    crowdIndex_ = -1;
    if (!PlaceAt(now, true)) {
        ForgetRoute();
        return;
    }
    Replan();
}

// ---- The navigation step -----------------------------------------------------------------------------

void NavMeshAgent::BeforeStep(float /*deltaTime*/) {
    if (crowdIndex_ < 0) {
        // Off the mesh: try again whenever the transform is moved somewhere new.
        Vector3 now = GetTransform()->Position();
        if (FlatDistance(now, lastWritten_) > MoveTolerance) PlaceAt(now, true);
        return;
    }
    FollowTransformMoves();
    if (crowdIndex_ < 0) return;
    dtCrowdAgentParams params = CrowdParams();
    world_->Crowd()->updateAgentParameters(crowdIndex_, &params);
    ApplyDrive();
}

void NavMeshAgent::ApplyDrive() {
    dtCrowd& crowd = *world_->Crowd();
    if (!hasTarget_ || stopped_) {
        // A velocity request of zero brakes at the agent's acceleration, as a halted walker would.
        const float zero[3] = {0, 0, 0};
        if (issued_ != Drive::Still) crowd.requestMoveVelocity(crowdIndex_, zero);
        issued_ = Drive::Still;
        return;
    }
    if (requestPending_) {
        crowd.requestMoveTarget(crowdIndex_, static_cast<dtPolyRef>(destinationPoly_), glm::value_ptr(destination_));
        requestPending_ = false;
        headwayMark_ = std::numeric_limits<float>::infinity();
        stalledFor_ = 0;
        drive_ = issued_ = Drive::Route;
        return;
    }
    if (drive_ == Drive::Braking) {
        Vector3 here = Flat(crowd.getAgent(crowdIndex_)->npos);
        Vector3 toGoal = destination_ - here;
        float distance = FlatDistance(destination_, here);
        Vector3 velocity{0, 0, 0};
        if (distance > 0) velocity = toGoal / distance * BrakingSpeed(distance - stoppingDistance);
        crowd.requestMoveVelocity(crowdIndex_, glm::value_ptr(velocity));
        issued_ = Drive::Braking;
    }
}

void NavMeshAgent::AfterStep(float deltaTime) {
    if (crowdIndex_ < 0) return;
    if (hasTarget_ && !stopped_) CheckArrival(*CrowdAgent(), deltaTime);
    const dtCrowdAgent& agent = *CrowdAgent();
    WriteTransform(Flat(agent.npos));
    // Others pressing in may still push a held-off agent: wherever it stands is where its route ends.
    if (heldOff_) destination_ = lastWritten_;
    TurnTowards(Flat(agent.vel), deltaTime);
}

// DetourCrowd slows agents down over the last two radii in proportion to the distance left, so they
// creep towards the end. The last straight leg is driven here instead: full speed, then braking at
// the agent's acceleration, and a stop exactly on the destination (or stoppingDistance short of it).
void NavMeshAgent::CheckArrival(const dtCrowdAgent& agent, float deltaTime) {
    if (drive_ == Drive::Route) {
        if (agent.targetState == DT_CROWDAGENT_TARGET_FAILED) {
            ForgetRoute();
            return;
        }
        if (agent.targetState != DT_CROWDAGENT_TARGET_VALID) return;
        // A route to an unreachable target ends at the nearest reachable point: that is where it goes.
        destination_ = Flat(agent.corridor.getTarget());
        destinationPoly_ = agent.corridor.getLastPoly();
        bool endInSight = agent.ncorners == 0 || (agent.cornerFlags[agent.ncorners - 1] & DT_STRAIGHTPATH_END);
        if (!endInSight) return;
        float left = CornerDistance(agent) - stoppingDistance;
        if (left <= ArrivalTolerance)
            Arrive(stoppingDistance <= 0 ? Arrival::OnDestination : Arrival::StoppingShort);
        else if (Blocked(agent, left, deltaTime))
            Arrive(Arrival::HeldOff);
        else if (agent.ncorners <= 1 && left <= TakeOverDistance(deltaTime))
            drive_ = Drive::Braking;
        return;
    }
    if (drive_ == Drive::Braking) {
        float left = FlatDistance(Flat(agent.npos), destination_) - stoppingDistance;
        if (left <= std::max(ArrivalTolerance, BrakingSpeed(left) * deltaTime)) {
            Arrive(stoppingDistance <= 0 ? Arrival::OnDestination : Arrival::StoppingShort);
        } else if (Blocked(agent, left, deltaTime)) {
            Arrive(Arrival::HeldOff);
        } else if (left > 2 * TakeOverDistance(deltaTime)) {
            // Pushed off its last leg by other agents: plan the way back.
            requestPending_ = true;
            drive_ = Drive::Route;
        }
    }
}

// Agents sent to one spot would otherwise press on round it for ever, none able to reach it. The one
// nearest to the spot keeps going (the lower crowd index on a tie, so exactly one does). An agent that
// touches a nearer one whose body covers the spot has come as close as it can; one further out, kept
// off by the others' avoidance, shows it by making no headway while a nearer agent stands still. One
// that only passes by, moving, holds nobody up for good.
bool NavMeshAgent::Blocked(const dtCrowdAgent& agent, float left, float deltaTime) {
    if (left < headwayMark_ - MinHeadway) {
        headwayMark_ = left;
        stalledFor_ = 0;
    } else {
        stalledFor_ += deltaTime;
    }
    return NearerNeighbour(agent, stalledFor_ >= StallTime);
}

bool NavMeshAgent::NearerNeighbour(const dtCrowdAgent& agent, bool stalled) const {
    dtCrowd& crowd = *world_->Crowd();
    Vector3 here = Flat(agent.npos);
    float mine = FlatDistance(here, destination_);
    for (int i = 0; i < agent.nneis; ++i) {
        int index = agent.neis[i].idx;
        const dtCrowdAgent& other = *crowd.getAgent(index);
        Vector3 there = Flat(other.npos);
        float reach = agent.params.radius + other.params.radius;
        float theirs = FlatDistance(there, destination_);
        bool nearer = theirs < mine || (theirs == mine && index < crowdIndex_);
        if (!nearer) continue;
        bool touchingOnTheSpot = theirs < reach && FlatDistance(here, there) <= reach + ContactSlack;
        bool standing = glm::length(Flat(other.vel)) < StandingSpeed;
        if (touchingOnTheSpot || (stalled && standing)) return true;
    }
    return false;
}

void NavMeshAgent::Arrive(Arrival arrival) {
    dtCrowdAgent* agent = world_->Crowd()->getEditableAgent(crowdIndex_);
    if (arrival == Arrival::OnDestination) {
        const float goal[3] = {destination_.x, agent->npos[1], destination_.z};
        agent->corridor.reset(static_cast<dtPolyRef>(destinationPoly_), goal);
        dtVcopy(agent->npos, goal);
    } else if (arrival == Arrival::HeldOff) {
        // Held off by the agents round the target, it has come as near as it can: like a route to an
        // unreachable point, its route ends here, and whoever waits for it to arrive sees it arrive.
        destination_ = Flat(agent->npos);
        destinationPoly_ = agent->corridor.getFirstPoly();
        heldOff_ = true;
    }
    dtVset(agent->vel, 0, 0, 0);
    dtVset(agent->dvel, 0, 0, 0);
    dtVset(agent->nvel, 0, 0, 0);
    const float zero[3] = {0, 0, 0};
    world_->Crowd()->requestMoveVelocity(crowdIndex_, zero);
    issued_ = Drive::Still;
    hasTarget_ = false;
    drive_ = Drive::Still;
}

void NavMeshAgent::ForgetRoute() {
    hasTarget_ = false;
    heldOff_ = false;
    requestPending_ = false;
    drive_ = Drive::Still;
}

float NavMeshAgent::BrakingSpeed(float distanceLeft) const {
    float top = std::max(speed, 0.0f);
    if (acceleration <= 0) return top;
    return std::min(top, std::sqrt(2 * acceleration * std::max(distanceLeft, 0.0f)));
}

float NavMeshAgent::TakeOverDistance(float deltaTime) const {
    float top = std::max(speed, 0.0f);
    float braking = acceleration > 0 ? top * top / (2 * acceleration) : 0.0f;
    return std::max(2 * radius, braking) + top * deltaTime;
}

void NavMeshAgent::TurnTowards(const Vector3& velocity, float deltaTime) {
    if (glm::length(velocity) < MinTurnSpeed || angularSpeed <= 0) return;
    Transform* transform = GetTransform();
    Quaternion target = math::LookRotation(velocity);
    Quaternion current = transform->Rotation();
    float angle = math::Angle(current, target);
    float step = angularSpeed * deltaTime;
    transform->SetRotation(angle <= step ? target : glm::slerp(current, target, step / angle));
}

void NavMeshAgent::WriteTransform(const Vector3& position) {
    lastWritten_ = math::Flat(position);
    GetTransform()->SetPosition(lastWritten_);
}

dtCrowdAgentParams NavMeshAgent::CrowdParams() const {
    dtCrowdAgentParams params{};
    params.radius = std::max(radius, 0.01f);
    params.height = std::max(height, 0.01f);
    params.maxAcceleration = std::max(acceleration, 0.0f);
    params.maxSpeed = std::max(speed, 0.0f);
    params.collisionQueryRange = params.radius * 12;
    params.pathOptimizationRange = params.radius * 30;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    // Avoidance keeps a radius from the mesh's edges, which are already the clearance line: on the last
    // straight leg it would stop the agent short of a destination by a wall. Overlaps with other agents
    // are still pushed apart.
    if (drive_ != Drive::Braking) params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    params.obstacleAvoidanceType = 0;
    params.queryFilterType = 0;
    params.userData = const_cast<NavMeshAgent*>(this);
    return params;
}

const dtCrowdAgent* NavMeshAgent::CrowdAgent() const {
    if (crowdIndex_ < 0 || !world_ || !world_->Crowd()) return nullptr;
    return world_->Crowd()->getAgent(crowdIndex_);
}

UMBRA_COMPONENT(NavMeshAgent) {
    r.Base<Behaviour>()
        .Field("speed", &NavMeshAgent::speed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("radius", &NavMeshAgent::radius)
        .Field("height", &NavMeshAgent::height);
}

} // namespace umbra
