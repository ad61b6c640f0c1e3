// Map lights and visibility heights.
#include "Engine/Map/MapLight.h"
#include "Engine/Map/MapVisData.h"

#include "Engine/Map/MapTestUtil.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Builds light and visibility payloads byte by byte, loads them and checks the decoded values, the
// number of live renderer lights and the refusal of malformed input. The light helper writes the
// count it is given, whatever the records hold, so a test can announce more records than it
// supplies. The visibility tests start from a well-formed payload and vary its codes or patch
// single header bytes. Tops loads such a payload, applies it to preset blocks and returns their
// tops for comparison.
std::vector<uint8_t> LightPayload(uint16_t count, const std::vector<uint8_t>& records) {
    std::vector<uint8_t> out;
    TestPutLe32(&out, 0x4554494C);
    out.push_back(2);
    out.push_back(uint8_t(count));
    out.push_back(uint8_t(count >> 8));
    out.insert(out.end(), records.begin(), records.end());
    return out;
}

std::vector<uint8_t> LightRecord(int32_t x, uint8_t code) {
    std::vector<uint8_t> out;
    TestPutLe32(&out, uint32_t(x));
    TestPutLe32(&out, 2);
    // The cast stores -3 in two's complement, which the loader must turn back into a negative
    // float.
    TestPutLe32(&out, uint32_t(-3));
    TestPutLe32(&out, 10);
    TestPutLe32(&out, 500);
    out.insert(out.end(), {10, 20, 30, code});
    return out;
}

TEST(MapLight, IntensityCodes) {
    // The scale 0.234375 is 15/64, exact in binary, so exact comparison works: 128 * 0.234375 is
    // 30, and 255 * 0.234375 is 59.765625, each less 30.
    EXPECT_EQ(MapLightIntensity(128), 0.0f);
    EXPECT_EQ(MapLightIntensity(255), 29.765625f);
    EXPECT_EQ(MapLightIntensity(0), -30.0f);
}

TEST(MapLight, RecordsBecomeLightsOfTheDefaultZoneForTheMapsLife) {
    // The count is compared with a baseline, so lights that exist before this test do not matter.
    const uint32_t before = GrLightLiveCount();
    std::vector<uint8_t> records = LightRecord(-5, 255);
    const std::vector<uint8_t> second = LightRecord(7, 0);
    records.insert(records.end(), second.begin(), second.end());
    const std::vector<uint8_t> payload = LightPayload(2, records);
    MapLights* lights = MapLightLoad(uint32_t(payload.size()), payload.data());
    ASSERT_TRUE(lights);
    ASSERT_EQ(lights->lights.Count(), 2u);
    EXPECT_EQ(lights->lights[0].x, -5.0f);
    EXPECT_EQ(lights->lights[0].z, -3.0f);
    EXPECT_EQ(lights->lights[0].farRange, 500.0f);
    EXPECT_EQ(lights->lights[0].intensity, 29.765625f);
    EXPECT_EQ(lights->lights[1].intensity, -30.0f);
    EXPECT_EQ(lights->lights[1].colour[2], 30);
    EXPECT_EQ(GrLightLiveCount(), before + 2);
    MapLightFree(lights);
    EXPECT_EQ(GrLightLiveCount(), before);
}

TEST(MapLight, PayloadsThatDoNotFitAreRefused) {
    const std::vector<uint8_t> none = LightPayload(0, {});
    MapLights* empty = MapLightLoad(uint32_t(none.size()), none.data());
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->lights.Count(), 0u);
    MapLightFree(empty);

    // Two records need 48 bytes, but 40 are left after the resize: one whole record and 16 bytes
    // of the next. The loader has to refuse the payload as a whole rather than keep the first
    // light.
    std::vector<uint8_t> short40 = LightPayload(2, LightRecord(1, 1));
    short40.resize(7 + 40);
    std::vector<uint8_t> version = none;
    version[4] = 3;
    // The last case cuts the 7-byte header to 6, in the middle of the count.
    for (const std::vector<uint8_t>& bad : {short40, version, std::vector<uint8_t>(none.begin(), none.begin() + 6)})
        EXPECT_FALSE(MapLightLoad(uint32_t(bad.size()), bad.data()));
}

