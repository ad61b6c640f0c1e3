// The system half of path handling: full paths, the program's file, the
// user's folders (XDG), creating and removing directories, file search, free
// space and the command line.
#include "Base/Os/OsPath.h"

#include "Base/Os/OsCommandLine.h"

#include "Base/Os/OsStr.h"
#include "Base/Os/OsSysInfo.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Mem.h"
#include "Base/Rtl/Str.h"
#include "Base/Rtl/StrConvert.h"
#include "Base/Rtl/TArray.h"

#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <pwd.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr unsigned kNativeBytes = 4096;
constexpr unsigned kWideChars = 4096;
// 100-ns units from 1601-01-01 to 1970-01-01.
constexpr uint64_t kUnixEpochFileTime = 116444736000000000ull;

// The system's form of a path; false when it does not convert whole.
bool OsPathToNative(const char16_t path[], char native[kNativeBytes]) {
    if (StrConvertMeasure<char>(path, SIZE_MAX) >= kNativeBytes) {
        native[0] = 0;
        return false;
    }
    StrWideToAnsi(native, path, kNativeBytes);
    return true;
}

// Copies a system path into dst, with a trailing "/" when asked; false (dst
// emptied) when it does not fit.
bool OsPathFromNative(char16_t dst[], unsigned chars, const char native[], bool trailingSlash) {
    size_t need = StrConvertMeasure<char16_t>(native, SIZE_MAX);
    size_t length = strlen(native);
    bool addSlash = trailingSlash && (!length || native[length - 1] != '/');
    if (need + (addSlash ? 1 : 0) + 1 > chars) {
        if (chars)
            dst[0] = 0;
        return false;
    }
    unsigned n = StrAnsiToWide(dst, native, chars);
    if (addSlash) {
        dst[n++] = u'/';
        dst[n] = 0;
    }
    return true;
}

std::string OsHomeDir() {
    const char* home = getenv("HOME");
    if (home && home[0] == '/')
        return home;
    char buffer[4096];
    passwd entry;
    passwd* found = nullptr;
    if (!getpwuid_r(getuid(), &entry, buffer, sizeof(buffer), &found) && found && found->pw_dir)
        return found->pw_dir;
    return "/";
}

// An XDG base folder from its variable (used only when absolute) or its
// default under the home folder.
std::string OsXdgDir(const char variable[], const char fallback[]) {
    const char* value = getenv(variable);
    if (value && value[0] == '/')
        return value;
    return OsHomeDir() + "/" + fallback;
}

// The documents folder: $XDG_DOCUMENTS_DIR, the user's user-dirs.dirs, or
// ~/Documents.
std::string OsDocumentsDir() {
    const char* value = getenv("XDG_DOCUMENTS_DIR");
    if (value && value[0] == '/')
        return value;
    std::string home = OsHomeDir();
    std::string dirsFile = OsXdgDir("XDG_CONFIG_HOME", ".config") + "/user-dirs.dirs";
    if (FILE* file = fopen(dirsFile.c_str(), "re")) {
        char line[1024];
        std::string found;
        while (fgets(line, sizeof(line), file)) {
            static const char kKey[] = "XDG_DOCUMENTS_DIR=\"";
            if (strncmp(line, kKey, sizeof(kKey) - 1))
                continue;
            std::string text = line + sizeof(kKey) - 1;
            size_t quote = text.find('"');
            if (quote == std::string::npos)
                continue;
            text.resize(quote);
            if (text.compare(0, 5, "$HOME") == 0)
                found = home + text.substr(5);
            else if (!text.empty() && text[0] == '/')
                found = text;
        }
        fclose(file);
        if (!found.empty())
            return found;
    }
    return home + "/Documents";
}

// The folder part (up to and including the last separator) of a path.
void OsCutToFolder(char16_t path[]) {
    char16_t* name = const_cast<char16_t*>(PathGetFileName(path));
    *name = 0;
}

bool OsIsDirectory(const char native[]) {
    struct stat info;
    return !stat(native, &info) && S_ISDIR(info.st_mode);
}

}  // namespace

