// The selector's cards, its info panel's answers and the game message box,
// each on its own.
#include "Game/Ui/Char/UiChSelector.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/Str.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Dialog/DlgMsg.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Char/UiChInfo.h"
#include "Game/Ui/Char/UiChInfoFrame.h"
#include "Game/Ui/Char/UiChSelectLogic.h"
#include "Game/Ui/Char/UiChSelectTestUtil.h"
#include "Game/Ui/Char/UiChShellHost.h"
#include "Game/Ui/Char/UiChStrip.h"
#include "Game/Ui/Char/UiMsgBox.h"
#include "Game/Ui/Controls/UiCtlBtn.h"

#include <gtest/gtest.h>

namespace {

// Drives the selector, the info panel and the message box as frames under a 1024 x 600 parent,
// with a fake host in place of the shell. The tests send messages or button notifications and
// check the answers that come back. Selector choices travel as notifications from the selector to
// ScreenProc, which appends them as text to the list shared here. MakeSelector empties that list,
// so a test sees only the choices made since its own selector was created.
std::vector<std::string> s_choices;

// The select screen's stand-in: logs the selector's choices.
int32_t ScreenProc(const FrameMsgHdr& hdr, void* data, void* out) {
    // Notifications end here with 1 and never reach the base class; other messages do. An entry
    // reads name, activated, index, as in "Cyd 1 2".
    if (hdr.msgId == FRAME_MSG_NOTIFY) {
        const auto& n = *static_cast<const FrameNotifyRec*>(data);
        if (n.notifyId == CHSELECTOR_NOTIFY_CHOICE && n.param) {
            const auto& c = *reinterpret_cast<const UiChSelectorChoice*>(n.param);
            s_choices.push_back(UiChNarrow(c.name) + " " + std::to_string(c.activated) + " " +
                                std::to_string(c.index));
        }
        return 1;
    }
    return FrameCallBase(hdr, data, out);
}

class UiChSelectorTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        // The shell gets the address of a member, so the host is set before any frame exists and
        // is unset only after the parent frame is destroyed.
        UiChShellSet(&m_host);
        m_parent = MakeParent({0, 0}, {1024, 600});
    }
    void TearDown() override {
        FrameDestroy(m_parent);
        UiChShellSet(nullptr);
        CtlTest::TearDown();
    }
    // Puts the selector under a ScreenProc frame so that its choices are logged. A null name adds
    // an empty slot, and no card gets a figure.
    FrameId MakeSelector(std::initializer_list<const char16_t*> names) {
        s_choices.clear();
        const FrameId screen = FrameCreate(m_parent, FRAME_STYLE_FILL_PARENT, 1, ScreenProc, 0, nullptr);
        const FrameId selector =
            FrameCreate(screen, FRAME_STYLE_FILL_PARENT, 21, UiChSelectorProc, 0, nullptr);
        for (const char16_t* name : names) {
            NetCharacterSummary summary{};
            if (name)
                StrCopy(summary.name, name, UI_CH_NAME_CHARS);
            // The summary lives for this pass of the loop only, so the selector can't lean on the
            // pointer after the send returns.
            UiChSelectorAdd add = {name ? &summary : nullptr, nullptr};
            FrameSend(selector, CHSELECTOR_MSG_ADD, &add, nullptr);
        }
        Pass();
        return selector;
    }
    static int32_t Selected(FrameId selector) {
        // 7 is neither -1 nor an index the three cards can have, so a message left unanswered
        // fails the comparison.
        int32_t index = 7;
        FrameSend(selector, CHSELECTOR_MSG_GET_SELECTION, nullptr, &index);
        return index;
    }

    TestDefaultArchive m_archive;
    UiChFakeHost m_host;
    FrameId m_parent = 0;
};

