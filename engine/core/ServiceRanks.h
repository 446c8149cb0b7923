#pragma once
// Where each service runs within the phases of a frame. The order is declared, not learnt from which
// code happened to ask for a service first: within a phase lower ranks run first, and services of equal
// rank keep the order they were made in. The table below is the whole order of the game, so a new
// service finds its place by reading it top to bottom and taking a free number between two neighbours.
#include <cstddef>
#include <optional>

namespace umbra {

/// The moments at which the engine calls its services (EngineService's On... functions).
enum class ServicePhase : unsigned char {
    Input,
    FixedStep,
    AfterUpdate,
    Tweens,
    Render,
    ObjectDestroying,
    CalmMoment
};
inline constexpr size_t ServicePhaseCount = 7;

/// A service's rank in each phase it takes part in; a phase without one is a phase it does not run in.
struct ServiceRanks {
    std::optional<int> input, fixedStep, afterUpdate, tweens, render, objectDestroying, calmMoment;

    constexpr std::optional<int> Of(ServicePhase phase) const {
        switch (phase) {
        case ServicePhase::Input:
            return input;
        case ServicePhase::FixedStep:
            return fixedStep;
        case ServicePhase::AfterUpdate:
            return afterUpdate;
        case ServicePhase::Tweens:
            return tweens;
        case ServicePhase::Render:
            return render;
        case ServicePhase::ObjectDestroying:
            return objectDestroying;
        case ServicePhase::CalmMoment:
            return calmMoment;
        }
        return std::nullopt;
    }
};

namespace rank {

// Input: this frame's fingers first, so whatever reads them this frame reads the same ones: the messages
// the platform sent between frames (advert callbacks), a scripted player, which looks at the frame
// before anything takes a finger (its touches land with the next frame's input), an overlay with a
// screen of its own (the advert simulator's video), which takes the fingers on it, and last the
// interface, which presses the widgets with what is left.
inline constexpr int Fingers = 100;
inline constexpr int PlatformMessages = 200;
inline constexpr int ScriptedPlayer = 300;
inline constexpr int ScreenOverlay = 400;
inline constexpr int InterfacePresses = 500;

// Fixed step: the physics world steps and reports its contacts.
inline constexpr int PhysicsStep = 100;

// After the behaviours' updates: the game's keys (the back key, which may give a level up), then the
// navigation agents carry out this frame's orders.
inline constexpr int ViewKeys = 100;
inline constexpr int NavigationAgents = 200;

// Tweens: the renderers' own motion (particles), then animators, then tweens, so a tween that moves an
// animated object has the last word on where it is drawn.
inline constexpr int RendererMotion = 100;
inline constexpr int Animators = 200;
inline constexpr int Tweens = 300;

// Render: the world, the interface over it, and an overlay over both.
inline constexpr int WorldDrawing = 100;
inline constexpr int InterfaceDrawing = 200;
inline constexpr int OverlayDrawing = 300;

// An object about to be destroyed: the physics world drops its bodies.
inline constexpr int PhysicsBodies = 100;

// Calm moments: the store's checkpoint.
inline constexpr int StoreCheckpoint = 100;

} // namespace rank
} // namespace umbra
