/*
 * Drives the auto-complete edit through real frames: keys and focus changes go in, and the edit's
 * text, its selection and the list's shown items are read back. Each test makes its edits through
 * one helper that feeds the same four strings, two of which differ only in letter case. The list
 * exists only while an edit has focus and a reason to show it, so the tests set focus before they
 * look at it. Together they cover completion, walking with Up and Down, repeated feeds and the
 * list's placement.
 */
#include "Engine/Controls/CtlEditAutoComplete.h"

#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlTextSelectable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CtlEditAutoCompleteTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        m_parent = MakeParent({0, 0}, {600, 400}, true);
    }

    // The entries get ids in feed order: alicia 0, Alice 1, Bob 2. "ALICE" matches entry 1 and
    // takes no id.
    FrameId Edit(uint32_t styles = 0, float y = 300) {
        const FrameId edit = Make(m_parent, CtlEditAutoCompleteProc, styles, m_nextCode++, {50, y}, {200, 20});
        Feed(edit, {u"alicia", u"Alice", u"Bob", u"ALICE"});
        return edit;
    }
    // Each string carries its own terminating zero, and the length passed counts those zeros too.
    static void Feed(FrameId edit, const std::vector<std::u16string>& strings) {
        std::u16string joined;
        for (const std::u16string& s : strings)
            joined += s + u'\0';
        CtlEditAutoCompleteFeedStrings(edit, joined.data(), uint32_t(joined.size()));
    }
    // Characters go one at a time, so each one is completed before the next replaces the selected
    // part.
    void Type(FrameId edit, const std::u16string& chars) {
        for (char16_t ch : chars) {
            FrameKeyRec rec = {ch, 0, 0};
            FrameSendSys(edit, FRAME_MSG_KEY, &rec, nullptr);
        }
    }
    static std::u16string Text(FrameId edit) {
        char16_t buffer[64];
        CtlEditGetText(edit, buffer, 64);
        return buffer;
    }
    // The texts of the shown entries in list order.
    static std::vector<std::u16string> Shown(FrameId edit) {
        std::vector<std::u16string> texts;
        const FrameId list = CtlEditAutoCompleteGetList(edit);
        uint32_t code = 0;
        FrameId item = CtlFrameListFindShownItem(list, CTL_FRAMELIST_FIRST, 0, nullptr, &code);
        while (item) {
            texts.push_back(CtlTextSelectableGetText(item));
            // The code of the last item found is where the next search starts, and the call then
            // overwrites it.
            item = CtlFrameListFindShownItem(list, CTL_FRAMELIST_AFTER, code, nullptr, &code);
        }
        return texts;
    }

    FrameId m_parent = 0;
};

TEST_F(CtlEditAutoCompleteTest, MatchingEntriesStayShownAndTheEditCompletesToTheFirst) {
    const FrameId edit = Edit();
    FrameSetFocus(edit);
    EXPECT_EQ(CtlEditAutoCompleteGetList(edit), 0u);  // empty, no list
    Type(edit, u"aL");
    EXPECT_EQ(Shown(edit), (std::vector<std::u16string>{u"Alice", u"alicia"}));
    EXPECT_EQ(Text(edit), u"Alice");
    CtlEditVisualState vs = CtlEditGetVisualState(edit);
    EXPECT_EQ(vs.cursor, 5u);
    EXPECT_EQ(vs.selection, 2u);  // the completion is selected

    Type(edit, u"i");  // replaces the completion and completes again
    EXPECT_EQ(Text(edit), u"Alice");
    EXPECT_EQ(CtlEditGetVisualState(edit).selection, 3u);
    Type(edit, u"c");
    EXPECT_EQ(Text(edit), u"Alice");
    Type(edit, u"i");
    // "Alici" rules out Alice, so alicia becomes the first shown entry and its small "a" replaces
    // the capital.
    EXPECT_EQ(Text(edit), u"alicia");  // the entry's own spelling
    EXPECT_EQ(Shown(edit), (std::vector<std::u16string>{u"alicia"}));

    Key(edit, KEY_BACKSPACE);  // shorter: no completion, the list still filters
    EXPECT_EQ(Text(edit), u"alici");
    EXPECT_EQ(Shown(edit), (std::vector<std::u16string>{u"alicia"}));
}

