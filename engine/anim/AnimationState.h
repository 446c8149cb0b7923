#pragma once
// One named state of an animator: a sprite frame sequence and key-framed tracks, looping or played once.
#include "engine/core/FieldCodec.h"
#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace umbra {

enum class TrackProperty { LocalScale, LocalPosition, Color, Alpha, Active };

struct TrackKey {
    float time = 0;
    glm::vec4 value{0}; // xyz for scale and position, rgba for colour, x for alpha and the active flag
};

/// Key frames of one property of the animator's object (empty path) or of a descendant ("Body/Flash").
struct AnimationTrack {
    std::string path;
    TrackProperty property = TrackProperty::LocalScale;
    std::vector<TrackKey> keys; // sorted by time

    /// The value at a time: straight lines between keys (the active flag steps), held outside them.
    glm::vec4 Sample(float time) const;
    float EndTime() const { return keys.empty() ? 0 : keys.back().time; }
};

struct AnimationState {
    std::string name;
    bool loop = false;
    /// Seconds of one run; 0 takes the length of the frames or of the longest track.
    float duration = 0;
    std::vector<std::string> frames; // sprite resource paths, shown one after the other
    float frameRate = 12;            // frames per second
    std::string spritePath;          // object whose sprite the frames replace; empty for the animator's own
    std::vector<AnimationTrack> tracks;

    /// Seconds of one run.
    float Length() const;
    /// Index of the frame shown at a time of the run; -1 without frames.
    int FrameAt(float time) const;
};

/// {"path": "Flash", "property": "alpha", "keys": [[0, 1], [0.2, 0]]}; a key is [time, value] or
/// {"time", "value"}, the value as the property needs it: [x, y, z], a colour, a number or a bool.
template <>
struct FieldCodec<AnimationTrack> {
    static void Read(const nlohmann::json& j, AnimationTrack& track, TemplateReadContext& context);
    static nlohmann::json Write(const AnimationTrack& track, const TemplateWritePath& path);
    static void Copy(const AnimationTrack& from, AnimationTrack& to, const CloneMap&) { to = from; }
};

/// {"name": "BEhit", "loop": false, "duration": 0.3, "frames": [...], "frameRate": 12, "spritePath": "",
///  "tracks": [...]}; everything but the name may be left out.
template <>
struct FieldCodec<AnimationState> {
    static void Read(const nlohmann::json& j, AnimationState& state, TemplateReadContext& context);
    static nlohmann::json Write(const AnimationState& state, const TemplateWritePath& path);
    static void Copy(const AnimationState& from, AnimationState& to, const CloneMap&) { to = from; }
};

} // namespace umbra
