#include "engine/platform/Window.h"

#include "engine/core/Log.h"
#include "engine/render/Screenshot.h"

#include <algorithm>
#include <cstdint>

namespace umbra {
namespace {

// Fits a portrait window that was not sized on purpose into the usable part of a smaller screen,
// keeping its aspect, so a laptop does not get a window whose bottom is off the screen.
void FitToDisplay(int& width, int& height) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    // Title bar and borders are outside the usable bounds the window manager reports.
    const double margin = 0.95;
    double scale = std::min({1.0, margin * usable.w / width, margin * usable.h / height});
    if (scale >= 1.0) return;
    width = std::max(1, static_cast<int>(width * scale));
    height = std::max(1, static_cast<int>(height * scale));
    log::Info("The window is " + std::to_string(width) + "x" + std::to_string(height) +
              " so that it fits the screen; --size chooses another size");
}

} // namespace

Window::~Window() {
    Close();
}

bool Window::Open(const WindowConfig& config) {
    Close();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log::Error(std::string("SDL video cannot start: ") + SDL_GetError() +
                   (config.headless ? "" : " (without a display, --headless runs offscreen)"));
        return false;
    }
    videoStarted_ = true;
    // Linear filtering keeps scaled sprites and text smooth instead of blocky.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");

    // Android hands its back key to the system unless asked; the game answers it itself.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");

    shape_ = {std::max(1, config.width), std::max(1, config.height)};
    int width = config.width, height = config.height;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (config.placement) {
        x = config.placement->x;
        y = config.placement->y;
        if (config.sizeIsDefault) {
            width = config.placement->width;
            height = config.placement->height;
        }
    } else if (config.sizeIsDefault && !config.headless) {
        FitToDisplay(width, height);
    }
    // Without drawing, no OpenGL: neither the driver nor its shader compiler is loaded.
    Uint32 flags = (config.drawn ? SDL_WINDOW_OPENGL : 0) | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.headless) flags |= SDL_WINDOW_HIDDEN;
    if (config.placement && config.placement->fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(config.title.c_str(), x, y, width, height, flags);
    if (!window_) {
        log::Error(std::string("The window cannot be created: ") + SDL_GetError());
        Close();
        return false;
    }
    windowed_ = {x, y, width, height, false};
    if (!IsFullscreen()) windowed_ = Placement();
    if (!config.drawn) return true;
    // Headless frames must not wait for a display that is not there.
    if (!CreateRenderer(config.vsync && !config.headless)) {
        Close();
        return false;
    }
    if (config.headless && !software_)
        finishFrame_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
    FitPicture();
    return true;
}

SDL_Rect Window::PictureRect() const {
    const SDL_Point drawable = PixelSize();
    // The widest picture of the shape that fits, then centred; integer maths keeps it the same everywhere.
    int width = drawable.x, height = static_cast<int>(static_cast<int64_t>(drawable.x) * shape_.y / shape_.x);
    if (height > drawable.y) {
        height = drawable.y;
        width = static_cast<int>(static_cast<int64_t>(drawable.y) * shape_.x / shape_.y);
    }
    return {(drawable.x - width) / 2, (drawable.y - height) / 2, width, height};
}

void Window::FitPicture() {
    if (!renderer_) return;
    const SDL_Rect picture = PictureRect();
    SDL_RenderSetViewport(renderer_, &picture);
}

bool Window::IsFullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::ToggleFullscreen() {
    if (!window_) return;
    const bool toFullscreen = !IsFullscreen();
    if (toFullscreen) windowed_ = Placement();
    if (SDL_SetWindowFullscreen(window_, toFullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log::Error(std::string("The window cannot switch full screen: ") + SDL_GetError());
        return;
    }
    FitPicture();
}

WindowPlacement Window::Placement() const {
    if (!window_) return windowed_;
    if (IsFullscreen()) return {windowed_.x, windowed_.y, windowed_.width, windowed_.height, true};
    WindowPlacement now;
    SDL_GetWindowPosition(window_, &now.x, &now.y);
    SDL_GetWindowSize(window_, &now.width, &now.height);
    return now;
}

bool Window::CreateRenderer(bool vsync) {
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    if (!renderer_) {
        // Slow on thin blended triangles, but a picture beats no game at all.
        log::Warning(std::string("No accelerated renderer (") + SDL_GetError() +
                     "); using SDL's software renderer");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
        log::Error(std::string("No renderer can draw into the window: ") + SDL_GetError());
        return false;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        SDL_Point pixels = PixelSize();
        log::Info(std::string("Renderer ") + info.name + ", " + std::to_string(pixels.x) + "x" +
                  std::to_string(pixels.y) + " pixels, vsync " + (vsync_ ? "on" : "off"));
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return true;
}

void Window::Close() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    renderer_ = nullptr;
    window_ = nullptr;
    finishFrame_ = nullptr;
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoStarted_ = false;
}

SDL_Point Window::Size() const {
    SDL_Point size{0, 0};
    if (window_) SDL_GetWindowSize(window_, &size.x, &size.y);
    return size;
}

SDL_Point Window::PixelSize() const {
    SDL_Point size{0, 0};
    if (renderer_)
        SDL_GetRendererOutputSize(renderer_, &size.x, &size.y);
    else if (window_)
        SDL_GetWindowSizeInPixels(window_, &size.x, &size.y);
    return size;
}

void Window::Present() {
    if (!renderer_) return;
    SDL_RenderPresent(renderer_);
    // An offscreen surface has nothing to swap, so Mesa would keep queueing frames without drawing them:
    // memory grows with every frame and a frame's time is only that of recording it. Waiting for the
    // drawing (the renderer's context is current after presenting) keeps both true.
    if (finishFrame_) finishFrame_();
}

bool Window::SaveFrame(const std::filesystem::path& file) const {
    if (!renderer_) {
        log::Error("Cannot save '" + file.string() + "': the window is not open or not drawn");
        return false;
    }
    return SaveScreenshot(renderer_, file);
}

} // namespace umbra
