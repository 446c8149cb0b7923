#pragma once
// A picture the world renderer draws with. Bitmaps (PNG) have one size; vector pictures (SVG) are
// rasterised at the size they are drawn, so they stay sharp at any zoom.
#include <SDL.h>

#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace umbra {

class Texture {
public:
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// Decodes a PNG or SVG file; nullptr (and a logged error) when it cannot be read.
    static std::unique_ptr<Texture> FromFile(const std::filesystem::path& file);
    /// Takes over a surface (made by code, for example a generated disc).
    static std::unique_ptr<Texture> FromSurface(SDL_Surface* surface, std::string name);

    const std::string& Name() const { return name_; }
    /// Natural size in pixels: the bitmap's, or the SVG's own declared size.
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsVector() const { return !svg_.empty(); }

    /// The GPU texture for a renderer, for a picture drawn about drawnWidth × drawnHeight pixels large
    /// (vector pictures only; bitmaps ignore it). Nullptr when the renderer refuses it.
    SDL_Texture* Handle(SDL_Renderer* renderer, int drawnWidth = 0, int drawnHeight = 0);
    /// Starts rasterising a vector picture for drawing about drawnWidth × drawnHeight pixels large on a
    /// worker thread, so that the Handle for that size only has to upload it (and waits if the worker
    /// is not done: the picture drawn is the same either way). Bitmaps and sizes already made ignore it.
    void Prepare(int drawnWidth, int drawnHeight);
    /// Frees the GPU copies; call before the renderer they belong to is destroyed.
    void ReleaseHandles();
    /// Takes over a new surface for a texture made from one, or, given its own surface again, tells that
    /// code drew on it. The GPU copy follows at the next Handle: updated in place when the size stays, else
    /// made anew, the old copy kept until the change after, since triangles queued with it may still be
    /// waiting to be drawn in this frame.
    void SetSurface(SDL_Surface* surface);
    /// How many rasterised sizes a vector picture holds now.
    size_t RasterCount() const { return rasters_.size(); }
    /// How many rasters workers are making or have made and are waiting to be uploaded.
    size_t RastersInPreparation() const { return preparing_.size(); }

private:
    Texture() = default;
    SDL_Texture* Upload(SDL_Renderer* renderer, SDL_Surface* surface) const;
    int RasterWidthFor(int drawnWidth, int drawnHeight) const;
    SDL_Texture* VectorHandle(SDL_Renderer* renderer, int drawnWidth, int drawnHeight);
    void RefreshStaleHandle();

    std::string name_;
    int width_ = 0;
    int height_ = 0;
    SDL_Surface* bitmap_ = nullptr;
    std::vector<unsigned char> svg_;
    SDL_Renderer* owner_ = nullptr;
    SDL_Texture* handle_ = nullptr;
    SDL_Texture* retired_ = nullptr;      // the copy before the last change of size
    bool stale_ = false;                  // the surface changed since handle_ was uploaded
    std::map<int, SDL_Texture*> rasters_; // by rasterised width
    std::map<int, std::future<SDL_Surface*>> preparing_; // by rasterised width, until uploaded
};

/// Rasterisation width for a vector picture drawn drawnWidth pixels wide: the next power of two, so a
/// picture that grows or shrinks a little keeps its raster.
int VectorRasterWidth(int drawnWidth);

} // namespace umbra
