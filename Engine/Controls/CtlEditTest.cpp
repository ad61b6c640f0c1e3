/*
 * Drives the edit control from outside, as a program and its user would: the tests create edits
 * under one parent frame, send them characters, keys, focus changes and input method records, and
 * then compare text, selection, notices and drawn layers. A fake clipboard kept in file-level
 * variables stands in for the system's, and two small frame procedures layered over the edit
 * answer or record single messages. What is painted, such as the caret, the selection and the
 * scroll offset, is read after a Pass, which lets time go by and the frames redraw.
 */
#include "Engine/Controls/CtlEdit.h"

#include "Engine/Controls/Ctl.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Event/EvtPrivate.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Text/TextTestUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The clipboard of the tests.
std::u16string s_clip;
// Tells a refused copy from one that wrote the same text again, which s_clip alone could not show.
bool s_clipSet = false;
const CtlEditClipboard kFakeClipboard = {
    [](uint32_t maxChars, TArray<char16_t>* text) {
        // maxChars includes the terminator, so one less is copied, and 0 must not wrap around to a
        // huge count. With a maximum of 5, "1a2b3c4d5" comes back as "1a2b".
        const size_t count = std::min<size_t>(s_clip.size(), maxChars ? maxChars - 1 : 0);
        text->Add(s_clip.data(), unsigned(count));
        text->Add(0);
    },
    [](const char16_t* text) {
        s_clip = text;
        s_clipSet = true;
    },
};

// Borrowed from a string local to the test that sets it, so that test puts it back to null before
// the string goes away.
const char16_t* s_warningText = nullptr;
// A class over the edit that answers the Caps Lock warning query.
int32_t WarningSkinProc(const FrameMsgHdr& hdr, void* data, void* out) {
    // Returning 1 without calling the base makes this the final answer; other messages must go on
    // to the base, or the edit beneath would stop working.
    if (hdr.msgId == CTL_EDIT_MSG_GET_CAPS_WARNING) {
        static_cast<CtlEditCapsWarning*>(out)->codedText = s_warningText;
        return 1;
    }
    return FrameCallBase(hdr, data, out);
}

class CtlEditTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        // These variables outlive a single test, so what an earlier test copied has to be cleared
        // here.
        s_clip.clear();
        s_clipSet = false;
        CtlEditSetClipboard(&kFakeClipboard);
        m_parent = MakeParent({0, 0}, {600, 300}, true);
    }
    void TearDown() override {
        // The fake is taken out before the base class tears down its part, the reverse of the
        // order in SetUp.
        CtlEditSetClipboard(nullptr);
        CtlTest::TearDown();
    }

    FrameId Edit(uint32_t styles = 0, float width = 200) {
        // The code counter gives sibling edits different codes. The position leaves room to the
        // left of the edit inside the 600 wide parent, where the Caps Lock warning appears.
        return Make(m_parent, CtlEditProc, styles, m_nextCode++, {300, 100}, {width, 20});
    }
    void Type(FrameId edit, const std::u16string& chars) {
        for (char16_t ch : chars) {
            // Sends finished characters, whereas Key sends key codes. The two go different ways
            // through the edit: Key with KEY_A types nothing, while a character sent here is
            // inserted if the edit accepts it.
            FrameKeyRec rec = {ch, 0, 0};
            FrameSendSys(edit, FRAME_MSG_KEY, &rec, nullptr);
        }
    }
    static std::u16string Text(FrameId edit) {
        // Room for 511 characters and the terminator; a longer text would come back cut.
        char16_t buffer[512];
        CtlEditGetText(edit, buffer, 512);
        return buffer;
    }
    // Whether the caret layer holds models and whether they show now.
    static bool CaretShown(FrameId edit) {
        // A blinking caret may keep its model in the layer while hidden, so the submodel flags
        // decide: zero means not showing. An empty layer means that there is no caret at all.
        TArray<HGrModel> models{8};
        if (!FrameContentGetLayerModels(edit, CTL_EDIT_LAYER_FOCUS, &models) || models.Empty())
            return false;
        return GrModelGetSubmodelFlags(models[0]) != 0;
    }
    static uint32_t LayerModels(FrameId edit, uint32_t layer) {
        TArray<HGrModel> models{8};
        FrameContentGetLayerModels(edit, layer, &models);
        return models.Count();
    }

    TextTestContext m_textContext;
    FrameId m_parent = 0;
};

