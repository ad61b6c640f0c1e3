// The name confirmation dialog (see GmNameConfirm.h).
#include "Game/Ui/Game/GmNameConfirm.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlDef.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlEditBox.h"
#include "Game/Ui/Game/GmMercenaryRules.h"
#include "Game/Ui/Game/GmNameNormalize.h"

#include <algorithm>
#include <string>

namespace {

constexpr uint32_t kTextStyles = 0x300;
constexpr uint32_t kEditStyles = 0x2C300;
constexpr uint32_t kOkStyles = 0x44300;
constexpr uint32_t kCancelStyles = 0x42300;
constexpr uint32_t kDialogTextStyle = 8;
constexpr float kMeasureWidth = 300, kMinWidth = 240, kButtonWidth = 120;

// The dialog's own copy of the expected name, so the string given as create parameter is not
// needed after creation. The frame's param slot owns the object from FRAME_MSG_CREATE until
// FRAME_MSG_DESTROY.
struct Dialog {
    std::u16string name;
};

Dialog* Object(const FrameMsgHdr& hdr) {
    return hdr.param ? reinterpret_cast<Dialog*>(*hdr.param) : nullptr;
}

// Builds the four children under the codes that GmNameConfirmOnNotify, Layout and
// GmNameConfirmMeasure look them up by. The name must not be null, as a string is constructed from
// it; GmNameConfirmProc asserts this beforehand.
void Create(const FrameMsgHdr& hdr, const char16_t* name) {
    const FrameId f = hdr.frameId;
    // Stored before any child is made, because a child can notify the dialog while it is being
    // created and the notification branch asserts that the object exists.
    auto* dialog = new Dialog{name};
    *hdr.param = reinterpret_cast<uintptr_t>(dialog);
    FrameSetTextStyle(f, kDialogTextStyle);
    const FrameId text = FrameCreate(f, kTextStyles, GM_NAME_CONFIRM_CODE_TEXT, CtlTextProc, 0, nullptr);
    CtlTextSetCodedText(text, TextEncode(GM_NAME_CONFIRM_TEXT, {TextParam::Str(TEXT_PARAM_LITERAL1, name)}));
    const FrameId edit = FrameCreate(f, kEditStyles, GM_NAME_CONFIRM_CODE_EDIT, UiCtlEditProc, 0, nullptr);
    // Keeps the typed text within the length that GmNameNormalize works on and that the buffer in
    // GmNameConfirmOnNotify has room for.
    CtlEditSetMaxChars(edit, GM_NAME_CHARS);
    const FrameId ok = FrameCreate(f, kOkStyles, GM_NAME_CONFIRM_CODE_OK, UiCtlBtnProc, 0, nullptr);
    CtlBtnSetCodedText(ok, TextEncodeId(GM_NAME_CONFIRM_TEXT_OK));
    // The edit starts empty and has reported no change yet, so the button must start disabled;
    // from here on only a change in the edit can enable it.
    FrameEnable(ok, false);
    const FrameId cancel = FrameCreate(f, kCancelStyles, GM_NAME_CONFIRM_CODE_CANCEL, UiCtlBtnProc, 0, nullptr);
    CtlBtnSetCodedText(cancel, TextEncodeId(GM_NAME_CONFIRM_TEXT_CANCEL));
    FrameSetFocus(edit);
}

// A missing child counts as zero size. The height offered is practically unlimited, so only the
// width constrains the result.
MathVec2 MeasureAt(FrameId frame, float width) {
    return frame ? FrameMeasure(frame, {width, 1e6f}) : MathVec2{0, 0};
}

// Stacks the children downward from the top edge. With a height of 200, a font height of 16, a
// text 40 high and an edit 24 high, the text sits at y 160, the gap ends at 144 and the edit sits
// at 120; the buttons stand on y 0 whatever is left between.
void Layout(FrameId f, const FrameLayoutRec& rec) {
    const float w = rec.clientWidth, h = rec.clientHeight;
    if (w <= 0 || h <= 0)
        return;
    const float font = FrameGetFontHeight(f);
    const FrameId text = FrameGetChild(f, GM_NAME_CONFIRM_CODE_TEXT);
    const FrameId edit = FrameGetChild(f, GM_NAME_CONFIRM_CODE_EDIT);
    const FrameId ok = FrameGetChild(f, GM_NAME_CONFIRM_CODE_OK);
    const FrameId cancel = FrameGetChild(f, GM_NAME_CONFIRM_CODE_CANCEL);
    // Client y grows upward: the text at the top, the edit below it, the
    // buttons along the bottom edge (confirm left of cancel).
    float top = h;
    const MathVec2 textSize = MeasureAt(text, w);
    top -= textSize.y;
    FrameSetRect(text, {0, top}, {w, textSize.y});
    top -= font;
    const MathVec2 editSize = MeasureAt(edit, w);
    top -= editSize.y;
    FrameSetRect(edit, {0, top}, {w, editSize.y});
    const MathVec2 okSize = MeasureAt(ok, kButtonWidth), cancelSize = MeasureAt(cancel, kButtonWidth);
    const float buttonHeight = std::max(okSize.y, cancelSize.y);
    // Two full buttons need a width of 240; below that each shrinks to its half so that they never
    // overlap.
    const float buttonWidth = std::min(kButtonWidth, w / 2);
    // Each button is centred in its own half. At a width of 320 the buttons are 120 wide and start
    // at 180 and 20; at 200 they are 100 wide and start at 100 and 0.
    FrameSetRect(cancel, {w / 2 + (w / 2 - buttonWidth) / 2, 0}, {buttonWidth, buttonHeight});
    FrameSetRect(ok, {(w / 2 - buttonWidth) / 2, 0}, {buttonWidth, buttonHeight});
}

// Reports to the parent, then closes unless the parent already did.
void Finish(FrameId dialog, uint32_t notifyId, const char16_t* expected) {
    // The param is the caller's pointer and not a copy. From GmNameConfirmProc it points into a
    // local string that is gone once the message returns, so a parent that needs the name later
    // has to copy it while being notified.
    FrameNotify(dialog, notifyId, reinterpret_cast<uintptr_t>(expected), nullptr);
    if (FrameIsValid(dialog))
        FrameDestroy(dialog);
}

}  // namespace

