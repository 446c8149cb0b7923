#include "engine/store/JournalReplay.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string_view>

namespace umbra {
namespace {

// The journal's layout, as SQLite's file format documents it.
constexpr size_t kHeaderBytes = 32;
constexpr size_t kFrameHeaderBytes = 24;
constexpr uint32_t kMagicLittleEndianSums = 0x377f0682;
constexpr uint32_t kMagicBigEndianSums = 0x377f0683;
constexpr uint32_t kFormatVersion = 3007000;
// Offsets of the file format's read and write versions in the database header: 2 means a write-ahead
// journal, 1 a rollback journal.
constexpr size_t kWriteVersionAt = 18;
constexpr size_t kReadVersionAt = 19;

std::optional<std::string> ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    if (in.bad()) return std::nullopt;
    return bytes;
}

uint32_t BigEndian32(std::string_view bytes, size_t at) {
    const auto byte = [&](size_t i) {
        return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i]));
    };
    return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

uint32_t LittleEndian32(std::string_view bytes, size_t at) {
    const auto byte = [&](size_t i) {
        return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i]));
    };
    return byte(3) << 24 | byte(2) << 16 | byte(1) << 8 | byte(0);
}

/// The journal's running checksum: pairs of 32-bit words, read in the byte order its magic names.
struct Checksum {
    bool bigEndian;
    uint32_t s0 = 0;
    uint32_t s1 = 0;

    void Add(std::string_view bytes) {
        for (size_t at = 0; at + 8 <= bytes.size(); at += 8) {
            s0 += Word(bytes, at) + s1;
            s1 += Word(bytes, at + 4) + s0;
        }
    }
    bool Matches(std::string_view bytes, size_t at) const {
        return BigEndian32(bytes, at) == s0 && BigEndian32(bytes, at + 4) == s1;
    }

private:
    uint32_t Word(std::string_view bytes, size_t at) const {
        return bigEndian ? BigEndian32(bytes, at) : LittleEndian32(bytes, at);
    }
};

bool IsPageSize(uint32_t size) {
    return size >= 512 && size <= 65536 && (size & (size - 1)) == 0;
}

/// The pages of the last committed transaction's database: where each page's latest committed frame
/// starts in the journal, and how many pages the database has. Nothing when no transaction is committed.
struct Committed {
    std::map<uint32_t, size_t> frameOfPage;
    uint32_t pageCount = 0;
    uint32_t pageSize = 0;
};

std::optional<Committed> CommittedFrames(std::string_view journal) {
    if (journal.size() < kHeaderBytes) return std::nullopt;
    const uint32_t magic = BigEndian32(journal, 0);
    if (magic != kMagicLittleEndianSums && magic != kMagicBigEndianSums) return std::nullopt;
    const uint32_t pageSize = BigEndian32(journal, 8);
    if (BigEndian32(journal, 4) != kFormatVersion || !IsPageSize(pageSize)) return std::nullopt;
    Checksum sum{magic == kMagicBigEndianSums};
    sum.Add(journal.substr(0, 24));
    if (!sum.Matches(journal, 24)) return std::nullopt;
    const uint32_t salt1 = BigEndian32(journal, 16), salt2 = BigEndian32(journal, 20);

    Committed committed{{}, 0, pageSize};
    std::map<uint32_t, size_t> pending; // frames of the transaction not yet seen committed
    bool any = false;
    for (size_t at = kHeaderBytes; at + kFrameHeaderBytes + pageSize <= journal.size();
         at += kFrameHeaderBytes + pageSize) {
        // Frames left from before the journal was last restarted carry other salts; they end the log.
        if (BigEndian32(journal, at + 8) != salt1 || BigEndian32(journal, at + 12) != salt2) break;
        sum.Add(journal.substr(at, 8));
        sum.Add(journal.substr(at + kFrameHeaderBytes, pageSize));
        if (!sum.Matches(journal, at + 16)) break;
        const uint32_t page = BigEndian32(journal, at);
        if (page == 0) break;
        pending[page] = at + kFrameHeaderBytes;
        if (const uint32_t pagesAfterCommit = BigEndian32(journal, at + 4); pagesAfterCommit != 0) {
            for (const auto& [number, frame] : pending)
                committed.frameOfPage[number] = frame;
            pending.clear();
            committed.pageCount = pagesAfterCommit;
            any = true;
        }
    }
    if (!any) return std::nullopt;
    return committed;
}

} // namespace

std::optional<std::string> ReplayJournal(const std::filesystem::path& file) {
    std::optional<std::string> database = ReadAll(file);
    if (!database) return std::nullopt;
    std::filesystem::path journalFile = file;
    journalFile += "-wal";
    const std::optional<std::string> journal = ReadAll(journalFile);
    if (journal)
        if (const std::optional<Committed> committed = CommittedFrames(*journal)) {
            // No page lies past both the file and the journal's pages, whatever size a frame claims.
            const size_t pages = std::min<size_t>(committed->pageCount,
                                                  std::max(database->size() / committed->pageSize + 1,
                                                           size_t{committed->frameOfPage.rbegin()->first}));
            database->resize(pages * committed->pageSize);
            for (const auto& [page, frame] : committed->frameOfPage)
                if (page <= pages)
                    database->replace(size_t{page - 1} * committed->pageSize, committed->pageSize,
                                      std::string_view(*journal).substr(frame, committed->pageSize));
        }
    // A database in memory cannot keep a write-ahead journal; its content is the same either way.
    if (database->size() > kReadVersionAt) {
        (*database)[kWriteVersionAt] = 1;
        (*database)[kReadVersionAt] = 1;
    }
    return database;
}

} // namespace umbra
