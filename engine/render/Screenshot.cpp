/*
 * Copies a renderer's current pixels into a surface and saves them as a PNG file. SaveScreenshot
 * frees the surface it gets from ReadPixels; any other caller of ReadPixels owns the result and
 * must free it with SDL_FreeSurface.
 */
#include "engine/render/Screenshot.h"

#include "engine/core/Log.h"
#include "engine/render/RenderWorld.h"

#include <SDL_image.h>

namespace umbra {

// Reading goes through the viewport, so what is read is the picture without the bars beside it.
SDL_Surface* ReadPixels(SDL_Renderer* renderer) {
    int width = 0, height = 0;
    if (!renderer || !RenderWorld::TargetSize(renderer, width, height)) return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) return nullptr;
    // The null rectangle reads the whole viewport, whose size TargetSize gave the surface.
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, surface->pixels, surface->pitch) !=
        0) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

bool SaveScreenshot(SDL_Renderer* renderer, const std::filesystem::path& file) {
    SDL_Surface* surface = ReadPixels(renderer);
    if (!surface) {
        log::Error("Cannot read the screen for '" + file.string() + "': " + SDL_GetError());
        return false;
    }
    bool saved = IMG_SavePNG(surface, file.string().c_str()) == 0;
    if (!saved) log::Error("Cannot save the screenshot '" + file.string() + "': " + IMG_GetError());
    // Reached whether or not saving worked, so a failed save leaks nothing.
    SDL_FreeSurface(surface);
    return saved;
}

} // namespace umbra
