#pragma once
// Runs part of a test in a forked process, for what one process cannot show: a second program on the same
// file, a file-size limit, a user without root's right to write anything. Expectations checked in the
// child print as usual; the child's exit code tells the parent whether any failed.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace umbra::test {

/// The exit code of a child that could not set itself up, so the parent skips rather than fails.
constexpr int kChildSkipped = 77;

class ChildProcess {
public:
    /// Starts the body in a child process at once.
    explicit ChildProcess(const std::function<void()>& body) {
        std::fflush(stdout);
        std::fflush(stderr);
        pid_ = fork();
        if (pid_ != 0) return;
        body();
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    ~ChildProcess() { Wait(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    /// Waits for the end: 0 when every expectation held, kChildSkipped, 1 after a failure, -1 otherwise.
    int Wait() {
        if (pid_ > 0) {
            int status = 0;
            exitCode_ = waitpid(pid_, &status, 0) == pid_ && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            pid_ = -1;
        }
        return exitCode_;
    }

private:
    pid_t pid_ = -1;
    int exitCode_ = -1;
};

/// Runs the body in a child process and waits for it; the child's exit code as ChildProcess::Wait gives it.
inline int RunInChild(const std::function<void()>& body) {
    return ChildProcess(body).Wait();
}

/// Makes the calling (child) process an ordinary user, for whom file permissions hold; false when root
/// cannot give up its rights here. A process that is no root already stays as it is.
inline bool BecomeUnprivileged() {
    if (geteuid() != 0) return true;
    constexpr gid_t kNobodyGroup = 65534;
    constexpr uid_t kNobody = 65534;
    return setgroups(0, nullptr) == 0 && setgid(kNobodyGroup) == 0 && setuid(kNobody) == 0 && geteuid() != 0;
}

/// A one-way signal between processes: Wait blocks until the other side calls Send (or closes its end).
class Signal {
public:
    Signal() {
        if (pipe(fds_) != 0) fds_[0] = fds_[1] = -1;
    }
    ~Signal() {
        for (int fd : fds_)
            if (fd >= 0) close(fd);
    }
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    void Send(char byte = '.') { (void)!write(fds_[1], &byte, 1); }
    /// The byte sent, or 0 when the sending end was closed.
    char Wait() {
        char byte = 0;
        return read(fds_[0], &byte, 1) == 1 ? byte : 0;
    }
    /// Closes this process's sending end: once every process has, all waiting ones go on at the same moment.
    void CloseSendingEnd() {
        if (fds_[1] >= 0) close(fds_[1]);
        fds_[1] = -1;
    }

private:
    int fds_[2] = {-1, -1};
};

} // namespace umbra::test
