// The store file itself: any bytes as the save file, checked by the inspection tool's check, opened read
// only, then opened as the game opens its save. Whatever the file held, every value listed reads back,
// and a write the store acknowledges is there when read. An input may carry the file's journal after a
// separator line, as a run killed in play leaves it; the journal is also laid over the file the way a
// folder without the shared-memory file is read.
#include "engine/store/JournalReplay.h"
#include "engine/store/KeyValueStore.h"
#include "fuzz/FuzzSupport.h"

#include <string_view>

namespace {

constexpr std::string_view kJournalSeparator = "\n--journal--\n";

void ReadEveryValue(umbra::KeyValueStore& store) {
    for (const umbra::StoreEntry& entry : store.List()) {
        const auto again = store.GetEntry(entry.key);
        umbra::fuzz::Require(again && again->kind == entry.kind && again->value == entry.value,
                             "a listed value reads back as listed");
    }
}

void WriteAndRead(umbra::KeyValueStore& store) {
    if (store.SetInt("CurrLevel", 7)) {
        umbra::fuzz::Require(store.GetInt("CurrLevel") == 7, "an acknowledged write reads back");
    }
    if (store.SetString("CurrTaskIDArray", "1,5;2,3;")) {
        umbra::fuzz::Require(store.GetString("CurrTaskIDArray") == "1,5;2,3;",
                             "an acknowledged write reads back");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    umbra::fuzz::PrepareProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path folder = umbra::fuzz::ScratchFolder() / "store";
    std::filesystem::remove_all(folder);
    const std::string_view input = umbra::fuzz::AsText(data, size);
    const size_t cut = input.find(kJournalSeparator);
    const std::filesystem::path file = umbra::fuzz::WriteScratchFile("store/prefs.db", input.substr(0, cut));
    if (cut != std::string_view::npos)
        umbra::fuzz::WriteScratchFile("store/prefs.db-wal", input.substr(cut + kJournalSeparator.size()));
    if (const auto replayed = umbra::ReplayJournal(file))
        umbra::fuzz::Require(cut != std::string_view::npos || replayed->size() == input.size(),
                             "a file without a journal replays to its own size");
    umbra::KeyValueStore::CheckFile(file);
    {
        umbra::KeyValueStore reader;
        if (reader.OpenReadOnly(file)) ReadEveryValue(reader);
    }
    umbra::KeyValueStore store;
    store.Open(file);
    ReadEveryValue(store);
    WriteAndRead(store);
    store.Check();
    store.Close();
    return 0;
}
