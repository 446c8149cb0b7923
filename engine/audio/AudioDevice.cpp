#include "engine/audio/AudioDevice.h"

#include "engine/audio/SoundLibraryMessages.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <string>
#include <vector>

namespace umbra {
namespace {

// Enough for a burst of overlapping effects; a busier moment grows the count up to the cap, beyond which a
// new one-shot is dropped rather than cutting one that is still sounding.
constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 64;
// A short buffer keeps a click close to the touch that caused it.
constexpr int kBufferFrames = 1024;

struct DeviceState {
    bool tried = false;
    bool open = false;
    uint32_t generation = 0;
    int frequency = 0;
    int frameBytes = 0;
    std::vector<bool> reservedBusy; // one entry per reserved channel, from channel 0 up
    std::vector<int> owners;        // per channel: the owner of its last one-shot, 0 for none
    int nextOwner = 0;
};

DeviceState& State() {
    static DeviceState state;
    return state;
}

// Closing also forgets a failed attempt, so the next run tries the device again.
[[maybe_unused]] const bool closedWhenTheEngineEnds =
    ProcessState::Register("the audio device", ResetAt::End, [] { AudioDevice::Close(); });

int ReservedCount() {
    return static_cast<int>(State().reservedBusy.size());
}
int ChannelCount() {
    return static_cast<int>(State().owners.size());
}

void AllocateChannels(int count) {
    State().owners.resize(static_cast<size_t>(Mix_AllocateChannels(count)), 0);
}

// Only the main thread starts channels (the mixer thread only ends them), so a channel found idle here is
// still idle when it is started right after.
int IdleSharedChannel() {
    for (int channel = ReservedCount(); channel < ChannelCount(); ++channel)
        if (!Mix_Playing(channel)) return channel;
    return -1;
}

bool OpenOutput() {
    DeviceState& state = State();
    SilenceSoundLibraryMessages();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::Error(std::string("Audio: no audio device could be opened (") + SDL_GetError() +
                   "); the game runs without sound");
        return false;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, kBufferFrames) != 0) {
        log::Error(std::string("Audio: no audio device could be opened (") + Mix_GetError() +
                   "); the game runs without sound");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        log::Warning(std::string("Audio: no OGG decoder, only WAV clips will load (") + Mix_GetError() + ")");
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    state.frequency = frequency;
    state.frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    AllocateChannels(kInitialChannels);
    ++state.generation;
    return true;
}

} // namespace

bool AudioDevice::Open() {
    DeviceState& state = State();
    if (!state.tried) {
        state.tried = true;
        state.open = OpenOutput();
    }
    return state.open;
}

bool AudioDevice::IsOpen() {
    return State().open;
}

void AudioDevice::Close() {
    DeviceState& state = State();
    if (state.open) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    uint32_t generation = state.generation;
    int nextOwner = state.nextOwner;
    state = DeviceState{};
    state.generation = generation;
    state.nextOwner = nextOwner;
}

int AudioDevice::Frequency() {
    return State().frequency;
}

int AudioDevice::FrameBytes() {
    return State().frameBytes;
}

int AudioDevice::SoundingChannels() {
    return IsOpen() ? Mix_Playing(-1) : 0;
}

AudioChannel AudioDevice::Acquire() {
    if (!Open()) return {};
    DeviceState& state = State();
    for (int channel = 0; channel < ReservedCount(); ++channel) {
        if (!state.reservedBusy[static_cast<size_t>(channel)]) {
            state.reservedBusy[static_cast<size_t>(channel)] = true;
            return {channel, state.generation};
        }
    }
    // The next shared channel becomes reserved; keep the shared ones at their number.
    int channel = ReservedCount();
    if (channel >= kMaxChannels) {
        log::Error("Audio: no mixing channel left for another music source");
        return {};
    }
    AllocateChannels(std::max(ChannelCount() + 1, channel + 1));
    Mix_HaltChannel(channel);
    state.owners[static_cast<size_t>(channel)] = 0;
    Mix_ReserveChannels(channel + 1);
    state.reservedBusy.push_back(true);
    return {channel, state.generation};
}

void AudioDevice::Release(AudioChannel channel) {
    if (!IsCurrent(channel)) return;
    Mix_HaltChannel(channel.index);
    Mix_Volume(channel.index, MIX_MAX_VOLUME);
    State().reservedBusy[static_cast<size_t>(channel.index)] = false;
}

bool AudioDevice::IsCurrent(AudioChannel channel) {
    const DeviceState& state = State();
    return state.open && channel.device == state.generation && channel.index >= 0 &&
           channel.index < ReservedCount();
}

int AudioDevice::NewOwner() {
    return ++State().nextOwner;
}

bool AudioDevice::PlayOneShot(Mix_Chunk* chunk, int owner, int volume) {
    if (!chunk || !Open()) return false;
    int channel = IdleSharedChannel();
    if (channel < 0 && ChannelCount() < kMaxChannels) {
        channel = ChannelCount();
        AllocateChannels(std::min(ChannelCount() * 2, kMaxChannels));
    }
    if (channel < 0) return false;
    // The volume goes first so that not one buffer sounds at the channel's previous volume.
    Mix_Volume(channel, volume);
    if (Mix_PlayChannel(channel, chunk, 0) < 0) {
        log::Error(std::string("Audio: a one-shot could not start (") + Mix_GetError() + ")");
        return false;
    }
    State().owners[static_cast<size_t>(channel)] = owner;
    return true;
}

int AudioDevice::PlayingCount(int owner) {
    int count = 0;
    for (int channel = ReservedCount(); channel < ChannelCount(); ++channel)
        if (State().owners[static_cast<size_t>(channel)] == owner && Mix_Playing(channel)) ++count;
    return count;
}

void AudioDevice::Halt(int owner) {
    for (int channel = ReservedCount(); channel < ChannelCount(); ++channel)
        if (State().owners[static_cast<size_t>(channel)] == owner) Mix_HaltChannel(channel);
}

void AudioDevice::SetVolume(int owner, int volume) {
    for (int channel = ReservedCount(); channel < ChannelCount(); ++channel)
        if (State().owners[static_cast<size_t>(channel)] == owner && Mix_Playing(channel))
            Mix_Volume(channel, volume);
}

} // namespace umbra