// Keeps no state of its own: everything comes from the arguments and the children's codes. It also
// returns true for notifications of the edit and the buttons that it does not act on, which keeps
// them from the base procedure.
bool GmNameConfirmOnNotify(FrameId dialog, const char16_t* expected, const FrameNotifyRec& n) {
    switch (n.childCode) {
    case GM_NAME_CONFIRM_CODE_EDIT:
        if (n.notifyId == CTL_EDIT_NOTIFY_CHANGED) {
            // One place more than a full name and its terminator need (22 for 20 characters),
            // zeroed so that it reads as empty if nothing is written.
            char16_t typed[GM_NAME_CHARS + 2] = {};
            CtlEditGetText(n.childFrameId, typed, uint32_t(std::size(typed)));
            // Decided anew on each change, so the button is disabled again as soon as a matching
            // name is altered.
            FrameEnable(FrameGetChild(dialog, GM_NAME_CONFIRM_CODE_OK), GmNameConfirmMatches(typed, expected));
        }
        return true;
    case GM_NAME_CONFIRM_CODE_OK:
        if (n.notifyId == CTL_BTN_NOTIFY_CLICK) {
            // A click that reached a disabled button changes nothing.
            if (FrameIsEnabled(n.childFrameId))
                Finish(dialog, GM_NAME_CONFIRM_NOTIFY_OK, expected);
        }
        return true;
    case GM_NAME_CONFIRM_CODE_CANCEL:
        if (n.notifyId == CTL_BTN_NOTIFY_CLICK)
            Finish(dialog, GM_NAME_CONFIRM_NOTIFY_CANCEL, nullptr);
        return true;
    default:
        return false;
    }
}

// Has to add up the same rows as Layout places: with a text of 40, a font height of 16, an edit of
// 24 and buttons of 28 the height is 40 + 16 + 24 + 16 + 28 = 124. The second font height keeps
// the edit clear of the buttons.
void GmNameConfirmMeasure(FrameId dialog, const FrameMeasureRec& measure) {
    if (!measure.desired)
        return;
    const float font = FrameGetFontHeight(dialog);
    const MathVec2 text = MeasureAt(FrameGetChild(dialog, GM_NAME_CONFIRM_CODE_TEXT), kMeasureWidth);
    const MathVec2 edit = MeasureAt(FrameGetChild(dialog, GM_NAME_CONFIRM_CODE_EDIT), kMeasureWidth);
    const MathVec2 ok = MeasureAt(FrameGetChild(dialog, GM_NAME_CONFIRM_CODE_OK), kButtonWidth);
    const MathVec2 cancel = MeasureAt(FrameGetChild(dialog, GM_NAME_CONFIRM_CODE_CANCEL), kButtonWidth);
    measure.desired[0] = std::max({text.x, edit.x, kMinWidth});
    measure.desired[1] = text.y + font + edit.y + font + std::max(ok.y, cancel.y);
}

int32_t GmNameConfirmProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE:
        if (data)
            *static_cast<FrameClassCreateRec*>(data)->baseProc = CtlDefDlgProc;
        break;
    case FRAME_MSG_CREATE: {
        ASSERTMSG(!*hdr.param, "!*hdr.param");
        // The data points to the create parameter, which is itself the pointer to the name, hence
        // the two steps.
        const uintptr_t param = data ? *static_cast<uintptr_t*>(data) : 0;
        ASSERTMSG(param, "msg.createParam");
        Create(hdr, reinterpret_cast<const char16_t*>(param));
        break;
    }
    case FRAME_MSG_DESTROY:
        delete Object(hdr);
        *hdr.param = 0;
        break;
    case FRAME_MSG_NOTIFY: {
        Dialog* dialog = Object(hdr);
        ASSERTMSG(dialog, "ptr");
        const auto* notice = static_cast<const FrameNotifyRec*>(data);
        // The name is copied: the parent may destroy the dialog while told.
        const std::u16string expected = dialog->name;
        // What is not handled, such as a notification from the text child, goes on to the base
        // procedure.
        if (notice && GmNameConfirmOnNotify(hdr.frameId, expected.c_str(), *notice))
            return 1;
        break;
    }
    case FRAME_MSG_LAYOUT: {
        // The base procedure runs first, so the rectangles set by Layout are the ones that stand;
        // its result is still what the message returns.
        const int32_t result = FrameCallBase(hdr, data, out);
        if (data)
            Layout(hdr.frameId, *static_cast<const FrameLayoutRec*>(data));
        return result;
    }
    case FRAME_MSG_MEASURE:
        if (data) {
            GmNameConfirmMeasure(hdr.frameId, *static_cast<const FrameMeasureRec*>(data));
            return 1;
        }
        break;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}
