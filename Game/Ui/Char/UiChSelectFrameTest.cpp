// The select screen's frames against a fake account: the cards in the
// saved order, a sort change, a delete confirmed by typing the name in
// other letter cases, a rename through play status 107, a paid rename with
// its confirmation, and Play through the character choice.
#include "Game/Ui/Char/UiChSelect.h"

#include "Base/Os/OsInput.h"
#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/Str.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlDropList.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Dialog/DlgMsg.h"
#include "Engine/Frame/FrameSys.h"
#include "Game/Ui/Account/ActCtlPromo.h"
#include "Game/Ui/Account/ActLoginTestUtil.h"
#include "Game/Ui/Char/UiChDelete.h"
#include "Game/Ui/Char/UiChInfoFrame.h"
#include "Game/Ui/Char/UiChRename.h"
#include "Game/Ui/Char/UiChSelectTestUtil.h"
#include "Game/Ui/Char/UiChSelector.h"
#include "Game/Ui/Char/UiChShellHost.h"
#include "Game/Ui/Char/UiChStrip.h"
#include "Game/Ui/UiMsg.h"
#include "Game/Ui/UiNameCreator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

using Lines = std::vector<std::string>;

// SceneProc is a plain function with no fixture pointer, so its log lives at file level. SetUp
// clears it, and Parent() empties it on reading, so a check sees only the lines added since the
// last read.
Lines s_parentLog;
// When set, the screen is destroyed from inside its own play notification. This covers the case
// where the frame is gone before the call that sent the notification returns.
bool s_destroyOnPlay;

// The pre-game scene's stand-in: logs what the screen tells it.
int32_t SceneProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == UI_MSG_OPEN_URL && data) {
        s_parentLog.push_back(std::string("open url ") + *static_cast<const char* const*>(data));
        return 1;
    }
    if (hdr.msgId == FRAME_MSG_NOTIFY) {
        const auto& n = *static_cast<const FrameNotifyRec*>(data);
        // The screen is created with child code 1. Anything from another child, or with an id
        // below FRAME_NOTIFY_EX, is accepted but left out of the log.
        if (n.childCode != 1 || n.notifyId < FRAME_NOTIFY_EX)
            return 1;
        // A line is the notification id followed by its parameter as text, e.g. "notify 8 Bea".
        // The logic passes addresses of its own locals for some of these (ClickCreate's slot,
        // Enter's record), so the text is made here and no pointer is kept.
        std::string line = "notify " + std::to_string(n.notifyId);
        switch (n.notifyId) {
            case CHSELECT_NOTIFY_MODEL: {
                // A null summary stands for an empty slot and is logged as "-".
                const auto* model = reinterpret_cast<const UiChSelectModel*>(n.param);
                line += " " + (model->summary ? UiChNarrow(model->summary->name) : "-");
                break;
            }
            case CHSELECT_NOTIFY_CREATE:
                line += " " + std::to_string(*reinterpret_cast<const uint32_t*>(n.param));
                break;
            case CHSELECT_NOTIFY_STORE:
                for (unsigned i = 0; i < 3; ++i)
                    line += " " + std::to_string(reinterpret_cast<const uint32_t*>(n.param)[i]);
                break;
            case CHSELECT_NOTIFY_DELETED:
            case CHSELECT_NOTIFY_SELECTED:
                // Select sends null when no character is chosen. The empty account test expects
                // that as "(none)".
                line += " " + UiChNarrow(reinterpret_cast<const char16_t*>(n.param));
                break;
            case CHSELECT_NOTIFY_RENAMED: {
                const auto* r = reinterpret_cast<const UiChRenameRecord*>(n.param);
                line += " " + UiChNarrow(r->oldName) + ">" + UiChNarrow(r->newName);
                break;
            }
            case CHSELECT_NOTIFY_PLAY: {
                const auto* r = reinterpret_cast<const UiChPlayRecord*>(n.param);
                line += " " + UiChNarrow(r->name) + " status " + std::to_string(r->friendStatus);
                // The text has already been taken from the record, so nothing is read from it once
                // the screen has been destroyed.
                if (s_destroyOnPlay)
                    FrameDestroy(n.childFrameId);
                break;
            }
            // Ids without a case are logged bare, e.g. "notify 10" for the list notification.
            default:
                break;
        }
        s_parentLog.push_back(line);
        return 1;
    }
    return FrameCallBase(hdr, data, out);
}

