/*
 * Checks the edit text through its public calls alone: styles and a maximum are set, text goes in
 * by typing, pasting or replacement, and the stored units, caret and room left are compared with
 * literals. Text reads the content back and Type feeds characters through InsertChar, so typed
 * input meets the filter one unit at a time, while SetText and Paste have the whole text filtered
 * after insertion. Styles must be set before the typing they should affect, because setting them
 * does not filter text already stored. No object is shared between tests.
 */
#include "Engine/Controls/CtlEditText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The length is passed explicitly because the buffer has no terminating zero.
std::u16string Text(const CtlEditText& t) {
    return std::u16string(t.Data(), t.Length());
}

// Results of InsertChar are ignored, so refused characters simply go missing from the text.
void Type(CtlEditText& t, const std::u16string& chars) {
    for (char16_t ch : chars)
        t.InsertChar(ch);
}

TEST(CtlEditText, MaximumCountsTheTerminatorAndCutsALongerText) {
    CtlEditText t;
    t.SetMaxChars(16);
    Type(t, u"abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(Text(t), u"abcdefghijklmno");  // 15 characters
    EXPECT_EQ(t.RoomLeft(), 0u);
    EXPECT_FALSE(t.InsertChar(u'z'));

    CtlEditText ten;
    ten.SetText(u"0123456789", 10);
    // Caret and anchor both lie beyond the coming cut, so each must be clamped to the new length,
    // 4.
    ten.SetSelection(10, 8);
    EXPECT_TRUE(ten.SetMaxChars(5));
    EXPECT_EQ(Text(ten), u"0123");
    EXPECT_EQ(ten.Cursor(), 4u);
    EXPECT_EQ(ten.Anchor(), 4u);
}

TEST(CtlEditText, RoomLeftCountsTheSelectionThatTypingReplaces) {
    CtlEditText t;
    t.SetMaxChars(4);
    t.SetText(u"abc", 3);
    EXPECT_EQ(t.RoomLeft(), 0u);
    // Two selected units plus a maximum of 4, less three units and the terminator, leave room for
    // 2.
    t.SetSelection(3, 1);
    EXPECT_EQ(t.RoomLeft(), 2u);
    EXPECT_TRUE(t.InsertChar(u'X'));
    EXPECT_EQ(Text(t), u"aX");
}

// Both strings end at their first zero, so a row cannot hold a zero unit.
struct FilterCase {
    uint32_t styles;
    const char16_t* typed;
    const char16_t* stored;
};

// Characters typed one by one at the end of an empty edit.
const FilterCase kTyped[] = {
    {0, u"a\tb\x7F" u"c", u"a b c"},  // control characters become spaces
    {CTL_EDIT_STYLE_MULTILINE, u"a\nb\tc", u"a\nb c"},
    {CTL_EDIT_STYLE_MULTILINE | CTL_EDIT_STYLE_NO_NEWLINE, u"a\nb", u"ab"},
    {CTL_EDIT_STYLE_UPPERCASE, u"abC1", u"ABC1"},
    {CTL_EDIT_STYLE_LOWERCASE, u"ABc1\u00C9", u"abc1\u00C9"},  // only ASCII letters change case
    {CTL_EDIT_STYLE_LOWERCASE | CTL_EDIT_STYLE_UPPERCASE, u"hELLO wORLD", u"Hello World"},
    {CTL_EDIT_STYLE_NUMERIC, u"1a2 3-4", u"1234"},
    {CTL_EDIT_STYLE_ALPHA, u"a1\u00E9 \u0416\uAC00\u4E2D!", u"a\u00E9\u0416\uAC00\u4E2D"},
    {CTL_EDIT_STYLE_ALPHA | CTL_EDIT_STYLE_NUMERIC, u"a1_b2", u"a1b2"},
    {CTL_EDIT_STYLE_NO_WHITESPACE, u"a b\tc!", u"abc!"},
    {CTL_EDIT_STYLE_MULTIWORD | CTL_EDIT_STYLE_ALPHA, u" ab  cd\t e", u"ab cd e"},
    {CTL_EDIT_STYLE_MULTIWORD | CTL_EDIT_STYLE_ALPHA, u"ab ", u"ab "},  // kept while typing
};

TEST(CtlEditText, TypedCharactersFollowTheFilterOfTheStyles) {
    for (const FilterCase& c : kTyped) {
        CtlEditText t;
        t.SetStyles(c.styles);
        Type(t, c.typed);
        EXPECT_EQ(Text(t), c.stored) << std::hex << c.styles;
        // Refused characters must not move the caret past the text.
        EXPECT_EQ(t.Cursor(), t.Length());
    }
}

TEST(CtlEditText, MultiWordLeavesTheTrailingSpaceOutOfTheVisibleLength) {
    CtlEditText t;
    t.SetStyles(CTL_EDIT_STYLE_MULTIWORD | CTL_EDIT_STYLE_ALPHA);
    Type(t, u"ab ");
    EXPECT_EQ(t.VisibleLength(), 2u);
    Type(t, u"c");
    EXPECT_EQ(t.VisibleLength(), 4u);
}

TEST(CtlEditText, CapitalisationFollowsWordsWhenTypingInTheMiddle) {
    CtlEditText t;
    t.SetStyles(CTL_EDIT_STYLE_LOWERCASE | CTL_EDIT_STYLE_UPPERCASE);
    Type(t, u"ab");
    t.SetSelection(0, 0);
    // The x is stored as X because nothing precedes it; the pass after the insertion then lowers
    // the old A, which now follows a letter.
    Type(t, u"x");  // the new first letter is capitalised, the old one lowered
    EXPECT_EQ(Text(t), u"Xab");
    t.SetSelection(1, 1);
    Type(t, u"Q");
    EXPECT_EQ(Text(t), u"Xqab");
}

TEST(CtlEditText, MultiWordRemovesSpacesMadeDoubleByADeletion) {
    CtlEditText t;
    t.SetStyles(CTL_EDIT_STYLE_MULTIWORD | CTL_EDIT_STYLE_ALPHA);
    Type(t, u"ab c de");
    t.SetSelection(4, 4);  // after "ab c"
    // Removing c leaves two spaces with the caret between them, at 3. The first is dropped because
    // white space follows it, which moves the caret to 2.
    EXPECT_TRUE(t.Backspace());
    EXPECT_EQ(Text(t), u"ab de");
    EXPECT_EQ(t.Cursor(), 2u);  // the first of the two spaces went, before the caret
}

TEST(CtlEditText, PasteIsCutToTheRoomLeftAndFiltered) {
    CtlEditText t;
    t.SetStyles(CTL_EDIT_STYLE_NUMERIC);
    t.SetMaxChars(6);
    Type(t, u"1");
    // Room is 6 less one unit and the terminator, so 4; the result counts units before filtering.
    EXPECT_EQ(t.Paste(u"2a34567", 7), 4u);
    EXPECT_EQ(Text(t), u"1234");  // "2a34" pasted, the letter filtered out
    CtlEditText line;
    // With no styles set, each line feed and carriage return becomes its own space, so the pair
    // \r\n gives two.
    line.Paste(u"a\nb\r\nc", 6);
    EXPECT_EQ(Text(line), u"a b  c");
}

TEST(CtlEditText, PasteNeverSplitsASurrogatePair) {
    CtlEditText t;
    t.SetMaxChars(3);
    // Room for 2 units would end the paste on the first half of the pair, so the cut moves back to
    // 1.
    EXPECT_EQ(t.Paste(u"a\U0001F600", 3), 1u);
    EXPECT_EQ(Text(t), u"a");
}

TEST(CtlEditText, BackspaceAndDeleteAtTheEndsDeleteNothing) {
    CtlEditText t;
    t.SetText(u"ab", 2);
    t.SetSelection(0, 0);
    EXPECT_FALSE(t.Backspace());
    t.SetSelection(2, 2);
    EXPECT_FALSE(t.DeleteForward());
    // With a selection, Delete removes it even though the anchor is at the end.
    t.SetSelection(0, 2);
    EXPECT_TRUE(t.DeleteForward());
    EXPECT_EQ(Text(t), u"");
}

TEST(CtlEditText, WordStartsSkipWordThenWhiteSpace) {
    CtlEditText t;
    t.SetText(u"one  two three", 14);
    EXPECT_EQ(t.PrevWord(6), 5u);   // from the middle of "two" to its start
    EXPECT_EQ(t.PrevWord(5), 0u);   // back over the spaces to "one"
    EXPECT_EQ(t.NextWord(1), 5u);   // past the spaces to "two"
    EXPECT_EQ(t.NextWord(10), 14u);
}

TEST(CtlEditText, ForbiddenStyleCombinations) {
    EXPECT_FALSE(CtlEditStylesValid(CTL_EDIT_STYLE_ENABLE_IME | CTL_EDIT_STYLE_PASSWORD));
    EXPECT_FALSE(CtlEditStylesValid(CTL_EDIT_STYLE_MULTIWORD));
    EXPECT_FALSE(CtlEditStylesValid(CTL_EDIT_STYLE_MULTIWORD | CTL_EDIT_STYLE_ALPHA | CTL_EDIT_STYLE_NO_WHITESPACE));
    EXPECT_TRUE(CtlEditStylesValid(CTL_EDIT_STYLE_MULTIWORD | CTL_EDIT_STYLE_NUMERIC));
}

TEST(CtlEditText, ReplacedAndDeletedUnitsLeaveNoCopyBehind) {
    CtlEditText t;
    t.SetText(u"hunter22", 8);
    const char16_t* buffer = t.Data();
    t.SetText(u"x", 1);  // the buffer is kept (no growth): check it in place
    // Must stop the test on failure: after a reallocation, buffer would point to freed memory.
    ASSERT_EQ(t.Data(), buffer);
    EXPECT_EQ(std::u16string(buffer + 1, 7), std::u16string(7, u'\0'));
    t.SetText(u"secret", 6);
    t.SetSelection(6, 2);
    t.Backspace();
    EXPECT_EQ(Text(t), u"se");
    // Reads past the new length but within the capacity, where the four removed units stood.
    EXPECT_EQ(std::u16string(t.Data() + 2, 4), std::u16string(4, u'\0'));
    t.Clear();
    EXPECT_EQ(std::u16string(buffer, 2), std::u16string(2, u'\0'));
}

}  // namespace
