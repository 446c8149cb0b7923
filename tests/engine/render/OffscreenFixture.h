#pragma once
// A hidden window with SDL's accelerated renderer (Mesa's OpenGL through the offscreen driver), an
// engine, a world renderer drawing into it and a camera looking straight down from 10 units up.
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Sprite.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <vector>

namespace umbra::test {

struct Pixel {
    int r, g, b, a;
};

class OffscreenFixture : public ::testing::Test {
protected:
    static constexpr int Width = 120;
    static constexpr int Height = 160;

    void SetUp() override {
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("render test", 0, 0, Width, Height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        world().SetRenderer(renderer_);
        world().SetClear(true, {0, 0, 0, 1});
        GameObject* eye = GameObject::Create("Main Camera");
        eye->SetTag("MainCamera");
        eye->GetTransform()->SetPosition({0, 10, 0});
        eye->GetTransform()->SetEulerAngles({90, 0, 0});
        camera_ = eye->AddComponent<Camera>();
    }

    void TearDown() override {
        if (Engine::Exists()) world().SetRenderer(nullptr);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    RenderWorld& world() { return engine_.Service<RenderWorld>(); }

    /// Draws one frame and keeps its pixels.
    void Frame(float deltaTime = 0.02f) {
        engine_.Tick(deltaTime);
        SDL_FreeSurface(frame_);
        frame_ = ReadPixels(renderer_);
        ASSERT_NE(frame_, nullptr) << SDL_GetError();
    }

    /// A pixel of the last frame, counted from the top left.
    Pixel At(int x, int y) const {
        const auto* row = static_cast<const uint8_t*>(frame_->pixels) + y * frame_->pitch;
        const uint8_t* p = row + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    /// The pixel where the camera says a world point lands.
    Pixel AtWorld(const Vector3& world) const {
        Vector3 screen = camera_->WorldToScreenPoint(world);
        return At(std::clamp(static_cast<int>(screen.x), 0, Width - 1),
                  std::clamp(static_cast<int>(static_cast<float>(Height) - screen.y), 0, Height - 1));
    }

    /// A sprite of one colour, pixels × pixels large, one world unit wide.
    static std::shared_ptr<Sprite> SolidSprite(Color color = {1, 1, 1, 1}, int pixels = 8) {
        auto sprite = Sprite::WholeTexture(SolidTexture({color}, pixels, pixels), "");
        sprite->pixelsPerUnit = static_cast<float>(pixels);
        return sprite;
    }
    /// A texture of columns (or, with rows, bands from the top) of the given colours, each size pixels.
    static std::shared_ptr<Texture> SolidTexture(const std::vector<Color>& colors, int width, int height,
                                                 bool rows = false) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                size_t band = rows ? static_cast<size_t>(y) * colors.size() / static_cast<size_t>(height)
                                   : static_cast<size_t>(x) * colors.size() / static_cast<size_t>(width);
                const Color& c = colors[band];
                auto* p = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
                p[0] = static_cast<uint8_t>(c.r * 255);
                p[1] = static_cast<uint8_t>(c.g * 255);
                p[2] = static_cast<uint8_t>(c.b * 255);
                p[3] = static_cast<uint8_t>(c.a * 255);
            }
        return std::shared_ptr<Texture>(Texture::FromSurface(surface, "test"));
    }

    ~OffscreenFixture() override { SDL_FreeSurface(frame_); }

    Engine engine_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    Camera* camera_ = nullptr;
    SDL_Surface* frame_ = nullptr;
};

inline bool Near(const Pixel& p, int r, int g, int b, int tolerance = 6) {
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}

inline std::ostream& operator<<(std::ostream& out, const Pixel& p) {
    return out << "(" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ")";
}

} // namespace umbra::test
