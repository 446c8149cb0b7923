// What the game really plays, heard through SDL's disk audio driver (the mixed output written to a file):
// silence behind the loading screen and the music after it, a guard's death playing its two clips,
// the sound switch silencing both, and twenty seconds of music and kills that never reach full scale.
#include "engine/audio/AudioDevice.h"
#include "game/gameplay/EnemyBase.h"
#include "game/services/SoundManager.h"
#include "tests/game/screens/ScreensFixture.h"
#include "tests/support/TempFolder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

namespace umbra::test {
namespace {

constexpr int kChannels = 2;
constexpr int kRate = 44100;
// What the file holds when a moment is marked was mixed before it; what was mixed before it may still be
// on its way (the buffer being mixed, the file's own buffering), so "after" starts this much later.
constexpr size_t kSlackFrames = 4096;

/// Notes, frame by frame, how much output was heard while the loading screen was still up. Headless
/// frames outrun the output, so each loading frame gives it a few milliseconds, as a real frame would.
class LoadingEar : public EngineService {
public:
    static constexpr ServiceRanks Ranks{.afterUpdate = rank::NavigationAgents};
    std::function<size_t()> heard;
    size_t whileLoading = 0;
    void OnAfterUpdate(float) override {
        const LoadSceneUI* view = UIManager::getInstance().GetView<LoadSceneUI>();
        if (!view || !view->GetGameObject()->ActiveSelf()) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        whileLoading = heard();
    }
};

class SoundOutputTest : public ScreensFixture {
protected:
    void BeforeLaunch() override {
        engine->Service<LoadingEar>().heard = [this] { return Heard(); };
        output = folder / "mix.raw";
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
        // Two milliseconds for a buffer of 1024 frames: the output runs about ten times faster than
        // real time, so seconds of sound take a fraction of a second to hear.
        setenv("SDL_DISKAUDIODELAY", "2", 1);
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "disk", SDL_HINT_OVERRIDE);
    }
    void TearDown() override {
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        ScreensFixture::TearDown();
    }

