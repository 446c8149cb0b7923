#pragma once
// A running engine over a throw-away packaged tree, for tests that drive frames. What the host set up
// before an engine (the packaged tree's root, say) is forgotten when that engine ends, so a test that
// starts another engine sets it up again, as a new launch of the application would.
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>

namespace umbra::test {

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(); }
    void TearDown() override { engine.reset(); }

    /// Ends the running engine, points the packaged tree at the test's folder and starts a new engine;
    /// the old one goes first, as one engine runs at a time.
    void StartEngine(EngineConfig config = {}) {
        engine.reset();
        Resources::SetRoot(assets.Path());
        engine = std::make_unique<Engine>(config);
    }

    /// Writes a file of the packaged tree (folders are made as needed).
    void WriteAsset(const std::string& relativePath, const std::string& text) {
        std::filesystem::path file = assets / relativePath;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    /// Copies folders or files of the build's packaged tree ("Sound", "Scenes/Main.json") into the
    /// test's tree, for tests that play the game's real content beside what they write themselves.
    void CopyPackaged(std::initializer_list<const char*> paths) {
        namespace fs = std::filesystem;
        for (const char* path : paths) {
            fs::create_directories((assets / path).parent_path());
            fs::copy(fs::path(UMBRA_ASSET_DIR) / path, assets / path,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
    }
    /// Runs frames of a fixed length.
    void Frames(int count, float deltaTime = 0.02f) {
        for (int i = 0; i < count; ++i) engine->Tick(deltaTime);
    }

    TempFolder assets;
    std::unique_ptr<Engine> engine;
};

} // namespace umbra::test
