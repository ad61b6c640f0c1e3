// Parked downloads in stream 255.
#include "Net/FileCli/FcParked.h"

#include <cstring>

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Net/FileCli/FcWire.h"

void FcParkedBuild(TArray<uint8_t>* out, const void* data, uint32_t dataBytes, uint32_t crc,
                   uint32_t uncompressedBytes, uint32_t compressedBytes) {
    ASSERT(out);
    ASSERT(data || !dataBytes);
    // The parser derives the data size from the two stored sizes by this same choice, so any other
    // dataBytes could not be recovered from the stream.
    ASSERT(dataBytes == (compressedBytes ? compressedBytes : uncompressedBytes));
    // Rounds up to a multiple of 4: 5 becomes 8, and 8 stays 8.
    uint32_t padded = (dataBytes + 3) & ~3u;
    out->SetCount(padded + FC_PARKED_TRAILER_BYTES);
    uint8_t* p = out->Ptr();
    if (dataBytes)
        memcpy(p, data, dataBytes);
    memset(p + dataBytes, 0, padded - dataBytes);
    BytePutLe32(p + padded, crc);
    BytePutLe32(p + padded + 4, uncompressedBytes);
    BytePutLe32(p + padded + 8, compressedBytes);
}

bool FcParkedParse(const void* stream, uint32_t bytes, FcParked* parked) {
    ASSERT(parked);
    const uint8_t* p = static_cast<const uint8_t*>(stream);
    // A stream of exactly 12 bytes fails too, since it has no data. The check also keeps the
    // subtraction below from wrapping.
    if (!p || bytes <= FC_PARKED_TRAILER_BYTES) {
        LogWrite(LOG_ERROR, "Parked download of %u bytes has no room for its trailer", bytes);
        return false;
    }
    uint32_t room = bytes - FC_PARKED_TRAILER_BYTES;
    // The trailer is found from the end, because the data size is known only once it has been
    // read.
    const uint8_t* trailer = p + room;
    parked->crc = ByteGetLe32(trailer);
    parked->uncompressedBytes = ByteGetLe32(trailer + 4);
    parked->compressedBytes = ByteGetLe32(trailer + 8);
    parked->data = p;
    parked->dataBytes = parked->compressedBytes ? parked->compressedBytes : parked->uncompressedBytes;
    // The file limit is tested on the uncompressed size alone; it covers the compressed size as
    // well, which may not be larger.
    if (!parked->uncompressedBytes || parked->uncompressedBytes > FC_MAX_FILE_BYTES ||
        parked->compressedBytes > parked->uncompressedBytes || parked->dataBytes > room) {
        LogWrite(LOG_ERROR, "Parked download trailer is bad: %u/%u bytes in a stream of %u",
                 parked->uncompressedBytes, parked->compressedBytes, bytes);
        return false;
    }
    return true;
}
