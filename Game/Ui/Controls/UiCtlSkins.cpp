// The game skins of the title, border, scroll view, scroll bar, slider and
// drop list (see UiCtlSkins.h).
#include "Game/Ui/Controls/UiCtlSkins.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Engine/Controls/Ctl.h"
#include "Engine/Controls/CtlDropList.h"
#include "Engine/Controls/CtlList.h"
#include "Engine/Controls/CtlScroll.h"
#include "Engine/Controls/CtlSlider.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlView.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameImageList.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Gr/GrModel.h"
#include "Game/Ui/Controls/UiCtlBtn.h"

namespace {

// Puts the game's art on library controls by answering the messages they send for painting, insets
// and metrics. The control skins name a library procedure as base at class creation, while the
// border takes its look from its class flags; what a procedure does not finish itself goes on
// through FrameCallBase. File ids become paths, and then models, at paint time. The scroll bar's
// arrow lists are the exception: they are shared by its frames and live from class registration to
// unregistration. The view and the drop list tie the skins together by handing out the scroll bar
// and popup procedures.
MathRect RectOf(const float r[4]) {
    return {r[0], r[1], r[2], r[3]};
}

// The model pointer may be null, which is how the border calls it when it has no colour or alpha
// to set.
void Thirds(FrameId frameId, const MathRect& rect, uint32_t fileId, FrameArtDims dims, uint32_t texOp,
            uint32_t layer, HGrModel* model) {
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(fileId, path);
    FrameAddArtModelThirds(frameId, rect, path, dims, texOp, 0, layer, model);
}

// Unlike Thirds, this takes flags and passes two points on the art, {0, 0} and its full size; for
// {16, 16} art the second point is {16, 16}.
void Art(FrameId frameId, const MathRect& rect, uint32_t fileId, FrameArtDims dims, uint32_t texOp, uint32_t flags,
         uint32_t layer, HGrModel* model) {
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(fileId, path);
    FrameAddArtModel(frameId, rect, path, dims, {0, 0}, {float(dims.x), float(dims.y)}, texOp, flags, layer, model);
}

// Removes the class system's own bit, so that the border code sees just the flags it tests.
uint32_t Flags(const FrameMsgHdr& hdr) {
    return hdr.classFlags & ~CLASS_FLAG_DISPATCHABLE;
}

// Arrow lists of the scroll bar: vertical and horizontal.
HFrameImageList s_arrows[2] = {};

}  // namespace

// Title ----------------------------------------------------------------------

int32_t UiCtlTitleProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId frameId = hdr.frameId;
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE:
        *static_cast<FrameClassCreateRec*>(data)->baseProc = CtlTextProc;
        return 0;
    case FRAME_MSG_CREATE: {
        uint32_t white = 0xFFFFFFFF;
        FrameSend(frameId, CTLTEXT_MSG_SET_COLOR, &white, nullptr);
        FrameSend(frameId, CTLTEXT_MSG_SET_TEXT_FLAGS, reinterpret_cast<void*>(uintptr_t(16)), nullptr);
        FrameSetTextStyle(frameId, 8);
        return 0;
    }
    case FRAME_MSG_REPAINT: {
        const auto* rec = static_cast<const FrameRepaintRec*>(data);
        // 0x4 is the bit of layer 2 (1 << 2), the layer the banner is added to below. The message
        // then still goes on to the base.
        if (rec && (rec->layers & 0x4)) {
            char16_t path[FILE_ID_MAX_PATH];
            FileIdToPath(164469, path);
            FrameAddArtModel(frameId, RectOf(rec->frameRect), path, {512, 32}, {0, 0}, {512, 32}, 7, 0, 2, nullptr);
        }
        break;
    }
    case FRAME_MSG_GET_INSETS:
        if (float* insets = static_cast<float*>(out))
            insets[0] = 12, insets[1] = 8, insets[2] = 12, insets[3] = 8;
        return 1;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

// Border ---------------------------------------------------------------------

MathRect UiCtlBodyRect(FrameId frameId) {
    // Keeps the size and moves the corner to the origin: an outer rectangle of {100, 50, 300, 82}
    // gives {0, 0, 200, 32}.
    const MathRect outer = FrameGetOuterRect(frameId);
    return {0, 0, outer.x1 - outer.x0, outer.y1 - outer.y0};
}

