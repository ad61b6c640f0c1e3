// The terrain payload: expansion of the stripped form, import of the
// bloated one, and their refusals of bad data.
#include "Engine/Map/Terrain/TrnData.h"

#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/LogTestUtil.h"
#include "Engine/Map/Terrain/TrnCodecShadow.h"
#include "Engine/Map/Terrain/TrnDataWrite.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

namespace {

TrnStripSource Source(uint32_t gx, uint32_t gy) {
    TrnStripSource s;
    s.dims[0] = gx * 32;
    s.dims[1] = gy * 32;
    const size_t n = size_t(s.dims[0]) * s.dims[1];
    s.heights.resize(n);
    s.tileIds.resize(n);
    for (size_t i = 0; i < n; ++i) {
        s.heights[i] = float(int(i % 97) * 16 - 800);  // multiples of 16 pass the transform exactly
        s.tileIds[i] = uint8_t(i % 3);
    }
    s.tileBytes = {1, 2, 3};
    s.tileTypes = {5, 6, 0x45};
    s.blend.assign(n / 4, 0);
    for (size_t i = 0; i < s.blend.size(); ++i)
        s.blend[i] = uint8_t(i);
    s.elevationByte = 100;
    s.ambientByte = 90;
    s.diffuseByte = 180;
    s.shadowColor = 0x1234;
    s.viewChunks = 5;
    return s;
}

MathRect RectFor(const TrnStripSource& s) {
    return {-3072, -6144, -3072 + float(s.dims[0]) * 96, -6144 + float(s.dims[1]) * 96};
}

struct Calls {
    std::vector<float> pushes;
    int pops = 0;
};

TrnProgress Tracker(Calls* calls) {
    TrnProgress p;
    p.user = calls;
    p.push = [](void* u, float cost) { static_cast<Calls*>(u)->pushes.push_back(cost); };
    p.pop = [](void* u) { ++static_cast<Calls*>(u)->pops; };
    return p;
}

const char16_t kNoPaths[] = {0};

struct PayloadTest : ::testing::Test {
    LogQueue* queue = nullptr;
    void SetUp() override { queue = LogQueueCreate(0); }
    void TearDown() override { LogQueueDestroy(queue); }
    std::vector<std::string> Log() { return TestLogTake(queue); }
};

TEST_F(PayloadTest, ExpandsAndImportsTwoChunks) {
    TrnStripSource s = Source(2, 1);
    s.hasShine = true;
    s.shine[0] = 1.5f, s.shine[1] = 200, s.shine[2] = 3, s.shine[3] = 0.25f;
    std::vector<uint8_t> strip, bloat;
    TrnStripWrite(s, &strip);
    strip.push_back(0x42);  // trailing bytes are ignored
    Calls bc;
    TrnProgress bp = Tracker(&bc);
    ASSERT_TRUE(TrnDataBloat(RectFor(s), strip.size(), strip.data(), &bp, &bloat));
    EXPECT_EQ(bc.pushes.size(), 11u);
    EXPECT_EQ(bc.pops, 11);
    float sum = 0;
    for (float c : bc.pushes)
        sum += c;
    EXPECT_NEAR(sum, 0.92f, 1e-6);
    // The bloated header.
    ASSERT_GT(bloat.size(), 8 + 5 + 26u);
    EXPECT_EQ(ByteGetLe32(bloat.data()), TRN_DATA_SIGNATURE);
    EXPECT_EQ(bloat[8], 0);
    EXPECT_EQ(ByteGetLe32(bloat.data() + 9), 26u);
    EXPECT_EQ(ByteGetLe32(bloat.data() + 13), 64u);
    EXPECT_EQ(ByteGetLe32(bloat.data() + 17), 32u);
    EXPECT_EQ(std::bit_cast<float>(ByteGetLe32(bloat.data() + 21)), 5 * 3072.0f);

    const char16_t paths[] = u"shine\0tile-a\0tile-b\0";
    Calls ic;
    TrnProgress ip = Tracker(&ic);
    TrnTerrain* t = TrnCreateFromData(RectFor(s), TERRAIN_FLAG_SHINE_PATH, bloat.size(), bloat.data(), paths, &ip);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(ic.pushes.size(), 11u);
    sum = 0;
    for (float c : ic.pushes)
        sum += c;
    EXPECT_NEAR(sum, 1.04f, 1e-6);
    EXPECT_EQ(t->dims[0], 64u);
    EXPECT_EQ(t->mapRect.x0, -3072.0f);
    // Heights come back exactly, chunk by chunk.
    for (uint32_t k = 0; k < 2; ++k)
        for (uint32_t i = 0; i < 1024; ++i)
            ASSERT_EQ(*t->mapMgr.heights.At(32 * k + i % 32, i / 32), s.heights[k * 1024 + i]);
    // The extra column and row repeat the last ones; the corner repeats (63, 31).
    for (uint32_t y = 0; y < 32; ++y)
        EXPECT_EQ(*t->mapMgr.heights.At(64, y), *t->mapMgr.heights.At(63, y));
    EXPECT_EQ(*t->mapMgr.heights.At(64, 32), *t->mapMgr.heights.At(63, 31));
    EXPECT_EQ(*t->mapMgr.tileIds.At(64, 32), *t->mapMgr.tileIds.At(63, 31));
    uint32_t count = 0;
    const int32_t* types = TrnGetTileTypes(t, &count);
    ASSERT_EQ(count, 3u);
    EXPECT_EQ(types[2], 0x45);
    // The blend layer: chunk 1's first row of 8 bytes lands at bytes 8..15.
    EXPECT_EQ(t->mapMgr.blend.bytes[8], s.blend[256]);
    EXPECT_EQ(t->mapMgr.blend.bytes[16 + 3], s.blend[8 + 3]);
    EXPECT_EQ(t->texMgr.tiles, (std::vector<std::u16string>{u"tile-a", u"tile-b"}));
    EXPECT_EQ(t->texMgr.shineTexture, u"shine");
    EXPECT_EQ(t->texMgr.shine.strength, 0.25f);
    EXPECT_EQ(t->texMgr.shine.normalScale, 1.5f);
    EXPECT_EQ(t->texMgr.shadowColor, 0x12341234u);
    EXPECT_NEAR(t->texMgr.ambient, 90 * 2 / 255.0f, 1e-6);
    EXPECT_EQ(t->updater.viewRadius, 5u);
    std::vector<uint8_t> bitmap(TRN_SHADOW_BYTES, 1);
    EXPECT_TRUE(TrnShadowStoreDecode(t->mapMgr.shadows, 1, bitmap.data()));
    TrnDestroy(t);
    EXPECT_TRUE(Log().empty());
}

TEST_F(PayloadTest, HeaderValues) {
    TrnStripSource s = Source(1, 1);
    s.elevationByte = 254;
    s.ambientByte = 0;
    std::vector<uint8_t> strip, bloat;
    TrnStripWrite(s, &strip);
    ASSERT_TRUE(TrnDataBloat(RectFor(s), strip.size(), strip.data(), nullptr, &bloat));
    EXPECT_EQ(std::bit_cast<float>(ByteGetLe32(bloat.data() + 13 + 12)), 1.5707964f);
    EXPECT_EQ(std::bit_cast<float>(ByteGetLe32(bloat.data() + 13 + 18)), 0.0f);
    TrnTerrain* t = TrnDataImport(RectFor(s), 0, bloat.size(), bloat.data(), kNoPaths, nullptr);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->texMgr.ambient, 0.01f);
    EXPECT_EQ(t->texMgr.elevation, 1.5707964f);
    EXPECT_EQ(t->texMgr.shineTexture, u"");
    EXPECT_EQ(t->texMgr.shine.strength, 0.0f);
    TrnDestroy(t);

