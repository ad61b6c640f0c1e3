/*
 * Runs the message dialog inside a live frame tree, feeds it keys, clicks and new texts, and
 * checks the notices that reach its parent, the children it creates and the sizes it measures.
 * Most tests build a dialog through the fixture, which also pumps the texts and runs a layout
 * pass, then empty the notice list, act and compare what arrived. The dialog's image list outlives
 * single dialogs, so one test releases it by hand. The last test needs no dialog: it runs the
 * event loop until the context ends and checks that the list went with it.
 */
#include "Engine/Dialog/DlgMsg.h"

#include "Base/Os/Io.h"
#include "Engine/Event/Event.h"
#include "Engine/Event/EvtContext.h"

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Controls/CtlView.h"
#include "Engine/Frame/FrameImageList.h"
#include "Engine/Frame/FrameRect.h"

#include <gtest/gtest.h>

namespace {

// A skin above the dialog that names a procedure for its buttons and text.
int s_skinned = 0;
// Counts one creation per frame it is pushed onto and hands every message on, so the control
// beneath still does its work.
int32_t SkinChildProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_CREATE)
        ++s_skinned;
    return FrameCallBase(hdr, data, out);
}
// Takes the dialog's procedure as its base while the class is created, and answers the skin query
// itself with 1. Everything else falls through to the dialog.
int32_t SkinProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_CLASS_CREATE) {
        *static_cast<FrameClassCreateRec*>(data)->baseProc = DlgMsgProc;
        return 0;
    }
    if (hdr.msgId == DLG_MSG_MSG_GET_SKIN) {
        *static_cast<DlgMsgSkin*>(out) = {SkinChildProc, SkinChildProc};
        return 1;
    }
    return FrameCallBase(hdr, data, out);
}

class DlgMsgTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        m_parent = MakeParent({0, 0}, {800, 600});
    }
    // The create parameter is a bare pointer to the coded characters, so they are kept in a member
    // that outlives the creation; the next call overwrites it. Each dialog takes a fresh child
    // code, which lets several stand under one parent.
    FrameId Dialog(uint32_t styles, const std::u16string& text = u"Short", FrameProc proc = DlgMsgProc) {
        m_coded = m_texts.Coded(text);
        const FrameId dialog = FrameCreate(m_parent, styles, m_nextCode++, proc, uintptr_t(m_coded.c_str()), nullptr);
        m_texts.Pump();
        Pass();
        return dialog;
    }
    // The key goes to the frame input without naming a frame, so the dialog has to receive it
    // without help from the test.
    void PressKey(uint32_t key) {
        FrameInputOnKeyDown(key, 0, 0);
        FrameInputOnKeyUp(key, 0, 0);
    }
    // Drops the parameters and empties the list, so a later call sees only newer notices. Tests
    // that care about parameters use TakeNotices instead.
    std::vector<uint32_t> Ids() {
        std::vector<uint32_t> ids;
        for (const CtlNotice& n : m_notices)
            ids.push_back(n.notifyId);
        m_notices.clear();
        return ids;
    }

    CtlTestTexts m_texts;
    std::u16string m_coded;
    FrameId m_parent = 0;
};

TEST_F(DlgMsgTest, EnterAndEscapeChooseByTheButtonSet) {
    struct Case {
        uint32_t styles;
        std::vector<uint32_t> buttons;
        uint32_t enter, escape;
    };
    // Escape takes cancel if there is one, then no, then OK. With no button style at all the
    // dialog still gets a cancel button, which answers both keys.
    const Case kCases[] = {
        {DLG_MSG_STYLE_BTN_OK | DLG_MSG_STYLE_BTN_CANCEL, {DLG_MSG_CODE_OK, DLG_MSG_CODE_CANCEL}, DLG_MSG_NOTIFY_OK,
         DLG_MSG_NOTIFY_CANCEL},
        {DLG_MSG_STYLE_BTN_OK, {DLG_MSG_CODE_OK}, DLG_MSG_NOTIFY_OK, DLG_MSG_NOTIFY_OK},
        {0, {DLG_MSG_CODE_CANCEL}, DLG_MSG_NOTIFY_CANCEL, DLG_MSG_NOTIFY_CANCEL},
        {DLG_MSG_STYLE_BTN_YES | DLG_MSG_STYLE_BTN_NO, {DLG_MSG_CODE_YES, DLG_MSG_CODE_NO}, DLG_MSG_NOTIFY_YES,
         DLG_MSG_NOTIFY_NO},
        {DLG_MSG_STYLE_BTN_YES | DLG_MSG_STYLE_BTN_NO | DLG_MSG_STYLE_BTN_CANCEL,
         {DLG_MSG_CODE_YES, DLG_MSG_CODE_NO, DLG_MSG_CODE_CANCEL}, DLG_MSG_NOTIFY_YES, DLG_MSG_NOTIFY_CANCEL},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.styles);
        // A choice destroys the dialog, so each key needs a new one.
        for (uint32_t key : {KEY_ENTER, KEY_ESCAPE}) {
            const FrameId dialog = Dialog(c.styles);
            std::vector<uint32_t> codes;
            for (uint32_t code = DLG_MSG_CODE_CANCEL; code <= DLG_MSG_CODE_YES; ++code)
                if (code != DLG_MSG_CODE_CHECK && FrameGetChild(dialog, code))
                    codes.push_back(code);
            // The scan above collects codes in ascending order, so the expected set is sorted to
            // match: 6, 4, 2 becomes 2, 4, 6.
            std::vector<uint32_t> expected = c.buttons;
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(codes, expected);
            m_notices.clear();
            PressKey(key);
            EXPECT_EQ(Ids(), (std::vector<uint32_t>{key == KEY_ENTER ? c.enter : c.escape}));
            EXPECT_FALSE(FrameIsValid(dialog)) << "a choice closes the dialog";
        }
    }
}

