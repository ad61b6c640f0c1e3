// Margins: stacking frames inside a rectangle of remaining space. Each
// placement takes the frame's size (given, measured or filling) and, when
// asked, consumes it from the margins.
#include "Engine/Frame/FrameObj.h"

#include "Base/Rtl/Assert.h"

#include <algorithm>

namespace {

void MarginsCompute(FrameId frameId, uint32_t flags, MathRect* margins, FrameMarginsParams* params, bool place) {
    ASSERT(frameId);
    ASSERT(margins);
    ASSERT(MathRectIsValid(*margins));
    FrameMarginsParams local = {};
    FrameMarginsParams& p = params ? *params : local;
    ASSERT(p.inputMask < FrameMarginsParams::INPUT_ILLEGAL_BIT_FIRST);
    MathRect& m = *margins;
    const uint32_t in = p.inputMask;

    const float availableWidth = (in & FrameMarginsParams::INPUT_WIDTH_EXACT) ? p.width : m.x1 - m.x0;
    const float availableHeight = (in & FrameMarginsParams::INPUT_HEIGHT_EXACT) ? p.height : m.y1 - m.y0;
    const bool widthFixed = (flags & FRAME_MARGIN_FILL_WIDTH) || (in & FrameMarginsParams::INPUT_WIDTH_EXACT);
    const bool heightFixed = (flags & FRAME_MARGIN_FILL_HEIGHT) || (in & FrameMarginsParams::INPUT_HEIGHT_EXACT);
    MathVec2 measured = {0, 0};
    if (!(widthFixed && heightFixed))
        measured = FrameMeasure(frameId, {availableWidth, availableHeight});

    float w;
    if (flags & FRAME_MARGIN_FILL_WIDTH)
        w = m.x1 - m.x0;
    else if (in & FrameMarginsParams::INPUT_WIDTH_EXACT)
        w = p.width;
    else if (in & FrameMarginsParams::INPUT_WIDTH_MAX)
        w = std::min(p.width, measured.x);
    else if (in & FrameMarginsParams::INPUT_WIDTH_MIN)
        w = std::max(p.width, measured.x);
    else
        w = measured.x;
    float h;
    if (flags & FRAME_MARGIN_FILL_HEIGHT)
        h = m.y1 - m.y0;
    else if (in & FrameMarginsParams::INPUT_HEIGHT_EXACT)
        h = p.height;
    else if (in & FrameMarginsParams::INPUT_HEIGHT_MAX)
        h = std::min(p.height, measured.y);
    else if (in & FrameMarginsParams::INPUT_HEIGHT_MIN)
        h = std::max(p.height, measured.y);
    else
        h = measured.y;

    float x = 0;
    if (flags & (FRAME_MARGIN_FILL_WIDTH | FRAME_MARGIN_X0))
        x = m.x0;
    else if (flags & FRAME_MARGIN_X1)
        x = m.x1 - w;
    else if (flags & FRAME_MARGIN_CENTRE)
        x = m.x0 + (m.x1 - m.x0 - w) * 0.5f;
    else
        FATAL("No horizontal placement flags were specified.");
    float y = 0;
    if (flags & (FRAME_MARGIN_FILL_HEIGHT | FRAME_MARGIN_Y0))
        y = m.y0;
    else if (flags & FRAME_MARGIN_Y1)
        y = m.y1 - h;
    else if (flags & FRAME_MARGIN_CENTRE)
        y = m.y0 + (m.y1 - m.y0 - h) * 0.5f;
    else
        FATAL("No vertical placement flags were specified.");

    if (place)
        FrameSetRect(frameId, {x, y}, {w, h});

    if (flags & FRAME_MARGIN_CONSUME_WIDTH) {
        if (flags & FRAME_MARGIN_FILL_WIDTH)
            m.x0 = m.x1 = (m.x0 + m.x1) * 0.5f;
        else
            FrameMarginsInset(w, flags & (FRAME_MARGIN_X0 | FRAME_MARGIN_X1), margins);
    }
    if (flags & FRAME_MARGIN_CONSUME_HEIGHT) {
        if (flags & FRAME_MARGIN_FILL_HEIGHT)
            m.y0 = m.y1 = (m.y0 + m.y1) * 0.5f;
        else
            FrameMarginsInset(h, flags & (FRAME_MARGIN_Y0 | FRAME_MARGIN_Y1), margins);
    }
    p.x = x;
    p.y = y;
    p.resultWidth = w;
    p.resultHeight = h;
}

}  // namespace

void FramePlaceInMargins(FrameId frameId, uint32_t flags, MathRect* margins, FrameMarginsParams* params) {
    MarginsCompute(frameId, flags, margins, params, true);
}

void FrameMarginsMeasure(FrameId frameId, uint32_t flags, MathRect* margins, MathVec2* occupied,
                         FrameMarginsParams* params) {
    ASSERT(margins);
    ASSERTMSG(occupied, "occupiedDims");
    FrameMarginsParams local = {};
    FrameMarginsParams& p = params ? *params : local;
    MarginsCompute(frameId, flags, margins, &p, false);
    occupied->x = (flags & FRAME_MARGIN_CONSUME_WIDTH) ? occupied->x + p.resultWidth
                                                       : std::max(occupied->x, p.resultWidth);
    occupied->y = (flags & FRAME_MARGIN_CONSUME_HEIGHT) ? occupied->y + p.resultHeight
                                                        : std::max(occupied->y, p.resultHeight);
}

void FrameMarginsShrink(float amount, uint32_t edges, MathRect* margins, MathVec2* occupied) {
    ASSERT(margins);
    ASSERTMSG(occupied, "occupiedDims");
    const MathRect before = *margins;
    FrameMarginsInset(amount, edges, margins);
    occupied->x += (margins->x0 - before.x0) + (before.x1 - margins->x1);
    occupied->y += (margins->y0 - before.y0) + (before.y1 - margins->y1);
}

void FrameMarginsInset(float amount, uint32_t edges, MathRect* margins) {
    ASSERT(margins);
    ASSERTMSG(edges & EDGE_FLAGS, "marginsFlags & EDGE_FLAGS");
    MathRect& m = *margins;
    if (edges & FRAME_MARGIN_EDGE_Y0)
        m.y0 = std::min(m.y0 + amount, m.y1);
    if (edges & FRAME_MARGIN_EDGE_X0)
        m.x0 = std::min(m.x0 + amount, m.x1);
    if (edges & FRAME_MARGIN_EDGE_X1)
        m.x1 = std::max(m.x1 - amount, m.x0);
    if (edges & FRAME_MARGIN_EDGE_Y1)
        m.y1 = std::max(m.y1 - amount, m.y0);
}
