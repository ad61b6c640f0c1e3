// Whole-file reads of model data.
#include "Engine/Model/MdlFileRead.h"

#include "Base/Rtl/Handle.h"

// Copies an open file's locked data into the caller's vector; the stream version opens and closes
// the handle around that copy. A failed lock leaves the vector untouched, while an empty file
// clears it and still returns false.
bool MdlReadFile(HFile file, std::vector<uint8_t>* bytes) {
    uint32_t size = 0;
    const void* data = FileLockData(file, &size);
    if (!data)
        return false;
    bytes->assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    FileUnlockData(file, data);
    return size != 0;
}

bool MdlReadStream(uint32_t fileId, uint8_t stream, std::vector<uint8_t>* bytes) {
    HFile file = FileOpenStream(nullptr, fileId, stream, FILE_OPEN_READ, nullptr);
    if (!file)
        return false;
    // Kept in a variable so that the handle is closed after a failed read too.
    const bool read = MdlReadFile(file, bytes);
    HandleClose(HandleRecOf(file));
    return read;
}