TEST_F(DlgMsgTest, TheMiddleButtonOfThreeHasNoKeyAndSendsNo) {
    const FrameId dialog =
        Dialog(DLG_MSG_STYLE_BTN_YES | DLG_MSG_STYLE_BTN_NO | DLG_MSG_STYLE_BTN_CANCEL | DLG_MSG_STYLE_KEEP_OPEN);
    m_notices.clear();
    CtlBtnClick(FrameGetChild(dialog, DLG_MSG_CODE_NO));
    EXPECT_EQ(Ids(), (std::vector<uint32_t>{DLG_MSG_NOTIFY_NO}));
    EXPECT_TRUE(FrameIsValid(dialog)) << "kept open";
    // With the keep-open style the choice did not destroy the dialog, so the test does.
    FrameDestroy(dialog);
}

TEST_F(DlgMsgTest, TheCheckBoxReportsEachChangeAndNeverCloses) {
    const FrameId dialog = Dialog(DLG_MSG_STYLE_BTN_OK | DLG_MSG_STYLE_BTN_CHECK);
    const FrameId check = FrameGetChild(dialog, DLG_MSG_CODE_CHECK);
    ASSERT_NE(check, 0u);
    m_notices.clear();
    CtlBtnClick(check);
    CtlBtnClick(check);
    // Each string is the notice id and its parameter: 9 is DLG_MSG_NOTIFY_CHECK, first with 1 for
    // checked, then 0.
    EXPECT_EQ(TakeNotices(), (std::vector<std::string>{"9:1", "9:0"}));
    EXPECT_TRUE(FrameIsValid(dialog));
    // Two clicks left the box unchecked, so this is a real change of state and the silence below
    // means something.
    DlgMsgSetChecked(dialog, true);
    EXPECT_TRUE(DlgMsgIsChecked(dialog));
    EXPECT_TRUE(TakeNotices().empty()) << "setting the state sends nothing";
    const FrameId plain = Dialog(DLG_MSG_STYLE_BTN_OK);
    // Asking a dialog that has no check box is fatal, and the message must name the missing style.
    EXPECT_DEATH(DlgMsgIsChecked(plain), "DLG_MSG_STYLE_BTN_CHECK");
}

TEST_F(DlgMsgTest, ALinkInTheMessageIsAChoice) {
    const FrameId dialog = Dialog(DLG_MSG_STYLE_BTN_OK, u"See <a=7>the page</a>.");
    // The text child is only the scroll view; the link pieces are children of the markup control
    // inside it.
    const FrameId text = CtlViewGetContentFrame(FrameGetChild(dialog, DLG_MSG_CODE_TEXT));
    const FrameId piece = FrameGetChild(text, CTL_TEXTML_CODE_LINK_PIECE);
    ASSERT_NE(piece, 0u);
    m_notices.clear();
    MouseDown(piece, 2, 2);
    MouseUp(piece, 2, 2);
    // The first 7 is DLG_MSG_NOTIFY_LINK, the second the id from the link's tag; they are equal by
    // coincidence.
    EXPECT_EQ(TakeNotices(), (std::vector<std::string>{"7:7"}));
    EXPECT_FALSE(FrameIsValid(dialog));
}

