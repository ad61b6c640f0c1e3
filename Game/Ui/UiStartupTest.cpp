// The game's UI start and shut-down on an off-screen OpenGL ES surface:
// the start-up block's post-processing flag turns the chain on with the
// effects the preferences ask for (those the device offers), and the
// shut-down turns it off again.
#include "Game/Ui/UiApi.h"

#include "Base/Os/Io.h"
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Event/Event.h"
#include "Engine/Event/EvtContext.h"
#include "Engine/Event/EvtGr/EvtGr.h"
#include "Engine/Gr/Gles3/GlDdi.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Services/PostProc/PostProcChain.h"
#include "Engine/Services/PostProc/PostProcSettings.h"
#include "Game/Param/Param.h"
#include "Game/Pref/PrInt.h"
#include "Game/Pref/Pref.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

namespace {

struct Seen {
    bool started = false;
    bool enabled = false;
    uint32_t features = 0;
    uint32_t expected = 0;
    bool frameSurface = false;
    bool quit = false;
    bool enabledAfter = true;
    bool frameSurfaceAfter = true;
    uint32_t deviceId = 0;       // the UI's device
    uint32_t eventDeviceId = 0;  // the device the event system holds once the UI started (0: none)
    HGrDevice eventDeviceAfter = nullptr;
};
Seen s_seen;
MainStartBlock s_block;

void OnQuit(const EventInfo&, const void*) {
    UiShutdown();
    s_seen.quit = true;
    s_seen.enabledAfter = PostProcIsEnabled();
    s_seen.frameSurfaceAfter = PostProcGetSurface(POST_SURFACE_FRAME) != nullptr;
    s_seen.eventDeviceAfter = EvtGrGetDevice();
}

void OnStart(const EventInfo&, const void*) {
    EventAddHandler(EVENT_QUIT, OnQuit, 0);
    s_seen.started = UiStartup(s_block);
    s_seen.enabled = PostProcIsEnabled();
    s_seen.features = PostProcGetState()->enabledFeatures;
    if (GrDevIsCreated())
        s_seen.expected = PrefGetPostProcMask() & PostProcSupportedFeatures(GrDevGetMetric(nullptr, GR_METRIC_CAPS),
                                                                            GrDevGetMetric(nullptr, GR_METRIC_VIDEO_MEMORY));
    s_seen.frameSurface = PostProcGetSurface(POST_SURFACE_FRAME) != nullptr;
    s_seen.deviceId = UiGetDevice() ? GrDevGetId(UiGetDevice()) : 0;
    s_seen.eventDeviceId = EvtGrGetDevice() ? GrDevGetId(EvtGrGetDevice()) : 0;
    EventContextEnd();
}

class UiStartupTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.Made());
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
        m_cwd = cwd;
        ASSERT_EQ(chdir(m_folder.Path().c_str()), 0);
        ASSERT_TRUE(m_archive.Made());
        GlDdiSetHeadless(true);
        PrefResetForTest();
        ParamResetForTest();
        ParamParseText(u"");
        PrefLoad();
    }
    void TearDown() override {
        PrefResetForTest();
        ParamResetForTest();
        GlDdiSetHeadless(false);
        ASSERT_EQ(chdir(m_cwd.c_str()), 0);
    }
    void Run(uint32_t postProcess) {
        EvtResetQuitForTests();
        s_seen = {};
        s_block = {};
        s_block.postProcess = postProcess;
        ASSERT_NE(EventContextCreateLive(OnStart, nullptr, 0, nullptr), nullptr);
        IoRun();
    }
    TestTempFolder m_folder{"hm-ui-startup"};
    std::string m_cwd;
    TestDefaultArchive m_archive{"hm-ui-startup-archive"};
};

TEST_F(UiStartupTest, ThePostProcessingFlagStartsTheChainWithThePreferenceEffects) {
    PrefSetFlag(PREF_FLAG_POST_PROC_FXAA, 1);
    Run(1);
    ASSERT_TRUE(s_seen.started) << "no OpenGL ES 3 device on the surfaceless display";
    EXPECT_TRUE(s_seen.enabled);
    EXPECT_EQ(s_seen.features, s_seen.expected);
    // The device offers the whole chain; bloom HD and ambient occlusion are
    // on by default, FXAA was asked for.
    EXPECT_EQ(s_seen.features, uint32_t(29 | POST_FEATURE_BLOOM_HD | POST_FEATURE_FXAA | POST_FEATURE_SSAO));
    EXPECT_TRUE(s_seen.frameSurface);
    EXPECT_TRUE(s_seen.quit);
    EXPECT_FALSE(s_seen.enabledAfter);
    EXPECT_FALSE(s_seen.frameSurfaceAfter);
}

TEST_F(UiStartupTest, WithoutTheFlagTheChainStaysOff) {
    Run(0);
    ASSERT_TRUE(s_seen.started) << "no OpenGL ES 3 device on the surfaceless display";
    EXPECT_FALSE(s_seen.enabled);
    EXPECT_EQ(s_seen.features, 0u);
    EXPECT_FALSE(s_seen.frameSurface);
    EXPECT_TRUE(s_seen.quit);
}

// The UI start hands the device to the event system, which keeps it for the
// live context; the shut-down takes it back before closing the device.
TEST_F(UiStartupTest, TheEventSystemHoldsTheDeviceFromTheStartToTheShutDown) {
    Run(0);
    ASSERT_TRUE(s_seen.started) << "no OpenGL ES 3 device on the surfaceless display";
    ASSERT_NE(s_seen.deviceId, 0u);
    EXPECT_EQ(s_seen.eventDeviceId, s_seen.deviceId);
    EXPECT_TRUE(s_seen.quit);
    EXPECT_EQ(s_seen.eventDeviceAfter, nullptr);
    EXPECT_EQ(EvtGrGetDevice(), nullptr);
}

}  // namespace
