// Handles to archive streams and archives, and the archive search order.
#include "Base/Rtl/Exe/File.h"

#include "Base/Os/Err.h"
#include "Base/Os/OsPath.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Exe/ExeFileDisk.h"
#include "Base/Rtl/Exe/FileOpenList.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Mem.h"
#include "Base/Rtl/TArray.h"
#include "Base/Rtl/TextFile.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace {

constexpr uint32_t FILE_KEY = HandleKey("file");

// The object behind both handle types. An HArchive has only m_archive and flags set, a stream's
// HFile has m_archive with its id and stream, and a disk file's HFile has m_standalone instead.
// The object owns one reference to whichever it holds and gives it back on destruction, by which
// time each lock must have been released.
class CFileObject : public CHandleObject {
public:
    ~CFileObject() override {
        ASSERT(!m_lockCount);
        if (m_listed)
            FileOpenListRemove(m_openSlot);
        if (m_archive)
            ExeFileArchiveRelease(m_archive);
        if (m_standalone)
            ExeFileDiskRelease(m_standalone);
    }
    ExeFileArchive* m_archive = nullptr;
    ExeFileDisk* m_standalone = nullptr;
    uint32_t m_fileId = 0;
    uint8_t m_stream = 0;
    uint32_t m_flags = 0;
    // Counts raw data locks and unreleased FileReadText results together; while it is above zero
    // the content must not be replaced.
    uint32_t m_lockCount = 0;
    bool m_listed = false;  // an archive stream, in the crash reports' open-file list
    int m_openSlot = -1;
    // For a stream, set once m_shared has been filled, so later locks skip the read; FileWrite
    // clears it to force a new one.
    bool m_loaded = false;
    std::vector<uint8_t> m_content;                          // a disk file's content and two zero bytes
    ExeFileSharedContent m_shared;                           // a stream's, shared with its other readers
    ExeFileLoadRef m_load;                                   // a stream's content while it loads
    std::vector<std::unique_ptr<TArray<char16_t>>> m_texts;  // FileReadText results not yet released
};

// Guards s_default and s_secondary. It is not recursive, and ArchiveOf takes it for a null handle,
// so ArchiveOf(nullptr) must not be called while holding it.
std::mutex s_registryLock;
ExeFileArchive* s_default = nullptr;
// Each element holds its own reference, so an archive added twice is released twice. Opening a
// stream and testing for one go through this list from the back, so the archive added last is
// asked first.
std::vector<ExeFileArchive*> s_secondary;

CFileObject* Lookup(HandleRec* rec, const char* typeName) {
    auto* object = static_cast<CFileObject*>(HandleLookup(rec, FILE_KEY));
    ASSERT(object);
    // Both handle types share FILE_KEY, so the type name is what tells an HArchive from an HFile.
    // The pointer comparison is a shortcut; equal literals need not share an address, hence the
    // strcmp.
    ASSERT(rec->typeName == typeName || !strcmp(rec->typeName, typeName));
    return object;
}

const std::vector<uint8_t>& Content(const CFileObject* object) {
    return object->m_shared ? *object->m_shared : object->m_content;
}

CFileObject* FileOf(HFile file) {
    return Lookup(HandleRecOf(file), "HFile");
}

// A null handle means the default archive, which must then be set. The result carries no reference
// of its own, so a caller that keeps it has to add one.
ExeFileArchive* ArchiveOf(HArchive archive) {
    if (archive)
        return Lookup(HandleRecOf(archive), "HArchive")->m_archive;
    std::lock_guard<std::mutex> hold(s_registryLock);
    ASSERT(s_default);
    return s_default;
}

HFile MakeFile(ExeFileArchive* archive, uint32_t fileId, uint8_t stream, uint32_t flags) {
    auto* object = new CFileObject;
    // The file's own reference lets it outlive the archive's handle and its place in the search
    // lists.
    ExeFileArchiveAddRef(archive);
    object->m_archive = archive;
    object->m_fileId = fileId;
    object->m_stream = stream;
    object->m_flags = flags;
    object->m_openSlot = FileOpenListAdd(fileId, stream);
    object->m_listed = true;
    // A stream opened for reading loads in the background from now on.
    if ((flags & FILE_OPEN_READ) && !(flags & FILE_OPEN_WRITE))
        object->m_load = ExeFileLoadStart(archive, fileId, stream);
    return HandleFromRec<HFile>(HandleCreate(object, "HFile", FILE_KEY));
}

}  // namespace

