// The graphics defaults of the preferences from what the renderer knows:
// the OpenGL ES back-end's probe before any device exists, and the game
// device's published capabilities once it does.
#include <gtest/gtest.h>

#include <vector>

#include "Engine/Gr/Gles3/GlDdi.h"
#include "Engine/Gr/GrDdi.h"
#include "Engine/Gr/GrDev.h"
#include "Game/Main/Program/MainPref.h"
#include "Game/Pref/PrefTestUtil.h"

namespace {

class MainPrefGraphics : public PrefFixture {
protected:
    void SetUp() override {
        PrefFixture::SetUp();
        GlDdiSetHeadless(true);
        GlDdiInstall();
        MainPrefInstallHooks();
    }
    void TearDown() override {
        if (m_device)
            GrDevClose(m_device);
        GrDevForgetInterfaceChoice();
        PrefFixture::TearDown();
    }
    HGrDevice m_device = nullptr;
};

TEST_F(MainPrefGraphics, WithoutADeviceTheBackEndsProbeAnswers) {
    uint32_t caps = 0, c = 9, d = 9;
    uint64_t videoBytes = 7;
    ASSERT_TRUE(MainPrefAdapterCaps(false, &caps, &videoBytes, &c, &d));
    EXPECT_EQ(caps, IGles3::GL_DEVICE_CAPS);
    // The same fixed figure the device publishes once it exists.
    EXPECT_EQ(videoBytes, IGles3::GL_VIDEO_MEMORY_BYTES);
    EXPECT_EQ(c, 1u);
    EXPECT_EQ(d, 1u);
    // There is no device to ask yet.
    EXPECT_FALSE(MainPrefAdapterCaps(true, &caps, &videoBytes, &c, &d));

    // 64 MiB with levels 1 and 1: post-processing, reflections at 2 of 3,
    // the better shadows, the best terrain and full texture detail; the
    // fullest options wait for the device's levels or for 128 MiB.
    uint32_t out[7];
    PrefGetGraphicsDefaults(false, out);
    const uint32_t expected[7] = {0, 1, 0, 2, 2, 3, 0};
    EXPECT_EQ(std::vector<uint32_t>(out, out + 7), std::vector<uint32_t>(expected, expected + 7));
}

TEST_F(MainPrefGraphics, TheGameDeviceGivesItsCapabilitiesAndVideoMemory) {
    m_device = GrDevCreate(DDI_INTERFACE_NONE, 0, nullptr);
    ASSERT_TRUE(m_device) << "no OpenGL ES 3 device on the surfaceless EGL display";
    GrDevSetModeMetric(m_device, GR_MODE_WINDOWED, GR_METRIC_WIDTH, 64);
    GrDevSetModeMetric(m_device, GR_MODE_WINDOWED, GR_METRIC_HEIGHT, 32);
    GrDevSetMode(m_device, GR_MODE_WINDOWED);
    GrDevClear(m_device, DDI_CLEAR_COLOR, 0xff000000);
    GrDevEndFrame(m_device);

    uint32_t caps = 0, c = 9, d = 9;
    uint64_t videoBytes = 0;
    ASSERT_TRUE(MainPrefAdapterCaps(true, &caps, &videoBytes, &c, &d));
    // The back-end's own capabilities and the display's multisample levels.
    EXPECT_EQ(caps, GrDevGetMetric(m_device, GR_METRIC_CAPS));
    EXPECT_EQ(caps & ~0x3C00u, IGles3::GL_DEVICE_CAPS);
    EXPECT_EQ(videoBytes, uint64_t(GrDevGetMetric(m_device, GR_METRIC_VIDEO_MEMORY)));
    EXPECT_EQ(videoBytes, IGles3::GL_VIDEO_MEMORY_BYTES);
    // An OpenGL ES 3 context is at the full level on both.
    EXPECT_EQ(c, 2u);
    EXPECT_EQ(d, 2u);
    EXPECT_EQ(c, GrDevGetMetric(m_device, GR_METRIC_COMPAT_LEVEL_0));
    EXPECT_EQ(d, GrDevGetMetric(m_device, GR_METRIC_COMPAT_LEVEL_1));

    // The defaults the preferences make of them: word 0 and the best
    // reflections need level 2; word 2 alone still needs 128 MiB and the
    // 0x400000 and 0x40000 capabilities.
    uint32_t out[7];
    PrefGetGraphicsDefaults(true, out);
    const uint32_t expected[7] = {1, 1, 0, 3, 2, 3, 0};
    EXPECT_EQ(std::vector<uint32_t>(out, out + 7), std::vector<uint32_t>(expected, expected + 7));
}

}  // namespace
