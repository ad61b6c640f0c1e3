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

bool UiGalleryLoadReference(ImgTestImage* image, const char* name) {
    const std::vector<uint8_t> file = UiGalleryReadBytes(ImgTestTreePath(std::string("Game/Ui/TestData/") + name));
    return !file.empty() && ImgTestStbDecode(file.data(), file.size(), image);
}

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

void UiGalleryDrawTest::TearDown() {
    UiGalleryDestroy();
    UiGalleryRichDestroy();
    UiGlTestStopFrames();
    GrRecordTest::TearDown();
}

void UiGalleryDrawTest::Draw() {
    GrDevClear(m_device, DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH, UI_CLEAR_COLOR);
    uint32_t ms = 16, handled = 0;
    EventFrameResult result = {0, 0, EVENT_MAX_ELAPSED_MS};
    FrameOnTick({EVENT_MODE_LIVE, EVENT_TICK, sizeof(ms), &handled, nullptr}, &ms);
    FrameOnPostTick({EVENT_MODE_LIVE, EVENT_RENDER, sizeof(ms), &handled, &result}, &ms);
    m_pixels.assign(size_t(kWidth) * kHeight, 0);
    GrDevCapture(m_device, GR_FORMAT_A8R8G8B8, kWidth, kHeight, m_pixels.data());
}
