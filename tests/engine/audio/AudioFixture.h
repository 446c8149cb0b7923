#pragma once
// A running engine over a throw-away packaged tree, on SDL's dummy audio output (which consumes sound at
// the real rate), with helpers to write clips and to wait for the mixer.
#include "engine/audio/AudioDevice.h"
#include "tests/support/EngineFixture.h"

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace umbra::test {

/// A mono 16-bit WAV file of a quiet sine tone.
inline std::string ToneWav(float seconds, int rate = 44100) {
    const auto frames = static_cast<uint32_t>(std::lround(seconds * static_cast<float>(rate)));
    std::string bytes;
    auto put = [&](uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes.push_back(static_cast<char>(value >> (8 * i)));
    };
    bytes += "RIFF";
    put(36 + frames * 2, 4);
    bytes += "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(static_cast<uint32_t>(rate), 4);
    put(static_cast<uint32_t>(rate) * 2, 4);
    put(2, 2);
    put(16, 2);
    bytes += "data";
    put(frames * 2, 4);
    for (uint32_t i = 0; i < frames; ++i)
        put(static_cast<uint16_t>(
                static_cast<int16_t>(8000 * std::sin(2 * std::numbers::pi * 440 * i / rate))),
            2);
    return bytes;
}

class AudioFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The dummy output even when the binary runs outside CTest; an SDL_AUDIODRIVER variable still wins.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        ASSERT_TRUE(AudioDevice::Open()) << "the dummy audio driver should always open";
    }

    void WriteBinaryAsset(const std::string& relativePath, const std::string& bytes) {
        std::filesystem::path file = assets / relativePath;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }

    /// Waits on the mixer (which runs on its own thread) until the condition holds; false after 5 s.
    static bool WaitFor(const std::function<bool()>& condition) {
        const Uint64 deadline = SDL_GetTicks64() + 5000;
        while (!condition()) {
            if (SDL_GetTicks64() > deadline) return false;
            SDL_Delay(5);
        }
        return true;
    }
};

} // namespace umbra::test