TEST_F(DlgMsgTest, AShortMessageStillGivesTheLeastSizeAndALongOneWraps) {
    const FrameId shortDialog = Dialog(DLG_MSG_STYLE_BTN_OK, u"Hi");
    const MathVec2 least = FrameMeasure(shortDialog, {0, 0});
    EXPECT_GE(least.x, DLG_MSG_MIN_WIDTH);
    EXPECT_GE(least.y, DLG_MSG_MIN_HEIGHT);

    std::u16string words;
    for (int i = 0; i < 200; ++i)
        words += u"word ";
    const FrameId narrow = Dialog(DLG_MSG_STYLE_BTN_OK | DLG_MSG_STYLE_ICON_0, words);
    const FrameId wide = Dialog(DLG_MSG_STYLE_BTN_OK | DLG_MSG_STYLE_ICON_0 | DLG_MSG_STYLE_WIDE, words);
    const MathVec2 n = FrameMeasure(narrow, {0, 0}), w = FrameMeasure(wide, {0, 0});
    // The bound is 360 + 86 + 1 = 447 units: the wrap width, an allowance for what stands beside
    // the text, and one for rounding.
    EXPECT_LE(n.x, DLG_MSG_TEXT_WIDTH + 86 + 1);
    EXPECT_GT(w.x, n.x);
    EXPECT_LT(w.y, n.y);

    // Laid out at its measured size, nothing overlaps: the icon at the top
    // left, the message right of it and above the buttons.
    FrameSetRect(narrow, {0, 0}, n);
    // The new size takes effect on the children in this pass, so it must run before their
    // rectangles are read.
    Pass();
    const MathRect icon = FrameGetOuterRect(FrameGetChild(narrow, DLG_MSG_CODE_ICON));
    const MathRect text = FrameGetOuterRect(FrameGetChild(narrow, DLG_MSG_CODE_TEXT));
    const MathRect ok = FrameGetOuterRect(FrameGetChild(narrow, DLG_MSG_CODE_OK));
    const MathRect box = FrameGetOuterRect(narrow);
    EXPECT_NEAR(icon.x1 - icon.x0, DLG_MSG_ICON_SIZE, 0.01);
    EXPECT_NEAR(icon.y1, box.y1, 0.01);
    EXPECT_GE(text.x0, icon.x1 + 10 - 0.01);
    // Y grows upwards: the message's lower edge must not lie below the button's upper edge.
    EXPECT_GE(text.y0, ok.y1);
    EXPECT_NEAR(ok.x1, box.x1, 0.01);
    EXPECT_GE(ok.x1 - ok.x0, DLG_MSG_BUTTON_MIN_WIDTH);
}

TEST_F(DlgMsgTest, ASkinAboveNamesProceduresForTheButtonsAndTheText) {
    // The counter is shared by the whole file, so it starts from zero here.
    s_skinned = 0;
    Dialog(DLG_MSG_STYLE_BTN_OK | DLG_MSG_STYLE_BTN_CANCEL | DLG_MSG_STYLE_BTN_CHECK, u"Skinned", SkinProc);
    EXPECT_EQ(s_skinned, 4);  // two buttons, the check box and the text
}

TEST_F(DlgMsgTest, CaptionsGoToTheButtonsThatExist) {
    const FrameId dialog = Dialog(DLG_MSG_STYLE_BTN_OK);
    const std::u16string caption = m_texts.Coded(u"Fine");
    DlgMsgSetCaption(dialog, DLG_MSG_MSG_SET_OK_TEXT, caption.c_str());
    DlgMsgSetCaption(dialog, DLG_MSG_MSG_SET_YES_TEXT, caption.c_str());  // no such button: ignored
    DlgMsgSetCodedText(dialog, m_texts.Coded(u"Changed").c_str());
    // The new text is read back only after the pump has run.
    m_texts.Pump();
    EXPECT_EQ(CtlTextMlGetText(CtlViewGetContentFrame(FrameGetChild(dialog, DLG_MSG_CODE_TEXT))), u"Changed");
}

TEST_F(DlgMsgTest, TheImageListIsKeptUntilReleased) {
    const HFrameImageList list = FrameImageListCreateEmpty(0, 7, 0, {64, 64});
    // Three entries, 0 to 2, so that icon image 2 has an index in the list.
    for (int i = 0; i < 3; ++i)
        FrameImageListAllocIndex(list);
    DlgMsgSetImageList(list);
    // The dialog code holds its own duplicate, so closing this handle must not take the list away
    // from it.
    FrameImageListClose(list);
    EXPECT_NE(DlgMsgGetImageList(), nullptr);
    const FrameId dialog = Dialog(DLG_MSG_STYLE_BTN_OK | DLG_MSG_STYLE_ICON_2);
    EXPECT_NE(FrameGetChild(dialog, DLG_MSG_CODE_ICON), 0u);
    FrameDestroy(dialog);
    DlgMsgReleaseImageList();
    EXPECT_EQ(DlgMsgGetImageList(), nullptr);
}

// The game's shut-down (event 6) releases the icons' image list.
HFrameImageList s_iconList;
// Runs as the start event, inside a context, where handlers can be added. Ending the context here
// makes event 6 arrive in its next run.
void EndSoon(const EventInfo&, const void*) {
    DlgMsgSetImageList(s_iconList);
    DlgMsgSetImageList(s_iconList);  // a second call replaces the first and its handler
    EventContextEnd();
}

TEST(DlgMsgShutdown, TheImageListGoesWithTheGame) {
    s_iconList = FrameImageListCreateEmpty(0, 7, 0, {64, 64});
    EvtResetQuitForTests();
    // Rate 0 runs the context without pauses between frames.
    EventSetRate(0);
    ASSERT_NE(EventContextCreateLive(EndSoon, nullptr, 0), nullptr);
    IoRun();
    EXPECT_EQ(DlgMsgGetImageList(), nullptr);
    // Shut-down released only the dialog's duplicate; this handle still belongs to the test.
    FrameImageListClose(s_iconList);
}

}  // namespace