HArchive FileOpenArchive(const char16_t path[], uint32_t flags, uint32_t* error, ExeArchiveProgress progress,
                         void* progressUser) {
    // The path must name a real file on disk, not a stream inside an archive.
    ASSERT(!ExtractArchiveFileId(path, nullptr));
    char16_t full[MAX_PATH];
    if (!PathGetFull(full, path, MAX_PATH)) {
        if (error)
            *error = FILE_ERROR_BAD_PATH;
        return nullptr;
    }
    ExeFileArchive* archive = ExeFileArchiveOpen(full, flags, error, progress, progressUser);
    if (!archive)
        return nullptr;
    auto* object = new CFileObject;
    // Takes over the reference that came with opening, so none is added here, unlike in MakeFile.
    object->m_archive = archive;
    // Reading is always granted, writing only if the archive turned out writable. FileOpenStream
    // checks its own flags against these.
    object->m_flags = flags | FILE_OPEN_READ | (ExeFileArchiveIsWritable(archive) ? FILE_OPEN_WRITE : 0);
    return HandleFromRec<HArchive>(HandleCreate(object, "HArchive", FILE_KEY));
}

void FileSetDefaultArchive(HArchive archive) {
    // Null is tested here because ArchiveOf would turn it into the current default, while in this
    // call it means to have no default at all.
    ExeFileArchive* store = archive ? ArchiveOf(archive) : nullptr;
    // The new reference is taken before the old one is dropped, so setting the same archive again
    // never brings its count to zero.
    if (store)
        ExeFileArchiveAddRef(store);
    std::lock_guard<std::mutex> hold(s_registryLock);
    if (s_default)
        ExeFileArchiveRelease(s_default);
    s_default = store;
}

void FileAddArchive(HArchive archive) {
    // Resolved before the lock below is taken, since a null handle makes ArchiveOf lock the same
    // mutex.
    ExeFileArchive* store = ArchiveOf(archive);
    ExeFileArchiveAddRef(store);
    std::lock_guard<std::mutex> hold(s_registryLock);
    s_secondary.push_back(store);
}

void FileClearArchives() {
    // Drops only the references of the search lists; files and archive handles still open keep
    // theirs.
    std::lock_guard<std::mutex> hold(s_registryLock);
    if (s_default)
        ExeFileArchiveRelease(s_default);
    s_default = nullptr;
    for (ExeFileArchive* store : s_secondary)
        ExeFileArchiveRelease(store);
    s_secondary.clear();
}

HFile FileOpenStream(HArchive archive, uint32_t fileId, uint8_t stream, uint32_t flags, uint32_t* error) {
    ASSERT(fileId);
    uint32_t localError;
    uint32_t& err = error ? *error : localError;
    err = 0;
    if (archive) {
        CFileObject* source = Lookup(HandleRecOf(archive), "HArchive");
        // A stream may not ask for more access than its archive handle has: FILE_OPEN_WRITE
        // through a handle without it leaves a bit set and trips the assertion.
        ASSERT(!(flags & (FILE_OPEN_READ | FILE_OPEN_WRITE) & ~source->m_flags));
    }
    std::vector<ExeFileArchive*> search;
    if (archive) {
        search.push_back(ArchiveOf(archive));
    } else {
        // The list is copied under the lock and searched after it, so the registry is not held
        // during the existence checks and the opening.
        std::lock_guard<std::mutex> hold(s_registryLock);
        if (s_default)
            search.push_back(s_default);
        // Added archives serve reads only. With no default set, a write finds an empty list and
        // fails even if there are added ones.
        if (!(flags & FILE_OPEN_WRITE))
            search.insert(search.end(), s_secondary.rbegin(), s_secondary.rend());
    }
    if (search.empty()) {
        // A file-id path can come from outside (a link, a setting) before an
        // archive is open or after it closed.
        LogWrite(LOG_ERROR, "File %u stream %u: no archive to %s it", fileId, unsigned(stream),
                 (flags & FILE_OPEN_WRITE) ? "write" : "read");
        err = FILE_ERROR_NOT_FOUND;
        return nullptr;
    }
    // A write does not require the stream to exist; it goes to the given archive or the default. A
    // read takes the first archive that has the stream.
    if (flags & FILE_OPEN_WRITE)
        return MakeFile(search[0], fileId, stream, flags);
    for (ExeFileArchive* store : search)
        if (ExeFileExists(store, fileId, stream))
            return MakeFile(store, fileId, stream, flags);
    err = FILE_ERROR_NOT_FOUND;
    return nullptr;
}

HFile FileOpenId(uint32_t fileId, uint32_t flags, uint32_t* error) {
    return FileOpenStream(nullptr, fileId, 0, flags, error);
}