TEST_F(UiChSelectorTest, SelectByNameRemoveAndRename) {
    const FrameId selector = MakeSelector({u"Ann", nullptr, u"Bea"});
    const FrameId strip = FrameGetChild(selector, CHSELECTOR_CHILD_STRIP);
    EXPECT_EQ(Selected(selector), -1);
    FrameSend(selector, CHSELECTOR_MSG_SELECT, const_cast<char16_t*>(u"Bea"), nullptr);
    EXPECT_EQ(Selected(selector), 2);
    // A name no card bears changes nothing; null selects none.
    FrameSend(selector, CHSELECTOR_MSG_SELECT, const_cast<char16_t*>(u"Nobody"), nullptr);
    EXPECT_EQ(Selected(selector), 2);
    FrameSend(selector, CHSELECTOR_MSG_SELECT, nullptr, nullptr);
    EXPECT_EQ(Selected(selector), -1);

    // Removing a card keeps its place, now an empty slot.
    FrameSend(selector, CHSELECTOR_MSG_REMOVE, const_cast<char16_t*>(u"Ann"), nullptr);
    EXPECT_NE(UiChStripGetCardButton(strip, 2), 0u);
    // Nothing is selected at this point, so -1 shows that the removed name no longer matches; a
    // card still bearing it would give 0.
    FrameSend(selector, CHSELECTOR_MSG_SELECT, const_cast<char16_t*>(u"Ann"), nullptr);
    EXPECT_EQ(Selected(selector), -1);

    UiChRenameRecord names{};
    StrCopy(names.oldName, u"Bea", 20);
    StrCopy(names.newName, u"Cyd", 20);
    FrameSend(selector, CHSELECTOR_MSG_RENAME, &names, nullptr);
    FrameSend(selector, CHSELECTOR_MSG_SELECT, const_cast<char16_t*>(u"Cyd"), nullptr);
    EXPECT_EQ(Selected(selector), 2);

    // A card's button tells the screen the card's name; a second click on
    // the selected card activates it.
    TakeNotices();
    // Moves the selection from card 2 to slot 0, so the next click on card 2 counts as a first
    // one, with activated 0.
    FrameNotify(UiChStripGetCardButton(strip, 0), 7, 0, nullptr);  // the emptied slot
    EXPECT_EQ(Selected(selector), 0);
    FrameNotify(UiChStripGetCardButton(strip, 2), 7, 0, nullptr);
    FrameNotify(UiChStripGetCardButton(strip, 2), 7, 0, nullptr);
    EXPECT_EQ(Selected(selector), 2);
    // The exact match also shows that selecting by message, done several times above, logs no
    // choice.
    EXPECT_EQ(s_choices, (std::vector<std::string>{"(none) 0 0", "Cyd 0 2", "Cyd 1 2"}));
}

TEST_F(UiChSelectorTest, InfoPanelAnswersForValidAndInvalidSummaries) {
    m_host.AddCharacter(u"Ann Lee", 0, true);
    NetCharacterSummary broken{};
    StrCopy(broken.name, u"Broken", 20);
    // Only the name and this size are set; the panel is expected to report such a summary as
    // invalid.
    broken.summaryBytes = 3;
    m_host.characters.push_back(broken);
    const FrameId info =
        FrameCreate(m_parent, 0, 14, UiChInfoProc, reinterpret_cast<uintptr_t>(u"Ann Lee"), u"Info");
    Pass();
    // One row per question: the message, then the answers expected for Ann Lee and for Broken.
    struct Query {
        uint32_t msg;
        int32_t valid, invalid;
    };
    const Query kQueries[] = {
        {UI_CH_INFO_MSG_CHAPTER, 1, -1},      {UI_CH_INFO_MSG_IS_PVP, 1, 0},
        {UI_CH_INFO_MSG_PRIMARY, 0, 11},      {UI_CH_INFO_MSG_SECONDARY, 0, 11},
        {UI_CH_INFO_MSG_SUMMARY_VALID, 1, 0},
    };
    for (const Query& q : kQueries) {
        // 99 is in neither answer column, so a question the panel ignores fails.
        int32_t answer = 99;
        FrameSend(info, q.msg, nullptr, &answer);
        EXPECT_EQ(answer, q.valid) << q.msg;
    }
    EXPECT_TRUE(FrameIsShown(FrameGetChild(info, UI_CH_INFO_ROLE)));
    EXPECT_FALSE(FrameIsShown(FrameGetChild(info, UI_CH_INFO_INVALID)));
    // The same panel is switched over, so an answer left from Ann Lee would show up below.
    FrameSend(info, UI_CH_INFO_MSG_SHOW, const_cast<char16_t*>(u"Broken"), nullptr);
    for (const Query& q : kQueries) {
        int32_t answer = 99;
        FrameSend(info, q.msg, nullptr, &answer);
        EXPECT_EQ(answer, q.invalid) << q.msg;
    }
    // For an invalid summary only the name and the invalid line stay visible.
    for (unsigned line = 0; line < UI_CH_INFO_LINES; ++line)
        EXPECT_EQ(FrameIsShown(FrameGetChild(info, line)),
                  line == UI_CH_INFO_INVALID || line == UI_CH_INFO_NAME)
            << line;
}

TEST_F(UiChSelectorTest, MessageBoxButtonsAreGameButtonsAndReportTheirChoice) {
    // 13 is the box's child id and comes back as the code of its notices, which the loop below
    // matches.
    const FrameId box =
        UiMsgBoxCreate(m_parent, 13, DLG_MSG_STYLE_BTN_YES | DLG_MSG_STYLE_BTN_NO, TextEncodeId(1));
    Pass();
    const FrameId yes = FrameGetChild(box, DLG_MSG_CODE_YES);
    ASSERT_NE(yes, 0u);
    EXPECT_TRUE(FrameHasClass(yes, UiCtlBtnProc));
    TakeNotices();
    FrameNotify(yes, 7, 0, nullptr);
    // Looks for the Yes notice among whatever arrived, so other notices don't fail the test.
    bool sawYes = false;
    for (const CtlNotice& n : m_notices)
        sawYes |= n.code == 13 && n.notifyId == DLG_MSG_NOTIFY_YES;
    EXPECT_TRUE(sawYes);
}

}  // namespace
