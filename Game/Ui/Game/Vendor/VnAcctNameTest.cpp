// The account name page over a fake character client: the names it lists
// and in what order, the current name's mark, the typed confirmation, the
// request and its replies.
#include "Game/Ui/Game/Vendor/VnPages.h"

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Game/Char/CharRelay.h"
#include "Game/Ui/Game/Vendor/VnFrame.h"
#include "Game/Ui/Game/Vendor/VnTestUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the page's procedure in a real frame tree, with m_world standing in for the character data
// and recording the requests and chat lines it is given. SetUp builds a parent and a host; a test
// then fills in m_world, calls MakePage, and drives the page by choosing, typing and clicking
// through the helpers, which all work on m_page. Replies are played by broadcasting transaction
// messages. HostProc stores the page's notifications in s_pageNotes, which is shared by the whole
// file because a frame procedure is a plain function without access to the fixture.
std::vector<uint32_t> s_pageNotes;

// Stands where the window would: keeps what its page tells it.
int32_t HostProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_NOTIFY && data) {
        const uint32_t id = static_cast<const FrameNotifyRec*>(data)->notifyId;
        // Creation and destruction notices are dropped, so a test can compare s_pageNotes with an
        // exact list of what the page itself reported.
        if (id != FRAME_NOTIFY_CREATE && id != FRAME_NOTIFY_DESTROY)
            s_pageNotes.push_back(id);
    }
    return FrameCallBase(hdr, data, out);
}

class VnAcctNameTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        // The vector outlives each fixture, so notes from one test would otherwise show up in the
        // next.
        s_pageNotes.clear();
        m_texts = std::make_unique<CtlTestTexts>();
        m_parent = MakeParent({0, 0}, {560, 540});
        m_host = Make(m_parent, HostProc, 0, 1, {0, 0}, {560, 540});
        // The names are out of alphabetical order and the third is flagged false, so a page that
        // failed to sort or to filter would not match the expected list.
        m_world.characters = {{true, u"Wren Ashdown"}, {true, u"Bram Thistle"}, {false, u"Aaron Hidden"},
                              {true, u"Tam Oakhollow"}};
    }
    // The frames go first, while the texts and the base fixture they were built on still exist.
    void TearDown() override {
        if (m_parent && FrameIsValid(m_parent))
            FrameDestroy(m_parent);
        m_texts.reset();
        CtlTest::TearDown();
    }
    FrameId MakePage() {
        // The service is a local passed by address, so the page can read it only while FrameCreate
        // runs.
        const VendorService service{CHAR_TRANSACTION_ACCOUNT_NAME, 77, 0, 1, 1.0f, 0, nullptr};
        m_page = FrameCreate(m_host, 0, 0, VnAcctNameSetProc, reinterpret_cast<uintptr_t>(&service), nullptr);
        return m_page;
    }
    FrameId List() const { return VnAcctNameSetGetList(m_page); }
    FrameId SetButton() const { return FrameGetChild(m_page, VN_ACCT_NAME_CODE_SET); }
    FrameId Dialog() const { return FrameGetChild(m_page, VN_ACCT_NAME_CODE_CONFIRM); }
    // The names in list order.
    std::vector<std::u16string> Names() const {
        std::vector<std::u16string> names;
        uint32_t code = 0;
        // The variable code is both input and output: each step asks for the item after the last
        // code and overwrites it with the next one. The walk ends when no frame comes back.
        for (FrameId item = CtlFrameListGetRelativeItem(List(), CTL_FRAMELIST_FIRST, 0, nullptr, &code); item;
             item = CtlFrameListGetRelativeItem(List(), CTL_FRAMELIST_AFTER, code, nullptr, &code)) {
            std::u16string name;
            FrameSend(item, VN_ACCT_ENTRY_MSG_GET_NAME, nullptr, &name);
            names.push_back(name);
        }
        return names;
    }
    // Finds an item's code by asking each entry for its name, so the tests need not know how the
    // page numbers its entries. A missing name is recorded as a failure but the test runs on with
    // code 0.
    uint32_t CodeOf(const std::u16string& wanted) const {
        uint32_t code = 0;
        for (FrameId item = CtlFrameListGetRelativeItem(List(), CTL_FRAMELIST_FIRST, 0, nullptr, &code); item;
             item = CtlFrameListGetRelativeItem(List(), CTL_FRAMELIST_AFTER, code, nullptr, &code)) {
            std::u16string name;
            FrameSend(item, VN_ACCT_ENTRY_MSG_GET_NAME, nullptr, &name);
            if (name == wanted)
                return code;
        }
        ADD_FAILURE() << "not listed";
        return 0;
    }
    void Choose(const std::u16string& name) { CtlFrameListSelectItem(List(), CodeOf(name)); }
    // The change notice is sent by hand after the text is set, so the dialog checks the new text
    // as it would after typing.
    void Type(const std::u16string& text) {
        const FrameId edit = FrameGetChild(Dialog(), VN_ACCT_CONFIRM_CODE_EDIT);
        CtlEditSetText(edit, text.c_str());
        FrameNotify(edit, CTL_EDIT_NOTIFY_CHANGED, 0, nullptr);
    }
    FrameId ConfirmButton() const { return FrameGetChild(Dialog(), VN_ACCT_CONFIRM_CODE_OK); }
    // Takes a name through the whole path: select, press set, type the name, confirm. The ASSERT
    // leaves only this helper when no dialog opens; the calling test carries on.
    void Issue(const std::u16string& name) {
        Choose(name);
        FrameSend(SetButton(), CTL_BTN_MSG_CLICK, nullptr, nullptr);
        ASSERT_TRUE(Dialog());
        Type(name);
        FrameSend(ConfirmButton(), CTL_BTN_MSG_CLICK, nullptr, nullptr);
    }

    VnFakeWorld m_world;
    std::unique_ptr<CtlTestTexts> m_texts;
    FrameId m_parent = 0, m_host = 0, m_page = 0;
};

