#include "Base/Rtl/Crc.h"
#include "Base/Rtl/RandTestUtil.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <vector>

namespace {

// One bit at a time, straight from the definition of the reflected CRC.
uint32_t CrcBitwise(uint32_t crc, const uint8_t* p, size_t bytes) {
    uint32_t r = ~crc;
    for (size_t i = 0; i < bytes; ++i) {
        r ^= p[i];
        for (int k = 0; k < 8; ++k)
            r = (r >> 1) ^ ((r & 1) ? 0xEDB88320u : 0);
    }
    return ~r;
}

TEST(Crc, CheckValueAndChaining) {
    const char digits[] = "123456789";
    EXPECT_EQ(CrcCalc(0, digits, 9), 0xCBF43926u);
    EXPECT_EQ(CrcCalc(CrcCalc(0, digits, 4), digits + 4, 5), 0xCBF43926u);
    EXPECT_EQ(CrcCalc(0, digits, 0), 0u);
    EXPECT_EQ(CrcCalc(0x12345678u, nullptr, 0), 0x12345678u);
}

// Every length and alignment up to a few folding blocks (of the 512-bit
// registers too, where the processor has them), against zlib and the
// bit-at-a-time definition, so the table loop, the folding paths and the
// hand-overs between them are covered.
TEST(Crc, MatchesZlibAtEveryLengthAndOffset) {
    std::vector<uint8_t> data = TestRandomBytes(1100, 1);
    for (size_t offset = 0; offset < 16; ++offset) {
        for (size_t len = 0; len + offset <= data.size(); ++len) {
            const uint8_t* p = data.data() + offset;
            uint32_t want = (uint32_t)crc32(0, p, (uInt)len);
            ASSERT_EQ(CrcCalc(0, p, (uint32_t)len), want) << "offset " << offset << " len " << len;
            if (len < 20) {
                ASSERT_EQ(CrcBitwise(0, p, len), want);
            }
        }
    }
}

TEST(Crc, RandomPiecesChainLikeOneBuffer) {
    std::vector<uint8_t> data = TestRandomBytes(1 << 20, 2);
    uint32_t want = (uint32_t)crc32(0, data.data(), (uInt)data.size());
    std::mt19937 rng(3);
    for (int round = 0; round < 20; ++round) {
        uint32_t crc = 0;
        size_t pos = 0;
        while (pos < data.size()) {
            size_t piece = std::min<size_t>(data.size() - pos, rng() % 5000);
            crc = CrcCalc(crc, data.data() + pos, (uint32_t)piece);
            pos += piece;
        }
        ASSERT_EQ(crc, want);
    }
    EXPECT_EQ(CrcCalc(0x9E3779B9u, data.data(), 4096), (uint32_t)crc32(0x9E3779B9u, data.data(), 4096));
}

}  // namespace