unsigned PathGetFull(char16_t dst[], const char16_t src[], unsigned dstChars) {
    ASSERTMSG(dst, "dst");
    ASSERTMSG(src, "src");
    ASSERTMSG(dstChars, "dstChars");
    if (!*src) {
        dst[0] = 0;
        return 0;
    }
    std::u16string joined;
    if (PathIsRelative(src)) {
        char cwd[kNativeBytes];
        char16_t wideCwd[kWideChars];
        if (!getcwd(cwd, sizeof(cwd)) || !OsPathFromNative(wideCwd, kWideChars, cwd, true)) {
            dst[0] = 0;
            return 0;
        }
        joined = wideCwd;
    }
    joined += src;
    if (!PathNormalizeAbsolute(dst, dstChars, joined.c_str())) {
        dst[0] = 0;
        return 0;
    }
    return 1;
}

unsigned GetDir(char16_t dst[], const char16_t path[], unsigned dstChars, const char16_t base[]) {
    ASSERTMSG(dst, "dst");
    ASSERTMSG(path, "path");
    ASSERTMSG(dstChars, "dstChars");
    char16_t fullBase[kWideChars];
    char native[kNativeBytes];
    if (!base || !PathGetFull(fullBase, base, kWideChars) || !OsPathToNative(fullBase, native) ||
        !OsIsDirectory(native)) {
        dst[0] = 0;
        return 0;
    }
    std::u16string joined =
        PathIsRelative(path) ? std::u16string(fullBase) + u"/" + path : std::u16string(path);
    if (!PathNormalizeAbsolute(dst, dstChars, joined.c_str())) {
        dst[0] = 0;
        return 0;
    }
    return 1;
}

void PathGetModuleName(const void* module, char16_t dst[], unsigned dstChars) {
    ASSERTMSG(dst, "dst");
    ASSERTMSG(dstChars, "dstChars");
    if (!module) {
        PathGetProgramName(dst, dstChars);
        return;
    }
    Dl_info info;
    if (!dladdr(module, &info) || !info.dli_fname || !*info.dli_fname) {
        LogWrite(LOG_ERROR, "GetModuleName() failed %#x", unsigned(ENOENT));
        dst[0] = 0;
        return;
    }
    char16_t name[kWideChars];
    if (!OsPathFromNative(name, kWideChars, info.dli_fname, false) || !PathGetFull(dst, name, dstChars)) {
        LogWrite(LOG_ERROR, "GetFullPathName() failed %#x", unsigned(ENAMETOOLONG));
        dst[0] = 0;
    }
}

void PathGetProgramName(char16_t dst[], unsigned dstChars) {
    ASSERTMSG(dst, "dst");
    ASSERTMSG(dstChars, "dstChars");
    char native[kNativeBytes];
    ssize_t length = readlink("/proc/self/exe", native, sizeof(native) - 1);
    if (length <= 0) {
        LogWrite(LOG_ERROR, "GetModuleName() failed %#x", unsigned(errno));
        dst[0] = 0;
        return;
    }
    native[length] = 0;
    if (!OsPathFromNative(dst, dstChars, native, false))
        LogWrite(LOG_ERROR, "GetFullPathName() failed %#x", unsigned(ENAMETOOLONG));
}

void PathSetProgramDirCurrent() {
    char16_t program[kWideChars];
    PathGetProgramName(program, kWideChars);
    OsCutToFolder(program);
    char native[kNativeBytes];
    if (!*program || !OsPathToNative(program, native) || chdir(native))
        LogWrite(LOG_ERROR, "Unable to enter the program folder (%d)", errno);
}

unsigned GetPersonalDir(char16_t dst[], unsigned chars) {
    ASSERTMSG(dst, "dst");
    ASSERTMSG(chars >= MAX_PATH, "chars>=MAX_PATH");
    std::string documents = OsDocumentsDir();
    if (!OsPathFromNative(dst, chars, documents.c_str(), true)) {
        LogWrite(LOG_ERROR, "GetPersonalDir() failed %#x", unsigned(ENAMETOOLONG));
        return 0;
    }
    unsigned result = PathCreateDirectory(dst, PATH_CREATE_ALL_LEVELS | PATH_CREATE_SYSTEM_CODE);
    if (result) {
        LogWrite(LOG_ERROR, "GetPersonalDir() failed %#x", result);
        dst[0] = 0;
        return 0;
    }
    return StrLen(dst);
}

