// The game's auto-complete and IME windows (see UiCtlAutoComplete.h).
#include "Game/Ui/Controls/UiCtlAutoComplete.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Engine/Controls/Ctl.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlEditAutoComplete.h"
#include "Engine/Controls/CtlIme.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTextSelectable.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameText.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlEditBox.h"
#include "Game/Ui/Controls/UiCtlSkins.h"
#include "Game/Ui/UiArt.h"

#include <utility>

namespace {

// Skins the engine's auto-complete and IME controls by answering their queries and drawing their
// parts. Each window procedure names its engine or game base at class creation, handles the
// messages it restyles and forwards the rest with FrameCallBase. The edit box and the candidate
// window hand out the procedures for their child parts in reply to a query, which is how the item,
// list and page button procedures come into use. Suggestions and IME candidates share one item
// procedure, and the IME buttons share one painter. No state is kept here: looks are worked out
// from the frame at each message.
MathRect RectOf(const float r[4]) {
    return {r[0], r[1], r[2], r[3]};
}

// A query that brings no buffer is tolerated: nothing is written, and the callers still report it
// as answered.
void SetInsets(void* out, float l, float b, float r, float t) {
    if (float* insets = static_cast<float*>(out))
        insets[0] = l, insets[1] = b, insets[2] = r, insets[3] = t;
}

// Pushes a game class on the frame while it is being created: it goes on
// top of the classes the frame was made with.
int32_t PushOnCreate(const FrameMsgHdr& hdr, void* data, void* out, FrameProc proc, uint32_t flags) {
    (void)data, (void)out;
    FrameSubclass(hdr.frameId, proc, flags);
    return 0;
}

// The text-selectable skin of the suggestions and the IME candidates.
int32_t ItemProc(const FrameMsgHdr& hdr, void* data, void* out, uint32_t numberFlags) {
    const FrameId frameId = hdr.frameId;
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE:
        *static_cast<FrameClassCreateRec*>(data)->baseProc = CtlTextSelectableProc;
        return 0;
    case FRAME_MSG_GET_INSETS:
        SetInsets(out, 1, 0, 1, 2);
        return 1;
    case CTL_TEXTSEL_MSG_DRAW_TEXT:
    case CTL_TEXTSEL_MSG_DRAW_NUMBER: {
        const auto* rec = static_cast<const CtlTextSelDrawRec*>(data);
        if (!rec)
            return 1;
        // Text and numbers come in the same record and differ only in flag bits. With numberFlags
        // 0x1 a number gets layout bits 0x4 and 0x1 and text bits 0x11; plain text gets 0x4 and
        // 0x10.
        const bool number = hdr.msgId == CTL_TEXTSEL_MSG_DRAW_NUMBER;
        const uint32_t color =
            UiCtlAutoCompleteItemColor(FrameIsEnabled(frameId), CtlTextSelectableIsSelected(frameId));
        const CtlTextOptions opts = CtlTextOpts(rec->layoutFlags | 0x4 | (number ? numberFlags : 0),
                                                rec->textFlags | (number ? 0x11 : 0x10), color,
                                                FrameGetTextStyle(frameId));
        FrameAddTextModels(frameId, rec->text, rec->length, RectOf(rec->rect), opts.words, nullptr, nullptr,
                           CTL_LAYER_TEXT);
        return 1;
    }
    case CTL_TEXTSEL_MSG_DRAW_HIGHLIGHT: {
        const auto* rec = static_cast<const FrameRepaintRec*>(data);
        // The highlight belongs to layer 5, so it is added only when the repaint covers that
        // layer. The bit tested here and the layer passed to UiArtAddHighlightModel must stay the
        // same.
        if (!rec || !(rec->layers & (1u << 5)))
            return 1;
        const bool pressed = CtlTextSelectableIsSelected(frameId);
        // Hover lights only an item that can be selected, while a selected item is highlighted
        // wherever the mouse is.
        const bool lit = CtlTextSelectableIsSelectable(frameId) && FrameIsMouseOver(frameId);
        if (pressed || lit)
            UiArtAddHighlightModel(frameId, RectOf(rec->clientRect), 5, pressed, lit, nullptr);
        return 1;
    }
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

}  // namespace

// Disabled is tested first, so an item that is both disabled and selected takes the disabled
// colour.
uint32_t UiCtlAutoCompleteItemColor(bool enabled, bool selected) {
    if (!enabled)
        return CTL_COLOR_TEXT_DISABLED;
    return selected ? CTL_COLOR_TEXT_HOT : CTL_COLOR_TEXT;
}

// Compares vertical centres in the edit box's own space, with larger y meaning higher. Both the
// list's painting and its insets ask this, so the two always follow the same orientation rule. A
// frame without a parent counts as not above.
bool UiCtlAutoCompleteListIsAbove(FrameId frameId) {
    const FrameId parent = FrameGetParent(frameId);
    if (!parent)
        return false;
    MathVec2 offset{}, size{}, parentOffset{}, parentSize{};
    FrameGetMetrics(frameId, &offset, &size, nullptr, nullptr);
    FrameGetMetrics(parent, &parentOffset, &parentSize, nullptr, nullptr);
    // The edit box's centre in the list's parent space (the edit box itself).
    const MathVec2 centre = FrameMapPoint(FrameGetParent(parent), {parentOffset.x, parentOffset.y}, parent);
    // The mapped point is the edit box's offset corner; adding half the height here makes it the
    // centre. With that corner at y 0 and a height of 24, a list 100 high at y 24 gives 12 < 74,
    // above, and one at y -100 gives 12 < -50, not above. Equal centres count as not above.
    return centre.y + parentSize.y / 2 < offset.y + size.y / 2;
}

int32_t UiCtlAutoCompleteProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE:
        *static_cast<FrameClassCreateRec*>(data)->baseProc = CtlEditAutoCompleteProc;
        return 0;
    case FRAME_MSG_CREATE:
        return PushOnCreate(hdr, data, out, UiCtlEditBoxProc, 0);
    case CTL_EDIT_AC_MSG_GET_LIST_METRICS:
        // The values are filled in by position: item procedure first, list procedure second, and
        // the maximum height of 100 last. The two procedures have the same signature, so swapping
        // them would go unnoticed by the compiler.
        if (out)
            *static_cast<CtlEditAutoCompleteMetrics*>(out) = {UiCtlAutoCompleteItemProc, UiCtlAutoCompleteListProc,
                                                              1.0f, -1.0f, 0, 0, 100.0f};
        return 1;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

int32_t UiCtlAutoCompleteItemProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return ItemProc(hdr, data, out, 0);
}

int32_t UiCtlAutoCompleteListProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE:
        *static_cast<FrameClassCreateRec*>(data)->baseProc = UiCtlViewProc;
        return 0;
    case FRAME_MSG_PAINT: {
        const auto* rec = static_cast<const FramePaintRec*>(data);
        // Only paint kind 0 is replaced by the list art; other kinds go on to the base.
        if (!rec || rec->kind != 0)
            break;
        // This is a local copy, so exchanging its y values flips the picture without moving the
        // frame.
        MathRect r = UiCtlBodyRect(hdr.frameId);
        if (UiCtlAutoCompleteListIsAbove(hdr.frameId))
            std::swap(r.y0, r.y1);  // the art upside down
        char16_t path[FILE_ID_MAX_PATH];
        FileIdToPath(142998, path);
        FrameAddArtModelThirds(hdr.frameId, r, path, {32, 32}, 7, 0, rec->layer, static_cast<HGrModel*>(rec->extra));
        return 1;
    }
    case FRAME_MSG_GET_INSETS:
        // The 2 and the 4 change places together with the flipped art, so the narrow inset stays
        // on the edge that faces the edit box. Change the flip in the paint case and this one
        // together.
        if (UiCtlAutoCompleteListIsAbove(hdr.frameId))
            SetInsets(out, 4, 2, 4, 4);
        else
            SetInsets(out, 4, 4, 4, 2);
        return 1;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

// IME windows ----------------------------------------------------------------

int32_t UiCtlImeCandProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE:
        *static_cast<FrameClassCreateRec*>(data)->baseProc = CtlImeCandProc;
        return 0;
    case FRAME_MSG_CREATE:
        return PushOnCreate(hdr, data, out, UiCtlBorderProc, UI_CTL_BORDER_ART_4);
    case CTL_IME_MSG_GET_PARTS:
        // Unlike the list metrics query, this one insists on a buffer. The parts are filled in by
        // position, with the next page procedure before the previous page one.
        ASSERTMSG(out, "param");
        *static_cast<CtlImeCandParts*>(out) = {UiCtlImeNextPageProc, UiCtlImePrevPageProc, UiCtlImeCandItemProc,
                                               UiCtlScrollBarProc, UiCtlImeCandTextProc, 2, 3, 6, 16, 60, 24};
        return 1;
    case FRAME_MSG_REPAINT:
        return 0;  // the border drew; no plain background below it
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

int32_t UiCtlImeReadingProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE:
        *static_cast<FrameClassCreateRec*>(data)->baseProc = CtlImeReadingProc;
        return 0;
    case FRAME_MSG_CREATE:
        return PushOnCreate(hdr, data, out, UiCtlBorderProc, UI_CTL_BORDER_ART_4);
    case FRAME_MSG_PAINT:
        // Only paint kind 0 is swallowed; other kinds still reach the base.
        if (data && static_cast<const FramePaintRec*>(data)->kind == 0)
            return 1;  // no plain background
        break;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

