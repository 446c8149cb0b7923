/*
 * Empties the six screen hooks at both ends of a run, so that no run calls into screens an earlier
 * one connected.
 */
#include "game/gameplay/GameViews.h"

#include "engine/core/ProcessState.h"

namespace {
[[maybe_unused]] const bool viewHooksBelongToOneRun =
    umbra::ProcessState::Register("GameViews hooks", umbra::ResetAt::StartAndEnd, [] {
        GameViews::OpenMainUI = nullptr;
        GameViews::CloseAll = nullptr;
        GameViews::OpenResult = nullptr;
        GameViews::OpenReStart = nullptr;
        GameViews::ShowGoldAnimation = nullptr;
        GameViews::ShowHitEffect = nullptr;
    });
} // namespace
