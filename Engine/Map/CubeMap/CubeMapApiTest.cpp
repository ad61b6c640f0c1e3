// Cube maps: the payload, the nearest sample, the grey default and the
// first sample handed out.
#include "Engine/Map/CubeMap/CubeMapApi.h"

#include "Engine/Map/MapTestUtil.h"
#include "Tools/Content/ContentMap.h"

#include "Base/Rtl/LogTestUtil.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Sample {
    float x, y, z;
    uint32_t flags;
    std::vector<uint8_t> image;
};

// Writes the layout CubeMapLoad expects, with each image's real size in its record. Passing false
// for end drops the closing tag to make a malformed payload.
std::vector<uint8_t> CubePayload(const std::vector<Sample>& samples, bool end = true) {
    std::vector<uint8_t> out;
    TestPutLe32(&out, CUBE_MAGIC);
    TestPutLe32(&out, 2);
    // The tag byte 0, then the count with its low byte first: three samples give 0, 3, 0.
    out.insert(out.end(), {0, uint8_t(samples.size()), uint8_t(samples.size() >> 8)});
    for (const Sample& s : samples) {
        TestPutLe32(&out, uint32_t(s.image.size()));
        TestPutF32(&out, s.x);
        TestPutF32(&out, s.y);
        TestPutF32(&out, s.z);
        TestPutLe32(&out, s.flags);
        out.insert(out.end(), s.image.begin(), s.image.end());
    }
    if (end)
        out.push_back(255);
    return out;
}

MapCubeMaps* Load(const std::vector<uint8_t>& payload) {
    return CubeMapLoad(uint32_t(payload.size()), payload.data(), nullptr);
}

TEST(CubeMap, EmptySetAnswersWithOneGreyTexture) {
    const std::vector<uint8_t> payload = CubePayload({});
    MapCubeMaps* set = Load(payload);
    ASSERT_TRUE(set);
    const HGrTexture grey = CubeMapFind(set, {0, 0, 0});
    ASSERT_TRUE(grey);
    // A different point must give the very same handle, which shows that the default is made once
    // and kept.
    EXPECT_EQ(CubeMapFind(set, {500, 9, 1}), grey);
    EXPECT_EQ(CubeMapGetFirst(set, 1), nullptr);
    CubeMapDestroy(set);
}

TEST(CubeMap, NearestSampleWinsAndTiesGoToTheEarlier) {
    const std::vector<uint8_t> image = ContentMapCubeImage(4, 0xFF102030);
    // Only the second and third samples carry the flag, so the CubeMapGetFirst check below also
    // shows that it does not search past the first sample.
    MapCubeMaps* set = Load(CubePayload({{0, 0, 0, 0, image}, {10, 0, 0, 1, image}, {-10, 0, 0, 1, image}}));
    ASSERT_TRUE(set);
    ASSERT_EQ(set->samples.Count(), 3u);
    // The squared distances from x = 9 are 81, 1 and 361, so the second sample wins.
    EXPECT_EQ(CubeMapFind(set, {9, 0, 0}), set->samples[1].texture);
    EXPECT_EQ(CubeMapFind(set, {0, 0, 0}), set->samples[0].texture);
    // (5, 0) is as near to the first as to the second: the first.
    EXPECT_EQ(CubeMapFind(set, {5, 0, 0}), set->samples[0].texture);
    // A tie with the third sample this time: 25 to the first, 25 to the third, 225 to the second.
    EXPECT_EQ(CubeMapFind(set, {-5, 0, 0}), set->samples[0].texture);
    // With samples present no lookup needs the grey cube, so it must not have been made.
    EXPECT_EQ(set->defaultTexture, nullptr);
    // The first sample's flag bit 0 is clear.
    EXPECT_EQ(CubeMapGetFirst(set, 1), nullptr);
    CubeMapDestroy(set);
}

TEST(CubeMap, FirstSampleIsHandedOutOnlyForWhichOne) {
    const std::vector<uint8_t> image = ContentMapCubeImage(4, 0xFFFFFFFF);
    MapCubeMaps* set = Load(CubePayload({{0, 0, 0, 1, image}}));
    ASSERT_TRUE(set);
    EXPECT_EQ(CubeMapGetFirst(set, 0), nullptr);
    EXPECT_EQ(CubeMapGetFirst(set, 2), nullptr);
    EXPECT_EQ(CubeMapGetFirst(nullptr, 1), nullptr);
    HGrTexture first = CubeMapGetFirst(set, 1);
    ASSERT_TRUE(first);
    // The result is a separate handle to close on its own; the set still closes the one it holds.
    EXPECT_NE(first, set->samples[0].texture);
    GrTextureClose(first);
    CubeMapDestroy(set);
}

TEST(CubeMap, UndecodableImageGetsAWhiteCubeAndMalformedPayloadsFail) {
    // The queue has to exist before the load for the two error lines to be taken from it.
    LogQueue* log = LogQueueCreate(0);
    // Not an image, and a cube of 2 x 2 faces (too small for a texture).
    MapCubeMaps* set = Load(CubePayload({{0, 0, 0, 0, {1, 2, 3}}, {0, 0, 0, 0, ContentMapCubeImage(2, 0)}}));
    ASSERT_TRUE(set);
    EXPECT_TRUE(set->samples[0].texture);
    EXPECT_TRUE(set->samples[1].texture);
    const std::vector<std::string> lines = TestLogTake(log);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Failed to load cubeMap sample cube texture data."), 2);
    CubeMapDestroy(set);
    LogQueueDestroy(log);

    std::vector<uint8_t> cut = CubePayload({{0, 0, 0, 0, ContentMapCubeImage(4, 0)}});
    // The 10 bytes removed are the closing tag and the last 9 of the image, so the record
    // announces more image bytes than are left.
    cut.resize(cut.size() - 10);
    std::vector<uint8_t> version = CubePayload({});
    // The magic fills bytes 0 to 3, so byte 4 is the low byte of the version, which turns from 2
    // into 3.
    version[4] = 3;
    // In order: no closing tag, a truncated image, a wrong version, and 4 bytes where the header
    // needs 8.
    const std::vector<std::vector<uint8_t>> kBad = {CubePayload({}, false), cut, version,
                                                    std::vector<uint8_t>{'C', 'U', 'B', 'E'}};
    for (size_t i = 0; i < kBad.size(); ++i)
        EXPECT_FALSE(Load(kBad[i])) << i;
}

// The shortest payload that loads: 4 bytes of magic, 4 of version, a tag, a 2-byte count and the
// closing tag, 12 in all.
TEST(CubeMap, CountZeroThen255Loads) {
    MapCubeMaps* set = Load(CubePayload({}));
    ASSERT_TRUE(set);
    EXPECT_EQ(set->samples.Count(), 0u);
    CubeMapDestroy(set);
}

}  // namespace
