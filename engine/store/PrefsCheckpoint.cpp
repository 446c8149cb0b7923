/*
 * Turns the engine's calm moments into checkpoints of the current store.
 */
#include "engine/store/PrefsCheckpoint.h"

#include "engine/store/Prefs.h"

namespace umbra {

void PrefsCheckpoint::OnCalmMoment() { Prefs::Checkpoint(); }

} // namespace umbra