HFile FileOpen(const char16_t path[], uint32_t flags, uint32_t* error) {
    ASSERT(path);
    uint8_t stream;
    // A path that yields a non-zero id names an archive stream and goes through the search order;
    // zero means an ordinary disk path.
    uint32_t fileId = ExtractArchiveFileId(path, &stream);
    if (fileId)
        return FileOpenStream(nullptr, fileId, stream, flags, error);
    // One full path per file, so that the open-file table sees every name of it.
    char16_t full[MAX_PATH];
    if (!PathGetFull(full, path, MAX_PATH)) {
        if (error)
            *error = FILE_ERROR_BAD_PATH;
        return nullptr;
    }
    ExeFileDisk* disk = ExeFileDiskOpen(full, flags, error);
    if (!disk)
        return nullptr;
    auto* object = new CFileObject;
    object->m_standalone = disk;
    object->m_flags = flags;
    return HandleFromRec<HFile>(HandleCreate(object, "HFile", FILE_KEY));
}

// Returns the content and its length without the two zero bytes kept behind it. Each call needs a
// matching FileUnlockData. A disk file is fetched again whenever no lock is held, while a stream
// is read once and kept until FileWrite discards it.
const void* FileLockData(HFile file, uint32_t* bytes) {
    ASSERT(bytes);
    CFileObject* object = FileOf(file);
    ASSERT(object->m_flags & FILE_OPEN_READ);
    if (object->m_standalone) {
        // Refreshed only while no earlier result is held, which must stay valid.
        if (object->m_lockCount) {
            ++object->m_lockCount;
            *bytes = uint32_t(object->m_content.size() - 2);
            return object->m_content.data();
        }
        const uint8_t* data = ExeFileDiskLockData(object->m_standalone, bytes);
        object->m_content.assign(data, data + *bytes);
        // Two zero bytes end the content for readers of 8-bit or 16-bit text. A 3-byte file is
        // held as 5 bytes and reported as 3; an empty one still gives a non-null pointer with
        // length 0.
        object->m_content.push_back(0);
        object->m_content.push_back(0);
        object->m_loaded = true;
    } else if (!object->m_loaded) {
        // Finishes the background load started by MakeFile if there is one. A stream also opened
        // for writing, or written since, has none and is read here.
        if (object->m_load)
            ExeFileLoadFinish(object->m_load, &object->m_shared);
        else
            ExeFileReadShared(object->m_archive, object->m_fileId, object->m_stream, &object->m_shared);
        object->m_load.reset();
        object->m_loaded = true;
    }
    ++object->m_lockCount;
    // The shared content of a stream must carry the same two extra bytes, as the length is taken
    // the same way for both kinds.
    const std::vector<uint8_t>& content = Content(object);
    *bytes = uint32_t(content.size() - 2);
    return content.data();
}

void FileUnlockData(HFile file, const void* data) {
    CFileObject* object = FileOf(file);
    ASSERT(object->m_flags & FILE_OPEN_READ);
    ASSERT(object->m_lockCount);
    // The pointer tells what is released: the content's own address gives back a data lock, and
    // any other must be a FileReadText result, which is freed here.
    if (data != Content(object).data()) {
        auto& texts = object->m_texts;
        auto text = std::find_if(texts.begin(), texts.end(), [&](const auto& t) { return t->Ptr() == data; });
        ASSERT(text != texts.end());
        texts.erase(text);
    }
    --object->m_lockCount;
}

bool FileIsReady(HFile file) {
    CFileObject* object = FileOf(file);
    ASSERT(object->m_flags & FILE_OPEN_READ);
    // Without a pending load the answer is true, so a disk file, or a stream open for writing too,
    // counts as ready although the next lock may still read it.
    return object->m_loaded || !object->m_load || ExeFileLoadIsDone(object->m_load);
}

const char16_t* FileReadText(HFile file, uint32_t* bytes) {
    ASSERT(bytes);
    uint32_t raw;
    const void* data = FileLockData(file, &raw);
    auto text = std::make_unique<TArray<char16_t>>();
    TextFileDecode(static_cast<const uint8_t*>(data), raw, text.get());
    // The decoded text is a separate copy, so the raw lock can go at once; the text then takes a
    // lock of its own below.
    FileUnlockData(file, data);
    *bytes = uint32_t(text->Bytes());
    // Added after the length was taken, so the terminator is not counted: two characters give 4
    // bytes and a zero behind them.
    text->Add(0);
    CFileObject* object = FileOf(file);
    // The list holds pointers to the arrays, so its growth does not move texts already handed out.
    object->m_texts.push_back(std::move(text));
    ++object->m_lockCount;
    return object->m_texts.back()->Ptr();
}

uint64_t FileGetTime(HFile file) {
    CFileObject* object = FileOf(file);
    // A stream has no time of its own here; it reports that of its whole archive.
    return object->m_standalone ? ExeFileDiskGetTime(object->m_standalone)
                                : ExeFileArchiveGetTime(object->m_archive);
}

