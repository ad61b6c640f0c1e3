/*
 * Drives drop lists through their wrapper functions and through simulated keys, mouse and time,
 * then checks selection, texts, open state and what the parent was told. Tests build their boxes
 * with Drop, under the parent that SetUp makes. Notices drains the record as it reads, so an
 * expectation on it covers only what happened since the previous read. Its strings read
 * "notification:param": "7:2" means item 2 was selected, "9:0" that the list opened, "8:0" that it
 * closed.
 */
#include "Engine/Controls/CtlDropList.h"

#include "Engine/Controls/Ctl.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlList.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"

#include <gtest/gtest.h>

namespace {

// Items sorted by their text, as a caller's sort callback would.
uint32_t ByText(const char16_t* a, uint32_t, const char16_t* b, uint32_t) {
    // Strictly greater, so equal texts answer 0 and neither is said to belong after the other. The
    // comparison is by code unit, which puts every capital A-Z before the small letters.
    return std::u16string_view(a) > std::u16string_view(b) ? 1 : 0;
}

// A sort function that answers at random: the sort must still end and
// keep every item.
uint32_t s_seed = 1;
// Ignores its arguments, so it can say both that a belongs after b and that b belongs after a. The
// seed starts at a fixed value, so the answers repeat from run to run for the same sequence of
// calls.
uint32_t Random(const char16_t*, uint32_t, const char16_t*, uint32_t) {
    s_seed = s_seed * 1103515245u + 12345u;
    // Takes bit 16 because the lowest bit of this generator merely alternates between 0 and 1.
    // From seed 1 the state becomes 1103527590, and the first answer is 0.
    return (s_seed >> 16) & 1;
}

class CtlDropListTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        m_parent = MakeParent({0, 0}, {600, 500});
    }
    FrameId Drop(std::vector<std::u16string> items, uint32_t styles = CTL_STYLE_TAB_STOP, MathVec2 pos = {10, 400}) {
        std::u16string param;
        for (const std::u16string& item : items)
            param += m_texts.Coded(item);  // each with its terminator
        // One more terminator forms the empty text that ends the sequence.
        param += u'\0';
        // The pointer refers to the local string, so it is good only until Drop returns. Each box
        // takes a fresh child code, which lets one test hold several under the same parent.
        const FrameId drop = Make(m_parent, CtlDropListProc, styles, m_nextCode++, pos, {150, 20},
                                  items.empty() ? 0 : uintptr_t(param.c_str()));
        // Texts arrive separately from creation, so they are pumped before a test reads, sorts or
        // types against them.
        m_texts.Pump();
        Pass();
        return drop;
    }
    std::vector<std::string> Notices() { return TakeNotices(); }

    CtlTestTexts m_texts;
    FrameId m_parent = 0;
};

TEST_F(CtlDropListTest, ItemsFromCreationAndTheSelectionOfTheLast) {
    const FrameId empty = Drop({});
    EXPECT_EQ(CtlDropListGetSelection(empty), CTL_DROPLIST_INDEX_NULL);
    CtlDropListSelect(empty, CTL_DROPLIST_INDEX_NULL);
    EXPECT_EQ(CtlDropListGetSelection(empty), CTL_DROPLIST_INDEX_NULL);

    const FrameId drop = Drop({u"Apple", u"Banana", u"Cherry"});
    EXPECT_EQ(CtlDropListGetCount(drop), 3u);
    EXPECT_EQ(CtlDropListGetSelection(drop), 0u);
    EXPECT_EQ(CtlDropListGetText(drop, 1), u"Banana");
    CtlDropListSelect(drop, CTL_DROPLIST_INDEX_NULL);
    EXPECT_EQ(CtlDropListGetSelection(drop), 2u) << "the last item";
    CtlDropListSetItemData(drop, CTL_DROPLIST_INDEX_NULL, 77);
    EXPECT_EQ(CtlDropListGetItemData(drop, 2), 77u);
    EXPECT_TRUE(Notices().empty()) << "selecting by message sends nothing";
    // Index 3 is one past the last of three items. The death test runs the call in a child
    // process, so the failed assertion does not end this one.
    EXPECT_DEATH(CtlDropListGetItemData(drop, 3), "msg->index < prop->items.Count()");
}

