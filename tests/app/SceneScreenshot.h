/*
 * SetUp opens a headless 360 by 640 host, loads one scene into an engine, runs it for 30 frames
 * and decodes the saved screenshot into picture_. Tests then read pixels with At, or with AtWorld
 * by a point in the scene. Host and engine stay up until TearDown, because the camera is still
 * asked for positions after the run.
 */
#pragma once
// A scene rendered headless as the program does and read back from its screenshot, for tests that look
// at where things land in the picture.
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/platform/AppHost.h"
#include "engine/render/Camera.h"
#include "tests/support/TempFolder.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

namespace umbra::test {

struct Rgb {
    int r, g, b;
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

class SceneScreenshot : public ::testing::Test {
protected:
    static constexpr int Width = 360;
    static constexpr int Height = 640;

    explicit SceneScreenshot(std::string scene) : scene_(std::move(scene)) {}

    void SetUp() override {
        Resources::SetRoot(UMBRA_ASSET_DIR);
        HostConfig config;
        config.window = {.title = "scene screenshot",
                         .width = Width,
                         .height = Height,
                         .sizeIsDefault = false,
                         .headless = true,
                         .vsync = false};
        config.frames = 30;
        config.screenshot = folder_ / "scene.png";
        ASSERT_TRUE(host_.Open(config));
        engine_ = std::make_unique<Engine>();
        host_.Attach(*engine_);
        engine_->SetBuildScenes({scene_});
        ASSERT_TRUE(engine_->LoadScene(0));
        ASSERT_TRUE(host_.Run());
        camera_ = Camera::Main();
        ASSERT_NE(camera_, nullptr);
        SDL_Surface* png = IMG_Load(config.screenshot.c_str());
        ASSERT_NE(png, nullptr) << IMG_GetError();
        // On a little-endian machine this format lies in memory as red, green, blue, alpha, the
        // byte order At reads.
        picture_ = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(png);
    }
    void TearDown() override {
        // TearDown also runs when SetUp stopped early; picture_ is then still null, which
        // SDL_FreeSurface accepts.
        SDL_FreeSurface(picture_);
        host_.Close();
        engine_.reset();
    }

    Rgb At(int x, int y) const {
        x = std::clamp(x, 0, Width - 1);
        y = std::clamp(y, 0, Height - 1);
        // Rows are pitch bytes apart, which may be more than Width times 4.
        const auto* p = static_cast<const uint8_t*>(picture_->pixels) + y * picture_->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }
    /// The pixel where the scene's camera says a world point lands.
    Rgb AtWorld(const Vector3& world) const {
        Vector3 screen = camera_->WorldToScreenPoint(world);
        // Screen y counts up from the bottom, picture rows down from the top: y 100 is row 540.
        return At(static_cast<int>(screen.x), static_cast<int>(static_cast<float>(Height) - screen.y));
    }

    std::string scene_;
    TempFolder folder_;
    AppHost host_;
    std::unique_ptr<Engine> engine_;
    Camera* camera_ = nullptr;
    SDL_Surface* picture_ = nullptr;
};

} // namespace umbra::test
