/*
 * Computes eased progress and converts eases to and from their names and numbers. Each family
 * supplies just its "in" curve, and Evaluate derives the "out" and "in-out" shapes from it by
 * mirroring. The numbering of Ease ties everything together: kFamilies and kNames are indexed by
 * it, so a change to the enumeration's order must be made in both tables too.
 */
#include "engine/tween/Ease.h"

#include "engine/core/Log.h"

#include <array>
#include <cmath>
#include <numbers>

namespace umbra {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBackOvershoot = 1.70158f;

// The three shapes of a family, all built from its "in" curve.
float Out(float (*in)(float), float t) { return 1 - in(1 - t); }
// Plays the curve at half size, then its mirror image; the halves meet at 0.5. With QuadIn, t =
// 0.75 gives 1 - 0.25 / 2 = 0.875.
float InOut(float (*in)(float), float t) { return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2; }

float SineIn(float t) { return 1 - std::cos(t * kPi / 2); }
float QuadIn(float t) { return t * t; }
float CubicIn(float t) { return t * t * t; }
float QuartIn(float t) { return t * t * t * t; }
float QuintIn(float t) { return t * t * t * t * t; }
// The power is still about 0.001 at t = 0, so the start is pinned to exactly 0. Out relies on this
// to end at exactly 1.
float ExpoIn(float t) { return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10); }
// The clamp keeps the root real if t lands slightly above 1.
float CircIn(float t) { return 1 - std::sqrt(std::max(0.0f, 1 - t * t)); }
// Dips below 0 before rising: t = 0.5 gives about -0.088. Callers must expect progress outside 0
// to 1.
float BackIn(float t) { return (kBackOvershoot + 1) * t * t * t - kBackOvershoot * t * t; }
float ElasticIn(float t) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
}
float BounceOut(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    // Four parabolic hops, each lower than the one before.
    auto hop = [](float u, float centre, float top) { return n * (u - centre) * (u - centre) + top; };
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) return hop(t, 1.5f / d, 0.75f);
    if (t < 2.5f / d) return hop(t, 2.25f / d, 0.9375f);
    return hop(t, 2.625f / d, 0.984375f);
}
float BounceIn(float t) { return 1 - BounceOut(1 - t); }

using InCurve = float (*)(float);
// The "in" curve of each family, in the order of the enumeration after Linear.
constexpr std::array<InCurve, 10> kFamilies{SineIn, QuadIn,  CubicIn, QuartIn, QuintIn,
                                            ExpoIn, CircIn,  ElasticIn, BackIn, BounceIn};

constexpr std::array<std::string_view, 31> kNames{
    "Linear",   "InSine",    "OutSine",    "InOutSine",    "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",  "OutCubic",  "InOutCubic", "InQuart",      "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint", "InOutQuint", "InExpo",    "OutExpo",      "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InElastic", "OutElastic", "InOutElastic", "InBack",   "OutBack",    "InOutBack",
    "InBounce", "OutBounce", "InOutBounce"};

} // namespace

namespace ease {

float Evaluate(Ease ease, float t) {
    // Families take three numbers each, in the order in, out, in-out. OutQuad has offset 4: 4 / 3
    // picks QuadIn and 4 % 3 = 1 picks Out.
    int offset = static_cast<int>(ease) - static_cast<int>(Ease::InSine);
    // Linear has offset -1 and leaves here, as does a value outside the enumeration.
    if (offset < 0 || offset >= static_cast<int>(kFamilies.size() * 3)) return t;
    InCurve in = kFamilies[static_cast<size_t>(offset / 3)];
    switch (offset % 3) {
    case 0: return in(t);
    case 1: return Out(in, t);
    default: return InOut(in, t);
    }
}

std::string_view Name(Ease ease) {
    // A value below Linear wraps to a huge index, so the single comparison below catches both ends
    // and falls back to "Linear".
    size_t index = static_cast<size_t>(static_cast<int>(ease) - static_cast<int>(Ease::Linear));
    return index < kNames.size() ? kNames[index] : kNames[0];
}

std::optional<Ease> FromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Ease>(static_cast<int>(Ease::Linear) + static_cast<int>(i));
    return std::nullopt;
}

} // namespace ease

void FieldCodec<Ease>::Read(const nlohmann::json& j, Ease& value, TemplateReadContext& context) {
    std::optional<Ease> found;
    if (j.is_string()) found = ease::FromName(j.get<std::string>());
    else if (j.is_number_integer() && j.get<int>() >= static_cast<int>(Ease::Linear) &&
             j.get<int>() <= static_cast<int>(Ease::InOutBounce))
        found = static_cast<Ease>(j.get<int>());
    if (found) {
        value = *found;
        return;
    }
    log::Error(context.source + ": unknown ease " + j.dump() + "; the default ease is used");
    value = kDefaultEase;
}

} // namespace umbra