TEST_F(CtlDropListTest, KeysOpenMoveAndClose) {
    const FrameId drop = Drop({u"Apple", u"Banana", u"Cherry"});
    Key(drop, KEY_UP);  // closed: not consumed, nothing happens
    EXPECT_TRUE(Notices().empty());
    // The first press is spent on opening; only later presses move the selection.
    Key(drop, KEY_DOWN);
    EXPECT_TRUE(CtlDropListIsOpen(drop));
    EXPECT_EQ(CtlDropListGetSelection(drop), 0u) << "opening does not move the selection";
    EXPECT_EQ(Notices(), (std::vector<std::string>{"9:0"}));
    Key(drop, KEY_UP);  // at item 0: nothing
    EXPECT_TRUE(Notices().empty());
    Key(drop, KEY_DOWN);
    Key(drop, KEY_DOWN);
    Key(drop, KEY_DOWN);  // at the last: nothing
    EXPECT_EQ(Notices(), (std::vector<std::string>{"7:1", "7:2"}));
    EXPECT_EQ(CtlListGetSelection(FrameGetChild(drop, CTL_LIST)), 2u) << "the open list follows";
    Key(drop, KEY_ESCAPE);
    EXPECT_FALSE(CtlDropListIsOpen(drop));
    EXPECT_EQ(Notices(), (std::vector<std::string>{"8:0"}));
}

// Escape on an open list closes the list, even beside a cancel button that
// Escape clicks; with the list closed the button has it again.
TEST_F(CtlDropListTest, EscapeClosesTheOpenListBeforeACancelButtonSeesIt) {
    const FrameId cancel = Make(m_parent, CtlBtnProc, CTL_BTN_STYLE_CANCEL, 50, {300, 10}, {60, 20});
    const FrameId drop = Drop({u"Apple", u"Banana"}, 0);
    Pass();
    CtlDropListOpen(drop);
    Pass();
    // Discards the opening notice, which would otherwise show up in the check after Escape.
    Notices();
    // The key enters through the general input path and is not aimed at the drop list, so the
    // frames themselves decide who gets it first.
    FrameInputOnKeyDown(KEY_ESCAPE, 0, 0);
    FrameInputOnKeyUp(KEY_ESCAPE, 0, 0);
    Pass();
    EXPECT_FALSE(CtlDropListIsOpen(drop));
    EXPECT_EQ(Notices(), (std::vector<std::string>{"8:0"})) << "closed, and the button not clicked";
    FrameInputOnKeyDown(KEY_ESCAPE, 0, 0);
    FrameInputOnKeyUp(KEY_ESCAPE, 0, 0);
    Pass();
    // Reads the records directly because the sender's child code is needed, and the strings do not
    // carry it.
    const std::vector<CtlNotice> notices = m_notices;
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].code, 50u);
    EXPECT_EQ(notices[0].notifyId, uint32_t(CTL_BTN_NOTIFY_CLICK));
    (void)cancel;
}

TEST_F(CtlDropListTest, TypeAheadMatchesTheLettersTypedWithinASecond) {
    const FrameId drop = Drop({u"apple", u"Abacus", u"Able", u"banana"});
    CtlDropListOpen(drop);
    Key(drop, 'A');
    EXPECT_EQ(CtlDropListGetSelection(drop), 0u);
    // The letters accumulate: "a" finds apple at 0, "ab" Abacus at 1, "abl" Able at 2.
    Key(drop, 'B');
    EXPECT_EQ(CtlDropListGetSelection(drop), 1u) << "\"ab\" in either case";
    Key(drop, 'L');
    EXPECT_EQ(CtlDropListGetSelection(drop), 2u);
    Key(drop, 'Z');
    EXPECT_EQ(CtlDropListGetSelection(drop), 2u) << "no match keeps the selection";
    EXPECT_TRUE(CtlDropListIsOpen(drop));
    // Goes just past the limit. Without the wait, B would extend the letters already typed and
    // could not find banana.
    Advance(CTL_DROPLIST_TYPE_AHEAD_SECONDS + 0.01f);
    Key(drop, 'B');
    EXPECT_EQ(CtlDropListGetSelection(drop), 3u) << "the letters started afresh";
    Key(drop, 'A');
    Advance(CTL_DROPLIST_TYPE_AHEAD_SECONDS / 2);
    Key(drop, 'N');
    EXPECT_EQ(CtlDropListGetSelection(drop), 3u) << "still \"ban\" within the second";
}

TEST_F(CtlDropListTest, TheOpenListGoesAboveWhenThereIsNoRoomBelow) {
    // Y grows upward: this box has 400 units beneath it, the other only 5.
    const FrameId high = Drop({u"One", u"Two", u"Three"}, 0, {10, 400});
    const FrameId low = Drop({u"One", u"Two", u"Three"}, 0, {200, 5});
    CtlDropListOpen(high);
    CtlDropListOpen(low);
    Pass();
    Pass();
    const MathRect highBox = FrameGetOuterRect(high), highList = FrameGetOuterRect(FrameGetChild(high, CTL_LIST));
    const MathRect lowBox = FrameGetOuterRect(low), lowList = FrameGetOuterRect(FrameGetChild(low, CTL_LIST));
    // Guards the next check, which an empty rectangle at zero would also pass.
    EXPECT_GT(highList.y1 - highList.y0, 0);
    EXPECT_LE(highList.y1, highBox.y0 + 0.01f) << "below the box";
    EXPECT_NEAR(lowList.y0, lowBox.y1, 0.01f) << "above the box";
    EXPECT_GE(lowList.y0, 0);
}

