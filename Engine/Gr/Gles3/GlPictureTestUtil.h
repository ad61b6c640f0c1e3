// Fixture of the tests that draw pictures with the OpenGL ES device off
// screen (an EGL pbuffer on the surfaceless display; Mesa's software
// rasteriser) and compare them with stored references within the project's
// tolerance (Engine/Gr/Img/ImgPictureTestUtil.h).
#pragma once

#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrTestUtil.h"

#include <cstdint>
#include <string>
#include <vector>

class GlPictureTest : public GrRecordTest {
protected:
    // The picture's size, the device's windowed mode; dumpVariable names the
    // environment variable whose folder receives each compared picture as
    // NAME.ppm, for renewing the references.
    GlPictureTest(uint32_t width, uint32_t height, const char* dumpVariable)
        : m_width(width), m_height(height), m_dumpVariable(dumpVariable) {}

    // Makes the device (a missing one fails under CI) and installs the
    // models; TearDown resets the transform stacks.
    void SetUp() override;
    void TearDown() override;

    // One frame: clears to the colour, draws the models with their current
    // transforms (or, unless captureTransforms, the ones they captured
    // themselves, as the map's frame leaves them) and reads the frame back
    // into m_pixels.
    void DrawModels(uint32_t count, const HGrModel* models, uint32_t clearArgb, bool captureTransforms = true);
    uint32_t Pixel(uint32_t x, uint32_t y) const { return m_pixels[size_t(y) * m_width + x]; }
    // Pixels within the tolerance of the colour.
    uint32_t CountNear(uint32_t argb, uint32_t tolerance) const;
    // Compares m_pixels with the PNG at treePath (inside the source tree),
    // dumping them first when asked.
    void ExpectReference(const std::string& treePath);

    const uint32_t m_width, m_height;
    const char* const m_dumpVariable;
    std::vector<uint32_t> m_pixels;
};
