// The store file itself: any bytes as the save file, checked by the inspection tool's check, opened read
// only, then opened as the game opens its save. Whatever the file held, every value listed reads back,
// and a write the store acknowledges is there when read.
#include "engine/store/KeyValueStore.h"
#include "fuzz/FuzzSupport.h"

namespace {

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
    const std::filesystem::path file =
        umbra::fuzz::WriteScratchFile("store/prefs.db", umbra::fuzz::AsText(data, size));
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