bool FileWrite(HFile file, const void* buffer, uint32_t bytes) {
    ASSERT(buffer);
    CFileObject* object = FileOf(file);
    ASSERT(object->m_flags & FILE_OPEN_WRITE);
    // Writing drops the cached content, which would leave a held pointer dangling, so all data and
    // text locks must be released first.
    ASSERT(!object->m_lockCount);
    object->m_loaded = false;
    object->m_shared.reset();
    object->m_load.reset();
    if (object->m_standalone) {
        ExeFileDiskWrite(object->m_standalone, buffer, bytes, object->m_flags & FILE_OPEN_RESIZE);
        return true;
    }
    return ExeFileWrite(object->m_archive, object->m_fileId, object->m_stream, buffer, bytes, 0);
}

bool FileExistsId(HArchive archive, uint32_t fileId, uint8_t stream) {
    ASSERT(fileId);
    if (archive)
        return ExeFileExists(ArchiveOf(archive), fileId, stream);
    // Held over the whole search, so the archives cannot be released from the lists meanwhile. The
    // order matches that of FileOpenStream for reading.
    std::lock_guard<std::mutex> hold(s_registryLock);
    if (s_default && ExeFileExists(s_default, fileId, stream))
        return true;
    for (auto it = s_secondary.rbegin(); it != s_secondary.rend(); ++it)
        if (ExeFileExists(*it, fileId, stream))
            return true;
    return false;
}

bool FileExists(HArchive archive, const char16_t path[]) {
    ASSERT(path);
    uint8_t stream;
    uint32_t fileId = ExtractArchiveFileId(path, &stream);
    // Only paths that name an archive stream are accepted; disk paths trip the assertion.
    ASSERT(fileId);
    return FileExistsId(archive, fileId, stream);
}

bool FileDelete(HArchive archive, uint32_t fileId) {
    return ExeFileDelete(ArchiveOf(archive), fileId);
}

bool FileGetIdRange(HArchive archive, uint32_t fileId, uint32_t* lowestFileId, uint32_t* highestFileId) {
    ASSERT(lowestFileId && highestFileId);
    *lowestFileId = *highestFileId = 0;
    if (archive)
        return ExeFileGetIdRange(ArchiveOf(archive), fileId, lowestFileId, highestFileId);
    std::vector<ExeFileArchive*> search;
    {
        std::lock_guard<std::mutex> hold(s_registryLock);
        ASSERT(s_default);
        search.push_back(s_default);
        search.insert(search.end(), s_secondary.begin(), s_secondary.end());
    }
    // The first archive that reports a range ends the search; ranges of several archives are not
    // merged.
    for (ExeFileArchive* store : search)
        if (ExeFileGetIdRange(store, fileId, lowestFileId, highestFileId))
            return true;
    return false;
}

void FileSetAutoCommit(HArchive archive, bool on) {
    ExeFileSetAutoCommit(ArchiveOf(archive), on);
}

ExeFileArchive* FileGetStore(HArchive archive) {
    return ArchiveOf(archive);
}

bool FileDeletePath(const char16_t path[], uint32_t* error) {
    ASSERT(path);
    uint32_t localError;
    uint32_t& err = error ? *error : localError;
    err = 0;
    if (uint32_t fileId = FileIdFromPath(path)) {
        bool hasDefault;
        {
            // The lock ends with this block because FileDelete takes it again through ArchiveOf.
            // The check turns a missing default into an error where ArchiveOf would assert.
            std::lock_guard<std::mutex> hold(s_registryLock);
            hasDefault = s_default != nullptr;
        }
        if (!hasDefault) {
            LogWrite(LOG_ERROR, "File %u: no archive to delete it from", fileId);
            err = FILE_ERROR_NOT_FOUND;
            return false;
        }
        if (FileDelete(nullptr, fileId))
            return true;
        err = FILE_ERROR_NOT_FOUND;
        return false;
    }
    char16_t full[MAX_PATH];
    if (!PathGetFull(full, path, MAX_PATH)) {
        err = FILE_ERROR_BAD_PATH;
        return false;
    }
    return ExeFileDiskDelete(full, &err);
}

// Hooked up by the initializer of s_fatalNotifyAdded. It takes no lock of this file, so a thread
// that fails while holding s_registryLock does not block here on it.
void FileNotifyFatalError() {
    MemSetFailing();
}

namespace {
// Every crash report tells the file layer first.
[[maybe_unused]] const bool s_fatalNotifyAdded = (ErrAddFatalNotify(FileNotifyFatalError), true);
}  // namespace
