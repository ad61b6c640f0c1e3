// Frame rectangles: placements, the rect queue and pass, measuring and the
// UI units of the screen.
#include "Engine/Frame/FrameObj.h"

#include "Base/Rtl/Assert.h"

namespace {

struct FrameRectGlobals {
    TList<Frame> queue{LINK_OFFSET(Frame, rect.queueLink)};
};

FrameRectGlobals& G() {
    static FrameRectGlobals* globals = new FrameRectGlobals;
    return *globals;
}

}  // namespace

void FrameRectQueue(Frame* frame) {
    G().queue.LinkTail(frame);
}

void FrameRectDesiredSizeChangeParent(Frame* frame) {
    Frame* parent = FrameRelParent(frame);
    if (!parent)
        return;
    if (frame->styles & FRAME_STYLE_PARENT_MEASURE)
        FrameRectDesiredSizeChangeParent(parent);
    if (frame->styles & FRAME_STYLE_PARENT_LAYOUT) {
        FrameStateChange(parent, FRAME_STATE_LAYOUT_PENDING, 0, 0);
        FrameRectQueue(parent);
    }
}

void FrameRectConstruct(Frame* frame) {
    FrameRectQueue(frame);
    FrameRectDesiredSizeChangeParent(frame);
}

void FrameRectDestroy(Frame* frame) {
    FrameRectDesiredSizeChangeParent(frame);
    frame->rect.queueLink.Unlink();
}