    /// Frames of output written so far.
    size_t Heard() const {
        std::error_code error;
        return static_cast<size_t>(std::filesystem::file_size(output, error) / (kChannels * sizeof(int16_t)));
    }
    /// Runs frames while the output grows by that many seconds.
    void Listen(double seconds, const std::function<void()>& eachFrame = {}) {
        const size_t until = Heard() + static_cast<size_t>(seconds * kRate);
        for (int guard = 0; Heard() < until && guard < 20000; ++guard) {
            if (eachFrame) eachFrame();
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    /// Closes the output and reads every sample it wrote, channels interleaved.
    std::vector<int16_t> Samples() {
        AudioDevice::Close();
        std::ifstream in(output, std::ios::binary);
        std::vector<int16_t> samples(std::filesystem::file_size(output) / sizeof(int16_t));
        in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
        return samples;
    }
    static bool Silent(const std::vector<int16_t>& s, size_t fromFrame, size_t toFrame) {
        toFrame = std::min(toFrame, s.size() / kChannels);
        return std::all_of(s.begin() + static_cast<long>(std::min(fromFrame, toFrame) * kChannels),
                           s.begin() + static_cast<long>(toFrame * kChannels), [](int16_t v) { return v == 0; });
    }
    static double RmsDbfs(const std::vector<int16_t>& s, size_t fromFrame) {
        double sum = 0;
        size_t n = 0;
        for (size_t i = fromFrame * kChannels; i < s.size(); ++i, ++n)
            sum += static_cast<double>(s[i]) * s[i];
        return n ? 20 * std::log10(std::sqrt(sum / n) / 32768.0) : -200;
    }
    /// A guard of the level being played, killed as the assassin's strike kills it.
    void KillAGuard() {
        for (EnemyBase* guard : engine->FindObjectsOfType<EnemyBase>())
            if (!guard->IsDie() && guard->GetGameObject()->ActiveInHierarchy()) {
                guard->OnHit(1000000);
                return;
            }
        ADD_FAILURE() << "no guard left to kill";
    }
    /// The packaged clip's samples, mono.
    static std::vector<int16_t> Clip(const char* name) {
        SDL_AudioSpec spec;
        Uint8* bytes = nullptr;
        Uint32 length = 0;
        const std::string file = std::string(UMBRA_ASSET_DIR) + "/Sound/" + name + ".wav";
        if (!SDL_LoadWAV(file.c_str(), &spec, &bytes, &length)) return {};
        EXPECT_EQ(spec.format, AUDIO_S16LSB);
        EXPECT_EQ(spec.channels, 1);
        std::vector<int16_t> clip(reinterpret_cast<int16_t*>(bytes), reinterpret_cast<int16_t*>(bytes + length));
        SDL_FreeWAV(bytes);
        return clip;
    }

    TempFolder folder;
    std::filesystem::path output;
};

TEST_F(SoundOutputTest, TheLoadingScreenIsSilentAndTheMusicStartsOnceItIsDone) {
    ASSERT_EQ(AudioDevice::Frequency(), kRate);
    ASSERT_EQ(AudioDevice::FrameBytes(), kChannels * 2);
    const size_t loading = engine->Service<LoadingEar>().whileLoading, ready = Heard();
    ASSERT_GE(loading, 1024u) << "at least one mixing buffer was heard behind the loading screen";
    Listen(0.5);
    const std::vector<int16_t> samples = Samples();
    EXPECT_TRUE(Silent(samples, 0, loading)) << "nothing sounds behind the loading screen";
    EXPECT_FALSE(Silent(samples, ready, ready + static_cast<size_t>(0.5 * kRate))) << "the music has started";
}

TEST_F(SoundOutputTest, AGuardsDeathPlaysItsTwoClipsAsTheyAre) {
    SoundManager::getInstance().GetMusicSource()->SetVolume(0); // to hear the death alone
    Game()->ChangeState(GameState::Gameing);
    Listen(0.2);
    const size_t killedAt = Heard();
    KillAGuard();
    Listen(1.0);
    const std::vector<int16_t> samples = Samples();
    ASSERT_TRUE(Silent(samples, killedAt - kSlackFrames, killedAt)) << "only the death sounds";

    // The two clips start together or whole mixing buffers apart (the mixer may run between the two
    // requests, and under a slow build more than once), each at the effects' volume. Loading
    // turns the mono clips into the output's stereo through floating point, so a sample may differ by
    // a step or two; music or noise would miss by far more over half a second.
    const std::vector<int16_t> kill = Clip("KillEnemy"), die = Clip("Die");
    ASSERT_FALSE(kill.empty() || die.empty());
    const int volume = SoundManager::EffectMixVolume();
    const auto expected = [&](size_t i, long dieLag) {
        auto at = [&](const std::vector<int16_t>& clip, long j) {
            return j >= 0 && static_cast<size_t>(j) < clip.size() ? clip[static_cast<size_t>(j)] * volume / 128 : 0;
        };
        return std::clamp(at(kill, static_cast<long>(i)) + at(die, static_cast<long>(i) - dieLag), -32768, 32767);
    };
    const auto matchesAt = [&](size_t start, long lag) {
        for (size_t i = 0; i < kill.size(); ++i)
            for (int c = 0; c < kChannels; ++c)
                if (std::abs(samples[(start + i) * kChannels + static_cast<size_t>(c)] - expected(i, lag)) > 3)
                    return false;
        return true;
    };
    bool found = false;
    const size_t frames = samples.size() / kChannels;
    for (size_t start = killedAt - kSlackFrames; start + kill.size() < frames && !found; ++start)
        for (long lag = -8 * 1024; lag <= 8 * 1024 && !found; lag += 1024)
            found = matchesAt(start, lag);
    EXPECT_TRUE(found) << "the output holds KillEnemy and Die sample for sample";
}

TEST_F(SoundOutputTest, TheSoundSwitchSilencesTheMusicAndEveryEffect) {
    Game()->ChangeState(GameState::Gameing);
    Listen(0.3);
    SoundManager::getInstance().IsSound(false);
    const size_t switchedAt = Heard();
    KillAGuard();
    Listen(0.8);
    const std::vector<int16_t> samples = Samples();
    EXPECT_FALSE(Silent(samples, switchedAt - static_cast<size_t>(0.2 * kRate), switchedAt - kSlackFrames));
    EXPECT_TRUE(Silent(samples, switchedAt + kSlackFrames, samples.size() / kChannels))
        << "neither the music nor the death's clips sound once the switch is off";
}

TEST_F(SoundOutputTest, TwentySecondsOfMusicAndKillsNeverReachFullScale) {
    SoundManager& sound = SoundManager::getInstance();
    const size_t start = Heard();
    size_t nextKill = start;
    Listen(20.0, [&] {
        // A kill's two clips each second, on whatever the music is doing then.
        if (Heard() < nextKill) return;
        sound.PlaySound(SoundName::KillEnemy);
        sound.PlaySound(SoundName::Die);
        nextKill = Heard() + kRate;
    });
    const std::vector<int16_t> samples = Samples();
    const auto fullScale = std::count_if(samples.begin() + static_cast<long>(start * kChannels), samples.end(),
                                         [](int16_t v) { return v == 32767 || v == -32768; });
    EXPECT_EQ(fullScale, 0);
    const double rms = RmsDbfs(samples, start);
    EXPECT_GT(rms, -32.0) << "still clearly audible";
    EXPECT_LT(rms, -14.0);
    std::printf("RMS %.1f dBFS, %ld samples at full scale\n", rms, static_cast<long>(fullScale));
}

} // namespace
} // namespace umbra::test
