// A writer process is killed with SIGKILL at random moments, again and again; every write it had seen
// return must still be in the file afterwards, and the file must be sound.
#include "engine/store/KeyValueStore.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <random>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace umbra {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string KeyFor(int32_t index) { return "k" + std::to_string(index); }

/// Values of changing sizes so that pages split and, now and then, overflow.
std::string ValueFor(int32_t index) {
    const size_t length = index % 97 == 0 ? 6000 : static_cast<size_t>(index % 500);
    return std::string(length, static_cast<char>('a' + index % 26)) + "#" + std::to_string(index);
}

/// The child: writes numbered keys for ever, acknowledging each write once the store has returned.
[[noreturn]] void RunWriter(const fs::path& file, int32_t first, int ackFd) {
    KeyValueStore store;
    if (!store.Open(file, DamagedFile::Refuse)) _exit(2);
    for (int32_t i = first;; ++i) {
        if (!store.SetString(KeyFor(i), ValueFor(i)) || !store.SetInt("counter", i)) _exit(3);
        if (write(ackFd, &i, sizeof i) != sizeof i) _exit(4);
        // Kills land inside checkpoints too.
        if (i % 64 == 0 && !store.Checkpoint()) _exit(5);
    }
}

/// Reads acknowledgements until the deadline (or the end of the pipe); returns the last one, or -1.
int32_t ReadAcks(int fd, Clock::time_point deadline, int32_t last, std::string& pending) {
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd poller{fd, POLLIN, 0};
        const int timeout = deadline == Clock::time_point::max() ? -1 : static_cast<int>(std::max<int64_t>(0, left.count()));
        if (poll(&poller, 1, timeout) <= 0) return last;
        char buffer[4096];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) return last;
        pending.append(buffer, static_cast<size_t>(n));
        while (pending.size() >= sizeof(int32_t)) {
            std::memcpy(&last, pending.data(), sizeof last);
            pending.erase(0, sizeof last);
        }
    }
}

TEST(StoreDurability, EveryAcknowledgedWriteSurvivesSigkill) {
    test::TempFolder folder;
    const fs::path file = folder / "prefs.db";
    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> killAfterMs(1, 60);
    int32_t lastAcked = -1;
    int rounds = 0;
    for (; rounds < 16; ++rounds) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            RunWriter(file, lastAcked + 1, fds[1]);
        }
        close(fds[1]);
        std::string pending;
        const auto deadline = Clock::now() + std::chrono::milliseconds(killAfterMs(random));
        int32_t last = ReadAcks(fds[0], deadline, lastAcked, pending);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        last = ReadAcks(fds[0], Clock::time_point::max(), last, pending);
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped by itself with status " << WEXITSTATUS(status);
        lastAcked = last;
    }
    ASSERT_GT(lastAcked, 100) << "the writer barely wrote anything; the test proves nothing";

    KeyValueStore store;
    ASSERT_TRUE(store.Open(file, DamagedFile::Refuse)) << store.OpenError();
    const StoreCheck check = store.Check();
    EXPECT_TRUE(check.sound) << check.problem;
    for (int32_t i = 0; i <= lastAcked; ++i) ASSERT_EQ(store.GetString(KeyFor(i)), ValueFor(i)) << "key " << i;
    // The write after the last acknowledged one may or may not have committed; nothing else may differ.
    const std::optional<int32_t> counter = store.GetInt("counter");
    ASSERT_TRUE(counter.has_value());
    EXPECT_TRUE(*counter == lastAcked || *counter == lastAcked + 1) << *counter << " after " << lastAcked;
}

} // namespace
} // namespace umbra
