#pragma once
// Easing functions: map the linear progress of a tween run (0 to 1) to the progress of its value.
// Numbered as tweening tools usually number them, so templates may give either the name or the number.
#include "engine/core/FieldCodec.h"

#include <optional>
#include <string>
#include <string_view>

namespace umbra {

enum class Ease {
    Linear = 1,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};

/// The ease a tween gets when none is set.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

namespace ease {

/// Eased progress at linear progress t in [0, 1]; every ease gives 0 at 0 and 1 at 1.
float Evaluate(Ease ease, float t);
/// The ease's name as written in templates ("OutQuad").
std::string_view Name(Ease ease);
/// The ease of a name; empty when no ease has that name.
std::optional<Ease> FromName(std::string_view name);

} // namespace ease

/// Eases are written by name ("InOutSine"); a number in the usual numbering is accepted too.
template <>
struct FieldCodec<Ease> {
    static void Read(const nlohmann::json& j, Ease& value, TemplateReadContext& context);
    static nlohmann::json Write(const Ease& value, const TemplateWritePath&) { return ease::Name(value); }
    static void Copy(const Ease& from, Ease& to, const CloneMap&) { to = from; }
};

} // namespace umbra
