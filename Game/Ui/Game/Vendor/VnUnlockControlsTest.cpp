// The unlock pages' shared controls over a fake world: the summary's text
// and highlight, the reward points lines' texts, affordability and colours,
// and the cost text with its warnings.
#include "Game/Ui/Game/Vendor/VnUnlockControls.h"

#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Controls/CtlSendMsg.h"
#include "Engine/Frame/Frame.h"
#include "Game/Char/CharSheet.h"
#include "Game/Item/ItemCli.h"
#include "Game/Ui/Game/Vendor/VnTestUtil.h"
#include "Game/Ui/Game/Vendor/VnUnlockRules.h"

#include <gtest/gtest.h>

namespace {

// Runs the real controls under one parent frame and compares their coded text and colours with
// strings the tests encode themselves. The tests set counts and stats in m_world, then create a
// control or send it a message, because a plain write to the world does not repaint an existing
// control. Stat writes and broadcasts in one step, for the cases that need the control to notice.
// Expected strings come from the same text ids and parameter order as the controls use, so a
// change to either side shows up as a mismatch.
class VnUnlockControlsTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        m_texts = std::make_unique<CtlTestTexts>();
        m_parent = MakeParent({0, 0}, {400, 300});
    }
    // Runs in the reverse order of SetUp: the frames go while the test texts and the base fixture
    // still exist.
    void TearDown() override {
        if (m_parent && FrameIsValid(m_parent))
            FrameDestroy(m_parent);
        m_texts.reset();
        CtlTest::TearDown();
    }
    FrameId Summary() {
        return FrameCreate(m_parent, VN_SUMMARY_STYLE_INCLUDE_ALL, 1, VnAccountFeaturesSummaryProc, 0, nullptr);
    }
    // The summary uses child code 1, so lines start at 2, and m_lines gives two lines in one test
    // the codes 2 and 3.
    FrameId Line(uint32_t styles) { return FrameCreate(m_parent, styles, 2 + m_lines++, VnRewardPointsProc, 0, nullptr); }
    static std::u16string SummaryText(FrameId summary) {
        std::u16string coded = CtlTextMlGetCodedText(FrameGetChild(summary, 0));
        // Trailing zero words are dropped so that the text compares equal to a string straight
        // from TextEncode.
        while (!coded.empty() && coded.back() == 0)
            coded.pop_back();
        return coded;
    }
    static std::u16string Wrapped(std::u16string text) { return TextEncode(VN_TEXT_SUMMARY, {TextParam::Coded(TEXT_PARAM_CODED1, text.c_str())}); }
    static std::u16string TypeLine(uint32_t type, uint32_t count) {
        // Type names are expected as text ids 70000 + type, so type 3 is named by 70003.
        return TextEncode(VN_TEXT_SUMMARY_LINE, {TextParam::Num(TEXT_PARAM_NUM1, count),
                                                 TextParam::Coded(TEXT_PARAM_CODED1, TextEncodeId(70000 + type))});
    }
    static uint32_t Affordable(FrameId line) {
        // 7 is neither answer, so a control that left out unwritten would fail a check for 0 as
        // well as one for 1.
        uint32_t out = 7;
        FrameSend(line, VN_REWARD_MSG_AFFORDABLE, nullptr, &out);
        return out;
    }
    void Stat(uint32_t stat, uint32_t value) {
        // The value must be in place before the broadcast, as the message carries just the stat's
        // id and the control reads the value back while handling it.
        m_world.stats[stat] = value;
        FrameBroadcast(CHAR_MSG_STAT, reinterpret_cast<void*>(uintptr_t(stat)), nullptr);
    }

    VnFakeWorld m_world;
    std::unique_ptr<CtlTestTexts> m_texts;
    FrameId m_parent = 0;
    uint32_t m_lines = 0;
};

TEST_F(VnUnlockControlsTest, ASummaryWithNothingLeftSaysSo) {
    const FrameId summary = Summary();
    EXPECT_EQ(SummaryText(summary), Wrapped(TextEncodeId(VN_TEXT_NONE)));
    // Starts at 0, the opposite of the expected answer, so the check also proves that the control
    // wrote it.
    uint32_t depleted = 0;
    FrameSend(summary, VN_SUMMARY_MSG_DEPLETED, nullptr, &depleted);
    EXPECT_EQ(depleted, 1u);
}

