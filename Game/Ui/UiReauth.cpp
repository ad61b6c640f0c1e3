// The re-authentication prompt (see UiReauth.h).
#include "Game/Ui/UiReauth.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/UiError.h"

namespace {

constexpr uint32_t kButtonStyles = 0x644000;
constexpr uint32_t kTextStyles = 0x24000;
constexpr uint32_t kBoxAnswerAgain = 7;

// Frame y grows upwards, so the larger y puts the text above the button. In a 400 by 200 client
// area the text is 300 wide and starts at {50, 90}, and the button's lower edge is at 50.
void Layout(FrameId frameId, const FrameLayoutRec& rec) {
    const float w = rec.clientWidth, h = rec.clientHeight;
    const FrameId text = FrameGetChild(frameId, UI_REAUTH_CODE_TEXT);
    FrameSetSize(text, {0.75f * w, 0.5f * h});
    FrameMoveTo(text, {0.125f * w, 0.45f * h});
    const FrameId button = FrameGetChild(frameId, UI_REAUTH_CODE_BUTTON);
    // The button keeps its measured size, which is needed before it can be centred.
    const MathVec2 size = FrameMeasure(button, {w, h});
    FrameSetSize(button, size);
    FrameMoveTo(button, {(w - size.x) / 2, 0.25f * h});
}

}  // namespace

int32_t UiReauthProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId frameId = hdr.frameId;
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE: {
        // The slot serves only as a created mark: it must be zero here and nonzero at destroy,
        // which clears it again.
        ASSERTMSG(hdr.param && !*hdr.param, "!obj");
        *hdr.param = 1;  // the prompt keeps nothing but its children
        const FrameId button = FrameCreate(frameId, kButtonStyles, UI_REAUTH_CODE_BUTTON, UiCtlBtnProc, 0, nullptr);
        CtlBtnSetCodedText(button, TextEncodeId(UI_REAUTH_TEXT_BUTTON));
        const FrameId text = FrameCreate(frameId, kTextStyles, UI_REAUTH_CODE_TEXT, CtlTextProc, 0, nullptr);
        CtlTextSetCodedText(text, TextEncodeId(UI_REAUTH_TEXT_MESSAGE));
        break;
    }
    case FRAME_MSG_DESTROY:
        ASSERTMSG(hdr.param && *hdr.param, "obj");
        *hdr.param = 0;
        break;
    case FRAME_MSG_NOTIFY: {
        const auto* rec = static_cast<const FrameNotifyRec*>(data);
        if (!rec)
            break;
        // Button clicks and everything from the box end here with 0; other notifications go on to
        // the base procedure.
        if (rec->childCode == UI_REAUTH_CODE_BUTTON && rec->notifyId == CTL_BTN_NOTIFY_CLICK) {
            // One box at a time: the button stays disabled while it is open.
            if (FrameGetChild(frameId, UI_REAUTH_CODE_BOX))
                return 0;
            // The button has to be enabled again by the box's answer, handled below.
            FrameEnable(FrameGetChild(frameId, UI_REAUTH_CODE_BUTTON), false);
            UiErrorShowAuthenticator(frameId, UI_REAUTH_CODE_BOX);
            return 0;
        }
        if (rec->childCode == UI_REAUTH_CODE_BOX) {
            // Any other notification from the box is consumed too, but leaves the button as it is.
            if (rec->notifyId == kBoxAnswerAgain)
                FrameEnable(FrameGetChild(frameId, UI_REAUTH_CODE_BUTTON), true);
            return 0;
        }
        break;
    }
    case FRAME_MSG_LAYOUT:
        // Without a layout record there is no client size to work from, so the base procedure
        // takes the message.
        if (data) {
            Layout(frameId, *static_cast<const FrameLayoutRec*>(data));
            return 1;
        }
        break;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}
