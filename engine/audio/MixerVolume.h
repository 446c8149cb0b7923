#pragma once
// The mixer's volume scale (0 to 128) for a volume from 0 to 1; out-of-range values are clamped and a
// value that is no number is silence.
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace umbra {

inline int MixerVolume(float volume) {
    if (std::isnan(volume)) return 0;
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

} // namespace umbra
