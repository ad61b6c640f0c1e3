// The account name page (see VnPages.h): the names of the account's
// characters, sorted, the current account name marked; the chosen name is
// confirmed by typing it again exactly, then asked for. On success the new
// name is reported in the chat and the window closes.
#include "Game/Ui/Game/Vendor/VnPages.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Str.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlEditText.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Controls/CtlView.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharRelay.h"
#include "Game/Chat/ChatLog.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlDlg.h"
#include "Game/Ui/Controls/UiCtlEditBox.h"
#include "Game/Ui/Controls/UiCtlSkins.h"
#include "Game/Ui/Game/Vendor/VnControls.h"
#include "Game/Ui/Game/Vendor/VnFrame.h"
#include "Game/Ui/Game/Vendor/VnItem.h"
#include "Game/Ui/Game/Vendor/VnWorld.h"
#include "Game/Ui/UiError.h"

#include <algorithm>
#include <string>

namespace {

constexpr uint32_t kTextHelp = 58767, kTextSet = 58766, kTextClose = 967, kTextCancel = 24;
constexpr uint32_t kTextConfirm = 58768, kTextDone = 58769, kTextCurrent = 63278;
constexpr uint32_t kColorNormal = 0xFFF0F0F0, kColorSelected = 0xFFFFEAB8;
constexpr uint32_t kNameStyles = 0x20300, kNameLayoutFlags = 64, kCurrentTextStyle = 2;
constexpr uint32_t kListStyles = 0x18000;
// A name's letters, digits and single spaces, typed as they are: the box
// does not capitalise words, which would turn any other case into the
// name's (and make a name with a capital inside a word impossible to type).
constexpr uint32_t kEditStyles = 0x92E300 & ~(CTL_EDIT_STYLE_LOWERCASE | CTL_EDIT_STYLE_UPPERCASE);
constexpr uint32_t kChatChannel = 10;
constexpr float kEntryHeight = 32, kDialogWidth = 300, kDialogHeight = 170, kDialogButtonWidth = 120;

// No bit set means the page is idle. CONFIRMING lasts while the confirmation is open, ISSUED from
// sending the request until its reply; either one keeps the Set button disabled.
enum : uint32_t {
    FLAG_TRANSACTION_CONFIRMING = 1,
    FLAG_TRANSACTION_ISSUED = 2,
};

// Shorter and empty names come back whole. The page compares names in this cut form, so two names
// that differ only past the limit count as the same.
std::u16string Cut(const std::u16string& name) {
    return name.substr(0, VN_ACCT_NAME_CHARS);
}

// Filled on the stack in Add and passed by address, so an entry must copy what it needs while it
// is being created.
struct EntryParam {
    bool current;
    const std::u16string* name;
};

// One name of the list.
class NameEntry : public CtlInstance {
public:
    // The cut form, which is also what VN_ACCT_ENTRY_MSG_GET_NAME hands to sorting, selection and
    // the request.
    std::u16string m_name;

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        const auto* p = reinterpret_cast<const EntryParam*>(param);
        ASSERTMSG(p && p->name, "name");
        m_name = Cut(*p->name);
        const FrameId f = hdr.frameId;
        FrameCreate(f, 0, VN_ACCT_ENTRY_CODE_SELECTION, VnSelectionProc, 0, u"Selection");
        FrameSetLayer(FrameGetChild(f, VN_ACCT_ENTRY_CODE_SELECTION), 0);
        const FrameId name = FrameCreate(f, kNameStyles, VN_ACCT_ENTRY_CODE_NAME, CtlTextProc, 0, u"TxtName");
        CtlTextSetTextFlags(name, kNameLayoutFlags);
        CtlTextSetText(name, m_name.c_str());
        CtlTextSetColor(name, kColorNormal);
        // Only the entry of the current account name gets this second text; the others have no
        // child under that code.
        if (p->current) {
            const FrameId current =
                FrameCreate(f, kNameStyles, VN_ACCT_ENTRY_CODE_CURRENT, CtlTextProc, 0, u"TxtCurrent");
            CtlTextSetTextFlags(current, kNameLayoutFlags);
            FrameSetTextStyle(current, kCurrentTextStyle);
            CtlTextSetCodedText(current, TextEncodeId(kTextCurrent));
        }
        FrameSetMouseFlags(f, FRAME_MOUSE_DEFAULT, 0);
        FrameSetHeight(f, kEntryHeight);
    }
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        layout.AddFrame(VN_ACCT_ENTRY_CODE_NAME, CLayout::PLACE_FILL, CLayout::PLACE_CENTER, true)
            ->SetMargins(8, 0, 8, 0);
        layout.AddFrame(VN_ACCT_ENTRY_CODE_CURRENT, CLayout::PLACE_FAR, CLayout::PLACE_CENTER, true)
            ->SetMargins(8, 0, 8, 0);
        layout.EndGroup();
    }
    // The base class measures first, then the height is overwritten, so a row stays 32 high
    // whatever its texts ask for.
    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        const int32_t result = CtlInstance::OnMeasure(hdr, rec);
        rec->desired[1] = kEntryHeight;
        return result;
    }
    // Handles only button 0 pressed over the row. The entry does not select itself: it notifies
    // its parent, and changes its look when a select or deselect message comes back. A double
    // click is reported in place of a click, not in addition to it.
    int32_t OnMouseDown(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        if (rec && rec->button == 0 && rec->over) {
            FrameNotify(m_frameId,
                        (rec->clickFlags & FRAME_CLICK_DOUBLE) ? VN_ITEM_NOTIFY_DOUBLE_CLICK : VN_ITEM_NOTIFY_CLICK, 0,
                        nullptr);
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }
    int32_t OnMouseOver(const FrameMsgHdr& hdr, uintptr_t over) {
        // The hover state travels as the pointer's value; it is not an address to read from.
        FrameSend(FrameGetChild(m_frameId, VN_ACCT_ENTRY_CODE_SELECTION), VN_SELECTION_MSG_HOVER,
                  reinterpret_cast<void*>(over), nullptr);
        return FrameCallBase(hdr, reinterpret_cast<void*>(over), nullptr);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case CTL_FRAMELIST_ITEM_MSG_DESELECT:
        case CTL_FRAMELIST_ITEM_MSG_SELECT: {
            // Both messages share one path, so the text colour and the selection frame cannot get
            // out of step.
            const bool selected = hdr.msgId == CTL_FRAMELIST_ITEM_MSG_SELECT;
            CtlTextSetColor(FrameGetChild(m_frameId, VN_ACCT_ENTRY_CODE_NAME),
                            selected ? kColorSelected : kColorNormal);
            FrameSend(FrameGetChild(m_frameId, VN_ACCT_ENTRY_CODE_SELECTION), VN_SELECTION_MSG_SELECT,
                      reinterpret_cast<void*>(uintptr_t(selected)), nullptr);
            return 1;
        }
        case VN_ACCT_ENTRY_MSG_GET_NAME:
            // The caller must pass a std::u16string in out; it is assigned, not appended to.
            ASSERTMSG(out, "name");
            *static_cast<std::u16string*>(out) = m_name;
            return 1;
        default:
            return FrameCallBase(hdr, data, out);
        }
    }
};