// The account's half of the rename dialogs.
class FakeRenameShell : public UiChRenameHost {
public:
    void RequestRename(const char16_t oldName[], const char16_t newName[], bool paid) override {
        // Rename requests go into the fake host's log, so Take() returns them together with the
        // delete and choose requests in the order they were made.
        log->push_back(std::string(paid ? "request paid rename " : "request rename ") + UiChNarrow(oldName) +
                       ">" + UiChNarrow(newName));
    }
    // True tells the caller that its frame still exists.
    bool Notify(uint32_t, const void*) override { return true; }
    void OpenWait() override {}
    void CloseWait() override {}
    void OpenConfirm() override {}
    void ShowError(uint32_t, uint32_t) override {}
    void SetEnabled(bool) override {}
    uint32_t GetRenamesBought() override { return host->renamesBought; }
    uint32_t GetRenamesUsed() override { return host->renamesUsed; }
    // The count is kept in the fake host, which lets the paid rename test see both the spent
    // rename and the button that hides because of it.
    void AddRenameUsed() override { ++host->renamesUsed; }
    void Close() override {}
    // Both pointers are borrowed from the fixture and must be set before the shell is registered,
    // since the methods use them unchecked.
    UiChFakeHost* host = nullptr;
    Lines* log = nullptr;
};

class UiChSelectFrameTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        s_parentLog.clear();
        s_destroyOnPlay = false;
        // Both shells are registered before a test can open the screen, because the screen reads
        // the account as soon as it is created.
        UiChShellSet(&m_host);
        m_renameShell.host = &m_host;
        m_renameShell.log = &m_host.log;
        UiChRenameShellSet(&m_renameShell);
        m_container = MakeParent({0, 0}, {1024, 768});
        m_scene = FrameCreate(m_container, FRAME_STYLE_FILL_PARENT, 0, SceneProc, 0, u"Scene");
        FrameRegisterMsg(m_scene, UI_MSG_OPEN_URL);
    }
    void TearDown() override {
        // The frames go first, while both shells are still registered, so their teardown does not
        // run against a null shell.
        FrameDestroy(m_container);
        UiChShellSet(nullptr);
        UiChRenameShellSet(nullptr);
        CtlTest::TearDown();
    }
    // Kept out of SetUp so that a test can fill the fake account first. The child code 1 used here
    // is the one SceneProc filters on.
    void Open() {
        m_screen = FrameCreate(m_scene, FRAME_STYLE_FILL_PARENT, 1, UiChSelectProc, 0, u"UiCharSelect");
        Pass();
    }
    FrameId Child(uint32_t code) const { return FrameGetChild(m_screen, code); }
    FrameId Strip() const { return FrameGetChild(Child(CHSELECT_CHILD_SELECTOR), CHSELECTOR_CHILD_STRIP); }
    // FrameNotify reaches the handler whatever the button's state, so the asserts keep a test from
    // clicking what a player could not. A failed ASSERT leaves only this helper; the test itself
    // runs on.
    void Click(FrameId button) {
        ASSERT_NE(button, 0u);
        ASSERT_TRUE(FrameIsEnabled(button));
        FrameNotify(button, CTL_BTN_NOTIFY_CLICK, 0, nullptr);
    }
    void ClickCard(uint32_t index) { Click(UiChStripGetCardButton(Strip(), index)); }
    // The change notification is sent by hand after the text is set, so the dialog has judged the
    // new text before the test looks at its accept button.
    void Type(FrameId edit, const char16_t* text) {
        ASSERT_NE(edit, 0u);
        CtlEditSetText(edit, text);
        FrameNotify(edit, CTL_EDIT_NOTIFY_CHANGED, 0, nullptr);
    }
    // Delivers a shell result to the frames as an application event. The record and payload are
    // only borrowed for the broadcast.
    void Post(uint32_t kind, const std::vector<uint8_t>& payload) {
        FrameAppEventRec rec = {kind, 0, uint32_t(payload.size()), payload.data()};
        FrameBroadcastSys(FRAME_MSG_APP_EVENT, &rec, nullptr);
        Pass();
    }
    // Builds a result: a little-endian code, then 40 bytes (20 UTF-16 units) per name. One name
    // gives 44 bytes, the least OnResult accepts for a successful delete; two give 84, with the
    // second at offset 44.
    static std::vector<uint8_t> Payload(uint32_t code, std::initializer_list<const char16_t*> names) {
        std::vector<uint8_t> out(4 + 40 * names.size(), 0);
        BytePutLe32(out.data(), code);
        size_t at = 4;
        for (const char16_t* name : names) {
            // At most 19 units are copied into the zeroed field, so its last unit remains as the
            // terminator.
            for (size_t i = 0; name[i] && i < 19; ++i)
                BytePutLe16(out.data() + at + 2 * i, name[i]);
            at += 40;
        }
        return out;
    }
    // Swapping empties the log, so a call whose result is ignored serves to discard earlier lines.
    Lines Parent() {
        Lines out;
        out.swap(s_parentLog);
        return out;
    }
    // Keeps the text after "notify 8 " (9 characters), so the result is the cards' names in order.
    // It drains the whole log, and other notifications are lost with it.
    Lines Models() {
        Lines out;
        for (const std::string& line : Parent())
            if (line.rfind("notify 8", 0) == 0)
                out.push_back(line.substr(9));
        return out;
    }

    TestDefaultArchive m_archive;
    UiChFakeHost m_host;
    FakeRenameShell m_renameShell;
    // m_screen can name a frame that no longer exists once s_destroyOnPlay has been used. TearDown
    // therefore destroys only the container.
    FrameId m_container = 0, m_scene = 0, m_screen = 0;
};