// The flags are tested in a fixed order and the first match wins, so UI_CTL_BORDER_INSET with
// UI_CTL_BORDER_ART_2 gives 156340. UI_CTL_BORDER_HALF_ALPHA has no say here; it acts when the
// model is made.
uint32_t UiCtlBorderArt(uint32_t flags) {
    if (flags & UI_CTL_BORDER_TOP_LAYER)
        return 144524;
    if (flags & UI_CTL_BORDER_INSET)
        return 156340;
    if (flags & UI_CTL_BORDER_ART_2)
        return 134696;
    if (flags & UI_CTL_BORDER_ART_4)
        return 134697;
    if (flags & UI_CTL_BORDER_ART_10)
        return 191395;
    return 134698;
}

// The top layer flag is tested first, as in UiCtlBorderArt, and then the array is left untouched.
// The array must not be null.
bool UiCtlBorderInsets(uint32_t flags, float insets[4]) {
    ASSERTMSG(insets, "insets");
    if (flags & UI_CTL_BORDER_TOP_LAYER)
        return false;
    if (flags & UI_CTL_BORDER_INSET)
        insets[0] = 4, insets[1] = 9, insets[2] = 4, insets[3] = 10;
    else
        insets[0] = 6, insets[1] = 4, insets[2] = 6, insets[3] = 4;
    return true;
}

