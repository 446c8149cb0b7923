// The audio device, clips, and the music and effect sources, on SDL's dummy output.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/EffectSource.h"
#include "engine/audio/MusicSource.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/AudioFixture.h"
#include "tests/support/LoggedErrors.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ToolRun.h"

#include <cmath>
#include <optional>
#include <string>

namespace umbra::test {
namespace {

using AudioTest = AudioFixture;

// --- The device --------------------------------------------------------------------------------------

TEST_F(AudioTest, WithoutADeviceOneErrorIsLoggedAndNothingSounds) {
    WriteBinaryAsset("Sound/Tone.wav", ToneWav(0.2f));
    // SetUp has already opened the dummy output, so it is closed first; otherwise Open would not
    // have to try the driver named below.
    AudioDevice::Close();
    ScopedEnvironment missing("SDL_AUDIODRIVER", "no-such-driver");
    ExpectLoggedError expected("no audio device could be opened");
    // The capture takes in every line, while the expectation above counts only the matching error.
    // Together they show that the second Open, the clip load and the requests to the sources stay
    // quiet.
    log::Capture capture;

    EXPECT_FALSE(AudioDevice::Open());
    EXPECT_FALSE(AudioDevice::Open());
    EXPECT_EQ(AudioClip::Load("Sound/Tone"), nullptr);
    GameObject* carrier = GameObject::Create("Carrier");
    auto* music = carrier->AddComponent<MusicSource>();
    music->Play();
    music->Pause();
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_EQ(carrier->AddComponent<EffectSource>()->PlayingCount(), 0);

    EXPECT_EQ(expected.Count(), 1);
    EXPECT_EQ(capture.Lines().size(), 1u) << "only the one error, nothing for each silent request";
}

// Both outcomes of Open pass here; only what reaches stderr decides the test.
TEST_F(AudioTest, AlsaAddsNoLinesOfItsOwnToTheOutcome) {
    // Without a sound card ALSA fails and used to print eight lines of its own before the engine's error;
    // with one it opens quietly. Either way nothing of ALSA's may reach stderr.
    AudioDevice::Close();
    // An SDL_AUDIODRIVER variable outranks the hint given in SetUp, which is how the test gets
    // past the dummy driver.
    ScopedEnvironment alsa("SDL_AUDIODRIVER", "alsa");
    // Allowed rather than expected, because a machine with a sound card logs no error at all.
    AllowLoggedError noSoundCard("no audio device could be opened");
    ::testing::internal::CaptureStderr();
    AudioDevice::Open();
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed.find("ALSA lib"), std::string::npos) << printed;
}

// The variable is changed only inside the inner block. The Open after it fails although the
// missing driver is no longer asked for, so that failure can only be the remembered one, and Close
// is what clears it.
TEST_F(AudioTest, ClosingForgetsAFailedAttemptSoTheNextOpenTriesAgain) {
    AudioDevice::Close();
    {
        ScopedEnvironment missing("SDL_AUDIODRIVER", "no-such-driver");
        ExpectLoggedError expected("no audio device could be opened");
        EXPECT_FALSE(AudioDevice::Open());
    }
    EXPECT_FALSE(AudioDevice::Open()) << "a failure is remembered until the device is closed";
    AudioDevice::Close();
    EXPECT_TRUE(AudioDevice::Open());
}

// --- Clips -------------------------------------------------------------------------------------------

struct ClipCase {
    const char* what;
    const char* file; // written under the packaged tree; nullptr writes nothing
    std::string bytes;
    const char* loadPath;
    float length;            // expected length in seconds when it loads; negative when it must not
    const char* logFragment; // expected in the log when it must not load
};

TEST_F(AudioTest, ClipsLoadFromWavOrOggAndBadFilesAreReportedByName) {
    // A quarter second at 44100 Hz is 11025 frames, and so is the half second at 22050 Hz further
    // down. The two files hold equally many samples and differ in their rate, so a loader that
    // ignored the rate would report 0.25 s for both.
    const std::string tone = ToneWav(0.25f);
    // 0.2 s of a 440 Hz tone at 22.05 kHz, encoded with libvorbis.
    const std::string ogg =
        ReadFileBytes(std::string(UMBRA_SOURCE_DIR) + "/tests/engine/audio/fixtures/Tone.ogg");
    // Stops here if the fixture cannot be read, since an empty string would be written as the OGG
    // file and fail that case for the wrong reason.
    ASSERT_FALSE(ogg.empty());
    // The header that ToneWav writes is 44 bytes long, so the cut at 30 bytes ends inside the byte
    // rate field, before any samples.
    const ClipCase cases[] = {
        {"a 44.1 kHz WAV", "Sound/A.wav", tone, "Sound/A", 0.25f, nullptr},
        {"a 22.05 kHz WAV keeps its length", "Sound/B.wav", ToneWav(0.5f, 22050), "Sound/B", 0.5f, nullptr},
        {"an OGG Vorbis file", "Sound/E.ogg", ogg, "Sound/E", 0.2f, nullptr},
        {"no file at all", nullptr, "", "Sound/Missing", -1, "no clip at 'Sound/Missing'"},
        {"text that is no sound", "Sound/C.wav", "not a sound at all", "Sound/C", -1,
         "'Sound/C' is no readable"},
        {"a WAV cut off in its header", "Sound/D.wav", tone.substr(0, 30), "Sound/D", -1,
         "'Sound/D' is no readable"},
    };
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.file) WriteBinaryAsset(c.file, c.bytes);
        // Built only for the cases that must fail, and before Load so that it is in place when the
        // error is logged. It ends with each pass of the loop, so one case's error cannot satisfy
        // the next.
        std::optional<ExpectLoggedError> expected;
        if (c.logFragment) expected.emplace(c.logFragment);
        std::shared_ptr<AudioClip> clip = AudioClip::Load(c.loadPath);
        if (c.length >= 0) {
            ASSERT_NE(clip, nullptr);
            // A millisecond is about 44 frames at 44.1 kHz, which leaves room for rounding but not
            // for a wrong rate.
            EXPECT_NEAR(clip->Length(), c.length, 0.001f);
            // The name is the path as asked for, without the file's extension.
            EXPECT_EQ(clip->Name(), c.loadPath);
        } else {
            EXPECT_EQ(clip, nullptr);
        }
    }
}

