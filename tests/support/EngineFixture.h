#pragma once
// A running engine over a throw-away packaged tree, for tests that drive frames. What the host set up
// before an engine (the packaged tree's root, say) is forgotten when that engine ends, so a test that
// starts another engine sets it up again, as a new launch of the application would.
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

namespace umbra::test {

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(); }
    void TearDown() override { engine.reset(); }

    /// Points the packaged tree at the test's folder and starts a new engine.
    void StartEngine(EngineConfig config = {}) {
        Resources::SetRoot(assets.Path());
        engine = std::make_unique<Engine>(config);
    }

    /// Writes a file of the packaged tree (folders are made as needed).
    void WriteAsset(const std::string& relativePath, const std::string& text) {
        std::filesystem::path file = assets / relativePath;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    /// Runs frames of a fixed length.
    void Frames(int count, float deltaTime = 0.02f) {
        for (int i = 0; i < count; ++i) engine->Tick(deltaTime);
    }

    TempFolder assets;
    std::unique_ptr<Engine> engine;
};

} // namespace umbra::test
