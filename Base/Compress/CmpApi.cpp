// Entry points of the codec: method choice, the stored form, and the checks
// on sizes that come from outside.
#include "Base/Compress/CmpApi.h"

#include <cstring>

#include "Base/Compress/CmpDict.h"
#include "Base/Compress/CmpIo.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"

namespace {

// Least gain a stream must show to be kept. It also keeps a stream's size from ever equalling the
// source size, which is how the expander recognises stored data.
constexpr uint32_t CMP_MIN_SAVING = 4;

bool CmpOverlaps(const void* a, uint64_t aBytes, const void* b, uint64_t bBytes) {
    // An empty range overlaps nothing, so a null pointer with size 0 passes the asserts.
    if (!aBytes || !bBytes)
        return false;
    uintptr_t x = (uintptr_t)a, y = (uintptr_t)b;
    // Both ranges are half-open, so buffers that merely touch do not count as overlapping.
    return x < y + bBytes && y < x + aBytes;
}

bool CmpCorrupt() {
    LogWrite(LOG_ERROR, "CmpDecompress(): corrupt data");
    return false;
}

}  // namespace

void CmpCompress(void* outputData, uint32_t* outputBytes, const void* sourceData, uint32_t sourceBytes,
                 const void* oldSourceData, uint32_t oldSourceBytes, uint32_t flags) {
    ASSERT(outputBytes);
    ASSERT(!flags);
    ASSERT(outputData || !sourceBytes);
    ASSERT(sourceData || !sourceBytes);
    ASSERT(oldSourceData || !oldSourceBytes);
    ASSERT(!CmpOverlaps(outputData, sourceBytes, sourceData, sourceBytes));
    ASSERT(!CmpOverlaps(outputData, sourceBytes, oldSourceData, oldSourceBytes));

    const uint8_t* source = static_cast<const uint8_t*>(sourceData);
    // Doubling in 64 bits keeps sizes of 2 GB and more from wrapping. For a source of 4001 bytes,
    // 2000 old bytes give 4000 and select the window method.
    bool delta = oldSourceData && (uint64_t)oldSourceBytes * 2 >= sourceBytes &&
                 (uint64_t)sourceBytes * 2 >= oldSourceBytes;

    CCmpBitWriter writer;
    CmpWriterInit(&writer, outputData, sourceBytes);
    if (sourceBytes >= 2 * CMP_MIN_SAVING) {
        CmpDictCompress(&writer, delta ? CMP_METHOD_DELTA : CMP_METHOD_WINDOW, source, sourceBytes,
                        static_cast<const uint8_t*>(oldSourceData), oldSourceBytes);
        CmpWriterFlush(&writer);
    } else {
        writer.m_bytes = sourceBytes;  // too short to gain 4 bytes: store
    }
    // The writer keeps counting after its buffer is full, so a stream that outgrew the output is
    // caught here too. For a 100-byte source, 96 bytes are kept but 100 are stored, the copy
    // overwriting whatever the writer left.
    if (writer.m_bytes + CMP_MIN_SAVING > sourceBytes) {
        if (sourceBytes)
            memcpy(outputData, source, sourceBytes);
        *outputBytes = sourceBytes;
        return;
    }
    *outputBytes = (uint32_t)writer.m_bytes;
}

bool CmpDecompress(void* outputData, uint32_t outputBytes, const void* compressedData,
                   uint32_t compressedBytes, const void* oldSourceData, uint32_t oldSourceBytes) {
    ASSERT(outputData || !outputBytes);
    ASSERT(compressedData || !compressedBytes);
    ASSERT(oldSourceData || !oldSourceBytes);
    ASSERT(!CmpOverlaps(outputData, outputBytes, compressedData, compressedBytes));
    ASSERT(!CmpOverlaps(outputData, outputBytes, oldSourceData, oldSourceBytes));

    // Both sizes come from file servers and disk records, so a compressed size
    // larger than the expanded one is corrupt data, not a programming error.
    if (compressedBytes > outputBytes)
        return CmpCorrupt();
    // Must come before the reader is set up, because stored bytes carry no method header to parse.
    if (compressedBytes == outputBytes) {
        if (outputBytes)
            memcpy(outputData, compressedData, outputBytes);
        return true;
    }
    CCmpBitReader reader;
    CmpReaderInit(&reader, compressedData, compressedBytes);
    // The method comes from the stream's first 4 bits, so old data is passed whichever was used.
    if (!CmpDictDecompress(static_cast<uint8_t*>(outputData), outputBytes, &reader,
                           static_cast<const uint8_t*>(oldSourceData), oldSourceBytes))
        return CmpCorrupt();
    // The output is full at this point; unread input does not fail the call.
    return true;
}
