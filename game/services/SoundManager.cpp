/*
 * Plays music and effects through two sources on one lasting carrier object, and keeps the sound
 * and vibration switches in step with the store. PlaySound turns a name into a clip and hands it
 * to one of the sources, making that source and the carrier when first needed. Until Init has read
 * the stored switches, both count as on.
 */
#include "game/services/SoundManager.h"

#include "engine/core/Engine.h"
#include "engine/audio/MixerVolume.h"
#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "game/frame/PlayerPrefsKey.h"
#include "game/frame/ResourcesManager.h"
#include "game/services/VibrateManager.h"

namespace {

constexpr int64_t kVibrateMilliseconds = 100;

// Absent means on, so a fresh installation has sound and vibration.
bool ReadSwitch(const char* key) {
    // Only a stored 1 reads as on; any other stored number is off.
    return umbra::Prefs::GetInt(key).value_or(1) == 1;
}

void WriteSwitch(const char* key, bool on) {
    umbra::Prefs::SetInt(key, on ? 1 : 0);
}

template <class Source>
Source* SourceOn(umbra::Ref<Source>& source, umbra::GameObject* carrier, float volume) {
    // The volume is set only when a source is made, so later plays leave it as it is.
    if (!source) {
        source = carrier->AddComponent<Source>();
        source->SetVolume(volume);
    }
    return source.Get();
}

} // namespace

int SoundManager::EffectMixVolume() {
    return umbra::MixerVolume(EffectVolume);
}

void SoundManager::Init() {
    isSound = ReadSwitch(PlayerPrefsKey::SoundKey);
    isVibrate = ReadSwitch(PlayerPrefsKey::VibrateKey);
}

void SoundManager::IsSound(bool value) {
    isSound = value;
    // Before any music was played there is no source, and only the switch changes.
    if (umbra::MusicSource* music = musicSource.Get()) {
        // A music already playing keeps its place; only a paused one is played again.
        if (!value)
            music->Pause();
        else if (!music->IsPlaying())
            music->Play();
    }
    WriteSwitch(PlayerPrefsKey::SoundKey, value);
}

void SoundManager::IsVibrate(bool value) {
    isVibrate = value;
    WriteSwitch(PlayerPrefsKey::VibrateKey, value);
}

void SoundManager::PlaySound(SoundName soundName, bool isBgm) {
    // Leaving here also means that no source or carrier is made while sound is off.
    if (!isSound) return;
    const char* name = ToString(soundName);
    if (*name == '\0') {
        umbra::log::Error("SoundManager: no sound has the number " +
                          std::to_string(static_cast<int>(soundName)));
        return;
    }
    umbra::AudioClip* clip = ResourcesManager::GetAudioClip(name);
    if (!clip) return; // the clip loader has said why, once
    if (isBgm) {
        umbra::MusicSource* music = SourceOn(musicSource, SoundObj(), MusicVolume);
        // shared_from_this requires a clip that a shared pointer already owns, so the loader has
        // to hand out such clips.
        music->SetClip(clip->shared_from_this());
        music->loop = true;
        music->Play();
    } else {
        SourceOn(soundSource, SoundObj(), EffectVolume)->PlayOneShot(*clip);
    }
}

void SoundManager::Vibrate() {
    if (isVibrate) VibrateManager::Vibrate(kVibrateMilliseconds);
}

umbra::GameObject* SoundManager::SoundObj() {
    if (!soundObj) {
        umbra::GameObject* carrier = umbra::GameObject::Create("SoundManager");
        umbra::Engine::Current().DontDestroyOnLoad(carrier);
        soundObj = carrier;
    }
    return soundObj.Get();
}
