// Distance fog through the whole renderer on the OpenGL ES device (an EGL
// pbuffer on Mesa's software rasteriser): a dark quad 100 units away under
// fog that ends 1 unit from the eye takes the fog's colour, from the very
// first draw of a fresh device on, and its own colour once fog is off.
#include "Engine/Gr/Gles3/GlPictureTestUtil.h"
#include "Engine/Gr/GrBuild.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrTransform.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kWidth = 64, kHeight = 48;
constexpr uint32_t kBackground = 0xff101820;

class GlFogPictureTest : public GlPictureTest {
protected:
    GlFogPictureTest() : GlPictureTest(kWidth, kHeight, "HM_GL_PICTURE_DUMP") {}
};

uint32_t Channel(uint32_t argb, int shift) {
    return (argb >> shift) & 0xff;
}

TEST_F(GlFogPictureTest, TheFirstFoggedDrawOfAFreshDeviceIsFogged) {
    if (IsSkipped())
        return;
    GrTransformIdentity(GR_TRANSFORM_PROJECTION);
    GrTransformPerspective(GR_TRANSFORM_PROJECTION, 1.0f, 1000, float(kWidth) / float(kHeight),
                           GR_PERSPECTIVE_VERTICAL);
    GrTransformIdentity(GR_TRANSFORM_VIEW);
    GrTransformLookAt(GR_TRANSFORM_VIEW, {0, 0, -100}, {0, 0, 0}, {0, 1, 0});
    const uint32_t dark = 0xff802010;
    HGrGeoset quad = GrBuildQuadGeoset({-200, -200, 200, 200}, 0, 1);
    HGrMaterial material = GrBuildSolidColorMaterialSimple(&dark);
    HGrModel model = GrBuildWorldModel(1, &quad, &material);
    ASSERT_NE(model, nullptr);
    struct Case {
        bool fog;
        uint32_t expected;
    };
    // Fog first: the device's states start with fog off.
    const Case kCases[] = {{true, 0xffffffff}, {false, dark}, {true, 0xffffffff}};
    for (const Case& c : kCases) {
        GrDevSetFog(nullptr, 0xffffffff, c.fog ? 0.0009765625f : 0.0f, c.fog ? 1.0009766f : 0.0f);
        DrawModels(1, &model, kBackground);
        const uint32_t got = Pixel(kWidth / 2, kHeight / 2);
        for (int shift : {0, 8, 16})
            EXPECT_NEAR(int(Channel(got, shift)), int(Channel(c.expected, shift)), 8)
                << (c.fog ? "fog" : "no fog") << std::hex << " got 0x" << got;
    }
    GrModelClose(model);
}

}  // namespace
