#pragma once
// The one list of state that lives outside every engine: stores, settings, installed platform stand-ins,
// caches, singletons, the event table, clocks. Each piece registers itself with the function that makes it
// as good as new, and engines clean the list as they start and end, so one process can run the game many
// times (scenario tests do) and each run begins where a fresh process would.
#include <functional>
#include <string>

namespace umbra {

/// When a piece of process-wide state is made as good as new.
enum class ResetAt {
    /// When an engine starts and again when it ends: state that belongs to one run of the game.
    StartAndEnd,
    /// When an engine ends: state the host sets up before it starts an engine (the packaged tree, the
    /// settings, the store, the platform's stand-ins), which the start must not wipe.
    End,
};

class ProcessState {
public:
    /// Adds a piece of state under a readable name with the function that resets it. Returns true so it
    /// can seed a static.
    static bool Register(std::string name, ResetAt when, std::function<void()> reset);
    /// Resets what belongs to one run; an engine calls it as it starts.
    static void OnEngineStart();
    /// Resets everything, newest registration first (as statics are destroyed); an engine calls it as it
    /// ends, after its objects and services are gone.
    static void OnEngineEnd();
};

} // namespace umbra