void PathGetTempDir(char16_t dst[], unsigned chars) {
    ASSERTMSG(dst, "dst");
    ASSERTMSG(chars, "chars");
    const char* tmp = getenv("TMPDIR");
    if (tmp && tmp[0] == '/' && OsPathFromNative(dst, chars, tmp, true))
        return;
    StrCopy(dst, u"/tmp/", chars);
}

unsigned PathGetConfigDir(char16_t dst[], unsigned chars) {
    std::string dir = OsXdgDir("XDG_CONFIG_HOME", ".config");
    return OsPathFromNative(dst, chars, dir.c_str(), true) ? 1 : 0;
}

unsigned PathGetCacheDir(char16_t dst[], unsigned chars) {
    std::string dir = OsXdgDir("XDG_CACHE_HOME", ".cache");
    return OsPathFromNative(dst, chars, dir.c_str(), true) ? 1 : 0;
}

unsigned OsGetCurrentDirectory(unsigned chars, char16_t dst[]) {
    ASSERTMSG(dst, "dst");
    ASSERTMSG(chars, "chars");
    char cwd[kNativeBytes];
    if (!getcwd(cwd, sizeof(cwd))) {
        dst[0] = 0;
        return 0;
    }
    return OsPathFromNative(dst, chars, cwd, true) ? 1 : 0;
}

unsigned OsSetCurrentDirectory(const char16_t dir[]) {
    ASSERTMSG(dir, "dir");
    char native[kNativeBytes];
    return OsPathToNative(dir, native) && !chdir(native) ? 1 : 0;
}

unsigned OsMoveFile(const char16_t from[], const char16_t to[]) {
    ASSERTMSG(from, "from");
    ASSERTMSG(to, "to");
    char nativeFrom[kNativeBytes];
    char nativeTo[kNativeBytes];
    return OsPathToNative(from, nativeFrom) && OsPathToNative(to, nativeTo) && !rename(nativeFrom, nativeTo)
               ? 1
               : 0;
}

unsigned PathFileExists(const char16_t path[]) {
    ASSERTMSG(path, "path");
    char native[kNativeBytes];
    struct stat info;
    return OsPathToNative(path, native) && !stat(native, &info) && !S_ISDIR(info.st_mode) ? 1 : 0;
}

unsigned PathDeleteFile(const char16_t path[]) {
    ASSERTMSG(path, "path");
    char native[kNativeBytes];
    return OsPathToNative(path, native) && !unlink(native) ? 1 : 0;
}

unsigned PathCreateDirectory(const char16_t path[], unsigned flags) {
    ASSERTMSG(path, "path");
    char16_t full[kWideChars];
    char native[kNativeBytes];
    bool systemCode = flags & PATH_CREATE_SYSTEM_CODE;
    if (!PathGetFull(full, path, kWideChars) || !OsPathToNative(full, native))
        return systemCode ? unsigned(ENAMETOOLONG) : PATH_CREATE_FAILED;
    if (flags & PATH_CREATE_STRIP_FILE) {
        OsCutToFolder(full);
        OsPathToNative(full, native);
    }
    if (flags & PATH_CREATE_ALL_LEVELS) {
        // Every level below the root; only the last creation's result counts.
        for (char* p = native + 1; *p; ++p) {
            if (*p != '/')
                continue;
            *p = 0;
            mkdir(native, 0777);
            *p = '/';
        }
    }
    if (!mkdir(native, 0777))
        return PATH_CREATE_OK;
    int error = errno;
    if (error == EEXIST) {
        struct stat info;
        if (!stat(native, &info) && S_ISDIR(info.st_mode)) {
            if (!(flags & PATH_CREATE_EXIST_ERROR))
                return PATH_CREATE_OK;
            return systemCode ? unsigned(error) : PATH_CREATE_DIR_EXISTS;
        }
        if (systemCode)
            return unsigned(error);
        return stat(native, &info) ? PATH_CREATE_FAILED : PATH_CREATE_FILE_EXISTS;
    }
    if (systemCode)
        return unsigned(error);
    return (error == EACCES || error == EPERM || error == EROFS) ? PATH_CREATE_ACCESS_DENIED
                                                                 : PATH_CREATE_FAILED;
}

