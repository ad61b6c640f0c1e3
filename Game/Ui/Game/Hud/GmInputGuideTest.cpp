// The gamepad input guide: which table rows a group shows by the held
// modifier, the rows following the modifier without being made again, the
// side of the screen, and nothing drawn outside gamepad input.
#include "Game/Ui/Game/Hud/GmInputGuide.h"

#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The inputs and the record behind the guide's world callbacks. Tests set held and gamepad to say
// what the player does, and pictured keeps each button whose image was asked for, in the order of
// asking.
struct Fake {
    uint32_t held = 0;
    bool gamepad = true;
    std::vector<uint32_t> pictured;
};
// The callbacks are plain function pointers, so their lambdas can't capture the fixture and reach
// its Fake through this pointer. It is set only between SetUp and TearDown.
Fake* s_fake = nullptr;

class GmInputGuideTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        s_fake = &m_fake;
        const GmInputGuideWorld w = {
            [] { return s_fake->held; },
            [] { return s_fake->gamepad; },
            [](uint32_t button, void**, uint32_t*) {
                // The request is recorded even though the answer is "no image". With false
                // returned, the list and index outputs stay unwritten.
                s_fake->pictured.push_back(button);
                return false;
            },
        };
        GmInputGuideSetWorld(&w);
        m_view = MakeParent({0, 0}, {1024, 768});
    }
    void TearDown() override {
        // The world goes back before s_fake is cleared, so no callback that reads through the null
        // pointer stays installed.
        GmInputGuideSetWorld(nullptr);
        s_fake = nullptr;
        CtlTest::TearDown();
    }
    // Makes a guide with the group as its create parameter. Its height of 315 is seven rows of 45,
    // so all rows fit whatever the modifier shows.
    FrameId MakeGuide(uint32_t group, MathVec2 pos = {100, 100}) {
        const FrameId guide = FrameCreate(m_view, 0, 82, GmInputGuideProc, group, nullptr);
        FrameSetRect(guide, pos, {175, 315});
        Pass();
        Pass();
        return guide;
    }
    void Hold(uint32_t modifier) {
        // The fake changes before the broadcast, so the callback and the message agree whichever
        // of them the guide reads. The two words are the modifier and 1 while one is held, 0 on
        // release.
        m_fake.held = modifier;
        uint32_t words[2] = {modifier, modifier != 0};
        FrameBroadcastSys(FRAME_MSG_GAMEPAD_MODIFIER, words, nullptr);
        Pass();
    }
    // Walks the row children, whose codes are 0 to 6, and skips those with table row -1. The
    // result is the buttons in row order: for group 0 with modifier 1, table rows 2 to 6 give 15,
    // 13, 14, 16, 12.
    static std::vector<uint32_t> Buttons(FrameId guide) {
        std::vector<uint32_t> buttons;
        for (uint32_t i = 0; i < GM_INPUT_GUIDE_ROWS; ++i) {
            const int32_t row = GmInputGuideGetRow(FrameGetChild(guide, i)).tableRow;
            if (row >= 0)
                buttons.push_back(GmInputGuideTable()[row].button);
        }
        return buttons;
    }
    Fake m_fake;
    FrameId m_view = 0;
};

TEST(GmInputGuideLookup, TheRowsOfAGroupByTheHeldModifier) {
    struct Case {
        uint32_t group, held;
        std::vector<int32_t> rows;
    };
    // Each list holds the table rows found over all seven indexes. For group 0 with nothing held,
    // indexes 0 and 1 give rows 0 and 1, and 2 to 6 give -1 and are dropped.
    const Case cases[] = {
        {0, 0, {0, 1}},
        {0, 1, {2, 3, 4, 5, 6}},
        {0, 2, {7, 8, 9, 10, 11}},
        {1, 0, {13, 14, 15}},
        {1, 1, {16, 17, 18, 19, 20}},
        {2, 0, {12}},
        {2, 1, {}},
        {3, 0, {}},
        {0, 7, {0, 1}},  // not a modifier: as none held
    };
    for (const Case& c : cases) {
        std::vector<int32_t> rows;
        for (uint32_t i = 0; i < GM_INPUT_GUIDE_ROWS; ++i)
            if (const int32_t row = GmInputGuideLookup(i, c.group, c.held); row >= 0)
                rows.push_back(row);
        EXPECT_EQ(rows, c.rows) << "group " << c.group << ", modifier " << c.held;
    }
    EXPECT_EQ(GmInputGuideTable()[12].textId, 79583u);
}

