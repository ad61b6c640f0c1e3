// Stand-alone disk files. The file layer runs each file's operations in
// issue order, so ordering a resize needs only a flush between its steps.
#include "Base/Rtl/Exe/ExeFileDisk.h"

#include "Base/Os/IoFile.h"
#include "Base/Os/OsPath.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Exe/ExeFile.h"
#include "Base/Rtl/Log.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// One open disk file, shared by every holder of the same path string. Its count, content and
// lengths change only while s_lock is held.
struct ExeFileDisk {
    std::u16string path;
    IoFile* file = nullptr;
    uint32_t refs = 1;
    std::vector<uint8_t> content;
    bool loaded = false;
    // A 100-byte file rewritten with 60 bytes and no resize has extent 100 and logical 60 until
    // the last release cuts it.
    uint64_t extent = 0;   // the file's length on disk as issued
    uint64_t logical = 0;  // the content's length
    uint64_t time = 0;
};

namespace {

// Guards the table and the disks in it. An open holds it from lookup to insertion, so two threads
// opening one path end up with one shared object.
std::mutex s_lock;
// Keyed by the exact path string passed to the open. The map is created on first use and never
// destroyed, so it outlives static destruction at exit.
std::map<std::u16string, ExeFileDisk*>& OpenDisks() {
    static auto* disks = new std::map<std::u16string, ExeFileDisk*>;
    return *disks;
}

// Frees the copy that Write made, so any buffer written with IO_FILE_RW_NOTIFY through this
// callback must come from new uint8_t[].
void Notify(IoFile*, uint32_t code, const IoFileRecord* record, uintptr_t*) {
    if (code == NOTIFY_FILE_WRITE)
        delete[] static_cast<uint8_t*>(record->buffer);
}

void Write(ExeFileDisk* disk, uint64_t offset, const uint8_t* data, uint64_t bytes) {
    if (!bytes)
        return;
    // The write may still be queued after this returns, so it gets its own copy and the caller's
    // buffer is free to change.
    auto* copy = new uint8_t[bytes];
    memcpy(copy, data, bytes);
    IoFileWrite(disk->file, offset, copy, uint32_t(bytes), IO_FILE_RW_NOTIFY, 0);
    // Grows the extent only. A cut is recorded by ExeFileDiskWrite, after the flush that
    // truncates.
    if (offset + bytes > disk->extent)
        disk->extent = offset + bytes;
}

}  // namespace

bool ExeFileDiskIsOpen(const char16_t fullPath[]) {
    std::lock_guard<std::mutex> hold(s_lock);
    return OpenDisks().count(fullPath) != 0;
}

ExeFileDisk* ExeFileDiskOpen(const char16_t fullPath[], uint32_t flags, uint32_t* error) {
    ASSERT(fullPath);
    uint32_t localError;
    uint32_t& err = error ? *error : localError;
    err = 0;
    if (ExeFileIsArchivePath(fullPath)) {
        err = FILE_ERROR_IN_USE;
        return nullptr;
    }
    // Waits before taking s_lock, so a long wait for pending writes does not hold up other users
    // of the table.
    ExeFileWaitThrottle();
    std::lock_guard<std::mutex> hold(s_lock);
    ExeFileDisk* disk;
    auto found = OpenDisks().find(fullPath);
    if (found != OpenDisks().end()) {
        disk = found->second;
        // A handle opened read-only cannot become writable while it is shared. The count is still
        // untouched here, so failing needs no undo.
        if ((flags & FILE_OPEN_WRITE) && IoFileIsReadOnly(disk->file)) {
            err = FILE_ERROR_IN_USE;
            return nullptr;
        }
        ++disk->refs;
    } else {
        uint32_t ioFlags = (flags & FILE_OPEN_WRITE)      ? IO_FILE_OPEN_WRITE
                           : (flags & FILE_OPEN_READONLY) ? IO_FILE_OPEN_READONLY
                                                          : 0;
        uint64_t size = 0, time = 0;
        IoFile* file = IoFileOpen(fullPath, ioFlags, Notify, &err, 0, &size, &time);
        if (!file)
            return nullptr;
        // Lengths are passed on as uint32_t, so 0xFFFFFFFE is the largest size accepted.
        if (size >= 0xFFFFFFFFu) {
            LogWrite(LOG_ERROR, "Disk file too large to read");
            IoFileClose(file, IO_FILE_DONT_TRUNCATE);
            err = FILE_ERROR_NOT_FOUND;
            return nullptr;
        }
        disk = new ExeFileDisk;
        disk->path = fullPath;
        disk->file = file;
        disk->extent = disk->logical = size;
        disk->time = time;
        OpenDisks()[disk->path] = disk;
    }
    // Content may be loaded by a later open than the first. After a write it already counts as
    // loaded, so a reading open does not replace it with the disk's bytes.
    if ((flags & FILE_OPEN_READ) && !disk->loaded) {
        disk->content.resize(disk->logical);
        if (disk->logical &&
            !IoFileRead(disk->file, 0, disk->content.data(), uint32_t(disk->logical), IO_FILE_RW_SYNC, 0)) {
            LogWrite(LOG_ERROR, "Disk file could not be read");
            disk->content.clear();
        }
        disk->loaded = true;
    }
    return disk;
}

