// LSB-first bit reader and writer.
#include "Base/Services/BitStream.h"

#include "Base/Rtl/Assert.h"

CBitReader BitReaderConstruct() {
    return CBitReader{};
}

// The reader keeps pointers into data instead of a copy, so the buffer must stay alive and in
// place while it is read. Null data is accepted with a length of zero, which gives a reader that
// is at its end at once.
void BitReaderInit(CBitReader* reader, const void* data, uint32_t bytes) {
    ASSERT(reader);
    ASSERT(data || !bytes);
    *reader = CBitReader{};
    reader->m_first = reader->m_next = static_cast<const uint8_t*>(data);
    reader->m_end = reader->m_first + bytes;
}

void BitReaderInitArray(CBitReader* reader, const TArray<uint8_t>& bytes) {
    BitReaderInit(reader, bytes.Ptr(), bytes.Count());
}

uint32_t BitReaderRead(CBitReader* reader, uint32_t bitCount) {
    ASSERT(reader);
    ASSERT(bitCount <= 32);
    if (!bitCount)
        return 0;
    // Each new byte goes above the bits already held. A refill starts with at most 31 bits, so the
    // rack peaks at 39 of its 64 bits.
    while (reader->m_rackBitCount < bitCount && reader->m_next < reader->m_end) {
        reader->m_rackData |= (uint64_t)*reader->m_next++ << reader->m_rackBitCount;
        reader->m_rackBitCount += 8;
    }
    if (reader->m_rackBitCount < bitCount) {
        // The short read uses up what is left and empties the rack, so later non-empty reads
        // return 0 and BitReaderIsEnd turns true.
        reader->m_error = 1;
        uint32_t value = (uint32_t)reader->m_rackData;  // missing high bits are 0
        reader->m_rackData = 0;
        reader->m_rackBitCount = 0;
        return value;
    }
    // The 64-bit constant matters for a width of 32, where shifting a 32-bit 1 would be undefined.
    uint32_t value = (uint32_t)(reader->m_rackData & ((1ull << bitCount) - 1));
    reader->m_rackData >>= bitCount;
    reader->m_rackBitCount -= bitCount;
    return value;
}

bool BitReaderIsEnd(const CBitReader* reader) {
    ASSERT(reader);
    // Unread padding bits still count as input here.
    return !reader->m_rackBitCount && reader->m_next == reader->m_end;
}

uint32_t BitReaderGetBytesRead(const CBitReader* reader) {
    ASSERT(reader);
    return (uint32_t)(reader->m_next - reader->m_first);
}

CBitWriter BitWriterConstruct() {
    return CBitWriter{};
}

void BitWriterInit(CBitWriter* writer, TArray<uint8_t>* target) {
    ASSERT(writer);
    *writer = CBitWriter{};
    writer->m_targetArray = target;
}

void BitWriterWrite(CBitWriter* writer, uint32_t bitCount, uint32_t value) {
    ASSERT(writer);
    ASSERT(bitCount <= 32);
    ASSERT(!(value & ~(uint32_t)((1ull << bitCount) - 1)));
    ASSERT(writer->m_targetArray);
    ASSERT(writer->m_rackBitCount + bitCount <= 8 * sizeof(writer->m_rackData));
    writer->m_rackData |= (uint64_t)value << writer->m_rackBitCount;
    writer->m_rackBitCount += bitCount;
    // Draining to at most 7 leftover bits leaves room for the next 32-bit field.
    while (writer->m_rackBitCount >= 8) {
        writer->m_targetArray->Add((uint8_t)writer->m_rackData);
        writer->m_rackData >>= 8;
        writer->m_rackBitCount -= 8;
    }
}

void BitWriterFlush(CBitWriter* writer) {
    ASSERT(writer);
    ASSERT(writer->m_rackBitCount < 8);
    if (writer->m_rackBitCount) {
        ASSERT(writer->m_targetArray);
        writer->m_targetArray->Add((uint8_t)writer->m_rackData);
    }
    writer->m_rackData = 0;
    writer->m_rackBitCount = 0;
}
