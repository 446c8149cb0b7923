#pragma once
// A running engine over a throw-away packaged tree, for tests that drive frames.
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
    void SetUp() override {
        Resources::SetRoot(assets.Path());
        engine = std::make_unique<Engine>();
    }
    void TearDown() override { engine.reset(); }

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
