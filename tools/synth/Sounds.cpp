#include "tools/synth/Sounds.h"

#include <array>
#include <cmath>

namespace synth {
namespace {

float Hz(int midiNote) {
    return 440.0f * std::pow(2.0f, static_cast<float>(midiNote - 69) / 12.0f);
}

// --- The background tune: a quiet, sneaking loop in A minor -----------------------------------------

constexpr float kBeat = 0.6f; // 100 beats a minute
constexpr int kBars = 8;
constexpr float kTuneSeconds = kBars * 4 * kBeat;

struct Chord {
    int bass;                 // MIDI note of the bass
    std::array<int, 3> tones; // the triad, an octave above the bass
};
// Am Am F G Am Am F E: the major E at the end pulls back to the Am of the first bar.
constexpr std::array<Chord, kBars> kProgression{{{45, {57, 60, 64}},
                                                 {45, {57, 60, 64}},
                                                 {41, {53, 57, 60}},
                                                 {43, {55, 59, 62}},
                                                 {45, {57, 60, 64}},
                                                 {45, {57, 60, 64}},
                                                 {41, {53, 57, 60}},
                                                 {40, {52, 56, 59}}}};
// The tune over the second half, one note a bar, held.
constexpr std::array<int, 4> kMelody{76, 74, 72, 71};

// A tone gliding from one pitch to another, sharp at its start.
Tone Sweep(Wave wave, float start, float length, float fromHz, float toHz, float volume, float decay,
           float lowpassHz = 0) {
    Tone tone;
    tone.wave = wave;
    tone.start = start;
    tone.length = length;
    tone.fromHz = fromHz;
    tone.toHz = toHz;
    tone.volume = volume;
    tone.decay = decay;
    tone.lowpassHz = lowpassHz;
    tone.attack = 0.001f;
    return tone;
}

// A steady note of the tune, with a softer start than an effect's.
Tone Note(Wave wave, float start, float length, int midi, float volume, float decay, float lowpassHz = 0) {
    Tone tone = Sweep(wave, start, length, Hz(midi), Hz(midi), volume, decay, lowpassHz);
    tone.attack = 0.004f;
    return tone;
}

std::vector<Tone> Bgm() {
    static constexpr std::array<int, 8> arpeggio{0, 1, 2, 1, 0, 1, 2, 1};
    std::vector<Tone> tones;
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& chord = kProgression[static_cast<size_t>(bar)];
        const float barStart = static_cast<float>(bar) * 4 * kBeat;
        for (int beat = 0; beat < 4; ++beat)
            tones.push_back(Note(Wave::Triangle, barStart + static_cast<float>(beat) * kBeat, 0.55f,
                                 chord.bass, 0.45f, 0.35f, 600));
        for (int eighth = 0; eighth < 8; ++eighth) {
            const float start = barStart + static_cast<float>(eighth) * kBeat / 2;
            int note = chord.tones[static_cast<size_t>(arpeggio[static_cast<size_t>(eighth)])] + 12;
            tones.push_back(Note(Wave::Square, start, 0.28f, note, 0.10f, 0.12f, 1800));
            if (eighth % 2 == 1) tones.push_back(Sweep(Wave::Noise, start, 0.05f, 1, 1, 0.06f, 0.015f));
        }
        if (bar >= kBars / 2) {
            Tone melody = Note(Wave::Sine, barStart, 4 * kBeat + 0.4f,
                               kMelody[static_cast<size_t>(bar - kBars / 2)], 0.16f, 1.2f);
            melody.attack = 0.08f;
            tones.push_back(melody); // the last bar's tail rings into the first
        }
    }
    return tones;
}

// --- Effects ------------------------------------------------------------------------------------------

// A short, dry tick that answers a finger on a button.
std::vector<Tone> Click() {
    return {Sweep(Wave::Sine, 0, 0.06f, 1500, 900, 0.6f, 0.012f),
            Sweep(Wave::Noise, 0, 0.012f, 1, 1, 0.2f, 0.004f, 4000)};
}

// A falling groan with a breath of noise.
std::vector<Tone> Die() {
    return {Sweep(Wave::Saw, 0, 0.7f, 420, 70, 0.5f, 0.25f, 1500),
            Sweep(Wave::Noise, 0, 0.3f, 1, 1, 0.25f, 0.1f, 900)};
}

// A blunt hit: a burst of noise on a low thump.
std::vector<Tone> EnemyAttack() {
    return {Sweep(Wave::Noise, 0, 0.12f, 1, 1, 0.5f, 0.04f, 3000),
            Sweep(Wave::Sine, 0, 0.25f, 160, 50, 0.7f, 0.08f)};
}

// Two rising beeps: a guard has noticed something.
std::vector<Tone> Exclamatory() {
    return {Sweep(Wave::Square, 0, 0.12f, 660, 660, 0.3f, 0.08f, 2500),
            Sweep(Wave::Square, 0.12f, 0.26f, 990, 990, 0.35f, 0.12f, 2500)};
}

// A blade: a bright swish, a ringing edge and a low body blow.
std::vector<Tone> KillEnemy() {
    return {Sweep(Wave::Noise, 0, 0.18f, 1, 1, 0.45f, 0.05f, 6000),
            Sweep(Wave::Triangle, 0.02f, 0.4f, 1800, 1700, 0.25f, 0.12f),
            Sweep(Wave::Sine, 0, 0.2f, 220, 110, 0.4f, 0.06f)};
}

} // namespace

const std::vector<SoundRecipe>& Recipes() {
    static const std::vector<SoundRecipe> recipes{
        {"BGM", kTuneSeconds, true, &Bgm},
        {"Click", 0.06f, false, &Click},
        {"Die", 0.7f, false, &Die},
        {"EnemyAttack", 0.3f, false, &EnemyAttack},
        {"Exclamatory", 0.4f, false, &Exclamatory},
        {"KillEnemy", 0.45f, false, &KillEnemy},
    };
    return recipes;
}

const SoundRecipe* FindRecipe(std::string_view name) {
    for (const SoundRecipe& recipe : Recipes())
        if (name == recipe.name) return &recipe;
    return nullptr;
}

std::vector<int16_t> RenderRecipe(const SoundRecipe& recipe) {
    return ToPcm16(Render(recipe.tones(), recipe.seconds, recipe.loop));
}

} // namespace synth