TEST_F(UiChSelectFrameTest, CardsFollowTheSavedOrderAndTheSortControl) {
    // Only Cal is added as a PvP character, which the PvP order below relies on.
    for (const char16_t* name : {u"Bea", u"Cal", u"Ann Lee"})
        m_host.AddCharacter(name, 0, std::u16string(name) == u"Cal");
    // An account has two slots before extras, so this makes four: three characters and one empty
    // card.
    m_host.extraSlots = 2;
    // Slot bytes (slot + 1) in name order (Ann Lee, Bea, Cal): 3, 1, 2.
    m_host.slotOrder = {char16_t(0x0103), char16_t(0x0002), 0};
    Open();
    // The saved bytes are packed two to a unit, low byte first. 0x0103 puts Ann Lee in slot 2 and
    // Bea in slot 0, 0x0002 puts Cal in slot 1, and the fourth slot is empty.
    EXPECT_EQ(Models(), (Lines{"Bea", "Cal", "Ann Lee", "-"}));
    ASSERT_NE(Strip(), 0u);
    // Index 3 exists and index 4 does not, so there are exactly four cards.
    EXPECT_NE(UiChStripGetCardButton(Strip(), 3), 0u);
    EXPECT_EQ(UiChStripGetCardButton(Strip(), 4), 0u);
    // Nothing is selected: the no-character pair shows, Play is disabled.
    EXPECT_FALSE(FrameIsShown(Child(CHSELECT_CHILD_PLAY)));
    EXPECT_TRUE(FrameIsShown(Child(CHSELECT_CHILD_PLAY_NO_CHAR)));
    EXPECT_FALSE(FrameIsEnabled(Child(CHSELECT_CHILD_PLAY_NO_CHAR)));
    EXPECT_TRUE(FrameIsEnabled(Child(CHSELECT_CHILD_CREATE_NO_CHAR)));  // 3 of 4 slots

    // By name, then PvP first; the choice is saved.
    const FrameId list = FrameGetChild(Child(CHSELECT_CHILD_SORT), 0);
    FrameNotify(list, CTL_DROPLIST_NOTIFY_SELECT, UI_CH_SORT_NAME, nullptr);
    // The empty slot stays last whichever sort is chosen.
    EXPECT_EQ(Models(), (Lines{"Ann Lee", "Bea", "Cal", "-"}));
    FrameNotify(list, CTL_DROPLIST_NOTIFY_SELECT, UI_CH_SORT_PVP, nullptr);
    EXPECT_EQ(Models(), (Lines{"Cal", "Ann Lee", "Bea", "-"}));
    EXPECT_EQ(m_host.sortMode, UI_CH_SORT_PVP);

    // A card chosen shows the info panel and the Play pair.
    ClickCard(1);
    // Index 1 is Ann Lee in the PvP order now shown. The whole log is compared, so a click that
    // sent the selection twice or rebuilt the list would fail here.
    EXPECT_EQ(Parent(), (Lines{"notify 16 Ann Lee"}));
    EXPECT_TRUE(FrameIsShown(Child(CHSELECT_CHILD_PLAY)));
    EXPECT_TRUE(FrameIsEnabled(Child(CHSELECT_CHILD_PLAY)));
    const FrameId info = Child(CHSELECT_CHILD_INFO);
    ASSERT_NE(info, 0u);
    // Starts as neither 0 nor 1, so a panel that ignored the message would be noticed. The slot
    // below starts at -1 for the same reason.
    uint32_t valid = 9;
    FrameSend(info, UI_CH_INFO_MSG_SUMMARY_VALID, nullptr, &valid);
    EXPECT_EQ(valid, 1u);
    int32_t slot = -1;
    FrameSend(m_screen, CHSELECT_MSG_GET_SLOT, nullptr, &slot);
    EXPECT_EQ(slot, 1);
}

