#pragma once
// The RIFF/WAVE container for mono 16-bit PCM, the form every audio library reads.
#include <cstdint>
#include <vector>

namespace synth {

/// A whole WAV file holding the samples at the sample rate.
std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int sampleRate);

} // namespace synth
