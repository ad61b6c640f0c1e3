// The chat window's state button (see GmChatBtn.h).
#include "Game/Ui/Game/Chat/GmChatBtn.h"

#include "Base/Rtl/FileId.h"
#include "Engine/Controls/CtlTextBtn.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameImageList.h"

namespace {

// Each button keeps its state and image list in a heap record whose address sits in the frame's
// parameter slot from create to destroy. A state message changes the record and invalidates the
// frame, and the next repaint turns the state into an image index and adds that one picture.
// Paint, insets and repaint are answered here without the base, while messages not handled here,
// such as clicks, fall through to the text button.
constexpr uint32_t kImageFormat = 2, kImageTexOp = 7, kImageFlags = 18, kImageCount = 2;
constexpr uint32_t kLayerBit = 1u << CHAT_BTN_IMAGE_LAYER;

struct BtnState {
    uint32_t state = CHAT_BTN_STATE_NONE;
    HFrameImageList images = nullptr;
};

// Null once destroy has cleared the slot, so callers test the result before using it.
BtnState* StateOf(const FrameMsgHdr& hdr) {
    return reinterpret_cast<BtnState*>(*hdr.param);
}

}  // namespace

int32_t GmChatBtnImageOf(uint32_t state) {
    switch (state) {
    case 0:
        return 0;
    case 1:
    case 2:
        return 1;
    // Covers CHAT_BTN_STATE_NONE and any unknown value; repaint then adds no picture.
    default:
        return -1;
    }
}

int32_t GmChatBtnProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE:
        *static_cast<FrameClassCreateRec*>(data)->baseProc = CtlTextBtnProc;
        return 0;
    case FRAME_MSG_CREATE: {
        auto* state = new BtnState;
        char16_t path[FILE_ID_MAX_PATH];
        FileIdToPath(CHAT_BTN_ART, path);
        // A 64-wide sheet fits one 40-wide image across, so the two stack: 2 x 32 = 64 high.
        state->images = FrameImageListCreate(kImageFormat, kImageTexOp, kImageFlags, {40, 32}, {64, 64}, path,
                                             kImageCount);
        *hdr.param = reinterpret_cast<uintptr_t>(state);
        // Create and destroy go on to the base too, so the text button can do its own part.
        break;
    }
    case FRAME_MSG_DESTROY:
        if (BtnState* state = StateOf(hdr)) {
            if (state->images)
                FrameImageListClose(state->images);
            delete state;
        }
        *hdr.param = 0;
        break;
    case CHAT_BTN_MSG_SET_STATE:
        if (BtnState* state = StateOf(hdr)) {
            // The pointer itself carries the number and must not be dereferenced.
            const uint32_t value = uint32_t(reinterpret_cast<uintptr_t>(data));
            // Sending the same state again causes no redraw.
            if (value != state->state) {
                state->state = value;
                FrameInvalidate(hdr.frameId);
            }
        }
        return 1;
    case CHAT_BTN_MSG_GET_STATE:
        if (out)
            *static_cast<uint32_t*>(out) = StateOf(hdr) ? StateOf(hdr)->state : CHAT_BTN_STATE_NONE;
        return 1;
    case FRAME_MSG_PAINT:
        return 1;  // the picture is the whole button: no text, no parts
    case FRAME_MSG_GET_INSETS:
        if (float* insets = static_cast<float*>(out))
            insets[0] = insets[1] = insets[2] = insets[3] = 0;
        return 1;
    case FRAME_MSG_REPAINT: {
        const auto* rec = static_cast<const FrameRepaintRec*>(data);
        const BtnState* state = StateOf(hdr);
        // Layers is a bit mask: layer 5 is tested as 1 << 5 = 32.
        if (rec && state && state->images && (rec->layers & kLayerBit)) {
            const int32_t image = GmChatBtnImageOf(state->state);
            if (image >= 0)
                FrameAddImageListModel(hdr.frameId,
                                       {rec->frameRect[0], rec->frameRect[1], rec->frameRect[2], rec->frameRect[3]},
                                       state->images, uint32_t(image), CHAT_BTN_IMAGE_LAYER, nullptr);
        }
        return 1;  // the picture is the whole button: its label is not drawn
    }
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}
