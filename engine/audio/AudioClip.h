#pragma once
// A sound decoded once for the audio device (from WAV or OGG), shared by every source that plays it.
#include <memory>
#include <string>
#include <string_view>

struct Mix_Chunk;

namespace umbra {

class AudioClip : public std::enable_shared_from_this<AudioClip> {
public:
    /// Loads and decodes the clip of a resource path ("Sound/Click" finds Click.wav or Click.ogg); nullptr
    /// when the file is absent or holds no sound (logged), or when there is no audio device.
    static std::shared_ptr<AudioClip> Load(std::string_view resourcePath);

    AudioClip(std::string name, Mix_Chunk* chunk, float length);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    /// The resource path it was loaded from.
    const std::string& Name() const { return name_; }
    /// Length in seconds.
    float Length() const { return length_; }
    Mix_Chunk* Chunk() const { return chunk_; }

private:
    std::string name_;
    Mix_Chunk* chunk_;
    float length_;
};

} // namespace umbra
