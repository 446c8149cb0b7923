/*
 * Converts animator states and their tracks to and from JSON, and answers which value or frame
 * belongs to a moment of a run. Values of different kinds share one vec4, so reading, writing and
 * sampling go by the track's property. Reading sorts the keys by time, and Sample and EndTime
 * depend on that order; code that fills keys by hand must keep it too.
 */
#include "engine/anim/AnimationState.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace umbra {
namespace {

// Indexed by TrackProperty, and the index is cast back to it when a name is found, so the order
// must match the enumerators.
constexpr std::array<const char*, 5> kPropertyNames{"localScale", "localPosition", "color", "alpha", "active"};

std::optional<TrackProperty> PropertyFromName(const std::string& name) {
    for (size_t i = 0; i < kPropertyNames.size(); ++i)
        if (name == kPropertyNames[i]) return static_cast<TrackProperty>(i);
    return std::nullopt;
}

glm::vec4 ReadValue(TrackProperty property, const nlohmann::json& j, TemplateReadContext& context) {
    switch (property) {
    case TrackProperty::LocalScale:
    case TrackProperty::LocalPosition: {
        Vector3 v;
        FieldCodec<Vector3>::Read(j, v, context);
        return {v, 0};
    }
    case TrackProperty::Color: {
        Color c;
        FieldCodec<Color>::Read(j, c, context);
        return {c.r, c.g, c.b, c.a};
    }
    case TrackProperty::Alpha: return {j.get<float>(), 0, 0, 0};
    // A flag may be given as a bool or as a number; a number is kept as it is and compared with
    // 0.5 later.
    case TrackProperty::Active: return {j.is_boolean() ? (j.get<bool>() ? 1.0f : 0.0f) : j.get<float>(), 0, 0, 0};
    }
    return {};
}

nlohmann::json WriteValue(TrackProperty property, const glm::vec4& v) {
    switch (property) {
    case TrackProperty::LocalScale:
    case TrackProperty::LocalPosition: return {v.x, v.y, v.z};
    case TrackProperty::Color: return {v.x, v.y, v.z, v.w};
    case TrackProperty::Alpha: return v.x;
    case TrackProperty::Active: return v.x >= 0.5f;
    }
    return {};
}

TrackKey ReadKey(TrackProperty property, const nlohmann::json& j, TemplateReadContext& context) {
    // An array of exactly two is [time, value]; anything else must be an object with both names,
    // as at() throws when one is missing.
    if (j.is_array() && j.size() == 2) return {j[0].get<float>(), ReadValue(property, j[1], context)};
    return {j.at("time").get<float>(), ReadValue(property, j.at("value"), context)};
}

} // namespace

glm::vec4 AnimationTrack::Sample(float time) const {
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key later than time. The two returns above leave time strictly between the
    // first and last key, so next is neither begin nor end and next - 1 exists. With keys [0, 1]
    // and [0.2, 0], time 0.05 is a quarter of the span and gives 0.75.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const TrackKey& key) { return t < key.time; });
    const TrackKey& a = *(next - 1);
    const TrackKey& b = *next;
    if (property == TrackProperty::Active) return a.value;
    float span = b.time - a.time;
    return span > 0 ? glm::mix(a.value, b.value, (time - a.time) / span) : b.value;
}

float AnimationState::Length() const {
    if (duration > 0) return duration;
    // 6 frames at 12 per second last 0.5 seconds; a track ending at 0.8 stretches that to 0.8.
    float length = frameRate > 0 ? static_cast<float>(frames.size()) / frameRate : 0;
    for (const AnimationTrack& track : tracks) length = std::max(length, track.EndTime());
    return length;
}

int AnimationState::FrameAt(float time) const {
    if (frames.empty()) return -1;
    int count = static_cast<int>(frames.size());
    int index = frameRate > 0 ? static_cast<int>(std::floor(time * frameRate)) : 0;
    // With 3 frames at 12 per second, time 0.3 gives index 3: a loop wraps to frame 0, a single
    // run stays on frame 2.
    return loop ? index % count : std::clamp(index, 0, count - 1);
}

void FieldCodec<AnimationTrack>::Read(const nlohmann::json& j, AnimationTrack& track, TemplateReadContext& context) {
    track = AnimationTrack();
    track.path = j.value("path", std::string());
    std::string name = j.value("property", std::string());
    std::optional<TrackProperty> property = PropertyFromName(name);
    if (!property) {
        log::Error(context.source + ": unknown animated property \"" + name + "\"");
        return;
    }
    track.property = *property;
    for (const nlohmann::json& key : j.value("keys", nlohmann::json::array()))
        track.keys.push_back(ReadKey(track.property, key, context));
    // Stable, so two keys at the same time keep their file order, and a value can jump there from
    // the first to the second.
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const TrackKey& a, const TrackKey& b) { return a.time < b.time; });
}

nlohmann::json FieldCodec<AnimationTrack>::Write(const AnimationTrack& track, const TemplateWritePath&) {
    nlohmann::json keys = nlohmann::json::array();
    for (const TrackKey& key : track.keys) keys.push_back({key.time, WriteValue(track.property, key.value)});
    return {{"path", track.path},
            {"property", kPropertyNames[static_cast<size_t>(track.property)]},
            {"keys", keys}};
}

void FieldCodec<AnimationState>::Read(const nlohmann::json& j, AnimationState& state, TemplateReadContext& context) {
    state = AnimationState();
    state.name = j.value("name", std::string());
    state.loop = j.value("loop", false);
    state.duration = j.value("duration", 0.0f);
    state.frameRate = j.value("frameRate", state.frameRate);
    state.spritePath = j.value("spritePath", std::string());
    if (j.contains("frames")) FieldCodec<std::vector<std::string>>::Read(j["frames"], state.frames, context);
    if (j.contains("tracks")) FieldCodec<std::vector<AnimationTrack>>::Read(j["tracks"], state.tracks, context);
    if (state.name.empty()) log::Error(context.source + ": an animator state has no name");
}

nlohmann::json FieldCodec<AnimationState>::Write(const AnimationState& state, const TemplateWritePath& path) {
    return {{"name", state.name},
            {"loop", state.loop},
            {"duration", state.duration},
            {"frames", state.frames},
            {"frameRate", state.frameRate},
            {"spritePath", state.spritePath},
            {"tracks", FieldCodec<std::vector<AnimationTrack>>::Write(state.tracks, path)}};
}

} // namespace umbra
