// Pictures of the scene effects (see GrEffectPictureTestUtil.h).
#include "Engine/Gr/Effect/GrEffectPictureTestUtil.h"

#include "Engine/Gr/GrBuild.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTexOp.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Gr/Img/ImgPictureTestUtil.h"

#include <gtest/gtest.h>

void GrEffectPictureTest::SetUp() {
    GlPictureTest::SetUp();
    // A skip or fatal failure inside the base SetUp only ends that function, so it has to be
    // tested here before the device is used.
    if (IsSkipped() || HasFatalFailure())
        return;
    GrDevUpdate(m_device);
    for (uint32_t stack : {GR_TRANSFORM_PROJECTION, GR_TRANSFORM_VIEW, GR_TRANSFORM_WORLD})
        GrTransformIdentity(stack);
    // Divided as floats, 640 / 360 gives about 1.78; an integer division would give 1 and distort
    // the picture.
    GrTransformPerspective(GR_TRANSFORM_PROJECTION, 1.0f, 100,
                           float(GR_EFFECT_PICTURE_WIDTH) / float(GR_EFFECT_PICTURE_HEIGHT), GR_PERSPECTIVE_VERTICAL);
    GrTransformLookAt(GR_TRANSFORM_VIEW, {0, -10, 3}, {0, 0, 3}, {0, 0, 1});
}

std::vector<uint32_t> GrEffectPictureTest::Draw(const HandleRec* geometry, bool vertexColor) {
    const uint32_t white = 0xffffffff;
    const HGrTexture texture = GrBuildSolidColorTexture(&white);
    const uint32_t op = GR_TEXOP_LOAD;
    const uint32_t texFlags = vertexColor ? GR_TEXFLAG_MODULATE_ARG | GR_TEXFLAG_ARG_COLOR_VERTEX : 0;
    HGrMaterial material = GrMaterialCreate(1, &texture, &op, &texFlags, nullptr, nullptr, 0x80, 0);
    GrTextureClose(texture);
    HGrModel model = GrModelCreate(1, &geometry, &material, nullptr, nullptr);
    // Reset for each picture, so that a world transform left by earlier code cannot move the
    // model.
    GrTransformIdentity(GR_TRANSFORM_WORLD);
    GrModelSetTransform(model, 0);
    DrawModels(1, &model, GR_EFFECT_PICTURE_BACKGROUND);
    GrModelClose(model);
    GrMaterialClose(material);
    // Returned by value, so a test can keep one picture while m_pixels takes the next.
    return m_pixels;
}

uint32_t GrEffectPictureTest::Drawn(const std::vector<uint32_t>& pixels) {
    uint32_t drawn = 0;
    // The comparison adds 0 or 1. A difference of exactly 16 still counts as background, 17 as
    // drawn.
    for (uint32_t argb : pixels)
        drawn += ImgTestMaxChannelDifference(argb, GR_EFFECT_PICTURE_BACKGROUND) > 16;
    return drawn;
}

void GrEffectPictureTest::ExpectReference(const std::vector<uint32_t>& pixels, const std::string& folder,
                                          const std::string& name) {
    // The one-argument overload takes no picture, so this one is put in m_pixels first and
    // replaces the frame held there.
    m_pixels = pixels;
    ExpectReference("Engine/Gr/" + folder + "/TestData/" + name + ".png");
}