    s.elevationByte = 255;  // about 1.5770: refused by the import
    strip.clear();
    bloat.clear();
    TrnStripWrite(s, &strip);
    ASSERT_TRUE(TrnDataBloat(RectFor(s), strip.size(), strip.data(), nullptr, &bloat));
    EXPECT_EQ(TrnCreateFromData(RectFor(s), 0, bloat.size(), bloat.data(), nullptr, nullptr), nullptr);
    const auto log = Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].find("header step: the sun elevation"), std::string::npos) << log[0];
    EXPECT_NE(log[1].find("Terrain: Failed to import data."), std::string::npos);
}

TEST_F(PayloadTest, PackedHeaderGivesDimsAndTheRectangleMustMatch) {
    // 3 in bits 24-31 and 16-23: 128 x 128 samples, a rectangle 12288 square.
    std::vector<uint8_t> strip = {0x34, 0x11, 0x82, 0x87, 17, 0, 0, 0, 0};
    const uint32_t packed = 3u << 24 | 3u << 16 | 96u << 8 | 2u << 6;
    for (int i = 0; i < 4; ++i)
        strip.push_back(uint8_t(packed >> (8 * i)));
    strip.insert(strip.end(), {0, 0, 0, 0, 0});
    std::vector<uint8_t> out;
    // Right size: the header passes and the heights step fails for want of data.
    EXPECT_FALSE(TrnDataBloat({0, 0, 12288, 12288}, strip.size(), strip.data(), nullptr, &out));
    ASSERT_GE(out.size(), 8 + 5 + 26u);
    EXPECT_EQ(ByteGetLe32(out.data() + 13), 128u);
    EXPECT_EQ(ByteGetLe32(out.data() + 17), 128u);
    auto log = Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("heights step"), std::string::npos) << log[0];
    out.clear();
    EXPECT_FALSE(TrnDataBloat({0, 0, 12288, 12000}, strip.size(), strip.data(), nullptr, &out));
    log = Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("does not match the map rectangle"), std::string::npos) << log[0];
}

