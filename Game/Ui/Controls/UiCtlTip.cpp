// The tooltip frame and the tip button (see UiCtlTip.h).
#include "Game/Ui/Controls/UiCtlTip.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameImageList.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlDlg.h"

#include <cstring>

namespace {

// Draws the tooltip frame, answers its hit tests and insets, and wraps a game button in such a
// frame. The close button is no child frame: Paint draws it, UiCtlTipHitTest finds it and
// UiCtlTipCloseImage picks its picture, so they share one geometry and one element number. This
// image list is shared by the tooltip frames, created when the class registers and closed when it
// unregisters. The tint lives in the frame's parameter slot. UiCtlTipBtnProc sits on UiCtlTipProc
// and relays messages and notifications between its child button and the outside.
HFrameImageList s_closeImgList = nullptr;

void Paint(FrameId frameId, bool closeButton, uint32_t tint, const FrameRepaintRec& rec) {
    const float* f = rec.frameRect;
    // The top byte of the tint decides whether the frame counts as tinted. 0x80102030 has alpha
    // 0x80 and gets the solid body and the tinted art, while 0x00FFFFFF has alpha 0 and is drawn
    // like no tint at all.
    const uint32_t alpha = tint >> 24;
    if ((rec.layers & 0x1) && alpha)
        FrameAddSolidModel(frameId, {f[0] + 2, f[1] + 2, f[2] - 2, f[3] - 2}, tint, 0, nullptr);
    if (rec.layers & 0x2) {
        char16_t path[FILE_ID_MAX_PATH];
        FileIdToPath(alpha ? UI_CTL_TIP_ART_TINTED : UI_CTL_TIP_ART, path);
        FrameAddArtModelThirds(frameId, {f[0], f[1], f[2], f[3]}, path, {32, 32}, 7, 0, 1, nullptr);
    }
    // The picture is a 16 by 16 square, 4 in from the right and top edges. UiCtlTipHitTest uses
    // the same 20 and 4, so move both together or clicks miss the picture.
    if ((rec.layers & 0x4) && closeButton && s_closeImgList)
        FrameAddImageListModel(frameId, {f[2] - 20, f[3] - 20, f[2] - 4, f[3] - 4}, s_closeImgList,
                               UiCtlTipCloseImage(rec.ncTracked, rec.ncClicked), 2, nullptr);
}

}  // namespace

// With a close button the top inset is 20, which is where the button's lower edge lies, so the
// client area starts just below it.
void UiCtlTipInsets(bool closeButton, float insets[4]) {
    ASSERTMSG(insets, "insets");
    insets[0] = 7, insets[1] = 9, insets[2] = 7, insets[3] = closeButton ? 20.0f : 9.0f;
}

// Coordinates are measured from the lower left corner. In a 200 by 100 frame the button covers x
// from 180 up to but not including 196, and y from 80 up to but not including 96. Elsewhere the
// caller's element is returned unchanged.
uint32_t UiCtlTipHitTest(bool closeButton, float x, float y, float w, float h, uint32_t element) {
    if (closeButton && x >= w - 20 && x < w - 4 && y >= h - 20 && y < h - 4)
        return UI_CTL_TIP_HIT_CLOSE;
    return element;
}

// The pointer's position comes first: a button pressed and then left by the pointer shows image 0,
// and image 2 returns when the pointer does.
uint32_t UiCtlTipCloseImage(uint32_t tracked, uint32_t clicked) {
    if (tracked == UI_CTL_TIP_HIT_CLOSE)
        return clicked == UI_CTL_TIP_HIT_CLOSE ? 2 : 1;
    return 0;
}