TEST_F(UiChSelectFrameTest, DeleteTypedInOtherCasesThenTheLastCharacterGoesToCreation) {
    m_host.AddCharacter(u"Ann Lee");
    Open();
    ClickCard(0);
    Parent();
    Click(Child(CHSELECT_CHILD_DELETE_BUTTON));
    const FrameId dialog = Child(CHSELECT_CHILD_DELETE);
    ASSERT_NE(dialog, 0u);
    EXPECT_FALSE(FrameIsEnabled(Child(CHSELECT_CHILD_PLAY)));  // the screen waits for the dialog
    const FrameId accept = FrameGetChild(dialog, UI_CH_DELETE_ACCEPT);
    // Part of the name is not enough to enable the accept button.
    Type(FrameGetChild(dialog, UI_CH_DELETE_EDIT), u"ann");
    EXPECT_FALSE(FrameIsEnabled(accept));
    // Letter case, spaces at the ends and repeated spaces are all disregarded in the comparison.
    Type(FrameGetChild(dialog, UI_CH_DELETE_EDIT), u"  aNN   lEE ");
    EXPECT_TRUE(FrameIsEnabled(accept));
    Click(accept);
    Pass();
    EXPECT_EQ(Child(CHSELECT_CHILD_DELETE), 0u);
    EXPECT_NE(Child(CHSELECT_CHILD_WAIT_DELETE), 0u);
    EXPECT_FALSE(FrameIsEnabled(Child(CHSELECT_CHILD_PLAY)));  // still waiting for the answer
    // The request carries the character's own spelling, not what was typed.
    EXPECT_EQ(m_host.Take(), (Lines{"request delete Ann Lee"}));

    // The account must change before the result is posted: RemoveDeleted ends in a Rebuild that
    // reads the summaries again, and a character still listed there would come back as a card.
    m_host.characters.clear();
    Post(CHSELECT_RESULT_DELETE, Payload(0, {u"Ann Lee"}));
    EXPECT_EQ(Child(CHSELECT_CHILD_WAIT_DELETE), 0u);
    const Lines parent = Parent();
    // More lines follow the two checked, because the rebuild after the creation notification
    // reports the list, its cards and the selection again.
    ASSERT_GE(parent.size(), 2u);
    EXPECT_EQ(parent[0], "notify 11 Ann Lee");
    EXPECT_EQ(parent[1], "notify 9 0");
    EXPECT_TRUE(FrameIsEnabled(Child(CHSELECT_CHILD_CREATE_NO_CHAR)));
}

