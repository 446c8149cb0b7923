/*
 * Opens fonts through SDL_ttf and keeps them for reuse, with one glyph atlas for each open font.
 * Atlas gets its font from Load, so both follow the same lookup and the same record of failures.
 * The cache owns the fonts and atlases it returns, and they end with it.
 */
#include "engine/ui/FontCache.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <algorithm>

namespace umbra {

FontCache::FontCache() {
    ready_ = TTF_Init() == 0;
    if (!ready_) log::Error(std::string("Text cannot be drawn: SDL_ttf did not start: ") + TTF_GetError());
}

FontCache::~FontCache() {
    atlases_.clear(); // before the fonts they were drawn with close
    for (auto& [key, font] : fonts_)
        TTF_CloseFont(font);
    if (ready_) TTF_Quit();
}

FontCache& FontCache::Current() {
    return Engine::Current().Service<FontCache>();
}

TTF_Font* FontCache::Load(std::string_view resourcePath, int pixelSize) {
    if (!ready_) return nullptr;
    // Clamped before the lookup, so sizes 0 and 1 share one entry.
    pixelSize = std::clamp(pixelSize, 1, 1024);
    if (auto it = fonts_.find(std::pair<std::string_view, int>(resourcePath, pixelSize)); it != fonts_.end())
        return it->second;
    // Failures are kept by path alone: a path that failed at size 20 gives nullptr at size 30 too,
    // with no new attempt.
    if (missing_.contains(resourcePath)) return nullptr;
    std::string path(resourcePath);
    std::optional<std::filesystem::path> file;
    // The bare path is tried first, so a full file name wins.
    for (const char* extension : {"", ".ttf", ".ttc", ".otf"})
        if ((file = Resources::Resolve(path + extension))) break;
    TTF_Font* font = file ? TTF_OpenFont(file->string().c_str(), pixelSize) : nullptr;
    if (!font) {
        log::Error("Font '" + path + "' cannot be opened" +
                   (file ? std::string(": ") + TTF_GetError() : std::string()));
        missing_.insert(path);
        return nullptr;
    }
    fonts_[{path, pixelSize}] = font;
    return font;
}

GlyphAtlas* FontCache::Atlas(std::string_view resourcePath, int pixelSize) {
    TTF_Font* font = Load(resourcePath, pixelSize);
    if (!font) return nullptr;
    std::unique_ptr<GlyphAtlas>& atlas = atlases_[font];
    if (!atlas)
        atlas = std::make_unique<GlyphAtlas>(font,
                                             std::string(resourcePath) + " at " + std::to_string(pixelSize));
    return atlas.get();
}

} // namespace umbra
