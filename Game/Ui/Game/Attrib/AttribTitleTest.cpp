// The character window's title page over a recording fake of the character
// client: the order of the titles, their bars and check boxes, the display
// requests a click sends, and titles and tiers from the server that the
// client does not know.
#include "Game/Ui/Game/Attrib/AttribTitlePage.h"

#include "Base/Rtl/LogTestUtil.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlProgress.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/FrameTipPlacement.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharAgent.h"
#include "Game/Char/CharSheet.h"
#include "Game/Const/ConstAccount.h"
#include "Game/Ui/Game/Attrib/AttribFactionModel.h"
#include "Game/Ui/Game/Attrib/AttribFactionPage.h"
#include "Game/Ui/Game/Attrib/AttribTestUtil.h"

#include <gtest/gtest.h>

namespace {

// Checks the title rules in two layers: table tests call the model functions on bare records, and
// page tests run real frames over AttribFakeWorld. A page test puts records into the fake, opens
// the page, then clicks or broadcasts and reads the result back from the child frames or from the
// requests the fake recorded. The page reads the titles when it is created, so records go in
// before Open, and a later change needs its broadcast to be seen. Texts are compared in coded
// form, built with the same Text functions the page uses.
constexpr uint32_t kDone = ATTRIB_TITLE_COMPLETE;

// flags, points, tier, tier start, next tier, next points, display tier, tier maximum
AttribTitle Title(uint32_t flags, uint32_t points, uint32_t tierStart, uint32_t nextPoints, uint32_t tierMax,
                  uint32_t tier = 3, uint32_t displayTier = 1) {
    // The argument order differs from the struct's: the two tiers come last so that most cases can
    // leave them out. The defaults, tier 3 and display tier 1, give a usable check box. The next
    // tier is the tier plus one, which wraps to 0 for 0xFFFFFFFF.
    return AttribTitle{flags, points, tier, tierStart, tier + 1, nextPoints, displayTier, tierMax};
}

// Each row isolates one step of the comparison by letting the later steps point the other way,
// such as 1 point in class 0 against 900 tenths in class 1.
TEST(AttribTitleModelTest, Order) {
    struct Case {
        const char* name;
        AttribTitle a, b;
        bool aAfterB;
    };
    // Progress is the share between the tier's start and the next tier: 150 between 100 and 200 is
    // 0.5, 120 is 0.2. 50 between 0 and 100 is 0.5 as well, which makes the equal pair, true in
    // both directions. In tenths, 1234 is capped at 1000 and so still comes before 999.
    const Case kCases[] = {
        {"complete before incomplete, whatever else", Title(0, 1, 0, kDone, 0), Title(0, 99, 0, 100, 9), false},
        {"incomplete after complete", Title(0, 99, 0, 100, 9), Title(0, 1, 0, kDone, 0), true},
        {"class 0 before class 1 (tenths)", Title(0, 1, 0, 100, 5), Title(1, 900, 0, 2000, 5), false},
        {"class 2 (no tier maximum) after class 1", Title(0, 99, 0, 100, 0), Title(1, 1, 0, 2000, 5), true},
        {"larger tier maximum first", Title(0, 1, 0, 100, 9), Title(0, 99, 0, 100, 5), false},
        {"smaller tier maximum after", Title(0, 99, 0, 100, 5), Title(0, 1, 0, 100, 9), true},
        {"larger progress first", Title(0, 150, 100, 200, 5), Title(0, 120, 100, 200, 5), false},
        {"smaller progress after", Title(0, 120, 100, 200, 5), Title(0, 150, 100, 200, 5), true},
        {"equal progress counts as after", Title(0, 50, 0, 100, 5), Title(0, 150, 100, 200, 5), true},
        {"... both ways", Title(0, 150, 100, 200, 5), Title(0, 50, 0, 100, 5), true},
        {"tenths beyond 1000 count as 1000", Title(1, 1234, 0, 5000, 5), Title(1, 999, 0, 5000, 5), false},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(AttribTitleSortsAfter(c.a, c.b), c.aAfterB) << c.name;
}

// Runs the bar and the progress over the same records, so that both are held to the same limits on
// bad input.
TEST(AttribTitleModelTest, Bar) {
    struct Case {
        const char* name;
        AttribTitle t;
        uint32_t max, value;
    };
    // On the way to a tier the maximum is the span, 300 - 100 = 200, and the value is the part
    // covered, 150 - 100 = 50. 20 points would fall below 0 and are held at 0; 900 points would
    // give 800 and are held at 200. Without a growing span the bar is 1 of 1.
    const Case kCases[] = {
        {"tenths with 1234 points: full", Title(1, 1234, 0, 5000, 5), 1000, 1000},
        {"tenths below 1000", Title(1, 250, 0, 5000, 5), 1000, 250},
        {"complete: full", Title(0, 77, 50, kDone, 5), 1, 1},
        {"on the way to the next tier", Title(0, 150, 100, 300, 5), 200, 50},
        // Hostile records: neither divides by zero nor wraps around.
        {"points below the tier's start", Title(0, 20, 100, 300, 5), 200, 0},
        {"points beyond the next tier", Title(0, 900, 100, 300, 5), 200, 200},
        {"next tier at the tier's start", Title(0, 100, 100, 100, 5), 1, 1},
        {"next tier below the tier's start", Title(0, 100, 300, 100, 5), 1, 1},
    };
    for (const Case& c : kCases) {
        const AttribTitleBar bar = AttribTitleGetBar(c.t);
        EXPECT_EQ(bar.max, c.max) << c.name;
        EXPECT_EQ(bar.value, c.value) << c.name;
        const double progress = AttribTitleProgress(c.t);
        // Two bounds also catch a division of zero by zero, since a NaN fails both comparisons.
        EXPECT_GE(progress, 0.0) << c.name;
        EXPECT_LE(progress, 1.0) << c.name;
    }
}

// Keeps creating the page apart from SetUp, so that each test can fill m_world before the page
// reads it.
class AttribTitlePageTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        m_host = MakeParent({0, 0}, {800, 600});
    }
    void Open() {
        m_page = Make(m_host, AttribTitlePageProc, 0, 1, {10, 10}, {340, 300});
        Pass();
    }
    // Looked up on each call and not stored, since rows are added and moved while a test runs.
    FrameId Rows() { return AttribTitlePageGetRows(m_page); }
    FrameId Row(uint32_t index) { return CtlFrameListGetItemFrameId(Rows(), index); }
    FrameId Child(uint32_t index, uint32_t code) { return FrameGetChild(Row(index), code); }
    // The rows in order with their position flags.
    std::vector<std::pair<uint32_t, uint32_t>> Order() {
        std::vector<std::pair<uint32_t, uint32_t>> order;
        FrameId item = 0;
        // Receives each row's title index and is passed back in to find the row after it.
        uint32_t code = 0;
        CtlFrameListGetRelativeItem(Rows(), CTL_FRAMELIST_FIRST, 0, &item, &code);
        while (item) {
            uint32_t flags = 0;
            // Asks the row itself for its flags, so the test sees what the page really delivered
            // and not what it computed.
            FrameSend(item, ATTRIB_ROW_MSG_GET_POSITION, nullptr, &flags);
            order.push_back({code, flags});
            FrameId next = 0;
            CtlFrameListGetRelativeItem(Rows(), CTL_FRAMELIST_AFTER, code, &next, &code);
            item = next;
        }
        return order;
    }
    // Stands for the character client's notice: the caller changes m_world.titles first, because
    // the broadcast carries just the index and the page and row read the record from the fake.
    void TitleChanged(uint32_t index) {
        FrameBroadcast(CHAR_MSG_TITLE, reinterpret_cast<void*>(uintptr_t(index)), nullptr);
        Pass();
    }
    void DisplayedChanged(uint32_t tier) {
        // Set before the broadcast, because the rows take the displayed tier from the world and
        // not from the payload.
        m_world.displayedTier = tier;
        uint32_t payload[2] = {1, tier};
        FrameBroadcast(CHAR_MSG_PLAYER_VALUE, payload, nullptr);
        Pass();
    }

