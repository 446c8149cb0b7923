#pragma once
// Pictures of what a renderer has drawn, for tests, tools and bug reports.
#include <SDL.h>

#include <filesystem>

namespace umbra {

/// The renderer's current pixels as a new surface (RGBA, 8 bits each); nullptr on failure.
SDL_Surface* ReadPixels(SDL_Renderer* renderer);
/// Saves the renderer's current pixels as a PNG file; false (and a logged error) on failure.
bool SaveScreenshot(SDL_Renderer* renderer, const std::filesystem::path& file);

} // namespace umbra
