// The bullet, the expand button and the game list (see UiCtlSmall.h).
#include "Game/Ui/Controls/UiCtlSmall.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Engine/Controls/Ctl.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlImage.h"
#include "Engine/Controls/CtlList.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameImageList.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameText.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlSkins.h"
#include "Game/Ui/UiArt.h"

namespace {

// Skins three small controls by handling a few messages and passing the rest to the base. The
// bullet and the expand button each keep one image list in a file-level handle, made at class
// registration, shared by the class's frames and closed at unregistration. The bullet steers its
// base with image and index messages, whereas the expand button draws its image itself. The list
// keeps the library's behaviour and supplies the highlight, the metrics and the text colours.
HFrameImageList s_bulletImageList = nullptr;
HFrameImageList s_expandImageList = nullptr;

MathRect RectOf(const float r[4]) {
    return {r[0], r[1], r[2], r[3]};
}

// The art must hold count images of the given size: the bullet takes two of 13 by 13 from 32 by
// 16, the expand button four of 16 by 16 from 32 by 32.
HFrameImageList CreateList(uint32_t format, uint32_t flags, FrameImageDims image, FrameImageDims art, uint32_t fileId,
                           uint32_t count) {
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(fileId, path);
    return FrameImageListCreate(format, 7, flags, image, art, path, count);
}

}  // namespace

// Bullet ---------------------------------------------------------------------

uint32_t UiCtlBulletImage(bool done) {
    // The order is the reverse of what the flag suggests: done is image 0, not done is image 1.
    return done ? 0 : 1;
}

int32_t UiCtlBulletProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId frameId = hdr.frameId;
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE:
        *static_cast<FrameClassCreateRec*>(data)->baseProc = CtlImageListProc;
        return 0;
    case FRAME_MSG_CLASS_REGISTER:
        // Registering again without unregistering would overwrite a handle that is still open.
        ASSERTMSG(!s_bulletImageList, "!s_bulletImageList");
        s_bulletImageList = CreateList(2, 18, {13, 13}, {32, 16}, 108147, 2);
        break;
    case FRAME_MSG_CLASS_UNREGISTER:
        if (s_bulletImageList)
            FrameImageListClose(s_bulletImageList);
        s_bulletImageList = nullptr;
        break;
    case FRAME_MSG_POST_CREATE: {
        // Relies on the class registration having filled s_bulletImageList.
        const CtlImageListImage image = {s_bulletImageList, 0};
        FrameSend(frameId, CTL_IMAGELIST_MSG_SET_IMAGE, const_cast<CtlImageListImage*>(&image), nullptr);
        break;
    }
    case UI_CTL_BULLET_MSG_SET_DONE:
        // Only whether data is null counts: non-null selects image 0, null selects image 1. The
        // index itself is sent as the pointer's value.
        FrameSend(frameId, CTL_IMAGELIST_MSG_SET_INDEX,
                  reinterpret_cast<void*>(uintptr_t(UiCtlBulletImage(data != nullptr))), nullptr);
        break;
    case FRAME_MSG_GET_INSETS:
        if (float* insets = static_cast<float*>(out))
            insets[0] = 0, insets[1] = 0, insets[2] = 2, insets[3] = 0;
        break;
    case FRAME_MSG_MEASURE:
        // The desired size is a fixed 10 by 10 and the base is not asked.
        if (auto* rec = static_cast<FrameMeasureRec*>(data); rec && rec->desired) {
            rec->desired[0] = 10;
            rec->desired[1] = 10;
        }
        return 1;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

// Expand button --------------------------------------------------------------

uint32_t UiCtlBtnExpandImage(bool checked, bool hovered) {
    // Checked counts 2 and hovered 1, which gives 0 to 3, one index for each of the four images in
    // the list; checked and hovered gives 3.
    return (checked ? 2 : 0) + (hovered ? 1 : 0);
}

