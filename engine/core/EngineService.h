#pragma once
// A world service (physics, navigation, tweens, input, rendering) that the frame calls in its phases.
namespace umbra {

class Scene;
class GameObject;

class EngineService {
public:
    virtual ~EngineService() = default;
    /// Start of the frame, before anything else: read input.
    virtual void OnInput() {}
    /// After the behaviours' fixed updates of one fixed step: simulate, then report contacts.
    virtual void OnFixedStep(float /*step*/) {}
    /// After the behaviours' updates, before routines: carry out the orders they gave (the navigation
    /// agents step here), so routines and tweens see where this frame's orders put things.
    virtual void OnAfterUpdate(float /*deltaTime*/) {}
    /// After routines: advance animations.
    virtual void OnTweens(float /*deltaTime*/) {}
    /// After late updates: draw.
    virtual void OnRender() {}
    /// A game object is about to be destroyed (its components are still there).
    virtual void OnObjectDestroying(GameObject& /*object*/) {}
    /// A calm moment (scene load, pause, quit) for deferred housekeeping such as store checkpoints.
    virtual void OnCalmMoment() {}
};

} // namespace umbra
