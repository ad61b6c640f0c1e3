// The control gallery drawn by the OpenGL ES device off screen (Mesa's
// software rasteriser) and, through the UiGallery program, in a window on a
// virtual X display; both pictures are compared with the stored reference
// Game/Ui/TestData/UiGallery.png.
//
// Tolerance: a pixel matches when each of its colour channels is within 16
// of the reference's; the picture matches when at least 99.5 % of its
// pixels match, as for the other UI pictures.
//
// To renew the reference after an intended change of the plain look: run
// the off-screen test with HM_UI_GALLERY_DUMP=/tmp/gallery.ppm, then
// convert /tmp/gallery.ppm PNG24:Game/Ui/TestData/UiGallery.png
//
// The second page (rich text, list, drop list, tabs) is compared off
// screen with Game/Ui/TestData/UiGalleryRich.png in the same way
// (HM_UI_GALLERY_RICH_DUMP).
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Engine/Event/Event.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameParts.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Gr/Gles3/GlDdi.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrTestUtil.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgTestUtil.h"
#include "Engine/Text/TextTestUtil.h"
#include "Game/Ui/UiGallery.h"
#include "Game/Ui/UiGalleryRich.h"
#include "Game/Ui/UiTextTestUtil.h"
#include "Game/Ui/UiStart.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kWidth = UI_GALLERY_WIDTH;
constexpr uint32_t kHeight = UI_GALLERY_HEIGHT;

uint32_t MaxChannelDifference(uint32_t a, uint32_t b) {
    uint32_t most = 0;
    for (int shift : {0, 8, 16}) {
        const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        most = std::max(most, uint32_t(d < 0 ? -d : d));
    }
    return most;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool LoadReference(ImgTestImage* image, const char* name = "UiGallery.png") {
    const char* data = getenv("HM_TEST_DATA");
    const std::vector<uint8_t> file = ReadBytes(std::string(data ? data : ".") + "/Game/Ui/TestData/" + name);
    return !file.empty() && ImgTestStbDecode(file.data(), file.size(), image);
}

// Pixels of the top-left kWidth x kHeight of a picture (rows top first,
// stride in pixels) unlike the reference.
uint32_t Mismatches(const ImgTestImage& reference, const uint32_t* pixels, uint32_t stride) {
    uint32_t mismatched = 0;
    for (uint32_t row = 0; row < kHeight; ++row)
        for (uint32_t x = 0; x < kWidth; ++x)
            if (MaxChannelDifference(pixels[size_t(row) * stride + x], reference.argb[size_t(row) * kWidth + x]) > 16)
                ++mismatched;
    return mismatched;
}

constexpr uint32_t kAllowedMismatches = kWidth * kHeight / 200;

void WritePpm(const std::string& path, const std::vector<uint32_t>& pixels) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << kWidth << " " << kHeight << "\n255\n";
    for (uint32_t argb : pixels) {
        const char rgb[3] = {char((argb >> 16) & 0xFF), char((argb >> 8) & 0xFF), char(argb & 0xFF)};
        out.write(rgb, 3);
    }
}

class UiGalleryTest : public GrRecordTest {
protected:
    void SetUp() override {
        GrRecordTest::SetUp();
        GlDdiSetHeadless(true);
        GlDdiInstall();
        m_device = GrDevCreate(DDI_INTERFACE_NONE, 0, nullptr);
        ASSERT_TRUE(m_device) << "no OpenGL ES 3 device on the surfaceless EGL display";
        GrDevSetModeMetric(m_device, GR_MODE_WINDOWED, GR_METRIC_WIDTH, kWidth);
        GrDevSetModeMetric(m_device, GR_MODE_WINDOWED, GR_METRIC_HEIGHT, kHeight);
        FrameTextInstall();
        FrameInstallRendererHooks();
        FrameInputInstall();
        FrameInit(m_device);
        const int32_t size[2] = {int32_t(kWidth), int32_t(kHeight)};
        uint32_t handled = 0;
        FrameOnWindowSize({EVENT_MODE_LIVE, EVENT_SIZE, sizeof(size), &handled, nullptr}, size);
        FrameShowCursor(false);
    }

    void TearDown() override {
        UiGalleryDestroy();
        UiGalleryRichDestroy();
        FrameShutdown();
        FrameArtCacheClear();
        FrameSetTextureHooks(nullptr);
        FrameTextSetSheetMaterialFunc(nullptr);
        FrameSetTextHooks(nullptr);
        FramePartRegister(FRAME_PART_TEXT, nullptr);
        EXPECT_EQ(GrModelLiveCount(), 0u);
        FrameFontReset();
        FrameTextStyleReset();
        GrRecordTest::TearDown();
    }

