/*
 * Plays overlapping one-shots without keeping a list of them: the constructor takes one owner tag,
 * and playing, counting, volume changes and halting all pass that tag to the device, which knows
 * the channels.
 */
#include "engine/audio/EffectSource.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/MixerVolume.h"
#include "engine/core/ComponentRegistry.h"

#include <algorithm>
#include <cmath>

namespace umbra {

UMBRA_COMPONENT(EffectSource) {
    r.Property<float>(
        "volume", [](const EffectSource& s) { return s.Volume(); },
        [](EffectSource& s, float v) { s.SetVolume(v); });
}

EffectSource::EffectSource() : owner_(AudioDevice::NewOwner()) {}

EffectSource::~EffectSource() {
    AudioDevice::Halt(owner_);
}

bool EffectSource::PlayOneShot(const AudioClip& clip) {
    return AudioDevice::PlayOneShot(clip.Chunk(), owner_, MixerVolume(volume_));
}

void EffectSource::Stop() {
    AudioDevice::Halt(owner_);
}

int EffectSource::PlayingCount() const {
    return AudioDevice::PlayingCount(owner_);
}

void EffectSource::SetVolume(float volume) {
    // Clamp would let NaN through, so it is made silence first.
    volume_ = std::isnan(volume) ? 0 : std::clamp(volume, 0.0f, 1.0f);
    AudioDevice::SetVolume(owner_, MixerVolume(volume_));
}

} // namespace umbra
