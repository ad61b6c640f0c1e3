// Map parameters and mission start points.
#include "Engine/Map/Map.h"
#include "Engine/Map/MapMission.h"
#include "Engine/Map/MapParams.h"

#include "Engine/Map/MapTestUtil.h"
#include "Engine/Model/MdlTexture.h"

#include "Base/Rtl/FileId.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Feeds the parameter and mission readers payloads assembled in memory and compares the decoded
// fields. Parameter payloads come from TestMapParams, and the mission ones are put together byte
// by byte with MissionPayload and Record13. The bloat test looks inside a run by swapping the
// Props row of the chunk table for CaptureState, and must put the old row back. The last test goes
// through a created map instead of a payload.
TEST(MapParams, CreatedRectangleIsCentredOnWholeChunks) {
    struct Case {
        float dx, dy;
        MapParams want;
    };
    // The second case has 3 chunks in y, so 1 lies below zero and 2 above. A single chunk halves
    // to 0 and starts at the origin.
    const Case kCases[] = {
        {6144, 6144, {-3072, -3072, 3072, 3072}},
        {6144, 9216, {-3072, -3072, 3072, 6144}},
        {3072, 3072, {0, 0, 3072, 3072}},
    };
    for (const Case& c : kCases) {
        MapParams params;
        MapParamsCreate(&params, {c.dx, c.dy});
        EXPECT_EQ(params.x0, c.want.x0);
        EXPECT_EQ(params.y0, c.want.y0);
        EXPECT_EQ(params.x1, c.want.x1);
        EXPECT_EQ(params.y1, c.want.y1);
        // Version 3 in the top byte, plus the 0x20 bit that goes with version 3 and above.
        EXPECT_EQ(params.flags, 0x3000020u);
    }
}

TEST(MapParams, VersionByteZeroBecomesOneAndVersionThreeSetsItsBit) {
    char16_t name[4];
    FileIdToPath(0x2000, name);
    struct Case {
        uint32_t flags, want;
        int pref;  // -1: unchanged
    };
    const Case kCases[] = {
        {0x00000004, 0x01000004, 0},
        {0x02000000, 0x02000000, -1},
        {0x03000000, 0x03000020, -1},
        {0x07000001, 0x07000021, -1},
    };
    for (const Case& c : kCases) {
        // Starting each case at 1 tells a load that sets 0 from one that leaves the preference
        // alone.
        ModelSetTexturePref(1);
        MapParams params;
        const std::vector<uint8_t> payload = TestMapParams(0, 0, 3072, 3072, c.flags);
        ASSERT_TRUE(MapParamsLoad(&params, name, uint32_t(payload.size()), payload.data()));
        EXPECT_EQ(params.flags, c.want);
        EXPECT_EQ(ModelGetTexturePref(), c.pref < 0 ? 1 : c.pref);
    }
    ModelSetTexturePref(0);
}

TEST(MapParams, ValuesAreUnscrambledWithTheFileNamesKey) {
    const uint32_t stored[4] = {1, 2, 3, 0xFFFFFFFF};
    const std::vector<uint8_t> payload = TestMapParams(0, 0, 3072, 3072, 0x3000000, stored);
    char16_t a[4], b[4];
    FileIdToPath(0x2000, a);
    FileIdToPath(0x2001, b);
    MapParams pa, pb;
    ASSERT_TRUE(MapParamsLoad(&pa, a, uint32_t(payload.size()), payload.data()));
    ASSERT_TRUE(MapParamsLoad(&pb, b, uint32_t(payload.size()), payload.data()));
    EXPECT_NE(pa.values[0], pb.values[0]);
    for (int i = 0; i < 4; ++i) {
        // XOR is its own inverse, so applying the key again must give back the stored word.
        EXPECT_EQ(pa.values[i] ^ MapParamsKey(a), stored[i]);
        EXPECT_EQ(pb.values[i] ^ MapParamsKey(b), stored[i]);
    }
}

