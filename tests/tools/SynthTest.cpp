// Runs the built umbra-synth: every sound comes out as a valid mono 16-bit WAV of its length, audible and
// free of clicks at its ends; the music loop repeats without a seam; the packaged tree holds exactly what
// the tool renders; bad requests fail with a reason.
#include "tests/support/TempFolder.h"
#include "tests/support/ToolRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace umbra::test {
namespace {

namespace fs = std::filesystem;

// An independent reading of the WAV container, field by field, to check the tool's writer against.
struct Wav {
    // Set only after every check has passed. Until then problem holds the first check that failed
    // and samples is empty.
    bool valid = false;
    std::string problem;
    int channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> samples;
};

// Reads a little-endian number of up to four bytes: 44 AC 00 00 gives 0xAC44, which is 44100. The
// cast to uint8_t keeps bytes above 0x7F from being sign-extended into the higher bits. The caller
// must make sure that at + size lies within the data.
uint32_t Read(const std::string& bytes, size_t at, int size) {
    uint32_t value = 0;
    for (int i = 0; i < size; ++i)
        value |= uint32_t(uint8_t(bytes[at + size_t(i)])) << (8 * i);
    return value;
}

// Accepts only the plain layout: a 44-byte header with fmt directly followed by data, then samples
// to the end of the file. A file with additional chunks is refused, even if a player would accept
// it.
Wav ParseWav(const std::string& bytes) {
    Wav wav;
    auto fail = [&](std::string problem) {
        wav.problem = std::move(problem);
        return wav;
    };
    // Must come first, because every fixed offset read below lies within these 44 bytes.
    if (bytes.size() < 44) return fail("shorter than a WAV header");
    if (bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return fail("no RIFF/WAVE tags");
    // The RIFF size leaves out its own tag and size field, the first 8 bytes of the file.
    if (Read(bytes, 4, 4) != bytes.size() - 8) return fail("RIFF size is not the file's size");
    if (bytes.compare(12, 4, "fmt ") != 0 || Read(bytes, 16, 4) != 16) return fail("no 16-byte fmt chunk");
    if (Read(bytes, 20, 2) != 1) return fail("not integer PCM");
    wav.channels = int(Read(bytes, 22, 2));
    wav.rate = int(Read(bytes, 24, 4));
    wav.bits = int(Read(bytes, 34, 2));
    const uint32_t blockAlign = Read(bytes, 32, 2);
    // Bytes per sample frame: mono at 16 bits gives 1 * 16 / 8 = 2, and at 44100 Hz the byte rate
    // checked next is then 88200.
    if (blockAlign != uint32_t(wav.channels * wav.bits / 8)) return fail("block align disagrees");
    if (Read(bytes, 28, 4) != uint32_t(wav.rate) * blockAlign) return fail("byte rate disagrees");
    if (bytes.compare(36, 4, "data") != 0) return fail("no data chunk after fmt");
    const uint32_t dataBytes = Read(bytes, 40, 4);
    // An odd size would make the last two-byte read below run past the end.
    if (dataBytes != bytes.size() - 44 || dataBytes % 2 != 0)
        return fail("data size is not the rest of the file");
    // The conversion to int16_t restores the sign: 0xFFFF becomes -1. Samples are always read as
    // 16-bit; the tests check the bits field themselves.
    for (size_t at = 44; at < bytes.size(); at += 2)
        wav.samples.push_back(int16_t(Read(bytes, at, 2)));
    wav.valid = true;
    return wav;
}

struct SoundCase {
    const char* name;
    float seconds;
};
const SoundCase kSounds[] = {{"BGM", 19.2f},        {"Click", 0.06f},      {"Die", 0.7f},
                             {"EnemyAttack", 0.3f}, {"Exclamatory", 0.4f}, {"KillEnemy", 0.45f}};

class SynthTest : public ::testing::Test {
protected:
    // Renders the whole set afresh for each test. The assertion is fatal, so a failed render skips
    // the test body instead of reporting every sound as unreadable.
    void SetUp() override {
        ToolRun run = RunTool("umbra-synth", {"--out", out.Path().string()});
        ASSERT_EQ(run.exitCode, 0) << run.err;
    }
    Wav Sound(const std::string& name) const { return ParseWav(ReadFileBytes(out / (name + ".wav"))); }

    TempFolder out;
};

TEST_F(SynthTest, EverySoundIsAnAudibleMono16BitWavOfItsLength) {
    for (const SoundCase& sound : kSounds) {
        SCOPED_TRACE(sound.name);
        Wav wav = Sound(sound.name);
        ASSERT_TRUE(wav.valid) << wav.problem;
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.bits, 16);
        EXPECT_EQ(wav.rate, 44100);
        // Seconds times rate, rounded because a float cannot hold most of these lengths exactly:
        // 0.06 s gives 2646 samples, 19.2 s gives 846720.
        EXPECT_EQ(wav.samples.size(), size_t(std::lround(sound.seconds * 44100)));
        int peak = 0;
        for (int16_t sample : wav.samples)
            peak = std::max(peak, std::abs(int(sample)));
        // The lower bound is 6553, a fifth of full scale.
        EXPECT_GT(peak, 32767 / 5) << "loud enough to hear over the music";
        EXPECT_LT(peak, 32767) << "no sample pinned at full scale (clipping)";
    }
}

TEST_F(SynthTest, EffectsStartAndEndInSilenceSoTheyDoNotClick) {
    for (const SoundCase& sound : kSounds) {
        // The music is left out because it loops: its ends must carry sound, which the loop test
        // demands.
        if (std::string(sound.name) == "BGM") continue;
        SCOPED_TRACE(sound.name);
        Wav wav = Sound(sound.name);
        ASSERT_TRUE(wav.valid) << wav.problem;
        // 64 is about 0.2 percent of full scale, so the jump from or to silence stays tiny.
        EXPECT_LE(std::abs(int(wav.samples.front())), 64);
        EXPECT_LE(std::abs(int(wav.samples.back())), 64);
    }
}

TEST_F(SynthTest, TheMusicLoopsWithoutASeam) {
    Wav wav = Sound("BGM");
    ASSERT_TRUE(wav.valid) << wav.problem;
    const std::vector<int16_t>& s = wav.samples;
    ASSERT_GT(s.size(), 4u);
    // Playing it again goes from the last sample straight to the first: that step must look like the
    // steps on either side of it, not like a jump to a different sound.
    const int seam = std::abs(s.front() - s.back());
    const int before = std::abs(s[s.size() - 1] - s[s.size() - 2]);
    const int after = std::abs(s[1] - s[0]);
    // The seam may be twice the larger neighbouring step, plus 8 so that nearly flat ends do not
    // fail on rounding. With steps of 100 and 60 it may be up to 208.
    EXPECT_LE(seam, 2 * std::max(before, after) + 8)
        << "last " << s.back() << ", first " << s.front()
        << ": the tails of the last bar must ring on at the start";
    EXPECT_GT(std::abs(int(s.back())), 64) << "the loop does not cheat by fading both ends to silence";
}

TEST_F(SynthTest, ThePackagedTreeHoldsExactlyWhatTheToolRenders) {
    for (const SoundCase& sound : kSounds) {
        SCOPED_TRACE(sound.name);
        const fs::path packaged = fs::path(UMBRA_ASSET_DIR) / "Sound" / (std::string(sound.name) + ".wav");
        ASSERT_TRUE(fs::exists(packaged)) << "the build renders every sound into the packaged tree";
        // Compared inside EXPECT_TRUE so that a mismatch does not print two whole sound files.
        EXPECT_TRUE(ReadFileBytes(packaged) == ReadFileBytes(out / (std::string(sound.name) + ".wav")));
    }
}

// Stands outside the fixture because it needs a folder in which nothing has been rendered;
// otherwise the absence of BGM.wav would prove nothing.
TEST(SynthRequests, NamedSoundsOnlyAndBadRequestsFailWithAReason) {
    TempFolder out;
    ToolRun one = RunTool("umbra-synth", {"--out", out.Path().string(), "Click"});
    ASSERT_EQ(one.exitCode, 0) << one.err;
    EXPECT_TRUE(fs::exists(out / "Click.wav"));
    EXPECT_FALSE(fs::exists(out / "BGM.wav"));

    // Relies on the Click.wav written by the run above.
    const std::string blocker = (out / "Click.wav").string(); // a file where a folder should be
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* reason;
    } cases[] = {
        {{}, 2, "usage:"},
        {{"--out"}, 2, "usage:"},
        {{"--out", out.Path().string(), "Nope"}, 2, "no sound named 'Nope'"},
        {{"--out", blocker, "Click"}, 1, "cannot write"},
    };
    for (const Case& c : cases) {
        ToolRun run = RunTool("umbra-synth", c.args);
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    }
}

} // namespace
} // namespace umbra::test