    // Stands in for the character client behind AttribWorldGet. Take hands over the requests made
    // since the last Take, so each check sees only its own.
    AttribFakeWorld m_world;
    FrameId m_host = 0, m_page = 0;
};

using RowList = std::vector<std::pair<uint32_t, uint32_t>>;
constexpr uint32_t kFirst = ATTRIB_POSITION_FIRST, kLast = ATTRIB_POSITION_LAST;

TEST_F(AttribTitlePageTest, ACompleteTitleSortsFirstAndATenthsTitleOf1234PointsShowsAFullBar) {
    m_world.titles[4] = Title(0, 150, 100, 300, 5);
    m_world.titles[7] = Title(1, 1234, 0, 5000, 5);
    m_world.titles[9] = Title(0, 400, 300, kDone, 5);
    Open();
    // 9 is complete, 4 is class 0 and 7 is class 1 by its tenths flag, though title 7 has the
    // fuller bar of the last two.
    EXPECT_EQ(Order(), (RowList{{9, kFirst}, {4, 0}, {7, kLast}}));
    EXPECT_EQ(FrameGetChild(Row(7), ATTRIB_TITLE_CODE_SEPARATOR), 0u) << "the last row has no separator";
    EXPECT_NE(FrameGetChild(Row(9), ATTRIB_TITLE_CODE_SEPARATOR), 0u);
    FrameTipPlacement tip{};
    // The numbers are written out here because the page's tip constants are local to its own
    // source file.
    ASSERT_TRUE(FrameGetTooltipPlacement(Row(9), &tip));
    EXPECT_EQ(tip.anchorFlags, 10u);
    EXPECT_EQ(tip.alignFlags, 3u);
    EXPECT_EQ(tip.offset.x, 32.f);
    struct Bar {
        uint32_t index, max, value;
    };
    // Title 4 spans 300 - 100 = 200 and has covered 50; title 9 is complete, so 1 of 1; title 7 is
    // capped at 1000.
    for (const Bar& b : {Bar{9, 1, 1}, Bar{4, 200, 50}, Bar{7, 1000, 1000}}) {
        EXPECT_EQ(CtlProgressGetMax(Child(b.index, ATTRIB_TITLE_CODE_BAR)), b.max) << b.index;
        EXPECT_EQ(CtlProgressGetPos(Child(b.index, ATTRIB_TITLE_CODE_BAR)), b.value) << b.index;
    }

    // Title 4 completes: its row moves before the tenths title, the flags
    // follow; a title that gains its first points gets a row.
    m_world.titles[4] = Title(0, 300, 300, kDone, 9);
    TitleChanged(4);
    m_world.titles[2] = Title(0, 1, 0, 100, 0);
    // Title 2 had no row, so this goes through the page's adding path; its single point is what
    // earns the row.
    TitleChanged(2);
    // 4 and 9 are both complete and class 0, so the larger tier maximum, 9 against 5, puts 4
    // first. Title 2 has no tier maximum, which is class 2, and ends up behind the tenths title.
    EXPECT_EQ(Order(), (RowList{{4, kFirst}, {9, 0}, {7, 0}, {2, kLast}}));
    // The row refreshes its own bar from the same broadcast that made the page move it.
    EXPECT_EQ(CtlProgressGetPos(Child(4, ATTRIB_TITLE_CODE_BAR)), 1u);
}

