// The surf drawn by the OpenGL ES device off screen (an EGL pbuffer on
// Mesa's software rasteriser): a Shore chunk of one open chain curving
// round a cove, with the kit's surf texture (Content/Art/sky.art, 128
// texels high), seen from above the water. The chain's frequency is 0, so
// both wave instances stand at the half cycle and the picture does not
// depend on time; it is compared with Engine/Map/TestData/ShoreStrip.png.
//
// The project's picture tolerance holds. To renew the reference after an
// intended change: run this test with HM_SHORE_DRAW_DUMP=/tmp, then
// convert /tmp/ShoreStrip.ppm PNG24:Engine/Map/TestData/ShoreStrip.png
#include "Engine/Map/MapFrame.h"
#include "Engine/Map/MapVis.h"
#include "Engine/Map/Shore/ShrApi.h"
#include "Engine/Map/Shore/ShrMap.h"

#include "Engine/Gr/Gles3/GlPictureTestUtil.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Gr/Img/ImgPictureTestUtil.h"
#include "Tools/Content/ContentArt.h"

#include "Base/Os/Posix/TempFolderTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kWidth = 320, kHeight = 240;
constexpr uint32_t kWater = 0xFF1C4466;
constexpr uint32_t kSurfArt = 520006;
const MathRect kRect = {0, 0, 6144, 6144};
const MathVec3 kEye = {1500, 1100, -800};
const MathVec3 kTarget = {1500, 1900, 0};

void Put32(std::vector<uint8_t>* out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out->push_back(uint8_t(v >> (8 * i)));
}
void PutF(std::vector<uint8_t>* out, float f) {
    uint32_t v;
    memcpy(&v, &f, 4);
    Put32(out, v);
}

// One open chain: a half circle of radius 700 round (1500, 1500), the cove
// on its left; frequency 0, opacity 0.8, at the water's height.
std::vector<uint8_t> CovePayload() {
    std::vector<uint8_t> p;
    Put32(&p, SHR_MAGIC);
    Put32(&p, SHR_VERSION);
    Put32(&p, 1);
    Put32(&p, 0);   // open
    PutF(&p, 0);    // z offset
    PutF(&p, 0.8f);  // alpha
    PutF(&p, 0);    // frequency
    constexpr uint32_t kPoints = 25;
    Put32(&p, kPoints);
    for (uint32_t i = 0; i < kPoints; ++i) {
        const float a = 3.1415927f * float(i) / float(kPoints - 1);
        PutF(&p, 1500 + 700 * std::cos(a));
        PutF(&p, 1500 + 700 * std::sin(a));
    }
    Put32(&p, 0);  // texture: the first name
    p.push_back(255);
    Put32(&p, 0);
    return p;
}

class MapShoreDrawTest : public GlPictureTest {
protected:
    MapShoreDrawTest() : GlPictureTest(kWidth, kHeight, "HM_SHORE_DRAW_DUMP") {}
    void SetUp() override {
        GlPictureTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(m_folder.Made());
        std::vector<ContentArt> arts;
        std::string error;
        ASSERT_TRUE(ContentParseArtSource(TestReadFile(ImgTestTreePath(CONTENT_SKY_ART_SOURCE)), &arts, &error)) << error;
        const auto art =
            std::find_if(arts.begin(), arts.end(), [](const ContentArt& a) { return a.fileId == kSurfArt; });
        ASSERT_NE(art, arts.end());
        const std::vector<uint8_t> bytes = ContentWriteArt(*art);
        const std::string path = m_folder.Path("surf.tex");
        ASSERT_TRUE(TestWriteFile(path, std::string(bytes.begin(), bytes.end())));
        m_deps.assign(path.begin(), path.end());
        m_deps.push_back(0);
        m_deps.push_back(0);
    }
    void TearDown() override {
        ShrDestroy(m_shore);
        GlPictureTest::TearDown();
    }

    TestTempFolder m_folder{"hm-shore"};
    std::u16string m_deps;
    MapShore* m_shore = nullptr;
};

TEST_F(MapShoreDrawTest, AStripAlongACove) {
    const std::vector<uint8_t> payload = CovePayload();
    m_shore = ShrLoad(kRect, uint32_t(payload.size()), payload.data(), m_deps.c_str());
    ASSERT_TRUE(m_shore);
    const uint8_t white[3] = {255, 255, 255}, dark[3] = {40, 40, 40};
    ShrSetLighting(m_shore, {0, 0, 1}, white, 0.8f, dark, 1.0f);
    ShrUpdate(m_shore, 0, 0, kEye);
    const ShrCell* cell = ShrMapCell(m_shore, 0, 0);
    ASSERT_TRUE(cell && cell->a && cell->b);
    EXPECT_EQ(m_shore->chains[0].textureSize[1], 128u);
    for (int i = 0; i < 8; ++i)
        GrTextureLoadFiles();

    GrTransformIdentity(GR_TRANSFORM_PROJECTION);
    GrTransformPerspective(GR_TRANSFORM_PROJECTION, 1.0f, 20000, float(kWidth) / float(kHeight),
                           GR_PERSPECTIVE_VERTICAL);
    GrTransformIdentity(GR_TRANSFORM_VIEW);
    GrTransformLookAt(GR_TRANSFORM_VIEW, kEye, kTarget, MAP_UP);
    // Every chunk of the visibility window seen.
    std::vector<uint32_t> words(MAP_CY >> (MAP_VIS_LEVELS - 1), ~0u);
    TArray<HGrModel> models;
    ShrGather(m_shore, words.data(), &models);
    ASSERT_EQ(models.Count(), 2u);
    DrawModels(models.Count(), models.Ptr(), kWater);
    // The foam lightens the water along the curve and leaves the middle
    // of the cove and the corners alone.
    uint32_t lighter = 0;
    for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x)
            lighter += (Pixel(x, y) & 0xFF) > (kWater & 0xFF) + 24;
    EXPECT_GT(lighter, 2000u);
    EXPECT_EQ(Pixel(2, 2), kWater);
    GlPictureTest::ExpectReference("Engine/Map/TestData/ShoreStrip.png");
}

}  // namespace
