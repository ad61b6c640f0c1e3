// The chat window's class on its two edits: keys go to the window before
// the edit sees them, the message is drawn in its channel's colour, and a
// warning beside the edit says why a line cannot be sent. The warning
// stands on the side of the edit towards the middle of the screen.
#include "Game/Ui/Game/Chat/GmChat.h"

#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"

#include <algorithm>

namespace {

constexpr uint32_t kWarningStyles = 288;
constexpr float kWarningMaxWidth = 400.0f;

void PlaceWarning(FrameId edit) {
    const FrameId warning = FrameGetChild(edit, GM_CHAT_CHILD_WARNING);
    if (!warning)
        return;
    const MathRect rect = FrameGetClientRect(edit);
    const float width = rect.x1 - rect.x0, height = rect.y1 - rect.y0;
    const MathVec2 size = FrameMeasure(warning, {kWarningMaxWidth, 100000.0f});
    const MathVec2 centre = FrameMapPoint(edit, {rect.x0 + width / 2, rect.y0 + height / 2}, FrameGetRoot());
    const MathRect root = FrameGetClientRect(FrameGetRoot());
    const bool leftHalf = centre.x < (root.x0 + root.x1) / 2;
    const bool lowerHalf = centre.y < (root.y0 + root.y1) / 2;
    // Frame coordinates grow upward: the lower half puts it above the edit.
    const float x = leftHalf ? rect.x0 + width : rect.x0 - size.x;
    const float y = lowerHalf ? rect.y0 + height : rect.y0 - size.y;
    FrameSetRect(warning, {x, y}, size);
}

void SetWarning(FrameId edit, uint32_t textId) {
    const FrameId old = FrameGetChild(edit, GM_CHAT_CHILD_WARNING);
    if (textId == CHAT_TEXT_NO_TEXT) {
        if (old)
            FrameDestroy(old);
        return;
    }
    const FrameId warning =
        old ? old : FrameCreate(edit, kWarningStyles, GM_CHAT_CHILD_WARNING, CtlTextMlProc, 0, nullptr);
    if (!old)
        FrameSetMouseFlags(warning, 0, FRAME_MOUSE_DEFAULT);
    FrameSend(warning, CTL_TEXTML_MSG_SET_CODED_TEXT, const_cast<TextWord*>(TextEncodeId(textId)), nullptr);
    PlaceWarning(edit);
}

}  // namespace

int32_t GmChatEditProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId edit = hdr.frameId;
    switch (hdr.msgId) {
    case FRAME_MSG_CHAR:
        if (data) {
            FrameNotify(edit, GM_CHAT_NOTIFY_KEY, reinterpret_cast<uintptr_t>(data), nullptr);
            if (!FrameIsValid(edit))
                return 1;
        }
        break;
    case FRAME_MSG_LAYOUT: {
        const int32_t result = FrameCallBase(hdr, data, out);
        PlaceWarning(edit);
        return result;
    }
    case CTL_EDIT_MSG_DRAW_TEXT: {
        uint32_t color = 0;
        FrameNotify(edit, GM_CHAT_NOTIFY_COLOR, 0, &color);
        if (color && data) {
            FrameTextMsgRec rec = *static_cast<const FrameTextMsgRec*>(data);
            rec.color = color;
            return FrameCallBase(hdr, &rec, out);
        }
        break;
    }
    case GM_CHAT_EDIT_MSG_INVALIDATE:
        FrameInvalidate(edit);
        return 1;
    case GM_CHAT_EDIT_MSG_WARNING:
        SetWarning(edit, uint32_t(reinterpret_cast<uintptr_t>(data)));
        return 1;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}