TEST_F(AttribTitlePageTest, UncheckingTheDisplayedTitleHidesItAndCheckingAnotherDisplaysThatOne) {
    m_world.titles[4] = Title(0, 150, 100, 300, 5, /*tier*/ 21);
    m_world.titles[6] = Title(0, 400, 300, kDone, 5, /*tier*/ 33);
    // Boxes are matched by tier and not by title index: 21 is title 4's current tier.
    m_world.displayedTier = 21;
    Open();
    const FrameId box4 = Child(4, ATTRIB_TITLE_CODE_CHECK), box6 = Child(6, ATTRIB_TITLE_CODE_CHECK);
    EXPECT_TRUE(CtlBtnIsChecked(box4));
    EXPECT_FALSE(CtlBtnIsChecked(box6));

    // The click unchecks the box first and the row then sends the hide. The fake records the
    // request without answering, so the box stays as clicked.
    CtlBtnClick(box4);
    EXPECT_EQ(m_world.Take(), (std::vector<std::string>{"hide"}));
    CtlBtnClick(box6);
    EXPECT_EQ(m_world.Take(), (std::vector<std::string>{"display 6"}));

    // A left press on the row beside the box clicks it; another button
    // does not.
    MouseDown(Row(4), 200, 5, 1);
    EXPECT_TRUE(m_world.Take().empty());
    // Without a button argument this is the left button. Box 4 was unchecked by the first click,
    // so clicking it through the row asks for a display again.
    MouseDown(Row(4), 200, 5);
    EXPECT_EQ(m_world.Take(), (std::vector<std::string>{"display 4"}));
    CtlBtnSetChecked(box4, false);

    // The server's answer, the player's displayed tier, checks its box.
    DisplayedChanged(33);
    EXPECT_TRUE(CtlBtnIsChecked(box6));
    EXPECT_FALSE(CtlBtnIsChecked(box4));
    // Neither title is at tier 0, and 0 must also clear a box that was checked before.
    DisplayedChanged(0);
    EXPECT_FALSE(CtlBtnIsChecked(box6)) << "0 is none displayed";
    EXPECT_TRUE(m_world.Take().empty()) << "the boxes follow the server without sending";
}