// Three visible characters plus the own name cut from "Cora Fenwright [Lantern Guild]" to "Cora
// Fenwright" make four entries.
TEST_F(VnAcctNameTest, NamesAreSortedTheOwnTrimmedAndAddedOnceAndHiddenOnesLeftOut) {
    m_world.ownName = u"Cora Fenwright [Lantern Guild]";
    MakePage();
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Bram Thistle", u"Cora Fenwright", u"Tam Oakhollow",
                                                    u"Wren Ashdown"}));
    uint32_t selected = 0;
    ASSERT_TRUE(CtlFrameListGetSelection(List(), &selected));
    EXPECT_EQ(selected, CodeOf(u"Bram Thistle")) << "the first in order";
    EXPECT_TRUE(FrameIsEnabled(SetButton())) << "no account name yet";

    m_world.ownName = u"Tam Oakhollow";
    // The old page is destroyed before the next is made, since both are created under m_host with
    // child code 0.
    FrameDestroy(m_page);
    MakePage();
    // The own name now equals a visible character, so the count stays at three instead of growing
    // to four.
    EXPECT_EQ(Names().size(), 3u) << "the own name is among the characters";
}

// The mark is a child frame of the entry: the current name's entry has it, and another entry has
// no such child at all.
TEST_F(VnAcctNameTest, TheCurrentNameIsMarkedAndCannotBeChosenAgain) {
    m_world.accountName = u"Tam Oakhollow";
    MakePage();
    const FrameId current = CtlFrameListGetItemFrameId(List(), CodeOf(u"Tam Oakhollow"));
    EXPECT_EQ(CtlTextGetCodedText(FrameGetChild(current, VN_ACCT_ENTRY_CODE_CURRENT)),
              std::u16string(TextEncodeId(63278)));
    EXPECT_FALSE(FrameGetChild(CtlFrameListGetItemFrameId(List(), CodeOf(u"Wren Ashdown")), VN_ACCT_ENTRY_CODE_CURRENT));
    Choose(u"Tam Oakhollow");
    EXPECT_FALSE(FrameIsEnabled(SetButton()));
    Choose(u"Wren Ashdown");
    EXPECT_TRUE(FrameIsEnabled(SetButton()));
}