TEST_F(VnUnlockControlsTest, TheSummaryJoinsItsLinesFromTheTopTypeDown) {
    // Type 3 is expected first and type 0 second: the order follows the type from high to low and
    // not the counts, which are 1 and 2.
    m_world.unlocks[0] = 2;
    m_world.unlocks[3] = 1;
    const FrameId two = Summary();
    EXPECT_EQ(SummaryText(two), Wrapped(TextEncode(VN_TEXT_SUMMARY_TWO,
                                                   {TextParam::Coded(TEXT_PARAM_CODED1, TypeLine(3, 1).c_str()),
                                                    TextParam::Coded(TEXT_PARAM_CODED1 + 1, TypeLine(0, 2).c_str())})));
    uint32_t depleted = 7;
    FrameSend(two, VN_SUMMARY_MSG_DEPLETED, nullptr, &depleted);
    EXPECT_EQ(depleted, 0u);
    // A skill cost (kind 2) is paid by type 3: its line is highlighted.
    FrameSend(two, VN_SUMMARY_MSG_COST_KIND, reinterpret_cast<void*>(uintptr_t(VN_COST_KIND_SKILL)), nullptr);
    // The tag can be searched for in the coded text because InColor passes it through as a
    // literal.
    EXPECT_NE(SummaryText(two).find(u"<c=@Quest>"), std::u16string::npos);

    // The first summary took its text from the earlier counts and gets no message about this one,
    // so a second summary is created to show three types.
    m_world.unlocks[4] = 5;
    const FrameId three = Summary();
    // Built from the end as in Rebuild: types 3 and 0 join with the last-pair text, then type 4
    // goes in front with the plain join.
    const std::u16string last = TextEncode(VN_TEXT_SUMMARY_LAST, {TextParam::Coded(TEXT_PARAM_CODED1, TypeLine(3, 1).c_str()),
                                                                  TextParam::Coded(TEXT_PARAM_CODED1 + 1, TypeLine(0, 2).c_str())});
    EXPECT_EQ(SummaryText(three),
              Wrapped(TextEncode(VN_TEXT_SUMMARY_JOIN, {TextParam::Coded(TEXT_PARAM_CODED1, TypeLine(4, 5).c_str()),
                                                        TextParam::Coded(TEXT_PARAM_CODED1 + 1, last.c_str())})));
}

TEST_F(VnUnlockControlsTest, AnAccountUnlockPaysWhateverTheBalance) {
    m_world.unlocks[0] = 1;
    const FrameId cost = Line(VN_REWARD_STYLE_COLORED);
    EXPECT_EQ(Affordable(cost), 0u) << "nothing selected: kind 4";
    EXPECT_EQ(CtlTextGetCodedText(FrameGetChild(cost, 0)), std::u16string(TextEncodeId(VN_TEXT_NONE)));
    // The cost becomes 500 against a balance of 0, so the one unlock of type 0 is what makes the
    // line affordable.
    FrameSend(cost, VN_REWARD_MSG_SET_KIND, reinterpret_cast<void*>(uintptr_t(VN_COST_KIND_COMPONENT)), nullptr);
    FrameSend(cost, VN_REWARD_MSG_SET_COST, reinterpret_cast<void*>(uintptr_t(500)), nullptr);
    EXPECT_EQ(Affordable(cost), 1u);
    EXPECT_EQ(CtlTextGetCodedText(FrameGetChild(cost, 0)),
              std::u16string(TextEncode(VN_TEXT_ITEM_UNLOCK_PAID, {TextParam::Num(TEXT_PARAM_NUM1, 1),
                                                                   TextParam::Coded(TEXT_PARAM_CODED1, TextEncodeId(70000))})));
    EXPECT_EQ(CtlTextGetColor(FrameGetChild(cost, 0)), VN_COLOR_LABEL);

    // Dropping the count repaints nothing. The new cost of 600 does, since it differs from 500;
    // sending 500 again would leave the old text and colour.
    m_world.unlocks[0] = 0;
    FrameSend(cost, VN_REWARD_MSG_SET_COST, reinterpret_cast<void*>(uintptr_t(600)), nullptr);
    EXPECT_EQ(Affordable(cost), 0u) << "type 1 has none either, and the balance is 0";
    EXPECT_EQ(CtlTextGetColor(FrameGetChild(cost, 0)), VN_COLOR_WARNING);
    // Written without a broadcast on purpose of the check: the affordable query reads the balance
    // when asked, and 600 against 600 is enough.
    m_world.stats[VN_STAT_REWARD_POINTS] = 600;
    EXPECT_EQ(Affordable(cost), 1u);
}

