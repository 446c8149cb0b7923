#pragma once
// Scoped settings of a store connection and its statements, so that no early return leaves one behind.
struct sqlite3;
struct sqlite3_stmt;

namespace umbra {

// Opening, reading and the last save at Close may wait this long for another process (the inspector
// tool, a second instance); writes during play never wait.
constexpr int kBusyTimeoutMs = 1000;

/// Resets a statement when the call that used it returns.
class ResetOnExit {
public:
    explicit ResetOnExit(sqlite3_stmt* statement) : statement_(statement) {}
    ~ResetOnExit();
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    sqlite3_stmt* statement_;
};

/// Lets no call made while it lives wait for another process's lock.
class NoWaiting {
public:
    explicit NoWaiting(sqlite3* db);
    ~NoWaiting();
    NoWaiting(const NoWaiting&) = delete;
    NoWaiting& operator=(const NoWaiting&) = delete;

private:
    sqlite3* db_;
};

} // namespace umbra
