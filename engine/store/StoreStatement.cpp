/*
 * Puts statements and connections back in their resting state when a scope ends.
 */
#include "engine/store/StoreStatement.h"

#include <sqlite3.h>

namespace umbra {

ResetOnExit::~ResetOnExit() {
    if (statement_ == nullptr) return;
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

NoWaiting::NoWaiting(sqlite3* db) : db_(db) {
    sqlite3_busy_timeout(db_, 0);
}

NoWaiting::~NoWaiting() {
    // Restores this constant, not whatever timeout applied before.
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
}

} // namespace umbra
