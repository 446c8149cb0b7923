/*
 * Builds sprites and converts sprite and texture fields to and from JSON. Reading takes a plain
 * path to the shared sprite in TextureCache, while an object describing a part yields a sprite of
 * its own. Writing chooses the shorter path form whenever the sprite still equals what
 * WholeTexture would build.
 */
#include "engine/render/Sprite.h"

#include "engine/core/Engine.h"
#include "engine/render/TextureCache.h"

namespace umbra {

std::shared_ptr<Sprite> Sprite::WholeTexture(std::shared_ptr<Texture> texture, std::string resourcePath) {
    auto sprite = std::make_shared<Sprite>();
    // The size must be read before the pointer is moved away below. The texture is dereferenced
    // unchecked, so callers pass a non-null one.
    sprite->rect = {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    sprite->texture = std::move(texture);
    sprite->resourcePath = std::move(resourcePath);
    return sprite;
}

namespace {

// Compares against the values WholeTexture and the Sprite defaults give. A changed default in
// Sprite must be changed here too, or writing a bare path would lose the difference on the next
// read.
bool IsWholeTexture(const Sprite& sprite) {
    return sprite.texture &&
           sprite.rect == Rect{0, 0, static_cast<float>(sprite.texture->Width()),
                               static_cast<float>(sprite.texture->Height())} &&
           sprite.pivot == Vector2(0.5f, 0.5f) && sprite.pixelsPerUnit == 100 && sprite.border == glm::vec4(0);
}

// Starts from the whole picture and overrides only the keys present, so a missing key keeps its
// default. A missing "texture" key or an array that is too short makes at() throw.
std::shared_ptr<Sprite> ReadSpritePart(const nlohmann::json& j, TemplateReadContext& context) {
    std::string path = j.at("texture").get<std::string>();
    std::shared_ptr<Texture> texture = TextureCache::Current().LoadTexture(path);
    if (!texture) return nullptr;
    // A fresh sprite is made instead of taking the cached one, since the edits below would
    // otherwise show in every user of that path.
    auto sprite = Sprite::WholeTexture(texture, path);
    if (j.contains("rect")) {
        const auto& r = j.at("rect");
        sprite->rect = {r.at(0).get<float>(), r.at(1).get<float>(), r.at(2).get<float>(),
                        r.at(3).get<float>()};
    }
    if (j.contains("pivot")) FieldCodec<Vector2>::Read(j.at("pivot"), sprite->pivot, context);
    sprite->pixelsPerUnit = j.value("pixelsPerUnit", sprite->pixelsPerUnit);
    if (j.contains("border")) {
        const auto& b = j.at("border");
        sprite->border = {b.at(0).get<float>(), b.at(1).get<float>(), b.at(2).get<float>(), b.at(3).get<float>()};
    }
    return sprite;
}

} // namespace

void FieldCodec<std::shared_ptr<Sprite>>::Read(const nlohmann::json& j, std::shared_ptr<Sprite>& sprite,
                                               TemplateReadContext& context) {
    if (j.is_null())
        sprite = nullptr;
    else if (j.is_string())
        sprite = TextureCache::Current().LoadSprite(j.get<std::string>());
    else
        sprite = ReadSpritePart(j, context);
}

nlohmann::json FieldCodec<std::shared_ptr<Sprite>>::Write(const std::shared_ptr<Sprite>& sprite,
                                                          const TemplateWritePath& path) {
    // The nullptr becomes a JSON null, which Read turns back into no sprite.
    if (!sprite || !sprite->texture) return nullptr;
    if (IsWholeTexture(*sprite)) return sprite->resourcePath;
    const Rect& r = sprite->rect;
    // A braced list whose elements are all pairs starting with a string becomes a JSON object; the
    // inner lists of numbers become arrays.
    return {{"texture", sprite->resourcePath},
            {"rect", {r.x, r.y, r.width, r.height}},
            {"pivot", FieldCodec<Vector2>::Write(sprite->pivot, path)},
            {"pixelsPerUnit", sprite->pixelsPerUnit},
            {"border", {sprite->border.x, sprite->border.y, sprite->border.z, sprite->border.w}}};
}

void FieldCodec<std::shared_ptr<Texture>>::Read(const nlohmann::json& j, std::shared_ptr<Texture>& texture,
                                                TemplateReadContext&) {
    texture = j.is_null() ? nullptr : TextureCache::Current().LoadTexture(j.get<std::string>());
}

nlohmann::json FieldCodec<std::shared_ptr<Texture>>::Write(const std::shared_ptr<Texture>& texture,
                                                           const TemplateWritePath&) {
    // PathOf needs the running engine's cache, so without an engine the field is written as null.
    if (!texture || !Engine::Exists()) return nullptr;
    return TextureCache::Current().PathOf(texture.get());
}

} // namespace umbra
