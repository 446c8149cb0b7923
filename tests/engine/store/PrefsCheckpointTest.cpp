/*
 * Checks that the store's journal is emptied at calm moments, and only after the checkpoint
 * service has been requested from the engine. Each step first writes through Prefs so that the
 * journal holds bytes, then raises an engine event and looks at the size of the journal file.
 */
#include "engine/store/PrefsCheckpoint.h"

#include "engine/store/Prefs.h"
#include "tests/support/EngineFixture.h"

#include <filesystem>
#include <functional>

namespace umbra {
namespace {

namespace fs = std::filesystem;

class PrefsCheckpointTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(Prefs::Open(data.Path()));
    }
    void TearDown() override {
        // Prefs is reached through static calls and outlasts the fixture, so it must let go of the
        // file before the data folder is destroyed.
        Prefs::OpenInMemory();
        EngineFixture::TearDown();
    }
    /// Bytes waiting in the store's journal, after one more change.
    uintmax_t JournalAfterAWrite() {
        // Counting up makes each write a real change; six calls leave CurrLevel at 6 for the final
        // comparison.
        EXPECT_TRUE(Prefs::SetInt("CurrLevel", ++level));
        return fs::file_size(data / "prefs.db-wal");
    }

    int level = 0;

    test::TempFolder data;
};

TEST_F(PrefsCheckpointTest, CalmMomentsEmptyTheJournalOnlyOnceTheServiceIsThere) {
    ASSERT_GT(JournalAfterAWrite(), 0u);
    engine->CalmMoment();
    EXPECT_GT(JournalAfterAWrite(), 0u) << "the engine alone knows nothing of the store";

    engine->Service<PrefsCheckpoint>();
    struct Moment {
        const char* name;
        std::function<void(Engine&)> raise;
        bool calm;
    };
    const Moment moments[] = {
        {"pause", [](Engine& e) { e.SendApplicationPause(true); }, true},
        {"resume", [](Engine& e) { e.SendApplicationPause(false); }, false},
        {"quit", [](Engine& e) { e.SendApplicationQuit(); }, true},
        {"asked for", [](Engine& e) { e.CalmMoment(); }, true},
    };
    for (const Moment& moment : moments) {
        SCOPED_TRACE(moment.name);
        // Refills the journal, so an empty one afterwards is the work of this moment and not of
        // the one before.
        ASSERT_GT(JournalAfterAWrite(), 0u);
        moment.raise(*engine);
        const uintmax_t journal = fs::file_size(data / "prefs.db-wal");
        if (moment.calm)
            EXPECT_EQ(journal, 0u);
        else
            EXPECT_GT(journal, 0u);
    }
    EXPECT_EQ(Prefs::GetInt("CurrLevel"), level);
}

} // namespace
} // namespace umbra
