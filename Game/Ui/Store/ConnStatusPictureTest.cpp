// The connection status indicator drawn by the OpenGL ES device off screen
// (Mesa's software rasteriser) with the kit's art: each latency level shows
// its own picture, none shows before a latency is measured, and the
// download icon's ring lies over the level while files arrive. The pixels
// are compared with the kit's own colours for the pictures, so no reference
// picture is kept.
#include "Game/Ui/Store/ConnStatusFrame.h"

#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Gr/GrTestUtil.h"
#include "Engine/Gr/Img/ImgPictureTestUtil.h"
#include "Game/Ui/Store/ConnStatus.h"
#include "Game/Ui/UiGlTestUtil.h"
#include "Game/Ui/UiKitTestUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kWidth = 64, kHeight = 32;
constexpr uint32_t kClear = 0xFF000000;
// Where the indicator stands, and the colours the kit's art gives: the
// three level pictures.
constexpr float kLeft = 16, kTop = 8;
constexpr uint32_t kLevelColours[3] = {0xFF40A040, 0xFFD8A830, 0xFFC03830};

uint32_t g_last = 0, g_average = 0;
bool g_active = false;
uint32_t g_bytes = 0;

const ConnStatusNet kNet = {
    [](uint32_t* last, uint32_t* average) { *last = g_last, *average = g_average; },
    nullptr,
};
const ConnStatusDownloads kDownloads = {[] { return g_active; }, [] { return g_bytes; }, [] {}, [] {}};

bool Near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > tolerance)
            return false;
    return true;
}

// The ring's light blue over a level picture (every level's blue is low).
bool Ringed(uint32_t pixel) {
    const uint32_t blue = pixel & 0xFF;
    return blue >= 0xA0 && blue > (pixel >> 16 & 0xFF) + 0x30;
}

class ConnStatusPictureTest : public GrRecordTest {
protected:
    void SetUp() override {
        GrRecordTest::SetUp();
        g_last = g_average = g_bytes = 0;
        g_active = false;
        m_device = UiGlTestStartFrames(kWidth, kHeight);
        ASSERT_TRUE(m_device) << "no OpenGL ES 3 device on the surfaceless EGL display";
        UiTestLoadKitArtAndForms(m_folder, &m_archive, {CONN_STATUS_ART_LEVELS, CONN_STATUS_ART_DOWNLOAD});
        ASSERT_FALSE(HasFatalFailure());
        ConnStatusSetNet(&kNet);
        ConnStatusSetDownloads(&kDownloads);
        ConnStatusSetEnabled(true);
        m_parent = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 1, nullptr, 0, nullptr);
        m_indicator = FrameCreate(m_parent, 0, 3, ConnStatusProc, 0, nullptr);
        // The rectangle in UI units of 16 x 16 pixels at the pixels given.
        const float units = FrameGetUiScale();
        FrameSetRect(m_indicator, {kLeft * units, kTop * units}, {16 * units, 16 * units});
    }
    void TearDown() override {
        if (m_parent)
            FrameDestroy(m_parent);
        ConnStatusSetEnabled(false);
        ConnStatusSetDownloads(nullptr);
        ConnStatusSetNet(nullptr);
        UiGlTestStopFrames();
        FrameFormClearAll();
        m_archive.reset();
        GrRecordTest::TearDown();
    }
    // Frame steps of 100 ms over the seconds given, then the picture.
    std::vector<uint32_t> Run(float seconds) {
        for (float t = 0; t < seconds - 0.01f; t += 0.1f)
            UiGlTestStep(m_device, 100, kClear);
        return UiGlTestCapture(m_device, kWidth, kHeight);
    }
    static uint32_t At(const std::vector<uint32_t>& pixels, float x, float y) {
        return pixels[size_t(kTop + y) * kWidth + size_t(kLeft + x)];
    }
    void Dump(const char* name, const std::vector<uint32_t>& pixels) {
        ImgTestDumpWhenAsked("HM_CONN_STATUS_PICTURES_DUMP", name, kWidth, kHeight, pixels.data());
    }

    HGrDevice m_device = nullptr;
    TestTempFolder m_folder{"hm-conn-status-pictures"};
    std::unique_ptr<TestDefaultArchiveFile> m_archive;
    FrameId m_parent = 0, m_indicator = 0;
};

TEST_F(ConnStatusPictureTest, EachLevelShowsItsPictureAndTheIconItsRing) {
    std::vector<uint32_t> pixels = Run(1.1f);
    Dump("ConnStatusNone", pixels);
    EXPECT_TRUE(Near(At(pixels, 8, 8), kClear, 0)) << std::hex << At(pixels, 8, 8) << ": nothing measured yet";

    struct Case {
        uint32_t last, average, level;
    } const cases[] = {{100, 120, 0}, {400, 300, 1}, {900, 800, 2}, {60, 70, 0}};
    for (const Case& c : cases) {
        g_last = c.last, g_average = c.average;
        pixels = Run(1.1f);
        Dump(("ConnStatusLevel" + std::to_string(c.level)).c_str(), pixels);
        for (const float corner : {3.0f, 8.0f, 12.0f})
            EXPECT_TRUE(Near(At(pixels, corner, corner), kLevelColours[c.level], 12))
                << std::hex << At(pixels, corner, corner) << " at " << corner << " for " << std::dec << c.last;
        EXPECT_TRUE(Near(At(pixels, -2, 8), kClear, 0)) << "the picture keeps to the indicator's rectangle";
    }

    // Files arrive: the ring lies along the picture's edge, the level shows
    // inside it and through its gaps.
    g_active = true;
    g_bytes = 1024000;
    pixels = Run(0.3f);
    Dump("ConnStatusDownload", pixels);
    EXPECT_TRUE(Near(At(pixels, 8, 8), kLevelColours[0], 12)) << std::hex << At(pixels, 8, 8);
    unsigned ring = 0;
    for (float y = 0; y < 16; ++y)
        for (float x = 0; x < 16; ++x)
            ring += Ringed(At(pixels, x, y)) ? 1 : 0;
    EXPECT_GE(ring, 12u) << "the download icon's ring";

    // Three seconds after the last file the icon goes; the level stays.
    g_active = false;
    pixels = Run(3.5f);
    ring = 0;
    for (float y = 0; y < 16; ++y)
        for (float x = 0; x < 16; ++x)
            ring += Ringed(At(pixels, x, y)) ? 1 : 0;
    EXPECT_EQ(ring, 0u);
    EXPECT_TRUE(Near(At(pixels, 3, 3), kLevelColours[0], 12)) << std::hex << At(pixels, 3, 3);
}

}  // namespace
