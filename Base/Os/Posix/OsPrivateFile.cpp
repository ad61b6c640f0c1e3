// Files that hold what only this user should read (the log), opened so that
// a link or a special file planted at their path cannot redirect them.
#include "Base/Os/OsPath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

FILE* OsFileOpenPrivate(const char path[]) {
    // Not blocking: a FIFO at the path must not hold the open up.
    const int fd = open(path, O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0)
        return nullptr;
    struct stat info;
    if (fstat(fd, &info) || !S_ISREG(info.st_mode) || info.st_uid != geteuid() || fchmod(fd, 0600) ||
        ftruncate(fd, 0) || fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK)) {
        const int error = S_ISREG(info.st_mode) ? errno : EINVAL;
        close(fd);
        errno = error;
        return nullptr;
    }
    FILE* file = fdopen(fd, "w");
    if (!file)
        close(fd);
    return file;
}
