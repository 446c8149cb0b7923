/*
 * Mixes tones into one float track and converts it to 16-bit samples. Render sizes the track and
 * gives each tone its own noise seed; AddTone then walks the tone's frames, smooths the
 * oscillator, scales it by the envelope and adds it to what is there. The sum may pass 1 until
 * ToPcm16 limits it.
 */
#include "tools/synth/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace synth {
namespace {

// Every tone ends with this fade, so no tone stops on a non-zero sample and clicks.
constexpr float kEndFade = 0.006f;

// The same seed per tone, so the noise of a recipe never changes between builds.
class Noise {
public:
    // A state of zero would stay zero through every shift and xor, so the lowest bit is forced on.
    explicit Noise(uint32_t seed) : state_(seed | 1u) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    uint32_t state_;
};

float Oscillator(Wave wave, double phase, Noise& noise) {
    double cycle = phase - std::floor(phase);
    switch (wave) {
    case Wave::Sine:
        return static_cast<float>(std::sin(2 * std::numbers::pi * cycle));
    case Wave::Square:
        return cycle < 0.5 ? 0.8f : -0.8f;
    case Wave::Triangle:
        return static_cast<float>(cycle < 0.5 ? 4 * cycle - 1 : 3 - 4 * cycle);
    case Wave::Saw:
        return static_cast<float>(2 * cycle - 1);
    case Wave::Noise:
        return noise.Next();
    }
    return 0;
}

float Envelope(const Tone& tone, float t) {
    float level = tone.attack > 0 && t < tone.attack ? t / tone.attack : 1.0f;
    // One decay time after the peak the level is exp(-1), about 0.37.
    if (tone.decay > 0 && t > tone.attack) level *= std::exp(-(t - tone.attack) / tone.decay);
    float left = tone.length - t;
    if (left < kEndFade) level *= std::max(left, 0.0f) / kEndFade;
    return level;
}

void AddTone(const Tone& tone, std::vector<float>& track, bool wrap, uint32_t seed) {
    const int total = static_cast<int>(track.size());
    const int first = Frames(tone.start), count = Frames(tone.length);
    const double step = 1.0 / kSampleRate;
    // The pitch moves by equal ratios: from 100 to 400 Hz it stands at 200 halfway. The logarithm
    // needs both pitches positive, which Render checks.
    const double glide = std::log(static_cast<double>(tone.toHz) / tone.fromHz);
    // One-pole smoothing: the share of each new sample that passes.
    const float pass = tone.lowpassHz > 0
                           ? 1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * tone.lowpassHz / kSampleRate)
                           : 1.0f;
    Noise noise(seed);
    double phase = 0;
    float smoothed = 0;
    for (int i = 0; i < count; ++i) {
        int frame = first + i;
        if (frame >= total) {
            if (!wrap) break;
            frame %= total;
        }
        const double t = i * step;
        const double hz = tone.fromHz * std::exp(glide * t / tone.length);
        smoothed += pass * (Oscillator(tone.wave, phase, noise) - smoothed);
        track[static_cast<size_t>(frame)] += tone.volume * Envelope(tone, static_cast<float>(t)) * smoothed;
        // Summing the phase step by step keeps the wave continuous while the pitch glides.
        phase += hz * step;
    }
}

} // namespace

int Frames(float seconds) {
    return static_cast<int>(std::lround(seconds * kSampleRate));
}

std::vector<float> Render(const std::vector<Tone>& tones, float seconds, bool wrap) {
    // At least one frame, so the wrap in AddTone never divides by zero.
    std::vector<float> track(static_cast<size_t>(std::max(Frames(seconds), 1)), 0.0f);
    uint32_t seed = 0x9E3779B9u;
    for (const Tone& tone : tones) {
        if (tone.length > 0 && tone.fromHz > 0 && tone.toHz > 0) AddTone(tone, track, wrap, seed);
        // Advances for skipped tones too, so a tone's noise depends only on its place in the list.
        seed = seed * 1664525u + 1013904223u;
    }
    return track;
}

// tanh keeps any sum within the 16-bit range: a sample of 1.0 becomes 24955.
std::vector<int16_t> ToPcm16(const std::vector<float>& track) {
    std::vector<int16_t> pcm;
    pcm.reserve(track.size());
    for (float sample : track)
        pcm.push_back(static_cast<int16_t>(std::lround(std::tanh(sample) * 32767.0f)));
    return pcm;
}

} // namespace synth