unsigned PathRemoveDirectory(const char16_t path[], unsigned flags) {
    ASSERTMSG(path, "path");
    char16_t full[kWideChars];
    char native[kNativeBytes];
    if (!PathGetFull(full, path, kWideChars))
        return 0;
    if (flags & PATH_REMOVE_STRIP_FILE)
        OsCutToFolder(full);
    if (!OsPathToNative(full, native))
        return 0;
    size_t length = strlen(native);
    while (length > 1 && native[length - 1] == '/')
        native[--length] = 0;
    unsigned removed = 0;
    for (;;) {
        // Only real directories: a symbolic link is never followed.
        struct stat info;
        if (lstat(native, &info) || !S_ISDIR(info.st_mode))
            break;
        if (rmdir(native))
            break;
        if (!removed)
            removed = 1;
        if (!(flags & PATH_REMOVE_PARENTS))
            break;
        char* slash = strrchr(native, '/');
        if (!slash || slash == native)
            break;
        while (slash > native && slash[-1] == '/')
            --slash;
        *slash = 0;
    }
    return removed;
}

namespace {

struct OsFoundEntry {
    std::string name;
    uint32_t kind;
    uint64_t bytes;
    uint64_t lastWrite;
    bool recurse;  // a real subfolder that the recursive search may enter
};

void OsFindIn(TArray<PathFoundFile>* results, const std::u16string& folder, const char16_t namePattern[],
              unsigned flags, bool recursive, unsigned* added) {
    char native[kNativeBytes];
    char nativePattern[kNativeBytes];
    if (!OsPathToNative(folder.empty() ? u"." : folder.c_str(), native) ||
        !OsPathToNative(namePattern, nativePattern))
        return;
    DIR* dir = opendir(native);
    if (!dir) {
        if (errno != ENOENT && errno != ENOTDIR)
            LogWrite(LOG_ERROR, u"PathFindFiles(%s) failed %#x", folder.c_str(), unsigned(errno));
        return;
    }
    std::vector<OsFoundEntry> entries;
    // Each entry is looked up relative to the open folder (no walk of the
    // whole path per entry), and followed with a second lookup only when it
    // is a link.
    const int folderFd = dirfd(dir);
    while (dirent* entry = readdir(dir)) {
        const char* name = entry->d_name;
        if (!strcmp(name, ".") || !strcmp(name, ".."))
            continue;
        struct stat linkInfo;
        if (fstatat(folderFd, name, &linkInfo, AT_SYMLINK_NOFOLLOW))
            continue;
        struct stat info = linkInfo;
        if (S_ISLNK(linkInfo.st_mode) && fstatat(folderFd, name, &info, 0))
            info = linkInfo;  // a dangling link is listed as what it is
        OsFoundEntry found;
        found.name = name;
        found.kind = S_ISDIR(info.st_mode) ? PATH_FIND_DIRS : PATH_FIND_FILES;
        if (name[0] == '.')
            found.kind |= PATH_FIND_HIDDEN;
        if (!S_ISDIR(info.st_mode) && !S_ISREG(info.st_mode))
            found.kind |= PATH_FIND_SYSTEM;
        found.bytes = S_ISREG(info.st_mode) ? uint64_t(info.st_size) : 0;
        found.lastWrite = kUnixEpochFileTime + uint64_t(int64_t(info.st_mtim.tv_sec)) * 10000000u +
                          uint64_t(info.st_mtim.tv_nsec) / 100u;
        found.recurse = S_ISDIR(linkInfo.st_mode);
        entries.push_back(std::move(found));
    }
    closedir(dir);
    std::sort(entries.begin(), entries.end(),
              [](const OsFoundEntry& a, const OsFoundEntry& b) { return a.name < b.name; });

    auto allowed = [flags](uint32_t kind) {
        return (!(kind & PATH_FIND_HIDDEN) || (flags & PATH_FIND_HIDDEN)) &&
               (!(kind & PATH_FIND_SYSTEM) || (flags & PATH_FIND_SYSTEM));
    };
    for (const OsFoundEntry& entry : entries) {
        if (!(entry.kind & flags & (PATH_FIND_FILES | PATH_FIND_DIRS)) || !allowed(entry.kind))
            continue;
        if (fnmatch(nativePattern, entry.name.c_str(), 0))
            continue;
        char16_t name[kWideChars];
        PathFoundFile record;
        if (!OsPathFromNative(name, kWideChars, entry.name.c_str(), false) ||
            !PathMake(record.path, MAX_PATH, nullptr, folder.c_str(), name, nullptr)) {
            LogWrite(LOG_ERROR, "PathFindFiles: path too long in %s", native);
            continue;
        }
        record.kind = entry.kind;
        record.bytes = entry.bytes;
        record.lastWrite = entry.lastWrite;
        results->Add(record);
        ++*added;
    }
    if (!recursive)
        return;
    for (const OsFoundEntry& entry : entries) {
        if (!entry.recurse || !allowed(entry.kind))
            continue;
        char16_t name[kWideChars];
        if (!OsPathFromNative(name, kWideChars, entry.name.c_str(), false))
            continue;
        std::u16string subfolder = folder;
        if (!subfolder.empty() && !PathIsSlash(subfolder.back()))
            subfolder += u'/';
        subfolder += name;
        OsFindIn(results, subfolder, namePattern, flags, true, added);
    }
}

}  // namespace

