// A fireworks show drawn by the OpenGL ES device off screen (an EGL pbuffer
// on Mesa's software rasteriser), with the kit's spark, flash and smoke
// textures (Content/Art/sky.art), at a fixed seed 1.6 seconds after its
// start: the first burst shell's sparks spreading over a black sky, seen
// from the show's centre. The picture is compared
// with its reference in Engine/Map/TestData (Fireworks.png).
//
// The project's picture tolerance holds. To renew the reference after an
// intended change: run this test with HM_FIREWORKS_DRAW_DUMP=/tmp, then
// convert /tmp/Fireworks.ppm PNG24:Engine/Map/TestData/Fireworks.png.
#include "Engine/Map/Environment/EnvFireworks.h"

#include "Engine/Gr/Effect/GrRand.h"
#include "Engine/Gr/Gles3/GlPictureTestUtil.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Gr/Img/ImgPictureTestUtil.h"
#include "Tools/Content/ContentArt.h"

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Rand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr uint32_t kWidth = 320, kHeight = 240;
constexpr uint32_t kClear = 0xFF000000;
// The server's show: flash and ring sparks, burst sparks, smoke, and the
// burst sparks' texture again for the empty fourth batch.
const uint32_t kArt[4] = {158346, 277110, 33265, 277110};

class MapFireworksDrawTest : public GlPictureTest {
protected:
    MapFireworksDrawTest() : GlPictureTest(kWidth, kHeight, "HM_FIREWORKS_DRAW_DUMP") {}
    void SetUp() override {
        GlPictureTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(m_folder.Made());
        std::vector<ContentArt> arts;
        std::string error;
        ASSERT_TRUE(ContentParseArtSource(TestReadFile(ImgTestTreePath(CONTENT_SKY_ART_SOURCE)), &arts, &error)) << error;
        for (uint32_t i = 0; i < FW_BATCHES; ++i) {
            const uint32_t id = kArt[i];
            const auto art = std::find_if(arts.begin(), arts.end(), [id](const ContentArt& a) { return a.fileId == id; });
            ASSERT_NE(art, arts.end()) << id;
            const std::vector<uint8_t> bytes = ContentWriteArt(*art);
            const std::string path = m_folder.Path(std::to_string(id) + ".tex");
            ASSERT_TRUE(TestWriteFile(path, std::string(bytes.begin(), bytes.end())));
            m_names[i] = std::u16string(path.begin(), path.end());
        }
    }
    void TearDown() override {
        FwDestroy(m_show);
        GlPictureTest::TearDown();
    }

    TestTempFolder m_folder{"hm-fireworks"};
    std::u16string m_names[FW_BATCHES];
    EnvFireworks* m_show = nullptr;
};

TEST_F(MapFireworksDrawTest, ShowAtAFixedSeedAndTime) {
    RandAttach();
    RandSeed(11, 12);
    GrRandSeed(13);
    const char16_t* textures[FW_BATCHES];
    for (uint32_t i = 0; i < FW_BATCHES; ++i)
        textures[i] = m_names[i].c_str();
    m_show = FwCreate(textures, nullptr, 0);
    ASSERT_TRUE(m_show->model);
    for (int i = 0; i < 8; ++i)
        GrTextureLoadFiles();
    // The first burst shell's sparks spread from its burst point (the
    // spark at rest in batch 1, of no size): the camera looks at it from
    // the show's centre.
    const MathVec3 eye = {0, 0, -100};
    MathVec3 view = {0, -1, 0};
    for (int frame = 0; frame < 16; ++frame) {
        FwUpdate(m_show, 0.1f, view);
        for (const FwParticle& p : m_show->batches[1])
            if (p.endSize == 0.0f) {
                const float len = std::sqrt(p.position.x * p.position.x + p.position.y * p.position.y +
                                            (p.position.z - eye.z) * (p.position.z - eye.z));
                view = {p.position.x / len, p.position.y / len, (p.position.z - eye.z) / len};
            }
    }
    const MathVec3 target = {eye.x + view.x * 1000, eye.y + view.y * 1000, eye.z + view.z * 1000};
    // Shells have burst: sparks in flight in batches 0 and 1, smoke trails
    // in 2, and the flash light lit by its carrier.
    EXPECT_GT(m_show->batches[0].size() + m_show->batches[1].size(), 50u);
    EXPECT_FALSE(m_show->batches[2].empty());
    EXPECT_TRUE(m_show->flashActive);
    GrTransformPerspective(GR_TRANSFORM_PROJECTION, 0.5f, 48000, float(kWidth) / float(kHeight),
                           GR_PERSPECTIVE_VERTICAL);
    GrTransformLookAt(GR_TRANSFORM_VIEW, eye, target, {0, 0, -1});
    TArray<HGrModel> models;
    FwAppendModel(m_show, &models);
    ASSERT_EQ(models.Count(), 1u);
    DrawModels(models.Count(), models.Ptr(), kClear);
    // Something bright lies on the black sky.
    uint32_t lit = 0;
    for (uint32_t y = 0; y < kHeight; y += 2)
        for (uint32_t x = 0; x < kWidth; x += 2)
            lit += (Pixel(x, y) & 0xFFFFFF) != 0;
    EXPECT_GT(lit, 100u);
    GlPictureTest::ExpectReference("Engine/Map/TestData/Fireworks.png");
}

}  // namespace
