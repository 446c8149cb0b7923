#pragma once
// Background music and sound effects by name, and the player's two switches (sound, vibration), which
// live in the store. Both sources sit on one carrier object that is made on first use and kept across
// scene loads.
#include "engine/audio/EffectSource.h"
#include "engine/audio/MusicSource.h"
#include "engine/core/GameObject.h"
#include "game/frame/SingleBase.h"
#include "game/services/SoundName.h"

class SoundManager : public SingleBase<SoundManager> {
public:
    /// Headroom: the mixer adds its sources and clips what goes past full scale, so the music's loudest
    /// moment and a kill's two clips at their loudest still add up to less than full scale.
    static constexpr float MusicVolume = 0.5f;
    static constexpr float EffectVolume = 0.6f;
    /// The effects' volume on the mixer's own scale (0 to 128).
    static int EffectMixVolume();

    /// Reads both switches from the store; a fresh installation has both on.
    void Init();

    bool IsSound() const { return isSound; }
    /// Stores the switch, pauses (off) or plays (on) the music if there is a music source.
    void IsSound(bool value);
    bool IsVibrate() const { return isVibrate; }
    /// Stores the switch.
    void IsVibrate(bool value);

    /// Plays the clip of the name: as the one looping music, or as an effect over the others. Nothing
    /// happens while sound is off or when the clip is missing (logged).
    void PlaySound(SoundName soundName, bool isBgm = false);
    /// A 100 millisecond vibration, when vibration is on.
    void Vibrate();

    /// The carrier of the sources, made on first read.
    umbra::GameObject* SoundObj();
    /// The sources; nullptr until a sound of their kind was played.
    umbra::MusicSource* GetMusicSource() const { return musicSource.Get(); }
    umbra::EffectSource* GetSoundSource() const { return soundSource.Get(); }

private:
    umbra::Ref<umbra::GameObject> soundObj;
    bool isSound = true;
    bool isVibrate = true;
    umbra::Ref<umbra::EffectSource> soundSource;
    umbra::Ref<umbra::MusicSource> musicSource;
};
