#pragma once
// Fonts by resource path and pixel size, opened once per engine through SDL_ttf. A path may leave out
// the extension ("Font/DejaVuSans" finds DejaVuSans.ttf); a missing font is reported once.
#include "engine/core/EngineService.h"
#include "engine/ui/GlyphAtlas.h"

#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace umbra {

class FontCache : public EngineService {
public:
    FontCache();
    ~FontCache() override;

    static FontCache& Current();

    /// The font of a resource path at a pixel size; nullptr when it cannot be opened.
    TTF_Font* Load(std::string_view resourcePath, int pixelSize);
    /// The glyph page shared by the labels of a font at a pixel size; nullptr when the font cannot be opened.
    GlyphAtlas* Atlas(std::string_view resourcePath, int pixelSize);

private:
    using Key = std::pair<std::string, int>;
    /// Compares stored keys with looked-up paths without making a string of each path.
    struct KeyOrder {
        using is_transparent = void;
        template <class A, class B> bool operator()(const A& a, const B& b) const {
            return std::pair<std::string_view, int>(a.first, a.second) <
                   std::pair<std::string_view, int>(b.first, b.second);
        }
    };

    bool ready_ = false;
    std::map<Key, TTF_Font*, KeyOrder> fonts_;
    std::set<std::string, std::less<>> missing_;
    std::unordered_map<TTF_Font*, std::unique_ptr<GlyphAtlas>> atlases_;
};

} // namespace umbra
