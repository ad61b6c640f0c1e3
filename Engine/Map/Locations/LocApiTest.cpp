// Locations: the bloat from compact records and the loader.
#include "Engine/Map/Locations/LocApi.h"

#include "Engine/Map/MapTestUtil.h"
#include "Engine/Map/Services/MsChunk.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<uint8_t> Stripped(const std::vector<uint8_t>& body) {
    std::vector<uint8_t> out;
    TestPutLe32(&out, 0x090923F8);
    TestPutLe32(&out, 0);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::vector<uint8_t> Record(float x, float y, uint8_t angle, uint16_t value) {
    std::vector<uint8_t> out;
    TestPutF32(&out, x);
    TestPutF32(&out, y);
    out.push_back(angle);
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
    return out;
}

TEST(LocApi, BloatWritesFiveByteHeadersAndFullRecords) {
    std::vector<uint8_t> body = {0, 1, 0};
    const std::vector<uint8_t> rec = Record(3, -4, 128, 65535);
    body.insert(body.end(), rec.begin(), rec.end());
    body.insert(body.end(), {1, 0, 0, 255});
    const std::vector<uint8_t> stripped = Stripped(body);
    TArray<uint8_t> out;
    ASSERT_TRUE(LocBloat(uint32_t(stripped.size()), stripped.data(), &out));
    // Header, tag 0 with 2 + 16 bytes, tag 1 with 2 bytes, tag 255 with 0.
    ASSERT_EQ(out.Count(), 8u + 5 + 18 + 5 + 2 + 5);
    const uint8_t* p = out.Ptr() + 8;
    const uint8_t* end = out.end();
    uint32_t bytes = 0;
    ASSERT_TRUE(MsChunkRead(MAP_STAGE_BLOAT, &p, end, 0, &bytes));
    EXPECT_EQ(bytes, 18u);
    p += bytes;
    ASSERT_TRUE(MsChunkRead(MAP_STAGE_BLOAT, &p, end, 1, &bytes));
    EXPECT_EQ(bytes, 2u);
    p += bytes;
    ASSERT_TRUE(MsChunkRead(MAP_STAGE_BLOAT, &p, end, 255, &bytes));
    EXPECT_EQ(bytes, 0u);

    MapLocations* locations = LocLoad(out.Count(), out.Ptr());
    ASSERT_TRUE(locations);
    ASSERT_EQ(locations->lists[0].Count(), 1u);
    EXPECT_EQ(locations->lists[1].Count(), 0u);
    const LocRecord& r = locations->lists[0][0];
    EXPECT_EQ(r.x, 3.0f);
    EXPECT_EQ(r.y, -4.0f);
    EXPECT_FLOAT_EQ(r.angle, 3.1415927f);
    EXPECT_EQ(r.value, 65534.0f);
    EXPECT_EQ(locations->lists[0].Capacity(), 1u);
    LocFree(locations);
}

TEST(LocApi, MalformedPayloadsFail) {
    const std::vector<std::vector<uint8_t>> kBadStripped = {
        Stripped({2, 0, 0, 255}),        // tag 2
        Stripped({0, 1, 0, 1, 2, 3}),    // record cut off
        Stripped({0, 0, 0}),             // no end tag
        std::vector<uint8_t>{0xF8, 0x23, 0x09, 0x09},
    };
    for (size_t i = 0; i < kBadStripped.size(); ++i) {
        TArray<uint8_t> out;
        EXPECT_FALSE(LocBloat(uint32_t(kBadStripped[i].size()), kBadStripped[i].data(), &out)) << i;
    }
    // Bloated forms: a count past the sub-chunk, a tag above 1, no end.
    std::vector<uint8_t> past = Stripped({0, 2, 0, 0, 0, 5, 0});
    std::vector<uint8_t> tag = Stripped({3, 0, 0, 0, 0, 255, 0, 0, 0, 0});
    std::vector<uint8_t> noEnd = Stripped({0, 2, 0, 0, 0, 0, 0});
    for (const std::vector<uint8_t>& bad : {past, tag, noEnd})
        EXPECT_FALSE(LocLoad(uint32_t(bad.size()), bad.data()));
}

}  // namespace