TEST_F(CtlDropListTest, SortingKeepsTheSelectedItem) {
    const FrameId drop = Drop({u"Cherry", u"Apple", u"Banana"});
    CtlDropListSelect(drop, 0);  // Cherry
    // Setting the callback reorders the items already present, and the selection follows Cherry
    // from 0 to 2. Avocado then lands at 1 and pushes it to 3.
    CtlDropListSetSort(drop, ByText);
    EXPECT_EQ(CtlDropListGetText(drop, 0), u"Apple");
    EXPECT_EQ(CtlDropListGetText(drop, 2), u"Cherry");
    EXPECT_EQ(CtlDropListGetSelection(drop), 2u);
    CtlDropListAddItem(drop, m_texts.Coded(u"Avocado").c_str(), 0);
    m_texts.Pump();
    EXPECT_EQ(CtlDropListGetText(drop, 1), u"Avocado");
    EXPECT_EQ(CtlDropListGetSelection(drop), 3u);
    EXPECT_EQ(CtlDropListGetText(drop, 3), u"Cherry");

    std::vector<std::u16string> many;
    // Only 26 different texts among 200 items, so the sort also meets many duplicates.
    for (int i = 0; i < 200; ++i)
        many.push_back(u"item" + std::u16string(1, char16_t(u'a' + i % 26)));
    const FrameId big = Drop(many);
    CtlDropListSetSort(big, Random);
    EXPECT_EQ(CtlDropListGetCount(big), 200u);
}

TEST_F(CtlDropListTest, AClickOpensAndAReleaseOverARowChooses) {
    const FrameId drop = Drop({u"One", u"Two", u"Three"});
    MouseDown(drop, 5, 5);
    ASSERT_TRUE(CtlDropListIsOpen(drop));
    EXPECT_EQ(Notices(), (std::vector<std::string>{"9:0"}));
    Pass();
    Pass();
    const FrameId list = FrameGetChild(drop, CTL_LIST);
    const MathRect rows = FrameGetOuterRect(list);
    // A point inside the list's last row, in the box's coordinates.
    const MathVec2 inList = {5, rows.y0 + 2 - FrameGetOuterRect(drop).y0};
    // The release goes to the box that took the press, not to the list. The list hangs below the
    // box, so this y is negative.
    MouseUp(drop, inList.x, inList.y);
    EXPECT_EQ(CtlDropListGetSelection(drop), 2u);
    EXPECT_FALSE(CtlDropListIsOpen(drop));
    EXPECT_EQ(Notices(), (std::vector<std::string>{"7:2", "8:0"}));
}

TEST_F(CtlDropListTest, AClickInsideTheOpenListChoosesAndClosesIt) {
    const FrameId drop = Drop({u"One", u"Two", u"Three"});
    CtlDropListOpen(drop);
    Pass();
    Pass();
    const FrameId list = FrameGetChild(drop, CTL_LIST);
    const MathRect rows = FrameGetOuterRect(list);
    // A point inside the second row.
    float y = rows.y1 - rows.y0 - 1;
    // Walks down from the top edge until the hit test reports row 1, so the test needs no
    // knowledge of the row height.
    while (y > 0 && CtlListHitTestPoint(list, {5, y}).row != 1)
        y -= 1;
    ASSERT_GT(y, 0);
    MouseMove(list, 5, y, false);  // the row under the pointer is marked
    EXPECT_EQ(CtlListGetSelection(list), 1u);
    EXPECT_EQ(CtlDropListGetSelection(drop), 0u) << "not chosen yet";
    MouseDown(list, 5, y);
    MouseUp(list, 5, y);
    EXPECT_FALSE(CtlDropListIsOpen(drop));
    EXPECT_EQ(CtlDropListGetSelection(drop), 1u);
    EXPECT_EQ(Notices(), (std::vector<std::string>{"7:1", "8:0"}));
}

TEST_F(CtlDropListTest, ClearEmptiesAndLosingTheFocusCloses) {
    const FrameId drop = Drop({u"One", u"Two"});
    CtlDropListOpen(drop);
    EXPECT_TRUE(FrameIsFocused(drop));
    FrameSetFocus(0);
    EXPECT_FALSE(CtlDropListIsOpen(drop));
    // Opened again so that clearing is tried on an open list, which it must close as well as
    // empty.
    CtlDropListOpen(drop);
    CtlDropListClear(drop);
    EXPECT_FALSE(CtlDropListIsOpen(drop));
    EXPECT_EQ(CtlDropListGetCount(drop), 0u);
    EXPECT_EQ(CtlDropListGetSelection(drop), CTL_DROPLIST_INDEX_NULL);
}

}  // namespace
