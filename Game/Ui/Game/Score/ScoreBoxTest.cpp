// The score boxes and the summary in a test host frame: boxes made,
// updated and removed by the mission client's broadcasts, the highlight
// never on creation, icons, countdowns, both patterns and their mirror;
// the summary's forms and which text flashes.
#include "Game/Ui/Game/Score/ScoreBox.h"
#include "Game/Ui/Game/Score/ScoreSummary.h"

#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Game/Const/ConstTime.h"
#include "Game/Mission/MissionStores.h"
#include "Game/Ui/UiConstText.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

// Drives the score box panel and the score summary as live frames and checks what they show. The
// box tests change boxes only by broadcasting score lines, then find a box by its id and its parts
// by their codes; the summary tests send records straight to the one frame. Flash counters are
// read back by message, since a highlight leaves no other trace here. Countdowns read s_timerMs,
// which a test sets by hand, so the clock and the frame time given to Advance move independently.
// Both fixtures hold a Coder, so the text pointers they hand out last through TearDown.
uint32_t s_timerMs = 0;

// Coded texts that live for the test.
class Coder {
public:
    // Each call keeps a new string, so the same literal coded twice gives two pointers with equal
    // content.
    const char16_t* operator()(const std::u16string& literal) {
        m_kept.push_back(m_texts.Coded(literal));
        return m_kept.back().c_str();
    }

private:
    CtlTestTexts m_texts;
    // A deque, because push_back leaves its existing elements where they are. In a vector a
    // reallocation would move the strings and leave pointers handed out earlier dangling.
    std::deque<std::u16string> m_kept;
};

class ScoreBoxTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        // Placement depends on the screen half, so the size is fixed: the middle is at x = 640 and
        // y = 360.
        FrameApplyScreenSize(1280, 720, 1);
        ScoreBoxSetTimer([](uint32_t) { return s_timerMs; });
        s_timerMs = 0;
    }
    // The panel goes first and one more pass runs while the test timer is still set; only then are
    // the timer and the base torn down.
    void TearDown() override {
        if (m_panel)
            FrameDestroy(m_panel);
        Pass();
        ScoreBoxSetTimer(nullptr);
        CtlTest::TearDown();
    }
    // Remembers a single panel for TearDown. A test that opens a second one must destroy the first
    // itself.
    FrameId Panel(MathVec2 pos, MathVec2 size) {
        m_panel = Make(0, ScoreBoxPanelProc, 0, m_nextCode++, pos, size);
        return m_panel;
    }
    static void Set(uint32_t id, const MissionScoreData& line) {
        MissionMsgScore msg{id, &line};
        FrameBroadcast(MISSION_MSG_SCORE_SET, &msg, nullptr);
    }
    static uint32_t Flashes(FrameId box) {
        // Starts at 99, so a message nobody answers can't pass for a count of 0.
        uint32_t n = 99;
        FrameSend(box, SCORE_BOX_MSG_GET_FLASHES, nullptr, &n);
        return n;
    }
    // The label goes into the line's second text; the first, the sub label, stays null until a
    // test fills text1. The default icon 11 is one that shows no icon.
    MissionScoreData Line(const char16_t* label, uint32_t icon = 11, uint32_t flags = 0) {
        return {flags, 0, nullptr, 0, label ? C(label) : nullptr, 0xFFFFFFFF, icon, 1};
    }
    FrameId m_panel = 0;
    Coder C;
};

TEST_F(ScoreBoxTest, BoxesFollowTheScoreLinesAndFlashOnlyOnAChangedLabel) {
    const FrameId panel = Panel({0, 500}, {466, 208});
    Set(2, Line(u"Red 3"));
    const FrameId box = FrameGetChild(panel, 2);
    ASSERT_TRUE(box);
    EXPECT_EQ(Flashes(box), 0u) << "never on creation";
    EXPECT_EQ(CtlTextGetCodedText(FrameGetChild(box, SCORE_BOX_CODE_LABEL)), C(u"Red 3"));
    // The same words through a new pointer: no flash here means the labels are compared by
    // content, not by address.
    Set(2, Line(u"Red 3"));
    EXPECT_EQ(Flashes(box), 0u) << "unchanged";
    Set(2, Line(u"Red 4"));
    // An update must reuse the box's frame, otherwise its flash count would start again with a new
    // one.
    EXPECT_EQ(FrameGetChild(panel, 2), box);
    EXPECT_EQ(Flashes(box), 1u);
    // A label that goes and comes back counts as changed.
    Set(2, Line(nullptr));
    EXPECT_FALSE(FrameGetChild(box, SCORE_BOX_CODE_LABEL));
    Set(2, Line(u"Red 4"));
    EXPECT_EQ(Flashes(box), 2u);
    MissionMsgId removed{2};
    FrameBroadcast(MISSION_MSG_SCORE_REMOVED, &removed, nullptr);
    EXPECT_FALSE(FrameIsValid(box));
    FrameBroadcast(MISSION_MSG_SCORE_REMOVED, &removed, nullptr);  // again: nothing
}