TEST_F(CtlEditTest, MaximumOfSixteenHoldsFifteenAndASmallerMaximumCutsTheText) {
    const FrameId edit = Edit();
    // The maximum counts the terminator: 16 leaves 15 of the 20 typed characters, and further down
    // 5 leaves 4 of the 10 already set, with the caret pulled back to the new end.
    CtlEditSetMaxChars(edit, 16);
    Type(edit, u"abcdefghijklmnopqrst");
    EXPECT_EQ(Text(edit), u"abcdefghijklmno");
    EXPECT_EQ(TakeNotices().size(), 15u);  // refused characters report nothing

    const FrameId ten = Edit();
    CtlEditSetText(ten, u"0123456789");
    CtlEditSetMaxChars(ten, 5);
    EXPECT_EQ(Text(ten), u"0123");
    EXPECT_EQ(CtlEditGetVisualState(ten).cursor, 4u);
    EXPECT_TRUE(TakeNotices().empty());  // set text and set maximum do not notify
}

TEST_F(CtlEditTest, GetTextIsCutToTheCapacityAndTerminated) {
    const FrameId edit = Edit();
    CtlEditSetText(edit, u"abcdef");
    // Filled with ones so that the terminator found at index 3 must have been written by the call.
    char16_t buffer[4] = {1, 1, 1, 1};
    CtlEditGetText(edit, buffer, 4);
    EXPECT_EQ(std::u16string(buffer), u"abc");
    EXPECT_EQ(CtlEditGetTextLength(edit), 6u);
}

TEST_F(CtlEditTest, PasswordShowsStarsMeasuresThemAndRefusesCopyAndCut) {
    const FrameId password = Edit(CTL_EDIT_STYLE_PASSWORD);
    const FrameId stars = Edit();
    // Wide and narrow letters are mixed, so the width matches five stars only if the edit measures
    // what it shows and not what it holds.
    Type(password, u"Wm!iW");
    CtlEditSetText(stars, u"*****");
    EXPECT_EQ(FrameMeasure(password, {1000, 100}).x, FrameMeasure(stars, {1000, 100}).x);
    EXPECT_GT(FrameMeasure(password, {1000, 100}).x, 0);

    s_clip = u"before";
    // The arguments are the cursor and then the anchor, so this selects the whole text. The
    // selection survives the refused copy and cut, which is why the paste below replaces the text
    // instead of adding to it.
    CtlEditSetSelection(password, 5, 0);
    Key(password, KEY_A + 2, FRAME_MOD_CTRL);  // Ctrl+C
    Key(password, KEY_A + 23, FRAME_MOD_CTRL);  // Ctrl+X
    EXPECT_FALSE(s_clipSet);
    EXPECT_EQ(s_clip, u"before");
    EXPECT_EQ(Text(password), u"Wm!iW");
    // Pasting into a password edit is allowed.
    Key(password, KEY_A + 21, FRAME_MOD_CTRL);
    EXPECT_EQ(Text(password), u"before");
}

TEST_F(CtlEditTest, CaretShowsHalfASecondAndHidesHalfASecondWhileFocused) {
    const FrameId edit = Edit();
    CtlEditSetText(edit, u"abc");
    Pass(100);
    EXPECT_FALSE(CaretShown(edit));  // no focus, no caret
    FrameSetFocus(edit);
    // Focus selects the whole text, and a selected edit draws no caret, so the selection is
    // collapsed first. The passes then add up to 100, 550 and 1100 ms after the focus came: shown,
    // hidden and shown again.
    CtlEditSetSelection(edit, 3, 3);
    Pass(100);
    EXPECT_TRUE(CaretShown(edit));
    Pass(450);  // past 0.5 s since the focus came
    EXPECT_FALSE(CaretShown(edit));
    Pass(550);
    EXPECT_TRUE(CaretShown(edit));
    FrameSetFocus(0);
    Pass(100);
    EXPECT_FALSE(CaretShown(edit));
}

