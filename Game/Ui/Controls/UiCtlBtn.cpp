// The game button (see UiCtlBtn.h).
#include "Game/Ui/Controls/UiCtlBtn.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Engine/Controls/Ctl.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameImageList.h"
#include "Game/Ui/Controls/UiCtlSkins.h"

#include <algorithm>

namespace {

// Draws and measures the game button on top of CtlBtnProc, and provides a corner-shaped button
// that changes only the hit test. The paint, inset and measure messages go through small functions
// that turn flags and state into art ids, image numbers and sizes, so those choices can be made
// without a frame. The check mark image list is the one piece of shared state: it is made when the
// class is registered, used by every button's check painting, and closed and cleared when the
// class is unregistered.
HFrameImageList s_btnCheckImageList = nullptr;

// A checked button counts as down just like a pushed one, so it keeps the pressed art and the
// shifted insets. Both answers start at 0, so an unanswered query reads as not down.
bool IsDown(FrameId frameId) {
    uint32_t checked = 0, pushed = 0;
    FrameSend(frameId, CTL_BTN_MSG_IS_CHECKED, nullptr, &checked);
    FrameSend(frameId, CTL_BTN_MSG_IS_PUSHED, nullptr, &pushed);
    return checked || pushed;
}

void PaintBody(const FrameMsgHdr& hdr, const FramePaintRec& rec, uint32_t flags) {
    const FrameId frameId = hdr.frameId;
    const MathRect rect = UiCtlBodyRect(frameId);
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(UiCtlBtnBodyArt(flags, hdr.styles, FrameIsEnabled(frameId), IsDown(frameId)), path);
    FrameAddArtModelThirds(frameId, rect, path, {32, 32}, 7, 0, rec.layer, static_cast<HGrModel*>(rec.extra));
    // The hover picture is added after the body and over the same rectangle, as an addition to the
    // state art rather than a replacement for it.
    if (FrameIsMouseOver(frameId)) {
        FileIdToPath(UI_CTL_BTN_ART_HOVER, path);
        FrameAddArtModel(frameId, rect, path, {32, 32}, {0, 0}, {32, 32}, 14, 0x100000, rec.layer, nullptr);
    }
}

void PaintCheck(const FrameMsgHdr& hdr, const FramePaintRec& rec) {
    if (!s_btnCheckImageList)
        return;
    const FrameId frameId = hdr.frameId;
    // Checked and pushed are asked for separately instead of through IsDown, because each
    // combination has its own image.
    uint32_t checked = 0, pushed = 0;
    FrameSend(frameId, CTL_BTN_MSG_IS_CHECKED, nullptr, &checked);
    FrameSend(frameId, CTL_BTN_MSG_IS_PUSHED, nullptr, &pushed);
    const MathRect rect = {rec.rect[0], rec.rect[1], rec.rect[2], rec.rect[3]};
    FrameAddImageListModel(frameId, rect, s_btnCheckImageList,
                           UiCtlBtnCheckImage(FrameIsEnabled(frameId), checked != 0, pushed != 0), rec.layer,
                           static_cast<HGrModel*>(rec.extra));
}

void DrawLabel(FrameId frameId, const CtlBtnLabelRec& label) {
    if (label.color & 1)
        return;  // the flash phase hides it
    const bool grey = !FrameIsEnabled(frameId);
    const MathRect rect = {label.rect[0], label.rect[1], label.rect[2], label.rect[3]};
    // The record's color serves only for the flash bit tested above; the text colour comes from
    // the enabled state.
    const CtlTextOptions opts = CtlTextOpts(label.layoutFlags, label.effectFlags | 0x40, UiCtlLabelColor(grey));
    FrameAddTextModels(frameId, label.text, label.length, rect, opts.words, nullptr, nullptr, CTL_LAYER_TEXT);
}

}  // namespace

