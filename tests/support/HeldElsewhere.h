#pragma once
// Holds something (a lock, a transaction) from another process for as long as this object lives: what
// one process cannot show about a file another program is using. Free of the test framework, so the
// benchmarks use it too.
#include <sqlite3.h>

#include <filesystem>
#include <functional>

#include <sys/wait.h>
#include <unistd.h>

namespace umbra::test {

class HeldElsewhere {
public:
    /// Runs `take` in a child process, which then keeps what it took until this object is destroyed;
    /// `take` says whether it got hold of it.
    explicit HeldElsewhere(const std::function<bool()>& take) {
        int ready[2], release[2];
        if (pipe(ready) != 0 || pipe(release) != 0) return;
        child_ = fork();
        if (child_ == 0) {
            // The child's copies of the parent's ends would keep its own read from ever seeing the end.
            close(ready[0]);
            close(release[1]);
            const char held = take() ? 'y' : 'n';
            if (write(ready[1], &held, 1) != 1) _exit(1);
            char ignored;
            (void)!read(release[0], &ignored, 1);
            _exit(0);
        }
        close(ready[1]);
        close(release[0]);
        release_ = release[1];
        char held = 'n';
        held_ = read(ready[0], &held, 1) == 1 && held == 'y';
        close(ready[0]);
    }
    ~HeldElsewhere() {
        if (release_ >= 0) close(release_);
        if (child_ > 0) waitpid(child_, nullptr, 0);
    }
    HeldElsewhere(const HeldElsewhere&) = delete;
    HeldElsewhere& operator=(const HeldElsewhere&) = delete;

    bool Held() const { return held_; }

private:
    pid_t child_ = -1;
    int release_ = -1;
    bool held_ = false;
};

/// Another process in the middle of a write transaction on a store file for as long as it lives.
inline HeldElsewhere WriterElsewhere(const std::filesystem::path& file) {
    return HeldElsewhere([file] {
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        return sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    });
}

} // namespace umbra::test
