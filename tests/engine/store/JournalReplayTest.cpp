// Laying a journal over its file in memory: the committed saves are taken, and the journal's claims are
// not trusted beyond its own pages, for a journal can be forged as easily as written.
#include "engine/store/JournalReplay.h"

#include "tests/support/StoreFiles.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace umbra {
namespace {

uint32_t BigEndian(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

void PutBigEndian(std::string& bytes, size_t at, uint32_t value) {
    for (size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

/// Sets the page count the journal's last frame claims and signs the frame again, as a forger would.
void ClaimPagesInTheLastFrame(std::string& journal, uint32_t pages) {
    const uint32_t pageSize = BigEndian(journal, 8);
    const bool bigEndianSums = (BigEndian(journal, 0) & 1) != 0;
    const auto word = [&](size_t at) {
        if (bigEndianSums) return BigEndian(journal, at);
        uint32_t value = 0;
        for (size_t i = 4; i-- > 0;)
            value = value << 8 | static_cast<unsigned char>(journal[at + i]);
        return value;
    };
    uint32_t s0 = BigEndian(journal, 24), s1 = BigEndian(journal, 28);
    const size_t frameBytes = 24 + pageSize;
    const size_t last = 32 + ((journal.size() - 32) / frameBytes - 1) * frameBytes;
    PutBigEndian(journal, last + 4, pages);
    for (size_t frame = 32; frame <= last; frame += frameBytes) {
        const auto add = [&](size_t from, size_t to) {
            for (size_t at = from; at < to; at += 8) {
                s0 += word(at) + s1;
                s1 += word(at + 4) + s0;
            }
        };
        add(frame, frame + 8);
        add(frame + 24, frame + frameBytes);
    }
    PutBigEndian(journal, last + 16, s0);
    PutBigEndian(journal, last + 20, s1);
}

TEST(JournalReplayTest, AForgedPageCountTakesNoMoreThanTheFileAndTheJournalHold) {
    test::TempFolder folder;
    const auto file = folder / "prefs.db";
    test::WriteStoreLeftWithItsJournal(file);
    const auto journalFile = file.string() + "-wal";
    const std::string fileBytes = test::ReadFileBytes(file);
    std::string journal = test::ReadFileBytes(journalFile);
    const auto honest = ReplayJournal(file);
    ASSERT_TRUE(honest);

    ClaimPagesInTheLastFrame(journal, 0x7fffffff);
    std::ofstream(journalFile, std::ios::binary | std::ios::trunc) << journal;
    const auto forged = ReplayJournal(file);
    ASSERT_TRUE(forged);
    EXPECT_LE(forged->size(), fileBytes.size() + journal.size());
    EXPECT_EQ(forged->substr(0, honest->size()), *honest) << "the committed pages are the same";
}

} // namespace
} // namespace umbra
