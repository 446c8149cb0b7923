// The full check of a store in use or of a file left untouched, for the game and for tools.
#include "engine/store/KeyValueStore.h"

#include "engine/store/StoreFailure.h"
#include "engine/store/StoreLayout.h"

namespace umbra {

StoreCheck KeyValueStore::Check() {
    if (db_ == nullptr) return {false, "no store is open"};
    try {
        if (!HasStoreLayout(db_)) return {false, "the file holds no store"};
        CheckIntegrity(db_);
        return {true, {}};
    } catch (const StoreFailure& failure) {
        return {false, failure.problem};
    }
}

StoreCheck KeyValueStore::CheckFile(const std::filesystem::path& file) {
    KeyValueStore store;
    if (!store.OpenReadOnly(file)) return {false, store.OpenError()};
    return store.Check();
}

} // namespace umbra
