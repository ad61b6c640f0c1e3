// The archive library loader.
#include "Game/Net/Platform/GcDllLoader.h"

#include "Base/Os/OsPath.h"
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Program.h"
#include "Base/Rtl/Str.h"
#include "Base/Rtl/TArray.h"
#include "Game/Download/DnPublisherKey.h"

#include <cstring>
#include <vector>

namespace {

// Shared by both writers below and by DeleteLeftovers, which recognises abandoned copies by it.
constexpr char16_t kTempPrefix[] = u"HmA";
// An empty string means that no override is set.
char16_t s_folderOverride[MAX_PATH];

// The archive file's whole content; false when it is missing or unreadable.
bool ReadArchiveFile(uint32_t fileId, std::vector<uint8_t>* content) {
    uint32_t error = 0;
    HFile file = FileOpenId(fileId, FILE_OPEN_READ, &error);
    if (!file)
        return false;
    uint32_t bytes = 0;
    const void* data = FileLockData(file, &bytes);
    // Copied because the locked data is given back just below, while the callers keep using the
    // content.
    if (data)
        content->assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + bytes);
    if (data)
        FileUnlockData(file, data);
    HandleClose(HandleRecOf(file));
    // An empty file counts as unreadable, so content has at least one byte when the result is
    // true.
    return data && bytes;
}

// False also when the file cannot be opened or locked, which makes the callers write it again.
bool SameFile(const char16_t path[], const uint8_t* data, size_t bytes) {
    if (!PathFileExists(path))
        return false;
    uint32_t error = 0;
    HFile file = FileOpen(path, FILE_OPEN_READ, &error);
    if (!file)
        return false;
    uint32_t have = 0;
    const void* existing = FileLockData(file, &have);
    // The lengths are compared first, so memcmp never reads past the end of the shorter one.
    bool same = existing && have == bytes && !memcmp(existing, data, bytes);
    if (existing)
        FileUnlockData(file, existing);
    HandleClose(HandleRecOf(file));
    return same;
}

// Temporary copies an earlier run left when it ended mid-write.
void DeleteLeftovers(const char16_t folder[]) {
    char16_t pattern[MAX_PATH];
    // The folder must end in a separator, since the prefix is joined directly: "lib/" gives
    // "lib/HmA*".
    StrPrintf(pattern, MAX_PATH, u"%s%s*", folder, kTempPrefix);
    TArray<PathFoundFile> found;
    PathFindFiles(&found, pattern, PATH_FIND_FILES | PATH_FIND_HIDDEN);
    for (unsigned i = 0; i < found.Count(); ++i)
        PathDeleteFile(found[i].path);
}

}  // namespace

// Leaves an empty string when there is no cache folder; GcDllExtract turns that into error 1.
void GcDllGetFolder(char16_t folder[], unsigned chars) {
    if (s_folderOverride[0]) {
        StrCopy(folder, s_folderOverride, chars);
        return;
    }
    char16_t cache[MAX_PATH];
    if (!PathGetCacheDir(cache, MAX_PATH)) {
        folder[0] = 0;
        return;
    }
    StrPrintf(folder, chars, u"%s%s/lib/", cache, ProgramGetName());
}

// Null clears the override and brings the cache folder back.
void GcDllSetFolderForTest(const char16_t folder[]) {
    StrCopy(s_folderOverride, folder ? folder : u"", MAX_PATH);
}

// The order matters: content is read and verified before anything is written under the library's
// name. *error tells the failures apart, staying 0 for a missing file or a refused signature and
// becoming 1 when the folder or the file cannot be written.
bool GcDllExtract(uint32_t fileId, const char16_t libraryName[], char16_t path[], unsigned pathChars,
                  int32_t* error) {
    *error = 0;
    char16_t folder[MAX_PATH];
    GcDllGetFolder(folder, MAX_PATH);
    if (!folder[0] || PathCreateDirectory(folder, PATH_CREATE_ALL_LEVELS) == PATH_CREATE_FAILED) {
        *error = 1;
        LogWrite(LOG_ERROR, "Dll folder unavailable");
        return false;
    }
    DeleteLeftovers(folder);

    std::vector<uint8_t> content;
    if (!ReadArchiveFile(fileId, &content))
        return false;
    char name[MAX_PATH];
    StrToUtf8(name, libraryName, sizeof(name));
    // The name is verified together with the bytes, so a file signed under another name is
    // refused. The result is the length of the library without its signature; only that many bytes
    // are compared and written below.
    size_t codeBytes = DnVerifySignedFile(name, content.data(), content.size());
    if (!codeBytes)
        return false;

    char16_t target[MAX_PATH];
    PathMake(target, MAX_PATH, nullptr, folder, libraryName, nullptr);
    // Set before the comparison so that the caller gets the path for an unchanged file too.
    StrCopy(path, target, pathChars);
    if (SameFile(target, content.data(), codeBytes))
        return true;
    if (!OsFileWritePrivate(target, kTempPrefix, content.data(), codeBytes)) {
        *error = 1;
        LogWrite(LOG_ERROR, "Dll %s load fail", name);
        return false;
    }
    return true;
}

OsLibrary GcLoadArchiveLibrary(uint32_t fileId, const char16_t libraryName[], int32_t* error) {
    char16_t path[MAX_PATH];
    if (!GcDllExtract(fileId, libraryName, path, MAX_PATH, error))
        return nullptr;
    // Receives the loader's explanation, which goes to the log only; *error stays 0 when loading
    // fails.
    char16_t reason[256];
    OsLibrary library = OsLibraryLoad(path, reason, 256);
    if (!library)
        LogWrite(LOG_ERROR, u"Failed to load '%s' err=%s", path, reason);
    return library;
}

// Writes the archive file's content whole, with no signature part cut off. A missing archive file
// or a failed write is not reported to the caller.
void GcWriteLicenceNotices(const char16_t folder[]) {
    std::vector<uint8_t> content;
    if (!ReadArchiveFile(GC_LICENCE_NOTICES_FILE_ID, &content))
        return;
    char16_t path[MAX_PATH];
    PathMake(path, MAX_PATH, nullptr, folder, u"THIRD-PARTY-LICENSES.md", nullptr);
    if (SameFile(path, content.data(), content.size()))
        return;
    OsFileWritePrivate(path, kTempPrefix, content.data(), content.size());
}
