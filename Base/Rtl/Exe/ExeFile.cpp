// The archive file manager: archive disk files opened once per path, the
// container driven under the file layer's lock, compress-on-write with the
// stream trailer and CRC-checked whole-stream reads.
#include "Base/Rtl/Exe/ExeFile.h"

#include "Base/Compress/CmpApi.h"
#include "Base/Os/Io.h"
#include "Base/Os/IoFile.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Crc.h"
#include "Base/Rtl/Exe/ExeArchiveInt.h"
#include "Base/Rtl/Exe/ExeFileDisk.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"

#include <fcntl.h>
#include <stdio.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>

struct ExeFileArchive {
    std::u16string path;
    IoFile* file = nullptr;
    ExeArchive* archive = nullptr;
    uint32_t refs = 1;
    uint32_t flags = 0;
    bool modified = false;
    uint32_t ioCount = 0;  // flushes and markers in flight
    uint32_t writesInFlight = 0;  // asynchronous writes issued and not yet reported
    uint64_t time = 0;     // the disk file's last-write time at open
    uint64_t changes = 0;  // writes, deletes and links so far
    // The stored bytes ExeFileWrite hands the container: written from as
    // they are, and owned by that write until it completes.
    uint8_t* activeData = nullptr;
    // Expanded contents by unique stream id, shared by every reader until
    // the stream changes. The references are weak: a content lives while a
    // reader holds it.
    std::unordered_map<uint32_t, std::weak_ptr<const std::vector<uint8_t>>> shared;
    size_t sharedSweepAt = 64;  // table size at which expired entries are dropped
};

namespace {

// The file layer's lock: it guards every archive manager and container.
std::mutex s_lock;
std::condition_variable s_changed;
// Bytes of stream reads and writes issued and not yet completed (those of a
// synchronous read only while a throttle is set), and the level at which
// new ones wait (0: never). Both change under the lock, but a synchronous
// read takes its bytes off without it.
std::atomic<uint64_t> s_pendingIo{0};
std::atomic<uint32_t> s_throttle{0};
std::map<std::u16string, ExeFileArchive*>& OpenFiles() {
    static auto* files = new std::map<std::u16string, ExeFileArchive*>;
    return *files;
}

enum : uintptr_t { VALUE_CONTAINER = 0, VALUE_OWNED_WRITE = 1 };

void LoadCompleted(ExeFileArchive* m, const IoFileRecord* record);

void Notify(IoFile*, uint32_t code, const IoFileRecord* record, uintptr_t* user) {
    auto* m = reinterpret_cast<ExeFileArchive*>(*user);
    if (code == NOTIFY_FILE_READ) {
        LoadCompleted(m, record);
        return;
    }
    std::lock_guard<std::mutex> hold(s_lock);
    if (code == NOTIFY_FILE_WRITE) {
        delete[] static_cast<uint8_t*>(record->buffer);
        s_pendingIo -= record->bytes;
        ASSERT(m->writesInFlight);
        --m->writesInFlight;
    } else {
        ASSERT(m->ioCount);
        if (m->archive)
            ExeArchiveNotify(m->archive, code, record->error != 0);
        --m->ioCount;
    }
    s_changed.notify_all();
}

}  // namespace

struct ExeFileLoad {
    ExeFileArchive* m = nullptr;
    uint32_t fileId = 0;
    uint8_t stream = 0;
    uint32_t uniqueStreamId = 0;
    uint32_t crc = 0;
    uint16_t extra = 0;
    uint64_t changesAt = 0;
    bool done = false;  // under s_lock
    bool good = false;
    std::shared_ptr<std::vector<uint8_t>> data;
    ExeFileSharedContent content;
    uint32_t ioId = 0;        // the read's, while it is in flight
    uint32_t readBytes = 0;   // the read's, until published
    ExeFileLoadRef inFlight;  // the read's own reference
};