unsigned PathFindFiles(TArray<PathFoundFile>* results, const char16_t pattern[], unsigned flags) {
    ASSERTMSG(results, "results");
    ASSERTMSG(pattern, "pattern");
    if (results->Chunk() < 64)
        results->SetChunk(64);
    const char16_t* namePart = PathGetFileName(pattern);
    std::u16string folder(pattern, size_t(namePart - pattern));
    bool recursive = (flags & PATH_FIND_RECURSE) || StrStr(pattern, u"**");
    unsigned added = 0;
    OsFindIn(results, folder, namePart, flags, recursive, &added);
    return added;
}

uint64_t OsGetDiskFreeSpace(const char16_t path[]) {
    ASSERTMSG(path, "path");
    char native[kNativeBytes];
    if (!OsPathToNative(path, native))
        return 0;
    struct statvfs info;
    if (statvfs(native, &info)) {
        // A path that does not exist yet: ask about its folder.
        char16_t folder[kWideChars];
        StrCopy(folder, path, kWideChars);
        OsCutToFolder(folder);
        if (!*folder || !OsPathToNative(folder, native) || statvfs(native, &info))
            return 0;
    }
    return uint64_t(info.f_bavail) * uint64_t(info.f_frsize);
}

namespace {

// The captured command line; replaced once a secret in it was wiped.
char16_t* s_capturedLine;
// The arguments with the wiped values as the marker, once a value was wiped
// (the system's copy then no longer holds them one by one).
std::vector<std::string> s_shownArgs;

// The process's arguments as the system shows them; raw gets the bytes.
// Read without stdio, whose buffer would keep a copy, and built in place:
// a short argument held in a temporary string would stay on the stack.
std::vector<std::string> OsReadProcessArgs(std::string* raw) {
    std::vector<std::string> args;
    const int fd = open("/proc/self/cmdline", O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        char buffer[4096];
        ssize_t n;
        while ((n = read(fd, buffer, sizeof(buffer))) > 0) {
            if (raw->size() + size_t(n) > raw->capacity()) {
                // Growing would free the old block with its copy.
                std::string bigger;
                bigger.reserve(2 * (raw->size() + size_t(n)));
                bigger.append(*raw);
                OsWipeMemory(raw->data(), raw->size());
                raw->swap(bigger);
            }
            raw->append(buffer, size_t(n));
        }
        OsWipeMemory(buffer, sizeof(buffer));
        close(fd);
    }
    size_t count = 0;
    for (char c : *raw)
        count += c == 0;
    args.reserve(count + 1);
    size_t start = 0;
    while (start < raw->size()) {
        size_t end = raw->find('\0', start);
        if (end == std::string::npos)
            end = raw->size();
        args.emplace_back(*raw, start, end - start);
        start = end + 1;
    }
    return args;
}

// Arguments may hold secrets: their copies are wiped before they are freed.
void OsWipeArgs(std::vector<std::string>* args, std::string* raw) {
    for (std::string& arg : *args)
        OsWipeMemory(arg.data(), arg.size());
    OsWipeMemory(raw->data(), raw->size());
}

// The arguments joined into one line the command-line parser splits back
// into the same words, in UTF-16.
char16_t* OsWideCommandLine(const std::vector<std::string>& args) {
    std::string line = OsJoinArguments(args);
    size_t chars = StrConvertMeasure<char16_t>(line.c_str(), SIZE_MAX) + 1;
    auto* wide = static_cast<char16_t*>(MEM_ALLOC(chars * sizeof(char16_t), 0));
    StrAnsiToWide(wide, line.c_str(), unsigned(chars));
    OsWipeMemory(line.data(), line.size());
    return wide;
}

char16_t* OsBuildCommandLine() {
    std::string raw;
    std::vector<std::string> args = OsReadProcessArgs(&raw);
    char16_t* wide = OsWideCommandLine(args);
    OsWipeArgs(&args, &raw);
    return wide;
}

// Captured before the program's main runs.
const char16_t* const s_commandLine = OsGetCommandLine();

// Where the kernel keeps the argument strings it shows: the start and end
// addresses are fields 48 and 49 of /proc/self/stat. False when unknown.
bool OsArgumentArea(char** start, char** end) {
    FILE* file = fopen("/proc/self/stat", "rbe");
    if (!file)
        return false;
    char stat[4096];
    const size_t n = fread(stat, 1, sizeof(stat) - 1, file);
    fclose(file);
    stat[n] = 0;
    // The program's name (field 2) may hold blanks and parentheses: fields
    // count on from after its last closing parenthesis.
    const char* at = strrchr(stat, ')');
    if (!at)
        return false;
    unsigned long long values[2] = {};
    unsigned field = 2;
    for (const char* p = at + 1; *p && field < 49;) {
        while (*p == ' ')
            ++p;
        if (!*p)
            break;
        ++field;
        char* next = nullptr;
        const unsigned long long value = strtoull(p, &next, 10);
        if (field == 48 || field == 49)
            values[field - 48] = value;
        while (*next && *next != ' ')
            ++next;
        p = next;
    }
    if (field < 49 || !values[0] || values[1] <= values[0])
        return false;
    *start = reinterpret_cast<char*>(uintptr_t(values[0]));
    *end = reinterpret_cast<char*>(uintptr_t(values[1]));
    return true;
}

}  // namespace