const uint8_t* ExeFileDiskLockData(ExeFileDisk* disk, uint32_t* bytes) {
    std::lock_guard<std::mutex> hold(s_lock);
    // Needs an earlier open with FILE_OPEN_READ or an earlier write.
    ASSERT(disk->loaded);
    *bytes = uint32_t(disk->content.size());
    return disk->content.data();
}

void ExeFileDiskWrite(ExeFileDisk* disk, const void* data, uint32_t bytes, bool resize) {
    ASSERT(data || !bytes);
    ExeFileWaitThrottle();
    std::lock_guard<std::mutex> hold(s_lock);
    ASSERT(!IoFileIsReadOnly(disk->file));
    const auto* p = static_cast<const uint8_t*>(data);
    disk->content.assign(p, p + bytes);
    disk->loaded = true;
    uint64_t old = disk->logical;
    if (resize && bytes != old) {
        // Shrinking from 100 to 60 writes bytes 0 to 59, then the flush carries 60 as the new
        // length, so the cut follows the data.
        if (old >= bytes) {
            Write(disk, 0, p, bytes);
            IoFileFlush(disk->file, bytes, false, 0);
            disk->extent = bytes;
        } else {
            // The new end first; the beginning changes only once it is on disk.
            Write(disk, old, p + old, bytes - old);
            // Growing from 100 to 150 writes 50 bytes at offset 100, flushes, then writes bytes 0
            // to 99. An empty old file has no beginning left to write.
            if (old) {
                IoFileFlush(disk->file, IO_FILE_DONT_TRUNCATE, false, 0);
                Write(disk, 0, p, old);
            }
        }
    } else {
        // Without a resize a shorter content leaves the old tail on disk until the last release.
        Write(disk, 0, p, bytes);
    }
    disk->logical = bytes;
}

uint64_t ExeFileDiskGetTime(ExeFileDisk* disk) {
    return disk->time;
}

void ExeFileDiskRelease(ExeFileDisk* disk) {
    std::unique_lock<std::mutex> hold(s_lock);
    ASSERT(disk->refs);
    if (--disk->refs)
        return;
    // Once out of the table the disk cannot be found by a new open, so the slow close can run
    // without the lock.
    OpenDisks().erase(disk->path);
    hold.unlock();
    bool cut = disk->logical < disk->extent && !IoFileIsReadOnly(disk->file);
    IoFileClose(disk->file, cut ? disk->logical : IO_FILE_DONT_TRUNCATE);
    delete disk;
}

bool ExeFileDiskDelete(const char16_t fullPath[], uint32_t* error) {
    ASSERT(fullPath);
    uint32_t localError;
    uint32_t& err = error ? *error : localError;
    err = 0;
    if (ExeFileIsArchivePath(fullPath)) {
        err = FILE_ERROR_IN_USE;
        return false;
    }
    // Held across the check and the deletion, so no disk open of this path slips in between.
    std::lock_guard<std::mutex> hold(s_lock);
    if (OpenDisks().count(fullPath)) {
        err = FILE_ERROR_IN_USE;
        return false;
    }
    if (!PathDeleteFile(fullPath)) {
        LogWrite(LOG_DEBUG, "Disk file could not be deleted");
        err = FILE_ERROR_DELETE;
        return false;
    }
    return true;
}
