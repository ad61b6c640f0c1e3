/*
 * Runs the gallery pages' picture tests: SetUp starts the frames on an off-screen device, each
 * Draw replaces m_pixels, and a test hands those pixels to UiGalleryMismatches with a reference
 * decoded by UiGalleryLoadReference. TearDown ends the pages before the frames and the base
 * fixture. The file and comparison helpers need no fixture, so window screenshots can use them
 * too.
 */
#include "Game/Ui/UiGalleryTestUtil.h"

#include "Engine/Event/Event.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameParts.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Gr/Gles3/GlDdi.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgPictureTestUtil.h"
#include "Game/Ui/UiGalleryRich.h"
#include "Game/Ui/UiGlTestUtil.h"
#include "Game/Ui/UiStart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

constexpr uint32_t kWidth = UI_GALLERY_WIDTH;
constexpr uint32_t kHeight = UI_GALLERY_HEIGHT;

}  // namespace

std::vector<uint8_t> UiGalleryReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A file that cannot be opened reads as no bytes and fails here, before decoding.
bool UiGalleryLoadReference(ImgTestImage* image, const char* name) {
    const std::vector<uint8_t> file = UiGalleryReadBytes(ImgTestTreePath(std::string("Game/Ui/TestData/") + name));
    return !file.empty() && ImgTestStbDecode(file.data(), file.size(), image);
}

// A reference of another size counts as wholly unlike: 1024 * 768 = 786432 mismatches, far above
// the 3932 allowed.
uint32_t UiGalleryMismatches(const ImgTestImage& reference, const uint32_t* pixels, uint32_t stride) {
    if (reference.dims.x != kWidth || reference.dims.y != kHeight)
        return kWidth * kHeight;
    return ImgTestCountMismatches(reference, pixels, stride, IMG_TEST_PICTURE_TOLERANCE);
}

void UiGalleryWritePpm(const std::string& path, const std::vector<uint32_t>& pixels) {
    ImgTestWritePpm(path, kWidth, kHeight, pixels.data());
}

void UiGalleryDrawTest::SetUp() {
    GrRecordTest::SetUp();
    m_device = UiGlTestStartFrames(kWidth, kHeight);
    ASSERT_TRUE(m_device) << "no OpenGL ES 3 device on the surfaceless EGL display";
}

// Destroys both pages, whichever the test built.
void UiGalleryDrawTest::TearDown() {
    UiGalleryDestroy();
    UiGalleryRichDestroy();
    UiGlTestStopFrames();
    GrRecordTest::TearDown();
}

void UiGalleryDrawTest::Draw() {
    UiGlTestStep(m_device, 16, UI_CLEAR_COLOR);
    m_pixels = UiGlTestCapture(m_device, kWidth, kHeight);
}
