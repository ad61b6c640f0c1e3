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
    // The back-end has no portable video-memory figure before a device.
    EXPECT_EQ(videoBytes, 0u);
    EXPECT_EQ(c, 1u);
    EXPECT_EQ(d, 1u);
    // There is no device to ask yet.
    EXPECT_FALSE(MainPrefAdapterCaps(true, &caps, &videoBytes, &c, &d));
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
    EXPECT_EQ(caps, IGles3::GL_DEVICE_CAPS);
    EXPECT_EQ(videoBytes, uint64_t(GrDevGetMetric(m_device, GR_METRIC_VIDEO_MEMORY)));
    EXPECT_GE(videoBytes, 32u << 20);
    EXPECT_EQ(c, GrDevGetMetric(m_device, GR_METRIC_COMPAT_LEVEL_0));
    EXPECT_EQ(d, GrDevGetMetric(m_device, GR_METRIC_COMPAT_LEVEL_1));

    // The defaults the preferences make of them: reflections (word 3) need
    // the 0x100 capability and 32 MiB, which the device has.
    uint32_t out[7];
    PrefGetGraphicsDefaults(true, out);
    EXPECT_EQ(out[3], d < 1 ? 1u : d == 1 ? 2u : 3u);
    EXPECT_EQ(out[6], 0u);  // more than 16 MiB: the full texture detail
}

}  // namespace