int32_t NameEntryProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<NameEntry>(hdr, data, out);
}

// A zero frame gives an empty name, which callers take as no choice.
std::u16string EntryName(FrameId entry) {
    std::u16string name;
    if (entry)
        FrameSend(entry, VN_ACCT_ENTRY_MSG_GET_NAME, nullptr, &name);
    return name;
}

// Ascending by name; names equal over the shorter length keep their order.
uint32_t CompareNames(FrameId a, FrameId b) {
    const std::u16string x = EntryName(a), y = EntryName(b);
    // "Anna" against "Annabel" compares four characters and gives 0 in either order, so neither is
    // moved past the other.
    const unsigned chars = unsigned(std::min(x.size(), y.size()));
    // Not a three-way result: 1 says that a belongs after b, 0 covers both less and equal.
    return StrCmp(x.c_str(), y.c_str(), chars) > 0 ? 1 : 0;
}

// The confirmation: the player types the chosen name again.
class ConfirmDialog : public CtlInstance {
public:
    // The text that has to be typed, held as the dialog's own copy.
    std::u16string m_name;

    // The parameter points to a local string of SetClicked, so it is copied before anything else
    // uses it. The button for OK starts disabled because the edit box starts empty; from then on
    // only the box's change notification switches it.
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        const auto* name = reinterpret_cast<const std::u16string*>(param);
        ASSERTMSG(name, "name");
        m_name = Cut(*name);
        const FrameId f = hdr.frameId;
        const FrameId text = FrameCreate(f, 0, VN_ACCT_CONFIRM_CODE_TEXT, CtlTextMlProc, 0, u"TxtConfirm");
        CtlTextMlSetCodedText(text, TextEncode(kTextConfirm, {TextParam::Str(TEXT_PARAM_LITERAL1, m_name.c_str())}));
        const FrameId edit = FrameCreate(f, kEditStyles, VN_ACCT_CONFIRM_CODE_EDIT, UiCtlEditProc, 0, u"EditName");
        // The same limit as in Cut, so the name asked for always fits into the box in full.
        CtlEditSetMaxChars(edit, VN_ACCT_NAME_CHARS);
        const FrameId ok = FrameCreate(f, 0x44300, VN_ACCT_CONFIRM_CODE_OK, UiCtlBtnProc, 0, u"BtnSet");
        CtlBtnSetCodedText(ok, TextEncodeId(kTextSet));
        FrameEnable(ok, false);
        CtlBtnSetCodedText(FrameCreate(f, 0x42300, VN_ACCT_CONFIRM_CODE_CANCEL, UiCtlBtnProc, 0, u"BtnCancel"),
                           TextEncodeId(kTextCancel));
        FrameSetSize(f, {kDialogWidth, kDialogHeight});
        // Focus goes to the edit box, so the player can type without clicking it first.
        FrameSetFocus(edit);
    }
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        layout.AddFrame(VN_ACCT_CONFIRM_CODE_TEXT, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true)
            ->SetMargins(12, 12, 12, 6);
        layout.AddFrame(VN_ACCT_CONFIRM_CODE_EDIT, CLayout::PLACE_FILL, CLayout::PLACE_CENTER, true)
            ->SetMargins(12, 6, 12, 6);
        layout.BeginRow(CLayout::PLACE_CENTER, CLayout::PLACE_FAR, true);
        {
            auto* item = layout.AddFrame(VN_ACCT_CONFIRM_CODE_OK, CLayout::PLACE_NEAR, CLayout::PLACE_CENTER, true);
            // With their margins the two buttons take at least 2 * (120 + 6 + 6) = 264 of the
            // dialog's width of 300.
            item->SetDims({kDialogButtonWidth, 0}, CLayout::DIMS_MIN);
            item->SetMargins(6, 6, 6, 12);
        }
        {
            auto* item = layout.AddFrame(VN_ACCT_CONFIRM_CODE_CANCEL, CLayout::PLACE_NEAR, CLayout::PLACE_CENTER, true);
            item->SetDims({kDialogButtonWidth, 0}, CLayout::DIMS_MIN);
            item->SetMargins(6, 6, 6, 12);
        }
        layout.EndGroup();
        layout.EndGroup();
    }
    // The dialog decides nothing itself and does not close itself: both buttons only notify the
    // page, which destroys the dialog and sends the request.
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        switch (rec->childCode) {
        case VN_ACCT_CONFIRM_CODE_EDIT:
            if (rec->notifyId == CTL_EDIT_NOTIFY_CHANGED) {
                // One character more than the limit leaves room for the terminator, and zero
                // filling keeps the buffer a valid empty string before the text is read.
                char16_t typed[VN_ACCT_NAME_CHARS + 1] = {};
                CtlEditGetText(FrameGetChild(m_frameId, VN_ACCT_CONFIRM_CODE_EDIT), typed, std::size(typed));
                // Exactly the name: another letter case is another name.
                FrameEnable(FrameGetChild(m_frameId, VN_ACCT_CONFIRM_CODE_OK), m_name == typed);
            }
            return 1;
        case VN_ACCT_CONFIRM_CODE_OK:
            if (rec->notifyId == CTL_BTN_NOTIFY_CLICK)
                FrameNotify(m_frameId, VN_ACCT_CONFIRM_NOTIFY_OK, 0, nullptr);
            return 1;
        case VN_ACCT_CONFIRM_CODE_CANCEL:
            if (rec->notifyId == CTL_BTN_NOTIFY_CLICK)
                FrameNotify(m_frameId, VN_ACCT_CONFIRM_NOTIFY_CANCEL, 0, nullptr);
            return 1;
        default:
            return FrameCallBase(hdr, rec, out);
        }
    }
};