TEST_F(VnUnlockControlsTest, AZeroBalanceIsRed) {
    const FrameId balance = Line(VN_REWARD_STYLE_BALANCE | VN_REWARD_STYLE_COLORED);
    const FrameId plain = Line(VN_REWARD_STYLE_BALANCE);
    EXPECT_EQ(CtlTextGetColor(FrameGetChild(balance, 0)), VN_COLOR_WARNING);
    EXPECT_EQ(CtlTextGetColor(FrameGetChild(plain, 0)), VN_COLOR_LABEL) << "an uncoloured line";
    // The broadcast reaches the registered balance line, which rereads the stat and turns from the
    // warning to the label colour.
    Stat(VN_STAT_REWARD_POINTS, 1200);
    EXPECT_EQ(CtlTextGetColor(FrameGetChild(balance, 0)), VN_COLOR_LABEL);
    EXPECT_EQ(CtlTextGetCodedText(FrameGetChild(balance, 0)),
              std::u16string(TextEncode(VN_TEXT_BALANCE, {TextParam::Num(TEXT_PARAM_NUM1, 1200)})));
    // A change of another stat must not end up in m_value: the text still shows 1200 and not 3.
    Stat(VN_STAT_FREE_SKILL_POINTS, 3);
    EXPECT_EQ(CtlTextGetCodedText(FrameGetChild(balance, 0)),
              std::u16string(TextEncode(VN_TEXT_BALANCE, {TextParam::Num(TEXT_PARAM_NUM1, 1200)})));
}

TEST_F(VnUnlockControlsTest, CostTextsWarnOfWhatCannotBePaid) {
    struct Case {
        // The first two are what the character holds, the next two what is asked; warnings counts
        // the coloured parts.
        uint32_t gold, freePoints, goldCost, pointCost;
        bool warn, paid;
        size_t warnings;
    };
    // The third row lacks both gold (50 of 80) and points (0 of 1) and gets two tags. The last row
    // has the same shortage with warn off: no tags, yet still unpaid.
    const Case cases[] = {
        {1000, 1, 80, 1, true, true, 0},
        {1000, 0, 80, 1, true, false, 1},   // no free point: its part in the warning colour
        {50, 0, 80, 1, true, false, 2},
        {50, 0, 80, 0, true, false, 1},     // gold only
        {50, 0, 80, 1, false, false, 0},    // no warnings asked
    };
    for (const Case& c : cases) {
        m_world.gold = c.gold;
        m_world.stats[VN_STAT_FREE_SKILL_POINTS] = c.freePoints;
        // A new buffer for each case, because the function appends and tags of an earlier case
        // would be counted again.
        TextBuffer buffer;
        EXPECT_EQ(VnFormatCost(&buffer, c.goldCost, c.pointCost, c.warn), c.paid) << c.gold << " " << c.freePoints;
        // The last word in the buffer is the terminator and is left out; the test for an empty
        // buffer keeps Count() - 1 from wrapping round.
        const std::u16string text(buffer.words.Ptr(), buffer.words.Count() ? buffer.words.Count() - 1 : 0);
        size_t warnings = 0;
        for (size_t at = text.find(u"@Warning"); at != std::u16string::npos; at = text.find(u"@Warning", at + 1))
            ++warnings;
        EXPECT_EQ(warnings, c.warnings) << c.gold << " " << c.freePoints << " " << c.pointCost;
    }
}

}  // namespace