namespace {

// Common part of the IME button and the page buttons, which differ in their resting inset. It has
// no case for class creation, so each caller must name the base itself before passing messages on.
int32_t ImeButton(const FrameMsgHdr& hdr, void* data, void* out, float inset) {
    const FrameId frameId = hdr.frameId;
    switch (hdr.msgId) {
    case FRAME_MSG_PAINT: {
        const auto* rec = static_cast<const FramePaintRec*>(data);
        if (!rec)
            break;
        if (rec->kind == 0) {
            // Pushed wins over hover. Zero means that a button at rest gets no body art, yet the
            // paint is still reported as handled, so the base doesn't draw its own body.
            const uint32_t art = CtlBtnIsPushed(frameId) ? 134698 : FrameIsMouseOver(frameId) ? 134696 : 0;
            if (art) {
                char16_t path[FILE_ID_MAX_PATH];
                FileIdToPath(art, path);
                FrameAddArtModelThirds(frameId, UiCtlBodyRect(frameId), path, {32, 32}, 7, 0, 0, nullptr);
            }
            return 1;
        }
        if (rec->kind == 1) {
            // The check picture is the 32 by 32 cell at (32, 0) of a 64 by 64 picture. An
            // unchecked button draws nothing and still answers 1.
            if (CtlBtnIsChecked(frameId)) {
                char16_t path[FILE_ID_MAX_PATH];
                FileIdToPath(157942, path);
                FrameAddArtModel(frameId, RectOf(rec->rect), path, {64, 64}, {32, 0}, {32, 32}, 7, 0, 4, nullptr);
            }
            return 1;
        }
        break;
    }
    case FRAME_MSG_GET_INSETS: {
        // Pushing moves the content by 2 without resizing it, because opposite insets change by
        // opposite amounts. With inset 4 the values go from 4, 4, 4, 4 to 6, 2, 2, 6, and each
        // opposite pair still adds up to 8.
        const bool pushed = CtlBtnIsPushed(frameId);
        SetInsets(out, inset + (pushed ? 2 : 0), inset - (pushed ? 2 : 0), inset - (pushed ? 2 : 0),
                  inset + (pushed ? 2 : 0));
        return 1;
    }
    case CTL_BTN_MSG_GET_METRICS:
        if (out)
            *static_cast<CtlBtnMetrics*>(out) = {32, 32, 8, CTL_BTN_IMAGE_NATURAL, 0, 0, 0, 0};
        return 1;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

// Adds a fixed label to the shared IME button. Creation messages are dealt with here, and
// everything else goes to ImeButton with a resting inset of 4.
int32_t PageButton(const FrameMsgHdr& hdr, void* data, void* out, const char16_t* label) {
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE:
        *static_cast<FrameClassCreateRec*>(data)->baseProc = UiCtlBtnProc;
        return 0;
    case FRAME_MSG_POST_CREATE: {
        // The base finishes its own post-create work before the label is set. The frame is then
        // checked again, since it may be gone by the time the base returns, and the base's result
        // is what the caller gets.
        const int32_t result = FrameCallBase(hdr, data, out);
        if (FrameIsValid(hdr.frameId))
            CtlBtnSetText(hdr.frameId, label);
        return result;
    }
    default:
        break;
    }
    return ImeButton(hdr, data, out, 4);
}

}  // namespace

int32_t UiCtlImeBtnProc(const FrameMsgHdr& hdr, void* data, void* out) {
    // Class creation has to be answered before ImeButton is reached, as that function would only
    // forward it.
    if (hdr.msgId == FRAME_MSG_CLASS_CREATE) {
        *static_cast<FrameClassCreateRec*>(data)->baseProc = UiCtlBtnProc;
        return 0;
    }
    return ImeButton(hdr, data, out, 10);
}

int32_t UiCtlImeNextPageProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return PageButton(hdr, data, out, u">");
}

int32_t UiCtlImePrevPageProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return PageButton(hdr, data, out, u"<");
}

// Differs from the suggestion item only in the extra layout bit 0x1 for numbers.
int32_t UiCtlImeCandItemProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return ItemProc(hdr, data, out, 0x1);
}

int32_t UiCtlImeCandTextProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE:
        *static_cast<FrameClassCreateRec*>(data)->baseProc = CtlTextProc;
        return 0;
    case FRAME_MSG_POST_CREATE: {
        const int32_t result = FrameCallBase(hdr, data, out);
        // The flags travel as the value of the data pointer itself, not as the address of a
        // variable. As with the page buttons, the base runs first and the frame must still be
        // valid afterwards.
        if (FrameIsValid(hdr.frameId))
            FrameSend(hdr.frameId, CTLTEXT_MSG_SET_TEXT_FLAGS, reinterpret_cast<void*>(uintptr_t(0x11)), nullptr);
        return result;
    }
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}
