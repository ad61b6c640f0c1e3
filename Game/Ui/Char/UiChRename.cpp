// The rename dialogs (see UiChRename.h).
#include "Game/Ui/Char/UiChRename.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Str.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlDef.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlImage.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Dialog/DlgMsg.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameImageList.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Text/Text.h"
#include "Game/Net/Cli/GcApi.h"
#include "Game/Ui/Char/UiChSelectLogic.h"
#include "Game/Ui/Char/UiMsgBox.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlDlg.h"
#include "Game/Ui/Controls/UiCtlEditBox.h"
#include "Game/Ui/Controls/UiDlgNetCancel.h"
#include "Game/Ui/UiError.h"
#include "Game/Ui/UiNameCreator.h"
#include "Net/GameLib/Name.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Runs the two rename dialogs, forced and paid, through one frame procedure that differs only by a
// flag. Creation allocates a Dlg, whose logic object decides what is allowed and acts through a
// FrameHost; the host turns its calls into frame operations and passes account matters on to the
// shell. Each edit or enable change goes through Update, which feeds the controls' present
// contents to the logic and shows its verdict on the controls. Clicks, the confirmation's answer
// and application events go straight to the logic. The image list, the shell and the name entry
// procedure are shared by all dialogs.
constexpr uint32_t kTextCancel = 444;
constexpr uint32_t kTextAccept = 445;
constexpr uint32_t kTextForcedQuestion = 446;
constexpr uint32_t kTextPaidQuestion = 87530;
constexpr uint32_t kTextPaidHelp = 87531;
constexpr uint32_t kTextTypeOldName = 87532;
constexpr uint32_t kTextNoneLeft = 87733;
constexpr uint32_t kTextSomeLeft = 87734;
constexpr uint32_t kTextTypedWrong = 87735;
constexpr uint32_t kTextTypedRight = 87736;
constexpr uint32_t kTextConfirm = 87755;
constexpr uint32_t kTextYes = 25;
constexpr uint32_t kTextNo = 26;
constexpr float kButtonWidth = 100;
constexpr float kMeasureWidth = 450;
constexpr float kEditWidth = 250;
// Capacity of the buffers for typed text, terminator included. It should stay above
// UI_CH_NAME_CHARS, so that an over-long name is seen as too long instead of being cut to one that
// fits.
constexpr unsigned kTypedChars = 64;

// Belongs to the paid dialog's class and not to a single dialog: made when that class registers
// and closed when it unregisters.
HFrameImageList s_imageList;
FrameProc s_nameEntryProc = UiNameCreatorProc;
UiChRenameHost* s_shell;

// The live client shell's half.
class LiveShell : public UiChRenameHost {
public:
    void RequestRename(const char16_t oldName[], const char16_t newName[], bool paid) override {
        if (paid)
            NetGameClientCharacterPaidRename(oldName, newName);
        else
            NetGameClientCharacterRename(oldName, newName);
    }
    // FrameHost sends the shell just the rename request, the two counts and the counter increment.
    // The frame calls, from Notify to Close, are empty here because the interface demands them.
    bool Notify(uint32_t, const void*) override { return true; }
    void OpenWait() override {}
    void CloseWait() override {}
    void OpenConfirm() override {}
    void ShowError(uint32_t, uint32_t) override {}
    void SetEnabled(bool) override {}
    uint32_t GetRenamesBought() override {
        return NetGameClientGetAccountFeatureCount(uint16_t(CHSELECT_ACCOUNT_FEATURE_RENAMES));
    }
    uint32_t GetRenamesUsed() override { return NetGameClientGetRenameCounter(); }
    void AddRenameUsed() override { NetGameClientIncrementCounter(); }
    void Close() override {}
};

// The shell is looked up on every call, so a replacement also takes effect for dialogs that are
// already open. Without one, the live shell is made at first use.
UiChRenameHost& Shell() {
    static LiveShell s_live;
    return s_shell ? *s_shell : s_live;
}