TEST_F(CtlEditTest, ReadOnlyOrSelectedEditsDrawNoCaret) {
    const FrameId edit = Edit();
    CtlEditSetText(edit, u"abc");
    FrameSetFocus(edit);  // selects everything
    Pass();
    EXPECT_FALSE(CtlEditGetVisualState(edit).showCaret);
    EXPECT_EQ(LayerModels(edit, CTL_EDIT_LAYER_SELECTION), 1u);
    EXPECT_EQ(LayerModels(edit, CTL_EDIT_LAYER_FOCUS), 0u);
    // Collapsing the selection leaves the read-only state as the one reason for the missing caret.
    CtlEditSetSelection(edit, 1, 1);
    CtlEditSetReadOnly(edit, true);
    Pass();
    EXPECT_EQ(LayerModels(edit, CTL_EDIT_LAYER_FOCUS), 0u);
    Type(edit, u"x");
    Key(edit, KEY_BACKSPACE);
    EXPECT_EQ(Text(edit), u"abc");
    EXPECT_TRUE(CtlEditIsReadOnly(edit));
}

TEST_F(CtlEditTest, CopyCutAndPasteGoThroughTheClipboardAndPasteIsFiltered) {
    const FrameId edit = Edit();
    CtlEditSetText(edit, u"hello world");
    CtlEditSetSelection(edit, 5, 0);
    Key(edit, KEY_A + 2, FRAME_MOD_CTRL);
    EXPECT_EQ(s_clip, u"hello");
    EXPECT_TRUE(TakeNotices().empty());
    Key(edit, KEY_A + 23, FRAME_MOD_CTRL);
    EXPECT_EQ(Text(edit), u" world");
    EXPECT_EQ(TakeNotices(), (std::vector<std::string>{"7:0"}));
    CtlEditSetSelection(edit, 6, 6);
    // In a single-line edit the line feed and the tab each come out as one space, so the pasted
    // text keeps its length.
    s_clip = u"\nline\tfeed";
    Key(edit, KEY_A + 21, FRAME_MOD_CTRL);
    EXPECT_EQ(Text(edit), u" world line feed");
    EXPECT_EQ(TakeNotices(), (std::vector<std::string>{"7:0"}));

    const FrameId digits = Edit(CTL_EDIT_STYLE_NUMERIC);
    CtlEditSetMaxChars(digits, 5);
    s_clip = u"1a2b3c4d5";
    Key(digits, KEY_A + 21, FRAME_MOD_CTRL);
    EXPECT_EQ(Text(digits), u"12");  // four units fit, then the letters are filtered

    const FrameId noPaste = Edit(CTL_EDIT_STYLE_NO_PASTE);
    Key(noPaste, KEY_A + 21, FRAME_MOD_CTRL);
    EXPECT_EQ(Text(noPaste), u"");
    s_clip.clear();
    Key(edit, KEY_A + 21, FRAME_MOD_CTRL);  // nothing to paste: no change reported
    // Drops the notices left by the pastes into the other edits, so that the next paste is judged
    // alone.
    TakeNotices();
    Key(edit, KEY_A + 21, FRAME_MOD_CTRL);
    EXPECT_TRUE(TakeNotices().empty());
}

TEST_F(CtlEditTest, KeysMoveTheCaretAndNotify) {
    const FrameId edit = Edit();
    CtlEditSetText(edit, u"one two");
    CtlEditSetSelection(edit, 5, 5);  // inside "two"
    Key(edit, KEY_LEFT, FRAME_MOD_CTRL);
    EXPECT_EQ(CtlEditGetVisualState(edit).cursor, 4u);
    Key(edit, KEY_RIGHT, FRAME_MOD_CTRL);
    EXPECT_EQ(CtlEditGetVisualState(edit).cursor, 7u);
    Key(edit, KEY_HOME, FRAME_MOD_SHIFT);
    CtlEditVisualState vs = CtlEditGetVisualState(edit);
    // Shift moves the cursor and leaves the anchor, here reported as selection, at 7. The plain
    // Right that follows goes to the higher end, 7, and not one step on from the cursor to 1.
    EXPECT_EQ(vs.cursor, 0u);
    EXPECT_EQ(vs.selection, 7u);
    Key(edit, KEY_RIGHT);  // collapses to the higher end
    vs = CtlEditGetVisualState(edit);
    EXPECT_EQ(vs.cursor, 7u);
    EXPECT_EQ(vs.selection, 7u);
    Key(edit, KEY_HOME);
    EXPECT_EQ(CtlEditGetVisualState(edit).selection, 0u);
    TakeNotices();
    Key(edit, KEY_BACKSPACE);  // at the start: nothing deleted, still a change
    Key(edit, KEY_ENTER);
    Key(edit, KEY_PAD_ENTER);
    Key(edit, KEY_ESCAPE);
    Key(edit, KEY_TAB);
    Key(edit, KEY_A);  // a plain letter key is not the edit's
    // The number before the colon is the notification: 7 for a change, 10 for either Enter key, 11
    // for Escape and 12 for Tab. The letter key adds nothing to the list.
    EXPECT_EQ(TakeNotices(), (std::vector<std::string>{"7:0", "10:0", "10:0", "11:0", "12:0"}));
    Key(edit, KEY_A, FRAME_MOD_CTRL);
    vs = CtlEditGetVisualState(edit);
    EXPECT_EQ(vs.cursor, 7u);
    EXPECT_EQ(vs.selection, 0u);
    Key(edit, KEY_DELETE);
    EXPECT_EQ(Text(edit), u"");
}