uint32_t UiCtlLabelColor(bool grey) {
    return grey ? CTL_COLOR_TEXT_DISABLED : 0xFFFFFFFF;
}

// The first matching row wins: small, then accept or default, then style 8000, then plain. Within
// a row disabled beats down. An enabled, pushed button with both the accept and the 8000 style
// therefore gets 195338, and the same button disabled gets 134703.
uint32_t UiCtlBtnBodyArt(uint32_t classFlags, uint32_t styles, bool enabled, bool down) {
    struct Row {
        uint32_t disabled, down, up;
    };
    static const Row kSmall = {134707, 134708, 134709};
    static const Row kAccept = {134703, 195338, 134702};   // Enter buttons
    static const Row kStyle8000 = {134703, 382137, 382135};
    static const Row kPlain = {134703, 134704, 134705};
    const Row& row = (classFlags & UI_CTL_BTN_SMALL)                              ? kSmall
                     : (styles & (CTL_BTN_STYLE_ACCEPT | CTL_BTN_STYLE_DEFAULT)) ? kAccept
                     : (styles & UI_CTL_BTN_STYLE_ART_8000)                      ? kStyle8000
                                                                                 : kPlain;
    return !enabled ? row.disabled : down ? row.down : row.up;
}

// Enabled buttons use images 0 to 3, checked adding 2 and pushed adding 1, so both together give
// 3. Disabled ones use 4 when checked and 5 when not, and pushed is ignored.
uint32_t UiCtlBtnCheckImage(bool enabled, bool checked, bool pushed) {
    if (!enabled)
        return checked ? 4 : 5;
    return (checked ? 2 : 0) + (pushed ? 1 : 0);
}

// Going down moves the content by one unit but keeps its size, since the shifts of opposite insets
// cancel out. The normal button goes from 10, 11, 10, 9 to 11, 10, 9, 10, and the small one from
// 6, 5, 8, 6 to 6, 4, 8, 7.
void UiCtlBtnInsets(uint32_t classFlags, bool down, float insets[4]) {
    ASSERTMSG(insets, "insets");
    if (classFlags & UI_CTL_BTN_SMALL) {
        const float up[4] = {6, 5, 8, 6}, shift[4] = {0, -1, 0, 1};
        for (int i = 0; i < 4; ++i)
            insets[i] = up[i] + (down ? shift[i] : 0);
    } else {
        const float up[4] = {10, 11, 10, 9}, shift[4] = {1, -1, -1, 1};
        for (int i = 0; i < 4; ++i)
            insets[i] = up[i] + (down ? shift[i] : 0);
    }
}

// If both width flags are set, 100 wins. Zero means no minimum.
float UiCtlBtnMinWidth(uint32_t classFlags) {
    if (classFlags & UI_CTL_BTN_MIN_WIDTH_100)
        return 100;
    if (classFlags & UI_CTL_BTN_MIN_WIDTH_120)
        return 120;
    return 0;
}