TEST_F(UiChSelectFrameTest, CancelledDeleteRequestsNothing) {
    m_host.AddCharacter(u"Ann Lee");
    Open();
    ClickCard(0);
    Click(Child(CHSELECT_CHILD_DELETE_BUTTON));
    Click(FrameGetChild(Child(CHSELECT_CHILD_DELETE), UI_CH_DELETE_CANCEL));
    Pass();
    EXPECT_EQ(Child(CHSELECT_CHILD_DELETE), 0u);
    // Cancelling must reach neither the delete request nor the wait dialog, and it gives the
    // screen back its buttons.
    EXPECT_TRUE(m_host.Take().empty());
    EXPECT_TRUE(FrameIsEnabled(Child(CHSELECT_CHILD_PLAY)));
}

TEST_F(UiChSelectFrameTest, PlayStatus107RenamesFirstThenPlaysThroughTheChoice) {
    // The second argument becomes the summary's value, which ClickPlay examines before it tries to
    // enter.
    m_host.AddCharacter(u"Old Name", CHSELECT_PLAY_STATUS_RENAME);
    Open();
    ClickCard(0);
    Parent();
    Click(Child(CHSELECT_CHILD_PLAY));
    const FrameId dialog = Child(CHSELECT_CHILD_RENAME);
    ASSERT_NE(dialog, 0u);
    const FrameId accept = FrameGetChild(dialog, UI_CH_RENAME_ACCEPT);
    // The name creator's edit box.
    const FrameId entry =
        FrameGetChild(FrameGetChild(dialog, UI_CH_RENAME_FIELD_4), UI_NAME_CREATOR_CODE_EDIT);
    // A name that differs only in letter case counts as the same one, so it cannot be accepted.
    Type(entry, u"old name");  // the same name
    EXPECT_FALSE(FrameIsEnabled(accept));
    Type(entry, u"new name");
    EXPECT_TRUE(FrameIsEnabled(accept));
    Click(accept);
    // The typed "new name" is requested as "New Name", with the capitals supplied on the way.
    EXPECT_EQ(m_host.Take(), (Lines{"request rename Old Name>New Name"}));
    EXPECT_NE(FrameGetChild(dialog, UI_CH_RENAME_WAIT), 0u);

    // The server accepts (new name first in the record).
    m_host.characters[0].value = 0;
    StrCopy(m_host.characters[0].name, u"New Name", 20);
    Post(CHRENAME_RESULT_FORCED, Payload(0, {u"New Name", u"Old Name"}));
    EXPECT_EQ(Child(CHSELECT_CHILD_RENAME), 0u);
    // The payload has the new name first, the notification the old one. It is the only line, since
    // a rename changes the card in place and does not rebuild the list.
    EXPECT_EQ(Parent(), (Lines{"notify 14 Old Name>New Name"}));
    EXPECT_STREQ(UiChNarrow(UiChSelectGetLogic(m_screen)->SelectedName()).c_str(), "New Name");

    // Play: the character is not the shell's current one, so it is chosen
    // first; the answer enters with the status list's first entry.
    Click(Child(CHSELECT_CHILD_PLAY));
    EXPECT_EQ(m_host.Take(), (Lines{"request choose New Name"}));
    EXPECT_NE(Child(CHSELECT_CHILD_WAIT_PLAY), 0u);
    // Must be set before the post, because the answer runs through Enter to the play notification
    // within that call.
    s_destroyOnPlay = true;
    // A choose result needs only its 4-byte code.
    Post(CHSELECT_RESULT_CHOOSE, Payload(0, {}));
    EXPECT_EQ(Parent(), (Lines{"notify 15 New Name status 1"}));
}

