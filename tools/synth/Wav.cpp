/*
 * Builds a WAV file in memory, header first and then the samples, each field appended in file
 * order.
 */
#include "tools/synth/Wav.h"

namespace synth {
namespace {

// WAV is little-endian whatever the machine is.
void Put(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The array of five holds four letters and the terminator, which is not written.
void PutTag(std::vector<uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(tag[i]));
}

} // namespace

std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int sampleRate) {
    constexpr uint32_t channels = 1, bytesPerSample = 2;
    const auto dataBytes = static_cast<uint32_t>(samples.size() * bytesPerSample);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // Counts the bytes after this field: 100 samples give 200 data bytes, 236 here and a file of
    // 244.
    Put(out, 36 + dataBytes, 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put(out, 16, 4);
    Put(out, 1, 2); // integer PCM
    Put(out, channels, 2);
    Put(out, static_cast<uint32_t>(sampleRate), 4);
    Put(out, static_cast<uint32_t>(sampleRate) * channels * bytesPerSample, 4);
    Put(out, channels * bytesPerSample, 2);
    Put(out, 8 * bytesPerSample, 2);
    PutTag(out, "data");
    Put(out, dataBytes, 4);
    // The cast keeps the bit pattern, so -2 is stored as FE FF.
    for (int16_t sample : samples)
        Put(out, static_cast<uint16_t>(sample), 2);
    return out;
}

} // namespace synth
