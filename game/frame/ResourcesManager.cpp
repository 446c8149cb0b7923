#include "game/frame/ResourcesManager.h"

#include "engine/core/ProcessState.h"

namespace {

// The templates in the cache belong to the engine that loaded them.
[[maybe_unused]] const bool forgottenWithEachRun = umbra::ProcessState::Register(
    "the resource cache", umbra::ResetAt::StartAndEnd, [] { ResourcesManager::dicResources.clear(); });

} // namespace
