#pragma once
// A running engine plus an in-memory store. Everything else a game run touches starts clean because the
// engine's start and end reset the process-wide state.
#include "engine/core/Settings.h"
#include "engine/store/Prefs.h"
#include "tests/support/EngineFixture.h"

#include <filesystem>

namespace umbra::test {

class GameFixture : public EngineFixture {
protected:
    void SetUp() override {
        Prefs::OpenInMemory();
        EngineFixture::SetUp();
    }

    /// What a shipped build brings to a test that starts the whole game on scenes of its own: the
    /// packaged templates, pictures and sounds, and the build's settings.
    void UseShippedBuild() {
        CopyPackaged({"Prefab", "Texture", "Sound"});
        LoadBuildSettings();
    }
    /// The build's settings (the advert key among them), as the application loads them at its start;
    /// again after each new engine, as the end of one forgets them.
    static void LoadBuildSettings() {
        Settings::LoadFile(std::filesystem::path(UMBRA_ASSET_DIR) / "Settings/build.json");
    }
};

} // namespace umbra::test