TEST_F(PayloadTest, BitListBytes) {
    std::vector<uint8_t> list;
    TrnBitListWrite({1, 2, 3}, &list);
    // 00000011 010 01 10 11 and seven bits of padding.
    EXPECT_EQ(list, (std::vector<uint8_t>{0x03, 0x4D, 0x80}));
}

// Every malformed stripped payload fails one step with a log line.
TEST_F(PayloadTest, MalformedStrippedPayloadsFail) {
    const TrnStripSource s = Source(1, 1);
    std::vector<uint8_t> good;
    TrnStripWrite(s, &good);
    const size_t heightsAt = 8 + 1 + 9;
    // Offsets of the sections after the heights.
    std::vector<uint8_t> prefix;
    {
        std::vector<uint8_t> bloat;
        ASSERT_TRUE(TrnDataBloat(RectFor(s), good.size(), good.data(), nullptr, &bloat));
    }
    size_t tileIdsAt = 0;
    for (size_t i = heightsAt + 1; i + 1024 < good.size(); ++i)
        if (good[i] == 2 && std::equal(s.tileIds.begin(), s.tileIds.begin() + 64, good.begin() + ptrdiff_t(i) + 1)) {
            tileIdsAt = i;
            break;
        }
    ASSERT_NE(tileIdsAt, 0u);
    const size_t bytesAt = tileIdsAt + 1 + 1024;
    const size_t shadowsAt = bytesAt + 1 + 3 + 1 + 4 + 1 + 256;
    ASSERT_EQ(good[shadowsAt], 7);
    struct Case {
        const char* step;
        size_t at;      // byte to change (or the length to cut to)
        int value;      // -1: cut the payload at `at`
    };
    const Case kCases[] = {
        {"head", 0, 0},
        {"head", 4, 16},
        {"header", 8, 1},
        {"header", 9, 0x40},          // bits 6-7 hold 1
        {"header", 10, 95},           // spacing other than 96
        {"heights", heightsAt, 0},    // wrong tag
        {"heights", heightsAt + 40, -1},
        {"heights", heightsAt + 6, 31},  // count width of 32 bits
        {"tile ids", tileIdsAt, 9},
        {"tile ids", tileIdsAt + 100, -1},
        {"tile bytes", bytesAt + 1, 0},     // zero count
        {"tile bytes", bytesAt + 2, 0x1F},  // width 0 (count 3)
        {"blend", bytesAt + 9, 4},
        {"shadows", shadowsAt, 3},          // no shadow tag
        {"shadows", shadowsAt + 1, 0xFF},   // run bytes beyond the data
        {"shadows", shadowsAt + 100, -1},
        {"end", good.size() - 1, 7},
        {"end", good.size() - 1, -1},
    };
    for (const Case& c : kCases) {
        std::vector<uint8_t> bad = good;
        if (c.value < 0)
            bad.resize(c.at);
        else
            bad[c.at] = uint8_t(c.value);
        std::vector<uint8_t> out;
        EXPECT_FALSE(TrnDataBloat(RectFor(s), bad.size(), bad.data(), nullptr, &out)) << c.step << " " << c.at;
        const auto log = Log();
        ASSERT_EQ(log.size(), 1u) << c.step << " " << c.at;
        EXPECT_NE(log[0].find(std::string("at the ") + c.step + " step"), std::string::npos) << log[0];
    }
}

