#pragma once
// Textures and whole-picture sprites by resource path, loaded once per engine. A missing picture is
// reported once and then remembered as missing.
#include "engine/core/EngineService.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace umbra {

class TextureCache : public EngineService {
public:
    ~TextureCache() override;

    /// The cache of the running engine.
    static TextureCache& Current();

    /// The texture of a resource path ("Texture/Hero" finds Hero.png or Hero.svg); nullptr when absent.
    std::shared_ptr<Texture> LoadTexture(std::string_view resourcePath);
    /// The whole picture of a resource path as a sprite; nullptr when absent.
    std::shared_ptr<Sprite> LoadSprite(std::string_view resourcePath);
    /// A small white disc with soft edges, made once, for particles without a picture.
    std::shared_ptr<Texture> SoftDot();
    /// How often a vector picture has been handed out: when it changes, objects that may show one have
    /// been made, and the interface can start rasterising their pictures before they show.
    uint64_t VectorPicturesHandedOut() const { return vectorPicturesHandedOut_; }
    /// The resource path a cached texture was loaded from; empty for others.
    std::string PathOf(const Texture* texture) const;

    /// Frees every GPU copy (the renderer is about to go away or change).
    void ReleaseHandles();
    /// Includes a texture made by code (a rasterised text) in ReleaseHandles for as long as it lives.
    void Track(const std::shared_ptr<Texture>& texture);

private:
    void CountHandedOut(const Texture* texture);

    std::unordered_map<std::string, std::shared_ptr<Texture>> textures_;
    std::unordered_map<std::string, std::shared_ptr<Sprite>> sprites_;
    std::shared_ptr<Texture> softDot_;
    std::vector<std::weak_ptr<Texture>> tracked_;
    size_t trackLimit_ = 64;
    uint64_t vectorPicturesHandedOut_ = 0;
};

} // namespace umbra