int32_t ConfirmDialogProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<ConfirmDialog>(hdr, data, out);
}

// The page moves from idle to confirming to issued and back. SetClicked opens the dialog,
// Confirmed closes it and sends the request, and OnReply ends the transaction: a failure returns
// to idle with the page still open, a success closes it. Update derives the state of the Set
// button from m_flags and the selection, so it has to run after a change to either.
class AcctNamePage : public CtlInstance {
public:
    uint32_t m_flags = 0;
    // In cut form, and empty when the account has no name yet; it is read once, in Fill.
    std::u16string m_current;
    // The name that was sent. It is kept apart from the selection, which can change before the
    // reply arrives, so that the chat message reports the right one.
    std::u16string m_issuedName;

    // The parameter must be a VendorService for the account name; any other service fails the
    // assertion.
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        const auto* service = reinterpret_cast<const VendorService*>(param);
        ASSERTMSG(service && service->service == CHAR_TRANSACTION_ACCOUNT_NAME,
                  "service.service == CHAR_TRANSACTION_ACCOUNT_NAME");
        const FrameId f = hdr.frameId;
        CtlTextSetCodedText(FrameCreate(f, 0x100, VN_ACCT_NAME_CODE_HELP, CtlTextProc, 0, u"TxtHelp"),
                            TextEncodeId(kTextHelp));
        const FrameId view = FrameCreate(f, 0x20000, VN_ACCT_NAME_CODE_LIST, UiCtlViewProc, 0, u"ListNames");
        const FrameId list = CtlViewCreateContent(view, kListStyles, CtlFrameListProc, 0);
        // Selection handling is put on the list before Fill, which already selects an entry.
        FrameSubclass(list, CtlFrameListSelProc, 0);
        CtlBtnSetCodedText(FrameCreate(f, 0x40100, VN_ACCT_NAME_CODE_EXIT, UiCtlBtnProc, 0, u"BtnExit"),
                           TextEncodeId(kTextClose));
        CtlBtnSetCodedText(FrameCreate(f, 0x40100, VN_ACCT_NAME_CODE_SET, UiCtlBtnProc, 0, u"BtnSet"),
                           TextEncodeId(kTextSet));
        // The list has to be filled before Update below, since the button depends on the selected
        // name.
        Fill(list);
        VnPageSubscribeReplies(f);
        FrameApplyForm(f, u"VnAcctNameSet");
        Update();
    }
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        layout.AddFrame(VN_ACCT_NAME_CODE_HELP, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true)
            ->SetMargins(8, 8, 8, 4);
        layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_FAR, true);
        layout.AddFrame(VN_ACCT_NAME_CODE_EXIT, CLayout::PLACE_FAR, CLayout::PLACE_CENTER, true)
            ->SetMargins(4, 4, 8, 4);
        layout.AddFrame(VN_ACCT_NAME_CODE_SET, CLayout::PLACE_FAR, CLayout::PLACE_CENTER, true)
            ->SetMargins(4, 4, 4, 4);
        layout.EndGroup();
        // The list is added last and fills both directions, after the help text has been placed at
        // the near end and the button row at the far end.
        layout.AddFrame(VN_ACCT_NAME_CODE_LIST, CLayout::PLACE_FILL, CLayout::PLACE_FILL, true)
            ->SetMargins(8, 4, 8, 4);
        layout.EndGroup();
    }

    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }
    // The list is the content of a scrolling view and not a direct child of the page, so Child
    // cannot find it.
    FrameId List() const { return VnAcctNameSetGetList(m_frameId); }

    void Add(FrameId list, uint32_t code, const std::u16string& name) {
        // The m_current test keeps an account without a name from marking any entry. Both sides
        // are in cut form, as Fill cuts m_current.
        const EntryParam param{!m_current.empty() && Cut(name) == m_current, &name};
        CtlFrameListAddItem(list, 0, code, NameEntryProc, reinterpret_cast<uintptr_t>(&param));
    }
    // Collects the names in the order the world gives them, adds the player's own if it was not
    // among them, then sorts and selects the first.
    void Fill(FrameId list) {
        const VnWorld& w = VnWorldGet();
        // A null account name is treated as empty.
        m_current = Cut(w.accountName() ? w.accountName() : u"");
        char16_t own[VN_ACCT_NAME_CHARS + 1] = {};
        if (const char16_t* raw = w.ownName())
            ChatCopyName(own, raw, unsigned(std::size(own)));
        bool ownListed = !own[0];  // an unknown own name is not added
        uint32_t code = 0;
        std::u16string name;
        bool ordinary = false;
        // The code counts skipped characters too, so item codes can have gaps: if character 1 of
        // 0, 1 and 2 is not ordinary, the items get codes 0 and 2. The loop ends at the first code
        // the world does not know.
        for (; w.characterName(code, &ordinary, &name); ++code) {
            if (!ordinary || name.empty())
                continue;
            Add(list, code, name);
            ownListed = ownListed || Cut(name) == own;
        }
        // Here code is one past the last character, 3 in a list of 0 to 2, so it cannot clash with
        // an item already added.
        if (!ownListed)
            Add(list, code, own);
        CtlFrameListSetSortFunc(list, CompareNames);
        CtlFrameListSort(list);
        uint32_t first = 0;
        // Asked after sorting, so this is the top name and not the first one added. If there is no
        // item, nothing is selected and Set stays disabled.
        if (CtlFrameListGetRelativeItem(list, CTL_FRAMELIST_FIRST, 0, nullptr, &first))
            CtlFrameListSelectItem(list, first);
    }
    // The chosen name, empty without a selection.
    std::u16string Selected() const {
        uint32_t code = 0;
        // The return value tells whether there is a selection; the code cannot, because 0 is a
        // valid item.
        if (!CtlFrameListGetSelection(List(), &code))
            return {};
        return EntryName(CtlFrameListGetItemFrameId(List(), code));
    }
    // Set needs an idle page, a selected name and a name other than the current one. With "Anna"
    // as the current name, selecting "Anna" disables it and "Bert" enables it, until a dialog
    // opens or a request is on its way.
    void Update() {
        const std::u16string name = Selected();
        const bool enabled = !m_flags && !name.empty() && (m_current.empty() || name != m_current);
        FrameEnable(Child(VN_ACCT_NAME_CODE_SET), enabled);
    }
    // Clears only its own bit and leaves ISSUED alone. It does not refresh the Set button; that is
    // left to the caller.
    void CloseConfirmation() {
        if (const FrameId dialog = Child(VN_ACCT_NAME_CODE_CONFIRM))
            FrameDestroy(dialog);
        m_flags &= ~FLAG_TRANSACTION_CONFIRMING;
    }
    // Relies on OnNotify calling it only while m_flags is 0, and on Update having disabled the
    // button when no name is selected; the assertions hold both.
    void SetClicked() {
        ASSERTMSG(!(m_flags & FLAG_TRANSACTION_CONFIRMING), "!(m_flags & FLAG_TRANSACTION_CONFIRMING)");
        const std::u16string name = Selected();
        ASSERTMSG(!name.empty(), "selected");
        m_flags |= FLAG_TRANSACTION_CONFIRMING;
        // The address of the local name is enough, because the dialog copies the string while it
        // is created.
        const FrameId dialog = FrameCreate(m_frameId, 0x30, VN_ACCT_NAME_CODE_CONFIRM, ConfirmDialogProc,
                                           reinterpret_cast<uintptr_t>(&name), u"ConfirmName");
        FrameSubclass(dialog, UiCtlDlgProc, 0);
        // The CONFIRMING bit now disables Set, so a second dialog cannot be opened under the same
        // child code.
        Update();
    }
    void Confirmed() {
        CloseConfirmation();
        ASSERTMSG(!(m_flags & FLAG_TRANSACTION_ISSUED), "!(m_flags & FLAG_TRANSACTION_ISSUED)");
        // Must be stored before the request is sent: the success message is built from it.
        m_issuedName = Selected();
        if (m_issuedName.empty())
            return;
        m_flags |= FLAG_TRANSACTION_ISSUED;
        Update();
        // Sent last, with the ISSUED bit already set. OnMessage drops replies while that bit is
        // clear, so one arriving during this call would otherwise be lost.
        VnWorldGet().setAccountName(m_issuedName.c_str());
    }

    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        switch (rec->childCode) {
        case VN_ACCT_NAME_CODE_LIST:
            if (rec->notifyId == CTL_FRAMELIST_NOTIFY_SELECTED || rec->notifyId == CTL_FRAMELIST_NOTIFY_DESELECTED) {
                Update();
            } else if (rec->notifyId == CTL_FRAMELIST_NOTIFY_ITEM) {
                // The list wraps a row's own notification in param; the inner record tells what
                // happened to the row.
                const auto* inner = reinterpret_cast<const FrameNotifyRec*>(rec->param);
                // A double click is turned into a click on Set, so it takes the same path through
                // SetClicked. The enabled check matters because a double click on the current
                // name, or during a running transaction, must do nothing.
                if (inner && inner->notifyId == VN_ITEM_NOTIFY_DOUBLE_CLICK &&
                    FrameIsEnabled(Child(VN_ACCT_NAME_CODE_SET)))
                    FrameSend(Child(VN_ACCT_NAME_CODE_SET), CTL_BTN_MSG_CLICK, nullptr, nullptr);
            }
            return 1;
        case VN_ACCT_NAME_CODE_SET:
            // The flags are tested again here, since SetClicked asserts that no confirmation is
            // open.
            if (rec->notifyId == CTL_BTN_NOTIFY_CLICK && !m_flags)
                SetClicked();
            return 1;
        case VN_ACCT_NAME_CODE_EXIT:
            // Closing does not depend on m_flags, so the player can leave while a reply is still
            // due.
            if (rec->notifyId == CTL_BTN_NOTIFY_CLICK)
                VnPageClose(m_frameId);
            return 1;
        case VN_ACCT_NAME_CODE_CONFIRM:
            if (rec->notifyId == VN_ACCT_CONFIRM_NOTIFY_OK) {
                Confirmed();
            } else if (rec->notifyId == VN_ACCT_CONFIRM_NOTIFY_CANCEL) {
                // Cancelling keeps the selection, so Set becomes available again for the same
                // name.
                CloseConfirmation();
                Update();
            }
            return 1;
        default:
            return FrameCallBase(hdr, rec, out);
        }
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        // Without an issued request, replies are ignored here. Handled or not, the message still
        // goes on to the base class.
        if ((hdr.msgId == UI_MSG_TRANSACTION_FAILED || hdr.msgId == UI_MSG_TRANSACTION_DONE) && data &&
            (m_flags & FLAG_TRANSACTION_ISSUED))
            OnReply(hdr.msgId, data);
        return FrameCallBase(hdr, data, out);
    }
    // The message decides the layout of data: a failure carries a CharMsgKindValue, a success a
    // CharMsgByte. Each branch must check the transaction kind in its own record before touching
    // the state, because a reply can belong to another service.
    void OnReply(uint32_t msgId, const void* data) {
        if (msgId == UI_MSG_TRANSACTION_FAILED) {
            const auto* reply = static_cast<const CharMsgKindValue*>(data);
            if (reply->kind != CHAR_TRANSACTION_ACCOUNT_NAME)
                return;
            // The page becomes idle again before the error box is shown, so the player can choose
            // and try another name.
            m_flags &= ~FLAG_TRANSACTION_ISSUED;
            m_issuedName.clear();
            Update();
            // An error box left from an earlier failure uses the same child code, so it is removed
            // before the new one is created.
            if (const FrameId old = Child(VN_ACCT_NAME_CODE_BOX))
                FrameDestroy(old);
            UiMessageBoxCreate(m_frameId, VN_ACCT_NAME_CODE_BOX,
                               TextEncodeId(VnTransactErrorText(CHAR_TRANSACTION_ACCOUNT_NAME, reply->value)), false,
                               false);
            return;
        }
        const auto* reply = static_cast<const CharMsgByte*>(data);
        if (reply->byte != CHAR_TRANSACTION_ACCOUNT_NAME)
            return;
        m_flags &= ~FLAG_TRANSACTION_ISSUED;
        // The message needs m_issuedName, a member of the page, so it is shown before the page is
        // closed.
        VnWorldGet().showMessage(kChatChannel,
                                 TextEncode(kTextDone, {TextParam::Str(TEXT_PARAM_LITERAL1, m_issuedName.c_str())}));
        VnPageClose(m_frameId);
    }
};

}  // namespace

int32_t VnAcctNameSetProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<AcctNamePage>(hdr, data, out);
}

// Returns 0 when the page has no list view. The page itself uses this lookup as well, through
// List.
FrameId VnAcctNameSetGetList(FrameId page) {
    const FrameId view = FrameGetChild(page, VN_ACCT_NAME_CODE_LIST);
    return view ? CtlViewGetContentFrame(view) : 0;
}
