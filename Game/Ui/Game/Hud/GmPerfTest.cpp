// The performance display and the colour overlay on the recording device:
// the displays share one graph and one refresh, the first makes them and
// the last takes them away; without the "perf" flag the view makes none;
// the overlay keeps its colour as given.
#include "Game/Ui/Game/Hud/GmPerf.h"

#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Game/Ui/Game/Hud/GmHud.h"
#include "Game/Ui/Game/Hud/GmOverlay.h"
#include "Game/Ui/Game/View/GmViewHud.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Drives the displays through creation, one step of the clock and destruction, and reads the
// shared state through the accessors of GmPerf.h. The perf flag is checked on the HUD row alone,
// without building a view, and the overlay by its set and get messages.
class GmPerfTest : public CtlTest {
protected:
    FrameId MakePerf() { return Make(m_parent, GmPerfProc, 0, GM_HUD_CODE_PERF, {0, 0}, {400, 20}); }
    void SetUp() override {
        CtlTest::SetUp();
        m_parent = MakeParent({0, 0}, {1280, 720});
    }
    static std::u16string Shown(FrameId perf) {
        std::u16string coded;
        FrameSend(FrameGetChild(perf, GM_PERF_CHILD_TEXT), CTLTEXT_MSG_GET_CODED_TEXT, nullptr, &coded);
        // Copying through c_str() ends the string at its first zero unit.
        return std::u16string(coded.c_str());
    }
    FrameId m_parent = 0;
};

TEST_F(GmPerfTest, TheDisplaysShareTheGraphAndTheRefreshUntilTheLastGoes) {
    // The shared state is static and outlives a fixture, so this holds only if no earlier test
    // left a display alive.
    EXPECT_FALSE(GmPerfTimerRunning());
    const FrameId first = MakePerf();
    EXPECT_TRUE(GmPerfGraphOpen());
    EXPECT_TRUE(GmPerfTimerRunning());
    const FrameId second = MakePerf();
    EXPECT_EQ(GmPerfCount(), 2u);
    // Both displays exist before the first step, so one refresh writes both lines.
    Step();
    EXPECT_FALSE(Shown(first).empty()) << "the first refresh is due at once";
    EXPECT_EQ(Shown(second), Shown(first));
    // Destroying the front display puts the handover to the test: graph and timer must go on with
    // the second.
    FrameDestroy(first);
    Step();
    EXPECT_TRUE(GmPerfGraphOpen());
    EXPECT_TRUE(GmPerfTimerRunning());
    FrameDestroy(second);
    Step();
    EXPECT_EQ(GmPerfCount(), 0u);
    EXPECT_FALSE(GmPerfGraphOpen());
    EXPECT_FALSE(GmPerfTimerRunning());
}

TEST_F(GmPerfTest, TheViewMakesTheDisplayOnlyWithThePerfFlag) {
    const GmHudRow* row = GmHudFindRow(GM_HUD_CODE_PERF);
    ASSERT_NE(row, nullptr);
    GmHudEnv env{};
    EXPECT_FALSE(GmHudRowApplies(*row, env));
    env.perf = true;
    EXPECT_TRUE(GmHudRowApplies(*row, env));
}

TEST_F(GmPerfTest, TheOverlayKeepsItsColourAlphaIncluded) {
    const FrameId overlay = Make(m_parent, GmOverlayProc, FRAME_STYLE_FILL_PARENT, 9, {0, 0}, {0, 0}, 0x40102030);
    uint32_t color = 0;
    FrameSend(overlay, GM_OVERLAY_MSG_GET_COLOR, nullptr, &color);
    EXPECT_EQ(color, 0x40102030u);
    // The colour is sent as the pointer value, widened through uintptr_t, not as an address.
    FrameSend(overlay, GM_OVERLAY_MSG_SET_COLOR, reinterpret_cast<void*>(uintptr_t(0x80FFFFFF)), nullptr);
    FrameSend(overlay, GM_OVERLAY_MSG_GET_COLOR, nullptr, &color);
    EXPECT_EQ(color, 0x80FFFFFFu);
}

}  // namespace
