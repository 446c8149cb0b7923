/*
 * Forwards a behaviour's enabling and routines to the current engine, and keeps the table of
 * string-message handlers itself.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"

namespace umbra {

Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool enabled) {
    // An unchanged value stops here, so the engine is told only of real changes, with the flag
    // already updated.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Engine::Current().OnEnabledChanged(this);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    Engine& engine = Engine::Current();
    return engine.Routines().Start(this, std::move(routine), engine.Now(), engine.FrameCount());
}

void Behaviour::StopRoutine(RoutineHandle handle) { Engine::Current().Routines().Stop(handle); }

void Behaviour::StopAllRoutines() { Engine::Current().Routines().StopAll(this); }

void Behaviour::RegisterMessage(std::string name, std::function<void(const std::string&)> handler) {
    // A name registered again replaces its earlier handler.
    messages_[std::move(name)] = std::move(handler);
}

bool Behaviour::ReceiveMessage(std::string_view method, const std::string& argument) {
    auto it = messages_.find(std::string(method));
    if (it == messages_.end()) return false;
    it->second(argument);
    return true;
}

} // namespace umbra