TEST_F(CtlEditTest, FocusSelectsEverythingUnlessTheSelectionIsKept) {
    const FrameId edit = Edit();
    const FrameId keep = Edit(CTL_EDIT_STYLE_KEEP_SELECTION);
    CtlEditSetText(edit, u"abc");
    CtlEditSetText(keep, u"abc");
    CtlEditSetSelection(edit, 1, 1);
    CtlEditSetSelection(keep, 2, 1);
    FrameSetFocus(edit);
    CtlEditVisualState vs = CtlEditGetVisualState(edit);
    EXPECT_EQ(vs.cursor, 3u);
    EXPECT_EQ(vs.selection, 0u);
    EXPECT_EQ(CtlEditGetFocusEdit(), edit);
    FrameSetFocus(keep);
    // Moving the focus to the other edit is what takes it from this one, so one call tests both
    // the loss here and the gain there.
    vs = CtlEditGetVisualState(edit);
    EXPECT_EQ(vs.selection, vs.cursor);  // collapsed on focus loss
    vs = CtlEditGetVisualState(keep);
    EXPECT_EQ(vs.cursor, 2u);
    EXPECT_EQ(vs.selection, 1u);
    FrameSetFocus(edit);
    vs = CtlEditGetVisualState(keep);
    EXPECT_EQ(vs.cursor, 2u);
    EXPECT_EQ(vs.selection, 1u);
    const std::vector<std::string> notices = TakeNotices();
    // Codes 8 and 9 come from the focus changes. Just their presence is checked, because the focus
    // moves several times and the list holds other entries.
    EXPECT_NE(std::find(notices.begin(), notices.end(), "8:0"), notices.end());
    EXPECT_NE(std::find(notices.begin(), notices.end(), "9:0"), notices.end());
}

TEST_F(CtlEditTest, EmptyFocusedEditShowsItsPlaceholderSelectedAndCopiesIt) {
    // A language whose string file never arrives: the decode stays on its
    // way and the test hands the decoded text over itself.
    TextSetDownloadFunc([](uint32_t) {}, TEXT_STRINGS_PER_FILE);
    const char16_t* missing = u"/nonexistent/hm_ctledit_strings";
    TextSetLanguageFiles(6, 1, &missing);
    TextSetLanguage(6);
    const FrameId edit = Edit();
    const std::u16string coded = TextWords(TextEncodeId(1));
    CtlEditSetPlaceholder(edit, coded.c_str());
    // A record with 5 in its first field must leave the placeholder out; the one with 0 below is
    // accepted.
    FrameTextDecodedRec stale = {5, u"Other"};
    FrameSendSys(edit, FRAME_MSG_TEXT_DECODED, &stale, nullptr);
    EXPECT_FALSE(CtlEditGetVisualState(edit).placeholderShown);
    FrameTextDecodedRec decoded = {0, u"Account name"};
    FrameSendSys(edit, FRAME_MSG_TEXT_DECODED, &decoded, nullptr);
    FrameSetFocus(edit);
    const CtlEditVisualState vs = CtlEditGetVisualState(edit);
    EXPECT_TRUE(vs.placeholderShown);
    // "Account name" has 12 units, so the whole placeholder is selected. It is copied like text,
    // yet the edit's own text stays empty with length 0.
    EXPECT_EQ(vs.cursor, 12u);
    EXPECT_EQ(vs.selection, 0u);
    EXPECT_FALSE(vs.showCaret);
    Key(edit, KEY_A + 2, FRAME_MOD_CTRL);
    EXPECT_EQ(s_clip, u"Account name");
    EXPECT_EQ(CtlEditGetTextLength(edit), 0u);
    Type(edit, u"x");
    EXPECT_FALSE(CtlEditGetVisualState(edit).placeholderShown);
}

