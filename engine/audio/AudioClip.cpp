#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <SDL_mixer.h>

namespace umbra {

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view resourcePath) {
    // Decoding converts to the device's format, so without a device there is nothing to decode for.
    if (!AudioDevice::Open()) return nullptr;
    std::string name(resourcePath);
    auto bytes = Resources::ReadBytes(resourcePath);
    if (!bytes) {
        log::Error("Audio: no clip at '" + name + "' (no .wav or .ogg file there)");
        return nullptr;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    Mix_Chunk* chunk = stream ? Mix_LoadWAV_RW(stream, 1) : nullptr;
    if (!chunk) {
        log::Error("Audio: clip '" + name + "' is no readable WAV or OGG sound (" + Mix_GetError() + ")");
        return nullptr;
    }
    float frames = static_cast<float>(chunk->alen / static_cast<Uint32>(AudioDevice::FrameBytes()));
    return std::make_shared<AudioClip>(std::move(name), chunk,
                                       frames / static_cast<float>(AudioDevice::Frequency()));
}

AudioClip::AudioClip(std::string name, Mix_Chunk* chunk, float length)
    : name_(std::move(name)), chunk_(chunk), length_(length) {}

// The mixer halts every channel still playing the chunk before it is freed.
AudioClip::~AudioClip() {
    Mix_FreeChunk(chunk_);
}

} // namespace umbra