// --- Music -------------------------------------------------------------------------------------------

TEST_F(AudioTest, MusicLoopsPausesResumesAndStops) {
    // Only 2205 frames, so waiting for the clip to run out costs the test little time.
    WriteBinaryAsset("Sound/Short.wav", ToneWav(0.05f));
    std::shared_ptr<AudioClip> clip = AudioClip::Load("Sound/Short");
    ASSERT_NE(clip, nullptr);
    GameObject* carrier = GameObject::Create("Carrier");
    auto* music = carrier->AddComponent<MusicSource>();
    auto* effects = carrier->AddComponent<EffectSource>();
    music->SetClip(clip);
    music->Play();
    // Started after the music and never looped, so it serves as a clock for the music's first
    // pass.
    ASSERT_TRUE(effects->PlayOneShot(*clip));

    // The one-shot of the same clip running out proves the clip's length has passed.
    ASSERT_TRUE(WaitFor([&] { return effects->PlayingCount() == 0; }));
    EXPECT_TRUE(music->IsPlaying()) << "a looping music outlives its clip";

    // Playing and paused exclude each other, and a stopped music is neither. Pause followed by
    // Play leads back to playing, while Stop clears both states and a later Play starts it again.
    music->Pause();
    EXPECT_TRUE(music->IsPaused());
    EXPECT_FALSE(music->IsPlaying());
    music->Play();
    EXPECT_TRUE(music->IsPlaying()) << "Play resumes a paused music";
    EXPECT_FALSE(music->IsPaused());

    music->Stop();
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_FALSE(music->IsPaused()) << "a stopped music is not merely paused";
    music->Play();
    EXPECT_TRUE(music->IsPlaying());
}

TEST_F(AudioTest, MusicWithoutLoopEndsWithItsClip) {
    WriteBinaryAsset("Sound/Short.wav", ToneWav(0.05f));
    auto* music = GameObject::Create("Carrier")->AddComponent<MusicSource>();
    // Set before Play, so that the clip is started without looping.
    music->loop = false;
    music->SetClip(AudioClip::Load("Sound/Short"));
    music->Play();
    EXPECT_TRUE(music->IsPlaying());
    // The wait gives up after 5 s, a hundred times the clip's 0.05 s, so a music that still looped
    // would fail here.
    EXPECT_TRUE(WaitFor([&] { return !music->IsPlaying(); }));
    EXPECT_FALSE(music->IsPaused());
}

TEST_F(AudioTest, ANewClipStopsTheOldOneAndTwoMusicsKeepTheirOwnChannels) {
    // Three seconds is long enough that no sound should run out by itself while the checks run, so
    // a channel that falls silent was stopped.
    WriteBinaryAsset("Sound/Long.wav", ToneWav(3));
    std::shared_ptr<AudioClip> clip = AudioClip::Load("Sound/Long");
    GameObject* carrier = GameObject::Create("Carrier");
    auto* first = carrier->AddComponent<MusicSource>();
    auto* second = carrier->AddComponent<MusicSource>();
    first->SetClip(clip);
    second->SetClip(clip);
    first->Play();
    second->Play();
    EXPECT_EQ(AudioDevice::SoundingChannels(), 2);

    // Even setting the same clip again stops the source, though it was playing that very clip. The
    // second music shares the clip but not the channel, so it plays on.
    first->SetClip(clip);
    EXPECT_FALSE(first->IsPlaying());
    EXPECT_TRUE(second->IsPlaying());
}