// Typing into a password edit (or one marked private) stays out of event
// recordings: private while such an edit has the focus, and only then.
TEST_F(CtlEditTest, TypingIsPrivateWhileAPasswordEditHasTheFocus) {
    const FrameId password = Edit(CTL_EDIT_STYLE_PASSWORD);
    const FrameId plain = Edit();
    FrameSetFocus(password);
    EXPECT_TRUE(EventTypingIsPrivate());
    FrameSetFocus(plain);
    EXPECT_FALSE(EventTypingIsPrivate());
    FrameSetFocus(password);
    FrameSetFocus(0);
    EXPECT_FALSE(EventTypingIsPrivate());
    FrameSetFocus(password);
    // Destroying the edit while it still has the focus must end the private state too, or later
    // typing elsewhere would stay out of recordings.
    FrameDestroy(password);
    EXPECT_FALSE(EventTypingIsPrivate());
    // A plain edit marked private (an account name) is private too, also
    // when marked or unmarked while it has the focus.
    const FrameId account = Edit();
    CtlEditSetTypingPrivate(account, true);
    FrameSetFocus(account);
    EXPECT_TRUE(EventTypingIsPrivate());
    // The mark is changed without moving the focus, so the state has to follow the call itself and
    // cannot wait for the next focus change.
    CtlEditSetTypingPrivate(account, false);
    EXPECT_FALSE(EventTypingIsPrivate());
    CtlEditSetTypingPrivate(account, true);
    EXPECT_TRUE(EventTypingIsPrivate());
    FrameSetFocus(plain);
    EXPECT_FALSE(EventTypingIsPrivate());
}

TEST_F(CtlEditTest, CapsLockWarningFadesInBesidePasswordEdits) {
    const std::u16string coded = TextWords(TextEncodeId(2));
    s_warningText = coded.c_str();
    const FrameId password = Edit(CTL_EDIT_STYLE_PASSWORD);
    FrameSubclass(password, WarningSkinProc, 0);
    const FrameId plain = Edit();
    // The plain edit gets the same procedure, so a missing warning there cannot be put down to a
    // missing text.
    FrameSubclass(plain, WarningSkinProc, 0);
    FrameSetFocus(password);
    EXPECT_EQ(FrameGetChild(password, CTL_EDIT_CHILD_CAPS_WARNING), 0u);  // Caps Lock is off
    FrameInputOnKeyDown(KEY_CAPS_LOCK, 0, 0);
    ASSERT_TRUE(FrameIsKeyToggled(KEY_CAPS_LOCK));
    const FrameId warning = FrameGetChild(password, CTL_EDIT_CHILD_CAPS_WARNING);
    ASSERT_NE(warning, 0u);
    // Twenty passes of 16 ms are 320 ms, enough for the fade to reach its end value.
    for (int i = 0; i < 20; ++i)
        Pass(16);
    EXPECT_FLOAT_EQ(FrameGetOpacity(warning), 1);
    // It sits outside the edit's lower-left corner.
    const MathRect edit = FrameGetOuterRect(password), tip = FrameGetOuterRect(warning);
    EXPECT_LE(tip.x1, edit.x0 - 16 + 0.5f);
    // y grows upwards, so the warning's y1 is its top edge, and it meets the bottom edge of the
    // edit.
    EXPECT_NEAR(tip.y1, edit.y0, 0.5f);
    Type(password, u"a");  // typing fades it out
    for (int i = 0; i < 20; ++i)
        Pass(16);
    EXPECT_FLOAT_EQ(FrameGetOpacity(warning), 0);
    FrameSetFocus(plain);
    EXPECT_EQ(FrameGetChild(plain, CTL_EDIT_CHILD_CAPS_WARNING), 0u);  // only password edits warn
    FrameInputOnKeyDown(KEY_CAPS_LOCK, 0, 0);  // back off for the next tests
    s_warningText = nullptr;
}

