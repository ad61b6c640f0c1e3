// The self-update: signature check, atomic replacement, start.
#include "Game/Download/DnSelfUpdate.h"

#include "Base/Os/OsCommandLine.h"
#include "Base/Os/OsSysInfo.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Program.h"
#include "Base/Rtl/Str.h"
#include "Game/Download/DnPublisherKey.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <strings.h>

extern char** environ;

namespace {

bool WriteAll(int fd, const uint8_t* data, size_t bytes) {
    while (bytes) {
        ssize_t n = write(fd, data, bytes);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        bytes -= size_t(n);
    }
    return true;
}

// The folder part of path ("." when it has none).
std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash ? path.substr(0, slash) : "/";
}

// Writes content beside target and renames it over target; the new file
// keeps target's permissions (0755 when there is no target yet).
bool Replace(const std::string& target, const uint8_t* content, size_t bytes) {
    mode_t mode = 0755;
    struct stat info;
    if (stat(target.c_str(), &info) == 0)
        mode = info.st_mode & 07777;
    std::string temp = target + ".XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0)
        return false;
    bool ok = WriteAll(fd, content, bytes) && fchmod(fd, mode) == 0 && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (ok)
        ok = rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        int error = errno;
        unlink(temp.c_str());
        errno = error;
        return false;
    }
    // The rename itself reaches the disk with the folder.
    int folder = open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return true;
}

// Made by the new program's first start while the old program is still
// kept; found at a start, it says that start never reported being healthy.
std::string TrialMarker(const std::string& target) {
    return target + ".trial";
}

bool Exists(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

bool IsImageOption(const std::string& arg) {
    size_t i = 0;
    while (i < arg.size() && (arg[i] == '-' || arg[i] == '/'))
        ++i;
    return i > 0 && strcasecmp(arg.c_str() + i, "image") == 0;
}

}  // namespace

std::string DnSelfUpdateProgramPath() {
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (n <= 0)
        return {};
    return std::string(path, size_t(n));
}

std::vector<std::string> DnSelfUpdateCurrentArgs() {
    // A password given on the command line may still stand in them (before
    // it was read): every copy made here is wiped before it is freed.
    std::vector<std::string> args = OsProcessArgs();
    // The password is never handed on: the new run asks for it, or reads
    // the remembered login, like any other start.
    std::vector<std::string> kept = OsDropOption(args, "password");
    for (std::string& arg : args)
        OsWipeMemory(arg.data(), arg.size());
    if (!kept.empty())
        kept.erase(kept.begin());
    return kept;
}

std::vector<std::string> DnSelfUpdateArgs(const std::vector<std::string>& current, bool image) {
    std::vector<std::string> args;
    for (const std::string& arg : current)
        if (!IsImageOption(arg))
            args.push_back(arg);
    if (image)
        args.push_back("-image");
    return args;
}

DnSelfUpdateResult DnSelfUpdateRun(const char target[], const void* signedData, size_t bytes,
                                   const std::vector<std::string>& args, pid_t* pid) {
    // Only this program, signed as such, and a later build than this one: a
    // file server that keeps offering this very build must not make every
    // start update itself and start again.
    char name[64];
    StrToUtf8(name, ProgramGetShortName(), sizeof(name));
    size_t content = DnVerifySignedFile(name, signedData, bytes, ProgramGetBuild() + 1);
    if (!content) {
        LogWrite(LOG_ERROR,
                 "The new program '%s' is not a later build signed by the publisher; it was not installed",
                 target);
        return DN_SELF_UPDATE_BAD_SIGNATURE;
    }
    // The old program stays beside the new one until the new one reports a
    // healthy start (DnSelfUpdateStartedWell).
    const std::string previous = std::string(target) + ".previous";
    unlink(previous.c_str());
    unlink(TrialMarker(target).c_str());
    const bool kept = link(target, previous.c_str()) == 0;
    if (!kept && errno != ENOENT)
        LogWrite(LOG_ERROR, "Unable to keep the old program '%s': %s", target, strerror(errno));
    if (!Replace(target, static_cast<const uint8_t*>(signedData), content)) {
        LogWrite(LOG_ERROR, "Unable to write patch file '%s': %s", target, strerror(errno));
        if (kept)
            unlink(previous.c_str());
        return DN_SELF_UPDATE_WRITE_FAILED;
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(target));
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    int error = posix_spawn(&child, target, nullptr, nullptr, argv.data(), environ);
    if (error) {
        LogWrite(LOG_ERROR, "Unable to execute patch file '%s': %s", target, strerror(error));
        if (kept && rename(previous.c_str(), target) == 0)
            LogWrite(LOG_ERROR, "The old program '%s' was put back", target);
        return DN_SELF_UPDATE_START_FAILED;
    }
    LogWrite(LOG_DEBUG, "Started the new program '%s'", target);
    if (pid)
        *pid = child;
    return DN_SELF_UPDATE_STARTED;
}

DnSelfUpdateStart DnSelfUpdateCheckStart(const char target[]) {
    const std::string previous = std::string(target) + ".previous";
    const std::string marker = TrialMarker(target);
    if (!Exists(previous)) {
        unlink(marker.c_str());
        return DN_SELF_UPDATE_START_PLAIN;
    }
    const int fd = open(marker.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
        // The new program's first start: the old one stays until this run
        // reports a healthy start.
        close(fd);
        return DN_SELF_UPDATE_START_TRIAL;
    }
    // A start of the new program ended before it was healthy: the old
    // program comes back.
    if (rename(previous.c_str(), target) != 0) {
        LogWrite(LOG_ERROR, "Unable to put back the old program '%s': %s", target, strerror(errno));
        return DN_SELF_UPDATE_START_PLAIN;
    }
    unlink(marker.c_str());
    LogWrite(LOG_ERROR, "The new program '%s' did not start well; the old program was put back", target);
    return DN_SELF_UPDATE_START_RESTORED;
}

void DnSelfUpdateStartedWell(const char target[]) {
    const std::string previous = std::string(target) + ".previous";
    if (Exists(previous) && unlink(previous.c_str()) == 0)
        LogWrite(LOG_DEBUG, "The new program '%s' started well; the old program was removed", target);
    unlink(TrialMarker(target).c_str());
}

void DnSelfUpdateExecRestored(const char target[]) {
    std::vector<std::string> args = DnSelfUpdateCurrentArgs();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(target));
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(target, argv.data());
    LogWrite(LOG_ERROR, "Unable to start the old program '%s' again: %s", target, strerror(errno));
}