TEST_F(GmInputGuideTest, TheRowsFollowTheHeldModifierInPlace) {
    const FrameId guide = MakeGuide(0);
    const FrameId firstRow = FrameGetChild(guide, 0);
    EXPECT_EQ(Buttons(guide), (std::vector<uint32_t>{14, 16}));
    // The measured height counts only rows that have a table row, here 2 * 45 = 90, though the
    // frame was given 315.
    EXPECT_FLOAT_EQ(FrameMeasureUnconstrained(guide).y, 2 * GM_INPUT_GUIDE_ROW_HEIGHT);
    Hold(1);
    EXPECT_EQ(Buttons(guide), (std::vector<uint32_t>{15, 13, 14, 16, 12}));
    EXPECT_EQ(GmInputGuideGetRow(FrameGetChild(guide, 5)).tableRow, -1) << "rows 5 and 6 stay empty";
    EXPECT_FLOAT_EQ(FrameMeasureUnconstrained(guide).y, 5 * GM_INPUT_GUIDE_ROW_HEIGHT);
    // The shown rows read top to bottom, the last lowest.
    const MathRect first = FrameGetOuterRect(FrameGetChild(guide, 0)), last = FrameGetOuterRect(FrameGetChild(guide, 4));
    // Screen y grows upwards, so the first row has the greater y0. The last shown row rests on the
    // guide's lower edge, with no space left under it for the two empty rows.
    EXPECT_GT(first.y0, last.y0);
    EXPECT_FLOAT_EQ(last.y0, FrameGetOuterRect(guide).y0);
    Hold(0);
    EXPECT_EQ(Buttons(guide), (std::vector<uint32_t>{14, 16}));
    EXPECT_EQ(FrameGetChild(guide, 0), firstRow) << "not made again";
}

TEST_F(GmInputGuideTest, GroupTwoShowsOneRowAndHidesItUnderAModifier) {
    const FrameId guide = MakeGuide(2);
    EXPECT_EQ(Buttons(guide), std::vector<uint32_t>{8});
    Hold(2);
    EXPECT_TRUE(Buttons(guide).empty());
    EXPECT_EQ(GmInputGuideShownRows(guide), 0u);
    // A new group for the same guide.
    Hold(0);
    // The group travels as the pointer's own value, not as an address. No Pass follows, so the
    // rows must already be right when the send returns.
    FrameSend(guide, GM_INPUT_GUIDE_MSG_SET_GROUP, reinterpret_cast<void*>(uintptr_t(1)), nullptr);
    EXPECT_EQ(Buttons(guide), (std::vector<uint32_t>{4, 14, 16}));
}

TEST_F(GmInputGuideTest, TheSideOfTheScreenMovesThePictureAndText) {
    for (const bool left : {true, false}) {
        // The view is 1024 wide, its middle at 512. A guide 175 wide spans 100 to 275 in the first
        // round and 800 to 975 in the second, so each lies wholly on one side.
        const FrameId guide = MakeGuide(0, {left ? 100.0f : 800.0f, 100});
        const FrameId row = FrameGetChild(guide, 0);
        EXPECT_EQ(GmInputGuideGetRow(row).leftSide, left);
        const MathRect r = FrameGetOuterRect(row);
        const MathRect picture = FrameGetOuterRect(FrameGetChild(row, GM_INPUT_ROW_CODE_PICTURE));
        const MathRect text = FrameGetOuterRect(FrameGetChild(row, left ? GM_INPUT_ROW_CODE_LEFT_TEXT
                                                                         : GM_INPUT_ROW_CODE_RIGHT_TEXT));
        if (left) {
            EXPECT_FLOAT_EQ(picture.x0, r.x0);
            EXPECT_GT(text.x0, picture.x1);
        } else {
            EXPECT_FLOAT_EQ(picture.x1, r.x1);
            EXPECT_LT(text.x1, picture.x0);
        }
        // With y growing upwards, y1 is the upper edge.
        EXPECT_FLOAT_EQ(picture.y1, r.y1) << "at the top of the row";
        FrameDestroy(guide);
    }
}

TEST_F(GmInputGuideTest, KeyboardInputShowsNothingButKeepsTheSize) {
    m_fake.gamepad = false;
    const FrameId guide = MakeGuide(0);
    // Shown rows are those with a table row, drawn or not, so the count stays 2 while nothing is
    // drawn.
    EXPECT_EQ(GmInputGuideShownRows(guide), 2u);
    EXPECT_FALSE(GmInputGuideGetRow(FrameGetChild(guide, 0)).drawn);
    EXPECT_TRUE(m_fake.pictured.empty());
    EXPECT_FLOAT_EQ(FrameMeasureUnconstrained(guide).y, 2 * GM_INPUT_GUIDE_ROW_HEIGHT);
    m_fake.gamepad = true;
    // The mode message alone must bring the rows back, as no Pass runs before the checks. The list
    // of exactly 14 and 16 also proves that no picture was asked for earlier or twice.
    FrameBroadcastSys(FRAME_MSG_GAMEPAD_MODE, nullptr, nullptr);
    EXPECT_TRUE(GmInputGuideGetRow(FrameGetChild(guide, 0)).drawn);
    EXPECT_EQ(m_fake.pictured, (std::vector<uint32_t>{14, 16}));
}

}  // namespace
