#pragma once
// How a mesh is coloured: a tint, a main texture with its offset and tiling, and named float
// parameters. "_Size" is the one parameter the renderer reads: it scales brightness as 0.5 + value,
// so 0.5 leaves colours as they are (a shimmer sweeps it up and down).
#include "engine/core/FieldCodec.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace umbra {

class Material {
public:
    static constexpr const char* MainTexture = "_MainTex";
    static constexpr const char* Brightness = "_Size";

    Color color;
    std::shared_ptr<Texture> mainTexture;
    Vector2 mainTextureOffset{0, 0};
    Vector2 mainTextureScale{1, 1};

    /// Sets a texture's offset by property name; only the main texture ("_MainTex") exists.
    void SetTextureOffset(std::string_view property, Vector2 offset);
    Vector2 GetTextureOffset(std::string_view property) const;
    void SetFloat(std::string_view name, float value) { floats_[std::string(name)] = value; }
    /// A float parameter; fallback when it was never set.
    float GetFloat(std::string_view name, float fallback = 0) const;
    bool HasFloat(std::string_view name) const { return floats_.count(std::string(name)) > 0; }
    const std::map<std::string, float>& Floats() const { return floats_; }

    /// The tint with the brightness parameter applied: what vertex colours are multiplied by.
    Color EffectiveColor() const;

private:
    std::map<std::string, float> floats_;
};

/// A material field: {"color": ..., "texture": path, "textureOffset": [u, v], "textureScale": [u, v],
/// "floats": {"_Size": 0.5}}, every key optional; null for none. Clones share the material.
template <> struct FieldCodec<std::shared_ptr<Material>> {
    static void Read(const nlohmann::json& j, std::shared_ptr<Material>& material,
                     TemplateReadContext& context);
    static nlohmann::json Write(const std::shared_ptr<Material>& material, const TemplateWritePath& path);
    static void Copy(const std::shared_ptr<Material>& from, std::shared_ptr<Material>& to, const CloneMap&) {
        to = from;
    }
};

} // namespace umbra
