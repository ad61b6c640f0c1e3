// The marketplace removal confirmation (see MarpConfirmRemoval.h).
#include "Game/Ui/Game/Marketplace/MarpConfirmRemoval.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlDef.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlDlg.h"
#include "Game/Ui/Game/GmItemHelpers.h"

#include <algorithm>

namespace {

// Runs a modal-style question about removing an item: a message naming the item, with a confirm
// and a refuse button. MarpConfirmRemovalAsk creates the frame, whose create message allocates a
// Dialog, stores it in the frame's parameter and builds the three children. Later messages reach
// OnMessage with that state until the destroy message frees it. A button click notifies the parent
// with the target item and then destroys the frame, while a close request only notifies.
constexpr uint32_t kClassStyles = 0x30;
constexpr uint32_t kConfirmStyles = 0x44300;
constexpr uint32_t kRefuseStyles = 0x42300;
constexpr uint32_t kMessageStyles = 0x300;
constexpr uint32_t kDialogFlags = UI_CTL_DLG_CLOSE;
constexpr uint32_t kTextBlank = 1;
// Stands for "no limit" when measuring, so a child reports the size it wants.
constexpr float kUnbounded = 1e6f;

// Starts off, so MarpConfirmRemovalAsk creates nothing until this is switched on.
bool s_enabled = false;

// Per-frame state, owned through the frame's parameter. The two flags record whether a context
// value was ever set, so a stored 0 still counts as set; the matching getters assert on them.
struct Dialog {
    uint32_t targetItemId = 0;
    uint32_t contextAgentId = 0;
    bool hasContextAgent = false;
    MarpConfirmRemovalSlot contextSlot = {};
    bool hasContextSlot = false;
};

Dialog* Object(const FrameMsgHdr& hdr) {
    return hdr.param ? reinterpret_cast<Dialog*>(*hdr.param) : nullptr;
}

// The item's display name; an item the client no longer knows (the server
// may have taken it since the caller asked) shows the blank text.
TextCodedString ItemName(uint32_t item) {
    const GmItemWorld& g = GmItemWorldGet();
    TextCodedString name = nullptr, description = nullptr;
    // The quantity is looked up only for an item that passed validation; otherwise name stays null
    // and the fallback below applies.
    if (g.validate(item))
        g.buildName(item, MARP_CONFIRM_REMOVAL_NAME_FLAGS, g.quantity(item), 0, &name, &description);
    return name && name[0] ? name : TextEncodeId(kTextBlank);
}

void Create(const FrameMsgHdr& hdr, const MarpConfirmRemovalParams& params) {
    const FrameId f = hdr.frameId;
    // Stored before the children are made, so a message that reaches this frame during their
    // creation already finds its state.
    auto* dialog = new Dialog;
    dialog->targetItemId = params.targetItemId;
    *hdr.param = reinterpret_cast<uintptr_t>(dialog);
    const FrameId confirm = FrameCreate(f, kConfirmStyles, MARP_CONFIRM_REMOVAL_CODE_CONFIRM, UiCtlBtnProc, 0, nullptr);
    const FrameId refuse = FrameCreate(f, kRefuseStyles, MARP_CONFIRM_REMOVAL_CODE_REFUSE, UiCtlBtnProc, 0, nullptr);
    for (FrameId button : {confirm, refuse})
        FrameSubclassFlags(button, UiCtlBtnProc, UI_CTL_BTN_MIN_WIDTH_100, 0);
    CtlBtnSetCodedText(confirm, TextEncodeId(MARP_CONFIRM_REMOVAL_TEXT_CONFIRM));
    CtlBtnSetCodedText(refuse, TextEncodeId(MARP_CONFIRM_REMOVAL_TEXT_REFUSE));
    // The context item affects only the wording. With target 7 and context 9 the message names
    // item 9, but the answer still reports 7.
    const uint32_t named = params.contextItemId ? params.contextItemId : params.targetItemId;
    const FrameId message = FrameCreate(f, kMessageStyles, MARP_CONFIRM_REMOVAL_CODE_MESSAGE, CtlTextMlProc, 0, nullptr);
    CtlTextMlSetCodedText(message, TextEncode(MarpConfirmRemovalText(params.reason),
                                              {TextParam::Coded(TEXT_PARAM_CODED1, ItemName(named))}));
}

// A missing child counts as zero size, which lets measuring and layout go on without it.
MathVec2 MeasureAt(FrameId frame, float width) {
    return frame ? FrameMeasure(frame, {width, kUnbounded}) : MathVec2{0, 0};
}

// The buttons at their own widths; the message at the width they span.
struct Sizes {
    MathVec2 confirm, refuse, message;
};
Sizes Measure(FrameId f, float width) {
    Sizes s;
    s.confirm = MeasureAt(FrameGetChild(f, MARP_CONFIRM_REMOVAL_CODE_CONFIRM), kUnbounded);
    s.refuse = MeasureAt(FrameGetChild(f, MARP_CONFIRM_REMOVAL_CODE_REFUSE), kUnbounded);
    s.message = MeasureAt(FrameGetChild(f, MARP_CONFIRM_REMOVAL_CODE_MESSAGE), width);
    return s;
}

// For example, in a 200 x 100 client with a message 40 high, a font height of 12 and two 80 x 24
// buttons, the message starts at y 60 and the button tops lie at 48. Refuse then sits at (120, 24)
// and confirm at (40, 24).
void Layout(FrameId f, const FrameLayoutRec& rec) {
    const float w = rec.clientWidth, h = rec.clientHeight;
    if (w <= 0 || h <= 0)
        return;
    const Sizes s = Measure(f, w);
    // Client y grows upward: the message across the top, a font height
    // below it the buttons at the right edge, refuse rightmost.
    const float messageTop = h - s.message.y;
    FrameSetRect(FrameGetChild(f, MARP_CONFIRM_REMOVAL_CODE_MESSAGE), {0, messageTop}, {w, s.message.y});
    const float buttonsTop = messageTop - FrameGetFontHeight(f);
    const float refuseX = w - s.refuse.x;
    FrameSetRect(FrameGetChild(f, MARP_CONFIRM_REMOVAL_CODE_REFUSE), {refuseX, buttonsTop - s.refuse.y}, s.refuse);
    FrameSetRect(FrameGetChild(f, MARP_CONFIRM_REMOVAL_CODE_CONFIRM),
                 {refuseX - s.confirm.x, buttonsTop - s.confirm.y}, s.confirm);
}

void OnMeasure(FrameId f, const FrameMeasureRec& rec) {
    if (!rec.desired)
        return;
    // Two passes are needed: the buttons decide the dialog's width, and only then can the message
    // be wrapped to it for its height. The message size from this first pass is ignored.
    const Sizes buttons = Measure(f, kUnbounded);
    const float width = buttons.confirm.x + buttons.refuse.x;
    const MathVec2 message = MeasureAt(FrameGetChild(f, MARP_CONFIRM_REMOVAL_CODE_MESSAGE), width);
    rec.desired[0] = width;
    // Must add up the same parts that Layout stacks: message, one font height of gap, then the
    // taller button.
    rec.desired[1] = message.y + FrameGetFontHeight(f) + std::max(buttons.confirm.y, buttons.refuse.y);
}

// Reports to the parent, then goes unless the parent already destroyed it.
void Answer(FrameId f, uint32_t notifyId, uint32_t item) {
    // The parent may destroy the frame during this call, which frees the Dialog. The item is
    // therefore passed in by value, and the frame is checked again before it is destroyed.
    FrameNotify(f, notifyId, item, nullptr);
    if (FrameIsValid(f))
        FrameDestroy(f);
}

int32_t OnMessage(const FrameMsgHdr& hdr, Dialog* dialog, void* data, void* out) {
    switch (hdr.msgId) {
    case MARP_CONFIRM_REMOVAL_MSG_GET_TARGET_ITEM:
        ASSERTMSG(out, "itemId");
        *static_cast<uint32_t*>(out) = dialog->targetItemId;
        return 1;
    case MARP_CONFIRM_REMOVAL_MSG_GET_CONTEXT_AGENT:
        ASSERTMSG(out, "agentId");
        // Asking before the matching set message is a caller error, not an empty answer.
        ASSERTMSG(dialog->hasContextAgent, "m_contextAgentId");
        *static_cast<uint32_t*>(out) = dialog->contextAgentId;
        return 1;
    case MARP_CONFIRM_REMOVAL_MSG_GET_CONTEXT_SLOT:
        ASSERTMSG(out, "inventorySlot");
        ASSERTMSG(dialog->hasContextSlot, "m_contextInventorySlot");
        *static_cast<MarpConfirmRemovalSlot*>(out) = dialog->contextSlot;
        return 1;
    case MARP_CONFIRM_REMOVAL_MSG_SET_CONTEXT_AGENT:
        ASSERTMSG(data, "agentId");
        dialog->contextAgentId = *static_cast<const uint32_t*>(data);
        dialog->hasContextAgent = true;
        return 1;
    case MARP_CONFIRM_REMOVAL_MSG_SET_CONTEXT_SLOT:
        ASSERTMSG(data, "inventorySlot");
        dialog->contextSlot = *static_cast<const MarpConfirmRemovalSlot*>(data);
        dialog->hasContextSlot = true;
        return 1;
    case FRAME_MSG_CLOSE:
        // Refused here: the parent hears the refusal and decides.
        if (out)
            *static_cast<uint32_t*>(out) = 1;
        // Unlike a button click, this leaves the frame standing unless the parent destroys it. The
        // base is not called, and the dialog state must not be read after the notification.
        FrameNotify(hdr.frameId, MARP_CONFIRM_REMOVAL_NOTIFY_REFUSE, dialog->targetItemId, nullptr);
        return 1;
    case FRAME_MSG_NOTIFY: {
        const auto* n = static_cast<const FrameNotifyRec*>(data);
        // Notifications other than a click, and clicks from other children, go on to the base.
        if (!n || n->notifyId != CTL_BTN_NOTIFY_CLICK)
            break;
        if (n->childCode == MARP_CONFIRM_REMOVAL_CODE_CONFIRM)
            Answer(hdr.frameId, MARP_CONFIRM_REMOVAL_NOTIFY_CONFIRM, dialog->targetItemId);
        else if (n->childCode == MARP_CONFIRM_REMOVAL_CODE_REFUSE)
            Answer(hdr.frameId, MARP_CONFIRM_REMOVAL_NOTIFY_REFUSE, dialog->targetItemId);
        else
            break;
        // The Dialog is normally freed by now, so nothing past Answer may use it.
        return 1;
    }
    case FRAME_MSG_LAYOUT: {
        // The base lays out first, so the positions set afterwards are the ones that stand; its
        // result is still what gets returned.
        const int32_t result = FrameCallBase(hdr, data, out);
        if (data)
            Layout(hdr.frameId, *static_cast<const FrameLayoutRec*>(data));
        return result;
    }
    case FRAME_MSG_MEASURE:
        if (!data)
            break;
        OnMeasure(hdr.frameId, *static_cast<const FrameMeasureRec*>(data));
        return 1;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

}  // namespace

bool MarpConfirmationsEnabled() {
    return s_enabled;
}

void MarpConfirmationsSetForTest(bool enabled) {
    s_enabled = enabled;
}

// Returns 0 for a reason that has no message, either out of range or reason 1. Reasons 6 to 9
// share one text. The table is indexed by reason, so its order must follow the reason values.
uint32_t MarpConfirmRemovalText(uint32_t reason) {
    static constexpr uint32_t kTexts[MARKETPLACE_CONFIRM_REMOVAL_REASONS] = {
        78775, 0, 79421, 78776, 78777, 78778, 78779, 78779, 78779, 78779};
    return reason < MARKETPLACE_CONFIRM_REMOVAL_REASONS ? kTexts[reason] : 0;
}

// Returns 0 without creating a frame while confirmations are off, so callers have to handle that
// case. The parameters travel as a pointer, and Create keeps just the target item from them, not
// the pointer.
FrameId MarpConfirmRemovalAsk(FrameId parent, uint32_t childCode, const MarpConfirmRemovalParams& params) {
    if (!MarpConfirmationsEnabled())
        return 0;
    const FrameId dialog =
        FrameCreate(parent, 0, childCode, MarpConfirmRemovalProc, reinterpret_cast<uintptr_t>(&params), nullptr);
    FrameSubclass(dialog, UiCtlDlgProc, kDialogFlags);
    return dialog;
}

int32_t MarpConfirmRemovalProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE:
        // The styles are or-ed in so that those already present survive.
        if (auto* rec = static_cast<FrameClassCreateRec*>(data)) {
            *rec->styles |= kClassStyles;
            *rec->baseProc = CtlDefDlgProc;
        }
        return FrameCallBase(hdr, data, out);
    case FRAME_MSG_CREATE: {
        // These checks run before anything is allocated: no state yet, parameters given, a nonzero
        // target, and a reason that is in range and has a text. Reason 1 passes the range check
        // but stops at the last one.
        ASSERTMSG(!*hdr.param, "!*hdr.param");
        const uintptr_t param = data ? *static_cast<uintptr_t*>(data) : 0;
        ASSERTMSG(param, "msg.createParam");
        const auto& params = *reinterpret_cast<const MarpConfirmRemovalParams*>(param);
        ASSERTMSG(params.targetItemId, "m_targetItemId");
        ASSERTMSG(params.reason < MARKETPLACE_CONFIRM_REMOVAL_REASONS, "reason < MARKETPLACE_CONFIRM_REMOVAL_REASONS");
        ASSERTMSG(MarpConfirmRemovalText(params.reason), "reason has a message");
        Create(hdr, params);
        break;
    }
    case FRAME_MSG_DESTROY:
        // Clearing the parameter after the delete makes any later message skip OnMessage and go
        // straight to the base, instead of using freed state.
        delete Object(hdr);
        *hdr.param = 0;
        break;
    default:
        // Without state, before creation or after destruction, a message gets only the base's
        // handling.
        if (Dialog* dialog = Object(hdr))
            return OnMessage(hdr, dialog, data, out);
        break;
    }
    return FrameCallBase(hdr, data, out);
}
