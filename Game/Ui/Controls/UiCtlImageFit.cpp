// The fitted image (see UiCtlImageFit.h).
#include "Game/Ui/Controls/UiCtlImageFit.h"

#include "Engine/Controls/CtlImage.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameImageList.h"

#include <algorithm>

namespace {

// Draws an image-list control's image scaled to its frame, with the image list as base class. The
// mode is kept in the frame's parameter slot from creation on, and repainting and measuring read
// it from there. In plain mode both go on to the base class; in the other modes they are answered
// here, with UiCtlImageFitRect giving the rectangle.
constexpr uint32_t kLayer = 5;

}  // namespace

MathRect UiCtlImageFitRect(uint32_t mode, MathVec2 image, MathVec2 frame) {
    // An image without a positive size fills the frame too, which keeps the divisions below away
    // from zero.
    if (mode == UI_CTL_IMAGE_FIT_STRETCH || image.x <= 0 || image.y <= 0)
        return {0, 0, frame.x, frame.y};
    float scale = 1;
    // Fitting a 200 x 100 image in a 100 x 100 frame gives scale 0.5, so 100 x 50 at y 25 to 75.
    if (mode == UI_CTL_IMAGE_FIT_FIT)
        scale = std::min(1.0f, std::min(frame.x / image.x, frame.y / image.y));
    else if (mode == UI_CTL_IMAGE_FIT_FILL)
        scale = std::max(1.0f, std::max(frame.x / image.x, frame.y / image.y));
    const float w = image.x * scale, h = image.y * scale;
    const float x0 = (frame.x - w) / 2, y0 = (frame.y - h) / 2;
    return {x0, y0, x0 + w, y0 + h};
}

int32_t UiCtlImageFitProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE: {
        auto* rec = static_cast<FrameClassCreateRec*>(data);
        *rec->baseProc = CtlImageListProc;
        *rec->baseParam = 0;  // the image list starts without an image
        return 0;
    }
    case FRAME_MSG_CREATE:
        // The low byte alone is the mode; a null data pointer means plain.
        if (hdr.param)
            *hdr.param = (data ? *static_cast<uintptr_t*>(data) : 0) & 0xFF;
        break;
    case FRAME_MSG_REPAINT: {
        const auto* rec = static_cast<const FrameRepaintRec*>(data);
        const uint32_t mode = hdr.param ? uint32_t(*hdr.param) : 0;
        if (!rec || mode == UI_CTL_IMAGE_FIT_PLAIN)
            break;
        if (rec->layers & (1u << kLayer)) {
            HFrameImageList list = nullptr;
            int32_t index = -1;
            CtlImageListGetImage(hdr.frameId, &list, &index);
            if (list && index >= 0) {
                const MathRect rect =
                    UiCtlImageFitRect(mode, FrameImageListGetImageDims(list), {rec->width, rec->height});
                FrameAddImageListModel(hdr.frameId, rect, list, uint32_t(index), kLayer, nullptr);
            }
            if (list)
                FrameImageListClose(list);  // the handle the control gave us
        }
        // Skipping the base class keeps the image list from drawing its own unscaled image as
        // well.
        return 0;
    }
    case FRAME_MSG_MEASURE: {
        auto* rec = static_cast<FrameMeasureRec*>(data);
        const uint32_t mode = hdr.param ? uint32_t(*hdr.param) : 0;
        if (!rec || !rec->desired || mode == UI_CTL_IMAGE_FIT_PLAIN)
            break;
        // A scaled image has no size of its own to ask for, so it takes all the space offered.
        rec->desired[0] = rec->availableWidth;
        rec->desired[1] = rec->availableHeight;
        return 1;
    }
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}