// Covers one tier below the display tier, the display tier itself and one above it, so the limit
// is pinned as inclusive.
TEST_F(AttribTitlePageTest, TheCheckBoxShowsFromTheDisplayTierOn) {
    struct Case {
        uint32_t tier, displayTier;
        bool shown;
    };
    const Case kCases[] = {{2, 3, false}, {3, 3, true}, {4, 3, true}};
    uint32_t index = 0;
    for (const Case& c : kCases)
        m_world.titles[index++] = Title(0, 150, 100, 300, 5, c.tier, c.displayTier);
    Open();
    index = 0;
    for (const Case& c : kCases) {
        const FrameId box = Child(index, ATTRIB_TITLE_CODE_CHECK);
        EXPECT_EQ(FrameIsShown(box), c.shown) << c.tier << " of " << c.displayTier;
        // Shown and enabled are checked apart because the row sets both and a press on the row
        // requires both.
        EXPECT_EQ(FrameIsEnabled(box), c.shown) << c.tier << " of " << c.displayTier;
        // A press on the row sends a request only through a usable box.
        MouseDown(Row(index++), 200, 5);
        // Take also empties the record, so a request from one case cannot count for the next.
        EXPECT_EQ(m_world.Take().size(), c.shown ? 1u : 0u) << c.tier << " of " << c.displayTier;
    }
}

