// Expansion and CRC check of downloaded files.
#include "Net/FileCli/FcExpand.h"

#include "Base/Compress/CmpApi.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Crc.h"
#include "Base/Rtl/Log.h"
#include "Net/FileCli/FcWire.h"

uint32_t FcFileCrc(const void* data, uint32_t bytes, uint32_t fileId) {
    uint8_t id[4];
    BytePutLe32(id, fileId);
    return CrcCalc(CrcCalc(0, data, bytes), id, sizeof(id));
}

bool FcExpandDownload(TArray<uint8_t>* out, uint32_t fileId, uint32_t crc, const void* compressed,
                      uint32_t compressedBytes, uint32_t uncompressedBytes, const void* oldData,
                      uint32_t oldBytes) {
    ASSERT(out);
    ASSERT(compressed || !compressedBytes);
    ASSERT(oldData || !oldBytes);
    out->SetCount(0);
    // The codec never makes a stream longer than its source: a stored file
    // has equal sizes.
    if (!uncompressedBytes || uncompressedBytes > FC_MAX_FILE_BYTES || !compressedBytes ||
        compressedBytes > uncompressedBytes) {
        LogWrite(LOG_ERROR, "Download of file %u has bad sizes %u/%u", fileId, uncompressedBytes,
                 compressedBytes);
        return false;
    }
    out->SetCount(uncompressedBytes);
    if (!CmpDecompress(out->Ptr(), uncompressedBytes, compressed, compressedBytes, oldData, oldBytes)) {
        LogWrite(LOG_ERROR, "Download of file %u does not expand", fileId);
        out->Clear();
        return false;
    }
    uint32_t actual = FcFileCrc(out->Ptr(), uncompressedBytes, fileId);
    if (actual != crc) {
        LogWrite(LOG_ERROR, "Download of file %u failed its CRC check (%#x, expected %#x)", fileId, actual,
                 crc);
        out->Clear();
        return false;
    }
    return true;
}