namespace {

// Publishes a load whose read completed, under the lock: shares its content
// with other readers unless the stream changed meanwhile.
void LoadPublish(ExeFileLoad* load) {
    ExeFileArchive* m = load->m;
    s_pendingIo -= load->readBytes;
    ASSERT(m->ioCount);
    --m->ioCount;
    if (load->good) {
        ExeFileSharedContent& content = load->content;
        auto found = m->shared.find(load->uniqueStreamId);
        if (found != m->shared.end())
            content = found->second.lock();
        if (!content) {
            content = load->data;
            if (m->changes == load->changesAt)
                m->shared[load->uniqueStreamId] = content;
        }
    }
    load->data.reset();
    load->done = true;
    s_changed.notify_all();
}

void LoadPublishLater(void* argument) {
    auto* load = static_cast<ExeFileLoad*>(argument);
    ExeFileLoadRef self;
    std::lock_guard<std::mutex> hold(s_lock);
    LoadPublish(load);
    self.swap(load->inFlight);
}

// A load's read completed, reported on the thread that ran it (an I/O
// thread, or one that ran it queued) or on a worker: checks and expands it
// without the lock. It may not wait for the lock here, where the I/O thread
// that a holder of the lock may be waiting for could be the one running
// it: when the lock is busy, a worker publishes it.
void LoadCompleted(ExeFileArchive*, const IoFileRecord* record) {
    auto* load = reinterpret_cast<ExeFileLoad*>(record->value);
    const uint32_t bytes = record->bytes;
    std::vector<uint8_t>& data = *load->data;
    bool good = !record->error && CrcCalc(0, data.data(), bytes) == load->crc;
    if (good && load->extra) {
        std::vector<uint8_t> stored;
        stored.swap(data);
        good = ExeFileExpand(stored.data(), uint32_t(stored.size()), load->extra, &data);
    }
    if (good) {
        data.push_back(0);
        data.push_back(0);
    }
    load->good = good;
    load->readBytes = bytes;
    std::unique_lock<std::mutex> hold(s_lock, std::try_to_lock);
    if (!hold.owns_lock()) {
        IoPostCallback(LoadPublishLater, load);
        return;
    }
    ExeFileLoadRef self;
    LoadPublish(load);
    self.swap(load->inFlight);
    hold.unlock();
}

bool ReadSync(void* user, uint64_t offset, void* data, uint32_t bytes) {
    auto* m = static_cast<ExeFileArchive*>(user);
    return IoFileRead(m->file, offset, data, bytes, IO_FILE_RW_SYNC, 0) != 0;
}

bool WriteSync(void* user, uint64_t offset, const void* data, uint32_t bytes) {
    auto* m = static_cast<ExeFileArchive*>(user);
    return IoFileWrite(m->file, offset, data, bytes, IO_FILE_RW_SYNC, 0) != 0;
}

void WriteAsync(void* user, uint64_t offset, const void* data, uint32_t bytes) {
    auto* m = static_cast<ExeFileArchive*>(user);
    uint8_t* copy;
    if (data == m->activeData) {
        copy = m->activeData;
        m->activeData = nullptr;
    } else {
        copy = new uint8_t[bytes];
        memcpy(copy, data, bytes);
    }
    s_pendingIo += bytes;
    ++m->writesInFlight;
    IoFileWrite(m->file, offset, copy, bytes, IO_FILE_RW_NOTIFY, VALUE_OWNED_WRITE);
}

void Flush(void* user) {
    auto* m = static_cast<ExeFileArchive*>(user);
    ++m->ioCount;
    IoFileFlush(m->file, IO_FILE_DONT_TRUNCATE, true, VALUE_CONTAINER);
}

void NotifyAfter(void* user) {
    auto* m = static_cast<ExeFileArchive*>(user);
    ++m->ioCount;
    IoFileNotifyAfter(m->file, true, VALUE_CONTAINER);
}

ExeArchiveIo MakeIo(ExeFileArchive* m, bool writable) {
    ExeArchiveIo io{};
    io.user = m;
    io.readSync = ReadSync;
    if (writable) {
        io.writeSync = WriteSync;
        io.writeAsync = WriteAsync;
        io.flush = Flush;
        io.notifyAfter = NotifyAfter;
    }
    return io;
}

std::string Native(const std::u16string& path) {
    std::string out(StrUtf8Bytes(path.c_str()) + 1, '\0');
    StrToUtf8(out.data(), path.c_str(), unsigned(out.size()));
    out.resize(strlen(out.c_str()));
    return out;
}

// Renames a damaged archive to "<path>.bad", or "<path>.bad.N" with the
// lowest N free when earlier damaged copies are kept there already.
bool MoveAside(const std::string& from) {
    for (unsigned copy = 0; copy < 1000; ++copy) {
        std::string to = from + ".bad";
        if (copy) {
            to += '.';
            to += std::to_string(copy);
        }
        if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
            LogWrite(LOG_ERROR, "Archive %s cannot be repaired; moved to %s", from.c_str(), to.c_str());
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// Logs a stream that failed its check and, on a writable archive, marks the
// archive so that its next open verifies every stream. Called with the lock held.
void ReportCorrupt(ExeFileArchive* m, uint32_t fileId, uint8_t stream) {
    LogWrite(LOG_ERROR, "File 0x%x stream 0x%x is corrupt", fileId, unsigned(stream));
    if (m->archive->writable)
        ExeArchiveMarkCorrupt(m->archive);
}

// Waits, with the lock released meanwhile, while the throttle holds new I/O back.
void WaitThrottle(std::unique_lock<std::mutex>& hold) {
    s_changed.wait(hold, [] { return !s_throttle || s_pendingIo < s_throttle; });
}

// Stores a stream under the lock. owned, when given, holds the data and
// passes to the write that stores it (or is freed here when none does).
bool StoreStream(ExeFileArchive* m, uint32_t fileId, uint8_t stream, const void* data, uint32_t bytes,
                 uint16_t extraBytes, uint8_t* owned) {
    std::unique_lock<std::mutex> hold(s_lock);
    ASSERT(m->archive->writable);
    WaitThrottle(hold);
    m->modified = true;
    ++m->changes;
    ASSERT(!m->activeData);
    m->activeData = owned;
    uint32_t uniqueStreamId = 0;
    bool written = ExeArchiveWriteStream(m->archive, fileId, stream, &uniqueStreamId, data, bytes, extraBytes);
    if (written)
        m->shared.erase(uniqueStreamId);
    delete[] m->activeData;  // not taken by a write: an empty stream, or a failed archive
    m->activeData = nullptr;
    return written;
}

// Waits, with the lock held by hold, until no flush or marker is in flight.
void WaitIdle(std::unique_lock<std::mutex>& hold, ExeFileArchive* m) {
    s_changed.wait(hold, [&] { return m->ioCount == 0; });
}

}  // namespace

ExeFileArchive* ExeFileArchiveOpen(const char16_t fullPath[], uint32_t flags, uint32_t* error,
                                   ExeArchiveProgress progress, void* progressUser) {
    ASSERT(fullPath);
    uint32_t localError = 0;
    uint32_t& err = error ? *error : localError;
    err = 0;
    std::u16string path(fullPath);
    if (ExeFileDiskIsOpen(fullPath)) {
        err = FILE_ERROR_IN_USE;
        return nullptr;
    }
    {
        std::lock_guard<std::mutex> hold(s_lock);
        auto found = OpenFiles().find(path);
        if (found != OpenFiles().end()) {
            if ((flags & FILE_OPEN_WRITE) && !found->second->archive->writable) {
                err = FILE_ERROR_IN_USE;
                return nullptr;
            }
            ++found->second->refs;
            return found->second;
        }
    }
    bool wantWrite = flags & FILE_OPEN_WRITE;
    uint32_t ioFlags = wantWrite                      ? IO_FILE_OPEN_WRITE
                       : (flags & FILE_OPEN_READONLY) ? IO_FILE_OPEN_READONLY
                                                      : 0;
    auto* m = new ExeFileArchive;
    m->path = path;
    m->flags = flags;
    for (int attempt = 0; attempt < 2; ++attempt) {
        uint64_t size = 0;
        m->file =
            IoFileOpen(fullPath, ioFlags, Notify, &err, reinterpret_cast<uintptr_t>(m), &size, &m->time);
        if (!m->file) {
            delete m;
            return nullptr;
        }
        bool writable = wantWrite && !IoFileIsReadOnly(m->file);
        EArchiveOpenResult result;
        {
            // Completions of the open's first commit wait for the lock until
            // the container is in place.
            std::lock_guard<std::mutex> hold(s_lock);
            m->archive = ExeArchiveOpen(size, writable, MakeIo(m, writable), progress, progressUser, &result);
        }
        if (m->archive)
            break;
        {
            std::unique_lock<std::mutex> hold(s_lock);
            WaitIdle(hold, m);
        }
        IoFileClose(m->file, IO_FILE_DONT_TRUNCATE);
        m->file = nullptr;
        if (result == ARCHIVE_OPEN_DAMAGED && writable && attempt == 0) {
            // Keep the damaged file for inspection; never wipe it, nor an
            // earlier damaged copy.
            if (MoveAside(Native(path)))
                continue;
            LogWrite(LOG_ERROR, "Could not move the damaged archive aside");
        }
        err = FILE_ERROR_NOT_ARCHIVE;
        delete m;
        return nullptr;
    }
    std::lock_guard<std::mutex> hold(s_lock);
    OpenFiles()[path] = m;
    return m;
}

bool ExeFileIsArchivePath(const char16_t fullPath[]) {
    std::lock_guard<std::mutex> hold(s_lock);
    return OpenFiles().count(fullPath) != 0;
}

void ExeFileArchiveAddRef(ExeFileArchive* m) {
    std::lock_guard<std::mutex> hold(s_lock);
    ASSERT(m->refs);
    ++m->refs;
}

bool ExeFileArchiveIsWritable(ExeFileArchive* m) {
    std::lock_guard<std::mutex> hold(s_lock);
    return m->archive->writable;
}

uint64_t ExeFileArchiveGetTime(ExeFileArchive* m) {
    ASSERT(m);
    return m->time;
}

void ExeFileArchiveRelease(ExeFileArchive* m) {
    ASSERT(m);
    std::unique_lock<std::mutex> hold(s_lock);
    ASSERT(m->refs);
    if (--m->refs)
        return;
    OpenFiles().erase(m->path);
    // Let a commit in flight finish; it may start the next one on completion.
    s_changed.wait(hold, [&] { return m->ioCount == 0 && !ExeArchiveIsCommitting(m->archive); });
    uint64_t endOfData;
    bool truncate = m->modified && !ExeArchiveHasFailed(m->archive);
    ExeArchive* archive = m->archive;
    m->archive = nullptr;
    ExeArchiveClose(archive, &endOfData);
    hold.unlock();
    IoFileClose(m->file, truncate ? endOfData : IO_FILE_DONT_TRUNCATE);
    delete m;
}

bool ExeFileExists(ExeFileArchive* m, uint32_t fileId, uint8_t stream) {
    ASSERT(m && fileId);
    std::lock_guard<std::mutex> hold(s_lock);
    return ExeArchiveFind(m->archive, fileId, stream, nullptr);
}

bool ExeFileDelete(ExeFileArchive* m, uint32_t fileId) {
    ASSERT(m && fileId);
    std::lock_guard<std::mutex> hold(s_lock);
    m->modified = true;
    ++m->changes;
    m->shared.clear();  // the stream ids it frees may name other streams later
    return ExeArchiveDelete(m->archive, fileId);
}

bool ExeFileLink(ExeFileArchive* m, uint32_t linkFileId, uint32_t existingFileId) {
    ASSERT(m);
    std::lock_guard<std::mutex> hold(s_lock);
    m->modified = true;
    ++m->changes;
    m->shared.clear();
    return ExeArchiveLink(m->archive, linkFileId, existingFileId);
}

bool ExeFileGetIdRange(ExeFileArchive* m, uint32_t fileId, uint32_t* lowestFileId, uint32_t* highestFileId) {
    ASSERT(m && fileId);
    std::lock_guard<std::mutex> hold(s_lock);
    return ExeArchiveGetIdRange(m->archive, fileId, lowestFileId, highestFileId);
}

void ExeFileSetAutoCommit(ExeFileArchive* m, bool on) {
    ASSERT(m);
    std::lock_guard<std::mutex> hold(s_lock);
    ExeArchiveSetAutoCommit(m->archive, on);
}

void ExeFileHoldCommits(ExeFileArchive* m, bool hold) {
    ASSERT(m);
    std::lock_guard<std::mutex> lock(s_lock);
    ExeArchiveHoldCommits(m->archive, hold);
}

void ExeFileListFiles(ExeFileArchive* m, std::vector<ExeArchiveFileRecord>* records) {
    ASSERT(m);
    std::lock_guard<std::mutex> hold(s_lock);
    ExeArchiveListFiles(m->archive, records);
}

bool ExeFileWrite(ExeFileArchive* m, uint32_t fileId, uint8_t stream, const void* data, uint32_t bytes,
                  uint32_t flags) {
    ASSERT(m && fileId);
    ASSERT(data || !bytes);
    auto* stored = new uint8_t[bytes ? bytes : 1];
    uint16_t extra = 0;
    uint32_t storedBytes = bytes;
    if (bytes && !(flags & EXE_FILE_WRITE_STORED)) {
        uint32_t c = bytes;
        CmpCompress(stored, &c, data, bytes, nullptr, 0, 0);
        if (c < bytes && bytes - c >= TRAILER_RECORD_BYTES) {
            BytePutLe16(&stored[c], TRAILER_RECORD_BYTES);
            BytePutLe16(&stored[c + 2], TRAILER_TAG_UNCOMPRESSED_SIZE);
            BytePutLe32(&stored[c + 4], bytes);
            storedBytes = c + TRAILER_RECORD_BYTES;
            extra = TRAILER_RECORD_BYTES;
        } else {
            memcpy(stored, data, bytes);  // compression gains less than the trailer costs
        }
    } else if (bytes) {
        memcpy(stored, data, bytes);
    }
    return StoreStream(m, fileId, stream, stored, storedBytes, extra, stored);
}

bool ExeFileWriteStored(ExeFileArchive* m, uint32_t fileId, uint8_t stream, const void* data, uint32_t bytes,
                        uint16_t extraBytes) {
    ASSERT(m && fileId);
    ASSERT(data || !bytes);
    ASSERT(extraBytes <= bytes);
    return StoreStream(m, fileId, stream, data, bytes, extraBytes, nullptr);
}

bool ExeFileExpand(const uint8_t* stored, uint32_t bytes, uint16_t extraBytes,
                   std::vector<uint8_t>* content) {
    if (extraBytes > bytes)
        return false;
    uint32_t payload = bytes - extraBytes;
    uint32_t expanded = 0;
    for (uint32_t at = payload; at < bytes;) {
        if (bytes - at < 4)
            return false;
        uint16_t size = ByteGetLe16(stored + at);
        uint16_t tag = ByteGetLe16(stored + at + 2);
        if (size < 4 || size > bytes - at)
            return false;  // a record that cannot be skipped, or runs past the trailer
        if (tag == TRAILER_TAG_UNCOMPRESSED_SIZE) {
            if (size != TRAILER_RECORD_BYTES)
                return false;
            expanded = ByteGetLe32(stored + at + 4);
        } else if (tag >= 0x8000) {
            return false;
        }
        at += size;
    }
    if (!expanded) {
        content->assign(stored, stored + payload);
        return true;
    }
    content->resize(expanded);
    return CmpDecompress(content->data(), expanded, stored, payload, nullptr, 0);
}

namespace {

// Where a stream's stored bytes are read to: a vector, or a buffer of its
// own that a write can take over. A vector keeps its bytes until the read
// overwrites them, so reading into one of the right size clears nothing.
struct StoredRoom {
    std::vector<uint8_t>* vector = nullptr;
    std::unique_ptr<uint8_t[]> owned;
    uint8_t* Make(uint32_t bytes) {
        if (vector) {
            vector->reserve(bytes + 2);  // room for the two zero bytes readers add
            vector->resize(bytes);
            return vector->data();
        }
        owned.reset(new uint8_t[bytes ? bytes : 1]);
        return owned.get();
    }
    void Clear() {
        if (vector)
            vector->clear();
        owned.reset();
    }
};

// Reads a stream's stored bytes, with the lock held by hold on entry
// (released during the read). On return hold may or may not own the lock:
// a read that succeeded does not take it again. Gives the stream's unique id
// and the manager's change count at which what was read was current.
// Inlined into its callers: each frame that a read from the page cache
// returns through after its system call costs it tens of nanoseconds.
[[gnu::always_inline]] inline EExeFileRead ReadStored(ExeFileArchive* m, std::unique_lock<std::mutex>& hold,
                                                      uint32_t fileId, uint8_t stream, StoredRoom* room,
                                                      uint32_t* storedBytes, uint16_t* extraBytes,
                                                      uint32_t* uniqueStreamId, uint64_t* changesAt) {
    *storedBytes = 0;
    *extraBytes = 0;
    WaitThrottle(hold);
    uint16_t extra;
    for (int attempt = 0;; ++attempt) {
        uint32_t bytes, crc;
        uint64_t offset;
        if (!ExeArchiveFindStream(m->archive, fileId, stream, uniqueStreamId, &bytes, &extra)) {
            room->Clear();
            return EXE_FILE_READ_NOT_FOUND;
        }
        ExeArchiveGetStream(m->archive, *uniqueStreamId, &offset, &bytes, &crc);
        *changesAt = m->changes;
        uint8_t* stored = room->Make(bytes);
        *storedBytes = bytes;
        if (!bytes)
            break;
        // The read runs without the lock. Until it is issued, a commit that
        // completes meanwhile may free the region of a stream changed since
        // it was found here and give it to other data; so a failed check is
        // believed only when no write, delete or link happened meanwhile.
        // Its bytes count as pending only while a throttle is set: nothing
        // else waits on the count, and its caller waits for it anyway.
        //
        // While a write of this archive is in flight (it may be the one that
        // wrote these very bytes), the read queues behind it. Otherwise it
        // runs at once, outside the file's order: a write issued after the
        // lookup cannot hold bytes it needs.
        const bool counted = s_throttle != 0;
        if (counted)
            s_pendingIo += bytes;
        const bool ordered = m->writesInFlight != 0;
        hold.unlock();
        bool good = (ordered ? IoFileRead(m->file, offset, stored, bytes, IO_FILE_RW_SYNC, 0) != 0
                             : IoFileReadUnordered(m->file, offset, stored, bytes)) &&
                    CrcCalc(0, stored, bytes) == crc;
        if (counted) {
            s_pendingIo -= bytes;
            hold.lock();
            s_changed.notify_all();
        }
        if (good)
            break;
        if (!hold.owns_lock())
            hold.lock();
        if (m->changes == *changesAt || attempt == 3) {
            room->Clear();
            ReportCorrupt(m, fileId, stream);
            return EXE_FILE_READ_CORRUPT;
        }
    }
    *extraBytes = extra;
    return EXE_FILE_READ_OK;
}

[[gnu::always_inline]] inline EExeFileRead ReadStoredInto(ExeFileArchive* m, uint32_t fileId, uint8_t stream,
                                                          std::vector<uint8_t>* stored, uint16_t* extraBytes) {
    std::unique_lock<std::mutex> hold(s_lock);
    uint32_t uniqueStreamId, storedBytes;
    uint64_t changesAt;
    StoredRoom room;
    room.vector = stored;
    return ReadStored(m, hold, fileId, stream, &room, &storedBytes, extraBytes, &uniqueStreamId, &changesAt);
}

}  // namespace

EExeFileRead ExeFileReadStored(ExeFileArchive* m, uint32_t fileId, uint8_t stream,
                               std::vector<uint8_t>* stored, uint16_t* extraBytes) {
    ASSERT(m && fileId && stored && extraBytes);
    return ReadStoredInto(m, fileId, stream, stored, extraBytes);
}

EExeFileRead ExeFileCopyStored(ExeFileArchive* src, uint32_t srcFileId, ExeFileArchive* dst, uint32_t dstFileId,
                               uint8_t stream, bool* written) {
    ASSERT(src && srcFileId && dst && dstFileId && written);
    *written = false;
    StoredRoom room;
    uint32_t storedBytes;
    uint16_t extra;
    EExeFileRead result;
    {
        std::unique_lock<std::mutex> hold(s_lock);
        uint32_t uniqueStreamId;
        uint64_t changesAt;
        result = ReadStored(src, hold, srcFileId, stream, &room, &storedBytes, &extra, &uniqueStreamId, &changesAt);
    }
    if (result != EXE_FILE_READ_OK)
        return result;
    if (!room.owned)
        room.Make(0);
    // The buffer read passes to the write that stores it.
    *written = StoreStream(dst, dstFileId, stream, room.owned.get(), storedBytes, extra, room.owned.get());
    room.owned.release();
    return result;
}

ExeFileLoadRef ExeFileLoadStart(ExeFileArchive* m, uint32_t fileId, uint8_t stream) {
    ASSERT(m && fileId);
    auto load = std::make_shared<ExeFileLoad>();
    load->m = m;
    load->fileId = fileId;
    load->stream = stream;
    std::unique_lock<std::mutex> hold(s_lock);
    uint32_t bytes;
    uint64_t offset;
    load->done = true;  // unless a read is queued below; the finish reads then
    if (!ExeArchiveFindStream(m->archive, fileId, stream, &load->uniqueStreamId, &bytes, &load->extra))
        return load;
    auto found = m->shared.find(load->uniqueStreamId);
    if (found != m->shared.end() && (load->content = found->second.lock())) {
        load->good = true;
        return load;
    }
    ExeArchiveGetStream(m->archive, load->uniqueStreamId, &offset, &bytes, &load->crc);
    if (!bytes)
        return load;
    load->changesAt = m->changes;
    load->data = std::make_shared<std::vector<uint8_t>>();
    load->data->reserve(bytes + 2);
    load->data->resize(bytes);
    load->done = false;
    load->inFlight = load;
    s_pendingIo += bytes;
    ++m->ioCount;  // the archive stays open until the read has completed
    // Issued without the lock, which its completion may want at once. A
    // commit meanwhile may give the region to other data: the check then
    // fails and the finish reads again.
    hold.unlock();
    load->ioId =
        IoFileRead(m->file, offset, load->data->data(), bytes, IO_FILE_RW_NOTIFY | IO_FILE_RW_NOTIFY_HERE,
                   reinterpret_cast<uintptr_t>(load.get()));
    return load;
}

bool ExeFileLoadIsDone(const ExeFileLoadRef& load) {
    ASSERT(load);
    std::lock_guard<std::mutex> hold(s_lock);
    return load->done;
}

EExeFileRead ExeFileLoadFinish(const ExeFileLoadRef& load, ExeFileSharedContent* content) {
    ASSERT(load && content);
    uint32_t queuedId = 0;
    for (int pass = 0; pass < 2; ++pass) {
        {
            std::lock_guard<std::mutex> hold(s_lock);
            if (load->done && load->good) {
                *content = load->content;
                return EXE_FILE_READ_OK;
            }
            if (!load->done)
                queuedId = load->ioId;
        }
        // Not yet read: run it here, with the reads queued close after it,
        // rather than wait for an I/O thread to reach it; its completion is
        // then reported here too unless earlier reads are still unreported.
        // Being read: run the reads queued close after it meanwhile, then
        // wait for it to be reported by the thread that reads it, unless
        // that report waits for a worker.
        if (pass || !queuedId)
            break;
        IoFile* file = load->m->file;
        if (!IoFileRunQueued(file, queuedId)) {
            IoFileRunQueuedAfter(file, queuedId);
            if (!IoFileWaitRunning(file, queuedId))
                break;
        }
    }
    // Failed, or its report is left to a worker: read on request now, on
    // this thread, rather than wait for the background read's completion to
    // be handed over. The two share what they read.
    return ExeFileReadShared(load->m, load->fileId, load->stream, content);
}

EExeFileRead ExeFileReadShared(ExeFileArchive* m, uint32_t fileId, uint8_t stream,
                               ExeFileSharedContent* content) {
    ASSERT(m && fileId && content);
    std::unique_lock<std::mutex> hold(s_lock);
    uint32_t uniqueStreamId;
    if (ExeArchiveFind(m->archive, fileId, stream, &uniqueStreamId)) {
        auto found = m->shared.find(uniqueStreamId);
        if (found != m->shared.end() && (*content = found->second.lock()))
            return EXE_FILE_READ_OK;
    }
    auto loaded = std::make_shared<std::vector<uint8_t>>();
    uint16_t extra;
    uint64_t changesAt;
    StoredRoom room;
    room.vector = loaded.get();
    uint32_t storedBytes;
    EExeFileRead result =
        ReadStored(m, hold, fileId, stream, &room, &storedBytes, &extra, &uniqueStreamId, &changesAt);
    if (result == EXE_FILE_READ_OK && extra) {
        // Expanded without the lock; stored as it is, the bytes read are the content.
        if (hold.owns_lock())
            hold.unlock();
        std::vector<uint8_t> stored;
        stored.swap(*loaded);
        bool expanded = ExeFileExpand(stored.data(), uint32_t(stored.size()), extra, loaded.get());
        hold.lock();
        if (!expanded) {
            loaded->clear();
            ReportCorrupt(m, fileId, stream);
            result = EXE_FILE_READ_CORRUPT;
        }
    }
    if (!hold.owns_lock())
        hold.lock();
    loaded->push_back(0);
    loaded->push_back(0);
    *content = loaded;
    if (result != EXE_FILE_READ_OK || m->changes != changesAt)
        return result;
    m->shared[uniqueStreamId] = loaded;
    if (m->shared.size() >= m->sharedSweepAt) {
        std::erase_if(m->shared, [](const auto& entry) { return entry.second.expired(); });
        m->sharedSweepAt = std::max<size_t>(64, 2 * m->shared.size());
    }
    return EXE_FILE_READ_OK;
}

EExeFileRead ExeFileRead(ExeFileArchive* m, uint32_t fileId, uint8_t stream, std::vector<uint8_t>* content) {
    ASSERT(m && fileId && content);
    // A stream stored as it is is read straight into the caller's buffer.
    uint16_t extra;
    EExeFileRead result = ReadStoredInto(m, fileId, stream, content, &extra);
    if (result != EXE_FILE_READ_OK || !extra)
        return result;
    std::vector<uint8_t> stored;
    stored.swap(*content);
    if (ExeFileExpand(stored.data(), uint32_t(stored.size()), extra, content))
        return EXE_FILE_READ_OK;
    content->clear();
    std::lock_guard<std::mutex> hold(s_lock);
    ReportCorrupt(m, fileId, stream);
    return EXE_FILE_READ_CORRUPT;
}

void ExeFileSetThrottle(uint32_t bytes) {
    std::lock_guard<std::mutex> hold(s_lock);
    s_throttle = bytes;
    s_changed.notify_all();
}

void ExeFileWaitThrottle() {
    std::unique_lock<std::mutex> hold(s_lock);
    WaitThrottle(hold);
}

uint64_t ExeFileGetPendingIo() {
    std::lock_guard<std::mutex> hold(s_lock);
    return s_pendingIo;
}

bool ExeFileWaitCommitted(ExeFileArchive* m) {
    ASSERT(m);
    std::unique_lock<std::mutex> hold(s_lock);
    s_changed.wait(hold, [&] {
        return ExeArchiveHasFailed(m->archive) ||
               (!ExeArchiveIsCommitting(m->archive) && !ExeArchiveIsDirty(m->archive) && m->ioCount == 0);
    });
    return !ExeArchiveHasFailed(m->archive);
}

uint32_t ExeFileGetGeneration(ExeFileArchive* m) {
    std::lock_guard<std::mutex> hold(s_lock);
    return ExeArchiveGetGeneration(m->archive);
}
