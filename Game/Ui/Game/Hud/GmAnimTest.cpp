// The animation monitor on a plain view: one row per agent, a second
// report updating its row, and the window hidden with its last row.
#include "Game/Ui/Game/Hud/GmAnim.h"

#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Drives the monitor through the view's two calls, a report and a removal, and reads the outcome
// back from the frame tree. The view is a bare parent frame, so there is no monitor until the
// first Report. Report pumps the texts after sending them, so Cell reads what has been decoded by
// then. Monitor looks the window up on each call and gives 0 while there is none.
class GmAnimTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        m_view = MakeParent({0, 0}, {1280, 720});
    }
    void Report(uint32_t agent, const char16_t* sequence) {
        const std::u16string name = m_texts.Coded(u"Reedwolf"), seq = m_texts.Coded(sequence),
                             anim = m_texts.Coded(u"idle");
        // The report only points into the three local strings, so they have to outlive this call.
        GmAnimMonitorReport(m_view, {agent, name.c_str(), seq.c_str(), anim.c_str()});
        m_texts.Pump();
    }
    FrameId Monitor() { return FrameGetChild(m_view, GM_VIEW_CODE_ANIM_MONITOR); }
    std::u16string Cell(uint32_t agent, uint32_t column) {
        return CtlTextGetText(FrameGetChild(GmAnimMonitorGetRow(Monitor(), agent), column));
    }
    CtlTestTexts m_texts;
    FrameId m_view = 0;
};

TEST_F(GmAnimTest, TheFirstReportMakesTheWindowAndTheSecondUpdatesItsRow) {
    EXPECT_EQ(Monitor(), 0u);
    Report(200, u"walk");
    ASSERT_NE(Monitor(), 0u);
    EXPECT_TRUE(FrameIsShown(Monitor()));
    EXPECT_EQ(Cell(200, GM_ANIM_ROW_AGENT), u"200");
    EXPECT_EQ(Cell(200, GM_ANIM_ROW_NAME), u"Reedwolf");
    EXPECT_EQ(Cell(200, GM_ANIM_ROW_SEQUENCE), u"walk");
    Report(200, u"run");
    EXPECT_EQ(GmAnimMonitorRowCount(Monitor()), 1u);
    EXPECT_EQ(Cell(200, GM_ANIM_ROW_SEQUENCE), u"run");
    Report(201, u"walk");
    EXPECT_EQ(GmAnimMonitorRowCount(Monitor()), 2u);
}

TEST_F(GmAnimTest, RemovingTheLastRowHidesTheWindowAndTheNextReportShowsIt) {
    Report(200, u"walk");
    Report(201, u"walk");
    GmAnimMonitorAgentGone(m_view, 200);
    EXPECT_TRUE(FrameIsShown(Monitor()));
    // Agent 201 still has its row here, so it is the next removal that empties the window.
    GmAnimMonitorAgentGone(m_view, 999);  // no such row
    GmAnimMonitorAgentGone(m_view, 201);
    Pass();
    EXPECT_FALSE(FrameIsShown(Monitor()));
    Report(202, u"walk");
    EXPECT_TRUE(FrameIsShown(Monitor()));
}

TEST_F(GmAnimTest, TheCloseCommandHidesTheWindowOnly) {
    Report(200, u"walk");
    uint32_t refused = 0;
    FrameSendSys(Monitor(), FRAME_MSG_CLOSE, nullptr, &refused);
    EXPECT_FALSE(FrameIsShown(Monitor()));
    EXPECT_TRUE(FrameIsValid(Monitor()));
    // The row outlives the close: closing hides the window and leaves its list as it was.
    EXPECT_EQ(GmAnimMonitorRowCount(Monitor()), 1u);
}

}  // namespace