int32_t UiCtlTipProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId frameId = hdr.frameId;
    const bool closeButton = (hdr.classFlags & UI_CTL_TIP_CLOSE) != 0;
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_REGISTER: {
        // The list must not exist yet, since a second registration would overwrite the handle of
        // the first. Unregistering sets it back to null, which allows the class to be registered
        // again.
        ASSERTMSG(!s_closeImgList, "!s_closeImgList");
        char16_t path[FILE_ID_MAX_PATH];
        FileIdToPath(UI_CTL_TIP_ART_CLOSE, path);
        s_closeImgList = FrameImageListCreate(0, 7, 18, {16, 16}, {128, 16}, path, 3);
        return FrameCallBase(hdr, data, out);
    }
    case FRAME_MSG_CLASS_UNREGISTER:
        if (s_closeImgList)
            FrameImageListClose(s_closeImgList);
        s_closeImgList = nullptr;
        return FrameCallBase(hdr, data, out);
    case UI_CTL_DLG_MSG_SET_TINT: {
        uint32_t tint = 0;
        // The data points at the colour, and null data means tint 0, which removes the tint. The
        // frame is redrawn just when the stored value changes, so repeating a tint costs nothing.
        if (data)
            memcpy(&tint, data, sizeof(tint));
        if (hdr.param && *hdr.param != tint) {
            *hdr.param = tint;
            FrameInvalidate(frameId);
        }
        return 1;
    }
    case FRAME_MSG_REPAINT:
        if (data)
            Paint(frameId, closeButton, hdr.param ? uint32_t(*hdr.param) : 0,
                  *static_cast<const FrameRepaintRec*>(data));
        break;
    case FRAME_MSG_GET_INSETS:
        if (out)
            UiCtlTipInsets(closeButton, static_cast<float*>(out));
        return 1;
    case FRAME_MSG_HIT_TEST: {
        auto* rec = static_cast<FrameHitTestRec*>(data);
        // The result is both input and output: it arrives holding the element found so far and is
        // replaced if the close button is hit. Returning 1 without calling the base keeps the hit
        // test from going further down.
        if (rec && rec->result)
            *rec->result = UiCtlTipHitTest(closeButton, rec->x, rec->y, rec->width, rec->height, *rec->result);
        return 1;
    }
    case FRAME_MSG_NONCLIENT_STATE: {
        const auto* rec = static_cast<const FrameNonClientRec*>(data);
        // The mask has one bit per element, so element 2 is bit value 4. The 0x4 in the next call
        // is a different thing, the paint layer that holds the close picture, so the rest of the
        // frame is not redrawn.
        if (rec && (rec->changedMask & (1u << UI_CTL_TIP_HIT_CLOSE)))
            FrameInvalidateLayers(frameId, 0x4);
        break;
    }
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

namespace {

constexpr uint32_t kTipBtnMouseFlags = 17;

}  // namespace

int32_t UiCtlTipBtnProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId frameId = hdr.frameId;
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE:
        *static_cast<FrameClassCreateRec*>(data)->baseProc = UiCtlTipProc;
        return 0;
    case FRAME_MSG_CREATE: {
        const uintptr_t param = data ? *static_cast<uintptr_t*>(data) : 0;
        // The button takes over the frame's styles above the low 12 bits, and those 12 are
        // replaced by 0x280. A frame with 0x40123 gives its button 0x40280.
        const uint32_t styles = (FrameTestStyles(frameId, 0xFFFFFFFF) & ~0xFFFu) | 0x280;
        const FrameId button = FrameCreate(frameId, styles, 0, UiCtlBtnProc, param, nullptr);
        FrameSubclassFlags(button, UiCtlBtnProc, UI_CTL_BTN_SMALL, 0);
        return 0;
    }
    case FRAME_MSG_ENABLE: {
        // The state is carried by the pointer itself: non-null enables, null disables. The frame
        // and its button get the same mouse flags, so neither goes on taking the mouse while the
        // other is off. The button may be absent, hence the checks.
        const bool enabled = data != nullptr;
        const FrameId button = FrameGetChild(frameId, 0);
        if (button)
            FrameEnable(button, enabled);
        for (FrameId f : {frameId, button}) {
            if (!f || !FrameIsValid(f))
                continue;
            if (enabled)
                FrameSetMouseFlags(f, kTipBtnMouseFlags, 0);
            else
                FrameSetMouseFlags(f, 0, 0xFFFFFFFF);
        }
        return 0;
    }
    case FRAME_MSG_GET_INSETS: {
        // The base fills in the tooltip insets first, then 2 comes off every side: without a close
        // button 7, 9, 7, 9 becomes 5, 7, 5, 7.
        const int32_t result = FrameCallBase(hdr, data, out);
        if (float* insets = static_cast<float*>(out))
            for (int i = 0; i < 4; ++i)
                insets[i] -= 2;
        return result;
    }
    case FRAME_MSG_NOTIFY: {
        const auto* rec = static_cast<const FrameNotifyRec*>(data);
        // Passing the notification on from this frame makes the parent see the tip as the sender,
        // not the inner button. Those numbered below FRAME_NOTIFY_EX stop here with 0.
        if (rec && rec->notifyId >= FRAME_NOTIFY_EX)
            return FrameNotify(frameId, rec->notifyId, rec->param, rec->out);
        return 0;
    }
    case FRAME_MSG_MEASURE: {
        auto* rec = static_cast<FrameMeasureRec*>(data);
        const FrameId button = FrameGetChild(frameId, 0);
        if (rec && rec->desired && button) {
            // The button is measured with the whole available size and its answer becomes the
            // frame's wish. Without a button the desired size stays as the caller set it.
            const MathVec2 size = FrameMeasure(button, {rec->availableWidth, rec->availableHeight});
            rec->desired[0] = size.x;
            rec->desired[1] = size.y;
        }
        return 1;
    }
    default:
        // Control messages go to the button and its result is returned, so callers can treat the
        // frame as the button. Lower-numbered messages, or any message while there is no button,
        // reach the tooltip procedure instead.
        if (hdr.msgId >= FRAME_MSG_EX)
            if (const FrameId button = FrameGetChild(frameId, 0))
                return FrameSend(button, hdr.msgId, data, out);
        break;
    }
    return FrameCallBase(hdr, data, out);
}
