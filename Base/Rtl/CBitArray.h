// CBitArray: a set of bit numbers held as a TArray of 32-bit words. Bit n is
// bit (n mod 32) of word n / 32. Words past the end count as zero and the
// operations that can clear the top word drop trailing zero words, so an empty
// set has no words and the word count follows the highest set bit. Used for
// sets such as unlocked items and flags received from the servers.
#pragma once

#include "Base/Rtl/TArray.h"

#include <cstdint>

class CBitArray {
public:
    unsigned WordCount() const { return m_words.Count(); }
    const uint32_t* Words() const { return m_words.Ptr(); }
    size_t Bytes() const { return m_words.Bytes(); }
    bool GetBit(unsigned bit) const;

    // The content becomes these bytes, little-endian into words, zero-padded
    // to a whole word; trailing zero words are then dropped.
    void BitArraySetBytes(const void* data, unsigned bytes);
    // this = this OR other.
    void BitArrayOr(const CBitArray& other);
    // The lowest set (or clear) bit at or after word `wordIndex`, the first
    // word ANDed with `mask`; -1 when there is none. The clear-bit search looks
    // only at existing words.
    int BitArrayFindFirstSet(unsigned wordIndex, uint32_t mask) const;
    int BitArrayFindFirstClear(unsigned wordIndex, uint32_t mask) const;
    // Stores `value` in the `count`-bit field (1 to 32) starting at
    // `firstBit`, growing the array as needed.
    void BitArraySetBits(unsigned firstBit, unsigned count, uint32_t value);
    void BitArrayClearBit(unsigned bit);
    // Keeps the words up to the last non-zero word among the first
    // `wordCount` words.
    void BitArrayTrim(unsigned wordCount);
    void Clear() { m_words.Clear(); }

private:
    void GrowWords(unsigned wordCount);

    TArray<uint32_t> m_words;
};
