// Tabbed pages, padded text and hover fade (see UiCtlPages.h).
#include "Game/Ui/Controls/UiCtlPages.h"

#include "Base/Rtl/FileId.h"
#include "Engine/Controls/Ctl.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlPage.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameText.h"

namespace {

// Supplies skins for existing controls: tabbed pages, padded text and a fade that follows the
// hover. The page, tab and text procedures answer the messages they change, such as insets, art
// and labels, and leave the rest to the base classes. UiCtlPageProc names the body and tab
// procedures in its metrics, which is how the page control comes to use them. The hover fade is
// independent of these and keeps no state, working from the new and old hover frames in the
// message.
void BodyArt(FrameId frameId, const FrameRepaintRec& rec, uint32_t fileId) {
    if (!(rec.layers & 1))
        return;
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(fileId, path);
    // Over the whole frame, insets included.
    FrameAddArtModelThirds(frameId, {rec.frameRect[0], rec.frameRect[1], rec.frameRect[2], rec.frameRect[3]}, path,
                           {32, 32}, 7, 0, 0, nullptr);
}

// Takes the order left, bottom, right, top, and does nothing for a null pointer, so callers pass
// their out pointer unchecked.
void SetInsets(void* out, float l, float b, float r, float t) {
    if (float* insets = static_cast<float*>(out))
        insets[0] = l, insets[1] = b, insets[2] = r, insets[3] = t;
}

}  // namespace

int32_t UiCtlPageProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE:
        *static_cast<FrameClassCreateRec*>(data)->baseProc = CtlPageProc;
        return 0;
    case FRAME_MSG_GET_INSETS:
        SetInsets(out, 0, 0, 0, 0);
        return 1;
    case CTL_PAGE_MSG_GET_METRICS:
        if (out) {
            // Non-null data asks about a lone tab, which gets empty metrics and so neither the
            // body nor the tab procedure from here.
            const bool loneTab = data != nullptr;
            *static_cast<CtlPageMetrics*>(out) =
                loneTab ? CtlPageMetrics{} : CtlPageMetrics{UiCtlPageBodyProc, UiCtlPageTabProc, 8, 0, -2, 26, 0};
        }
        return 1;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

int32_t UiCtlPageBodyProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_REPAINT:
        if (data)
            BodyArt(hdr.frameId, *static_cast<const FrameRepaintRec*>(data), 134720);
        break;
    case FRAME_MSG_GET_INSETS:
        SetInsets(out, 8, 8, 8, 12);
        return 1;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

int32_t UiCtlPageTabProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId frameId = hdr.frameId;
    switch (hdr.msgId) {
    case FRAME_MSG_PAINT:
        return 1;  // the tab art replaces the button's parts
    case FRAME_MSG_REPAINT:
        // Checked and unchecked tabs have different art, so the state is read at each repaint.
        if (data)
            BodyArt(frameId, *static_cast<const FrameRepaintRec*>(data), CtlBtnIsChecked(frameId) ? 134721 : 134722);
        break;
    case FRAME_MSG_GET_INSETS:
        // Both cases add up to 16 vertically, so the label area keeps its height but sits 2 higher
        // when checked: in a tab 40 high it is y 4 to 28 against 2 to 26.
        if (CtlBtnIsChecked(frameId))
            SetInsets(out, 16, 4, 16, 12);
        else
            SetInsets(out, 16, 2, 16, 14);
        return 1;
    case CTL_BTN_MSG_DRAW_LABEL: {
        const auto* label = static_cast<const CtlBtnLabelRec*>(data);
        // A record whose colour has its low bit set is answered without drawing, which also keeps
        // the base from drawing it.
        if (!label || (label->color & 1))
            return 1;
        // The colour follows the tab's enabled state; the one in the record is not used for the
        // text.
        const uint32_t color = FrameIsEnabled(frameId) ? 0xFFFFFFFF : CTL_COLOR_TEXT_DISABLED;
        const CtlTextOptions opts =
            CtlTextOpts(label->layoutFlags, label->effectFlags | 0x40, color, FrameGetTextStyle(frameId));
        FrameAddTextModels(frameId, label->text, label->length,
                           {label->rect[0], label->rect[1], label->rect[2], label->rect[3]}, opts.words, nullptr,
                           nullptr, CTL_LAYER_TEXT);
        return 1;
    }
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

int32_t UiCtlTextPaddedProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE:
        *static_cast<FrameClassCreateRec*>(data)->baseProc = CtlTextProc;
        return 0;
    case FRAME_MSG_CREATE:
        FrameSetTextStyle(hdr.frameId, 8);
        break;
    case FRAME_MSG_GET_INSETS: {
        // Half a line goes above and half below: a font height of 24 gives 12 each. Without the
        // style the insets are zero.
        const float pad = (hdr.styles & UI_CTL_TEXT_PADDED_VERTICAL) ? FrameGetFontHeight(hdr.frameId) / 2 : 0;
        SetInsets(out, 0, pad, 0, pad);
        break;
    }
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

int32_t UiCtlHoverFadeDirection(FrameId frameId, FrameId newHover, FrameId oldHover) {
    // A frame counts as hovered when the pointer is on it or on a descendant; frame id 0, no
    // hover, never counts.
    auto holds = [frameId](FrameId f) { return f && (f == frameId || FrameIsDescendant(frameId, f)); };
    const bool inNew = holds(newHover), inOld = holds(oldHover);
    // Moving from one child to another leaves both true, and a move wholly outside leaves both
    // false, so neither starts a fade. Coming in from outside gives 1 and leaving gives -1.
    if (inNew == inOld)
        return 0;
    return inNew ? 1 : -1;
}

int32_t UiCtlHoverFadeProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId frameId = hdr.frameId;
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE:
        FrameSetOpacity(frameId, UI_CTL_HOVER_FADE_REST);
        // The frame signs up for the hover message here, and the fade below depends on receiving
        // it.
        FrameRegisterMsg(frameId, FRAME_MSG_HOVER_CHANGED);
        break;
    case FRAME_MSG_HOVER_CHANGED: {
        const auto* hover = static_cast<const FrameId*>(data);
        if (!hover)
            break;
        // The message data is a pair of frame ids, the new hover first and the old one second;
        // swapping them would reverse the fade.
        const int32_t direction = UiCtlHoverFadeDirection(frameId, hover[0], hover[1]);
        if (direction > 0)
            FrameFadeOpacity(frameId, UI_CTL_HOVER_FADE_REST, 1.0f, UI_CTL_HOVER_FADE_SECONDS, 0);
        else if (direction < 0)
            FrameFadeOpacity(frameId, 1.0f, UI_CTL_HOVER_FADE_REST, UI_CTL_HOVER_FADE_SECONDS, 0);
        break;
    }
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}