// --- Effects -----------------------------------------------------------------------------------------

TEST_F(AudioTest, OneShotsOverlapAndStopOnlyTheirOwnSource) {
    WriteBinaryAsset("Sound/Long.wav", ToneWav(3));
    std::shared_ptr<AudioClip> clip = AudioClip::Load("Sound/Long");
    GameObject* carrier = GameObject::Create("Carrier");
    auto* music = carrier->AddComponent<MusicSource>();
    auto* effects = carrier->AddComponent<EffectSource>();
    auto* others = carrier->AddComponent<EffectSource>();
    music->SetClip(clip);
    music->Play();

    // Two one-shots of one clip on one source sound together, each counted, and the third belongs
    // to another source on the same object. Stop below must therefore go by source, not by clip or
    // by object.
    EXPECT_TRUE(effects->PlayOneShot(*clip));
    EXPECT_TRUE(effects->PlayOneShot(*clip));
    EXPECT_TRUE(others->PlayOneShot(*clip));
    EXPECT_EQ(effects->PlayingCount(), 2);

    effects->Stop();
    EXPECT_EQ(effects->PlayingCount(), 0);
    EXPECT_EQ(others->PlayingCount(), 1);
    EXPECT_TRUE(music->IsPlaying()) << "one-shots never take or stop the music's channel";
}

// The clip outlasts the loop, so none of the one-shots should end by itself. If a new one took the
// channel of an old one, PlayOneShot would report more starts than PlayingCount finds, and the
// last check would fail.
TEST_F(AudioTest, ABusyMixerGrowsThenDropsNewOneShotsInsteadOfCuttingOldOnes) {
    WriteBinaryAsset("Sound/Long.wav", ToneWav(3));
    std::shared_ptr<AudioClip> clip = AudioClip::Load("Sound/Long");
    auto* effects = GameObject::Create("Carrier")->AddComponent<EffectSource>();
    int started = 0;
    for (int i = 0; i < 100; ++i)
        started += effects->PlayOneShot(*clip) ? 1 : 0;
    EXPECT_GT(started, 16) << "more one-shots than the first channels allow still sound";
    EXPECT_LT(started, 100) << "the number of channels has a cap";
    EXPECT_EQ(effects->PlayingCount(), started);
}

TEST_F(AudioTest, DestroyingTheCarrierSilencesItsSources) {
    WriteBinaryAsset("Sound/Long.wav", ToneWav(3));
    std::shared_ptr<AudioClip> clip = AudioClip::Load("Sound/Long");
    GameObject* carrier = GameObject::Create("Carrier");
    auto* music = carrier->AddComponent<MusicSource>();
    music->SetClip(clip);
    music->Play();
    carrier->AddComponent<EffectSource>()->PlayOneShot(*clip);
    // One channel for the music and one for the one-shot, so that the zero below speaks for both
    // kinds of source.
    ASSERT_EQ(AudioDevice::SoundingChannels(), 2);

    // Destroy only marks the object; the sources go when the frame ends, so a frame has to run
    // before counting.
    engine->Destroy(carrier);
    Frames(1);
    EXPECT_EQ(AudioDevice::SoundingChannels(), 0);
}

TEST_F(AudioTest, FreeingAClipCutsItsOneShotsShort) {
    WriteBinaryAsset("Sound/Long.wav", ToneWav(3));
    std::shared_ptr<AudioClip> clip = AudioClip::Load("Sound/Long");
    auto* effects = GameObject::Create("Carrier")->AddComponent<EffectSource>();
    effects->PlayOneShot(*clip);
    // Drops the only reference the test holds. The one-shot does not keep the clip alive, and its
    // three seconds are far from over, so the count falls to zero because the clip is gone.
    clip.reset();
    EXPECT_EQ(effects->PlayingCount(), 0);
}

TEST_F(AudioTest, VolumesOutsideZeroToOneAreClampedAndNoNumberIsSilence) {
    GameObject* carrier = GameObject::Create("Carrier");
    auto* music = carrier->AddComponent<MusicSource>();
    auto* effects = carrier->AddComponent<EffectSource>();
    struct Case {
        // Every ordered comparison with NaN is false, so a clamp made of two comparisons would
        // hand it back unchanged; it has to read as 0. The expected values are compared exactly,
        // so 0.5 must come back without rounding.
        float set, read;
    } cases[] = {{0.5f, 0.5f}, {2, 1}, {-1, 0}, {std::nanf(""), 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        music->SetVolume(c.set);
        effects->SetVolume(c.set);
        EXPECT_EQ(music->Volume(), c.read);
        EXPECT_EQ(effects->Volume(), c.read);
    }
}

} // namespace
} // namespace umbra::test