// A VisData payload for a map of cx x cy chunks: one record (base, scale,
// codes) at chunk (0, 0), none elsewhere.
std::vector<uint8_t> VisPayload(uint32_t chunks, const std::vector<uint8_t>& codes, float base = 100, float scale = 2) {
    std::vector<uint8_t> blob;
    // The blob opens with one u32 offset per chunk, counted from the start of the blob. The first
    // record follows the table directly, at byte 16 for 4 chunks; 0xFFFFFFFF marks a chunk without
    // a record.
    for (uint32_t i = 0; i < chunks; ++i)
        TestPutLe32(&blob, i == 0 ? chunks * 4 : 0xFFFFFFFF);
    TestPutF32(&blob, base);
    TestPutF32(&blob, scale);
    blob.insert(blob.end(), codes.begin(), codes.end());
    std::vector<uint8_t> out;
    // Four u32-sized fields come before the blob: the version is at byte 4, the blob size at 12
    // and the offset table at 16. The malformed cases patch those positions.
    TestPutLe32(&out, 0x44534956);
    TestPutLe32(&out, 0);
    TestPutF32(&out, 180.0f);
    TestPutLe32(&out, uint32_t(blob.size()));
    out.insert(out.end(), blob.begin(), blob.end());
    return out;
}

const MapParams kRect = {-3072, -3072, 3072, 3072, 0, {}};  // 2 x 2 chunks

std::vector<float> Tops(const std::vector<uint8_t>& codes) {
    const std::vector<uint8_t> payload = VisPayload(4, codes);
    MapVisData* vis = MapVisDataLoad(kRect, uint32_t(payload.size()), payload.data());
    EXPECT_TRUE(vis);
    std::vector<float> tops;
    if (!vis)
        return tops;
    EXPECT_EQ(vis->offset, 180.0f);
    MapVisBlock blocks[MAP_VIS_BLOCKS];
    // The preset top of 1000 shows which blocks a call left alone.
    for (MapVisBlock& b : blocks)
        b = {1000, 2000};
    MapVisDataGetHeights(vis, 0, 0, blocks);
    MapVisDataGetHeights(vis, 1, 0, blocks);  // no record: nothing
    MapVisDataGetHeights(vis, 2, 0, blocks);  // outside: nothing
    for (const MapVisBlock& b : blocks)
        tops.push_back(b.top);
    MapVisDataFree(vis);
    return tops;
}

TEST(MapVisData, RunsSetTheirBlocks) {
    // 5, 5, 3: block 0, block 1 and a run of three more; then 251 blocks of
    // code 1 to end on the last block.
    const std::vector<float> a = Tops({5, 5, 3, 1, 1, 249});
    // Tops returns an empty list when loading fails, so the size is asserted before the elements
    // are indexed. A top is base + scale * code: 100 + 2 * 5 = 110 and 100 + 2 * 1 = 102.
    ASSERT_EQ(a.size(), 256u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(a[i], 110.0f) << i;
    EXPECT_EQ(a[5], 102.0f);
    EXPECT_EQ(a[255], 102.0f);
    // 0, 0, 10: blocks 0 to 11 unchanged; code 200 is above every top.
    const std::vector<float> b = Tops({0, 0, 10, 7, 7, 240, 200, 200, 0});
    ASSERT_EQ(b.size(), 256u);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(b[i], 1000.0f) << i;
    // The runs add up to 12 + 242 + 2 = 256 blocks: code 7 covers blocks 12 to 253 with 114, and
    // code 200 covers the last two with 500.
    EXPECT_EQ(b[12], 114.0f);
    EXPECT_EQ(b[254], 500.0f);
    EXPECT_EQ(b[255], 500.0f);
}

TEST(MapVisData, MalformedPayloadsAreDropped) {
    std::vector<uint8_t> fullRuns = {9, 9, 254};  // exactly 256
    std::vector<uint8_t> badOffset = VisPayload(4, fullRuns);
    badOffset[16] = 0xF0;  // chunk (0, 0)'s record far beyond the blob
    // This blob has 4 + 8 + 3 = 15 bytes, less than the 16 that the offsets of 4 chunks take.
    std::vector<uint8_t> tableTooBig = VisPayload(1, fullRuns);  // 1 entry for 4 chunks
    std::vector<uint8_t> version = VisPayload(4, fullRuns);
    version[4] = 1;
    std::vector<uint8_t> blobTooBig = VisPayload(4, fullRuns);
    // The size field now says 28 while 27 bytes follow.
    blobTooBig[12] += 1;
    const std::vector<std::vector<uint8_t>> kBad = {
        VisPayload(4, {9, 9, 255}),       // a run past the last block
        VisPayload(4, {9, 9, 200}),       // ends short of the last block
        VisPayload(4, {9, 9}),            // count cut off
        VisPayload(4, {9, 9, 254, 3}),    // ... fine, then a stray byte: still exact, accepted below
        badOffset, tableTooBig, version, blobTooBig,
    };
    for (size_t i = 0; i < kBad.size(); ++i) {
        MapVisData* vis = MapVisDataLoad(kRect, uint32_t(kBad[i].size()), kBad[i].data());
        if (i == 3) {
            // Trailing bytes after a record are never read.
            ASSERT_TRUE(vis);
            MapVisDataFree(vis);
            continue;
        }
        EXPECT_FALSE(vis) << i;
    }
}

}  // namespace
