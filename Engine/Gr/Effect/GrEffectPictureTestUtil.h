// Pictures of the scene effects drawn by the OpenGL ES device off screen (an
// EGL pbuffer on Mesa's software rasteriser) at 640 x 360, under a camera
// 10 units in front of the origin looking along +y with z up, and compared
// with stored reference pictures within the project's tolerance.
//
// To renew a reference after an intended change: run the test with
// HM_EFFECT_DUMP=/tmp/fx (a folder), then
// convert /tmp/fx/NAME.ppm PNG24:Engine/Gr/<folder>/TestData/NAME.png
#pragma once

#include "Base/Rtl/Handle.h"
#include "Engine/Gr/Gles3/GlPictureTestUtil.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t GR_EFFECT_PICTURE_WIDTH = 640, GR_EFFECT_PICTURE_HEIGHT = 360;
constexpr uint32_t GR_EFFECT_PICTURE_BACKGROUND = 0xff101820;

class GrEffectPictureTest : public GlPictureTest {
protected:
    GrEffectPictureTest() : GlPictureTest(GR_EFFECT_PICTURE_WIDTH, GR_EFFECT_PICTURE_HEIGHT, "HM_EFFECT_DUMP") {}
    void SetUp() override;

    // One frame of the geometry (a geoset or an effect's handle record) as
    // one submodel placed at the origin, in a white material (modulated by
    // the vertex colour for geometry that has one), read back.
    std::vector<uint32_t> Draw(const HandleRec* geometry, bool vertexColor = true);
    // Pixels that differ from the background.
    static uint32_t Drawn(const std::vector<uint32_t>& pixels);
    // Dumps the picture when asked and compares it with
    // Engine/Gr/<folder>/TestData/<name>.png.
    void ExpectReference(const std::vector<uint32_t>& pixels, const std::string& folder, const std::string& name);
    using GlPictureTest::ExpectReference;
};