const char16_t* OsGetCommandLine() {
    static const bool s_built = (s_capturedLine = OsBuildCommandLine(), true);
    (void)s_built;
    (void)s_commandLine;
    return s_capturedLine;
}

void OsWipeOptionValue(const char name[]) {
    OsGetCommandLine();
    std::string raw;
    std::vector<std::string> args = OsReadProcessArgs(&raw);
    const std::vector<OsArgValue> values = OsFindOptionValues(args, name);
    if (values.empty()) {
        OsWipeArgs(&args, &raw);
        return;
    }
    // The system's own copy is written only where it holds exactly what the
    // system showed, so nothing else of the process is ever touched.
    char* start = nullptr;
    char* end = nullptr;
    const bool area = OsArgumentArea(&start, &end) && size_t(end - start) >= raw.size() &&
                      !memcmp(start, raw.data(), raw.size());
    if (!area)
        LogWrite(LOG_ERROR, "Command line: the argument memory was not found; the %s value stays readable there",
                 name);
    // Each value becomes the fixed marker, whatever its length: overwritten
    // in place first, so that the freed text holds no copy.
    for (const OsArgValue& value : values) {
        std::string& arg = args[value.index];
        std::fill(arg.begin() + ptrdiff_t(value.offset), arg.end(), '*');
        arg.resize(value.offset);
        arg += OS_WIPED_VALUE_MARKER;
    }
    if (area) {
        // The arguments as one line of blank-separated words, ended early
        // by a zero, and the area's last byte made non-zero: the kernel then
        // shows the area as a retitled process's (up to the first zero), so
        // its size no longer tells the value's length.
        std::string shown;
        for (size_t i = 0; i < args.size(); ++i)
            shown += (i ? " " : "") + args[i];
        const size_t room = size_t(end - start);
        if (shown.size() + 2 > room)
            shown.resize(room - 2);
        memcpy(start, shown.data(), shown.size());
        memset(start + shown.size(), 0, room - shown.size());
        end[-1] = ' ';
        OsWipeMemory(shown.data(), shown.size());
    }
    s_shownArgs = args;
    // The captured line again from the wiped arguments; the old one leaves
    // memory before it is freed.
    char16_t* old = s_capturedLine;
    s_capturedLine = OsWideCommandLine(args);
    OsWipeMemory(old, StrLen(old) * sizeof(char16_t));
    MemFree(old);
    OsWipeArgs(&args, &raw);
}

