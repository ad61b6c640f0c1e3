// The character stat over a recording fake of the character client, decoded
// against the English texts: the label, value and tooltip of the level and
// the renown, the tooltip that follows only the renown's two statistics,
// and a statistic without a name.
#include "Game/Ui/Game/Attrib/AttribCharStat.h"

#include "Base/Rtl/LogTestUtil.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Char/CharSheet.h"
#include "Game/Ui/Controls/UiCtlStat.h"
#include "Game/Ui/Game/Attrib/AttribTestUtil.h"
#include "Game/Ui/UiTextTestUtil.h"

#include <gtest/gtest.h>

namespace {

// Checks labels, values and tooltips as decoded English text, which is why each test first asserts
// that the texts are ready. Values are put in the fake world before a stat is made, since creation
// reads them at once. Later changes are stored and then broadcast, as the frame and its tooltip
// read the world when the message reaches them. Coded strings are cut at their first null before
// decoding; one without a null is kept whole.
std::u16string Plain(const std::u16string& coded) {
    return coded.substr(0, coded.find(u'\0'));
}

class AttribCharStatTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        m_host = MakeParent({0, 0}, {800, 600});
    }
    // Clears the tooltip's owner before the base tears down, also when a test stopped early with
    // its tip still open.
    void TearDown() override {
        FrameSetTooltipOwner(0);
        CtlTest::TearDown();
    }
    FrameId Stat(uint32_t stat) {
        // A fresh child code for each stat, so that one test can hold several under the same host.
        const FrameId f = Make(m_host, AttribCharStatProc, 0, ++m_code, {10, 10}, {200, 30}, stat);
        Pass();
        return f;
    }
    std::u16string Part(FrameId stat, uint32_t code) {
        return m_texts.Decode(
            Plain(CtlTextGetCodedText(FrameGetChild(FrameGetChild(stat, ATTRIB_CHAR_STAT_CODE_CONTROL), code))).c_str());
    }
    // Gives a marker text when no tooltip is open, so a failed comparison shows that instead of
    // decoding a missing frame.
    std::u16string Tip() {
        const FrameId tip = FrameGetTooltipFrame();
        return tip ? m_texts.Decode(Plain(CtlTextMlGetCodedText(FrameGetChild(tip, 0))).c_str()) : u"<no tip>";
    }
    void Changed(uint32_t stat, uint32_t value) {
        // Stored before the broadcast; the other way round, the handlers would read the old value.
        m_world.stats[stat] = value;
        FrameBroadcast(CHAR_MSG_STAT, reinterpret_cast<void*>(uintptr_t(stat)), nullptr);
    }

    UiTestTexts m_texts;
    AttribFakeWorld m_world;
    FrameId m_host = 0;
    uint32_t m_code = 0;
};

TEST_F(AttribCharStatTest, TheLevelAndRenownShowTheirLabelValueAndTooltip) {
    ASSERT_TRUE(m_texts.Ready());
    // The renown stands at 40 and its next step at 160, so the tip should say 120 are missing.
    m_world.stats = {{9, 12}, {13, 40}, {14, 160}};
    const FrameId level = Stat(9), renown = Stat(13);
    EXPECT_EQ(Part(level, UI_CTL_STAT_CODE_NAME), u"Level");
    EXPECT_EQ(Part(level, UI_CTL_STAT_CODE_VALUE), u"12");
    EXPECT_EQ(Part(renown, UI_CTL_STAT_CODE_NAME), u"Renown");
    EXPECT_EQ(Part(renown, UI_CTL_STAT_CODE_VALUE), u"40");
    // The frame is as large as its stat control.
    const MathVec2 own = FrameMeasureUnconstrained(renown);
    const MathVec2 control = FrameMeasureUnconstrained(FrameGetChild(renown, ATTRIB_CHAR_STAT_CODE_CONTROL));
    EXPECT_EQ(own.x, control.x);
    EXPECT_EQ(own.y, control.y);

    // The renown's open tooltip follows statistics 13 and 14 only; its value
    // follows its own statistic.
    FrameSetTooltipOwner(FrameGetChild(renown, ATTRIB_CHAR_STAT_CODE_CONTROL));
    EXPECT_EQ(Tip(), u"120 more renown to reach 160.");
    Changed(14, 200);
    EXPECT_EQ(Tip(), u"160 more renown to reach 200.");
    // One broadcast, two effects: the tip becomes 200 - 70 = 130, and the value label shows 70.
    Changed(13, 70);
    EXPECT_EQ(Tip(), u"130 more renown to reach 200.");
    EXPECT_EQ(Part(renown, UI_CTL_STAT_CODE_VALUE), u"70");
    EXPECT_EQ(Part(level, UI_CTL_STAT_CODE_VALUE), u"12");
    m_world.stats[14] = 10;  // past the step: nothing missing, never a wrap
    // Statistic 14 was changed above without a broadcast. If this unrelated message refreshed the
    // tip, the 10 would show; the old 130 and 200 prove that it did not.
    Changed(1, 5);
    EXPECT_EQ(Tip(), u"130 more renown to reach 200.") << "another statistic leaves the tip";
    // Now the tip is read again, with 70 held against a step of 10, and the missing amount stops
    // at 0.
    Changed(14, 10);
    EXPECT_EQ(Tip(), u"0 more renown to reach 10.");
    FrameSetTooltipOwner(0);

    FrameSetTooltipOwner(FrameGetChild(level, ATTRIB_CHAR_STAT_CODE_CONTROL));
    EXPECT_EQ(Tip(), u"Your level rises with experience.");
}

TEST_F(AttribCharStatTest, AStatisticWithoutANameIsLoggedAndShownWithTheDash) {
    ASSERT_TRUE(m_texts.Ready());
    // Created before the stat, because the line is logged while the stat is being made.
    LogQueue* log = LogQueueCreate(0);
    m_world.stats[4] = 8;
    const FrameId stat = Stat(4);
    EXPECT_EQ(Part(stat, UI_CTL_STAT_CODE_NAME), u"—");
    // A missing name affects the label and the tip only; the value still shows.
    EXPECT_EQ(Part(stat, UI_CTL_STAT_CODE_VALUE), u"8");
    std::string lines;
    for (const std::string& line : TestLogTake(log))
        lines += line + "\n";
    EXPECT_NE(lines.find("no name for stat 4."), std::string::npos) << lines;
    LogQueueDestroy(log);
    FrameSetTooltipOwner(FrameGetChild(stat, ATTRIB_CHAR_STAT_CODE_CONTROL));
    // The tooltip falls back to the same text as the label.
    EXPECT_EQ(Tip(), u"—");
}

}  // namespace
