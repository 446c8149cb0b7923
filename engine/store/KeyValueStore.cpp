// The store's lifetime and its reads: a key written but not yet taken by the file is read from memory.
#include "engine/store/KeyValueStore.h"

#include "engine/core/Log.h"
#include "engine/store/StoreStatement.h"
#include "engine/store/StoreValue.h"

#include <sqlite3.h>

namespace umbra {

// Every statement has to be finalized before its connection closes: sqlite3_close refuses with
// SQLITE_BUSY while one is left, so CloseConnection resets all three first.
void KeyValueStore::StatementDeleter::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

// OpenInMemory begins by releasing what is in use, which does nothing here as db_ is null and
// unsaved_ is empty. If the store in memory cannot be made, db_ stays null and writes return
// false.
KeyValueStore::KeyValueStore() {
    OpenInMemory();
}

// Makes a last attempt to save held values, waiting for other processes, but unlike Close asks for
// no checkpoint.
KeyValueStore::~KeyValueStore() {
    ReleaseFile();
}

// ---- Reading -----------------------------------------------------------------------------------------

std::optional<KeyValueStore::Value> KeyValueStore::Find(std::string_view key) {
    // A held deletion is an entry without a value, so it answers "absent" here; going on to the
    // file would bring back the row it still has.
    if (!unsaved_.empty())
        if (const auto held = unsaved_.find(key); held != unsaved_.end()) return held->second;
    return FindInFile(key);
}

std::optional<KeyValueStore::Value> KeyValueStore::FindInFile(std::string_view key) {
    if (!select_ || BindText(select_.get(), 1, key) != SQLITE_OK) return std::nullopt;
    // The result is built before this guard is destroyed, so the row is read while the statement
    // still stands on it. A select left on its row would keep a read transaction open and hinder
    // checkpoints.
    const ResetOnExit reset(select_.get());
    const int code = sqlite3_step(select_.get());
    if (code == SQLITE_ROW) return RowValue(select_.get(), 0);
    if (code != SQLITE_DONE)
        log::Error("Store: reading key " + Shown(key) + " failed: " + sqlite3_errmsg(db_));
    return std::nullopt;
}

template <class T> std::optional<T> KeyValueStore::ReadAs(std::string_view key) {
    std::optional<Value> value = Find(key);
    if (!value) return std::nullopt;
    // Kinds are not converted: a key stored with SetInt gives GetFloat nothing, even where the
    // number would fit.
    if (T* typed = std::get_if<T>(&*value)) return std::move(*typed);
    // The caller gets its default, as for an absent key; whoever looks into a lost setting needs to know
    // the key was there. Once per key, as some keys are read every frame.
    if (kindWarned_.insert(std::string(key)).second)
        log::Warning("Store: key " + Shown(key) + " holds kind " + std::string(KindName(KindOf(*value))) +
                     " but is read as kind " + std::string(KindName(KindOf(Value(T{})))) +
                     "; the stored value is ignored");
    return std::nullopt;
}

bool KeyValueStore::HasKey(std::string_view key) {
    return Find(key).has_value();
}

std::optional<int32_t> KeyValueStore::GetInt(std::string_view key) {
    return ReadAs<int32_t>(key);
}

std::optional<float> KeyValueStore::GetFloat(std::string_view key) {
    return ReadAs<float>(key);
}

std::optional<std::string> KeyValueStore::GetString(std::string_view key) {
    return ReadAs<std::string>(key);
}

std::optional<ValueKind> KeyValueStore::GetKind(std::string_view key) {
    const std::optional<Value> value = Find(key);
    if (!value) return std::nullopt;
    return KindOf(*value);
}

std::optional<StoreEntry> KeyValueStore::GetEntry(std::string_view key) {
    const std::optional<Value> value = Find(key);
    if (!value) return std::nullopt;
    return StoreEntry{std::string(key), KindOf(*value), ValueText(*value)};
}

std::vector<StoreEntry> KeyValueStore::List() {
    std::map<std::string, Value, std::less<>> values;
    sqlite3_stmt* raw = nullptr;
    if (db_ != nullptr && sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs ORDER BY key", -1, &raw,
                                             nullptr) == SQLITE_OK) {
        const Statement statement(raw);
        while (sqlite3_step(raw) == SQLITE_ROW)
            if (std::optional<Value> value = RowValue(raw, 1))
                values.emplace(ColumnText(raw, 0), std::move(*value));
    }
    // Held changes win over the file's rows: with a=1 and b=2 in the file, a held deletion of b
    // and a held c=3, the list is a and c.
    for (const auto& [key, change] : unsaved_) {
        if (change)
            values.insert_or_assign(key, *change);
        else
            values.erase(key);
    }
    std::vector<StoreEntry> entries;
    entries.reserve(values.size());
    for (const auto& [key, value] : values)
        entries.push_back({key, KindOf(value), ValueText(value)});
    return entries;
}

} // namespace umbra