TEST_F(VnAcctNameTest, OnlyTheNameTypedExactlyConfirms) {
    m_world.characters.push_back({true, u"Ivo MacTavern"});
    MakePage();
    // A capital inside a word is typed as it is.
    Choose(u"Ivo MacTavern");
    FrameSend(SetButton(), CTL_BTN_MSG_CLICK, nullptr, nullptr);
    ASSERT_TRUE(Dialog());
    Type(u"Ivo MacTavern");
    EXPECT_TRUE(FrameIsEnabled(ConfirmButton()));
    // Cancelling closes this dialog, so the next press of the set button starts a new confirmation
    // for the other name.
    FrameSend(FrameGetChild(Dialog(), VN_ACCT_CONFIRM_CODE_CANCEL), CTL_BTN_MSG_CLICK, nullptr, nullptr);

    Choose(u"Wren Ashdown");
    FrameSend(SetButton(), CTL_BTN_MSG_CLICK, nullptr, nullptr);
    ASSERT_TRUE(Dialog());
    EXPECT_FALSE(FrameIsEnabled(SetButton())) << "confirming";
    struct Case {
        const char16_t* typed;
        bool confirms;
    };
    // The cases cover empty text, wrong case both ways and a name one letter short. The exact name
    // comes last, so the button has to change from disabled to enabled.
    const Case cases[] = {
        {u"", false},           {u"wren ashdown", false}, {u"WREN ASHDOWN", false},
        {u"Wren Ashdow", false}, {u"Wren Ashdown", true},
    };
    for (const Case& c : cases) {
        Type(c.typed);
        // The difference of addresses is the index of the case, printed when it fails; it works
        // because c is a reference into the array.
        EXPECT_EQ(FrameIsEnabled(ConfirmButton()), c.confirms) << (&c - cases);
    }
    // Cancelling sends nothing and lets the player choose again.
    FrameSend(FrameGetChild(Dialog(), VN_ACCT_CONFIRM_CODE_CANCEL), CTL_BTN_MSG_CLICK, nullptr, nullptr);
    EXPECT_FALSE(Dialog());
    EXPECT_TRUE(m_world.nameRequests.empty());
    EXPECT_TRUE(FrameIsEnabled(SetButton()));
}

TEST_F(VnAcctNameTest, ARefusalShowsItsBoxAndSuccessSaysSoInTheChatAndCloses) {
    MakePage();
    Issue(u"Bram Thistle");
    EXPECT_FALSE(Dialog());
    EXPECT_EQ(m_world.nameRequests, (std::vector<std::u16string>{u"Bram Thistle"}));
    EXPECT_FALSE(FrameIsEnabled(SetButton())) << "issued";

    // A failure of another transaction kind must not open this page's box, even while a request is
    // out.
    CharMsgKindValue other{CHAR_TRANSACTION_SELL, 2};
    FrameBroadcast(UI_MSG_TRANSACTION_FAILED, &other, nullptr);
    EXPECT_FALSE(FrameGetChild(m_page, VN_ACCT_NAME_CODE_BOX));
    CharMsgKindValue refused{CHAR_TRANSACTION_ACCOUNT_NAME, 2};
    FrameBroadcast(UI_MSG_TRANSACTION_FAILED, &refused, nullptr);
    const FrameId box = FrameGetChild(m_page, VN_ACCT_NAME_CODE_BOX);
    ASSERT_TRUE(box);
    EXPECT_EQ(VnTransactErrorText(CHAR_TRANSACTION_ACCOUNT_NAME, 2), 58770u);
    EXPECT_TRUE(FrameIsEnabled(SetButton())) << "choosing again";
    // The refusal has already ended the request, so this success finds nothing waiting and must
    // leave the chat empty.
    CharMsgByte done{CHAR_TRANSACTION_ACCOUNT_NAME};
    FrameBroadcast(UI_MSG_TRANSACTION_DONE, &done, nullptr);
    EXPECT_TRUE(m_world.chat.empty()) << "nothing was out";

    Issue(u"Wren Ashdown");
    FrameBroadcast(UI_MSG_TRANSACTION_DONE, &done, nullptr);
    ASSERT_EQ(m_world.chat.size(), 1u);
    EXPECT_EQ(m_world.chat[0].first, 10u);
    EXPECT_EQ(m_world.chat[0].second,
              std::u16string(TextEncode(58769, {TextParam::Str(TEXT_PARAM_LITERAL1, u"Wren Ashdown")})));
    // The exact match also shows that neither the refusal nor the stray success made the page
    // notify its host earlier.
    EXPECT_EQ(s_pageNotes, (std::vector<uint32_t>{7})) << "the window closes";
}

}  // namespace
