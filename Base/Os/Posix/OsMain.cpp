// The error folder, the application caption, x87 precision and the
// hardware-failure exit.
#include "Base/Os/OsMain.h"

#include "Base/Os/Lock.h"
#include "Base/Os/Posix/Exe/ErrDump/EdReport.h"
#include "Base/Rtl/Mem.h"
#include "Base/Rtl/Str.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

CritSect s_folderLock;
char16_t s_errorFolder[OS_MAX_PATH];
char s_errorFolderPath[OS_MAX_PATH * 3];
char s_caption[256] = "The application";

// Creates every missing directory of an 8-bit path.
void MakeDirectories(const char* path) {
    char partial[sizeof(s_errorFolderPath)];
    size_t length = strlen(path);
    if (!length || length >= sizeof(partial))
        return;
    memcpy(partial, path, length + 1);
    for (size_t i = 1; i <= length; ++i) {
        if (partial[i] == '/' || partial[i] == 0) {
            char kept = partial[i];
            partial[i] = 0;
            mkdir(partial, 0755);
            partial[i] = kept;
        }
    }
}

void SetFolderLocked(const char16_t path[]) {
    StrCopy(s_errorFolder, path, OS_MAX_PATH);
    StrToUtf8(s_errorFolderPath, s_errorFolder, sizeof(s_errorFolderPath));
    MakeDirectories(s_errorFolderPath);
    ErrNoteErrorFolder(s_errorFolderPath);
}

void SetFolderToExecutableLocked() {
    char exe[PATH_MAX];
    ErrProgramFolder(exe, sizeof(exe));
    char16_t folder[OS_MAX_PATH];
    StrFromUtf8(folder, exe, OS_MAX_PATH);
    SetFolderLocked(folder);
}

}  // namespace

void OsGetErrorFolder(unsigned chars, char16_t folder[]) {
    CCritSectLock lock(&s_folderLock);
    if (!s_errorFolder[0])
        SetFolderToExecutableLocked();
    StrCopy(folder, s_errorFolder, chars);
}

void OsSetErrorFolder(const char16_t path[]) {
    CCritSectLock lock(&s_folderLock);
    if (s_errorFolder[0] || !path || !path[0])
        return;
    SetFolderLocked(path);
}

const char* OsGetErrorFolderPath() {
    if (!s_errorFolder[0]) {
        char16_t unused[1];
        OsGetErrorFolder(1, unused);
    }
    return s_errorFolderPath;
}

void OsSetAppCaption(const char caption[]) {
    StrCopy(s_caption, caption, sizeof(s_caption));
}

const char* OsGetAppCaption() {
    return s_caption;
}

uint16_t OsFpuGetPrecision() {
#if defined(__x86_64__) || defined(__i386__)
    uint16_t control;
    __asm__ volatile("fnstcw %0" : "=m"(control));
    return control & 0x300;
#else
    return 0x300;
#endif
}

uint16_t OsFpuSetPrecision(uint16_t precision) {
#if defined(__x86_64__) || defined(__i386__)
    uint16_t control;
    __asm__ volatile("fnstcw %0" : "=m"(control));
    uint16_t previous = control & 0x300;
    if (previous != (precision & 0x300)) {
        control = uint16_t((control & ~0x300) | (precision & 0x300));
        __asm__ volatile("fldcw %0" : : "m"(control));
    }
    return previous;
#else
    return precision & 0x300;
#endif
}

void OsHardwareFailure() {
    char text[512];
    snprintf(
        text, sizeof(text),
        "%s detected a possible hardware malfunction. This may be due to a faulty or overheating processor "
        "or memory chip. The application will now terminate.",
        s_caption);
    fprintf(stderr, "%s: %s\n", s_caption, text);
    MemSetFailing();
    _exit(1);
}
