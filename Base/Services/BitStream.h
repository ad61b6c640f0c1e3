// Least-significant-bit-first bit streams that pack records field by field
// with arbitrary widths (skill and equipment template codes, preference
// records). Short input is reported through the reader's error flag.
#pragma once

#include <cstdint>

#include "Base/Rtl/TArray.h"

struct CBitReader {
    uint32_t m_error;  // set once a read ran past the input; stays set
    uint32_t m_rackBitCount;
    uint64_t m_rackData;  // bits leave from the least significant end
    const uint8_t* m_next;
    const uint8_t* m_first;
    const uint8_t* m_end;
};

CBitReader BitReaderConstruct();
void BitReaderInit(CBitReader* reader, const void* data, uint32_t bytes);
// Reads the array's current contents; the array must outlive the reads.
void BitReaderInitArray(CBitReader* reader, const TArray<uint8_t>& bytes);
// Reads 0 to 32 bits. Past the end the missing bits read as 0 and the error
// flag is set.
uint32_t BitReaderRead(CBitReader* reader, uint32_t bitCount);
bool BitReaderIsEnd(const CBitReader* reader);
// Bytes taken from the input so far, those in the rack included.
uint32_t BitReaderGetBytesRead(const CBitReader* reader);

struct CBitWriter {
    uint32_t m_rackBitCount;
    uint64_t m_rackData;
    TArray<uint8_t>* m_targetArray;  // receives whole bytes
};

CBitWriter BitWriterConstruct();
void BitWriterInit(CBitWriter* writer, TArray<uint8_t>* target);
// Appends the low bitCount bits (0 to 32) of value, which must fit in them.
void BitWriterWrite(CBitWriter* writer, uint32_t bitCount, uint32_t value);
// Appends a partial byte padded with zero bits and empties the rack.
void BitWriterFlush(CBitWriter* writer);
