/*
 * Copies the triangles of each SDL_RenderGeometry call into one flat vertex list, cut into runs of
 * equal texture and clip, and draws those runs again on request. The SDL_RenderGeometry defined at
 * the bottom passes a call to the recording that Start made current, then on to SDL. Replay draws
 * through that same function, so Stop has to come first: a current recording would append to the
 * lists Replay is walking.
 */
#include "bench/support/GeometryRecording.h"

#include <benchmark/benchmark.h>
#include <dlfcn.h>

namespace umbra::bench {
namespace {

// Does not own the recording, which has to be stopped before it is destroyed. There is no lock, so
// Start, Stop and drawing belong on one thread.
GeometryRecording* recording = nullptr;

std::optional<SDL_Rect> ClipOf(SDL_Renderer* renderer) {
    if (!SDL_RenderIsClipEnabled(renderer)) return std::nullopt;
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer, &clip);
    return clip;
}

bool SameClip(const std::optional<SDL_Rect>& a, const std::optional<SDL_Rect>& b) {
    return a.has_value() == b.has_value() && (!a || SDL_RectEquals(&*a, &*b));
}

} // namespace

void GeometryRecording::Start() {
    calls_.clear();
    vertices_.clear();
    recording = this;
}

void GeometryRecording::Stop() {
    // A recording that a later Start has replaced leaves the newer one running.
    if (recording == this) recording = nullptr;
}

// Copies the vertices, since the caller's arrays need not outlive the call. A quad of 4 vertices
// with indices 0 1 2 0 2 3 is kept as 6 vertices, so Triangles gives 2.
void GeometryRecording::Add(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices,
                            int count, const int* indices, int indexCount) {
    if (!vertices || count <= 0) return;
    // Taken before the append, so size minus first is what this call added.
    size_t first = vertices_.size();
    if (indices)
        for (int i = 0; i < indexCount; ++i)
            vertices_.push_back(vertices[indices[i]]);
    else
        vertices_.insert(vertices_.end(), vertices, vertices + count);
    std::optional<SDL_Rect> clip = ClipOf(renderer);
    // The vertices of consecutive calls lie side by side, so a run of one texture and clip grows in place.
    if (!calls_.empty() && calls_.back().texture == texture && SameClip(calls_.back().clip, clip))
        calls_.back().count += vertices_.size() - first;
    else
        calls_.push_back({texture, clip, first, vertices_.size() - first});
}

void GeometryRecording::Replay(SDL_Renderer* renderer) const {
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (const Call& call : calls_) {
        // A null rectangle turns clipping off, so an unclipped run does not inherit the clip of
        // the run before.
        SDL_RenderSetClipRect(renderer, call.clip ? &*call.clip : nullptr);
        SDL_RenderGeometry(renderer, call.texture, vertices_.data() + call.first,
                           static_cast<int>(call.count), nullptr, 0);
    }
    WaitForPixels(renderer);
}

void WaitForPixels(SDL_Renderer* renderer) {
    uint32_t pixel = 0;
    SDL_Rect one{0, 0, 1, 1};
    // Reading back makes SDL carry out its queued drawing first. One pixel of this format is 4
    // bytes, which is the pitch given.
    if (renderer) SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ABGR8888, &pixel, 4);
    benchmark::DoNotOptimize(pixel);
}

} // namespace umbra::bench

// Stands in for SDL's own (the engine library binds to the program's definition first) so a recording
// sees exactly what the engine drew; it forwards every call to SDL.
extern "C" int SDL_RenderGeometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices,
                                  int count, const int* indices, int indexCount) {
    using Real = int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Vertex*, int, const int*, int);
    // RTLD_NEXT searches past this program's own definition; a default lookup could find this
    // function again and recurse without end.
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "SDL_RenderGeometry"));
    if (umbra::bench::recording)
        umbra::bench::recording->Add(renderer, texture, vertices, count, indices, indexCount);
    return real(renderer, texture, vertices, count, indices, indexCount);
}
