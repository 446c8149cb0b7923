#pragma once
// The engine runs game code on the game's behalf: hooks, routines, interface listeners, bridge
// messages. When one of them throws, the failure is logged and only that call is lost: no error reaches
// the player, and the loop that made the call goes on with the next one.
#include "engine/core/Log.h"

#include <exception>
#include <string>
#include <utility>

namespace umbra {

/// Runs call; when it throws, logs "<subject> failed: <reason>" and returns false. The subject is a
/// function so that its text is only built for a failure, not on every call of a per-frame loop.
template <class Call, class Subject>
bool RunGuarded(Call&& call, Subject&& subject) {
    try {
        std::forward<Call>(call)();
        return true;
    } catch (const std::exception& failure) {
        log::Exception(std::string(subject()) + " failed: " + failure.what());
    } catch (...) {
        log::Exception(std::string(subject()) + " failed with an unknown error");
    }
    return false;
}

/// RunGuarded for a hook of a component, named in the log by hook and object: "Update of 'Player'".
template <class Owner, class Call>
bool RunHook(const Owner& owner, const char* hook, Call&& call) {
    return RunGuarded(std::forward<Call>(call),
                      [&] { return std::string(hook) + " of '" + owner.GetGameObject()->Name() + "'"; });
}

} // namespace umbra
