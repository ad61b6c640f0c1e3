// Sub-chunk headers: reading with bounds checks, writing with a count filled
// in afterwards.
#include "Engine/Map/Services/MsChunk.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/ByteOrder.h"

namespace {

// Reads and writes the headers between sections, with one private reader behind the three public
// read functions. A read leaves the cursor at the section's data, while MsChunkSkip moves it past
// the data as well. To write a long-form section whose size is not yet known, call
// MsChunkWriteBegin, append the data, then pass the offset it gave to MsChunkWriteEnd.
constexpr unsigned LONG_HEADER_BYTES = 5;

bool ReadHeader(uint32_t stage, const uint8_t** cursor, const uint8_t* end, unsigned* tag, uint32_t* bytes) {
    ASSERT(stage < MAP_STAGES);
    ASSERT(cursor);
    const uint8_t* p = *cursor;
    if (stage == MAP_STAGE_STRIP) {
        ASSERT(bytes == nullptr);
        if (p >= end)
            return false;
        *tag = p[0];
        *cursor = p + 1;
        return true;
    }
    // The order p > end is tested first because a negative distance cast to size_t would look
    // huge.
    if (p > end || size_t(end - p) < LONG_HEADER_BYTES)
        return false;
    *tag = p[0];
    const uint32_t count = ByteGetLe32(p + 1);
    *cursor = p + LONG_HEADER_BYTES;
    if (bytes)
        *bytes = count;
    // The cursor and the byte count are already updated here, so a count that runs past the end
    // returns false with both changed.
    return count <= size_t(end - *cursor);
}

}  // namespace

bool MsChunkRead(uint32_t stage, const uint8_t** cursor, const uint8_t* end, unsigned tag, uint32_t* bytes) {
    ASSERT(tag < 256);
    unsigned found = 0;
    if (!ReadHeader(stage, cursor, end, &found, bytes))
        return false;
    return found == tag;
}

bool MsChunkReadAny(uint32_t stage, const uint8_t** cursor, const uint8_t* end, unsigned* tag, uint32_t* bytes) {
    ASSERT(tag);
    return ReadHeader(stage, cursor, end, tag, bytes);
}

bool MsChunkSkip(uint32_t stage, const uint8_t** cursor, const uint8_t* end) {
    ASSERT(stage != MAP_STAGE_STRIP);
    // A copy is moved, so a failed skip leaves the caller's cursor alone.
    const uint8_t* p = *cursor;
    unsigned tag = 0;
    uint32_t bytes = 0;
    if (!ReadHeader(stage, &p, end, &tag, &bytes))
        return false;
    *cursor = p + bytes;
    return true;
}

void MsChunkWriteBegin(uint32_t stage, unsigned tag, uint32_t bytes, unsigned* sizeOffset, TArray<uint8_t>* buffer) {
    ASSERT(stage < MAP_STAGES);
    ASSERT(tag < 256);
    ASSERT(buffer);
    buffer->Add(uint8_t(tag));
    // The caller's sizeOffset is not written in this form, as there is no count to fill in.
    if (stage == MAP_STAGE_STRIP)
        return;
    const unsigned offset = buffer->Count();
    buffer->SetCount(offset + 4);
    BytePutLe32(buffer->Ptr() + offset, bytes);
    if (sizeOffset)
        *sizeOffset = offset;
}

void MsChunkWriteEnd(uint32_t stage, unsigned sizeOffset, TArray<uint8_t>* buffer) {
    ASSERT(stage != MAP_STAGE_STRIP);
    ASSERT(buffer && sizeOffset + 4 <= buffer->Count());
    // With the count at offset 1 and 10 data bytes the buffer holds 15, and 15 - 1 - 4 = 10 is
    // stored.
    BytePutLe32(buffer->Ptr() + sizeOffset, buffer->Count() - sizeOffset - 4);
}
