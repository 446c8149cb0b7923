#pragma once
// Plays one-shots that overlap: each takes a free shared mixing channel and runs to its end, so two
// effects of the same frame both sound. A clip freed while it sounds is cut off, never read after.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace umbra {

class EffectSource : public Component {
public:
    EffectSource();
    ~EffectSource() override;

    /// Plays a clip once over whatever this source is already playing; false when it cannot sound.
    bool PlayOneShot(const AudioClip& clip);
    /// Cuts every one-shot of this source short.
    void Stop();
    /// One-shots of this source still sounding.
    int PlayingCount() const;

    /// Volume from 0 (silent) to 1 (full) of the one-shots, those playing included.
    void SetVolume(float volume);
    float Volume() const { return volume_; }

private:
    int owner_;
    float volume_ = 1;
};

} // namespace umbra
