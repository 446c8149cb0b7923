#include "engine/store/FolderClaim.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace umbra {

FolderClaim::Outcome FolderClaim::Take(const std::filesystem::path& folder) {
    Release();
    problem_.clear();
    const std::filesystem::path target = folder.empty() ? std::filesystem::path(".") : folder;
    const int fd = open(target.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        problem_ = "cannot open " + target.string() + ": " + std::generic_category().message(errno);
        return Outcome::Unavailable;
    }
    // flock, not fcntl: fcntl locks belong to the process, so a second claim from the same process would
    // succeed, and closing any descriptor of the folder would drop them.
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        fd_ = fd;
        return Outcome::Held;
    }
    const int error = errno;
    close(fd);
    if (error == EWOULDBLOCK) return Outcome::TakenElsewhere;
    problem_ = "cannot lock " + target.string() + ": " + std::generic_category().message(error);
    return Outcome::Unavailable;
}

void FolderClaim::Release() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

} // namespace umbra
