// Writing: every write is committed at once, or held in memory while the file does not take it and given
// to it, oldest first, at the next chance; writes made together reach the file in one transaction.
#include "engine/store/KeyValueStore.h"

#include "engine/core/Log.h"
#include "engine/store/StoreFailure.h"
#include "engine/store/StoreStatement.h"
#include "engine/store/StoreValue.h"

#include <sqlite3.h>

namespace umbra {
namespace {

// Room for the row's header and kind next to its key and value, within SQLite's length limit.
constexpr size_t kRowOverheadBytes = 64;
// Keys named in a log line.
constexpr size_t kKeysNamed = 10;

/// A write the file refuses for good, as opposed to one it may take later.
bool IsRefusal(int code) {
    // The connection reports extended codes, whose low byte is the primary one:
    // SQLITE_CONSTRAINT_CHECK, 275, is 256 + 19 and so counts as SQLITE_CONSTRAINT, 19.
    const int primary = code & 0xff;
    return primary == SQLITE_TOOBIG || primary == SQLITE_CONSTRAINT || primary == SQLITE_MISUSE ||
           primary == SQLITE_RANGE;
}

} // namespace

bool KeyValueStore::SetInt(std::string_view key, int32_t value) {
    return Change(key, ValueView(value));
}

bool KeyValueStore::SetFloat(std::string_view key, float value) {
    return Change(key, ValueView(value));
}

bool KeyValueStore::SetString(std::string_view key, std::string_view value) {
    return Change(key, ValueView(value));
}

bool KeyValueStore::DeleteKey(std::string_view key) {
    return Change(key, std::nullopt);
}

// Tries the file directly only when nothing is held and no pair is open. False can mean two
// things: the change was refused and dropped, or it is held and reads already see it.
bool KeyValueStore::Change(std::string_view key, const std::optional<ValueView>& value) {
    if (db_ == nullptr) return false;
    // A new limit of -1 changes nothing and returns the current one. With a limit of 1000, a
    // 10-byte key leaves room for a value of 926 bytes: 10 + 926 + 64 is exactly 1000 and passes.
    const auto limit = static_cast<size_t>(sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, -1));
    const size_t bytes = key.size() + (value ? ValueBytes(*value) : 0);
    if (bytes + kRowOverheadBytes > limit) {
        log::Error("Store: key " + Shown(key) + " was not stored: key and value take " +
                   std::to_string(bytes) + " bytes, more than one row of the store holds (" +
                   std::to_string(limit) + ")");
        return false;
    }
    if (together_ > 0) {
        unsaved_.insert_or_assign(std::string(key), Held(value));
        return true;
    }
    // Held values go first, so the file never takes a newer value before an older one of another key.
    if (!unsaved_.empty()) {
        // A later change of the same key replaces the held one, so only the last is written. No
        // warning is needed: outside a pair, values are held only after a failure that has been
        // reported.
        unsaved_.insert_or_assign(std::string(key), Held(value));
        return SaveUnsaved(false);
    }
    const int code = Apply(key, value);
    if (code == SQLITE_DONE) return true;
    // Holding such a write would be pointless, as every retry would fail the same way; the key
    // keeps the value it had.
    if (IsRefusal(code)) {
        log::Error("Store: key " + Shown(key) + " was not stored: " + DescribeFailure(db_, code));
        return false;
    }
    WarnOfRefusedWrites(DescribeFailure(db_, code));
    unsaved_.insert_or_assign(std::string(key), Held(value));
    return false;
}

void KeyValueStore::WarnOfRefusedWrites(const std::string& why) {
    if (refusing_) return;
    refusing_ = true;
    log::Warning(
        "Store: " + file_.string() + " takes no writes now (" + why +
        "): values are kept in memory and written at the next chance; until then they are not saved");
}

void KeyValueStore::BeginWritesTogether() {
    ++together_;
}

bool KeyValueStore::EndWritesTogether() {
    // Only the outermost end goes on to save: with two pairs open, the first call takes the count
    // from 2 to 1 and returns, the second reaches 0. An end without a begin changes nothing.
    if (together_ == 0 || --together_ > 0) return true;
    if (SaveUnsaved(false)) return true;
    WarnOfRefusedWrites(db_ != nullptr ? sqlite3_errmsg(db_) : "no store is open");
    return false;
}

