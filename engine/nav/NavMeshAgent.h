#pragma once
// A character that walks the navigation mesh: given a destination it plans a route, follows it with
// DetourCrowd (steering round other agents), moves its object along and turns it towards its motion.
// While the component is disabled, or its object inactive, every command is refused and the agent
// is off the mesh; enabling it again places it afresh where its transform stands.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

#include <cstdint>

struct dtCrowdAgentParams;
struct dtCrowdAgent;

namespace umbra {

class NavigationWorld;

class NavMeshAgent : public Behaviour {
public:
    ~NavMeshAgent() override;

    // Parameters (template fields); the crowd takes up changes at the next navigation step.
    /// Top speed, world units per second.
    float speed = 3.5f;
    /// Speed change per second, world units per second squared; also the braking before arrival.
    float acceleration = 8.0f;
    /// Turning speed of the transform towards the motion, degrees per second.
    float angularSpeed = 120.0f;
    /// The agent stops this far short of its destination; at 0 it stops exactly on it.
    float stoppingDistance = 0.0f;
    /// Body radius other agents steer round.
    float radius = 0.5f;
    float height = 2.0f;

    /// Sends the agent to the mesh point nearest to target; false when refused (disabled, not on the
    /// mesh, or target too far from the mesh).
    bool SetDestination(const Vector3& target);
    /// Where the agent is going (the end of its route once planned: short of the target when that is
    /// unreachable, or where it stopped when other agents hold the target), on y = 0; its own position
    /// when it has never been sent anywhere. While disabled it goes nowhere: x and z are infinite, so
    /// no position is ever within reach of it.
    Vector3 Destination() const;
    /// Counts the times the agent was enabled: a reading that differs from an earlier one tells that
    /// the agent was off in between (a guard returned to the pool and given out again).
    std::uint32_t Activation() const { return activation_; }
    bool IsStopped() const { return stopped_; }
    /// Halts the agent on its route (it brakes) or lets it go on; refused while disabled.
    void SetStopped(bool stopped);
    /// Current velocity on the ground plane.
    Vector3 Velocity() const;
    /// Length of the rest of the route; infinity while it is being planned, 0 without a destination.
    float RemainingDistance() const;
    /// True while the route to the latest destination is still being planned.
    bool PathPending() const;
    /// True while the agent has a planned route it has not finished.
    bool HasPath() const;
    /// Forgets the destination; the agent brakes to a halt. Refused while disabled.
    void ResetPath();
    /// Moves the agent (and its transform) at once to the mesh point nearest to position, keeping
    /// its destination; false when refused. Moving the transform directly does the same.
    bool Warp(const Vector3& position);
    /// True while the agent stands on the current navigation mesh.
    bool IsOnNavMesh() const { return crowdIndex_ >= 0; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationWorld;
    enum class Drive { Still, Route, Braking };
    enum class Arrival { OnDestination, StoppingShort, HeldOff };

    void JoinCrowd();
    void LeaveCrowd();
    /// Places the agent where it stands in a crowd made anew, going on to its destination.
    void MoveToNewCrowd();
    /// Has the route to the destination planned again, if it has one.
    void Replan();
    void BeforeStep(float deltaTime);
    void AfterStep(float deltaTime);
    bool PlaceAt(const Vector3& position, bool logFailure);
    void FollowTransformMoves();
    void ApplyDrive();
    void CheckArrival(const dtCrowdAgent& crowdAgent, float deltaTime);
    bool Blocked(const dtCrowdAgent& crowdAgent, float left, float deltaTime);
    bool NearerNeighbour(const dtCrowdAgent& crowdAgent, bool stalled) const;
    /// Ends the route: on the destination itself, stoppingDistance short of it, or where other agents
    /// hold it off (which then becomes its destination).
    void Arrive(Arrival arrival);
    void TurnTowards(const Vector3& velocity, float deltaTime);
    void WriteTransform(const Vector3& position);
    void ForgetRoute();
    float BrakingSpeed(float distanceLeft) const;
    float TakeOverDistance(float deltaTime) const;
    dtCrowdAgentParams CrowdParams() const;
    const dtCrowdAgent* CrowdAgent() const;

    NavigationWorld* world_ = nullptr;
    int crowdIndex_ = -1;
    bool hasTarget_ = false;
    bool requestPending_ = false; // the destination has not been handed to the crowd yet
    bool stopped_ = false;
    bool everSent_ = false;
    bool heldOff_ = false; // stopped short by agents round its target; it has not been sent on since
    std::uint32_t activation_ = 0;
    Drive drive_ = Drive::Still;
    Drive issued_ = Drive::Still;
    Vector3 requested_{0, 0, 0};   // the mesh point last asked for
    Vector3 destination_{0, 0, 0}; // where the route ends
    std::uint64_t destinationPoly_ = 0;
    Vector3 lastWritten_{0, 0, 0};
    float headwayMark_ = 0; // the nearest the agent has come on its last leg
    float stalledFor_ = 0;  // seconds since it last got nearer
    // The last path length measured, so that reading it again in the same frame from the same spot
    // does not search the mesh again.
    struct MeasuredRoute {
        std::int64_t frame = -1;
        Vector3 from{0, 0, 0};
        Vector3 to{0, 0, 0};
        float length = 0;
    };
    mutable MeasuredRoute measured_;
};

} // namespace umbra
