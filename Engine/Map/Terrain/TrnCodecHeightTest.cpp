// The bit store, the Huffman tables and the height code.
#include "Engine/Map/Terrain/TrnCodecHeight.h"

#include "Base/Rtl/ByteOrder.h"
#include "Engine/Map/Terrain/TrnBitStore.h"
#include "Engine/Map/Terrain/TrnHuffman.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>

namespace {

float FloatAt(const std::vector<uint8_t>& bytes, size_t i) {
    return std::bit_cast<float>(ByteGetLe32(bytes.data() + 4 * i));
}

TEST(TrnBitStore, ReaderRefillsAndRunsDryAtTheEnd) {
    const uint8_t three[] = {0xAB, 0xCD, 0xEF};
    TrnBitReader r;
    TrnBitReaderInit(&r, three, 3);
    EXPECT_EQ(r.windowBits, 24u);
    EXPECT_EQ(TrnBitReaderRead(&r, 4), 0xAu);
    EXPECT_EQ(TrnBitReaderRead(&r, 20), 0xBCDEFu);
    EXPECT_EQ(r.windowBits, 0u);
    EXPECT_EQ(TrnBitReaderRead(&r, 8), 0u);  // past the end reads 0
    EXPECT_EQ(TrnBitReaderBytesUsed(r), 3u);

    std::vector<uint8_t> data(11);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(0x11 * (i + 1));
    TrnBitReaderInit(&r, data.data(), data.size());
    EXPECT_EQ(TrnBitReaderRead(&r, 12), 0x112u);
    EXPECT_EQ(TrnBitReaderBytesUsed(r), 2u);  // a partly used byte counts
    TrnBitReaderAlign(&r);
    EXPECT_EQ(TrnBitReaderBytesUsed(r), 2u);
    EXPECT_EQ(TrnBitReaderRead(&r, 24), 0x334455u);
    EXPECT_EQ(TrnBitReaderRead(&r, 31), 0x66778899u >> 1);
    EXPECT_EQ(TrnBitReaderRead(&r, 17), ((0x66778899u & 1) << 16) | 0xAABBu);
    EXPECT_EQ(r.windowBits, 0u);
    EXPECT_EQ(TrnBitReaderBytesUsed(r), 11u);
}

TEST(TrnBitStore, WriterMatchesTheReader) {
    std::mt19937 rng(7);
    std::vector<std::pair<uint32_t, uint32_t>> fields;
    for (int i = 0; i < 500; ++i) {
        const uint32_t n = rng() % 31 + 1;
        fields.push_back({n, rng() & ((1u << n) - 1)});
    }
    std::vector<uint8_t> buf(2000, 0xEE);
    TrnBitWriter w;
    TrnBitWriterInit(&w, buf.data(), buf.size());
    size_t bits = 0;
    for (auto [n, v] : fields) {
        TrnBitWriterWrite(&w, n, v);
        bits += n;
    }
    TrnBitWriterFlush(&w);
    EXPECT_EQ(size_t(w.cursor - buf.data()), (bits + 7) / 8);
    TrnBitReader r;
    TrnBitReaderInit(&r, buf.data(), (bits + 7) / 8);
    for (auto [n, v] : fields)
        ASSERT_EQ(TrnBitReaderRead(&r, n), v);
    // A full writer drops what does not fit.
    uint8_t small[3] = {};
    TrnBitWriterInit(&w, small, 3);
    TrnBitWriterWrite(&w, 20, 0xFFFFF);
    TrnBitWriterWrite(&w, 20, 0xFFFFF);
    TrnBitWriterFlush(&w);
    EXPECT_EQ(small[2], 0xFF);
}

TEST(TrnHeightCode, InverseTransform) {
    int32_t c[16] = {10}, h[16];
    TrnHeightInverseBlock(c, h);
    for (int32_t v : h)
        EXPECT_EQ(v, 10);
    int32_t c2[16] = {8, 0, 0, 0, 2};
    TrnHeightInverseBlock(c2, h);
    const int32_t want[16] = {6, 6, 6, 6, 6, 6, 6, 6, 10, 10, 10, 10, 10, 10, 10, 10};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(h[i], want[i]) << i;
    // The forward transform is exact where the halves and quarters are whole.
    int32_t f[16];
    TrnHeightForwardBlock(want, f);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(f[i], c2[i]) << i;
}

// One chunk with baseA/bitsA/baseB/bitsB, a two-symbol table (512 and the
// escape, one bit each) and the blocks' DC values; the last coefficient of
// every block is escaped with value escapeValue.
std::vector<uint8_t> TwoSymbolChunk(int dc, uint32_t escapeValue, int baseB, size_t blocks = 64) {
    std::vector<uint8_t> out;
    TrnBitSink s{&out};
    TrnBitSinkWrite(&s, 16, uint16_t(int16_t(0)));
    TrnBitSinkWrite(&s, 4, 16 - 1);
    TrnBitSinkWrite(&s, 16, uint16_t(int16_t(baseB)));
    TrnBitSinkWrite(&s, 4, 5 - 1);
    TrnBitSinkAlign(&s);
    TrnBitSinkWrite(&s, 8, 1);  // counts of 2 bits
    TrnBitSinkWrite(&s, 2, 2);
    for (int l = 2; l <= 18; ++l)
        TrnBitSinkWrite(&s, 2, 0);
    TrnBitSinkWrite(&s, 10, 512);
    TrnBitSinkWrite(&s, 10, 1023);
    for (size_t b = 0; b < blocks; ++b) {
        TrnBitSinkWrite(&s, 16, uint32_t(dc));
        for (int i = 1; i < 15; ++i)
            TrnBitSinkWrite(&s, 1, 0);
        TrnBitSinkWrite(&s, 1, 1);
        TrnBitSinkWrite(&s, 5, escapeValue);
    }
    TrnBitSinkAlign(&s);
    return out;
}

TEST(TrnHeightCode, TwoSymbolTableWithEscapes) {
    // c[15] = 3 + (-1) = 2 (row 3, column 3): S over column 3 gives
    // (0, 0, -2, 2) and then the rows spread it.
    std::vector<uint8_t> code = TwoSymbolChunk(40, 3, -1);
    code.push_back(0x77);  // trailing bytes stay unread
    const uint8_t* cur = code.data();
    std::vector<uint8_t> out;
    ASSERT_TRUE(TrnHeightDecode(32, 32, &cur, code.data() + code.size(), &out));
    EXPECT_EQ(size_t(cur - code.data()), code.size() - 1);
    ASSERT_EQ(out.size(), 32u * 32 * 4);
    int32_t c[16] = {40}, h[16];
    c[15] = 2;
    TrnHeightInverseBlock(c, h);
    for (uint32_t row = 0; row < 32; ++row)
        for (uint32_t col = 0; col < 32; ++col)
            ASSERT_EQ(FloatAt(out, row * 32 + col), float(h[(row % 4) * 4 + col % 4]));
}

TEST(TrnHeightCode, TruncatedStreamsAndBadTablesFail) {
    const std::vector<uint8_t> code = TwoSymbolChunk(40, 3, -1);
    for (size_t cut : {size_t(2), size_t(8), size_t(30), code.size() - 3}) {
        const uint8_t* cur = code.data();
        std::vector<uint8_t> out;
        EXPECT_FALSE(TrnHeightDecode(32, 32, &cur, code.data() + cut, &out)) << cut;
        EXPECT_EQ(cur, code.data());
    }
    // Two chunks need two codes.
    const uint8_t* cur = code.data();
    std::vector<uint8_t> out;
    EXPECT_FALSE(TrnHeightDecode(64, 32, &cur, code.data() + code.size(), &out));

    struct Case {
        const char* what;
        uint32_t width;  // count width field
        uint32_t count1, count2;
    };
    const Case kCases[] = {
        {"count width of 32 bits", 31, 1, 0},
        {"more symbols than the alphabet", 11, 1025, 0},
        {"over-full code space", 3, 2, 1},
    };
    for (const Case& k : kCases) {
        std::vector<uint8_t> bad;
        TrnBitSink s{&bad};
        TrnBitSinkWrite(&s, 32, 0);
        TrnBitSinkWrite(&s, 8, 0);
        TrnBitSinkWrite(&s, 8, k.width);
        const uint32_t w = k.width + 1 > 32 ? 32 : k.width + 1;
        if (k.width < 31) {
            TrnBitSinkWrite(&s, w, k.count1);
            TrnBitSinkWrite(&s, w, k.count2);
            for (int l = 3; l <= 18; ++l)
                TrnBitSinkWrite(&s, w, 0);
        }
        // Near the end of the data and far from it.
        for (size_t padding : {size_t(4000), size_t(8000)}) {
            std::vector<uint8_t> padded = bad;
            padded.resize(bad.size() + padding, 0x55);
            cur = padded.data();
            out.clear();
            EXPECT_FALSE(TrnHeightDecode(32, 32, &cur, padded.data() + padded.size(), &out)) << k.what << padding;
        }
    }
}

// The code read chunk by chunk with the bit reader and the Huffman
// decoder, the way the format reads: what the decoder must give wherever
// a chunk lies in the data.
bool ReadByReader(uint32_t chunks, const std::vector<uint8_t>& code, std::vector<float>* heights, size_t* used) {
    TrnBitReader r;
    TrnBitReaderInit(&r, code.data(), code.size());
    for (uint32_t k = 0; k < chunks; ++k) {
        const int32_t baseA = int16_t(TrnBitReaderRead(&r, 16));
        const uint32_t bitsA = TrnBitReaderRead(&r, 4) + 1;
        const int32_t baseB = int16_t(TrnBitReaderRead(&r, 16));
        const uint32_t bitsB = TrnBitReaderRead(&r, 4) + 1;
        TrnBitReaderAlign(&r);
        TrnHuffmanTable table;
        TrnHuffmanTableInit(&table, TRN_HUFFMAN_SYMBOLS, TRN_HUFFMAN_MAX_LENGTH);
        if (!TrnHuffmanTableRead(&table, &r, 8))
            return false;
        TrnHuffmanDecoder decoder;
        TrnHuffmanDecoderBuild(&decoder, table);
        std::vector<float> chunk(1024);
        for (uint32_t block = 0; block < 64; ++block) {
            int32_t c[16], h[16];
            for (uint32_t i = 0; i < 16; ++i) {
                if (!r.windowBits)
                    return false;
                if (i == 0) {
                    c[0] = int32_t(TrnBitReaderRead(&r, bitsA)) + baseA;
                    continue;
                }
                const uint32_t s = TrnHuffmanDecode(decoder, &r);
                c[i] = s == 1023 ? int32_t(TrnBitReaderRead(&r, bitsB)) + baseB : int32_t(s) - 512;
            }
            TrnHeightInverseBlock(c, h);
            for (uint32_t i = 0; i < 16; ++i)
                chunk[(block / 8 * 4 + i / 4) * 32 + block % 8 * 4 + i % 4] = float(h[i]);
        }
        TrnBitReaderAlign(&r);
        heights->insert(heights->end(), chunk.begin(), chunk.end());
    }
    *used = TrnBitReaderBytesUsed(r);
    return true;
}

TEST(TrnHeightCode, EveryChunkDecodesAsTheReaderReadsItWithFlippedBits) {
    // 24 chunks of rough ground (long codes and escapes in every chunk),
    // then the same code with single bits flipped all along it: the early
    // chunks lie far from the end of the data, the last ones near it.
    const uint32_t dimsX = 32 * 6, dimsY = 32 * 4;
    std::vector<float> h(size_t(dimsX) * dimsY);
    std::mt19937 rng(11);
    for (size_t i = 0; i < h.size(); ++i)
        h[i] = float(int(rng() % 900) - 450 + (i % 97 == 0 ? 9000 : 0));
    std::vector<uint8_t> code;
    TrnHeightEncode(dimsX, dimsY, h.data(), &code);
    ASSERT_GT(code.size(), 24u * 1000);
    for (size_t flip = 0; flip <= 200; ++flip) {
        std::vector<uint8_t> bad = code;
        if (flip)
            bad[rng() % bad.size()] ^= uint8_t(1u << (rng() % 8));
        std::vector<float> expected;
        size_t used = 0;
        const bool ok = ReadByReader(24, bad, &expected, &used);
        const uint8_t* cur = bad.data();
        std::vector<uint8_t> out;
        ASSERT_EQ(TrnHeightDecode(dimsX, dimsY, &cur, bad.data() + bad.size(), &out), ok) << flip;
        if (!ok)
            continue;
        ASSERT_EQ(size_t(cur - bad.data()), used) << flip;
        ASSERT_EQ(out.size(), expected.size() * 4);
        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(FloatAt(out, i), expected[i]) << flip << " " << i;
    }
}

TEST(TrnHeightCode, EncoderRoundTripsSmoothGround) {
    // 2 x 2 chunks of rolling ground: the code carries integers only, so
    // what the halves and quarters of the transform lose comes back as a
    // few units of error.
    const uint32_t dims = 64;
    std::vector<float> h(dims * dims);
    std::mt19937 rng(3);
    for (size_t k = 0; k < 4; ++k)
        for (uint32_t i = 0; i < 1024; ++i) {
            const float x = float(i % 32 + 32 * (k % 2)), y = float(i / 32 + 32 * (k / 2));
            h[k * 1024 + i] = std::round(300 * std::sin(x / 9) * std::cos(y / 13) - 40 + float(rng() % 3));
        }
    h[5] = 5000;  // a spike forces escapes
    std::vector<uint8_t> code;
    TrnHeightEncode(dims, dims, h.data(), &code);
    const uint8_t* cur = code.data();
    std::vector<uint8_t> out;
    ASSERT_TRUE(TrnHeightDecode(dims, dims, &cur, code.data() + code.size(), &out));
    EXPECT_EQ(cur, code.data() + code.size());
    double worst = 0;
    for (size_t i = 0; i < h.size(); ++i)
        worst = std::max(worst, double(std::fabs(FloatAt(out, i) - h[i])));
    EXPECT_LE(worst, 8.0);
    // Multiples of 16 pass exactly.
    for (size_t i = 0; i < h.size(); ++i)
        h[i] = float(int(i * 7 % 61) * 16 - 400);
    code.clear();
    TrnHeightEncode(dims, dims, h.data(), &code);
    cur = code.data();
    out.clear();
    ASSERT_TRUE(TrnHeightDecode(dims, dims, &cur, code.data() + code.size(), &out));
    for (size_t i = 0; i < h.size(); ++i)
        ASSERT_EQ(FloatAt(out, i), h[i]);
}

}  // namespace