TEST_F(UiChSelectFrameTest, PaidRenameAsksTheOldNameAndConfirms) {
    m_host.AddCharacter(u"Ann Lee");
    // With a current character set, Rebuild selects it on opening and no card has to be clicked.
    m_host.current = u"Ann Lee";
    // One bought and none used: 1 > 0 makes the rename button visible.
    m_host.renamesBought = 1;
    Open();
    EXPECT_EQ(UiChSelectGetLogic(m_screen)->SelectedName(), std::u16string(u"Ann Lee"));  // the current one
    const FrameId renameButton = Child(CHSELECT_CHILD_RENAME_BUTTON);
    EXPECT_TRUE(FrameIsShown(renameButton));
    Click(renameButton);
    const FrameId dialog = Child(CHSELECT_CHILD_PAID_RENAME);
    ASSERT_NE(dialog, 0u);
    const FrameId accept = FrameGetChild(dialog, UI_CH_RENAME_ACCEPT);
    // In the paid dialog field 5 holds the name creator and field 4 the box for the old name. In
    // the forced dialog above, field 4 is the name creator.
    Type(FrameGetChild(FrameGetChild(dialog, UI_CH_RENAME_FIELD_5), UI_NAME_CREATOR_CODE_EDIT), u"Bo Ray");
    EXPECT_FALSE(FrameIsEnabled(accept));  // the old name is not typed yet
    Type(FrameGetChild(dialog, UI_CH_RENAME_FIELD_4), u"ANN  LEE");
    EXPECT_TRUE(FrameIsEnabled(accept));
    Click(accept);
    const FrameId confirm = FrameGetChild(dialog, UI_CH_RENAME_CONFIRM);
    ASSERT_NE(confirm, 0u);
    EXPECT_TRUE(m_host.Take().empty());  // nothing asked before the confirmation
    FrameNotify(confirm, DLG_MSG_NOTIFY_YES, 0, nullptr);
    EXPECT_EQ(m_host.Take(), (Lines{"request paid rename Ann Lee>Bo Ray"}));

    // A refusal keeps the dialog with an error; the count is not spent.
    Post(CHRENAME_RESULT_PAID, Payload(9, {}));
    // Any code but 0 refuses the rename. The dialog stays for another try, and AddRenameUsed must
    // not have been called.
    EXPECT_NE(Child(CHSELECT_CHILD_PAID_RENAME), 0u);
    EXPECT_EQ(m_host.renamesUsed, 0u);
    // Confirming again repeats the request. Its log line is thrown away so that the final check of
    // the host's log starts empty.
    FrameNotify(confirm, DLG_MSG_NOTIFY_YES, 0, nullptr);
    m_host.Take();
    // The account has to show the new name as both summary and current character before the
    // success arrives. Otherwise the Play below would ask for a character choice first.
    StrCopy(m_host.characters[0].name, u"Bo Ray", 20);
    m_host.current = u"Bo Ray";
    Post(CHRENAME_RESULT_PAID, Payload(0, {u"Bo Ray", u"Ann Lee"}));
    EXPECT_EQ(Child(CHSELECT_CHILD_PAID_RENAME), 0u);
    // Now one is bought and one used, and 1 > 1 is false, so the button hides.
    EXPECT_EQ(m_host.renamesUsed, 1u);
    EXPECT_FALSE(FrameIsShown(renameButton));  // no renames left

    // The current character plays at once, without a choice.
    s_destroyOnPlay = true;
    // Discards the rename notification, leaving only what Play sends.
    Parent();
    Click(Child(CHSELECT_CHILD_PLAY));
    // The selected name equals the current one, so ClickPlay calls Enter directly and no choose
    // request is logged.
    EXPECT_EQ(Parent(), (Lines{"notify 15 Bo Ray status 1"}));
    EXPECT_TRUE(m_host.Take().empty());
}