// The dialog's frame half; the account half goes to the shell.
class FrameHost : public UiChRenameHost {
public:
    explicit FrameHost(FrameId frame) : m_frame(frame) {}
    void RequestRename(const char16_t oldName[], const char16_t newName[], bool paid) override {
        Shell().RequestRename(oldName, newName, paid);
    }
    bool Notify(uint32_t code, const void* payload) override {
        FrameNotify(m_frame, code, reinterpret_cast<uintptr_t>(payload), nullptr);
        // The parent may destroy the dialog while it handles the notification. The result tells
        // the logic whether the frame is still there to work on.
        return FrameIsValid(m_frame) && !FrameIsDestroying(m_frame);
    }
    void OpenWait() override {
        // A wait box that is already up is kept, so repeated calls don't stack a second one under
        // the same code.
        if (!FrameGetChild(m_frame, UI_CH_RENAME_WAIT))
            FrameCreate(m_frame, 0, UI_CH_RENAME_WAIT, DlgNetCancelProc, 0, nullptr);
    }
    void CloseWait() override { Destroy(UI_CH_RENAME_WAIT); }
    void OpenConfirm() override {
        // An earlier box is removed first, since the new one takes the same child code. Its answer
        // comes back to Proc as a notification from UI_CH_RENAME_CONFIRM.
        Destroy(UI_CH_RENAME_CONFIRM);
        const std::u16string text = TextEncodeId(kTextConfirm);
        const FrameId box = UiMsgBoxCreate(m_frame, UI_CH_RENAME_CONFIRM, 0x254000, text.c_str());
        UiMsgBoxSetCaption(box, DLG_MSG_MSG_SET_YES_TEXT, kTextYes);
        UiMsgBoxSetCaption(box, DLG_MSG_MSG_SET_NO_TEXT, kTextNo);
    }
    void ShowError(uint32_t kind, uint32_t code) override {
        Destroy(UI_CH_RENAME_ERROR);
        // The error code travels as a payload, given by address and size; the kind tells
        // UiErrorShow which sort of error it belongs to.
        UiErrorShow(m_frame, UI_CH_RENAME_ERROR, kind, &code, sizeof(code));
    }
    void SetEnabled(bool enabled) override { FrameEnable(m_frame, enabled); }
    uint32_t GetRenamesBought() override { return Shell().GetRenamesBought(); }
    uint32_t GetRenamesUsed() override { return Shell().GetRenamesUsed(); }
    void AddRenameUsed() override { Shell().AddRenameUsed(); }
    void Close() override {
        // The dialog may already be gone or on its way out, for instance after a Notify, so
        // closing twice does nothing.
        if (FrameIsValid(m_frame) && !FrameIsDestroying(m_frame))
            FrameDestroy(m_frame);
    }

private:
    void Destroy(uint32_t code) {
        const FrameId child = FrameGetChild(m_frame, code);
        if (child && !FrameIsDestroying(child))
            FrameDestroy(child);
    }
    FrameId m_frame;
};

// One dialog's state, owned through the frame's param slot. The host must stay declared before the
// logic: members are built in declaration order, and the logic is given a reference to the host in
// its constructor.
struct Dlg {
    FrameHost host;
    UiChRenameLogic logic;
    bool paid;
    // Number of Busy guards now on the stack. With destroyed set, the last guard to end frees the
    // record.
    unsigned busy = 0;
    bool destroyed = false;
    Dlg(FrameId frame, bool paidRename, const char16_t oldName[])
        : host(frame), logic(host, paidRename, oldName), paid(paidRename) {}
};

