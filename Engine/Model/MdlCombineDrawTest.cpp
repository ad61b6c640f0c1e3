// The three-part composite drawn by the OpenGL ES device off screen (an
// EGL pbuffer on Mesa's software rasteriser): beside the parts as loaded,
// which leave cracks at the neck and the waist, the combined geosets,
// placed by their skinning matrices, leave none along the welded seams, and
// the picture matches the stored reference
// Engine/Model/TestData/MdlCombineSeams.png.
//
// The project's picture tolerance holds. To renew the reference after an
// intended change: run this test with HM_MDL_COMBINE_DUMP=/tmp, then
// convert /tmp/MdlCombineSeams.ppm PNG24:Engine/Model/TestData/MdlCombineSeams.png
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/FileId.h"
#include "Engine/Gr/Gles3/GlPictureTestUtil.h"
#include "Engine/Gr/GrBuild.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Gr/Img/ImgPictureTestUtil.h"
#include "Engine/Model/MdlCombine.h"
#include "Engine/Model/MdlGeosetBuild.h"
#include "Engine/Model/MdlTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr uint32_t kWidth = 160, kHeight = 128;
constexpr uint32_t kBackground = 0xff102060;

std::u16string IdPath(uint32_t id) {
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(id, path);
    return path;
}

class MdlCombineDrawTest : public GlPictureTest {
protected:
    MdlCombineDrawTest() : GlPictureTest(kWidth, kHeight, "HM_MDL_COMBINE_DUMP") {}
    void SetUp() override {
        GlPictureTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(m_archive.Made());
        const uint32_t colours[2] = {0xffe0c080, 0xff60a040};
        for (int i = 0; i < 2; ++i)
            m_materials[i] = GrBuildSolidColorMaterial(&colours[i], 0x80, 0);
        GrTransformPerspective(GR_TRANSFORM_PROJECTION, 1.0f, 100, float(kWidth) / float(kHeight),
                               GR_PERSPECTIVE_VERTICAL);
        GrTransformLookAt(GR_TRANSFORM_VIEW, {0, -7, 1.5f}, {0, 0, 1.5f}, {0, 0, 1});
    }
    void TearDown() override {
        for (HGrMaterial m : m_materials)
            if (m)
                GrMaterialClose(m);
        m_dest = ModelGeometry();
        ModelDataShutdown();
        GlPictureTest::TearDown();
    }

    // A graphics model of the geosets (the first in one colour, the rest in
    // another) with every skinning matrix at rest but moved sideways by dx,
    // so the parts stand where they were modelled, side by side.
    HGrModel Model(const std::vector<HGrGeoset>& geosets, uint32_t matrices, float dx) {
        std::vector<HGrMaterial> materials;
        std::vector<const HandleRec*> geometry;
        for (size_t i = 0; i < geosets.size(); ++i) {
            materials.push_back(m_materials[i ? 1 : 0]);
            geometry.push_back(HandleRecOf(geosets[i]));
        }
        HGrModel model = GrModelCreate(uint32_t(geosets.size()), geometry.data(), materials.data(), nullptr, nullptr);
        EXPECT_TRUE(model);
        GrTransformIdentity(GR_TRANSFORM_WORLD);
        GrTransformTranslate(GR_TRANSFORM_WORLD, {dx, 0, 0});
        for (uint32_t m = 0; m < matrices; ++m)
            GrModelSetTransform(model, m);
        GrTransformIdentity(GR_TRANSFORM_WORLD);
        GrModelCaptureTransform(model);
        return model;
    }
    // One frame of the models, read back.
    void Draw(const std::vector<HGrModel>& models) {
        DrawModels(uint32_t(models.size()), models.data(), kBackground);
        for (HGrModel m : models)
            GrModelClose(m);
    }
    bool Background(uint32_t x, uint32_t y) const {
        return ImgTestMaxChannelDifference(Pixel(x, y), kBackground) <= 16;
    }
    // The box around everything drawn in columns from..to - 1; false when
    // it is too small.
    bool Bounds(uint32_t from, uint32_t to, uint32_t* left, uint32_t* right, uint32_t* top, uint32_t* bottom) const {
        *left = kWidth, *right = 0, *top = kHeight, *bottom = 0;
        for (uint32_t y = 0; y < kHeight; ++y)
            for (uint32_t x = from; x < to; ++x)
                if (!Background(x, y)) {
                    *left = std::min(*left, x);
                    *right = std::max(*right, x);
                    *top = std::min(*top, y);
                    *bottom = std::max(*bottom, y);
                }
        return *left + 20 < *right && *top + 40 < *bottom;
    }
    // Background pixels inside the box, away from its outline: a crack
    // along a seam shows the background through it.
    uint32_t Holes(uint32_t left, uint32_t right, uint32_t top, uint32_t bottom) const {
        uint32_t holes = 0;
        for (uint32_t y = top + 2; y + 2 <= bottom; ++y)
            for (uint32_t x = left + 4; x + 4 <= right; ++x)
                holes += Background(x, y);
        return holes;
    }

    TestDefaultArchive m_archive{"hm-mdlcombinedraw"};
    HGrMaterial m_materials[2] = {};  // the first geoset's colour and the others'; both sides drawn
    ModelGeometry m_dest;
};

TEST_F(MdlCombineDrawTest, WeldedSeamsShowNoCrack) {
    std::vector<ModelGeometry*> parts;
    ModelSkeleton* skeleton = nullptr;
    for (const char* name : {"composite_body", "composite_head", "composite_legs"}) {
        const ContentModel model = TestModelFixture(name);
        TestModelStore(model);
        ModelGeometry* g = nullptr;
        ModelDataLoad(IdPath(model.fileId).c_str(), &g, parts.empty() ? &skeleton : nullptr, nullptr);
        parts.push_back(g);
    }
    ModelSkeleton copy = *skeleton;
    uint32_t results[3];
    const HGrTexture blit[6] = {};
    ModelCombineGeometry(&m_dest, 3, parts.data(), &copy, blit, results);
    ASSERT_EQ(m_dest.m_geoCount, 2u);

    // Left, the parts as loaded; right, the combined geosets.
    std::vector<HGrGeoset> loose;
    for (ModelGeometry* part : parts) {
        ModelGeometryBuildGeosets(part);
        loose.push_back(ModelGeometryGetGeoset(part, 0, 0));
    }
    Draw({Model(loose, 4, 1.6f),  // the parts name skeleton transforms 1 to 3
          Model({m_dest.m_geosets->handles[0], m_dest.m_geosets->handles[1]}, 2, -1.6f)});

    // As loaded the parts leave cracks at the seams; combined, none.
    uint32_t left, right, top, bottom;
    ASSERT_TRUE(Bounds(0, kWidth / 2, &left, &right, &top, &bottom)) << "nothing drawn";
    EXPECT_GT(Holes(left, right, top, bottom), 0u);
    ASSERT_TRUE(Bounds(kWidth / 2, kWidth, &left, &right, &top, &bottom)) << "nothing drawn";
    EXPECT_EQ(Holes(left, right, top, bottom), 0u);
    // Probes along the two seams (a third and two thirds down the model).
    const uint32_t waist = top + (bottom - top) * 2 / 3, neck = top + (bottom - top) / 3;
    for (uint32_t x = left + 4; x + 4 <= right; ++x)
        for (uint32_t y : {neck - 1, neck, neck + 1, waist - 1, waist, waist + 1})
            EXPECT_FALSE(Background(x, y)) << x << "," << y;

    ExpectReference("Engine/Model/TestData/MdlCombineSeams.png");
}

}  // namespace