TEST_F(CtlEditAutoCompleteTest, UpAndDownWalkTheShownEntriesAndPastTheEndRestoreTheTypedText) {
    const FrameId edit = Edit();
    FrameSetFocus(edit);
    Type(edit, u"a");
    // Typing "a" gives "Alice" with the last four letters selected; Backspace deletes those and
    // leaves the capital "A".
    Key(edit, KEY_BACKSPACE);  // drop the completion, keep its first letter
    EXPECT_EQ(Text(edit), u"A");
    Key(edit, KEY_DOWN);
    EXPECT_EQ(Text(edit), u"Alice");
    Key(edit, KEY_DOWN);
    EXPECT_EQ(Text(edit), u"alicia");
    Key(edit, KEY_DOWN);
    EXPECT_EQ(Text(edit), u"A");
    uint32_t code = 0;
    EXPECT_FALSE(CtlFrameListGetSelection(CtlEditAutoCompleteGetList(edit), &code));
    Key(edit, KEY_UP);
    EXPECT_EQ(Text(edit), u"alicia");
}

TEST_F(CtlEditAutoCompleteTest, FeedingKeepsKnownEntriesAndRemovesTheOnesLeftOut) {
    const FrameId edit = Edit(CTL_EDIT_STYLE_SHOW_ALL);
    FrameSetFocus(edit);
    const FrameId list = CtlEditAutoCompleteGetList(edit);
    // The order expected below puts Bob before alicia: capitals sort ahead of small letters,
    // although matching ignores case.
    ASSERT_NE(list, 0u);  // shown on focus with the style
    // "ALICE" is the same entry as "Alice": the first spelling fed wins.
    EXPECT_EQ(Shown(edit), (std::vector<std::u16string>{u"Alice", u"Bob", u"alicia"}));
    // Code 2 is Bob's id, the third one handed out by the first feed.
    const FrameId bob = CtlFrameListGetItemFrameId(list, 2);
    Feed(edit, {u"BOB", u"alice", u"alicia"});
    EXPECT_EQ(CtlFrameListGetItemFrameId(list, 2), bob);  // same entry, same item
    // Bob and alicia are left out and go; Carol is new and enters the open list at once.
    Feed(edit, {u"Alice", u"Carol"});
    EXPECT_EQ(CtlFrameListGetItemFrameId(list, 2), 0u);
    EXPECT_EQ(Shown(edit), (std::vector<std::u16string>{u"Alice", u"Carol"}));
    FrameSetFocus(0);
    EXPECT_EQ(CtlEditAutoCompleteGetList(edit), 0u);
}

TEST_F(CtlEditAutoCompleteTest, TheListOpensBelowTheEditOrAboveWithoutRoom) {
    // Below an edit at y 5 there is no room for a list taller than 5, while at y 300 even the full
    // 100 fits.
    const FrameId low = Edit(CTL_EDIT_STYLE_SHOW_ALL, 5);
    const FrameId high = Edit(CTL_EDIT_STYLE_SHOW_ALL, 300);
    FrameSetFocus(high);
    // Creating the list only invalidates the layout, so its rectangle is read after a pass.
    Pass();
    const MathRect edit = FrameGetOuterRect(high);
    MathRect list = FrameGetOuterRect(FrameGetChild(high, CTL_EDIT_AC_CHILD_LIST));
    EXPECT_NEAR(list.y1, edit.y0, 0.5f);  // y grows upward: the list hangs below
    EXPECT_GT(list.y1 - list.y0, 0);
    FrameSetFocus(low);
    Pass();
    const MathRect lowEdit = FrameGetOuterRect(low);
    list = FrameGetOuterRect(FrameGetChild(low, CTL_EDIT_AC_CHILD_LIST));
    EXPECT_NEAR(list.y0, lowEdit.y1, 0.5f);
}

}  // namespace