int32_t UiCtlBorderProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId frameId = hdr.frameId;
    const uint32_t flags = Flags(hdr);
    switch (hdr.msgId) {
    case FRAME_MSG_REPAINT: {
        const auto* rec = static_cast<const FrameRepaintRec*>(data);
        if (!rec)
            break;
        const bool top = (flags & UI_CTL_BORDER_TOP_LAYER) != 0;
        const uint32_t layer = top ? 9 : 0;
        // Adds the art only when its own layer is being repainted: bit 0x200 for layer 9, bit 0x1
        // for layer 0.
        if (rec->layers & (1u << layer)) {
            // The top layer flag also outranks the inset flag here, which keeps the operation in
            // step with the art chosen by UiCtlBorderArt.
            const uint32_t texOp = (!top && (flags & UI_CTL_BORDER_INSET)) ? 4 : 7;
            HGrModel model = nullptr;
            // The model handle is asked for only when the alpha has to change. Otherwise model
            // stays null and the block below is skipped.
            Thirds(frameId, RectOf(rec->frameRect), UiCtlBorderArt(flags), {32, 32}, texOp, layer,
                   (flags & UI_CTL_BORDER_HALF_ALPHA) ? &model : nullptr);
            if (model) {
                GrModelSetColor(model, 0xFFFFFF);
                GrModelSetAlpha(model, 0x80);
                // The handle received here is closed once the colour and alpha are set.
                GrModelClose(model);
            }
        }
        break;
    }
    case FRAME_MSG_GET_INSETS:
        // With the top layer flag, or with nowhere to write, the query goes on to the base
        // instead.
        if (out && UiCtlBorderInsets(flags, static_cast<float*>(out)))
            return 1;
        break;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

// Scroll view and bar --------------------------------------------------------

int32_t UiCtlViewProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE:
        *static_cast<FrameClassCreateRec*>(data)->baseProc = CtlViewProc;
        return 0;
    case CTL_VIEW_MSG_GET_BAR_SKIN:
        if (out)
            *static_cast<FrameProc*>(out) = UiCtlScrollBarProc;
        break;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

// Images 0 and 1 are the start and end arrows at rest, and a pressed arrow adds 2. Only the arrow
// that is itself pressed changes: with the end arrow held, the end arrow gets 3 and the start
// arrow stays at 0. A mode other than the end arrow's is taken as the start arrow.
uint32_t UiCtlScrollArrowImage(uint32_t paintMode, uint32_t pressed) {
    if (paintMode == CTL_SCROLL_PAINT_END_ARROW)
        return pressed == CTL_SCROLL_END_ARROW ? 3 : 1;
    return pressed == CTL_SCROLL_START_ARROW ? 2 : 0;
}

int32_t UiCtlScrollBarProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId frameId = hdr.frameId;
    // Also serves as the index into s_arrows: false is 0, the vertical list, and true is 1, the
    // horizontal one.
    const bool horizontal = (hdr.styles & CTL_SCROLL_STYLE_HORIZONTAL) != 0;
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE:
        *static_cast<FrameClassCreateRec*>(data)->baseProc = CtlScrollProc;
        return 0;
    case FRAME_MSG_CLASS_REGISTER: {
        for (int i = 0; i < 2; ++i) {
            // The lists must be empty here, since registering twice without unregistering would
            // overwrite handles that are still open.
            ASSERTMSG(!s_arrows[i], "!s_arrows");
            char16_t path[FILE_ID_MAX_PATH];
            FileIdToPath(i ? 134724 : 134723, path);
            // The 64 by 16 art has room for four 16 by 16 images in a row, which matches the count
            // of 4 and the indices 0 to 3 from UiCtlScrollArrowImage.
            s_arrows[i] = FrameImageListCreate(17, 7, 18, {16, 16}, {64, 16}, path, 4);
        }
        return FrameCallBase(hdr, data, out);
    }
    case FRAME_MSG_CLASS_UNREGISTER:
        // The loop variable is a reference, so the null lands in s_arrows itself and a later
        // registration passes its assertion.
        for (HFrameImageList& list : s_arrows) {
            if (list)
                FrameImageListClose(list);
            list = nullptr;
        }
        return FrameCallBase(hdr, data, out);
    case FRAME_MSG_PAINT: {
        const auto* rec = static_cast<const FramePaintRec*>(data);
        if (!rec)
            break;
        HGrModel* model = static_cast<HGrModel*>(rec->extra);
        switch (rec->kind) {
        case CTL_SCROLL_PAINT_END_ARROW:
        case CTL_SCROLL_PAINT_START_ARROW: {
            // The pressed element is asked of the control at each paint. It starts at 0 so that it
            // has a defined value if nothing is written.
            uint32_t pressed = 0;
            FrameSend(frameId, CTL_SCROLL_MSG_GET_ELEMENT, nullptr, &pressed);
            if (s_arrows[horizontal])
                FrameAddImageListModel(frameId, RectOf(rec->rect), s_arrows[horizontal],
                                       UiCtlScrollArrowImage(rec->kind, pressed), rec->layer, model);
            return 1;
        }
        case CTL_SCROLL_PAINT_TRACK:
            Art(frameId, RectOf(rec->rect), horizontal ? 134726 : 134725, {16, 16}, 7, 0, rec->layer, model);
            return 1;
        case CTL_SCROLL_PAINT_THUMB:
            Thirds(frameId, RectOf(rec->rect), horizontal ? 134728 : 134727, {16, 16}, 7, rec->layer, model);
            return 1;
        default:
            break;
        }
        break;
    }
    case CTL_SCROLL_MSG_GET_METRICS:
        // Thickness and arrow length are both 16, the size of the arrow images.
        if (out)
            *static_cast<CtlScrollMetrics*>(out) = {16, 16};
        return 1;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

// Slider ---------------------------------------------------------------------

int32_t UiCtlSliderProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId frameId = hdr.frameId;
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE:
        *static_cast<FrameClassCreateRec*>(data)->baseProc = CtlSliderProc;
        return 0;
    case FRAME_MSG_PAINT: {
        const auto* rec = static_cast<const FramePaintRec*>(data);
        if (!rec)
            break;
        // The state is read at paint time and picks between the normal and the disabled art for
        // both track and thumb.
        const bool enabled = FrameIsEnabled(frameId);
        HGrModel* model = static_cast<HGrModel*>(rec->extra);
        if (rec->kind == CTL_SLIDER_PAINT_TRACK) {
            Thirds(frameId, RectOf(rec->rect), enabled ? 134729 : 205451, {32, 16}, 7, rec->layer, model);
            return 1;
        }
        if (rec->kind == CTL_SLIDER_PAINT_THUMB) {
            Art(frameId, RectOf(rec->rect), enabled ? 134730 : 205452, {32, 32}, 7, 0, rec->layer, model);
            return 1;
        }
        break;
    }
    case FRAME_MSG_ENABLE:
        // Painting depends on the enabled state, so a change needs a repaint; without it the old
        // art would stay until something else caused one. The base still gets the message.
        FrameInvalidate(frameId);
        break;
    case CTL_SLIDER_MSG_GET_METRICS:
        if (out)
            *static_cast<CtlSliderMetrics*>(out) = {16, 32, 32};
        return 1;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

// Drop list ------------------------------------------------------------------

uint32_t UiCtlDropListArt(bool enabled, bool open) {
    // An open list wins over the enabled state, so a disabled box that is open still gets 134715.
    if (open)
        return 134715;
    return enabled ? 134713 : 300838;
}

int32_t UiCtlDropListProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId frameId = hdr.frameId;
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE:
        *static_cast<FrameClassCreateRec*>(data)->baseProc = CtlDropListProc;
        return 0;
    case FRAME_MSG_PAINT: {
        const auto* rec = static_cast<const FramePaintRec*>(data);
        // Only the body, kind 0, is replaced; other parts are left to the base.
        if (!rec || rec->kind != 0)
            break;
        const MathRect rect = UiCtlBodyRect(frameId);
        // The box counts as open for as long as it has a CTL_LIST child, so no separate flag has
        // to be kept in step.
        Thirds(frameId, rect, UiCtlDropListArt(FrameIsEnabled(frameId), FrameGetChild(frameId, CTL_LIST) != 0),
               {128, 32}, 7, 0, static_cast<HGrModel*>(rec->extra));
        if (FrameIsMouseOver(frameId)) {
            char16_t path[FILE_ID_MAX_PATH];
            FileIdToPath(UI_CTL_BTN_ART_HOVER, path);
            // The hover art goes on top, 3 units in from each edge: a 200 by 32 box gives {3, 3,
            // 197, 29}.
            FrameAddArtModel(frameId, {rect.x0 + 3, rect.y0 + 3, rect.x1 - 3, rect.y1 - 3}, path, {32, 32}, {0, 0},
                             {32, 32}, 14, 0x100000, rec->layer, nullptr);
        }
        return 0;
    }
    case FRAME_MSG_GET_INSETS:
        if (float* insets = static_cast<float*>(out))
            insets[0] = 14, insets[1] = 9, insets[2] = 36, insets[3] = 11;
        return 1;
    case FRAME_MSG_ENABLE:
    case FRAME_MSG_MOUSE_OVER:
        // Painting reads both the enabled and the mouse-over state, so a change in either needs a
        // repaint.
        FrameInvalidate(frameId);
        break;
    case CTL_DROPLIST_MSG_GET_METRICS:
        // This answer is how the open list gets its skin: it names the popup procedure along with
        // the list's offsets.
        if (out)
            *static_cast<CtlDropListMetrics*>(out) = {UiCtlDropListPopupProc, 4, -4, 5, -5};
        return 1;
    case CTL_DROPLIST_MSG_DRAW_TEXT: {
        const auto* rec = static_cast<const FrameTextMsgRec*>(data);
        if (!rec)
            return 1;
        // The style and flags from the request are kept and only bits are added. UiCtlLabelColor
        // is given the disabled state, hence the negation.
        const CtlTextOptions opts =
            CtlTextOpts(rec->style | 4, rec->flags | 0x10, UiCtlLabelColor(!FrameIsEnabled(frameId)));
        FrameAddTextModels(frameId, rec->text, rec->length, RectOf(rec->rect), opts.words, nullptr, rec->models,
                           CTL_LAYER_TEXT);
        return 1;
    }
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

int32_t UiCtlDropListPopupProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE:
        *static_cast<FrameClassCreateRec*>(data)->baseProc = CtlListProc;
        return 0;
    case FRAME_MSG_PAINT: {
        const auto* rec = static_cast<const FramePaintRec*>(data);
        if (!rec || rec->kind != 0)
            break;
        // Uses the whole frame, because the request's own rectangle leaves out the insets answered
        // below.
        Thirds(hdr.frameId, UiCtlBodyRect(hdr.frameId), 134714, {32, 32}, 7, rec->layer, static_cast<HGrModel*>(rec->extra));
        return 0;
    }
    case FRAME_MSG_GET_INSETS:
        if (float* insets = static_cast<float*>(out))
            insets[0] = 4, insets[1] = 4, insets[2] = 4, insets[3] = 2;
        return 1;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}
