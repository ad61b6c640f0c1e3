// The hint frame (see UiCtlHint.h).
#include "Game/Ui/Controls/UiCtlHint.h"

#include "Base/Rtl/FileId.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameImageList.h"
#include "Engine/Frame/FrameInput.h"

namespace {

// Draws the hint popup's frame and optional close button, and answers the questions about insets
// and hit elements that go with them. UiCtlHintProc receives the messages and hands the class
// flags to Paint, UiCtlHintInsets and UiCtlHintHitTest, so the look is worked out afresh from the
// flags and nothing is stored per frame. The shared state is the pair of close-button image lists,
// made at class registration and closed at unregistration. The button's rectangle appears both in
// Paint and in UiCtlHintHitTest, and the two must be changed together.
constexpr uint32_t kTexOp = 7;
// The close buttons' pictures: one list for the standard look and one that
// the warning and alternative looks share (they use the same art).
HFrameImageList s_closeStandardImgList = nullptr;
HFrameImageList s_closeWarningImgList = nullptr;

HFrameImageList CloseList(uint32_t flags) {
    return (flags & (UI_CTL_HINT_WARNING | UI_CTL_HINT_ALTERNATIVE)) ? s_closeWarningImgList : s_closeStandardImgList;
}

// The 32 x 16 picture cut into 16 x 16 cells gives two images: 0 at rest and 1 while hot, as Paint
// picks them.
HFrameImageList MakeList(uint32_t file) {
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(file, path);
    return FrameImageListCreate(0, kTexOp, 18, {16, 16}, {32, 16}, path, 2);
}

void Paint(FrameId frameId, uint32_t flags, const FrameRepaintRec& rec) {
    if (rec.layers & 2) {
        char16_t path[FILE_ID_MAX_PATH];
        FileIdToPath(UiCtlHintArt(flags), path);
        FrameAddArtModelThirds(frameId, {0, 0, rec.width, rec.height}, path, {32, 32}, kTexOp, 0, 1, nullptr);
    }
    // A list that is still null leaves the button undrawn.
    if ((rec.layers & 4) && (flags & UI_CTL_HINT_CLOSE) && CloseList(flags)) {
        const bool hot = rec.ncTracked == UI_CTL_HINT_HIT_CLOSE || rec.ncClicked == UI_CTL_HINT_HIT_CLOSE;
        const float x1 = rec.width, y1 = rec.height;
        // Measured from the top right corner, with y growing upwards: in a 200 x 100 frame the
        // button covers x 182 to 198 and y 74 to 90.
        FrameAddImageListModel(frameId, {x1 - 18, y1 - 26, x1 - 2, y1 - 10}, CloseList(flags), hot ? 1 : 0, 2,
                               nullptr);
    }
}

}  // namespace

uint32_t UiCtlHintArt(uint32_t flags) {
    // Warning is tested first, so flags with both look bits (0x6) get the warning art.
    if (flags & UI_CTL_HINT_WARNING)
        return UI_CTL_HINT_ART_WARNING;
    if (flags & UI_CTL_HINT_ALTERNATIVE)
        return UI_CTL_HINT_ART_ALTERNATIVE;
    return UI_CTL_HINT_ART;
}

void UiCtlHintInsets(uint32_t flags, float insets[4]) {
    insets[0] = 10;
    insets[1] = 12;
    insets[2] = 10;
    // The button's lower edge lies 26 below the top, so an inset of 26 keeps the content beneath
    // it.
    insets[3] = (flags & UI_CTL_HINT_CLOSE) ? 26 : 12;
}

uint32_t UiCtlHintHitTest(uint32_t flags, float x, float y, float w, float h) {
    // The ranges are half open: at width 200, x = 182 hits and x = 198 misses.
    if ((flags & UI_CTL_HINT_CLOSE) && x >= w - 18 && x < w - 2 && y >= h - 26 && y < h - 10)
        return UI_CTL_HINT_HIT_CLOSE;
    return 0;
}

int32_t UiCtlHintProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const uint32_t flags = hdr.classFlags & ~CLASS_FLAG_DISPATCHABLE;
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_REGISTER:
        if (!s_closeStandardImgList)
            s_closeStandardImgList = MakeList(UI_CTL_HINT_CLOSE_ART);
        if (!s_closeWarningImgList)
            s_closeWarningImgList = MakeList(UI_CTL_HINT_CLOSE_ART_OTHER);
        return FrameCallBase(hdr, data, out);
    case FRAME_MSG_CLASS_UNREGISTER:
        // Clearing the handles lets a later registration build the lists again, since it skips a
        // list that is not null.
        for (HFrameImageList* list : {&s_closeStandardImgList, &s_closeWarningImgList}) {
            if (*list)
                FrameImageListClose(*list);
            *list = nullptr;
        }
        return FrameCallBase(hdr, data, out);
    case FRAME_MSG_REPAINT: {
        const auto* rec = static_cast<const FrameRepaintRec*>(data);
        if (rec)
            Paint(hdr.frameId, flags, *rec);
        break;
    }
    case FRAME_MSG_GET_INSETS:
        if (out)
            UiCtlHintInsets(flags, static_cast<float*>(out));
        return 1;
    case FRAME_MSG_HIT_TEST: {
        const auto* rec = static_cast<const FrameHitTestRec*>(data);
        if (rec && rec->result) {
            const uint32_t element = UiCtlHintHitTest(flags, rec->x, rec->y, rec->width, rec->height);
            // The result is written on a hit and otherwise left as the caller set it.
            if (element)
                *rec->result = element;
        }
        return 0;
    }
    case FRAME_MSG_NONCLIENT_STATE:
        // Bit 4 is the layer mask Paint tests for the button, so a change of hover or press
        // redraws the button without the frame art.
        FrameInvalidateLayers(hdr.frameId, 4);
        break;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}