std::vector<std::string> OsProcessArgs() {
    if (!s_shownArgs.empty())
        return s_shownArgs;
    std::string raw;
    std::vector<std::string> args = OsReadProcessArgs(&raw);
    OsWipeMemory(raw.data(), raw.size());
    return args;
}

void OsFormatError(int code, unsigned chars, char16_t dest[]) {
    ASSERTMSG(chars, "chars");
    char buffer[512];
    const char* text = strerror_r(code, buffer, sizeof(buffer));
    StrAnsiToWide(dest, text, chars);
    for (char16_t* p = dest; *p; ++p) {
        if (*p == u'\r' || *p == u'\n')
            *p = u' ';
    }
}

unsigned PathWriteFileReplacing(const char16_t path[], const void* bytes, unsigned count, bool replace) {
    ASSERTMSG(path, "path");
    char native[kNativeBytes];
    if (!OsPathToNative(path, native))
        return 0;
    // A name of its own beside the target (same folder, so the rename stays
    // on one file system); O_EXCL never opens what another made.
    static unsigned s_serial = 0;
    std::string temp;
    int fd = -1;
    for (unsigned attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        // A short hidden name, so a target name near the file system's
        // limit still has room for it.
        const char* slash = strrchr(native, '/');
        const std::string folder(native, slash ? size_t(slash - native + 1) : 0);
        temp = folder + ".~" + std::to_string(getpid()) + "-" + std::to_string(s_serial++);
        fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno != EEXIST)
            return 0;
    }
    if (fd < 0)
        return 0;
    const char* at = static_cast<const char*>(bytes);
    size_t left = count;
    bool ok = true;
    while (ok && left) {
        ssize_t written = write(fd, at, left);
        if (written < 0 && errno == EINTR)
            continue;
        ok = written > 0;
        if (ok) {
            at += written;
            left -= size_t(written);
        }
    }
    ok = ok && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (ok)
        ok = replace ? rename(temp.c_str(), native) == 0 : link(temp.c_str(), native) == 0;
    if (!ok || !replace)
        unlink(temp.c_str());
    return ok ? 1 : 0;
}

unsigned PathIsWithin(const char16_t root[], const char16_t path[]) {
    ASSERTMSG(root, "root");
    ASSERTMSG(path, "path");
    char nativeRoot[kNativeBytes];
    char native[kNativeBytes];
    if (!OsPathToNative(root, nativeRoot) || !OsPathToNative(path, native))
        return 0;
    // ".." below a folder not made yet would climb once it is made.
    const size_t length = strlen(native);
    if (strstr(native, "/../") || (length >= 3 && !strcmp(native + length - 3, "/..")))
        return 0;
    char* resolvedRoot = realpath(nativeRoot, nullptr);
    if (!resolvedRoot)
        return 0;
    // The deepest folder that exists: the path's own folder or a parent.
    std::string folder = native;
    char* resolved = nullptr;
    for (;;) {
        size_t slash = folder.find_last_of('/');
        if (slash == std::string::npos)
            break;
        folder.resize(slash ? slash : 1);
        resolved = realpath(folder.c_str(), nullptr);
        if (resolved || slash == 0)
            break;
    }
    bool within = false;
    if (resolved) {
        const size_t n = strlen(resolvedRoot);
        within = !strncmp(resolved, resolvedRoot, n) &&
                 (resolved[n] == 0 || resolved[n] == '/' || (n == 1 && resolvedRoot[0] == '/'));
    }
    free(resolved);
    free(resolvedRoot);
    return within ? 1 : 0;
}
