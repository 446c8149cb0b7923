/*
 * Builds, evaluates and serializes curves of key frames. Evaluate relies on the keys being in time
 * order, which the constructor establishes by sorting. Reading a template parses each key, sorts
 * them, derives tangents for those written without any and only then builds the curve; writing
 * puts out the finished keys, tangents included.
 */
#include "engine/tween/AnimationCurve.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace umbra {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // A stable sort keeps keys of equal time in the order given, which decides the side of a jump
    // each one stands on.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    float span = timeEnd - timeStart;
    // Both tangents equal the line's slope, which makes the cubic a straight line. From (0, 0) to
    // (2, 10) the slope is 5, and Evaluate(0.5) gives 2.5. Equal times would divide by zero, so
    // they get slope 0.
    float slope = span != 0 ? (valueEnd - valueStart) / span : 0;
    return AnimationCurve({{timeStart, valueStart, slope, slope}, {timeEnd, valueEnd, slope, slope}});
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // Finds the first key later than time. The two checks above put time strictly between the
    // first and last key, so next has a key before it and is not the end. With inner keys at times
    // 1 and 1, time 1 starts from the second of them.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Keyframe& key) { return t < key.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    float span = b.time - a.time;
    if (span <= 0) return b.value;
    float s = (time - a.time) / span;
    float s2 = s * s, s3 = s2 * s;
    // Hermite basis; tangents are slopes per unit of time, so they scale with the span.
    return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * span * a.outTangent +
           (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * span * b.inTangent;
}

namespace {

struct ParsedKey {
    Keyframe key;
    bool hasTangents = false;
};

std::optional<ParsedKey> ParseKey(const nlohmann::json& j) {
    if (j.is_array() && (j.size() == 2 || j.size() == 4)) {
        ParsedKey parsed{{j[0].get<float>(), j[1].get<float>()}, j.size() == 4};
        if (parsed.hasTangents) {
            parsed.key.inTangent = j[2].get<float>();
            parsed.key.outTangent = j[3].get<float>();
        }
        return parsed;
    }
    if (j.is_object() && j.contains("time") && j.contains("value")) {
        ParsedKey parsed{{j["time"].get<float>(), j["value"].get<float>()},
                         j.contains("inTangent") || j.contains("outTangent")};
        parsed.key.inTangent = j.value("inTangent", 0.0f);
        parsed.key.outTangent = j.value("outTangent", 0.0f);
        return parsed;
    }
    return std::nullopt;
}

float Slope(const Keyframe& a, const Keyframe& b) {
    // Two keys at the same time have no finite slope between them, so it is taken as 0.
    return b.time != a.time ? (b.value - a.value) / (b.time - a.time) : 0;
}

// Keys written without tangents take the slopes of the straight lines to their neighbours.
void FillMissingTangents(std::vector<ParsedKey>& keys) {
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].hasTangents) continue;
        Keyframe& key = keys[i].key;
        // The first key has no left neighbour and borrows the slope to its right; a lone key gets
        // 0. For keys (0, 0), (1, 2), (3, 3) the middle one arrives with slope 2 and leaves with
        // 0.5.
        key.inTangent = i > 0 ? Slope(keys[i - 1].key, key) : (i + 1 < keys.size() ? Slope(key, keys[i + 1].key) : 0);
        key.outTangent = i + 1 < keys.size() ? Slope(key, keys[i + 1].key) : key.inTangent;
    }
}

} // namespace

void FieldCodec<AnimationCurve>::Read(const nlohmann::json& j, AnimationCurve& curve, TemplateReadContext& context) {
    // Cleared first, so that a bad list or a single bad key leaves an empty curve instead of the
    // old or a partial one.
    curve = AnimationCurve();
    if (!j.is_array()) {
        log::Error(context.source + ": an animation curve must be a list of keys");
        return;
    }
    std::vector<ParsedKey> parsed;
    for (const nlohmann::json& item : j) {
        std::optional<ParsedKey> key = ParseKey(item);
        if (!key) {
            log::Error(context.source + ": bad animation curve key " + item.dump());
            return;
        }
        parsed.push_back(*key);
    }
    // Neighbours must be in time order before slopes are taken between them.
    std::stable_sort(parsed.begin(), parsed.end(),
                     [](const ParsedKey& a, const ParsedKey& b) { return a.key.time < b.key.time; });
    FillMissingTangents(parsed);
    std::vector<Keyframe> keys;
    for (const ParsedKey& p : parsed) keys.push_back(p.key);
    curve = AnimationCurve(std::move(keys));
}

nlohmann::json FieldCodec<AnimationCurve>::Write(const AnimationCurve& curve, const TemplateWritePath&) {
    nlohmann::json out = nlohmann::json::array();
    // Writes the four-number form, so reading it back keeps these tangents and derives none.
    for (const Keyframe& k : curve.Keys()) out.push_back({k.time, k.value, k.inTangent, k.outTangent});
    return out;
}

} // namespace umbra
