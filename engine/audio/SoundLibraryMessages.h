#pragma once
// Without a sound card, ALSA prints its own lines about every configuration step it could not take before
// SDL reports the failure; the engine's single audio error already says what matters to the player.
namespace umbra {

/// Stops ALSA, if SDL is going to use it, from writing its messages to stderr. Call before SDL starts
/// audio; harmless where ALSA is not installed.
void SilenceSoundLibraryMessages();

} // namespace umbra
