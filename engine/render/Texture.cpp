/*
 * Holds one picture and makes renderer textures from it on demand. A bitmap keeps its surface and
 * one current handle; a vector picture keeps the file's bytes and a handle for each raster width
 * drawn so far. Prepare may start a raster on a worker, and Handle collects it or rasterises on
 * the spot if none was started. Handles belong to the renderer last passed to Handle and are
 * dropped when another one comes. Workers only read the bytes; the maps and handles are left to
 * the calling thread.
 */
#include "engine/render/Texture.h"

#include "engine/core/Log.h"
#include "engine/render/SvgRaster.h"
#include "engine/render/SvgSize.h"

#include <SDL_image.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace umbra {
namespace {

constexpr int MinimumRasterWidth = 16;
constexpr int MaximumRasterWidth = 4096;

bool IsSvgFile(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".svg";
}

std::vector<unsigned char> ReadWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened gives an empty vector, which FromFile treats as a picture it
    // cannot read.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

int VectorRasterWidth(int drawnWidth) {
    int width = MinimumRasterWidth;
    // Doubling from 16 lands exactly on 4096: 0 gives 16, 100 gives 128, 128 stays 128 and 5000
    // gives 4096.
    while (width < drawnWidth && width < MaximumRasterWidth)
        width *= 2;
    return width;
}

Texture::~Texture() {
    // The workers read the picture's bytes, so they finish before those go.
    for (auto& [width, raster] : preparing_)
        SDL_FreeSurface(raster.get());
    ReleaseHandles();
    SDL_FreeSurface(bitmap_);
}

std::unique_ptr<Texture> Texture::FromFile(const std::filesystem::path& file) {
    std::unique_ptr<Texture> texture(new Texture());
    texture->name_ = file.string();
    if (IsSvgFile(file)) {
        texture->svg_ = ReadWholeFile(file);
        // Only the root tag has been read at this point. A document that declares a size but does
        // not rasterise still gives a texture, and the error appears in VectorHandle.
        if (auto size = SvgDeclaredSize({reinterpret_cast<const char*>(texture->svg_.data()),
                                         texture->svg_.size()})) {
            texture->width_ = size->x;
            texture->height_ = size->y;
            return texture;
        }
        // A size only rasterising can tell (other units, none declared), and a file that is no picture.
        SDL_Surface* natural = texture->svg_.empty() ? nullptr : RasteriseSvg(texture->svg_, 0);
        if (!natural) {
            log::Error("Cannot read the picture '" + file.string() + "': " + IMG_GetError());
            return nullptr;
        }
        texture->width_ = natural->w;
        texture->height_ = natural->h;
        SDL_FreeSurface(natural);
        return texture;
    }
    texture->bitmap_ = IMG_Load(file.string().c_str());
    if (!texture->bitmap_) {
        log::Error("Cannot read the picture '" + file.string() + "': " + IMG_GetError());
        return nullptr;
    }
    texture->width_ = texture->bitmap_->w;
    texture->height_ = texture->bitmap_->h;
    return texture;
}

std::unique_ptr<Texture> Texture::FromSurface(SDL_Surface* surface, std::string name) {
    if (!surface) return nullptr;
    std::unique_ptr<Texture> texture(new Texture());
    texture->name_ = std::move(name);
    texture->bitmap_ = surface;
    texture->width_ = surface->w;
    texture->height_ = surface->h;
    return texture;
}

SDL_Texture* Texture::Handle(SDL_Renderer* renderer, int drawnWidth, int drawnHeight) {
    // An SDL texture works only with the renderer that made it. ReleaseHandles clears owner_, so
    // the new owner is set after it.
    if (renderer != owner_) {
        ReleaseHandles();
        owner_ = renderer;
    }
    if (IsVector()) return VectorHandle(renderer, drawnWidth, drawnHeight);
    // This comes before the check for a missing handle, since it may clear handle_; the upload
    // below then replaces it in the same call.
    if (stale_) RefreshStaleHandle();
    if (!handle_) handle_ = Upload(renderer, bitmap_);
    return handle_;
}

void Texture::SetSurface(SDL_Surface* surface) {
    if (!surface) return;
    // Given its own surface again, the texture must not free it, or bitmap_ would point at freed
    // memory.
    if (surface != bitmap_) SDL_FreeSurface(bitmap_);
    bitmap_ = surface;
    width_ = surface->w;
    height_ = surface->h;
    stale_ = true;
}

void Texture::RefreshStaleHandle() {
    stale_ = false;
    if (!handle_) return;
    int width = 0, height = 0;
    Uint32 format = 0;
    SDL_QueryTexture(handle_, &format, nullptr, &width, &height);
    // SDL_UpdateTexture takes pixels in the texture's own size and format, so both are compared
    // first. A mismatch or a failed update falls through to retiring the handle.
    if (width == bitmap_->w && height == bitmap_->h && format == bitmap_->format->format &&
        SDL_UpdateTexture(handle_, nullptr, bitmap_->pixels, bitmap_->pitch) == 0)
        return;
    if (retired_) SDL_DestroyTexture(retired_);
    retired_ = handle_;
    handle_ = nullptr;
}

// Rasters are kept by width, so the drawn height is turned into the width it would need. A 100 ×
// 200 picture drawn 50 × 300 wants max(50, 300 * 100 / 200) = 150, which gives a raster 256 wide.
// A natural size of zero leaves the height out and avoids dividing by it.
int Texture::RasterWidthFor(int drawnWidth, int drawnHeight) const {
    // Keep the picture's own proportions; the drawn height only matters when it asks for more detail.
    int wanted = std::max(drawnWidth, width_ > 0 && height_ > 0 ? drawnHeight * width_ / height_ : 0);
    return VectorRasterWidth(wanted);
}

void Texture::Prepare(int drawnWidth, int drawnHeight) {
    if (!IsVector()) return;
    int rasterWidth = RasterWidthFor(drawnWidth, drawnHeight);
    // A width is started at most once while its raster is held or in the making, so calling this
    // each frame costs only the two lookups.
    if (rasters_.contains(rasterWidth) || preparing_.contains(rasterWidth)) return;
    // A full-screen picture takes tens of milliseconds to rasterise; on the main thread that is a frame
    // missed when it first shows.
    preparing_.emplace(rasterWidth, std::async(std::launch::async, [this, rasterWidth] {
                           return RasteriseSvg(svg_, rasterWidth);
                       }));
}

SDL_Texture* Texture::VectorHandle(SDL_Renderer* renderer, int drawnWidth, int drawnHeight) {
    int rasterWidth = RasterWidthFor(drawnWidth, drawnHeight);
    if (auto it = rasters_.find(rasterWidth); it != rasters_.end()) return it->second;
    SDL_Surface* surface = nullptr;
    if (auto it = preparing_.find(rasterWidth); it != preparing_.end()) {
        // get() waits for the worker and passes the surface on to this call. A future gives its
        // result once, so the entry is erased.
        surface = it->second.get();
        preparing_.erase(it);
    } else {
        surface = RasteriseSvg(svg_, rasterWidth);
    }
    if (!surface)
        log::Error("Cannot rasterise the picture '" + name_ + "' " + std::to_string(rasterWidth) + " pixels wide");
    // A null surface passes through here harmlessly: Upload returns nullptr for it and
    // SDL_FreeSurface ignores it.
    SDL_Texture* handle = Upload(renderer, surface);
    SDL_FreeSurface(surface);
    // A failure is stored as nullptr too, so the same width is not tried and logged again each
    // frame until ReleaseHandles clears the map.
    rasters_[rasterWidth] = handle;
    return handle;
}

SDL_Texture* Texture::Upload(SDL_Renderer* renderer, SDL_Surface* surface) const {
    if (!renderer || !surface) return nullptr;
    SDL_Texture* handle = SDL_CreateTextureFromSurface(renderer, surface);
    if (!handle) {
        log::Error("Cannot upload the picture '" + name_ + "': " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
    // Raster widths go in steps of two, so a picture is often scaled when drawn; linear filtering
    // smooths that.
    SDL_SetTextureScaleMode(handle, SDL_ScaleModeLinear);
    return handle;
}

// The surface, the SVG bytes and rasters still in preparation belong to no renderer and stay, so
// the next Handle can build the textures again.
void Texture::ReleaseHandles() {
    if (handle_) SDL_DestroyTexture(handle_);
    if (retired_) SDL_DestroyTexture(retired_);
    handle_ = retired_ = nullptr;
    // With no handle left there is nothing to refresh; the next upload takes the surface as it is
    // then.
    stale_ = false;
    for (auto& [width, handle] : rasters_)
        if (handle) SDL_DestroyTexture(handle);
    rasters_.clear();
    owner_ = nullptr;
}

} // namespace umbra