TEST_F(CtlEditTest, LongTextScrollsInStepsOfEightyAndKeepsTheCaretInView) {
    const FrameId edit = Edit(0, 100);
    CtlEditSetText(edit, u"short");
    Pass();
    EXPECT_EQ(CtlEditGetVisualState(edit).scrollOffset, 0);
    const std::u16string text(200, u'W');
    CtlEditSetText(edit, text.c_str());
    Pass();
    const MathRect client = FrameGetClientRect(edit);
    const float width = client.x1 - client.x0;
    float s = CtlEditGetVisualState(edit).scrollOffset;
    // The offset is where the text begins relative to the left edge, so scrolling towards the end
    // makes it negative.
    EXPECT_LT(s, 0);
    const uint32_t line[4] = {FRAME_TEXT_SINGLE_LINE, 0xFFFFFFFF, 0, 0};
    const float full = FrameMeasureText(edit, text.c_str(), 200, {0, 0, 1e6f, 1e6f}, line, nullptr).x;
    EXPECT_NEAR(s, width - full, 0.01f);  // the end of the text on the right edge
    CtlEditSetSelection(edit, 0, 0);
    Pass();
    EXPECT_EQ(CtlEditGetVisualState(edit).scrollOffset, 0);
    // A caret moved just past the right edge scrolls one whole step.
    uint32_t past = 0;
    // Finds the first count of letters whose width exceeds the view. It ends because the 200
    // letters together are wider than the view, as the check against width - full has shown.
    while (FrameMeasureText(edit, text.c_str(), past, {0, 0, 1e6f, 1e6f}, line, nullptr).x <= width)
        ++past;
    CtlEditSetSelection(edit, past, past);
    Pass();
    EXPECT_EQ(CtlEditGetVisualState(edit).scrollOffset, -80);
    Key(edit, KEY_END);
    Pass();
    s = CtlEditGetVisualState(edit).scrollOffset;
    EXPECT_GE(s + full, width - 1);  // the end is in view
    EXPECT_LE(s + full, width + 1);
}

// What the text layer was last asked to draw.
struct DrawnText {
    std::u16string text;
    float x0 = 0;
};
DrawnText s_drawn;
int32_t DrawRecorderProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == CTL_EDIT_MSG_DRAW_TEXT) {
        // Copies the text by its length, so nothing depends on the record after the call. The
        // message still goes to the base, so the edit draws as usual, and a later draw replaces
        // this record.
        const auto* rec = static_cast<const FrameTextMsgRec*>(data);
        s_drawn = {std::u16string(rec->text, rec->length), rec->rect[0]};
    }
    return FrameCallBase(hdr, data, out);
}

// A long text scrolled to its end is drawn from near where it comes into
// view, each letter where a line of the whole text puts it.
TEST_F(CtlEditTest, ALongScrolledTextIsDrawnFromWhereItComesIntoView) {
    const FrameId edit = Edit(0, 200);
    FrameSubclass(edit, DrawRecorderProc, 0);
    std::u16string text;
    for (int i = 0; i < 20; ++i)
        text += u"AVATAR Wavy To yo. ";
    CtlEditSetText(edit, text.c_str());
    Pass();
    const float s = CtlEditGetVisualState(edit).scrollOffset;
    ASSERT_LT(s, -1000);
    ASSERT_FALSE(s_drawn.text.empty());
    // Also keeps the subtraction below from wrapping under zero. The comparison after it proves
    // that the drawn text is the end of the whole text, which the offset from relies on.
    ASSERT_LT(s_drawn.text.size(), text.size() / 2);
    const size_t from = text.size() - s_drawn.text.size();
    ASSERT_EQ(text.substr(from), s_drawn.text);
    const uint32_t line[4] = {FRAME_TEXT_SINGLE_LINE, 0xFFFFFFFF, 0, 0};
    auto width = [&](const std::u16string& t, size_t count) {
        return FrameMeasureText(edit, t.c_str(), uint32_t(count), {0, 0, 1e6f, 1e6f}, line, nullptr).x;
    };
    EXPECT_LE(s + width(text, from), 0.0f);  // what is left out lies left of the view
    // Compares the right edge after k drawn units with the right edge after from + k units of the
    // whole line. The phrase is 19 units long and the step is 7, so the samples fall on different
    // letters of it.
    for (size_t k = 1; k <= s_drawn.text.size(); k += 7)
        EXPECT_NEAR(s_drawn.x0 + width(s_drawn.text, k), s + width(text, from + k), 0.01f) << "unit " << from + k;
}

