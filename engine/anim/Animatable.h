#pragma once
// What an animator drives on a drawn element: its sprite and its colour. Renderers implement it, so the
// animator needs no knowledge of how anything is drawn.
#include "engine/core/Math.h"

#include <string_view>

namespace umbra {

class GameObject;

class IAnimatable {
public:
    virtual ~IAnimatable() = default;
    /// Shows the sprite of a resource path.
    virtual void SetAnimatedSprite(std::string_view resourcePath) = 0;
    virtual Color GetAnimatedColor() const = 0;
    virtual void SetAnimatedColor(const Color& color) = 0;
};

/// The first component of an object that implements IAnimatable; nullptr when none does.
IAnimatable* FindAnimatable(const GameObject* object);

} // namespace umbra
