// The delete character dialog (see UiChDelete.h).
#include "Game/Ui/Char/UiChDelete.h"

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
#include "Game/Ui/Char/UiChDialogs.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlEditBox.h"

#include <algorithm>
#include <string>

namespace {

constexpr uint32_t kTextQuestion = 469;
constexpr uint32_t kTextDelete = 448;
constexpr uint32_t kTextCancel = 24;
constexpr float kButtonWidth = 120;
constexpr float kMeasureWidth = 300;
// Room for two buttons of kButtonWidth side by side: 2 * 120 = 240.
constexpr float kMinWidth = 240;
constexpr unsigned kTypedChars = 64;

// The frame's parameter slot holds a heap string that the dialog owns, from its creation to
// FRAME_MSG_DESTROY. Null when there is no slot or it holds 0.
std::u16string* Name(const FrameMsgHdr& hdr) {
    return hdr.param ? reinterpret_cast<std::u16string*>(*hdr.param) : nullptr;
}

FrameId Child(FrameId dialog, uint32_t code) {
    return FrameGetChild(dialog, code);
}

// A button at the bottom right of the margins, at least 120 wide.
void PlaceButton(FrameId button, MathRect* margins, float* tallest) {
    // Both buttons are placed through the same margins, and tallest keeps the greater of their
    // heights.
    FrameMarginsParams p{};
    p.inputMask = FrameMarginsParams::INPUT_WIDTH_MIN;
    p.width = kButtonWidth;
    FramePlaceInMargins(button, 0x89, margins, &p);
    *tallest = std::max(*tallest, p.resultHeight);
}

}  // namespace

// Run on each change of the edit box, so the accept button follows the text as it is typed.
void UiConfirmByTypingChanged(FrameId dialog, const char16_t expected[]) {
    // Zeroed so that a missing edit box reads as empty text, which leaves the accept button
    // disabled.
    char16_t typed[kTypedChars] = {};
    if (const FrameId edit = Child(dialog, UI_CH_DELETE_EDIT))
        CtlEditGetText(edit, typed, kTypedChars);
    if (const FrameId accept = Child(dialog, UI_CH_DELETE_ACCEPT))
        FrameEnable(accept, UiChDeleteNameMatches(typed, expected));
}

// Tells the parent first and closes second, because the parent needs the name while the dialog is
// still there. A child other than the two buttons neither notifies nor closes.
void UiConfirmByTypingClicked(FrameId dialog, uint32_t child, const char16_t expected[]) {
    if (child == UI_CH_DELETE_ACCEPT) {
        // The parent may destroy the dialog (and the name) when told.
        const std::u16string name = expected;
        // The pointer is good during this call alone; a parent that needs the name later must copy
        // it.
        FrameNotify(dialog, 7, reinterpret_cast<uintptr_t>(name.c_str()), nullptr);
    } else if (child == UI_CH_DELETE_CANCEL) {
        FrameNotify(dialog, 8, 0, nullptr);
    } else {
        return;
    }
    // The parent may have destroyed the dialog while handling the notification, so it is destroyed
    // here only if it still stands and is not already going.
    if (FrameIsValid(dialog) && !FrameIsDestroying(dialog))
        FrameDestroy(dialog);
}

// Places the question, the edit box and the buttons in that order, with one font height between
// the rows. UiConfirmByTypingMeasure counts the same two gaps, so a change to the spacing here
// must be made there too.
void UiConfirmByTypingLayout(FrameId dialog, float width, float height) {
    const float font = FrameGetFontHeight(dialog);
    MathRect margins = {0, 0, width, height};
    FramePlaceInMargins(Child(dialog, UI_CH_DELETE_TEXT), 0x114, &margins, nullptr);
    FrameMarginsInset(font, FRAME_MARGIN_EDGE_Y1, &margins);
    FramePlaceInMargins(Child(dialog, UI_CH_DELETE_EDIT), 0x130, &margins, nullptr);
    FrameMarginsInset(font, FRAME_MARGIN_EDGE_Y1, &margins);
    float tallest = 0;
    // Cancel is placed before accept; swapping the calls would change which button gets the first
    // place in the margins.
    PlaceButton(Child(dialog, UI_CH_DELETE_CANCEL), &margins, &tallest);
    PlaceButton(Child(dialog, UI_CH_DELETE_ACCEPT), &margins, &tallest);
    FrameMarginsInset(tallest, FRAME_MARGIN_EDGE_Y0, &margins);
}

