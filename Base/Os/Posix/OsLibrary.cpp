// Run-time libraries through dlopen, and private atomic file writes.
#include "Base/Os/Library.h"

#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

constexpr unsigned kNativeBytes = 4096;

std::string Native(const char16_t path[]) {
    char native[kNativeBytes];
    StrToUtf8(native, path, sizeof(native));
    return native;
}

}  // namespace

OsLibrary OsLibraryLoad(const char16_t path[], char16_t error[], unsigned errorChars) {
    std::string native = Native(path);
    void* handle = dlopen(native.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle && error && errorChars) {
        const char* reason = dlerror();
        StrFromUtf8(error, reason ? reason : "unknown", errorChars);
    }
    return static_cast<OsLibrary>(handle);
}

void* OsLibraryGetProc(OsLibrary library, const char name[]) {
    return library ? dlsym(library, name) : nullptr;
}

void OsLibraryFree(OsLibrary library) {
    if (library)
        dlclose(library);
}

bool OsFileWritePrivate(const char16_t path[], const char16_t tempPrefix[], const void* data, size_t bytes) {
    std::string target = Native(path);
    size_t slash = target.rfind('/');
    std::string folder = slash == std::string::npos ? "." : target.substr(0, slash);
    std::string temp = folder + "/" + Native(tempPrefix) + "XXXXXX";
    int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        LogWrite(LOG_ERROR, "Unable to create a file in %s (%d)", folder.c_str(), errno);
        return false;
    }
    fchmod(fd, 0600);
    const auto* p = static_cast<const uint8_t*>(data);
    size_t left = bytes;
    while (left) {
        ssize_t wrote = write(fd, p, left);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            break;
        p += wrote;
        left -= size_t(wrote);
    }
    bool ok = !left && !fsync(fd);
    ok = !close(fd) && ok;
    if (ok && rename(temp.c_str(), target.c_str()))
        ok = false;
    if (!ok) {
        LogWrite(LOG_ERROR, "Unable to write %s (%d)", target.c_str(), errno);
        unlink(temp.c_str());
    }
    return ok;
}