// Every malformed bloated payload fails one step with a log line and no terrain.
TEST_F(PayloadTest, MalformedBloatedPayloadsFail) {
    const TrnStripSource s = Source(1, 1);
    std::vector<uint8_t> strip, good;
    TrnStripWrite(s, &strip);
    ASSERT_TRUE(TrnDataBloat(RectFor(s), strip.size(), strip.data(), nullptr, &good));
    const size_t header = 8 + 5, heights = header + 26, ids = heights + 5 + 4096, tbytes = ids + 5 + 1024;
    const size_t ttypes = tbytes + 5 + 4, blend = ttypes + 5 + 4, intensity = blend + 5 + 256,
                 shadows = intensity + 5 + 1024;
    ASSERT_EQ(good[shadows], 7);
    auto f32 = [](float v) { return std::bit_cast<uint32_t>(v); };
    struct Case {
        const char* step;
        size_t at;
        int64_t value;  // -1: cut here; otherwise a 32-bit word (or a byte when small)
        bool word;
    };
    const Case kCases[] = {
        {"head", 4, 18, true},
        {"header", header, 33, true},               // dims.x not a multiple of 32
        {"header", header, 4096 * 32, true},        // more than 4096 x 4096 samples
        {"header", header, 64, true},               // not the map rectangle's size
        {"header", header + 8, f32(-1), true},      // negative view distance
        {"header", header + 12, f32(NAN), true},    // elevation not a number
        {"header", header + 18, f32(INFINITY), true},
        {"heights", heights + 5 + 40, f32(NAN), true},
        {"heights", heights + 5 + 4 * 1023, f32(-INFINITY), true},  // the last height
        {"heights", heights + 1, 0xFFFFFFFF, true},     // counted bytes beyond the end
        {"tile ids", ids, 3, false},
        {"tile bytes", tbytes + 5 + 2, -1, false},      // list cut short
        {"tile types", ttypes + 5, 2, false},           // lists of different lengths
        {"tile types", ids + 5 + 7, 3, false},          // a tile id beyond the three tiles
        {"tile types", ids + 5 + 1023, 200, false},     // the last one
        {"blend", blend + 5 + 100, -1, false},
        {"intensity", intensity, 8, false},
        {"shadows", shadows + 1, 100, true},            // section smaller than its records
        {"shadows", shadows + 5, 5000, true},           // runs past the data
        {"end", good.size() - 5, 254, false},
    };
    for (const Case& c : kCases) {
        std::vector<uint8_t> bad = good;
        if (c.value < 0)
            bad.resize(c.at);
        else if (c.word)
            BytePutLe32(bad.data() + c.at, uint32_t(c.value));
        else
            bad[c.at] = uint8_t(c.value);
        EXPECT_EQ(TrnDataImport(RectFor(s), 0, bad.size(), bad.data(), kNoPaths, nullptr), nullptr) << c.step;
        const auto log = Log();
        ASSERT_EQ(log.size(), 1u) << c.step << " " << c.at;
        EXPECT_NE(log[0].find(std::string("at the ") + c.step + " step"), std::string::npos) << log[0];
    }
}

TEST(TrnData, ChunkOrderAndRowsAreInverse) {
    const uint32_t dims[2] = {96, 64};
    std::vector<float> rows(96 * 64), chunks(96 * 64), back(96 * 64);
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = float(i);
    TrnRowsToChunkOrder(dims, rows.data(), chunks.data());
    EXPECT_EQ(chunks[1024], 32.0f);             // chunk (1, 0) starts at column 32
    EXPECT_EQ(chunks[3 * 1024], 32 * 96.0f);     // chunk (0, 1) starts at row 32
    TrnChunkOrderToRows(dims, chunks.data(), back.data());
    EXPECT_EQ(back, rows);
}

}  // namespace
