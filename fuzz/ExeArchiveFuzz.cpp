// libFuzzer target for opening a data archive file. The input is the whole
// file. It is opened read-only and read-write (repairing or creating as the
// file calls for) on an in-memory disk; what opens is listed, read, changed
// and committed, and must then reopen with the change in place.
#include "Base/Rtl/Exe/ExeArchive.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

namespace {

// The disk reads the fuzzer's input in place until the archive first writes
// to it; only then is it copied (inputs run to megabytes).
struct Disk {
    const uint8_t* data;
    size_t size;
    std::vector<uint8_t> bytes;  // the copy, once written
    std::deque<uint32_t> completions;
    ExeArchive* archive = nullptr;
};

bool ReadSync(void* user, uint64_t offset, void* data, uint32_t size) {
    auto* disk = static_cast<Disk*>(user);
    if (offset > disk->size || size > disk->size - offset)
        return false;
    memcpy(data, disk->data + offset, size);
    return true;
}

bool WriteSync(void* user, uint64_t offset, const void* data, uint32_t size) {
    auto* disk = static_cast<Disk*>(user);
    if (offset + size > (64u << 20))
        abort();  // the archive never writes far past the data it was given
    if (disk->data != disk->bytes.data())
        disk->bytes.assign(disk->data, disk->data + disk->size);
    if (disk->bytes.size() < offset + size)
        disk->bytes.resize(offset + size);
    memcpy(disk->bytes.data() + offset, data, size);
    disk->data = disk->bytes.data();
    disk->size = disk->bytes.size();
    return true;
}

void WriteAsync(void* user, uint64_t offset, const void* data, uint32_t size) {
    WriteSync(user, offset, data, size);
}
void Flush(void* user) {
    static_cast<Disk*>(user)->completions.push_back(ARCHIVE_NOTIFY_FLUSH);
}
void NotifyAfter(void* user) {
    static_cast<Disk*>(user)->completions.push_back(ARCHIVE_NOTIFY_MARKER);
}

void Pump(Disk* disk) {
    while (!disk->completions.empty()) {
        uint32_t code = disk->completions.front();
        disk->completions.pop_front();
        ExeArchiveNotify(disk->archive, code, false);
    }
}

ExeArchive* Open(Disk* disk, bool writable) {
    ExeArchiveIo io{disk, ReadSync, nullptr, nullptr, nullptr, nullptr};
    if (writable) {
        io.writeSync = WriteSync;
        io.writeAsync = WriteAsync;
        io.flush = Flush;
        io.notifyAfter = NotifyAfter;
    }
    EArchiveOpenResult result;
    disk->archive = ExeArchiveOpen(disk->size, writable, io, nullptr, nullptr, &result);
    if (disk->archive)
        Pump(disk);
    return disk->archive;
}

void Exercise(ExeArchive* archive, const Disk& disk) {
    std::vector<ExeArchiveFileRecord> records;
    ExeArchiveListFiles(archive, &records);
    for (const auto& record : records) {
        uint32_t index, bytes, crc, low, high;
        uint16_t extra;
        uint64_t offset;
        if (ExeArchiveFindStream(archive, record.lowestFileId, record.stream, &index, &bytes, &extra)) {
            ExeArchiveGetStream(archive, index, &offset, &bytes, &crc);
            if (offset > disk.size || bytes > disk.size - offset)
                abort();  // a loaded table only names regions inside the file
        }
        ExeArchiveGetIdRange(archive, record.highestFileId, &low, &high);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (4u << 20))
        return 0;
    {
        Disk disk{data, size, {}, {}, nullptr};
        if (ExeArchive* archive = Open(&disk, false)) {
            Exercise(archive, disk);
            ExeArchiveClose(archive, nullptr);
        }
    }
    Disk disk{data, size, {}, {}, nullptr};
    ExeArchive* archive = Open(&disk, true);
    if (!archive)
        return 0;
    Exercise(archive, disk);
    std::vector<ExeArchiveFileRecord> records;
    ExeArchiveListFiles(archive, &records);
    if (!records.empty())
        ExeArchiveDelete(archive, records[0].lowestFileId);
    uint8_t payload[40] = {1, 2, 3};
    ExeArchiveWriteStream(archive, 0x7FFFFFF0u, 3, nullptr, payload, sizeof payload, 0);
    Pump(&disk);
    ExeArchiveClose(archive, nullptr);

    Disk again{disk.data, disk.size, {}, {}, nullptr};
    archive = Open(&again, false);
    if (!archive || !ExeArchiveFind(archive, 0x7FFFFFF0u, 3, nullptr))
        abort();  // a committed change must reopen
    ExeArchiveClose(archive, nullptr);
    return 0;
}
