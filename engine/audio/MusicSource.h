#pragma once
// Plays one clip at a time on a mixing channel of its own, looping by default: the background tune. It
// keeps its place when paused, and one-shots never take its channel.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

#include <memory>

namespace umbra {

class MusicSource : public Component {
public:
    ~MusicSource() override;

    /// Replaces the clip; whatever was playing stops.
    void SetClip(std::shared_ptr<AudioClip> clip);
    const std::shared_ptr<AudioClip>& Clip() const { return clip_; }

    /// Starts the clip from its beginning, or resumes it where Pause left it.
    void Play();
    /// Holds the clip at its place; Play resumes it.
    void Pause();
    /// Stops the clip; the next Play starts from the beginning.
    void Stop();
    /// True while the clip sounds (not paused, not stopped, not run out).
    bool IsPlaying() const;
    bool IsPaused() const;

    /// Volume from 0 (silent) to 1 (full), applied at once.
    void SetVolume(float volume);
    float Volume() const { return volume_; }

    /// Whether Play repeats the clip without end; read when playing starts.
    bool loop = true;

private:
    bool HasChannel() const { return AudioDevice::IsCurrent(channel_); }

    std::shared_ptr<AudioClip> clip_;
    AudioChannel channel_;
    float volume_ = 1;
};

} // namespace umbra