int KeyValueStore::Apply(std::string_view key, const std::optional<ValueView>& value) {
    sqlite3_stmt* statement = value ? upsert_.get() : delete_.get();
    // This code counts as a refusal, so the callers log and drop the change instead of holding it.
    if (statement == nullptr) return SQLITE_MISUSE;
    const ResetOnExit reset(statement);
    int code = BindText(statement, 1, key);
    if (code == SQLITE_OK && value) code = BindText(statement, 2, KindName(KindOf(*value)));
    if (code == SQLITE_OK && value) code = BindValue(statement, 3, *value);
    if (code != SQLITE_OK) return code;
    const NoWaiting noWaiting(db_);
    return sqlite3_step(statement);
}

bool KeyValueStore::SaveUnsaved(bool waitForOthers) {
    if (unsaved_.empty()) return true;
    if (db_ == nullptr) return false;
    std::optional<NoWaiting> noWaiting;
    if (!waitForOthers) noWaiting.emplace(db_);
    // IMMEDIATE takes the write lock at the start, so a busy file shows here, before any held
    // value has been touched.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    for (auto change = unsaved_.begin(); change != unsaved_.end();) {
        std::optional<ValueView> value;
        if (change->second) value = View(*change->second);
        const int code = Apply(change->first, value);
        if (IsRefusal(code)) {
            log::Error("Store: key " + Shown(change->first) +
                       " was not stored: " + DescribeFailure(db_, code));
            // A refused statement undoes only itself and leaves the transaction open, so one bad
            // key is dropped and the others still go in.
            change = unsaved_.erase(change);
        } else if (code == SQLITE_DONE) {
            // The entry stays held until COMMIT succeeds; after a rollback the whole set can be
            // written again.
            ++change;
        } else {
            // After some errors, such as a full disk, SQLite may have rolled back by itself;
            // autocommit is then on again and there is nothing left to undo.
            if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
    }
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        // A COMMIT that fails as busy leaves the transaction open, and the next BEGIN would fail
        // inside it.
        if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    if (refusing_)
        log::Info("Store: " + Counted(unsaved_.size(), "value") + " kept in memory now saved in " +
                  file_.string());
    refusing_ = false;
    unsaved_.clear();
    return true;
}

void KeyValueStore::SaveUnsavedBeforeLeaving() {
    // Waits for other processes, unlike the saves during play, because the values have no later
    // chance.
    if (unsaved_.empty() || SaveUnsaved(true)) return;
    std::string keys;
    size_t named = 0;
    for (const auto& change : unsaved_) {
        // With 12 values held, ten keys are named and the eleventh turn adds the ellipsis; the
        // count in the message still says 12.
        if (named++ == kKeysNamed) {
            keys += ", …";
            break;
        }
        keys += (keys.empty() ? "" : ", ") + Shown(change.first);
    }
    log::Error("Store: " + Counted(unsaved_.size(), "value") + " could not be saved in " + file_.string() +
               "; lost: " + keys);
    // Left in place, these values would be written into whichever store is opened next.
    unsaved_.clear();
    refusing_ = false;
}

bool KeyValueStore::DeleteAll() {
    if (db_ == nullptr) return false;
    const NoWaiting noWaiting(db_);
    if (sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr) != SQLITE_OK) {
        log::Error(std::string("Store: deleting every key failed: ") + sqlite3_errmsg(db_));
        return false;
    }
    // Dropped only once the file has taken the deletion, so a failure loses nothing; kept, they
    // would return at the next save.
    unsaved_.clear();
    refusing_ = false;
    return true;
}

bool KeyValueStore::Checkpoint() {
    if (db_ == nullptr || file_.empty()) return true;
    // Saving first lets the checkpoint carry these values into the file too. It runs even when the
    // save fails, since the journal may hold earlier commits.
    const bool saved = SaveUnsaved(false);
    const NoWaiting noWaiting(db_);
    const int code = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (code == SQLITE_OK) return saved;
    log::Warning(std::string("Store: checkpoint postponed: ") + sqlite3_errmsg(db_));
    return false;
}

} // namespace umbra
