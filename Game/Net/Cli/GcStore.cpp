// Stored files of the network client through the file layer.
#include "Game/Net/Cli/GcStore.h"

#include <atomic>
#include <cstring>

#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Time.h"

namespace {

// Reads, writes and deletes streams by file id in the one archive that GcStoreAttach sets. Each
// operation loads the shared pointer once, so an attach in between cannot change the archive
// halfway through, and a null pointer makes it fail before the file layer is called. File handles
// are opened and closed within a single call.
std::atomic<HArchive> s_archive{nullptr};

}  // namespace

void GcStoreAttach(HArchive archive) {
    s_archive = archive;
}

bool GcStoreReadAll(uint32_t fileId, uint8_t stream, std::vector<uint8_t>* out) {
    HArchive archive = s_archive.load();
    if (!archive)
        return false;
    uint32_t error = 0;
    HFile file = FileOpenStream(archive, fileId, stream, FILE_OPEN_READ, &error);
    if (!file)
        return false;
    uint32_t bytes = 0;
    const void* data = FileLockData(file, &bytes);
    // Success hangs on the pointer, not the size: a non-null lock of 0 bytes gives an empty vector
    // and true.
    bool ok = data != nullptr;
    if (ok) {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        out->assign(p, p + bytes);
        FileUnlockData(file, data);
    }
    HandleClose(HandleRecOf(file));
    return ok;
}

int GcStoreRead(uint32_t fileId, uint8_t stream, void* buffer, unsigned max) {
    std::vector<uint8_t> data;
    // The stream is read whole before the size test, so 5 bytes with a max of 4 return -1 and
    // leave buffer untouched.
    if (!GcStoreReadAll(fileId, stream, &data) || data.size() > max)
        return -1;
    if (!data.empty())
        memcpy(buffer, data.data(), data.size());
    return int(data.size());
}

bool GcStoreWrite(uint32_t fileId, uint8_t stream, const void* data, unsigned bytes) {
    HArchive archive = s_archive.load();
    if (!archive)
        return false;
    uint32_t error = 0;
    HFile file = FileOpenStream(archive, fileId, stream, FILE_OPEN_WRITE | FILE_OPEN_RESIZE, &error);
    if (!file)
        return false;
    const bool ok = FileWrite(file, data, bytes);
    HandleClose(HandleRecOf(file));
    return ok;
}

bool GcStoreDelete(uint32_t fileId) {
    HArchive archive = s_archive.load();
    return archive && FileDelete(archive, fileId);
}

uint32_t GcStoreSeconds() {
    return TimeGetSeconds();
}
