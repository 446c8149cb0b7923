#pragma once
// Headless runs: the same accelerated renderer on SDL's offscreen video driver (an EGL context from
// Mesa's software OpenGL) and SDL's dummy audio driver, so tests and screenshots take the players' path.
namespace umbra::platform {

/// Chooses the offscreen video and dummy audio drivers; call before SDL starts video or audio.
void SelectHeadlessDrivers();

} // namespace umbra::platform