// The height is the question, the edit box, the taller button and two font heights. With heights
// of 40, 24, 30 and 28 and a font of 16 that is 40 + 24 + 30 + 32 = 126. The width is the wider of
// question and edit box, but at least kMinWidth.
void UiConfirmByTypingMeasure(FrameId dialog, float desired[2]) {
    const MathVec2 text = FrameMeasure(Child(dialog, UI_CH_DELETE_TEXT), {kMeasureWidth, 0});
    const MathVec2 edit = FrameMeasure(Child(dialog, UI_CH_DELETE_EDIT), {kMeasureWidth, 0});
    const MathVec2 accept = FrameMeasure(Child(dialog, UI_CH_DELETE_ACCEPT), {kButtonWidth, 0});
    const MathVec2 cancel = FrameMeasure(Child(dialog, UI_CH_DELETE_CANCEL), {kButtonWidth, 0});
    desired[0] = std::max({text.x, edit.x, kMinWidth});
    desired[1] = text.y + edit.y + std::max(accept.y, cancel.y) + 2 * FrameGetFontHeight(dialog);
}

// Messages that are fully handled return at once; the rest, including destroy after its cleanup,
// go on to the base class at the end.
int32_t UiChDeleteProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId dialog = hdr.frameId;
    switch (hdr.msgId) {
        case FRAME_MSG_CLASS_CREATE:
            *static_cast<FrameClassCreateRec*>(data)->baseProc = CtlDefDlgProc;
            return 0;
        case FRAME_MSG_CREATE: {
            // Data points at the create parameter, which is itself a pointer to the name pointer.
            // Null data yields a null param, which the assertion catches.
            const auto* param =
                reinterpret_cast<const char16_t* const*>(data ? *static_cast<uintptr_t*>(data) : 0);
            ASSERTMSG(param && *param, "name");
            // A copy, so the caller's text need not outlive the create call.
            auto* name = new std::u16string(*param);
            *hdr.param = reinterpret_cast<uintptr_t>(name);
            FrameSetTextStyle(dialog, 8);
            const FrameId text = FrameCreate(dialog, 0x300, UI_CH_DELETE_TEXT, CtlTextProc, 0, nullptr);
            const std::u16string question =
                TextEncode(kTextQuestion, {TextParam::Str(TEXT_PARAM_LITERAL1, name->c_str())});
            CtlTextSetCodedText(text, question.c_str());
            const FrameId edit = FrameCreate(dialog, 0x2C300, UI_CH_DELETE_EDIT, UiCtlEditProc, 0, u"Name");
            const FrameId accept =
                FrameCreate(dialog, 0x44300, UI_CH_DELETE_ACCEPT, UiCtlBtnProc, 0, u"Delete");
            CtlBtnSetCodedText(accept, TextEncodeId(kTextDelete));
            // Nothing has been typed yet; the first matching change of the edit box enables it.
            FrameEnable(accept, false);
            const FrameId cancel =
                FrameCreate(dialog, 0x42300, UI_CH_DELETE_CANCEL, UiCtlBtnProc, 0, u"Cancel");
            CtlBtnSetCodedText(cancel, TextEncodeId(kTextCancel));
            FrameSetFocus(edit);
            return 1;
        }
        case FRAME_MSG_DESTROY:
            // Zeroing the slot afterwards makes Name return null, so a notification arriving
            // during teardown is ignored instead of reading the freed string.
            delete Name(hdr);
            *hdr.param = 0;
            break;
        case FRAME_MSG_NOTIFY: {
            const auto& n = *static_cast<const FrameNotifyRec*>(data);
            std::u16string* name = Name(hdr);
            // Child codes are unique only among siblings, so a notification from a deeper frame
            // with the same code must not count as one of the dialog's own controls.
            if (!name || FrameGetParent(n.childFrameId) != dialog)
                break;
            if (n.childCode == UI_CH_DELETE_EDIT && n.notifyId == CTL_EDIT_NOTIFY_CHANGED) {
                UiConfirmByTypingChanged(dialog, name->c_str());
                return 1;
            }
            if (n.notifyId == CTL_BTN_NOTIFY_CLICK &&
                (n.childCode == UI_CH_DELETE_ACCEPT || n.childCode == UI_CH_DELETE_CANCEL)) {
                // The dialog and its name may be gone when this returns, so neither may be used
                // after it.
                UiConfirmByTypingClicked(dialog, n.childCode, name->c_str());
                return 1;
            }
            break;
        }
        case FRAME_MSG_LAYOUT: {
            const auto* rec = static_cast<const FrameLayoutRec*>(data);
            // An empty client area is left alone, as there is no room to share out.
            if (rec && rec->clientWidth > 0 && rec->clientHeight > 0)
                UiConfirmByTypingLayout(dialog, rec->clientWidth, rec->clientHeight);
            return 1;
        }
        case FRAME_MSG_MEASURE: {
            auto* rec = static_cast<FrameMeasureRec*>(data);
            if (!rec)
                return 0;
            UiConfirmByTypingMeasure(dialog, rec->desired);
            return 1;
        }
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}
