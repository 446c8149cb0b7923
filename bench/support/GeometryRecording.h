#pragma once
// The bare counterpart of a drawn frame: the SDL_RenderGeometry calls the engine made, kept by a
// stand-in for SDL's function that the benchmark program links in, and replayed by plain calls as a
// hand-written loop would make them, so both draw the same triangles and pixels.
#include <SDL.h>

#include <optional>
#include <vector>

namespace umbra::bench {

class GeometryRecording {
public:
    /// Keeps every SDL_RenderGeometry call from now on, in place of what was kept before. The buffers
    /// stay, so recording frame after frame settles on no allocations.
    void Start();
    void Stop();
    /// Clears the target, draws the kept calls (each run of the same texture and clip as one call) and
    /// waits for the pixels, as a frame of ours does.
    void Replay(SDL_Renderer* renderer) const;
    int DrawCalls() const { return static_cast<int>(calls_.size()); }
    int Triangles() const { return static_cast<int>(vertices_.size() / 3); }

    /// For the stand-in: the call as the engine made it, its indices spelled out.
    void Add(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices, int count,
             const int* indices, int indexCount);

private:
    /// A run of vertices_ drawn with one texture under one clip.
    struct Call {
        SDL_Texture* texture;
        std::optional<SDL_Rect> clip;
        size_t first;
        size_t count;
    };
    std::vector<Call> calls_;
    std::vector<SDL_Vertex> vertices_;
};

/// Reads one pixel back, so a frame's time includes its rasterising and not only its queueing.
void WaitForPixels(SDL_Renderer* renderer);

} // namespace umbra::bench
