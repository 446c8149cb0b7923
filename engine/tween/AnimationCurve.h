#pragma once
// A curve through key frames with tangents, evaluated by cubic Hermite interpolation between keys and
// held flat outside them. Used as a custom ease and by templates that author curves.
#include "engine/core/FieldCodec.h"

#include <vector>

namespace umbra {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;  // slope arriving at the key
    float outTangent = 0; // slope leaving the key
    bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    /// A curve through the keys; they are kept sorted by time.
    explicit AnimationCurve(std::vector<Keyframe> keys);
    /// The straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);

    /// The value at a time; the first or last key's value outside the keys, 0 for an empty curve.
    float Evaluate(float time) const;
    const std::vector<Keyframe>& Keys() const { return keys_; }
    /// Time of the last key (0 for an empty curve).
    float EndTime() const { return keys_.empty() ? 0 : keys_.back().time; }
    bool operator==(const AnimationCurve&) const = default;

private:
    std::vector<Keyframe> keys_;
};

/// A curve is a list of keys, each [time, value] or [time, value, inTangent, outTangent] or an object
/// {"time", "value", "inTangent", "outTangent"}; a [time, value] key gets the slopes of a straight line
/// to its neighbours.
template <>
struct FieldCodec<AnimationCurve> {
    static void Read(const nlohmann::json& j, AnimationCurve& curve, TemplateReadContext& context);
    static nlohmann::json Write(const AnimationCurve& curve, const TemplateWritePath&);
    static void Copy(const AnimationCurve& from, AnimationCurve& to, const CloneMap&) { to = from; }
};

} // namespace umbra
