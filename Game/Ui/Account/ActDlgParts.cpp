// Helpers of the account dialogs.
#include "Game/Ui/Account/ActDlgParts.h"

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlDlg.h"

#include <vector>

// Gives the account dialogs one way to find, build, read and show child frames by their code. The
// lookup here treats a child under destruction as missing, and ActDestroyChild and ActShowPage
// rely on that to avoid touching dying frames.
FrameId ActLive(FrameId parent, uint32_t code) {
    const FrameId child = FrameGetChild(parent, code);
    return child && !FrameIsDestroying(child) ? child : 0;
}

// Can be called repeatedly: a missing child or one already being destroyed is left alone.
void ActDestroyChild(FrameId parent, uint32_t code) {
    if (const FrameId child = ActLive(parent, code))
        FrameDestroy(child);
}

FrameId ActMakeText(FrameId parent, uint32_t styles, uint32_t code, uint32_t textId, const char16_t name[]) {
    const FrameId text = FrameCreate(parent, styles, code, CtlTextProc, 0, name);
    CtlTextSetCodedText(text, TextEncodeId(textId));
    return text;
}

FrameId ActMakeMarkup(FrameId parent, uint32_t styles, uint32_t code, const char16_t coded[], const char16_t name[]) {
    const FrameId text = FrameCreate(parent, styles, code, CtlTextMlProc, 0, name);
    // The cast only fits the message's untyped parameter.
    FrameSend(text, CTL_TEXTML_MSG_SET_CODED_TEXT, const_cast<char16_t*>(coded), nullptr);
    return text;
}

FrameId ActMakeButton(FrameId parent, uint32_t styles, uint32_t code, uint32_t textId, const char16_t name[]) {
    const FrameId button = FrameCreate(parent, styles, code, UiCtlBtnProc, 0, name);
    CtlBtnSetCodedText(button, TextEncodeId(textId));
    return button;
}

// For 8 characters the buffer has 9 units and unit 8 is forced to zero. The result ends at the
// first zero, so it may be shorter, and a null edit gives an empty string.
std::u16string ActEditText(FrameId edit, uint32_t chars) {
    std::vector<char16_t> buffer(chars + 1, 0);
    if (edit)
        CtlEditGetText(edit, buffer.data(), chars + 1);
    buffer[chars] = 0;
    return buffer.data();
}

bool ActIsChildNotice(FrameId frame, const FrameNotifyRec& n) {
    return n.childFrameId != frame && FrameGetParent(n.childFrameId) == frame;
}

void ActShowPage(FrameId screen, uint32_t code, const ActPageShow& how, bool hasNext,
                 const std::function<FrameId()>& make) {
    FrameId frame = ActLive(screen, code);
    // A hidden page that was never made is not created just to be hidden.
    if (!how.shown) {
        if (frame)
            FrameShow(frame, false);
        return;
    }
    if (!frame)
        frame = make();
    else
        FrameShow(frame, true);
    if (how.focus) {
        const FrameId focus = FrameGetFocus();
        // Moving the focus when it is already inside the page would take it away from the field
        // the player is typing in.
        if (focus != frame && (!focus || !FrameIsDescendant(frame, focus)))
            FrameSetFocus(frame);
    }
    // Pages without this flag keep whatever enabled state they had.
    if (how.enableWithNext)
        FrameEnable(frame, hasNext);
}

void ActFinishPage(FrameId frame, bool dialog, int32_t layer) {
    if (dialog)
        FrameSubclass(frame, UiCtlDlgProc, 0);
    FrameSetLayer(frame, layer);
}

void ActStartCloseFade(FrameId screen) {
    FrameEnable(screen, false);
    FrameFadeOpacity(screen, 1.0f, 0.0f, ACT_CLOSE_FADE_SECONDS, FRAME_FADE_FROM_SOURCE);
}

bool ActCloseFadeEnded(FrameId screen) {
    // Also true if no fade was ever started, so the caller has to remember that it began closing.
    return !FrameIsFading(screen);
}
