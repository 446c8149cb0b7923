/*
 * Plays one clip on a channel taken from the device at the first Play and kept until destruction.
 * Each mixer call comes after a check that the channel still belongs to the open device, since
 * closing the device makes the index stale. The mixer itself holds the playing and paused state.
 */
#include "engine/audio/MusicSource.h"

#include "engine/audio/MixerVolume.h"
#include "engine/core/ComponentRegistry.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace umbra {

UMBRA_COMPONENT(MusicSource) {
    r.Field("loop", &MusicSource::loop)
        .Property<float>(
            "volume", [](const MusicSource& s) { return s.Volume(); },
            [](MusicSource& s, float v) { s.SetVolume(v); });
}

MusicSource::~MusicSource() {
    AudioDevice::Release(channel_);
}

void MusicSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // Halts the channel before the old clip's reference is dropped.
    Stop();
    clip_ = std::move(clip);
}

void MusicSource::Play() {
    if (!clip_) return;
    // Checked before the start below, which would take a paused clip back to its beginning.
    if (IsPaused()) {
        Mix_Resume(channel_.index);
        return;
    }
    // Also replaces a channel left stale by a closed device.
    if (!HasChannel()) channel_ = AudioDevice::Acquire();
    if (!HasChannel()) return;
    Mix_Volume(channel_.index, MixerVolume(volume_));
    Mix_PlayChannel(channel_.index, clip_->Chunk(), loop ? -1 : 0);
}

void MusicSource::Pause() {
    if (IsPlaying()) Mix_Pause(channel_.index);
}

void MusicSource::Stop() {
    if (HasChannel()) Mix_HaltChannel(channel_.index);
}

bool MusicSource::IsPlaying() const {
    return HasChannel() && Mix_Playing(channel_.index) && !Mix_Paused(channel_.index);
}

// A halted channel keeps its paused flag in the mixer, so only a channel still holding its clip counts.
bool MusicSource::IsPaused() const {
    return HasChannel() && Mix_Playing(channel_.index) && Mix_Paused(channel_.index);
}

void MusicSource::SetVolume(float volume) {
    volume_ = std::isnan(volume) ? 0 : std::clamp(volume, 0.0f, 1.0f);
    if (HasChannel()) Mix_Volume(channel_.index, MixerVolume(volume_));
}

} // namespace umbra