int32_t UiCtlBtnProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId frameId = hdr.frameId;
    const uint32_t flags = hdr.classFlags & ~CLASS_FLAG_DISPATCHABLE;
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE:
        *static_cast<FrameClassCreateRec*>(data)->baseProc = CtlBtnProc;
        return 0;
    case FRAME_MSG_CLASS_REGISTER: {
        // All buttons share one list, so registering twice without unregistering in between would
        // overwrite the handle.
        ASSERTMSG(!s_btnCheckImageList, "!s_btnCheckImageList");
        char16_t path[FILE_ID_MAX_PATH];
        FileIdToPath(UI_CTL_BTN_ART_CHECK, path);
        s_btnCheckImageList = FrameImageListCreate(17, 7, 18, {21, 21}, {128, 32}, path, 6);
        return FrameCallBase(hdr, data, out);
    }
    case FRAME_MSG_CLASS_UNREGISTER:
        if (s_btnCheckImageList)
            FrameImageListClose(s_btnCheckImageList);
        // Clearing the handle lets a later registration pass its assertion, and makes PaintCheck
        // draw nothing instead of using a closed list.
        s_btnCheckImageList = nullptr;
        return FrameCallBase(hdr, data, out);
    case FRAME_MSG_PAINT: {
        const FramePaintRec* rec = static_cast<const FramePaintRec*>(data);
        if (!rec)
            break;
        if (rec->kind == 0) {
            // The body is drawn only for the style without a box.
            if (hdr.styles & CTL_BTN_STYLE_NO_BOX)
                PaintBody(hdr, *rec, flags);
            return 0;
        }
        if (rec->kind == 1) {
            PaintCheck(hdr, *rec);
            return 1;
        }
        break;
    }
    case FRAME_MSG_GET_INSETS:
        // Buttons with a box answer 0 and leave the buffer untouched.
        if (!(hdr.styles & CTL_BTN_STYLE_NO_BOX))
            return 0;
        if (out)
            UiCtlBtnInsets(flags, IsDown(frameId), static_cast<float*>(out));
        return 1;
    case FRAME_MSG_MEASURE: {
        // The base has to measure first, because the minimum is applied to its result. With the
        // 100 flag a desired width of 60 becomes 100, while 140 stays 140.
        const int32_t result = FrameCallBase(hdr, data, out);
        FrameMeasureRec* rec = static_cast<FrameMeasureRec*>(data);
        if (rec && rec->desired)
            rec->desired[0] = std::max(rec->desired[0], UiCtlBtnMinWidth(flags));
        return result;
    }
    case CTL_BTN_MSG_DRAW_LABEL:
        if (data)
            DrawLabel(frameId, *static_cast<const CtlBtnLabelRec*>(data));
        return 1;
    case CTL_BTN_MSG_GET_METRICS:
        if (out)
            *static_cast<CtlBtnMetrics*>(out) = {18, 18, 4, CTL_BTN_IMAGE_NATURAL, 0, 0, 0, 0};
        return 1;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

// Tests which side of a slanted line the point lies on. For corner 0 in a 100 by 100 frame with
// cut 0.5, the point (25, 75) gives d = 0.75 - 0.25 = 0.5, a hit. A larger cut widens the hit area
// at each corner.
bool UiCtlCornerHit(uint32_t corner, float cut, float x, float y, float w, float h) {
    static const float A[4] = {0, 1, 1, 0}, B[4] = {1, -1, -1, 1}, S[4] = {1, 1, -1, -1};
    // The index must be checked before the tables are read, and the sizes before they are divided
    // by.
    if (corner > 3 || !(w > 0) || !(h > 0))
        return false;
    const float d = y / h - (h * B[corner] / w) * (x / w) - A[corner] + 2 * (cut - 0.5f) * S[corner];
    // Corners 0 and 1 need d above 0, corners 2 and 3 need d at or below 0, so a point exactly on
    // the line hits only for the latter two.
    return (d > 0) != (S[corner] <= 0);
}

int32_t UiCtlCornerBtnProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE: {
        FrameClassCreateRec* rec = static_cast<FrameClassCreateRec*>(data);
        *rec->baseProc = CtlBtnProc;
        *rec->baseParam = 0;
        return 0;
    }
    case FRAME_MSG_HIT_TEST_CLIENT: {
        auto* rec = static_cast<FrameHitTestRec*>(data);
        if (!rec || !rec->result)
            break;
        // The default, corner 0 cut in the middle, stands if nothing answers the query.
        UiCtlCorner corner = {0, 0.5f};
        FrameSend(hdr.frameId, UI_CTL_CORNER_BTN_MSG_GET_CORNER, nullptr, &corner);
        *rec->result = UiCtlCornerHit(corner.index, corner.cut, rec->x, rec->y, rec->width, rec->height) ? 1 : 0;
        // A miss is also a complete answer: it is reported in the result, and the base isn't
        // asked.
        return 1;
    }
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}
