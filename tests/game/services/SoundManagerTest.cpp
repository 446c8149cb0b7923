// The sound manager: switches read from and written to the store, the looping music on a carrier that
// survives scene loads, effects that overlap, and silence when sound is off or a clip is missing.
#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "game/frame/ResourcesManager.h"
#include "tests/game/services/SoundFixture.h"
#include "tests/support/LoggedErrors.h"

#include <optional>

namespace umbra::test {
namespace {

using SoundManagerTest = SoundFixture;

// A switch is stored as a number, and the manager counts it as on only when the key is absent or
// holds exactly 1. The 2 in the last case shows that a nonzero number is not enough.
TEST_F(SoundManagerTest, SwitchesAreOnUnlessTheStoreHoldsSomethingOtherThanOne) {
    struct Case {
        std::optional<int> stored;
        bool on;
    } cases[] = {{std::nullopt, true}, {1, true}, {0, false}, {2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
        for (const char* key : {"SoundKey", "VibrateKey"}) {
            // The absent case deletes both keys instead of leaving them alone, so the cases can
            // stand in any order: what an earlier case wrote never reaches a later one.
            if (c.stored)
                Prefs::SetInt(key, *c.stored);
            else
                Prefs::DeleteKey(key);
        }
        // The store has to be filled before this call, because Init is what picks the switches up.
        // It runs on the same singleton in every case, so going from 1 to 0 also proves that a
        // second Init replaces the switches held from the first.
        SoundManager& sound = Started();
        EXPECT_EQ(sound.IsSound(), c.on);
        EXPECT_EQ(sound.IsVibrate(), c.on);
    }
}

// IsSound and IsVibrate read without an argument and write with one. The store is checked straight
// after each call, with no frame run between, so a setter that put its write off to a later frame
// would fail here.
TEST_F(SoundManagerTest, EveryChangeOfASwitchIsWrittenAtOnce) {
    SoundManager& sound = Started();
    sound.IsSound(false);
    sound.IsVibrate(false);
    EXPECT_EQ(Prefs::GetInt("SoundKey"), 0);
    EXPECT_EQ(Prefs::GetInt("VibrateKey"), 0);
    sound.IsSound(true);
    sound.IsVibrate(true);
    EXPECT_EQ(Prefs::GetInt("SoundKey"), 1);
    EXPECT_EQ(Prefs::GetInt("VibrateKey"), 1);
    EXPECT_TRUE(Started().IsSound()) << "a restart reads what was written";
}

TEST_F(SoundManagerTest, TheMusicLoopsOnACarrierThatSurvivesSceneLoads) {
    SoundManager& sound = Started();
    sound.PlaySound(SoundName::BGM, true);
    MusicSource* music = sound.GetMusicSource();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_TRUE(music->loop);
    EXPECT_EQ(music->Clip()->Name(), "Sound/BGM");
    GameObject* carrier = sound.SoundObj();
    EXPECT_EQ(carrier->Name(), "SoundManager");
    EXPECT_EQ(music->GetGameObject(), carrier);
    EXPECT_EQ(sound.GetSoundSource(), nullptr) << "no effect was asked for";

    // The frame after the load lets the new scene take over before the check. Comparing the
    // pointer with the one taken earlier shows that the source itself lived on and was not
    // rebuilt.
    engine->NewScene("Next");
    Frames(1);
    ASSERT_EQ(sound.GetMusicSource(), music);
    EXPECT_TRUE(music->IsPlaying());

    sound.PlaySound(SoundName::BGM, true);
    EXPECT_EQ(sound.GetMusicSource(), music) << "playing the music again replaces it on the same source";
    // GetMusicSource returns one source and could hide a second one left looping beside it, so the
    // components on the carrier are counted as well.
    EXPECT_EQ(carrier->GetComponents<MusicSource>().size(), 1u);
    EXPECT_TRUE(music->IsPlaying());
}

// Off pauses the source and keeps it, so on can resume the music with no new PlaySound. An effect
// asked for in between is dropped, not held back: even its source is not made.
TEST_F(SoundManagerTest, TurningSoundOffPausesTheMusicAndOnPlaysItAgain) {
    SoundManager& sound = Started();
    sound.PlaySound(SoundName::BGM, true);
    MusicSource* music = sound.GetMusicSource();
    sound.IsSound(false);
    EXPECT_TRUE(music->IsPaused());
    sound.PlaySound(SoundName::Click);
    EXPECT_EQ(sound.GetSoundSource(), nullptr) << "no effect while sound is off";
    sound.IsSound(true);
    EXPECT_TRUE(music->IsPlaying());
}

// The switch is stored before Started, so the music request finds sound already off. Unlike a
// pause in mid-game, this leaves no source to resume, and the request is not remembered when the
// switch goes on.
TEST_F(SoundManagerTest, WithSoundOffAtStartNothingIsLoadedOrMadeAndTurningItOnPlaysNoMusic) {
    Prefs::SetInt("SoundKey", 0);
    SoundManager& sound = Started();
    sound.PlaySound(SoundName::BGM, true);
    EXPECT_EQ(sound.GetMusicSource(), nullptr);
    EXPECT_FALSE(ResourcesManager::dicResources.contains("BGM")) << "no clip is loaded";
    EXPECT_EQ(engine->Find("SoundManager"), nullptr) << "no carrier is made";

    sound.IsSound(true);
    EXPECT_EQ(sound.GetMusicSource(), nullptr);
    EXPECT_EQ(AudioDevice::SoundingChannels(), 0) << "the music waits for the next start";
}

TEST_F(SoundManagerTest, TwoEffectsOfOneFrameBothSoundBesideTheMusic) {
    SoundManager& sound = Started();
    sound.PlaySound(SoundName::BGM, true);
    sound.PlaySound(SoundName::Die);
    sound.PlaySound(SoundName::KillEnemy);
    ASSERT_NE(sound.GetSoundSource(), nullptr);
    // No frame runs between the two requests, so neither clip has ended. The count is 2 although
    // three sounds play, as the music has a source of its own.
    EXPECT_EQ(sound.GetSoundSource()->PlayingCount(), 2);
    EXPECT_TRUE(sound.GetMusicSource()->IsPlaying());
    EXPECT_EQ(sound.SoundObj()->GetComponents<EffectSource>().size(), 1u) << "one effect source serves all";
}

TEST_F(SoundManagerTest, AMissingClipIsLoggedOnceAndNothingPlays) {
    // SetUp copied the clips into this test's own tree, so only the copy is removed. It must go
    // before the first request for the clip.
    std::filesystem::remove(assets / "Sound" / "Exclamatory.wav");
    SoundManager& sound = Started();
    ExpectLoggedError missing("Sound/Exclamatory");
    ExpectLoggedError unknown("no sound has the number 42");
    log::Capture capture;
    sound.PlaySound(SoundName::Exclamatory);
    sound.PlaySound(SoundName::Exclamatory);
    // Two requests leave one log line, so a missing clip asked for again and again does not flood
    // the log.
    EXPECT_EQ(capture.Count("Sound/Exclamatory"), 1);
    EXPECT_EQ(sound.GetSoundSource(), nullptr);
    EXPECT_EQ(AudioDevice::SoundingChannels(), 0);

    // No enumerator has the value 42, so there is no clip name to look for, and the log gives the
    // number instead.
    sound.PlaySound(static_cast<SoundName>(42));
    EXPECT_TRUE(capture.Contains("no sound has the number 42"));
}

TEST_F(SoundManagerTest, EverySoundNameHasAPackagedClip) {
    // The list is written out by hand, so a new sound is covered only once it is added here. The
    // enumerator's text is also the clip's file name, so renaming one without the other fails.
    for (SoundName name : {SoundName::BGM, SoundName::Click, SoundName::Die, SoundName::EnemyAttack,
                           SoundName::Exclamatory, SoundName::KillEnemy}) {
        SCOPED_TRACE(ToString(name));
        AudioClip* clip = ResourcesManager::GetAudioClip(ToString(name));
        ASSERT_NE(clip, nullptr);
        // A clip that loads but holds next to nothing fails too.
        EXPECT_GT(clip->Length(), 0.03f);
    }
}

} // namespace
} // namespace umbra::test
