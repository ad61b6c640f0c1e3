// The gallery pages' picture tests: the frame system drawing through the
// OpenGL ES device off screen (Mesa's software rasteriser) into a
// 1024 x 768 window, the picture read back, and the comparison with a
// stored reference under Game/Ui/TestData.
//
// Tolerance: a pixel matches when each of its colour channels is within 16
// of the reference's; the picture matches when at least 99.5 % of its
// pixels match.
#pragma once

#include "Engine/Gr/GrTestUtil.h"
#include "Engine/Gr/Img/ImgTestUtil.h"
#include "Game/Ui/UiGallery.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t UI_GALLERY_ALLOWED_MISMATCHES = UI_GALLERY_WIDTH * UI_GALLERY_HEIGHT / 200;

std::vector<uint8_t> UiGalleryReadBytes(const std::string& path);
// A reference picture of Game/Ui/TestData (HM_TEST_DATA names the source tree).
bool UiGalleryLoadReference(ImgTestImage* image, const char* name);
// Pixels of the top-left 1024 x 768 of a picture (rows top first, stride in
// pixels) unlike the reference.
uint32_t UiGalleryMismatches(const ImgTestImage& reference, const uint32_t* pixels, uint32_t stride);
void UiGalleryWritePpm(const std::string& path, const std::vector<uint32_t>& pixels);

class UiGalleryDrawTest : public GrRecordTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // One render step over a cleared window; the picture read back at its
    // end, top row first.
    void Draw();

    std::vector<uint32_t> m_pixels;
};