int32_t UiCtlBtnExpandProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId frameId = hdr.frameId;
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE: {
        // The styles are added to those already in the record, so what the creator asked for is
        // kept.
        FrameClassCreateRec* rec = static_cast<FrameClassCreateRec*>(data);
        *rec->styles |= CTL_BTN_STYLE_CHECK | CTL_BTN_STYLE_CLICK_ON_PRESS;
        *rec->baseProc = UiCtlBtnProc;
        return 0;
    }
    case FRAME_MSG_CLASS_REGISTER:
        ASSERTMSG(!s_expandImageList, "!s_imageList");
        s_expandImageList = CreateList(17, 26, {16, 16}, {32, 32}, 193142, 4);
        break;
    case FRAME_MSG_CLASS_UNREGISTER:
        // Stricter than the bullet, which accepts a missing list: here unregistering requires an
        // earlier registration.
        ASSERTMSG(s_expandImageList, "s_imageList");
        FrameImageListClose(s_expandImageList);
        s_expandImageList = nullptr;
        break;
    case FRAME_MSG_PAINT: {
        const auto* rec = static_cast<const FramePaintRec*>(data);
        if (!rec)
            break;
        // Only kind 0 draws, but every paint request with a record returns 1, so the base button's
        // own art does not appear beneath the image.
        if (rec->kind == 0 && s_expandImageList)
            FrameAddImageListModel(frameId, RectOf(rec->rect), s_expandImageList,
                                   UiCtlBtnExpandImage(CtlBtnIsChecked(frameId), FrameIsMouseOver(frameId)),
                                   rec->layer, static_cast<HGrModel*>(rec->extra));
        return 1;
    }
    case FRAME_MSG_GET_INSETS:
        return 1;  // none
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

// Game list ------------------------------------------------------------------

int32_t UiCtlListProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId frameId = hdr.frameId;
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE:
        *static_cast<FrameClassCreateRec*>(data)->baseProc = CtlListProc;
        return 0;
    case FRAME_MSG_PAINT: {
        const auto* rec = static_cast<const FramePaintRec*>(data);
        // Only the selection is replaced; the list's other parts are painted by the base.
        if (!rec || rec->kind != CTL_LIST_PAINT_SELECTION)
            break;
        // The highlight reaches past the row by 3 on the left, 5 on the right and 1 above and
        // below: {10, 20, 110, 36} becomes {7, 19, 115, 37}.
        const MathRect r = {rec->rect[0] - 3, rec->rect[1] - 1, rec->rect[2] + 5, rec->rect[3] + 1};
        UiArtAddHighlightModel(frameId, r, CTL_LAYER_TRACK, true, false, static_cast<HGrModel*>(rec->extra));
        return 1;
    }
    case CTL_LIST_MSG_GET_METRICS:
        // Naming UiCtlScrollBarProc here is what gives the list the game's scroll bar.
        if (out)
            *static_cast<CtlListMetrics*>(out) = {UiCtlScrollBarProc, 4, 2, 4, 2, 2, 2};
        return 1;
    case CTL_LIST_MSG_DRAW_TEXT:
    case CTL_LIST_MSG_DRAW_TEXT_DISABLED:
    case CTL_LIST_MSG_DRAW_TEXT_SELECTED: {
        const auto* rec = static_cast<const FrameTextMsgRec*>(data);
        if (!rec)
            return 1;
        // The three messages share one path and differ only in the colour chosen here; the last
        // branch is the selected row.
        const uint32_t color = hdr.msgId == CTL_LIST_MSG_DRAW_TEXT            ? CTL_COLOR_TEXT
                               : hdr.msgId == CTL_LIST_MSG_DRAW_TEXT_DISABLED ? CTL_COLOR_TEXT_DISABLED
                                                                              : CTL_COLOR_TEXT_HOT;
        const CtlTextOptions opts = CtlTextOpts(rec->style, rec->flags | 0x10, color, FrameGetTextStyle(frameId));
        // In this record extra carries a text layout, not the model pointer it carries in a paint
        // record.
        FrameAddTextModels(frameId, rec->text, rec->length, RectOf(rec->rect), opts.words,
                           reinterpret_cast<struct FrameTextLayout*>(rec->extra), rec->models, CTL_LAYER_TEXT);
        return 1;
    }
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}
