// The single-instance check over a per-user lock file. The first instance
// holds an flock on "OV-Mutex-Window-<title>" in a folder private to the
// user (the runtime folder, else one of its own in /tmp or the user's cache);
// the kernel drops it when that process ends, however it ends, so a crashed
// owner never blocks start-up. A later instance asks the first one to come
// to the front by a datagram on a Unix socket beside the lock file.
#include "Base/Os/Instance.h"

#include "Base/Os/Posix/Exe/ExeTick.h"
#include "Base/Rtl/Log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

constexpr uint32_t CHECK_LIMIT_MS = 60000;
constexpr uint32_t CHECK_STEP_MS = 250;
constexpr char ACTIVATE[] = "activate";

int s_lockFd = -1;
int s_socketFd = -1;
std::string s_socketPath;

// A folder that is this user's alone: owned by the user, a real folder (not
// a link), and closed to group and others.
bool IsPrivateFolder(const std::string& path) {
    struct stat info;
    return !lstat(path.c_str(), &info) && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
           !(info.st_mode & 077);
}

// Makes (or finds) path as a private folder.
bool MakePrivateFolder(const std::string& path) {
    if (mkdir(path.c_str(), 0700) && errno != EEXIST)
        return false;
    if (IsPrivateFolder(path))
        return true;
    LogWrite(LOG_ERROR, "Single instance: %s is not a folder private to this user", path.c_str());
    return false;
}

std::string AbsoluteEnv(const char name[]) {
    const char* value = getenv(name);
    return value && value[0] == '/' ? std::string(value) : std::string();
}

// A folder only this user can enter: $XDG_RUNTIME_DIR, else
// "hm-<uid>" in $TMPDIR or /tmp; should another user have made that one
// first, a folder under the user's own cache folder, which no one else can
// create.
bool GetPrivateFolder(std::string* folder) {
    const std::string runtime = AbsoluteEnv("XDG_RUNTIME_DIR");
    if (!runtime.empty() && IsPrivateFolder(runtime)) {
        *folder = runtime;
        return true;
    }
    std::string temp = AbsoluteEnv("TMPDIR");
    if (temp.empty())
        temp = "/tmp";
    const std::string shared = temp + "/hm-" + std::to_string(getuid());
    if (MakePrivateFolder(shared)) {
        *folder = shared;
        return true;
    }
    std::string cache = AbsoluteEnv("XDG_CACHE_HOME");
    if (cache.empty()) {
        const std::string home = AbsoluteEnv("HOME");
        if (home.empty())
            return false;
        cache = home + "/.cache";
        if (mkdir(cache.c_str(), 0700) && errno != EEXIST)
            return false;
    }
    const std::string own = cache + "/hm-instance";
    if (!MakePrivateFolder(own))
        return false;
    *folder = own;
    return true;
}

// The lock's name: the title with characters a file name cannot hold
// replaced, at most 255 bytes in all.
std::string LockName(const char* title) {
    std::string name = "OV-Mutex-Window-";
    for (const char* p = title; *p && name.size() < 255; ++p)
        name += (*p == '/' || *p < 0x20) ? '_' : *p;
    return name;
}

// Socket paths are short; the title goes in as a hash.
std::string SocketName(const std::string& lockName) {
    uint32_t hash = 2166136261u;
    for (unsigned char c : lockName)
        hash = (hash ^ c) * 16777619u;
    char name[32];
    snprintf(name, sizeof(name), "hm-window-%08x.sock", hash);
    return name;
}

bool FillAddress(sockaddr_un* address, const std::string& path) {
    memset(address, 0, sizeof(*address));
    address->sun_family = AF_UNIX;
    if (path.size() >= sizeof(address->sun_path))
        return false;
    memcpy(address->sun_path, path.c_str(), path.size() + 1);
    return true;
}

// The first instance listens for activation requests.
void BecomeFirst(int lockFd, const std::string& socketPath) {
    s_lockFd = lockFd;
    s_socketPath = socketPath;
    sockaddr_un address;
    if (!FillAddress(&address, socketPath))
        return;
    int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    unlink(socketPath.c_str());  // left by an owner that ended; we hold the lock
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address))) {
        LogWrite(LOG_ERROR, "Single instance: bind %s failed (%d)", socketPath.c_str(), errno);
        close(fd);
        return;
    }
    s_socketFd = fd;
}

// True when the first instance took the request.
bool AskFirstToActivate(const std::string& socketPath) {
    sockaddr_un address;
    if (!FillAddress(&address, socketPath))
        return false;
    int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool sent =
        sendto(fd, ACTIVATE, sizeof(ACTIVATE) - 1, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&address),
               sizeof(address)) == ssize_t(sizeof(ACTIVATE) - 1);
    close(fd);
    return sent;
}

}  // namespace

unsigned OsSingleInstanceCheck(const char productTitle[], unsigned* failed) {
    return OsSingleInstanceCheckFor(productTitle, failed, CHECK_LIMIT_MS);
}

unsigned OsSingleInstanceCheckFor(const char productTitle[], unsigned* failed, uint32_t limitMs) {
    *failed = 0;
    std::string folder;
    if (!GetPrivateFolder(&folder)) {
        LogWrite(LOG_ERROR, "Single instance: no private folder for the lock (%d)", errno);
        *failed = 1;
        return 1;
    }
    std::string lockName = LockName(productTitle ? productTitle : "");
    std::string lockPath = folder + "/" + lockName;
    std::string socketPath = folder + "/" + SocketName(lockName);

    int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        LogWrite(LOG_ERROR, "Single instance: open %s failed (%d)", lockPath.c_str(), errno);
        *failed = 1;
        return 1;
    }
    if (!flock(fd, LOCK_EX | LOCK_NB)) {
        BecomeFirst(fd, socketPath);
        return 0;
    }
    if (errno != EWOULDBLOCK) {
        LogWrite(LOG_ERROR, "Single instance: flock %s failed (%d)", lockPath.c_str(), errno);
        close(fd);
        *failed = 1;
        return 1;
    }

    // Another instance holds the lock: ask it to come to the front, and take
    // over should it end meanwhile.
    uint32_t start = ExeTickMs();
    while (int32_t(ExeTickMs() - start) < int32_t(limitMs)) {
        if (AskFirstToActivate(socketPath)) {
            close(fd);
            return 1;
        }
        for (uint32_t waited = 0; waited < CHECK_STEP_MS; waited += 10) {
            if (!flock(fd, LOCK_EX | LOCK_NB)) {
                BecomeFirst(fd, socketPath);
                return 0;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    close(fd);
    *failed = 1;
    return 1;
}

bool OsSingleInstanceTakeActivation() {
    if (s_socketFd < 0)
        return false;
    char message[16];
    bool activated = false;
    ssize_t got;
    while ((got = recv(s_socketFd, message, sizeof(message), MSG_DONTWAIT)) >= 0) {
        if (size_t(got) == sizeof(ACTIVATE) - 1 && !memcmp(message, ACTIVATE, size_t(got)))
            activated = true;
    }
    return activated;
}

void OsSingleInstanceRelease() {
    if (s_socketFd >= 0) {
        close(s_socketFd);
        unlink(s_socketPath.c_str());
        s_socketFd = -1;
    }
    if (s_lockFd >= 0) {
        close(s_lockFd);
        s_lockFd = -1;
    }
}
