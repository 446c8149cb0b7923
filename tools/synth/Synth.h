#pragma once
// A small additive synthesizer: a sound is a list of tones (an oscillator with a pitch glide and an
// envelope) mixed into one mono track. Everything is computed from the recipe alone, noise included, so
// the same recipe always renders the same samples.
#include <cstdint>
#include <vector>

namespace synth {

constexpr int kSampleRate = 44100;

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Tone {
    Wave wave = Wave::Sine;
    float start = 0;     // seconds from the start of the sound
    float length = 0.1f; // seconds, envelope included
    float fromHz = 440;  // pitch at the start; glides exponentially to toHz over the length
    float toHz = 440;
    float volume = 0.5f;   // peak amplitude before mixing, 0 to 1
    float attack = 0.004f; // seconds from silence to the peak
    float decay = 0;       // seconds for the level to fall to about a third after the peak; 0 holds it
    float lowpassHz = 0;   // smooths the oscillator above this frequency; 0 leaves it bright
};

/// Frames of a duration at the sample rate, rounded to the nearest frame.
int Frames(float seconds);

/// Mixes tones into a track of the given length. With wrap, a tone that runs past the end continues at
/// the beginning, so the track repeats without a seam (a music loop); without it the tail is cut.
std::vector<float> Render(const std::vector<Tone>& tones, float seconds, bool wrap);

/// 16-bit signed samples of a track, softly limited so that loud mixes bend instead of clipping.
std::vector<int16_t> ToPcm16(const std::vector<float>& track);

} // namespace synth