// The parent may destroy the dialog while the logic tells it of a rename:
// the logic lives until its call returns.
class Busy {
public:
    explicit Busy(Dlg* d) : m_d(d) { ++m_d->busy; }
    ~Busy() {
        // For example, a click raises busy to 1 and the parent then destroys the frame:
        // FRAME_MSG_DESTROY sees 1 and only sets destroyed. When the click's guard ends, busy
        // falls to 0 and the record is deleted here. Code after a guard's scope must therefore not
        // touch the record.
        if (--m_d->busy == 0 && m_d->destroyed)
            delete m_d;
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    Dlg* m_d;
};

// Null before Create has stored the record and after FRAME_MSG_DESTROY has cleared the slot, so
// message handlers have to test the result.
Dlg* Rec(const FrameMsgHdr& hdr) {
    return hdr.param ? reinterpret_cast<Dlg*>(*hdr.param) : nullptr;
}

// The two fields swap roles. In the forced dialog field 4 takes the new name and field 5 is the
// question text; in the paid one field 4 takes the old name and field 5 the new one.
uint32_t NameEntryCode(bool paid) {
    return paid ? UI_CH_RENAME_FIELD_5 : UI_CH_RENAME_FIELD_4;
}

// Whether the name rules of some script accept the text.
bool NameAcceptable(const char16_t text[]) {
    char16_t checked[kTypedChars];
    for (unsigned mode = 0; mode < NAME_MODES; ++mode) {
        uint32_t failed = 0;
        unsigned vacant = 0;
        NameValidate(checked, text, kTypedChars, mode, &failed, &vacant);
        // One mode without a failure is enough. The failure value is cleared for each mode, so a
        // rejection by one script doesn't carry over to the next.
        if (!failed)
            return true;
    }
    return false;
}

// The name entry's name, normalised as names are stored, and whether it is
// acceptable.
bool ReadNewName(FrameId dialog, bool paid, char16_t name[UI_CH_NAME_CHARS]) {
    // The name is a valid empty string on every early return, so callers can pass it on without
    // looking at the result first.
    name[0] = 0;
    const FrameId entry = FrameGetChild(dialog, NameEntryCode(paid));
    if (!entry)
        return false;
    // A custom name entry is asked by message: 86 fills in the acceptable flag, and 84 takes the
    // capacity as its data and writes the name to the out buffer. The name is filled in even when
    // it isn't acceptable.
    if (s_nameEntryProc) {
        uint32_t acceptable = 0;
        FrameSend(entry, 86, nullptr, &acceptable);
        FrameSend(entry, 84, reinterpret_cast<void*>(uintptr_t(UI_CH_NAME_CHARS)), name);
        name[UI_CH_NAME_CHARS - 1] = 0;
        return acceptable != 0;
    }
    char16_t typed[kTypedChars] = {};
    CtlEditGetText(entry, typed, kTypedChars);
    NameCapitalize(typed);
    // UI_CH_NAME_CHARS counts the terminator, so a name of exactly that length is already too
    // long. It is refused with an empty result, not shortened.
    if (StrLen(typed) >= UI_CH_NAME_CHARS)
        return false;
    StrCopy(name, typed, UI_CH_NAME_CHARS);
    return NameAcceptable(typed);
}

void SetImage(FrameId image, uint32_t index) {
    if (image)
        CtlImageListSetImage(image, s_imageList, int32_t(index));
}

void SetText(FrameId text, uint32_t textId) {
    if (text) {
        const std::u16string coded = TextEncodeId(textId);
        CtlTextSetCodedText(text, coded.c_str());
    }
}

// Brings the logic and the controls into line with what is typed now. It is called at the end of
// creation, after edits and after enable changes. Children are looked up and tested each time, as
// some may not be there.
void Update(FrameId dialog, Dlg* d) {
    const bool enabled = FrameIsEnabled(dialog);
    if (const FrameId cancel = FrameGetChild(dialog, UI_CH_RENAME_CANCEL))
        FrameEnable(cancel, enabled);
    // The enabled state, the new name and the typed old name all have to reach the logic before
    // AcceptEnabled is asked at the end; otherwise the Accept button would show the verdict on the
    // previous input.
    d->logic.SetEnabled(enabled);
    char16_t name[UI_CH_NAME_CHARS];
    const bool acceptable = ReadNewName(dialog, d->paid, name);
    d->logic.SetNewName(name, acceptable);
    if (d->paid) {
        char16_t typed[kTypedChars] = {};
        if (const FrameId edit = FrameGetChild(dialog, UI_CH_RENAME_FIELD_4))
            CtlEditGetText(edit, typed, kTypedChars);
        d->logic.SetTypedOldName(typed);
        // The match is decided by the logic, so the image and the text beside it follow the same
        // test. Only the paid dialog asks for the old name.
        const bool right = d->logic.TypedOldNameMatches();
        SetImage(FrameGetChild(dialog, UI_CH_RENAME_TYPED_IMAGE),
                 right ? UI_CH_RENAME_IMAGE_MET : UI_CH_RENAME_IMAGE_UNMET);
        SetText(FrameGetChild(dialog, UI_CH_RENAME_TYPED_TEXT), right ? kTextTypedRight : kTextTypedWrong);
    }
    if (const FrameId accept = FrameGetChild(dialog, UI_CH_RENAME_ACCEPT))
        FrameEnable(accept, d->logic.AcceptEnabled());
}

FrameId MakeText(FrameId dialog, uint32_t styles, uint32_t code, uint32_t textId) {
    const FrameId text = FrameCreate(dialog, styles, code, CtlTextProc, 0, nullptr);
    SetText(text, textId);
    return text;
}

FrameId MakeNameEntry(FrameId dialog, uint32_t code) {
    if (s_nameEntryProc)
        return FrameCreate(dialog, 0x300, code, s_nameEntryProc, UI_NAME_CREATOR_TYPE_CHARACTER,
                           u"NameEntry");
    const FrameId edit = FrameCreate(dialog, 0x2C300, code, UiCtlEditProc, 0, u"NameEntry");
    // One less than the buffer size, leaving room for the terminator, so the box itself keeps to
    // the limit that ReadNewName checks.
    CtlEditSetMaxChars(edit, UI_CH_NAME_CHARS - 1);
    return edit;
}

void Create(const FrameMsgHdr& hdr, void* data, bool paid) {
    const FrameId dialog = hdr.frameId;
    // There are two steps of indirection: data points to the creation parameter, and that
    // parameter is the address of a pointer to the old name. A missing parameter or name is a
    // caller's error and asserts.
    const auto* param = reinterpret_cast<const char16_t* const*>(data ? *static_cast<uintptr_t*>(data) : 0);
    ASSERTMSG(param && *param, "name");
    // The record is stored in the frame before the children are made, so a notification sent
    // during their creation already finds it through Rec.
    auto* d = new Dlg(dialog, paid, *param);
    *hdr.param = reinterpret_cast<uintptr_t>(d);
    char16_t oldName[UI_CH_NAME_CHARS];
    // A bounded copy for the texts below; the logic has been given the caller's name itself.
    StrCopy(oldName, *param, UI_CH_NAME_CHARS);

    const FrameId cancel = FrameCreate(dialog, 0x442300, UI_CH_RENAME_CANCEL, UiCtlBtnProc, 0, u"Cancel");
    CtlBtnSetCodedText(cancel, TextEncodeId(kTextCancel));
    const FrameId accept = FrameCreate(dialog, 0x444300, UI_CH_RENAME_ACCEPT, UiCtlBtnProc, 0, u"Accept");
    CtlBtnSetCodedText(accept, TextEncodeId(kTextAccept));
    FrameId focus = 0;
    if (!paid) {
        focus = MakeNameEntry(dialog, UI_CH_RENAME_FIELD_4);
        const FrameId question = FrameCreate(dialog, 0x300, UI_CH_RENAME_FIELD_5, CtlTextProc, 0, nullptr);
        const std::u16string text =
            TextEncode(kTextForcedQuestion, {TextParam::Str(TEXT_PARAM_LITERAL1, oldName)});
        CtlTextSetCodedText(question, text.c_str());
    } else {
        // Read once, when the dialog opens. The number in the question and the image and text for
        // the renames left aren't refreshed later.
        const uint32_t left = d->logic.RenamesLeft();
        focus = FrameCreate(dialog, 0x2C300, UI_CH_RENAME_FIELD_4, UiCtlEditProc, 0, u"OldName");
        MakeNameEntry(dialog, UI_CH_RENAME_FIELD_5);
        const FrameId question =
            FrameCreate(dialog, 0x300, UI_CH_RENAME_PAID_TEXT, CtlTextMlProc, 0, nullptr);
        const std::u16string text =
            TextEncode(kTextPaidQuestion,
                       {TextParam::Str(TEXT_PARAM_LITERAL1, oldName), TextParam::Num(TEXT_PARAM_NUM1, left)});
        CtlTextMlSetCodedText(question, text.c_str());
        MakeText(dialog, 0x300, UI_CH_RENAME_PAID_HELP, kTextPaidHelp);
        MakeText(dialog, 0x300, UI_CH_RENAME_PAID_NEW, kTextTypeOldName);
        SetImage(FrameCreate(dialog, 0x300, UI_CH_RENAME_LEFT_IMAGE, CtlImageListProc, 0, nullptr),
                 left ? UI_CH_RENAME_IMAGE_MET : UI_CH_RENAME_IMAGE_UNMET);
        MakeText(dialog, 0x20300, UI_CH_RENAME_LEFT_TEXT, left ? kTextSomeLeft : kTextNoneLeft);
        SetImage(FrameCreate(dialog, 0x300, UI_CH_RENAME_TYPED_IMAGE, CtlImageListProc, 0, nullptr),
                 UI_CH_RENAME_IMAGE_UNMET);
        // A first text only: the Update at the end of this function replaces it with the right or
        // wrong message.
        MakeText(dialog, 0x20300, UI_CH_RENAME_TYPED_TEXT, kTextTypeOldName);
    }
    FrameSetFocus(focus);
    // Runs once all children exist, so Accept starts in the state that the still untouched entries
    // call for.
    Update(dialog, d);
    // Asks for the application events that Proc hands to the logic as results. It comes last, when
    // the dialog is complete.
    FrameRegisterMsg(dialog, FRAME_MSG_APP_EVENT);
}

// An image with its text beside it: the text 32 units right of the image's
// place and 8 lower, taking no room of its own.
void PlaceMark(FrameId dialog, uint32_t image, uint32_t text, MathRect* margins) {
    // Copied before the image is placed, because placing it changes the margins. With x0 at 0 and
    // y1 at 300, the text gets 32 and 292. Only the image's placement is taken from the caller's
    // margins.
    MathRect beside = *margins;
    FramePlaceInMargins(FrameGetChild(dialog, image), 0x114, margins, nullptr);
    beside.x0 += 32;
    beside.y1 -= 8;
    FramePlaceInMargins(FrameGetChild(dialog, text), 0x14, &beside, nullptr);
}

// Stacks the rows from the top, each one using up part of the margins, then gives the rest to the
// buttons. The order of the calls is the order on screen. Measure adds up the same rows, so a row
// added here has to be added there too.
void Layout(FrameId dialog, bool paid, float width, float height) {
    const float font = FrameGetFontHeight(dialog);
    MathRect margins = {0, 0, width, height};
    auto row = [&](uint32_t code, uint32_t flags = 0x114, FrameMarginsParams* p = nullptr) {
        FramePlaceInMargins(FrameGetChild(dialog, code), flags, &margins, p);
        // Leaves a gap of one font height under the row. The two marks don't go through this
        // lambda, so they are followed by the same inset by hand.
        FrameMarginsInset(font, FRAME_MARGIN_EDGE_Y1, &margins);
    };
    if (!paid) {
        row(UI_CH_RENAME_FIELD_5);
        row(UI_CH_RENAME_FIELD_4);
    } else {
        row(UI_CH_RENAME_PAID_TEXT);
        PlaceMark(dialog, UI_CH_RENAME_LEFT_IMAGE, UI_CH_RENAME_LEFT_TEXT, &margins);
        FrameMarginsInset(font, FRAME_MARGIN_EDGE_Y1, &margins);
        row(UI_CH_RENAME_PAID_HELP);
        FrameMarginsParams p{};
        // The old-name box is exactly 250 wide whatever the dialog's width; Measure asks for at
        // least that much.
        p.inputMask = FrameMarginsParams::INPUT_WIDTH_EXACT;
        p.width = kEditWidth;
        row(UI_CH_RENAME_FIELD_4, 0x114, &p);
        PlaceMark(dialog, UI_CH_RENAME_TYPED_IMAGE, UI_CH_RENAME_TYPED_TEXT, &margins);
        FrameMarginsInset(font, FRAME_MARGIN_EDGE_Y1, &margins);
        row(UI_CH_RENAME_PAID_NEW);
        row(UI_CH_RENAME_FIELD_5, 0x130);
    }
    // Both buttons share the margins left by the rows. Each may grow with its caption but is at
    // least 100 wide.
    for (uint32_t code : {UI_CH_RENAME_CANCEL, UI_CH_RENAME_ACCEPT}) {
        FrameMarginsParams p{};
        p.inputMask = FrameMarginsParams::INPUT_WIDTH_MIN;
        p.width = kButtonWidth;
        FramePlaceInMargins(FrameGetChild(dialog, code), 0x89, &margins, &p);
    }
}

// Works out the size that Layout needs: the widest row by the sum of the rows, each with one font
// height of gap, plus the taller button. For instance, with a font height of 16, a question 40
// high, an entry 24 high and buttons 30 high, the forced dialog asks for 40 + 16 + 24 + 16 + 30 =
// 126.
void Measure(FrameId dialog, bool paid, float desired[2]) {
    const float font = FrameGetFontHeight(dialog);
    float width = 0, height = 0;
    auto add = [&](uint32_t code, float maxWidth) {
        if (const FrameId child = FrameGetChild(dialog, code)) {
            const MathVec2 size = FrameMeasure(child, {maxWidth, 0});
            width = std::max(width, size.x);
            height += size.y + font;
        }
    };
    if (!paid) {
        add(UI_CH_RENAME_FIELD_5, kMeasureWidth);
        add(UI_CH_RENAME_FIELD_4, kMeasureWidth);
    } else {
        // The marks count by their images alone, since the texts beside them take no room of their
        // own in Layout.
        for (uint32_t code :
             {UI_CH_RENAME_PAID_TEXT, UI_CH_RENAME_LEFT_IMAGE, UI_CH_RENAME_PAID_HELP, UI_CH_RENAME_FIELD_4,
              UI_CH_RENAME_TYPED_IMAGE, UI_CH_RENAME_PAID_NEW, UI_CH_RENAME_FIELD_5})
            add(code, kMeasureWidth);
        width = std::max(width, kEditWidth);
    }
    float buttons = 0, tallest = 0;
    for (uint32_t code : {UI_CH_RENAME_CANCEL, UI_CH_RENAME_ACCEPT}) {
        const MathVec2 size = FrameMeasure(FrameGetChild(dialog, code), {kButtonWidth, 0});
        buttons += std::max(size.x, kButtonWidth);
        tallest = std::max(tallest, size.y);
    }
    // The buttons stand side by side, so their widths are added, 200 at the least, and compared
    // with the widest row. The result never exceeds 450, even if a row or the captions measured
    // wider.
    desired[0] = std::min(std::max(width, buttons), kMeasureWidth);
    desired[1] = height + tallest;
}

int32_t Proc(const FrameMsgHdr& hdr, void* data, void* out, bool paid) {
    const FrameId dialog = hdr.frameId;
    switch (hdr.msgId) {
        // Sets the dialog control as the base that FrameCallBase reaches for messages not finished
        // here.
        case FRAME_MSG_CLASS_CREATE:
            *static_cast<FrameClassCreateRec*>(data)->baseProc = CtlDefDlgProc;
            return 0;
        case FRAME_MSG_CLASS_REGISTER:
            // Both classes come through this procedure, but only the paid dialog shows images. The
            // flag keeps the forced class from making the list a second time or closing it.
            if (paid) {
                ASSERTMSG(!s_imageList, "!sm_imageList");
                char16_t path[FILE_ID_MAX_PATH];
                FileIdToPath(UI_CH_RENAME_ART, path);
                s_imageList = FrameImageListCreate(17, 7, 26, {32, 32}, {64, 64}, path, 4);
            }
            break;
        case FRAME_MSG_CLASS_UNREGISTER:
            if (paid) {
                ASSERTMSG(s_imageList, "sm_imageList");
                FrameImageListClose(s_imageList);
                s_imageList = nullptr;
            }
            break;
        case FRAME_MSG_CREATE:
            Create(hdr, data, paid);
            return 1;
        case FRAME_MSG_DESTROY:
            if (Dlg* d = Rec(hdr)) {
                d->destroyed = true;
                // While a logic call is still running on the stack, the record is left to its Busy
                // guard. The slot is cleared in either case, so later messages find no record.
                if (!d->busy)
                    delete d;
            }
            *hdr.param = 0;
            break;
        case FRAME_MSG_ENABLE:
            if (Dlg* d = Rec(hdr)) {
                const bool enabled = data != nullptr;
                if (const FrameId entry = FrameGetChild(dialog, NameEntryCode(paid)))
                    FrameEnable(entry, enabled);
                // The base handles the change before Update, which reads the enabled state back
                // from the frame and sets Cancel and Accept by it. The name entry isn't covered by
                // Update and is set above.
                FrameCallBase(hdr, data, out);
                Update(dialog, d);
                return 1;
            }
            break;
        case FRAME_MSG_NOTIFY: {
            Dlg* d = Rec(hdr);
            const auto& n = *static_cast<const FrameNotifyRec*>(data);
            // Child codes are unique only among the dialog's own children, so a notification from
            // a deeper frame could carry a matching code; it goes to the base instead.
            if (!d || FrameGetParent(n.childFrameId) != dialog)
                break;
            // Held for the whole switch, since Cancel, Accept and Confirm may lead to the dialog's
            // destruction before they return.
            Busy busy(d);
            switch (n.childCode) {
                case UI_CH_RENAME_CANCEL:
                    if (n.notifyId == CTL_BTN_NOTIFY_CLICK)
                        d->logic.Cancel();
                    return 1;
                case UI_CH_RENAME_ACCEPT:
                    if (n.notifyId == CTL_BTN_NOTIFY_CLICK)
                        d->logic.Accept();
                    return 1;
                case UI_CH_RENAME_FIELD_4:
                case UI_CH_RENAME_FIELD_5:
                    // Both fields lead here in both dialogs. A custom name entry may report
                    // changes with its own codes from FRAME_NOTIFY_EX upwards, so any of those
                    // also counts as an edit.
                    if (n.notifyId == CTL_EDIT_NOTIFY_CHANGED ||
                        (s_nameEntryProc && n.notifyId >= FRAME_NOTIFY_EX))
                        Update(dialog, d);
                    // Enter does what a click on Accept does, and only under the condition that
                    // enables the button.
                    if (n.notifyId == CTL_EDIT_NOTIFY_ENTER && d->logic.AcceptEnabled())
                        d->logic.Accept();
                    return 1;
                case UI_CH_RENAME_CONFIRM:
                    if (n.notifyId == DLG_MSG_NOTIFY_YES) {
                        char16_t name[UI_CH_NAME_CHARS];
                        // The name is read again at the moment of consent, so the logic confirms
                        // what the entry holds now. Any other answer is taken without a call to
                        // the logic.
                        d->logic.SetNewName(name, ReadNewName(dialog, paid, name));
                        d->logic.Confirm();
                    }
                    return 1;
                default:
                    break;
            }
            break;
        }
        case FRAME_MSG_APP_EVENT:
            if (Dlg* d = Rec(hdr)) {
                Busy busy(d);
                const auto& event = *static_cast<const FrameAppEventRec*>(data);
                // Every application event is passed on unfiltered, so it is for the logic to pick
                // out the ones that concern it. The event then continues to the base.
                d->logic.OnResult(event.code, static_cast<const uint8_t*>(event.data), event.bytes);
            }
            break;
        case FRAME_MSG_LAYOUT: {
            const auto* rec = static_cast<const FrameLayoutRec*>(data);
            // A dialog without a positive size has nothing to place; the message still counts as
            // handled.
            if (rec && rec->clientWidth > 0 && rec->clientHeight > 0)
                Layout(dialog, paid, rec->clientWidth, rec->clientHeight);
            return 1;
        }
        case FRAME_MSG_MEASURE: {
            auto* rec = static_cast<FrameMeasureRec*>(data);
            if (!rec)
                return 0;
            Measure(dialog, paid, rec->desired);
            return 1;
        }
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}

}  // namespace

int32_t UiChRenameProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return Proc(hdr, data, out, false);
}

int32_t UiChPaidRenameProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return Proc(hdr, data, out, true);
}

// The shell is borrowed, not owned: it must outlive its use by open dialogs. Null brings the live
// shell back.
void UiChRenameShellSet(UiChRenameHost* shell) {
    s_shell = shell;
}

// Null selects the plain edit box. The setting decides both how the entry is made and how it is
// read, so it must not change between the two kinds while a dialog is open.
void UiChRenameSetNameEntryProc(FrameProc proc) {
    s_nameEntryProc = proc;
}