    // One render step over a cleared window; the picture read back at its
    // end, top row first.
    void Draw() {
        GrDevClear(m_device, DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH, UI_CLEAR_COLOR);
        uint32_t ms = 16, handled = 0;
        EventFrameResult result = {0, 0, EVENT_MAX_ELAPSED_MS};
        FrameOnTick({EVENT_MODE_LIVE, EVENT_TICK, sizeof(ms), &handled, nullptr}, &ms);
        FrameOnPostTick({EVENT_MODE_LIVE, EVENT_RENDER, sizeof(ms), &handled, &result}, &ms);
        m_pixels.assign(size_t(kWidth) * kHeight, 0);
        GrDevCapture(m_device, GR_FORMAT_A8R8G8B8, kWidth, kHeight, m_pixels.data());
    }

    std::vector<uint32_t> m_pixels;
};

TEST_F(UiGalleryTest, PlainLookMatchesTheReferencePicture) {
    UiGalleryCreate();
    Draw();
    Draw();  // texts measured in the first pass are laid out in the second
    if (const char* dump = getenv("HM_UI_GALLERY_DUMP"))
        WritePpm(dump, m_pixels);
    ImgTestImage reference;
    ASSERT_TRUE(LoadReference(&reference)) << "no reference picture";
    ASSERT_EQ(reference.dims.x, kWidth);
    ASSERT_EQ(reference.dims.y, kHeight);
    EXPECT_LE(Mismatches(reference, m_pixels.data(), kWidth), kAllowedMismatches) << "pixels unlike the reference";
}

std::u16string LiteralText(const char16_t* text) {
    // Text 8 of the repository's English texts is its first literal parameter.
    return TextWords(TextEncode(8, {TextParam::Str(TEXT_PARAM_LITERAL1, text)}));
}

TEST_F(UiGalleryTest, RichPageMatchesItsReferencePicture) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready()) << "the English texts (HM_TEST_DATA)";
    UiGalleryRichCreate(LiteralText);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (FrameTextPendingDecodes() && std::chrono::steady_clock::now() < deadline) {
        TextPump(16);
        std::this_thread::yield();
    }
    ASSERT_EQ(FrameTextPendingDecodes(), 0u);
    Draw();
    Draw();
    Draw();  // the open list is placed once the drop list is
    if (const char* dump = getenv("HM_UI_GALLERY_RICH_DUMP"))
        WritePpm(dump, m_pixels);
    ImgTestImage reference;
    ASSERT_TRUE(LoadReference(&reference, "UiGalleryRich.png")) << "no reference picture";
    ASSERT_EQ(reference.dims.x, kWidth);
    ASSERT_EQ(reference.dims.y, kHeight);
    EXPECT_LE(Mismatches(reference, m_pixels.data(), kWidth), kAllowedMismatches) << "pixels unlike the reference";
}

// The UiGallery program in a window on a virtual X display, screenshot by
// the client's window-shot script: its window (placed at the display's top
// left) shows the same picture.
TEST(UiGalleryWindow, WindowUnderXvfbMatchesTheReferencePicture) {
    const bool ci = getenv("CI") != nullptr;
    if (system("command -v xvfb-run >/dev/null 2>&1 && command -v import >/dev/null 2>&1") != 0) {
        if (ci)
            FAIL() << "xvfb-run and ImageMagick are needed (hm.sh installs them)";
        GTEST_SKIP() << "no xvfb-run or ImageMagick on this machine";
    }
    ImgTestImage reference;
    ASSERT_TRUE(LoadReference(&reference)) << "no reference picture";
    // The script checks one pixel first: the window's, at (100, 100).
    char expected[8];
    snprintf(expected, sizeof(expected), "%06X", reference.argb[size_t(100) * kWidth + 100] & 0xFFFFFF);
    TestTempFolder folder("hm-ui-gallery-shot");
    ASSERT_TRUE(folder.Made());
    const std::string shot = folder.Path("gallery.png");
    const pid_t pid = fork();
    if (pid == 0) {
        execl("/bin/sh", "sh", HM_XVFB_WINDOW_SHOT, HM_UI_GALLERY_PROGRAM, expected, shot.c_str(), (char*)nullptr);
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    const std::vector<uint8_t> file = ReadBytes(shot);
    ImgTestImage picture;
    ASSERT_TRUE(!file.empty() && ImgTestStbDecode(file.data(), file.size(), &picture)) << "no screenshot";
    ASSERT_GE(picture.dims.x, kWidth);
    ASSERT_GE(picture.dims.y, kHeight);
    EXPECT_LE(Mismatches(reference, picture.argb.data(), picture.dims.x), kAllowedMismatches)
        << "the window is unlike the reference";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the window's pixel at (100, 100) is not " << expected;
}

}  // namespace
