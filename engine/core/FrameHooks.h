#pragma once
// The per-frame moments (FixedUpdate, Update, LateUpdate) are walked only for behaviours whose type
// overrides them, so a level full of behaviours that only react to events costs nothing per frame.
#include <concepts>
#include <cstddef>
#include <cstdint>

namespace umbra {

class Behaviour;

/// A set of per-frame moments, one bit each.
using FrameHookSet = uint8_t;
enum FrameHook : FrameHookSet { FixedUpdateHook = 1, UpdateHook = 2, LateUpdateHook = 4 };
constexpr FrameHookSet AllFrameHooks = FixedUpdateHook | UpdateHook | LateUpdateHook;

/// The engine's walks: every woken behaviour (for the application moments), then one per frame hook.
enum BehaviourWalk : size_t { WokenWalk, FixedUpdateWalk, UpdateWalk, LateUpdateWalk, BehaviourWalkCount };
constexpr size_t NotInWalk = SIZE_MAX;

/// The per-frame moments that T overrides. &T::Update names the override nearest to T, so its class is
/// Behaviour exactly when no class from Behaviour down to T overrides it. A hook that cannot be named
/// here (declared non-public, or overloaded) counts as overridden, which only costs a call.
template <class T> constexpr FrameHookSet FrameHooksOf() {
    using Default = void (Behaviour::*)();
    FrameHookSet hooks = 0;
    if constexpr (!requires {
                      { &T::FixedUpdate } -> std::same_as<Default>;
                  })
        hooks |= FixedUpdateHook;
    if constexpr (!requires {
                      { &T::Update } -> std::same_as<Default>;
                  })
        hooks |= UpdateHook;
    if constexpr (!requires {
                      { &T::LateUpdate } -> std::same_as<Default>;
                  })
        hooks |= LateUpdateHook;
    return hooks;
}

} // namespace umbra