TEST_F(AttribTitlePageTest, TheBarTextWrapsThePointsInTheTitlesFormat) {
    m_world.titleBarTexts[1] = TextEncodeId(40002);
    // A text that is present but does not validate, as opposed to title 3, which has no text in
    // the fake.
    m_world.titleBarTexts[2] = u"\x0001broken";  // not a coded text
    // Builds the expected text the way the page should: the points as the one coded parameter of
    // the title's format.
    auto wrapped = [](TextCodedString points) {
        return std::u16string(TextEncodeFromCoded(TextEncodeId(40002), {TextParam::Coded(TEXT_PARAM_CODED1, points)}));
    };
    const std::u16string plain = CharCliFormatTitleValue(0, 150), tenths = CharCliFormatTitleValue(1, 1234);
    const std::u16string next = TextEncode(ATTRIB_TEXT_TITLE_NEXT, {TextParam::Num(TEXT_PARAM_NUM1, 150),
                                                                    TextParam::Num(TEXT_PARAM_NUM1 + 1, 300)});
    // The second number is the tier's start, 100, which stands where an incomplete title has its
    // next points, 300.
    const std::u16string doneNext = TextEncode(ATTRIB_TEXT_TITLE_NEXT, {TextParam::Num(TEXT_PARAM_NUM1, 150),
                                                                        TextParam::Num(TEXT_PARAM_NUM1 + 1, 100)});
    struct Case {
        const char* name;
        uint32_t index;
        AttribTitle t;
        std::u16string text;
    };
    // Flags of 2 select the form with two numbers, flags of 1 the tenths, and flags of 0 the plain
    // points. The last two cases must equal the plain points exactly, with nothing of a format
    // around them.
    const Case kCases[] = {
        {"points in the title's format", 1, Title(0, 150, 100, 300, 5), wrapped(plain.c_str())},
        {"tenths", 1, Title(1, 1234, 0, 5000, 5), wrapped(tenths.c_str())},
        {"points of the next tier's", 1, Title(2, 150, 100, 300, 5), wrapped(next.c_str())},
        {"complete: points of the tier's start", 1, Title(2, 150, 100, kDone, 5), wrapped(doneNext.c_str())},
        {"no format: the points alone", 3, Title(0, 150, 100, 300, 5), plain},
        {"a broken format: the points alone", 2, Title(0, 150, 100, 300, 5), plain},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(AttribTitleBarText(c.index, c.t), c.text) << c.name;
}

TEST_F(AttribTitlePageTest, TheTooltipNamesTheNextTierOrTheCompleteOneAndTheDisplayTierStillAhead) {
    const std::u16string format = TextEncodeId(40003);
    m_world.titleTipTexts[1] = format;
    m_world.titleTipTexts[2] = u"\x0001broken";
    // The three tiers the cases name: 3 is the current one, 4 the next one that Title derives from
    // it, and 6 the display tier still ahead.
    for (uint32_t tier : {3u, 4u, 6u})
        m_world.tierNames[tier] = TextEncodeId(41000 + tier);
    const std::u16string name1 = TextEncodeId(ConstTitleGetClientData(1)->textId);
    auto tier = [&](uint32_t t) { return m_world.tierNames[t]; };
    // The tooltip shows the points needed for the next tier, 300, and not the 150 already earned.
    const std::u16string nextPoints = CharCliFormatTitleValue(0, 300);
    const std::u16string toNext = TextEncodeFromCoded(format.c_str(), {TextParam::Coded(TEXT_PARAM_CODED1, tier(4).c_str()),
                                                                       TextParam::Coded(TEXT_PARAM_CODED1 + 1, nextPoints.c_str())});
    const std::u16string displayLine =
        TextEncode(ATTRIB_TEXT_TITLE_TIP_DISPLAY, {TextParam::Coded(TEXT_PARAM_CODED1, tier(6).c_str())});
    struct Case {
        const char* name;
        uint32_t index;
        AttribTitle t;
        std::u16string text;
    };
    // The two cases with display tier 6 and a good format differ in the tier's start: 100 brings
    // the extra line, 0 leaves it out. The broken format yields the display line with no line
    // break before it.
    const Case kCases[] = {
        {"complete: its tier and its name", 1, Title(0, 500, 500, kDone, 5, 3),
         TextEncode(ATTRIB_TEXT_TITLE_TIP_COMPLETE, {TextParam::Coded(TEXT_PARAM_CODED1, tier(3).c_str()),
                                                     TextParam::Coded(TEXT_PARAM_CODED1 + 1, name1.c_str())})},
        {"on the way: the next tier and its points", 1, Title(0, 150, 100, 300, 5, 3, 1), toNext},
        {"below the display tier: a line for it", 1, Title(0, 150, 100, 300, 5, 3, 6),
         TextConcatCoded(TextConcatId(toNext.c_str(), 7), displayLine.c_str())},
        {"below the display tier at the first tier: no line", 1, Title(0, 50, 0, 300, 5, 3, 6), toNext},
        {"a broken format: the display line alone", 2, Title(0, 150, 100, 300, 5, 3, 6), displayLine},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(AttribTitleTipText(c.index, c.t), c.text) << c.name;
}

TEST_F(AttribTitlePageTest, NamesComeFromTheTierOrTheTitle) {
    m_world.titles[4] = Title(0, 150, 100, 300, 5, /*tier*/ 21);
    // Without a tier maximum the tier's name is not asked for, so tier 22 is left unnamed in the
    // fake.
    m_world.titles[5] = Title(2, 150, 100, 300, 0, /*tier*/ 22);
    m_world.tierNames[21] = TextEncodeId(40001);
    Open();
    EXPECT_EQ(CtlTextGetCodedText(Child(4, ATTRIB_TITLE_CODE_NAME)), std::u16string(TextEncodeId(40001)));
    const std::u16string title5 = TextEncodeId(ConstTitleGetClientData(5)->textId);
    EXPECT_EQ(CtlTextGetCodedText(Child(5, ATTRIB_TITLE_CODE_NAME)),
              std::u16string(TextEncode(ATTRIB_TEXT_TITLE_NAME, {TextParam::Coded(TEXT_PARAM_CODED1, title5.c_str())})));
}

TEST_F(AttribTitlePageTest, ATitleOrTierOutOfRangeIsLoggedAndShownAsNone) {
    // Created before Open, because the refused titles are logged while the page is being created.
    LogQueue* log = LogQueueCreate(0);
    m_world.titles[4] = Title(0, 150, 100, 300, 5, /*tier*/ 0xFFFFFFFF);  // a maximum but no tier name
    // The first index past the known titles, and below it the largest possible one, to hold the
    // limit at both ends of the bad range.
    m_world.titles[CONST_TITLES] = Title(0, 1, 0, 100, 5);
    m_world.titles[0xFFFFFFFF] = Title(0, 1, 0, 100, 5);
    Open();
    // Only title 4 gets a row, and as the only row it is first and last at once. Its missing tier
    // name costs it the text but not the row.
    EXPECT_EQ(Order(), (RowList{{4, kFirst | kLast}}));
    EXPECT_TRUE(CtlTextGetCodedText(Child(4, ATTRIB_TITLE_CODE_NAME)).empty());
    // A broadcast for an unknown title adds nothing either.
    m_world.titles[CONST_TITLES + 1] = Title(0, 1, 0, 100, 5);
    // The record has a point, so the page gets as far as adding the row and the index check is
    // what turns it away.
    TitleChanged(CONST_TITLES + 1);
    EXPECT_EQ(Order().size(), 1u);
    std::string lines;
    for (const std::string& line : TestLogTake(log))
        lines += line + "\n";
    // The comma after the number makes the match exact, so a longer number that begins with 48
    // would not pass.
    EXPECT_NE(lines.find("title 48,"), std::string::npos) << lines;
    EXPECT_NE(lines.find("title 49,"), std::string::npos) << lines;
    EXPECT_NE(lines.find("title 4294967295,"), std::string::npos) << lines;
    EXPECT_NE(lines.find("tier 4294967295"), std::string::npos) << lines;
    LogQueueDestroy(log);
}

}  // namespace
