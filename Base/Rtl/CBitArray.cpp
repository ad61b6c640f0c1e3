// Bit-set operations over a word array without trailing zero words.
#include "Base/Rtl/CBitArray.h"

#include <bit>

bool CBitArray::GetBit(unsigned bit) const {
    const unsigned word = bit / 32;
    return word < m_words.Count() && ((m_words[word] >> (bit % 32)) & 1);
}

void CBitArray::GrowWords(unsigned wordCount) {
    const unsigned old = m_words.Count();
    if (wordCount <= old)
        return;
    m_words.SetCount(wordCount);
    memset(m_words.Ptr() + old, 0, (wordCount - old) * sizeof(uint32_t));
}

void CBitArray::BitArraySetBytes(const void* data, unsigned bytes) {
    ASSERT(data || !bytes);
    const unsigned words = unsigned((uint64_t(bytes) * 8 + 31) / 32);
    GrowWords(words);
    ASSERT(Bytes() >= bytes);
    uint32_t* out = m_words.Ptr();
    for (unsigned i = 0; i < words; ++i) {
        uint32_t word = 0;
        for (unsigned b = 0; b < 4; ++b) {
            const unsigned at = i * 4 + b;
            if (at < bytes)
                word |= uint32_t(static_cast<const uint8_t*>(data)[at]) << (8 * b);
        }
        out[i] = word;
    }
    BitArrayTrim(words);
}

void CBitArray::BitArrayOr(const CBitArray& other) {
    GrowWords(other.WordCount());
    for (unsigned i = other.WordCount(); i-- > 0;)
        m_words[i] |= other.m_words[i];
    BitArrayTrim(m_words.Count());
}

int CBitArray::BitArrayFindFirstSet(unsigned wordIndex, uint32_t mask) const {
    for (unsigned i = wordIndex; i < m_words.Count(); ++i) {
        const uint32_t word = i == wordIndex ? m_words[i] & mask : m_words[i];
        if (word)
            return int(i * 32 + unsigned(std::countr_zero(word)));
    }
    return -1;
}

int CBitArray::BitArrayFindFirstClear(unsigned wordIndex, uint32_t mask) const {
    for (unsigned i = wordIndex; i < m_words.Count(); ++i) {
        const uint32_t word = i == wordIndex ? ~m_words[i] & mask : ~m_words[i];
        if (word)
            return int(i * 32 + unsigned(std::countr_zero(word)));
    }
    return -1;
}

void CBitArray::BitArraySetBits(unsigned firstBit, unsigned count, uint32_t value) {
    ASSERT(count);
    ASSERT(count <= 8 * sizeof(unsigned));
    ASSERT((count == 8 * sizeof(value)) || !(value >> count));
    const uint64_t lastBit = uint64_t(firstBit) + count - 1;
    ASSERT(lastBit <= 0xFFFFFFFFu);
    GrowWords(unsigned(lastBit / 32 + 1));

    unsigned bit = firstBit;
    unsigned left = count;
    while (left) {
        const unsigned word = bit / 32;
        const unsigned shift = bit % 32;
        const unsigned here = left < 32 - shift ? left : 32 - shift;
        const uint32_t fieldMask = (here == 32 ? ~0u : ((1u << here) - 1)) << shift;
        m_words[word] = (m_words[word] & ~fieldMask) | ((value << shift) & fieldMask);
        value = here == 32 ? 0 : value >> here;
        bit += here;
        left -= here;
    }
    if (lastBit / 32 == m_words.Count() - 1)
        BitArrayTrim(m_words.Count());
}

void CBitArray::BitArrayClearBit(unsigned bit) {
    const unsigned word = bit / 32;
    if (word >= m_words.Count())
        return;
    m_words[word] &= ~(1u << (bit % 32));
    if (!m_words[word] && word == m_words.Count() - 1)
        BitArrayTrim(m_words.Count());
}

void CBitArray::BitArrayTrim(unsigned wordCount) {
    unsigned count = wordCount < m_words.Count() ? wordCount : m_words.Count();
    while (count && !m_words[count - 1])
        --count;
    m_words.ShrinkCount(count);
}
