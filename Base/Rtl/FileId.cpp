// File-id path encoding: every unit lies at or above 0x100, so no ASCII or
// Latin-1 path can be mistaken for one.
#include "Base/Rtl/FileId.h"

#include "Base/Rtl/Assert.h"

void FileIdStreamToPath(uint32_t fileId, uint8_t stream, char16_t out[FILE_ID_MAX_PATH]) {
    ASSERT(fileId);
    ASSERT(fileId <= FILE_ID_MAX);
    out[0] = char16_t((fileId - 1) % 0xFF00 + 0x100);
    out[1] = char16_t((fileId - 1) / 0xFF00 + 0x100);
    if (stream) {
        out[2] = char16_t(0x100 + stream);
        out[3] = 0;
    } else {
        out[2] = 0;
    }
}

void FileIdToPath(uint32_t fileId, char16_t out[]) {
    FileIdStreamToPath(fileId, 0, out);
}

uint32_t ExtractArchiveFileId(const char16_t path[], uint8_t* stream) {
    ASSERT(path);
    if (stream)
        *stream = 0;
    if (path[0] < 0x100 || path[1] < 0x100)
        return 0;
    if (path[2] != 0 && (path[2] < 0x100 || path[3] != 0))
        return 0;
    uint32_t id = uint32_t(path[0]) + uint32_t(path[1]) * 0xFF00u - 0xFF00FFu;
    if (stream && path[2])
        *stream = uint8_t(path[2] & 0xFF);
    return id;
}
