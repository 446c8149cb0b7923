#pragma once
// A rectangle of a texture placed in the world: its pivot sits at the object's position and
// pixelsPerUnit texture pixels make one world unit.
#include "engine/core/FieldCodec.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>

namespace umbra {

struct Sprite {
    std::shared_ptr<Texture> texture;
    /// Pixels of the texture, origin at its top-left corner.
    Rect rect;
    /// Point of the rectangle at the object's position: (0, 0) bottom left, (1, 1) top right.
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;
    /// Edges of a nine-slice picture in pixels: left, bottom, right, top. Sliced interface images keep
    /// them at their size and stretch the middle.
    glm::vec4 border{0, 0, 0, 0};
    /// The resource path it was loaded from; empty for sprites made in code.
    std::string resourcePath;

    /// The whole texture as a sprite with a centred pivot.
    static std::shared_ptr<Sprite> WholeTexture(std::shared_ptr<Texture> texture, std::string resourcePath);
    /// Size in world units.
    Vector2 WorldSize() const { return Vector2(rect.width, rect.height) / pixelsPerUnit; }
};

/// A sprite field is the resource path of a picture ("Texture/Hero"), or for a part of a picture
/// {"texture": path, "rect": [x, y, w, h], "pivot": [x, y], "pixelsPerUnit": n, "border": [l, b, r, t]};
/// null for none.
template <> struct FieldCodec<std::shared_ptr<Sprite>> {
    static void Read(const nlohmann::json& j, std::shared_ptr<Sprite>& sprite, TemplateReadContext& context);
    static nlohmann::json Write(const std::shared_ptr<Sprite>& sprite, const TemplateWritePath&);
    static void Copy(const std::shared_ptr<Sprite>& from, std::shared_ptr<Sprite>& to, const CloneMap&) {
        to = from;
    }
};

/// A texture field is the resource path of a picture; null for none.
template <> struct FieldCodec<std::shared_ptr<Texture>> {
    static void Read(const nlohmann::json& j, std::shared_ptr<Texture>& texture,
                     TemplateReadContext& context);
    static nlohmann::json Write(const std::shared_ptr<Texture>& texture, const TemplateWritePath&);
    static void Copy(const std::shared_ptr<Texture>& from, std::shared_ptr<Texture>& to, const CloneMap&) {
        to = from;
    }
};

} // namespace umbra