TEST(MapParams, MalformedPayloadsAreRefusedUnchanged) {
    std::vector<uint8_t> good = TestMapParams(0, 0, 3072, 3072);
    std::vector<uint8_t> magic = good;
    magic[0] ^= 1;
    std::vector<uint8_t> version = good;
    // This is the format byte of the payload, not the parameter version kept in the flags.
    version[4] = 3;
    const std::vector<uint8_t> sixteen(good.begin(), good.begin() + 16);
    // One byte short of the 41 a payload needs.
    const std::vector<uint8_t> short40(good.begin(), good.end() - 1);
    for (const std::vector<uint8_t>& bad : {magic, version, sixteen, short40, std::vector<uint8_t>(good.begin(), good.begin() + 4)}) {
        // Distinct starting values, so that any write by a refused load would show.
        MapParams params = {1, 2, 3, 4, 5, {6, 7, 8, 9}};
        EXPECT_FALSE(MapParamsLoad(&params, u"x", uint32_t(bad.size()), bad.data()));
        EXPECT_EQ(params.x0, 1);
        EXPECT_EQ(params.values[3], 9u);
    }
}

MapParams g_stateParams;
// Bloat hook that copies the parameters out of the state, so the test can read them after the run,
// and reports success without writing output.
bool CaptureState(uint32_t, uint32_t, uint32_t, const uint8_t[], const char16_t[], MapBloatState* state, MsProgress*,
                  TArray<uint8_t>*) {
    g_stateParams = state->params;
    return true;
}

TEST(MapParams, BloatReadsTheStatesParametersUnderOneFixedName) {
    const MapChunkInfo old = MapChunkSwapInfoForTest(
        MAP_CHUNK_PROPS, {"Props", MapChunkInterimCreate, MapChunkInterimFree, MapChunkInterimLoad, CaptureState});
    const uint32_t stored[4] = {10, 20, 30, 40};
    std::vector<TestMapChunk> chunks = TestMapMinimal(MAP_STAGE_STRIP);
    // Relies on the parameters being the second chunk of the minimal map.
    chunks[1].bytes = TestMapParams(0, 0, 3072, 3072, 0x3000000, stored);
    chunks.push_back({MapChunkId(MAP_CHUNK_PROPS, 0, MAP_STAGE_STRIP), {1}});
    const std::vector<uint8_t> stripped = TestMapContainer(3, chunks);
    std::vector<uint32_t> seen;
    for (const char16_t* name : {u"a.map", u"b.map"}) {
        MsProgress progress;
        MsProgressInit(&progress, nullptr, 0);
        TArray<uint8_t> out;
        ASSERT_TRUE(MapDataBloat(name, uint32_t(stripped.size()), stripped.data(), MAP_TYPE_CLIENT, MAP_STAGE_BLOAT,
                                 &progress, &out, nullptr, 0));
        seen.push_back(g_stateParams.values[0]);
        EXPECT_EQ(g_stateParams.x1, 3072.0f);
    }
    // The stored words are the same in both runs, so a key made from the map's own name would give
    // two different values.
    EXPECT_EQ(seen[0], seen[1]);
    MapChunkSwapInfoForTest(MAP_CHUNK_PROPS, old);
}

// A mission payload: header then the raw list bytes.
std::vector<uint8_t> MissionPayload(const std::vector<uint8_t>& lists) {
    std::vector<uint8_t> out;
    TestPutLe32(&out, MAP_MISSION_MAGIC);
    out.push_back(MAP_MISSION_VERSION);
    // Preview eye, then preview target. With the magic and version byte the header comes to 4 + 1
    // + 24 = 29 bytes.
    for (float f : {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f})
        TestPutF32(&out, f);
    out.insert(out.end(), lists.begin(), lists.end());
    return out;
}