// A composition record as the input method's reader hands it over.
void Compose(FrameId edit, const std::u16string& text, bool composing, uint32_t cursor, uint32_t anchor,
             const std::vector<uint32_t>& clauses) {
    // The record points into the caller's text and clauses, which stay alive until FrameSendSys
    // returns. Clauses are a flat list of three numbers each, hence the division by 3.
    FrameImeCompositionRec rec = {};
    rec.words[0] = cursor;
    rec.words[1] = anchor;
    rec.words[3] = composing;
    rec.text = text.c_str();
    rec.textLength = uint32_t(text.size());
    rec.clauses = clauses.empty() ? nullptr : clauses.data();
    rec.clauseCount = uint32_t(clauses.size() / 3);
    FrameSendSys(edit, FRAME_MSG_IME_COMPOSITION, &rec, nullptr);
}

TEST_F(CtlEditTest, CompositionWithClausesIsCommittedIntoTheFocusedEdit) {
    const FrameId edit = Edit(CTL_EDIT_STYLE_ENABLE_IME);
    const FrameId plain = Edit();
    FrameSetFocus(edit);
    uint32_t open[2] = {0, 1};
    FrameSendSys(edit, FRAME_MSG_IME_STATE_WORDS, open, nullptr);
    TakeNotices();
    // Two clauses, the second the target being converted; a third that does
    // not fit the text is dropped.
    Compose(edit, u"\u304B\u306A\u304B", true, 3, 3, {0, 2, 2, 2, 3, 1, 1, 9, 1});
    CtlEditVisualState vs = CtlEditGetVisualState(edit);
    EXPECT_TRUE(vs.composing);
    EXPECT_EQ(vs.selection, 2u);  // the target clause is shown selected
    EXPECT_EQ(vs.cursor, 3u);
    EXPECT_EQ(TakeNotices(), (std::vector<std::string>{"7:0"}));
    Pass();
    EXPECT_EQ(LayerModels(edit, CTL_EDIT_LAYER_MARKS), 2u);
    // With composing false the same record type commits: the new text takes the place of the
    // composed one, and the cursor lands at its end, 2.
    Compose(edit, u"\u4EEE\u540D", false, 2, 2, {});
    vs = CtlEditGetVisualState(edit);
    EXPECT_FALSE(vs.composing);
    EXPECT_EQ(Text(edit), u"\u4EEE\u540D");
    EXPECT_EQ(vs.cursor, 2u);

    // An edit that does not take the input method ignores compositions.
    FrameSendSys(plain, FRAME_MSG_IME_STATE_WORDS, open, nullptr);
    Compose(plain, u"x", false, 1, 1, {});
    EXPECT_EQ(Text(plain), u"");
}

TEST_F(CtlEditTest, ACompositionLeftOpenIsFilteredWhenTheFocusGoes) {
    const FrameId digits = Edit(CTL_EDIT_STYLE_ENABLE_IME | CTL_EDIT_STYLE_NUMERIC);
    FrameSetFocus(digits);
    uint32_t open[2] = {0, 1};
    FrameSendSys(digits, FRAME_MSG_IME_STATE_WORDS, open, nullptr);
    Compose(digits, u"1\u304B2", true, 3, 3, {});
    EXPECT_TRUE(CtlEditGetVisualState(digits).composing);
    // Losing the focus ends the composition, and what remains passes the numeric filter: the unit
    // between the digits is dropped and "12" stays.
    FrameSetFocus(0);
    EXPECT_FALSE(CtlEditGetVisualState(digits).composing);
    EXPECT_EQ(Text(digits), u"12");
}

TEST_F(CtlEditTest, ForbiddenStyleCombinationsAreProgrammingErrors) {
    // The second argument is a pattern that the failure message must match, and the statement runs
    // in a child process, so the test run goes on. In the third case ALPHA is present and
    // NO_WHITESPACE is the style the message must name.
    EXPECT_DEATH(Edit(CTL_EDIT_STYLE_PASSWORD | CTL_EDIT_STYLE_ENABLE_IME), "CTL_EDIT_STYLE_PASSWORD");
    EXPECT_DEATH(Edit(CTL_EDIT_STYLE_MULTIWORD), "CTL_EDIT_STYLE_MULTIWORD");
    EXPECT_DEATH(Edit(CTL_EDIT_STYLE_MULTIWORD | CTL_EDIT_STYLE_ALPHA | CTL_EDIT_STYLE_NO_WHITESPACE),
                 "CTL_EDIT_STYLE_NO_WHITESPACE");
}

TEST_F(CtlEditTest, ATabStopEvenWithoutTheStyle) {
    const FrameId edit = Edit();
    EXPECT_TRUE(FrameTestStyles(edit, CTL_STYLE_TAB_STOP));
}

}  // namespace
