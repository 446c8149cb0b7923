#pragma once
// The process's one audio output, opened through SDL_mixer the first time something wants to sound. A
// machine without a usable output still runs the game: the failure is logged once and everything stays
// silent. The device also hands out the mixing channels, so it alone knows which source owns which.
#include <cstdint>

struct Mix_Chunk;

namespace umbra {

/// A mixing channel kept for one source alone; stale once the device it came from was closed.
struct AudioChannel {
    int index = -1;
    uint32_t device = 0;
};

class AudioDevice {
public:
    /// Opens the output unless that was tried already; true while it is open.
    static bool Open();
    static bool IsOpen();
    /// Closes the output and forgets a failed attempt, so that the next Open tries again.
    static void Close();
    /// Output sample rate in frames per second, and bytes of one frame; 0 while closed.
    static int Frequency();
    static int FrameBytes();

    /// Channels sounding now, music and one-shots alike (paused ones included).
    static int SoundingChannels();

    /// A channel reserved for one source (music), out of reach of one-shots; index -1 when silent.
    static AudioChannel Acquire();
    /// Halts a channel from Acquire and makes it available again.
    static void Release(AudioChannel channel);
    /// True while the channel belongs to the open device (and not to one closed since).
    static bool IsCurrent(AudioChannel channel);

    /// A fresh owner tag for a source of one-shots.
    static int NewOwner();
    /// Plays a chunk once on a free shared channel for an owner (a positive tag), growing the channel
    /// count when all are busy; false when nothing could play.
    static bool PlayOneShot(Mix_Chunk* chunk, int owner, int volume);
    /// One-shots of the owner still sounding.
    static int PlayingCount(int owner);
    /// Halts the owner's one-shots.
    static void Halt(int owner);
    /// Sets the volume (0 to 128) of the owner's sounding one-shots.
    static void SetVolume(int owner, int volume);
};

} // namespace umbra
