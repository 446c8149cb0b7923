#pragma once
// Fonts by resource path and pixel size, opened once per engine through SDL_ttf. A path may leave out
// the extension ("Font/DejaVuSans" finds DejaVuSans.ttf); a missing font is reported once.
#include "engine/core/EngineService.h"

#include <SDL_ttf.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace umbra {

class FontCache : public EngineService {
public:
    FontCache();
    ~FontCache() override;

    static FontCache& Current();

    /// The font of a resource path at a pixel size; nullptr when it cannot be opened.
    TTF_Font* Load(std::string_view resourcePath, int pixelSize);

private:
    bool ready_ = false;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::set<std::string> missing_;
};

} // namespace umbra