TEST_F(ScoreBoxTest, IconsAndSubLabels) {
    const FrameId panel = Panel({0, 500}, {466, 208});
    Set(0, Line(u"A", 11));
    const FrameId box = FrameGetChild(panel, 0);
    EXPECT_FALSE(FrameGetChild(box, SCORE_BOX_CODE_ICON));
    MissionScoreData line = Line(u"A", 10);
    line.text1 = C(u"second");
    Set(0, line);
    EXPECT_TRUE(FrameGetChild(box, SCORE_BOX_CODE_ICON));
    EXPECT_EQ(CtlTextGetCodedText(FrameGetChild(box, SCORE_BOX_CODE_SUB_LABEL)), C(u"second"));
    // Icon ids run from 0 to 17, so 18 is the first past the end and must take away the icon that
    // 10 had shown. The new line has no first text either, so the sub label goes with it.
    Set(0, Line(u"A", 18));
    EXPECT_FALSE(FrameGetChild(box, SCORE_BOX_CODE_ICON));
    EXPECT_FALSE(FrameGetChild(box, SCORE_BOX_CODE_SUB_LABEL));
    Pass();
}

TEST_F(ScoreBoxTest, CountdownsShowHoursFromAnHourAndTickEveryHalfSecond) {
    ConstCodedText hms;
    // 3725 s = 1 h (3600) + 2 min (120) + 5 s, each padded to two digits. Below an hour, as with
    // 59 s, another text without the hours is chosen.
    ConstTimeFormatHms(3725, &hms);
    EXPECT_EQ(hms.textId, 31895u);
    ASSERT_EQ(hms.paramCount, 3u);
    EXPECT_EQ(std::u16string(hms.params[0].literal), u"01");
    EXPECT_EQ(std::u16string(hms.params[1].literal), u"02");
    EXPECT_EQ(std::u16string(hms.params[2].literal), u"05");
    ConstCodedText ms;
    ConstTimeFormatHms(59, &ms);
    EXPECT_EQ(ms.textId, 31896u);

    const FrameId panel = Panel({0, 500}, {466, 208});
    // 3725.4 s must read as 3725 s: the fraction is dropped.
    s_timerMs = 3725400;
    Set(1, Line(nullptr, 11, SCORE_BOX_FLAG_COUNTDOWN));
    const FrameId countdown = FrameGetChild(FrameGetChild(panel, 1), SCORE_BOX_CODE_COUNTDOWN);
    ASSERT_TRUE(countdown);
    EXPECT_EQ(CtlTextGetCodedText(countdown), std::u16string(UiConstTextEncode(hms)));
    s_timerMs = 59000;
    // The timer already says 59 s, but only 0.25 s of frame time has passed, so the old text
    // stands. The next 0.3 s bring it to 0.55 s, past the half-second tick.
    Advance(0.25f);
    EXPECT_EQ(CtlTextGetCodedText(countdown), std::u16string(UiConstTextEncode(hms)));
    Advance(0.3f);
    EXPECT_EQ(CtlTextGetCodedText(countdown), std::u16string(UiConstTextEncode(ms)));
    // A line without the countdown flag removes the timer text from the existing box.
    Set(1, Line(u"done"));
    EXPECT_FALSE(FrameGetChild(FrameGetChild(panel, 1), SCORE_BOX_CODE_COUNTDOWN));
}

// The same boxes in a tall panel at the left and at the right edge: the
// column of three and the box set apart toward the middle, mirrored.
TEST_F(ScoreBoxTest, ATallPanelLaysItsBoxesOutMirroredByTheScreenHalf) {
    struct Case {
        MathVec2 pos;
        uint32_t placement;
        float box3x;
    };
    // The panel is 308 wide, two slots of 150 and a gap of 8, so the second column starts at 158.
    // With its centre at x = 154 it counts as left and box 3 stands at 158; at x = 1126 it counts
    // as right and box 3 moves to 0. The centre's y = 458 is in the upper half, so the lower flag
    // stays out.
    const Case kCases[] = {{{0, 300}, SCORE_BOX_PLACE_TALL, 158}, {{972, 300}, SCORE_BOX_PLACE_TALL | SCORE_BOX_PLACE_RIGHT, 0}};
    for (const Case& c : kCases) {
        const FrameId panel = Panel(c.pos, {308, 316});
        for (uint32_t id : {0u, 1u, 2u, 3u})
            Set(id, Line(u"Score", 11));
        Pass();
        Pass();
        uint32_t placement = 0;
        FrameSend(panel, SCORE_BOX_PANEL_MSG_GET_PLACEMENT, nullptr, &placement);
        EXPECT_EQ(placement, c.placement);
        const MathRect p = FrameGetOuterRect(panel);
        const MathRect b3 = FrameGetOuterRect(FrameGetChild(panel, 3));
        EXPECT_FLOAT_EQ(b3.x0 - p.x0, c.box3x) << c.pos.x;
        const MathRect b1 = FrameGetOuterRect(FrameGetChild(panel, 1));
        EXPECT_FLOAT_EQ(b1.x0 - p.x0, (c.placement & SCORE_BOX_PLACE_RIGHT) ? 158 : 0) << c.pos.x;
        // Box 1 hangs from the top of the lowest slot.
        EXPECT_FLOAT_EQ(b1.y1 - p.y0, 100) << c.pos.x;
        FrameDestroy(panel);
        // Cleared so that TearDown doesn't destroy the same panel again after the last case.
        m_panel = 0;
        Pass();
    }
}

