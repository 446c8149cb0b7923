/*
 * Loads pictures by resource path and hands out the same shared object from then on. LoadSprite
 * goes through LoadTexture, so a sprite and a texture of one path share one picture. Entries stay
 * for the cache's lifetime, failed ones as null, so a path is tried only once. Textures made
 * elsewhere are held through weak pointers, which lets ReleaseHandles reach them without keeping
 * them alive.
 */
#include "engine/render/TextureCache.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <algorithm>
#include <cmath>

namespace umbra {

TextureCache::~TextureCache() {
    // Others may still share these textures after the cache is gone, so the GPU copies are freed
    // now and not left to the last owner.
    ReleaseHandles();
}

TextureCache& TextureCache::Current() {
    return Engine::Current().Service<TextureCache>();
}

std::shared_ptr<Texture> TextureCache::LoadTexture(std::string_view resourcePath) {
    std::string key(resourcePath);
    auto it = textures_.find(key);
    if (it == textures_.end()) {
        std::shared_ptr<Texture> texture;
        if (auto file = Resources::Resolve(resourcePath))
            texture = Texture::FromFile(*file);
        else
            log::Error("Picture '" + key + "' not found");
        it = textures_.emplace(key, std::move(texture)).first;
    }
    CountHandedOut(it->second.get());
    return it->second;
}

std::shared_ptr<Sprite> TextureCache::LoadSprite(std::string_view resourcePath) {
    std::string key(resourcePath);
    if (auto it = sprites_.find(key); it != sprites_.end()) {
        // A cached sprite bypasses LoadTexture, so it is counted here; a first load is counted
        // inside LoadTexture. Either way one call counts once.
        CountHandedOut(it->second ? it->second->texture.get() : nullptr);
        return it->second;
    }
    std::shared_ptr<Texture> texture = LoadTexture(resourcePath);
    std::shared_ptr<Sprite> sprite = texture ? Sprite::WholeTexture(texture, key) : nullptr;
    sprites_[key] = sprite;
    return sprite;
}

void TextureCache::CountHandedOut(const Texture* texture) {
    if (texture && texture->IsVector()) ++vectorPicturesHandedOut_;
}

std::shared_ptr<Texture> TextureCache::SoftDot() {
    if (softDot_) return softDot_;
    constexpr int Size = 32;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, Size, Size, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) return nullptr;
    auto* pixels = static_cast<uint32_t*>(surface->pixels);
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            // Pixel centres are mapped to -1..1 across the square: x = 0 gives -0.96875 and x = 31
            // gives 0.96875, so the disc is symmetric.
            float dx = (static_cast<float>(x) + 0.5f) / Size * 2 - 1,
                  dy = (static_cast<float>(y) + 0.5f) / Size * 2 - 1;
            // Fully opaque up to a distance of 0.75, then falling evenly to 0 at 1: a distance of
            // 0.9 gives 0.4, an alpha of 102.
            float edge = std::clamp((1.0f - std::sqrt(dx * dx + dy * dy)) * 4.0f, 0.0f, 1.0f);
            auto alpha = static_cast<uint32_t>(edge * 255.0f + 0.5f);
            // The pitch is in bytes, so it is divided by 4 to index 32-bit pixels. The colour
            // stays white even where alpha is 0, so linear filtering does not darken the rim.
            pixels[y * surface->pitch / 4 + x] = (alpha << 24) | 0x00FFFFFFu;
        }
    softDot_ = Texture::FromSurface(surface, "soft dot");
    return softDot_;
}

std::string TextureCache::PathOf(const Texture* texture) const {
    for (const auto& [path, cached] : textures_)
        if (cached.get() == texture) return path;
    return {};
}

void TextureCache::ReleaseHandles() {
    if (softDot_) softDot_->ReleaseHandles();
    for (auto& [path, texture] : textures_)
        if (texture) texture->ReleaseHandles();
    std::erase_if(tracked_, [](const std::weak_ptr<Texture>& t) { return t.expired(); });
    // lock() keeps a texture alive while its handles are released.
    for (const auto& weak : tracked_)
        if (auto texture = weak.lock()) texture->ReleaseHandles();
}

void TextureCache::Track(const std::shared_ptr<Texture>& texture) {
    // Texts come and go; dropping dead entries whenever the list doubles keeps it near the live count.
    if (tracked_.size() >= trackLimit_) {
        std::erase_if(tracked_, [](const std::weak_ptr<Texture>& t) { return t.expired(); });
        // With 100 live textures after a sweep, the next one comes at 200 entries; below 32 live
        // ones the limit stays at 64.
        trackLimit_ = std::max<size_t>(64, tracked_.size() * 2);
    }
    if (texture) tracked_.push_back(texture);
}

} // namespace umbra
