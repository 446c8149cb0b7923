#pragma once
// A world service (physics, navigation, tweens, input, rendering) that the frame calls in its phases.
// A service declares where it runs in each phase it overrides (`static constexpr ServiceRanks Ranks`,
// with the ranks of ServiceRanks.h); Engine::Service refuses to compile one whose ranks and overrides
// disagree, so a phase can be neither missed nor ranked for nothing.
#include "engine/core/ServiceRanks.h"

#include <concepts>

namespace umbra {

class Scene;
class GameObject;
class InvariantReport;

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
    /// Reports what is broken of the service's own bookkeeping (Invariants.h).
    virtual void CheckInvariants(InvariantReport& /*report*/) const {}
};

/// The ranks S declares; none for a service that runs in no phase (a cache, say).
template <class S> constexpr ServiceRanks ServiceRanksOf() {
    if constexpr (requires { S::Ranks; })
        return S::Ranks;
    else
        return {};
}

/// Whether S overrides the function of a phase. &S::OnRender names the override nearest to S, so its
/// class is EngineService exactly when nothing down to S overrides it; one that cannot be named here
/// (declared non-public) counts as overridden.
template <class S> constexpr bool OverridesPhase(ServicePhase phase) {
    switch (phase) {
    case ServicePhase::Input:
        return !requires {
            { &S::OnInput } -> std::same_as<void (EngineService::*)()>;
        };
    case ServicePhase::FixedStep:
        return !requires {
            { &S::OnFixedStep } -> std::same_as<void (EngineService::*)(float)>;
        };
    case ServicePhase::AfterUpdate:
        return !requires {
            { &S::OnAfterUpdate } -> std::same_as<void (EngineService::*)(float)>;
        };
    case ServicePhase::Tweens:
        return !requires {
            { &S::OnTweens } -> std::same_as<void (EngineService::*)(float)>;
        };
    case ServicePhase::Render:
        return !requires {
            { &S::OnRender } -> std::same_as<void (EngineService::*)()>;
        };
    case ServicePhase::ObjectDestroying:
        return !requires {
            { &S::OnObjectDestroying } -> std::same_as<void (EngineService::*)(GameObject&)>;
        };
    case ServicePhase::CalmMoment:
        return !requires {
            { &S::OnCalmMoment } -> std::same_as<void (EngineService::*)()>;
        };
    }
    return true;
}

/// True when S declares a rank for exactly the phases it overrides.
template <class S> constexpr bool RanksMatchOverrides() {
    constexpr ServiceRanks ranks = ServiceRanksOf<S>();
    for (size_t i = 0; i < ServicePhaseCount; ++i) {
        const auto phase = static_cast<ServicePhase>(i);
        if (ranks.Of(phase).has_value() != OverridesPhase<S>(phase)) return false;
    }
    return true;
}

} // namespace umbra