// One start point of lists 0 and 1: two 4-byte coordinates, a signed angle byte and a 4-byte
// value, 13 bytes in all.
void Record13(std::vector<uint8_t>* out, int32_t x, int32_t y, int8_t angle, uint32_t value) {
    TestPutLe32(out, uint32_t(x));
    TestPutLe32(out, uint32_t(y));
    out->push_back(uint8_t(angle));
    TestPutLe32(out, value);
}

TEST(MapMission, StartPointsConvertAngleAndKeepList2Raw) {
    // Each list opens with a 16-bit little-endian count, here 2.
    std::vector<uint8_t> lists = {2, 0};
    Record13(&lists, -5, 7, 127, 9);
    Record13(&lists, 1, 2, -127, 0);
    lists.insert(lists.end(), {0, 0, 1, 0});  // list 1 empty, list 2 one record
    // The bit patterns of 1.0f and 2.0f: list 2 stores plain floats, where the other lists store
    // integers to be converted.
    TestPutLe32(&lists, 0x3F800000);
    TestPutLe32(&lists, 0x40000000);
    const std::vector<uint8_t> payload = MissionPayload(lists);
    MapMission mission;
    ASSERT_TRUE(MapMissionLoad(&mission, uint32_t(payload.size()), payload.data()));
    EXPECT_EQ(mission.previewEye.z, 3.0f);
    EXPECT_EQ(mission.previewTarget.x, 4.0f);
    ASSERT_EQ(mission.startPoints[0].Count(), 2u);
    EXPECT_EQ(mission.startPoints[0][0].x, -5.0f);
    // The angle byte is scaled by pi / 127, so 127 becomes pi and -127 becomes -pi.
    EXPECT_EQ(mission.startPoints[0][0].angle, 3.1415927f);
    EXPECT_EQ(mission.startPoints[0][0].value, 9u);
    EXPECT_EQ(mission.startPoints[0][1].angle, -3.1415927f);
    EXPECT_EQ(mission.startPoints[1].Count(), 0u);
    ASSERT_EQ(mission.startPoints[2].Count(), 1u);
    EXPECT_EQ(mission.startPoints[2][0].x, 1.0f);
    EXPECT_EQ(mission.startPoints[2][0].y, 2.0f);
}

TEST(MapMission, TruncatedListStillLoads) {
    std::vector<uint8_t> lists = {3, 0};
    Record13(&lists, 1, 1, 0, 0);  // two of three records missing
    const std::vector<uint8_t> payload = MissionPayload(lists);
    MapMission mission;
    ASSERT_TRUE(MapMissionLoad(&mission, uint32_t(payload.size()), payload.data()));
    // A list that ends early is dropped whole, even the record that was present, though room for
    // the announced 3 was already reserved.
    EXPECT_EQ(mission.startPoints[0].Count(), 0u);
    EXPECT_GE(mission.startPoints[0].Capacity(), 3u);

    // One byte less than the fixed header; that fails the load, unlike a short list.
    const std::vector<uint8_t> header(payload.begin(), payload.begin() + 28);
    EXPECT_FALSE(MapMissionLoad(&mission, uint32_t(header.size()), header.data()));
}

TEST(MapMission, CreatedMapHasOneZeroStartPointPerList) {
    ASSERT_TRUE(MapCreate(MAP_NULL_NAME, nullptr, 0));
    const MapStartPoint* point = MapGetStartPoint(2, 0);
    ASSERT_TRUE(point);
    EXPECT_EQ(point->x, 0.0f);
    EXPECT_EQ(point->value, 0u);
    // An index past the end of the list gives null.
    EXPECT_EQ(MapGetStartPoint(2, 1), nullptr);
    EXPECT_EQ(MapGetStartPointCount(0), 1u);
    MathVec3 eye, target;
    MapGetPreviewCamera(&eye, &target);
    EXPECT_EQ(eye.z, -7000.0f);
    EXPECT_EQ(target.y, 1.0f);
    MapDestroy();
}

}  // namespace
