/*
 * Holds the lookups and the colour calculation of a material, and converts it to and from JSON.
 * Named floats sit in a map that Read fills through SetFloat and Write copies out whole.
 * EffectiveColor takes its brightness from that same map, so a value loaded from a template
 * changes the drawn colour without further steps.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"

#include <algorithm>

namespace umbra {

void Material::SetTextureOffset(std::string_view property, Vector2 offset) {
    if (property != MainTexture) {
        log::Warning("Material has no texture property '" + std::string(property) + "'");
        return;
    }
    mainTextureOffset = offset;
}

Vector2 Material::GetTextureOffset(std::string_view property) const {
    // Unknown names give zero without the warning that the setter logs.
    return property == MainTexture ? mainTextureOffset : Vector2(0, 0);
}

float Material::GetFloat(std::string_view name, float fallback) const {
    auto it = floats_.find(std::string(name));
    return it == floats_.end() ? fallback : it->second;
}

Color Material::EffectiveColor() const {
    // This test is needed because an unset float reads as 0, which would halve the colour instead
    // of leaving it alone.
    if (!HasFloat(Brightness)) return color;
    // A value of 1 gives a scale of 1.5, so a channel of 0.8 reaches 1.2 and is capped at 1.
    // Values of -0.5 and below give black; alpha is never scaled.
    float scale = std::max(0.0f, 0.5f + GetFloat(Brightness));
    return {std::min(1.0f, color.r * scale), std::min(1.0f, color.g * scale), std::min(1.0f, color.b * scale),
            color.a};
}

void FieldCodec<std::shared_ptr<Material>>::Read(const nlohmann::json& j, std::shared_ptr<Material>& material,
                                                 TemplateReadContext& context) {
    if (j.is_null()) {
        material = nullptr;
        return;
    }
    // A new object is built instead of changing the old one, which others may share. Keys that are
    // absent keep the defaults of Material.
    material = std::make_shared<Material>();
    if (j.contains("color")) FieldCodec<Color>::Read(j.at("color"), material->color, context);
    if (j.contains("texture"))
        FieldCodec<std::shared_ptr<Texture>>::Read(j.at("texture"), material->mainTexture, context);
    if (j.contains("textureOffset"))
        FieldCodec<Vector2>::Read(j.at("textureOffset"), material->mainTextureOffset, context);
    if (j.contains("textureScale"))
        FieldCodec<Vector2>::Read(j.at("textureScale"), material->mainTextureScale, context);
    if (j.contains("floats"))
        for (const auto& [name, value] : j.at("floats").items())
            material->SetFloat(name, value.get<float>());
}

nlohmann::json FieldCodec<std::shared_ptr<Material>>::Write(const std::shared_ptr<Material>& material,
                                                            const TemplateWritePath& path) {
    if (!material) return nullptr;
    nlohmann::json j = {{"color", FieldCodec<Color>::Write(material->color, path)},
                        {"textureOffset", FieldCodec<Vector2>::Write(material->mainTextureOffset, path)},
                        {"textureScale", FieldCodec<Vector2>::Write(material->mainTextureScale, path)}};
    // The texture and floats keys are left out when there is nothing to store, and Read then keeps
    // its defaults.
    if (material->mainTexture)
        j["texture"] = FieldCodec<std::shared_ptr<Texture>>::Write(material->mainTexture, path);
    if (!material->Floats().empty()) j["floats"] = material->Floats();
    return j;
}

} // namespace umbra
