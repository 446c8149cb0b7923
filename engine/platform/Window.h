#pragma once
// The application's window and the accelerated SDL renderer that draws into it. A headless window
// lives on the offscreen driver and is never shown; everything else about it is the same.
#include "engine/platform/WindowPlacement.h"

#include <SDL.h>

#include <filesystem>
#include <optional>
#include <string>

namespace umbra {

struct WindowConfig {
    std::string title = "Umbra";
    int width = 720; // window units; on high-DPI screens the drawable has more pixels
    int height = 1280;
    /// The size was not asked for, so it may shrink (keeping its shape) to fit the screen.
    bool sizeIsDefault = true;
    bool headless = false;
    bool vsync = true;
    /// False: the window gets no renderer and no OpenGL, for runs that draw nothing.
    bool drawn = true;
    /// Where the player left the window last time: its place, and its size unless one was asked for.
    std::optional<WindowPlacement> placement;
};

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Starts SDL video and creates the window and, when it is drawn, its renderer; false (with a logged
    /// error) on failure.
    bool Open(const WindowConfig& config);
    /// Destroys the renderer and the window and stops SDL video; safe to call when not open.
    void Close();

    SDL_Window* Handle() const { return window_; }
    /// Nullptr for a window that is not drawn.
    SDL_Renderer* Renderer() const { return renderer_; }
    /// Size in window units (what mouse events use).
    SDL_Point Size() const;
    /// Size of the drawable in pixels (what the renderer and the camera use), the same whether or not
    /// the window is drawn.
    SDL_Point PixelSize() const;
    /// Whether presenting waits for the display's refresh.
    bool HasVsync() const { return vsync_; }
    /// Whether the renderer is SDL's software fallback rather than OpenGL.
    bool IsSoftware() const { return software_; }

    /// The part of the drawable the picture fills, in pixels from the top left: the largest rectangle of
    /// the shape the window was opened with, centred, with bars beside or above it when the window has
    /// another shape. A portrait game stays portrait in a wide window.
    SDL_Rect PictureRect() const;
    /// Lays the renderer's drawing on PictureRect; needed after every change of the window's size.
    void FitPicture();
    /// Switches between a window and the whole screen (the desktop's resolution, no mode change).
    void ToggleFullscreen();
    bool IsFullscreen() const;
    /// Where the window is now, with the size it has when not full screen.
    WindowPlacement Placement() const;

    /// Shows the frame drawn since the last call; headless, it returns once the frame is drawn.
    void Present();
    /// Writes the frame drawn so far (call before Present) as a PNG file; false on failure.
    bool SaveFrame(const std::filesystem::path& file) const;

private:
    bool CreateRenderer(bool vsync);
    SDL_Window* window_ = nullptr;
    SDL_Point shape_{9, 16}; // the picture's width and height ratio
    WindowPlacement windowed_; // the size and place of the window before it went full screen
    /// OpenGL's glFinish when the window is headless; presenting alone never waits for the frame there.
    void (*finishFrame_)() = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool videoStarted_ = false;
    bool vsync_ = false;
    bool software_ = false;
};

} // namespace umbra
