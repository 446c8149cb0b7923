#pragma once
// A clean game over a packaged tree that holds the build's real sound clips, on SDL's dummy audio output,
// with the sound manager started from the store and a fresh bridge recorder.
#include "engine/audio/AudioDevice.h"
#include "engine/platform/DesktopBridge.h"
#include "game/services/SoundManager.h"
#include "tests/support/GameFixture.h"

#include <SDL.h>

#include <filesystem>

namespace umbra::test {

class SoundFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        std::filesystem::copy(std::filesystem::path(UMBRA_ASSET_DIR) / "Sound", assets / "Sound");
        bridge = &DesktopBridge::InstallNew();
        // The dummy output even when the binary runs outside CTest; an SDL_AUDIODRIVER variable still wins.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        ASSERT_TRUE(AudioDevice::Open());
    }
    /// The manager as start-up leaves it, after the store holds what the test put there.
    SoundManager& Started() {
        SoundManager& sound = SoundManager::getInstance();
        sound.Init();
        return sound;
    }

    DesktopBridge* bridge = nullptr;
};

} // namespace umbra::test