TEST_F(UiChSelectFrameTest, KeysWorkTheButtonsOnlyWhileTheyCouldBeClicked) {
    m_host.AddCharacter(u"Ann Lee");
    m_host.AddCharacter(u"Bea");
    // Three slots for two characters leave one free, without which Insert would have nothing to
    // create in.
    m_host.extraSlots = 1;
    Open();
    // Nothing chosen: Delete and F2 do nothing; F3 steps the order once.
    Key(m_screen, KEY_DELETE);
    Key(m_screen, KEY_F1 + 1);
    EXPECT_EQ(Child(CHSELECT_CHILD_DELETE), 0u);
    EXPECT_EQ(Child(CHSELECT_CHILD_PAID_RENAME), 0u);
    Parent();
    Key(m_screen, KEY_F1 + 2);
    const Lines parent = Parent();
    // A single list notification means a single rebuild. The count compares whole strings, so
    // "notify 16" lines are not included.
    EXPECT_EQ(std::count(parent.begin(), parent.end(), "notify 10"), 1);
    EXPECT_EQ(m_host.sortMode, UI_CH_SORT_NAME);
    ClickCard(1);
    Key(m_screen, KEY_DELETE);
    ASSERT_NE(Child(CHSELECT_CHILD_DELETE), 0u);
    // The dialog holds the screen: Insert creates nothing meanwhile.
    Parent();
    Key(m_screen, KEY_INSERT);
    EXPECT_TRUE(Parent().empty());
    Click(FrameGetChild(Child(CHSELECT_CHILD_DELETE), UI_CH_DELETE_CANCEL));
    Key(m_screen, KEY_INSERT);
    // The slot reported is that of the selected card, index 1, even though that card is occupied.
    EXPECT_EQ(Parent(), (Lines{"notify 9 1"}));
}

TEST_F(UiChSelectFrameTest, AnEmptyAccountGoesToCreationAndBoughtSlotsAppend) {
    Open();
    // Rebuild sends the list, two empty cards and the empty selection. Only then does Create see a
    // count of 0 and ask for creation in slot 0.
    EXPECT_EQ(Parent(), (Lines{"notify 10", "notify 8 -", "notify 8 -", "notify 16 (none)", "notify 9 0"}));
    m_host.extraSlots = 2;
    Post(CHSELECT_RESULT_SLOTS_BOUGHT, Payload(0, {}));
    // Going from two slots to four announces just the two new cards. There is no "notify 10", as
    // the existing cards are not rebuilt.
    EXPECT_EQ(Parent(), (Lines{"notify 8 -", "notify 8 -"}));
    EXPECT_NE(UiChStripGetCardButton(Strip(), 3), 0u);
}

}  // namespace

namespace {

// The store's promotion bits make the "Purchase" panel (once) with them;
// its click opens the in-game store on the promotion page with the bits.
TEST_F(UiChSelectFrameTest, PromotionBitsShowThePurchasePanel) {
    ActFakeShell account;  // no rights: the offer without a body text until the bits come
    m_host.AddCharacter(u"Ann");
    Open();
    // Create asks for the bits once, and the panel waits for the answer.
    EXPECT_EQ(m_host.promotionRequests, 1u);
    EXPECT_EQ(Child(CHSELECT_CHILD_PURCHASE), 0u);
    Parent();
    // The second result must update the panel made by the first.
    for (uint32_t bits : {0x4u, 0x804u}) {
        // The code, 0 here, fills the first 4 bytes and the bits follow at offset 4.
        std::vector<uint8_t> payload(8, 0);
        BytePutLe32(payload.data() + 4, bits);
        Post(CHSELECT_RESULT_PROMOTION, payload);
        const FrameId panel = Child(CHSELECT_CHILD_PURCHASE);
        ASSERT_NE(panel, 0u);
        EXPECT_TRUE(FrameHasClass(panel, ActCtlPromoProc));
        ActCtlPromoState state{};
        FrameSend(panel, ACT_CTL_PROMO_MSG_GET_STATE, nullptr, &state);
        EXPECT_EQ(state.bits, bits);
    }
    // Walks all the children by class, because a lookup by code could not reveal a second panel.
    std::vector<FrameId> panels;
    for (FrameId child = FrameGetRelative(m_screen, FRAME_REL_FIRST_CHILD, 0); child;
         child = FrameGetRelative(m_screen, FRAME_REL_NEXT_CHILD, child))
        if (FrameHasClass(child, ActCtlPromoProc))
            panels.push_back(child);
    EXPECT_EQ(panels.size(), 1u);
    FrameNotify(Child(CHSELECT_CHILD_PURCHASE), CTL_BTN_NOTIFY_CLICK, 0, nullptr);
    const Lines lines = Parent();
    ASSERT_EQ(lines.size(), 1u);
    // The last bits posted are sent on: 0x804 is 2048 + 4 = 2052.
    EXPECT_EQ(lines[0], "notify 13 0 2052 1");
}

}  // namespace
