/*
 * Passes text to the engine's log at the level its type selects, and drops it while the switch is
 * off.
 */
#include "game/frame/DebugTools.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

namespace {

// The host switches logging on (from --log) before it starts an engine.
[[maybe_unused]] const bool silentAgainWhenTheEngineEnds = umbra::ProcessState::Register(
    "the game's log switch", umbra::ResetAt::End, [] { DebugTools::IsOpenLog = false; });

} // namespace

// The streaming template ends here too; its own earlier test of the switch spares the formatting.
void DebugTools::Log(std::string_view text, DebugType type) {
    if (!IsOpenLog) return;
    switch (type) {
    case DebugType::Normal: umbra::log::Info(text); break;
    case DebugType::Error: umbra::log::Error(text); break;
    case DebugType::Warning: umbra::log::Warning(text); break;
    case DebugType::Exception: umbra::log::Exception(text); break;
    }
}
