// Copying stored files between archives. The source is read once, front to
// back; the destination's automatic commit is off for the whole copy, so it
// commits once at the end (or at a cancel) and a crash before that leaves it
// at its previous generation.
#include "Base/Rtl/Exe/ExeFileCopy.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"

#include <algorithm>
#include <bitset>
#include <map>

namespace {

// A stored file of the source, named by its lowest id.
struct CopyFile {
    uint32_t highest = 0;
    uint32_t remaining = 0;  // streams still to copy
    bool copy = false;
    bool started = false;
    bool abandoned = false;
};

struct DestFile {
    uint32_t highest = 0;
    std::bitset<256> streams;
};

// Whether a source file must be copied, given what the destination holds
// under its lowest id. A copied file always arrives with all of its streams:
// moving the ids over a partial copy would drop the streams left out.
bool CopyWanted(const std::map<uint32_t, DestFile>& dest, uint32_t lowest, const CopyFile& file,
                const std::bitset<256>& streams) {
    auto found = dest.find(lowest);
    if (found == dest.end())
        return true;
    // The destination holds a newer version; or, when its highest id is a
    // reserved one, a file the file client is working on: left alone either way.
    if (found->second.highest > file.highest)
        return false;
    return (streams & ~found->second.streams).any();
}

// Moves the file's ids over to the data copied under its temporary id: every
// id sharing the destination's data for the lowest id goes (with the reserved
// id an older version may have kept for it), then the highest and the lowest
// id name the new data and the temporary id goes. False when the destination
// no longer takes changes.
bool MoveIds(ExeFileArchive* dst, uint32_t lowest, uint32_t highest, uint32_t tempId) {
    uint32_t low, high;
    while (ExeFileGetIdRange(dst, lowest, &low, &high) && low != high && high != tempId) {
        if (!ExeFileDelete(dst, high))
            return false;
        uint32_t reserved = high | FILE_ID_RESERVED_BIT;
        if (reserved != high && reserved != tempId)
            ExeFileDelete(dst, reserved);
    }
    return ExeFileLink(dst, highest, tempId) && ExeFileLink(dst, lowest, tempId) &&
           ExeFileDelete(dst, tempId);
}

}  // namespace

uint32_t ExeFileCopyTempId(uint32_t highestFileId) {
    return highestFileId | FILE_ID_RESERVED_BIT;
}

bool ExeFileCopyArchive(ExeFileArchive* src, ExeFileArchive* dst,
                        const std::vector<ExeArchiveFileRecord>& srcFiles, ExeFileCopyProgress progress,
                        void* context, uint32_t* canceled, uint32_t* corruptFiles) {
    ASSERT(src);
    ASSERT(dst);
    ASSERT(progress);
    ASSERT(canceled);
    ASSERT(srcFiles.size());
    *canceled = 0;
    if (corruptFiles)
        *corruptFiles = 0;

    std::map<uint32_t, DestFile> dest;
    {
        std::vector<ExeArchiveFileRecord> dstFiles;
        ExeFileListFiles(dst, &dstFiles);
        for (const ExeArchiveFileRecord& r : dstFiles) {
            DestFile& d = dest[r.lowestFileId];
            d.highest = r.highestFileId;
            d.streams.set(r.stream);
        }
    }

    // Group the source's records by file and decide each file as a whole.
    std::map<uint32_t, CopyFile> files;
    std::map<uint32_t, std::bitset<256>> streamsOf;
    for (const ExeArchiveFileRecord& r : srcFiles) {
        files[r.lowestFileId].highest = r.highestFileId;
        streamsOf[r.lowestFileId].set(r.stream);
    }
    uint32_t reservedFiles = 0;
    for (auto& [lowest, file] : files) {
        if (file.highest & FILE_ID_RESERVED_BIT) {
            // A reserved id cannot be given a temporary id of its own; files
            // named by one are the file client's transient delta bases.
            ++reservedFiles;
            continue;
        }
        file.copy = CopyWanted(dest, lowest, file, streamsOf[lowest]);
    }
    if (reservedFiles)
        LogWrite(LOG_DEBUG, "Archive copy leaves out %u files with reserved ids", reservedFiles);

    std::vector<ExeArchiveFileRecord> work;
    uint64_t total = 0;
    for (const ExeArchiveFileRecord& r : srcFiles) {
        CopyFile& file = files[r.lowestFileId];
        if (!file.copy)
            continue;
        work.push_back(r);
        ++file.remaining;
        total += r.bytes;
    }
    // Read the source front to back.
    std::stable_sort(
        work.begin(), work.end(),
        [](const ExeArchiveFileRecord& a, const ExeArchiveFileRecord& b) { return a.offset < b.offset; });

    ExeFileSetAutoCommit(dst, false);
    ExeFileSetThrottle(EXE_FILE_BULK_THROTTLE);
    bool good = true;
    uint64_t done = 0;
    for (const ExeArchiveFileRecord& r : work) {
        CopyFile& file = files[r.lowestFileId];
        done += r.bytes;
        if (file.abandoned)
            continue;
        uint32_t tempId = ExeFileCopyTempId(file.highest);
        if (!file.started) {
            // Streams an earlier, canceled copy left under the temporary id
            // must not join this copy.
            ExeFileDelete(dst, tempId);
            file.started = true;
        }
        bool written = false;
        EExeFileRead read = ExeFileCopyStored(src, file.highest, dst, tempId, r.stream, &written);
        if (read != EXE_FILE_READ_OK) {
            LogWrite(LOG_ERROR, "Archive copy leaves out file 0x%x: stream 0x%x %s", r.lowestFileId,
                     unsigned(r.stream), read == EXE_FILE_READ_CORRUPT ? "is corrupt" : "is gone");
            if (corruptFiles)
                ++*corruptFiles;
            file.abandoned = true;
            ExeFileDelete(dst, tempId);
            continue;
        }
        if (!written) {
            good = false;
            break;
        }
        if (!--file.remaining && !MoveIds(dst, r.lowestFileId, file.highest, tempId)) {
            good = false;
            break;
        }
        if (!progress(context, uint32_t(done), uint32_t(done >> 32), uint32_t(total),
                      uint32_t(total >> 32))) {
            *canceled = 1;
            break;
        }
    }
    ExeFileSetThrottle(0);
    ExeFileSetAutoCommit(dst, true);
    // The copy counts as done once it is durable.
    good = ExeFileWaitCommitted(dst) && good;
    if (!good)
        LogWrite(LOG_ERROR, "Archive copy failed: the destination takes no more changes");
    return good;
}
