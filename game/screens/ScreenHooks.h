#pragma once
// Connects the requests the play code makes of the result and restart screens.
namespace ScreenHooks {

/// Opens the result screen for a won level and the restart screen on a death, from the game views' hooks.
void Install();

} // namespace ScreenHooks