class ScoreSummaryTest : public CtlTest {
protected:
    FrameId Open(const ScoreSummaryRecord& r) {
        m_parent = MakeParent({0, 0}, {600, 200});
        // The record is passed by address and is a temporary in the tests, so the summary has to
        // take what it needs while it is being created.
        return Make(m_parent, ScoreSummaryProc, 0, 1, {0, 0}, {600, 100}, uintptr_t(&r));
    }
    static void Update(FrameId s, const ScoreSummaryRecord& r) {
        FrameSend(s, SCORE_SUMMARY_MSG_UPDATE, const_cast<ScoreSummaryRecord*>(&r), nullptr);
    }
    static std::pair<uint32_t, uint32_t> Flashes(FrameId s) {
        // Counts for the first and the second team text, in that order.
        uint32_t n[2] = {};
        FrameSend(s, SCORE_SUMMARY_MSG_GET_FLASHES, nullptr, n);
        return {n[0], n[1]};
    }
    void TearDown() override {
        if (m_parent)
            FrameDestroy(m_parent);
        CtlTest::TearDown();
    }
    FrameId m_parent = 0;
    Coder C;
};

TEST_F(ScoreSummaryTest, TwoTeamAndSingleFormsChangeIntoEachOther) {
    const FrameId s = Open({1, C(u"Blue 2"), 2, C(u"Red 1")});
    EXPECT_TRUE(FrameGetChild(s, SCORE_SUMMARY_CODE_TEXT1));
    EXPECT_TRUE(FrameGetChild(s, SCORE_SUMMARY_CODE_TEXT2));
    EXPECT_FALSE(FrameGetChild(s, SCORE_SUMMARY_CODE_SINGLE));
    Update(s, {0, C(u"Sudden death"), 0, nullptr});
    EXPECT_FALSE(FrameGetChild(s, SCORE_SUMMARY_CODE_TEXT1));
    EXPECT_FALSE(FrameGetChild(s, SCORE_SUMMARY_CODE_TEXT2));
    const FrameId single = FrameGetChild(s, SCORE_SUMMARY_CODE_SINGLE);
    ASSERT_TRUE(single);
    EXPECT_EQ(CtlTextGetCodedText(single), C(u"Sudden death"));
    EXPECT_EQ(CtlTextGetColor(single), 0xffffffffu);
    // Back to two teams: the single text stays above with its last text.
    Update(s, {1, C(u"Blue 3"), 2, C(u"Red 1")});
    // The same frame, not a new one: going back to two teams adds the team texts and leaves the
    // single one alone.
    EXPECT_EQ(FrameGetChild(s, SCORE_SUMMARY_CODE_SINGLE), single);
    EXPECT_EQ(CtlTextGetCodedText(single), C(u"Sudden death"));
    EXPECT_EQ(CtlTextGetCodedText(FrameGetChild(s, SCORE_SUMMARY_CODE_TEXT1)), C(u"Blue 3"));
    Pass();
    const MathRect top = FrameGetOuterRect(single), left = FrameGetOuterRect(FrameGetChild(s, SCORE_SUMMARY_CODE_TEXT1));
    EXPECT_LE(left.y1, top.y0 + 0.01f) << "the team texts stand below the single text";
}

TEST_F(ScoreSummaryTest, OnlyTheChangedTeamTextFlashes) {
    const FrameId s = Open({1, u"", 2, C(u"Red 1")});
    Update(s, {1, u"", 2, C(u"Red 2")});
    // Only the second text differs from the record before, so only its count rises.
    EXPECT_EQ(Flashes(s), std::make_pair(0u, 1u));
    Update(s, {1, C(u"Blue 1"), 2, C(u"Red 2")});  // empty before: no flash
    EXPECT_EQ(Flashes(s), std::make_pair(0u, 1u));
    Update(s, {1, C(u"Blue 2"), 2, C(u"Red 2")});
    EXPECT_EQ(Flashes(s), std::make_pair(1u, 1u));
    Update(s, {0, C(u"Over"), 0, C(u"Red 9")});  // the single form never flashes
    EXPECT_EQ(Flashes(s), std::make_pair(1u, 1u));
    // Nulls must clear the remembered texts. The update after it then finds them empty and flashes
    // neither, so the counts stay at 1 and 1.
    Update(s, {1, nullptr, 2, nullptr});  // null texts: copies empty
    Update(s, {1, C(u"Blue 3"), 2, C(u"Red 3")});
    EXPECT_EQ(Flashes(s), std::make_pair(1u, 1u));
}

}  // namespace
