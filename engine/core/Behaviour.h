#pragma once
// A component the engine calls at the sixteen moments of a behaviour's life. The order of the moments
// within a frame is written down once, in Engine::Tick.
#include "engine/core/Component.h"
#include "engine/core/FrameHooks.h"
#include "engine/routine/Routine.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <functional>

namespace umbra {

class Collider;
struct Collision;

class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool Enabled() const { return enabled_; }
    /// Enables or disables the behaviour; hooks run when that changes whether it is active and enabled.
    void SetEnabled(bool enabled);
    /// True while its object is active in the hierarchy of a live scene and the behaviour is enabled.
    bool IsActiveAndEnabled() const { return enableDelivered_; }

    /// Starts a routine on this behaviour: it runs at once up to its first yield and ends when its object
    /// becomes inactive or the behaviour is destroyed. Disabling the behaviour does not end it, so a
    /// behaviour that turns its hooks off can still finish what it had scheduled.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    /// Registers a method that string messages may call by name (the Android side's messages).
    void RegisterMessage(std::string name, std::function<void(const std::string&)> handler);
    /// Delivers a string message to the named method; false when no such method is registered.
    bool ReceiveMessage(std::string_view method, const std::string& argument);

    // The sixteen moments, in the order of the hook table; each default does nothing.
    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnApplicationPause(bool /*pausing*/) {}
    virtual void OnApplicationFocus(bool /*gaining*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}

private:
    friend class Engine;
    friend class BehaviourWalks;
    friend class RoutineRunner;
    bool enabled_ = true;
    bool awakeDelivered_ = false;
    bool enableDelivered_ = false;
    bool started_ = false;
    size_t walkSlots_[BehaviourWalkCount] = {NotInWalk, NotInWalk, NotInWalk, NotInWalk};
    uint32_t firstRoutine_ = 0; // in the routine runner's table; 0 when it runs none
    std::unordered_map<std::string, std::function<void(const std::string&)>> messages_;
};

} // namespace umbra
