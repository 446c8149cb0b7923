#pragma once
// Connects the requests the play code makes of the main screen (open it, close the others, fly a killed
// guard's gold, flash a hit) to the view. The play code sits below the views, so it only knows the hooks.
namespace MainUIHooks {

/// Sets the main screen's hooks of GameViews for this run.
void Install();

} // namespace MainUIHooks
