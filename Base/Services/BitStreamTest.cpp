/*
 * Checks the bit order of the writer, the reader's behaviour on short input, and that fields of
 * random widths survive a trip through both. The reader gets the bytes only after the writer is
 * flushed, since up to 7 bits may still wait in its rack.
 */
#include "Base/Services/BitStream.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

TEST(BitStream, WriterPacksLeastSignificantBitFirst) {
    TArray<uint8_t> bytes;
    CBitWriter w = BitWriterConstruct();
    BitWriterInit(&w, &bytes);
    BitWriterWrite(&w, 3, 5);
    // 5 | 33 << 3 is 0x10D: the low byte 0x0D goes out and one set bit stays behind.
    BitWriterWrite(&w, 6, 33);
    ASSERT_EQ(bytes.Count(), 1u);
    EXPECT_EQ(bytes[0], 0x0D);
    EXPECT_EQ(w.m_rackBitCount, 1u);
    BitWriterFlush(&w);
    ASSERT_EQ(bytes.Count(), 2u);
    EXPECT_EQ(bytes[1], 0x01);
}

TEST(BitStream, ShortInputSetsTheErrorFlag) {
    const uint8_t one[] = {0xA5};
    CBitReader r = BitReaderConstruct();
    BitReaderInit(&r, one, 1);
    EXPECT_FALSE(BitReaderIsEnd(&r));
    EXPECT_EQ(BitReaderRead(&r, 16), 0xA5u);
    EXPECT_TRUE(r.m_error);
    EXPECT_EQ(BitReaderRead(&r, 4), 0u);
    EXPECT_TRUE(r.m_error);
    EXPECT_TRUE(BitReaderIsEnd(&r));
    EXPECT_EQ(BitReaderGetBytesRead(&r), 1u);
}

TEST(BitStream, RandomFieldsRoundTrip) {
    std::mt19937 rng(1);
    std::vector<std::pair<uint32_t, uint32_t>> fields;
    TArray<uint8_t> bytes;
    CBitWriter w = BitWriterConstruct();
    BitWriterInit(&w, &bytes);
    uint64_t bits = 0;
    for (int i = 0; i < 2000; ++i) {
        // Widths run from 0 to 32; 32 is handled apart because 1u << 32 is undefined.
        uint32_t width = rng() % 33;
        uint32_t value = width == 32 ? (uint32_t)rng() : (uint32_t)rng() & ((1u << width) - 1);
        fields.push_back({width, value});
        BitWriterWrite(&w, width, value);
        bits += width;
    }
    BitWriterFlush(&w);
    EXPECT_EQ(bytes.Count(), (bits + 7) / 8);

    CBitReader r = BitReaderConstruct();
    BitReaderInitArray(&r, bytes);
    for (auto [width, value] : fields)
        ASSERT_EQ(BitReaderRead(&r, width), value);
    EXPECT_FALSE(r.m_error);
    EXPECT_EQ(BitReaderGetBytesRead(&r), bytes.Count());
    // Skips the zero bits added by the flush, or none when the fields ended on a byte boundary.
    BitReaderRead(&r, 8 - bits % 8 == 8 ? 0 : 8 - bits % 8);  // the padding
    EXPECT_TRUE(BitReaderIsEnd(&r));
    EXPECT_FALSE(r.m_error);
}

}  // namespace
