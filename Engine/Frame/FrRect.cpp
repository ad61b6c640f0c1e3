// Frame rectangles: anchored placements, the rect queue worked off once per
// render step (outer, client and visible rects and the layout messages), the
// measure protocol and the UI units of the screen.
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameObj.h"

#include "Base/Rtl/Assert.h"

#include <algorithm>
#include <cmath>

namespace {

// Rects and sizes closer than this are equal, so rounding noise causes no
// messages or repaints.
constexpr float kRectTolerance = 0.1f;
// A measure without a limit.
constexpr float kUnlimited = 100000.0f;

struct FrameRectGlobals {
    // The link sits in the frame itself, so a frame can be in the queue only once however often it
    // is queued.
    TList<Frame> queue{LINK_OFFSET(Frame, rect.queueLink)};
    float screenWidth = 1024, screenHeight = 768;  // UI units
    float pixel = 1;                               // UI units per pixel
    uint32_t pixelWidth = 0, pixelHeight = 0;      // the last display size applied
    float displayScale = 1;
    FrameFontHooks fonts = {};
    // Moves on whenever a frame's outer, client or visible rect or the
    // screen's units change.
    uint32_t generation = 0;
};

FrameRectGlobals& G() {
    static FrameRectGlobals* globals = new FrameRectGlobals;
    return *globals;
}

bool Near(float a, float b) {
    return std::fabs(a - b) < kRectTolerance;
}
bool RectEqual(const MathRect& a, const MathRect& b) {
    return Near(a.x0, b.x0) && Near(a.y0, b.y0) && Near(a.x1, b.x1) && Near(a.y1, b.y1);
}
// Compares extents rather than edges, so a rect that only moved counts as the same size.
bool SizeEqual(const MathRect& a, const MathRect& b) {
    return Near(a.x1 - a.x0, b.x1 - b.x0) && Near(a.y1 - a.y0, b.y1 - b.y0);
}
// Turns a rect whose end lies before its start into an empty one at the end: 30 to 20 becomes 20
// to 20. Later widths are then never negative.
void LowerStarts(MathRect* r) {
    r->x0 = std::min(r->x0, r->x1);
    r->y0 = std::min(r->y0, r->y1);
}
MathRect Screen() {
    return {0, 0, G().screenWidth, G().screenHeight};
}
float Width(const MathRect& r) {
    ASSERTMSG(MathRectIsValid(r), "MathRectIsValid(rect)");
    return r.x1 - r.x0;
}
float Height(const MathRect& r) {
    ASSERTMSG(MathRectIsValid(r), "MathRectIsValid(rect)");
    return r.y1 - r.y0;
}

// The client rect children are placed in; the root's is always the screen.
MathRect ClientOf(const Frame* frame) {
    return FrameRelParent(frame) ? frame->rect.client : Screen();
}
MathRect VisibleOf(const Frame* frame) {
    return FrameRelParent(frame) ? frame->rect.visible : Screen();
}

// One axis of the placement table: offsets a (near side) and b (far side)
// into the start and end relative to the parent's client origin.
void AxisToRect(bool nearSide, bool farSide, float a, float b, float parent, float* start, float* end) {
    // In a parent of 300 units, both sides with a 10 and b 20 give 10 to 280; the near side alone
    // takes a and b as they are; the far side alone with 50 and 20 gives 250 to 280; no side with
    // 40 and 60 gives 110 to 210, measured from the middle.
    if (nearSide && farSide) {
        *start = a;
        *end = std::max(parent - b, a);
    } else if (nearSide) {
        *start = a;
        *end = b;
    } else if (farSide) {
        *start = parent - a;
        *end = parent - b;
    } else {
        *start = parent / 2 - a;
        *end = parent / 2 + b;
    }
    *start = std::min(*start, *end);
}
// The reverse of AxisToRect: position 250 and size 30 at the far side of a 300-unit parent give a
// 50 and b 20.
void AxisFromRect(bool nearSide, bool farSide, float pos, float size, float parent, float* a, float* b) {
    if (nearSide && farSide) {
        *a = pos;
        *b = parent - pos - size;
    } else if (nearSide) {
        *a = pos;
        *b = pos + size;
    } else if (farSide) {
        *a = parent - pos;
        *b = parent - pos - size;
    } else {
        *a = parent / 2 - pos;
        *b = pos + size - parent / 2;
    }
}
// A new size on one axis, keeping the anchors.
void AxisResize(bool nearSide, bool farSide, float size, float* a, float* b) {
    // Between two anchored sides the size follows from the parent, so there is nothing to set.
    if (nearSide && farSide)
        return;
    if (nearSide) {
        *b = *a + size;
    } else if (farSide) {
        *a = *b + size;
    } else {
        // How far the frame's middle lies from the parent's. With a 40 and b 60 it is 10; a new
        // size of 50 gives 15 and 35, again 10 off the middle.
        const float centre = (*b - *a) / 2;
        *a = size / 2 - centre;
        *b = size / 2 + centre;
    }
}

MathVec2 ParentClientSize(const Frame* frame) {
    const Frame* parent = FrameRelParent(frame);
    if (!parent)
        return {G().screenWidth, G().screenHeight};
    const MathRect client = ClientOf(parent);
    return {client.x1 - client.x0, client.y1 - client.y0};
}

// The placement rect relative to the parent's client origin.
MathRect PlacementRect(const Frame* frame) {
    if (!FrameRelParent(frame))
        return Screen();
    const FramePosition& p = frame->rect.pos;
    const MathVec2 parent = ParentClientSize(frame);
    MathRect r;
    AxisToRect(p.flags & FRAME_ANCHOR_X_NEAR, p.flags & FRAME_ANCHOR_X_FAR, p.x0, p.x1, parent.x, &r.x0, &r.x1);
    AxisToRect(p.flags & FRAME_ANCHOR_Y_NEAR, p.flags & FRAME_ANCHOR_Y_FAR, p.y0, p.y1, parent.y, &r.y0, &r.y1);
    return r;
}

// Only marks the frame for work; its rects stay as they are until the next FrameRectPass.
void Queue(Frame* frame) {
    G().queue.LinkTail(frame);
}

void QueueChildren(Frame* frame) {
    for (FrameRel* child = frame->rel.childList.Head(); child; child = frame->rel.childList.Next(child)) {
        // Relation nodes that carry no frame have no rect to work out.
        if (child->frame)
            Queue(child->frame);
    }
}

// The pending state makes UpdateRects send the layout message even if the client size turns out
// unchanged.
void RequestLayout(Frame* frame) {
    FrameStateChange(frame, FRAME_STATE_LAYOUT_PENDING, 0, 0);
    Queue(frame);
}

// The stored minimum, or the form's default size where it is 0.
MathVec2 MinSize(const Frame* frame) {
    MathVec2 size = {float(frame->rect.minWidth), float(frame->rect.minHeight)};
    // The form is asked only when at least one stored value is 0, and a stored value always wins
    // over it.
    if (!size.x || !size.y) {
        const MathVec2 form = FrameFormGetControlDefaultSize(frame);
        if (!size.x)
            size.x = form.x;
        if (!size.y)
            size.y = form.y;
    }
    return size;
}

// Finds the size first, from the placement, then the form, then measuring, where each source fills
// only the axes still at 0. Then comes the position, and last the step from the parent's client
// area to the screen. An empty rect comes back when the frame dies while being measured.
MathRect OuterRect(Frame* frame) {
    Frame* parent = FrameRelParent(frame);
    if (!parent)
        return Screen();
    // Such a frame covers its parent's client area, whatever its own placement says.
    if (frame->styles & FRAME_STYLE_FILL_PARENT)
        return ClientOf(parent);
    const MathRect place = PlacementRect(frame);
    float w = place.x1 - place.x0;
    float h = place.y1 - place.y0;
    const MathVec2 parentSize = ParentClientSize(frame);
    // Forms work with whole units, so the parent's size is rounded before they see it.
    const MathVec2 rounded = {std::round(parentSize.x), std::round(parentSize.y)};
    if (!w || !h) {
        const MathVec2 form = FrameFormGetSize(frame, rounded);
        if (!w)
            w = form.x;
        if (!h)
            h = form.y;
    }
    // A known axis limits the measure and an unknown one gets the screen's size: width 200 with an
    // open height on the default screen measures within 200 x 768.
    if (!w || !h) {
        const FrameId frameId = frame->id;
        const MathVec2 measured =
            FrameRectMeasure(frame, {w ? w : G().screenWidth, h ? h : G().screenHeight});
        // Measuring sends messages, and a handler may have destroyed the frame.
        if (!FrameIsValid(frameId))
            return {};
        if (!w)
            w = measured.x;
        if (!h)
            h = measured.y;
    }
    // Applied last, so the minimum also raises a size that a form or a measure gave.
    const MathVec2 minSize = MinSize(frame);
    w = std::max(w, minSize.x);
    h = std::max(h, minSize.y);

    float x = 0, y = 0;
    if (!(frame->rect.pos.flags & FRAME_ANCHOR_FORM)) {
        x = place.x0;
        y = place.y0;
        // Without a height both edges fall on the anchor line, and the frame would grow upwards
        // from it. At 20 from the top of a 300-unit parent the line is 280, and a measured height
        // of 40 gives y 240.
        if ((frame->rect.pos.flags & FRAME_ANCHOR_Y_FAR) && place.y1 - place.y0 == 0)
            y = place.y0 - h;  // hangs down from its anchor line
    } else {
        const MathRect parentClient = ClientOf(parent);
        // The parent's upper left corner, counted down from the top of the screen as forms do.
        const MathVec2 parentScreen = {parentClient.x0, G().screenHeight - parentClient.y1};
        MathVec2 formPos;
        // If the form has no position to give, the frame lands at the parent's client origin.
        if (FrameFormGetPosition(frame, rounded, parentScreen, {std::round(w), std::round(h)}, &formPos)) {
            x = formPos.x;
            y = rounded.y - formPos.y - h;  // form positions count down from the top edge
        }
    }
    // A modal popup stands in the middle of the screen, so both its placement and the parent's
    // scrolling are left aside.
    if ((frame->styles & FRAME_STYLE_POPUP) && (frame->styles & FRAME_STYLE_MODAL)) {
        x = G().screenWidth / 2 - w / 2;
        y = G().screenHeight / 2 - h / 2;
    } else {
        const MathRect parentClient = ClientOf(parent);
        // Positions so far were relative to the parent's client area. Adding its scroll offset
        // here is what moves the children of a scrolled frame.
        x += parentClient.x0 + parent->rect.scrollX;
        y += parentClient.y0 + parent->rect.scrollY;
    }
    MathRect r = {x, y, x + w, y + h};
    LowerStarts(&r);
    return r;
}

// Popups and overlays may reach beyond their parent, so only the screen limits them.
MathRect ParentClip(const Frame* frame) {
    const Frame* parent = FrameRelParent(frame);
    if (!parent || (frame->styles & (FRAME_STYLE_POPUP | FRAME_STYLE_OVERLAY)))
        return Screen();
    return FrameSnapRectOutwards(VisibleOf(parent));
}

void TellContent(Frame* frame, uint32_t code) {
    const FramePartHooks* hooks = FramePartHooksOf(FRAME_PART_CONTENT);
    if (hooks && hooks->rectChanged)
        hooks->rectChanged(frame, code);
}

// Stores the new rects and tells the frame what changed; false when the frame
// died in one of its messages.
bool UpdateRects(Frame* frame, MathRect r) {
    FrameRectPart& part = frame->rect;
    const FrameId frameId = frame->id;
    const float sw = G().screenWidth, sh = G().screenHeight;
    Frame* parent = FrameRelParent(frame);
    // A popup past the edge of the screen is pushed back in, and cut only if it is larger than the
    // screen. From 900 to 1100 on a screen 1024 wide it moves by -76, to 824 and 1024.
    if (frame->styles & FRAME_STYLE_POPUP) {
        const float dx = r.x0 < 0 ? -r.x0 : r.x1 > sw ? sw - r.x1 : 0;
        const float dy = r.y0 < 0 ? -r.y0 : r.y1 > sh ? sh - r.y1 : 0;
        r = {std::max(r.x0 + dx, 0.0f), std::max(r.y0 + dy, 0.0f), std::min(r.x1 + dx, sw), std::min(r.y1 + dy, sh)};
    }
    const bool outerSame = RectEqual(r, part.outer);
    const bool outerSizeSame = SizeEqual(r, part.outer);
    // A difference within the tolerance is not stored. Each comparison is therefore with the last
    // rect that was, and a slow drift still counts once it has added up.
    if (!outerSame) {
        part.outer = r;
        ++G().generation;
    }

    const MathRect clip = ParentClip(frame);
    // True when frame and clip share no area; touching along an edge is not enough to be seen.
    const bool clipped = std::max(part.outer.x0, clip.x0) >= std::min(part.outer.x1, clip.x1) ||
                         std::max(part.outer.y0, clip.y0) >= std::min(part.outer.y1, clip.y1);
    // Changed only when it differs, so an unchanged frame causes no state update.
    if (clipped != bool(frame->state & FRAME_STATE_CLIPPED))
        FrameStateChange(frame, clipped ? uint32_t(FRAME_STATE_CLIPPED) : 0u,
                         clipped ? 0u : uint32_t(FRAME_STATE_CLIPPED), 0);

    // In the order left, bottom, right, top, as y runs upwards. A frame that does not answer keeps
    // them at 0.
    float insets[4] = {};
    FrameMsgSend(frame, FRAME_MSG_GET_INSETS, nullptr, insets);
    if (!FrameIsValid(frameId))
        return false;
    MathRect client = {part.outer.x0 + insets[0], part.outer.y0 + insets[1], part.outer.x1 - insets[2],
                       part.outer.y1 - insets[3]};
    // Insets wider than the frame would turn the rect inside out; it becomes empty instead.
    LowerStarts(&client);
    const bool clientSame = RectEqual(client, part.client);
    const bool clientSizeSame = SizeEqual(client, part.client);
    if (!clientSame) {
        part.client = client;
        ++G().generation;
    }

    // The visible rect is what the frame's children are clipped to. Scrolled frames cut it down to
    // their own client area, popups and overlays start again from the screen, and other frames
    // pass on what their parent has.
    MathRect visible;
    if (!parent) {
        visible = Screen();
    } else if ((frame->styles & FRAME_STYLE_MOUSE_NDC) || (frame->state & FRAME_STATE_SCROLLED)) {
        const MathRect pv = VisibleOf(parent);
        visible = {std::max(part.client.x0, pv.x0), std::max(part.client.y0, pv.y0),
                   std::min(part.client.x1, pv.x1), std::min(part.client.y1, pv.y1)};
    } else if (frame->styles & (FRAME_STYLE_POPUP | FRAME_STYLE_OVERLAY)) {
        visible = Screen();
    } else {
        visible = VisibleOf(parent);
    }
    LowerStarts(&visible);
    const bool visibleSame = RectEqual(visible, part.visible);
    if (!visibleSame) {
        part.visible = visible;
        ++G().generation;
    }
    // Marked before the messages below, so a handler that runs a hit test does not get areas from
    // the old rects.
    if (!outerSame || !visibleSame)
        FrameCacheHitAreasStale();

    // Sent on every update, even when nothing changed; the code says only whether the outer size
    // differs. The client calls below are left out when there is no change.
    TellContent(frame, outerSame || outerSizeSame ? FRAME_RECT_OUTER_MOVED : FRAME_RECT_OUTER_RESIZED);
    if (!clientSizeSame)
        TellContent(frame, FRAME_RECT_CLIENT_RESIZED);
    else if (!clientSame || !visibleSame)
        TellContent(frame, FRAME_RECT_CLIENT_MOVED);

    // Children are placed in the client rect and clipped by the visible one, so a change in either
    // reaches them. They go to the end of the queue, behind the work on this frame.
    if (!clientSame || !visibleSame)
        QueueChildren(frame);

    if (!clientSizeSame || (frame->state & FRAME_STATE_LAYOUT_PENDING)) {
        // Cleared before the message is sent. A layout that a handler asks for meanwhile then sets
        // it again and is not lost.
        FrameStateChange(frame, 0, FRAME_STATE_LAYOUT_PENDING, 0);
        // The frame's own edges are given relative to its client origin: with an inset of 5 on the
        // left, the outer left edge is -5.
        FrameLayoutRec rec = {part.client.x1 - part.client.x0, part.client.y1 - part.client.y0,
                              part.outer.x0 - part.client.x0, part.outer.y0 - part.client.y0,
                              part.outer.x1 - part.client.x0, part.outer.y1 - part.client.y0};
        FrameMsgSend(frame, FRAME_MSG_LAYOUT, &rec, nullptr);
        if (!FrameIsValid(frameId))
            return false;
    }
    // A frame not yet placed gets the message even if its outer rect did not change, so it hears
    // of its first placement in any case. The root has no parent to be placed in.
    if ((outerSame && (frame->state & FRAME_STATE_PLACED)) || !parent)
        return true;
    const MathRect parentClient = ClientOf(parent);
    // Position and size relative to the parent's client area, followed by that area's size.
    FrameLayoutPreRec pre = {part.outer.x0 - parentClient.x0,   part.outer.y0 - parentClient.y0,
                             part.outer.x1 - part.outer.x0,     part.outer.y1 - part.outer.y0,
                             parentClient.x1 - parentClient.x0, parentClient.y1 - parentClient.y0};
    FrameMsgSend(frame, FRAME_MSG_LAYOUT_PRE, &pre, nullptr);
    return FrameIsValid(frameId);
}

// Forgets the rects of a whole branch, so that the next pass finds them changed and sends the
// messages again.
void ResetTree(Frame* frame) {
    FrameCacheHitAreasStale();
    FrameStateChange(frame, 0, FRAME_STATE_PLACED, 0);
    frame->rect.outer = frame->rect.client = frame->rect.visible = {};
    ++G().generation;
    // The parent is queued before its children, so it is placed by the time the pass comes to
    // them.
    Queue(frame);
    for (FrameRel* child = frame->rel.childList.Head(); child; child = frame->rel.childList.Next(child)) {
        if (child->frame)
            ResetTree(child->frame);
    }
}

// Id 0 names the root, which is how callers ask for the screen.
Frame* LookupOrRoot(FrameId frameId) {
    return frameId ? FrameLookup(frameId) : FrameRelRoot();
}

void StorePlacement(Frame* frame, const FramePosition& pos) {
    frame->rect.pos = pos;
    Queue(frame);
}

}  // namespace

// Queue and desired size ------------------------------------------------------

void FrameRectQueue(Frame* frame) {
    Queue(frame);
}

// Goes up as long as each frame is measured by its parent, since a change in size may then change
// the parent's size as well. Outer frames are queued before inner ones.
void FrameRectDesiredSizeChangeParent(Frame* frame) {
    Frame* parent = FrameRelParent(frame);
    if (!parent)
        return;
    if (frame->styles & FRAME_STYLE_PARENT_MEASURE)
        FrameRectDesiredSizeChangeParent(parent);
    if (frame->styles & FRAME_STYLE_PARENT_LAYOUT)
        RequestLayout(parent);
}

void FrameRectConstruct(Frame* frame) {
    Queue(frame);
    FrameRectDesiredSizeChangeParent(frame);
}

void FrameRectDestroy(Frame* frame) {
    // The parent is told while the frame can still find it. The unlinking then keeps the pass from
    // coming across a destroyed frame.
    FrameRectDesiredSizeChangeParent(frame);
    frame->rect.queueLink.Unlink();
}

void FrameRectReparented(Frame* frame, Frame* oldParent) {
    // The old parent has to be named here, because the frame's own relation no longer leads to it.
    if (oldParent && (frame->styles & FRAME_STYLE_PARENT_MEASURE))
        FrameRectDesiredSizeChangeParent(oldParent);
    if (oldParent && (frame->styles & FRAME_STYLE_PARENT_LAYOUT))
        RequestLayout(oldParent);
    // The old rects belong to a place under another parent, so nothing may be compared with them.
    ResetTree(frame);
    FrameRectDesiredSizeChangeParent(frame);
}

void FrameInvalidateLayout(FrameId frameId) {
    ASSERT(frameId);
    Frame* frame = FrameLookup(frameId);
    FrameRectDesiredSizeChangeParent(frame);
    FrameMsgNotify(frame, FRAME_NOTIFY_RESIZE, 0, nullptr);
    // The notification runs handlers that may destroy the frame.
    if (!FrameIsValid(frameId))
        return;
    const MathRect place = PlacementRect(frame);
    const MathVec2 form = FrameFormGetSize(frame, {0, 0});
    // Only an axis that neither the placement nor a form sizes depends on the contents. A frame
    // with two fixed sizes need not be queued for itself.
    const bool widthMeasured = place.x1 - place.x0 == 0 && !form.x;
    const bool heightMeasured = place.y1 - place.y0 == 0 && !form.y;
    if (widthMeasured || heightMeasured)
        Queue(frame);
}

void FrameQueueLayout(FrameId frameId) {
    ASSERT(frameId);
    RequestLayout(FrameLookup(frameId));
}

// Placement -------------------------------------------------------------------

void FrameSetRectAnchored(FrameId frameId, MathVec2 position, MathVec2 size, uint32_t anchors) {
    ASSERT(frameId);
    Frame* frame = FrameLookup(frameId);
    // The offsets are worked out against the parent's present size and then follow the anchors. At
    // position 250 with size 30 at the far side of 300 units, the frame moves to 350 when the
    // parent grows to 400.
    const MathVec2 parent = ParentClientSize(frame);
    FramePosition pos = {anchors, 0, 0, 0, 0};
    AxisFromRect(anchors & FRAME_ANCHOR_X_NEAR, anchors & FRAME_ANCHOR_X_FAR, position.x, size.x, parent.x, &pos.x0,
                 &pos.x1);
    AxisFromRect(anchors & FRAME_ANCHOR_Y_NEAR, anchors & FRAME_ANCHOR_Y_FAR, position.y, size.y, parent.y, &pos.y0,
                 &pos.y1);
    StorePlacement(frame, pos);
}

// Anchored to the left and bottom, so the frame stays put when its parent's right or top edge
// moves.
void FrameSetRect(FrameId frameId, MathVec2 position, MathVec2 size) {
    FrameSetRectAnchored(frameId, position, size, FRAME_ANCHOR_X_NEAR | FRAME_ANCHOR_Y_NEAR);
}

// Replaces the anchors with left and bottom, whatever they were. A size of 0 stays 0, so a
// measured frame goes on being measured.
void FrameMoveTo(FrameId frameId, MathVec2 position) {
    ASSERT(frameId);
    Frame* frame = FrameLookup(frameId);
    const MathRect place = PlacementRect(frame);
    const float w = place.x1 - place.x0, h = place.y1 - place.y0;
    StorePlacement(frame, {FRAME_ANCHOR_X_NEAR | FRAME_ANCHOR_Y_NEAR, position.x, position.y, position.x + w,
                           position.y + h});
}

// Anchors the frame to the left and top, keeping its size. A distance of 40 and a height of 100 in
// a 1000-unit parent store 140 and 40, which gives 860 to 960.
void FrameMoveToFromTop(FrameId frameId, float x, float distanceFromTop) {
    ASSERT(frameId);
    Frame* frame = FrameLookup(frameId);
    const MathRect place = PlacementRect(frame);
    const float w = place.x1 - place.x0, h = place.y1 - place.y0;
    // The toggled bit is carried over, so dragging a frame does not switch it back.
    const uint32_t flags =
        FRAME_ANCHOR_X_NEAR | FRAME_ANCHOR_Y_FAR | (frame->rect.pos.flags & FRAME_ANCHOR_TOGGLED);
    StorePlacement(frame, {flags, x, distanceFromTop + h, x + w, distanceFromTop});
}

// Like FrameMoveToFromTop, but with the size given and the flags written afresh, without the
// toggled bit.
void FrameRectPlaceTopLeft(Frame* frame, float x, float yDown, float w, float h) {
    StorePlacement(frame, {FRAME_ANCHOR_X_NEAR | FRAME_ANCHOR_Y_FAR, x, yDown + h, x + w, yDown});
}

void FrameSetPosition(FrameId frameId, const FramePosition& position) {
    ASSERT(frameId);
    StorePlacement(FrameLookup(frameId), position);
}

void FrameGetPosition(FrameId frameId, FramePosition* position) {
    ASSERT(frameId);
    ASSERT(position);
    *position = FrameLookup(frameId)->rect.pos;
}

namespace {

void SetAxisSize(FrameId frameId, bool horizontal, float size) {
    ASSERT(frameId);
    Frame* frame = FrameLookup(frameId);
    FramePosition& p = frame->rect.pos;
    // Becomes 1 and not 0, since 0 would ask for the size to be measured.
    if (size < 0)
        size = 1;
    if (horizontal)
        AxisResize(p.flags & FRAME_ANCHOR_X_NEAR, p.flags & FRAME_ANCHOR_X_FAR, size, &p.x0, &p.x1);
    else
        AxisResize(p.flags & FRAME_ANCHOR_Y_NEAR, p.flags & FRAME_ANCHOR_Y_FAR, size, &p.y0, &p.y1);
    Queue(frame);
}

// The limits and scroll offsets are stored in 16 bits; 40000 becomes 32767 instead of wrapping
// round to a negative number.
int16_t Clamp16(int32_t value) {
    return int16_t(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}

}  // namespace

void FrameSetWidth(FrameId frameId, float width) {
    SetAxisSize(frameId, true, width);
}

void FrameSetHeight(FrameId frameId, float height) {
    SetAxisSize(frameId, false, height);
}

void FrameSetSize(FrameId frameId, MathVec2 size) {
    SetAxisSize(frameId, true, size.x);
    SetAxisSize(frameId, false, size.y);
}

// A value of 0 sets no minimum on that axis and leaves it to the form's default size.
void FrameSetDefaultSize(FrameId frameId, const FrameSizeI* size) {
    ASSERT(frameId);
    ASSERT(size);
    Frame* frame = FrameLookup(frameId);
    const int16_t w = Clamp16(size->width), h = Clamp16(size->height);
    // Compared after clamping, so setting the same limit again does not queue the frame.
    if (w == frame->rect.minWidth && h == frame->rect.minHeight)
        return;
    frame->rect.minWidth = w;
    frame->rect.minHeight = h;
    Queue(frame);
}

void FrameSetMaxSize(FrameId frameId, const FrameSizeI* size) {
    ASSERT(frameId);
    ASSERT(size);
    Frame* frame = FrameLookup(frameId);
    const int16_t w = Clamp16(size->width), h = Clamp16(size->height);
    if (w == frame->rect.maxWidth && h == frame->rect.maxHeight)
        return;
    frame->rect.maxWidth = w;
    frame->rect.maxHeight = h;
    Queue(frame);
}

FrameSizeI FrameGetMinSize(FrameId frameId) {
    ASSERT(frameId);
    const MathVec2 size = MinSize(FrameLookup(frameId));
    // Fractions from a form's default size are cut off here.
    return {int32_t(size.x), int32_t(size.y)};
}

FrameSizeI FrameGetDefaultSize(FrameId frameId) {
    return FrameGetMinSize(frameId);
}

void FrameSetScrollOffset(FrameId frameId, MathVec2 offset) {
    ASSERT(frameId);
    Frame* frame = FrameLookup(frameId);
    // Rounded to whole units before clamping, so 2.6 scrolls by 3.
    const int16_t x = Clamp16(int32_t(std::lround(offset.x)));
    const int16_t y = Clamp16(int32_t(std::lround(offset.y)));
    // The first call counts even with an offset of 0, because the scrolled state alone changes the
    // frame's own visible rect. Later calls move only the children.
    const bool first = !(frame->state & FRAME_STATE_SCROLLED);
    if (!first && x == frame->rect.scrollX && y == frame->rect.scrollY)
        return;
    frame->rect.scrollX = x;
    frame->rect.scrollY = y;
    if (first) {
        FrameStateChange(frame, FRAME_STATE_SCROLLED, 0, 0);
        Queue(frame);
    }
    QueueChildren(frame);
}

// Measuring -------------------------------------------------------------------

MathVec2 FrameRectMeasure(Frame* frame, MathVec2 maxSize) {
    const FrameId frameId = frame->id;
    const MathVec2 minSize = MinSize(frame);
    // Zero or less means no limit. A limit below the minimum is raised to it, as the frame will
    // not get smaller anyway.
    float mw = maxSize.x <= 0 ? kUnlimited : std::max(maxSize.x, minSize.x);
    float mh = maxSize.y <= 0 ? kUnlimited : std::max(maxSize.y, minSize.y);
    float insets[4] = {};
    FrameMsgSend(frame, FRAME_MSG_GET_INSETS, nullptr, insets);
    if (!FrameIsValid(frameId))
        return {0, 0};
    // The contents are measured without the insets: a limit of 200 with 5 on either side leaves
    // 190. The same insets are added again at the end.
    const float aw = std::max(mw - insets[0] - insets[2], 0.0f);
    const float ah = std::max(mh - insets[1] - insets[3], 0.0f);
    float desired[2] = {0, 0};
    // The record points at the array, so the handler's answer is read from desired after the
    // message.
    FrameMeasureRec rec = {aw, ah, desired};
    FrameMsgSend(frame, FRAME_MSG_MEASURE, &rec, nullptr);
    if (!FrameIsValid(frameId))
        return {0, 0};
    if (!desired[0] || !desired[1]) {
        const MathVec2 form = FrameFormGetDefaultSize(frame);
        // Unlike the frame's own answer, the form's size is held to the space available.
        if (!desired[0])
            desired[0] = std::min(form.x, aw);
        if (!desired[1])
            desired[1] = std::min(form.y, ah);
    }
    if (!desired[0] || !desired[1]) {
        const MathVec2 rules = FrameLayoutMeasureAll(frame, aw, ah);
        if (!FrameIsValid(frameId))
            return {0, 0};
        if (!desired[0])
            desired[0] = rules.x;
        if (!desired[1])
            desired[1] = rules.y;
    }
    return {desired[0] + insets[0] + insets[2], desired[1] + insets[1] + insets[3]};
}

MathVec2 FrameMeasure(FrameId frameId, MathVec2 maxSize) {
    ASSERT(frameId);
    return FrameRectMeasure(FrameLookup(frameId), maxSize);
}

MathVec2 FrameMeasureUnconstrained(FrameId frameId) {
    return FrameMeasure(frameId, {0, 0});
}

void FrameGetInsets(FrameId frameId, float insets[4]) {
    ASSERT(frameId);
    ASSERT(insets);
    // Set to 0 first, as a frame without insets does not touch them.
    insets[0] = insets[1] = insets[2] = insets[3] = 0;
    FrameMsgSend(FrameLookup(frameId), FRAME_MSG_GET_INSETS, nullptr, insets);
}

// The pass ----------------------------------------------------------------------

void FrameRectPass() {
    FrameCheckThread();
    TList<Frame>& queue = G().queue;
    // Runs until the queue is empty, including frames that are queued by messages along the way.
    while (Frame* frame = queue.Head()) {
        // Taken out before the work starts, so a handler that queues the same frame again gets
        // another round.
        queue.Unlink(frame);
        const Frame* parent = FrameRelParent(frame);
        if (parent && !(parent->state & FRAME_STATE_PLACED))
            continue;  // the parent queues it again when it is placed
        const FrameId frameId = frame->id;
        const MathRect outer = OuterRect(frame);
        // Each step below sends messages, so the frame is checked by its id before it is used
        // again.
        if (!FrameIsValid(frameId))
            continue;
        if (!UpdateRects(frame, outer))
            continue;
        const MathRect client = frame->rect.client;
        // Runs after UpdateRects because the layout rules place the children by the new client
        // size.
        FrameLayoutPlaceAll(frame, client.x1 - client.x0, client.y1 - client.y0);
        if (!FrameIsValid(frameId))
            continue;
        // Set last. The children queued by UpdateRects wait behind this frame and find it placed
        // when their turn comes.
        FrameStateChange(frame, FRAME_STATE_PLACED, 0, 0);
    }
}

void FrameResetGeometry() {
    // Without live frames there is no root to start from.
    if (!FrameMsgLiveFrames())
        return;
    ResetTree(FrameRelRoot());
}

// Reading -----------------------------------------------------------------------

MathRect FrameGetOuterRect(FrameId frameId) {
    Frame* frame = LookupOrRoot(frameId);
    return FrameRelParent(frame) ? frame->rect.outer : Screen();
}

MathRect FrameGetClientRect(FrameId frameId) {
    return ClientOf(LookupOrRoot(frameId));
}

MathRect FrameGetVisibleRect(FrameId frameId) {
    return VisibleOf(LookupOrRoot(frameId));
}

MathRect FrameGetLayoutRect(FrameId frameId) {
    return FrameGetOuterRect(frameId);
}

MathRect FrameGetParentClipRect(FrameId frameId) {
    ASSERT(frameId);
    return ParentClip(FrameLookup(frameId));
}

// Gives the answer that ParentClip would, but reuses the last snapped rect while its inputs stay
// the same.
bool FrameRectParentClipHolds(const Frame* frame, MathVec2 p) {
    const Frame* parent = FrameRelParent(frame);
    MathRect clip;
    if (!parent || (frame->styles & (FRAME_STYLE_POPUP | FRAME_STYLE_OVERLAY))) {
        clip = Screen();
    } else {
        // A hit test in drawing order asks every frame, and neighbours in
        // that order mostly share their parent's visible rect: the last
        // snapping is kept for the next.
        static MathRect s_visible = {}, s_snapped = {};
        // No real pixel measures 0 units, so the first call always fills the stored rects.
        static float s_pixel = 0;
        const MathRect visible = VisibleOf(parent);
        // Compared exactly and not with the tolerance, since the stored result must fit precisely
        // this rect. The pixel size counts too, because the snapping depends on it.
        const bool same = visible.x0 == s_visible.x0 && visible.y0 == s_visible.y0 && visible.x1 == s_visible.x1 &&
                          visible.y1 == s_visible.y1 && G().pixel == s_pixel;
        if (!same) {
            s_visible = visible;
            s_pixel = G().pixel;
            s_snapped = FrameSnapRectOutwards(visible);
        }
        clip = s_snapped;
    }
    // Starts belong to the rect and ends do not, so a point on the border of two neighbours lies
    // in one of them.
    return clip.x0 <= p.x && p.x < clip.x1 && clip.y0 <= p.y && p.y < clip.y1;
}

void FrameGetMetrics(FrameId frameId, MathVec2* offset, MathVec2* size, MathVec2* parentSize, uint32_t* state) {
    Frame* frame = LookupOrRoot(frameId);
    const Frame* parent = FrameRelParent(frame);
    const MathRect outer = FrameRelParent(frame) ? frame->rect.outer : Screen();
    if (offset) {
        // The offset is relative to the parent's client area, whereas parentSize below is the
        // parent's outer size.
        const MathRect pc = parent ? ClientOf(parent) : MathRect{};
        *offset = parent ? MathVec2{outer.x0 - pc.x0, outer.y0 - pc.y0} : MathVec2{0, 0};
    }
    if (size)
        *size = {Width(outer), Height(outer)};
    if (parentSize) {
        const MathRect pr = parent ? (FrameRelParent(parent) ? parent->rect.outer : Screen()) : Screen();
        *parentSize = {pr.x1 - pr.x0, pr.y1 - pr.y0};
    }
    if (state)
        *state = frame->state;
}

MathVec2 FrameGetScreenSize() {
    return {G().screenWidth, G().screenHeight};
}

// Units -----------------------------------------------------------------------

void FrameSetFontHooks(const FrameFontHooks* hooks) {
    // Copies the hooks; null clears them all, and the defaults then apply: text height 0 and font
    // scale 1.
    G().fonts = hooks ? *hooks : FrameFontHooks{};
}

float FrameTextStyleGetHeight(uint32_t style) {
    return G().fonts.textStyleHeight ? G().fonts.textStyleHeight(style) : 0.0f;
}

namespace {

// The screen in UI units for a pixel size and a font scale factor, and the
// units one pixel measures.
struct ScreenUnits {
    float width, height, pixel;
};

ScreenUnits UnitsFor(uint32_t pixelWidth, uint32_t pixelHeight, float e) {
    // Written this way round so that a factor that is not a number also becomes 1.
    if (!(e > 0))
        e = 1;
    const float w = float(pixelWidth), h = float(pixelHeight);
    // Pixels per unit before the font factor.
    float k = 1;
    if (pixelWidth < FRAME_UI_MIN_WIDTH || pixelHeight < FRAME_UI_MIN_HEIGHT) {
        // The UI is laid out for at least 792 x 536 and shrinks on smaller
        // displays: the screen keeps that many units and each pixel covers
        // more than one.
        const float shrink = std::min(h / FRAME_UI_MIN_HEIGHT, w / FRAME_UI_MIN_WIDTH);
        // A display with no width or height leaves k at 1, which avoids a division by 0 below.
        if (shrink > 0)
            k = shrink;
    } else if (double(pixelWidth) * pixelWidth + double(pixelHeight) * pixelHeight < 1638400) {
        // At 1000 x 700 the factor drops to 0.9 and the screen widens to about 1111 units. 1024 x
        // 768 lies exactly on the limit and is not changed. The squares are taken as doubles, so
        // large sizes cannot overflow.
        e *= 0.9f;  // a diagonal under 1280 pixels
    }
    // A larger font factor makes each unit cover more pixels and leaves fewer units: a factor of 2
    // turns 1920 pixels into 960 units.
    const float pixel = 1 / (e * k);
    return {w * pixel, h * pixel, pixel};
}

}  // namespace

// A display of sufficient size can still fail through its font factor: 1280 x 1024 at a factor of
// 2 leaves 640 units of width, under the 792 needed.
bool FrameScreenHoldsUi(uint32_t pixelWidth, uint32_t pixelHeight, float fontScale) {
    const ScreenUnits units = UnitsFor(pixelWidth, pixelHeight, fontScale);
    // (A hundredth of a unit for the rounding of the division.)
    return units.width > FRAME_UI_MIN_WIDTH - 0.01f && units.height > FRAME_UI_MIN_HEIGHT - 0.01f;
}

void FrameApplyScreenSize(uint32_t pixelWidth, uint32_t pixelHeight, float scale) {
    FrameRectGlobals& g = G();
    if (!(scale >= 1))
        scale = 1;
    // Set before the font scale is asked for, so that a scale depending on it is up to date.
    if (g.fonts.setDisplayScale)
        g.fonts.setDisplayScale(scale);
    const ScreenUnits units = UnitsFor(pixelWidth, pixelHeight, g.fonts.fontScale ? g.fonts.fontScale() : 1.0f);
    g.pixel = units.pixel;
    g.screenWidth = units.width;
    g.screenHeight = units.height;
    ++g.generation;
    // The message goes out only for a new pixel size, while units and rects are renewed on every
    // call, as the font scale may have changed alone. Handlers already read the new units.
    if (pixelWidth != g.pixelWidth || pixelHeight != g.pixelHeight) {
        g.pixelWidth = pixelWidth;
        g.pixelHeight = pixelHeight;
        g.displayScale = scale;
        FrameMsgBroadcast(FRAME_MSG_SCREEN_CHANGED, nullptr, nullptr);
    }
    // Every frame is placed anew, since all rects are in units that may now measure something
    // else.
    FrameResetGeometry();
}

float FrameGetUiScale() {
    return G().pixel;
}

void FrameGetPixelSize(uint32_t size[2]) {
    size[0] = G().pixelWidth;
    size[1] = G().pixelHeight;
}

// Pixels ----------------------------------------------------------------------

MathVec2 FrameRoundToPixels(MathVec2 point) {
    const float u = G().pixel;
    // To the nearest pixel: with 0.5 units per pixel, 10.3 becomes 10.5.
    return {std::round(point.x / u) * u, std::round(point.y / u) * u};
}

float FrameSnapToPixels(float length) {
    const float u = G().pixel;
    // Rounds up, but forgives a hundredth of a pixel. At 0.5 units per pixel 10.1 becomes 10.5,
    // while 10.002 stays at 10 instead of gaining a pixel from rounding noise.
    return std::ceil(length / u - 0.01f) * u;
}

MathRect FrameSnapRectToPixels(const MathRect& rect) {
    return {FrameSnapToPixels(rect.x0), FrameSnapToPixels(rect.y0), FrameSnapToPixels(rect.x1),
            FrameSnapToPixels(rect.y1)};
}

// A caller that keeps something derived from rects can compare this number with the one it noted,
// and renew it when they differ.
uint32_t FrameRectGeneration() {
    return G().generation;
}

// Starts go down and ends go up, so the result covers every pixel the rect touches: at one unit
// per pixel, 10.4 to 20.2 becomes 10 to 21. The hundredth keeps an edge at 9.995 on pixel 10.
MathRect FrameSnapRectOutwards(const MathRect& rect) {
    const float u = G().pixel;
    return {std::floor(rect.x0 / u + 0.01f) * u, std::floor(rect.y0 / u + 0.01f) * u,
            std::ceil(rect.x1 / u - 0.01f) * u, std::ceil(rect.y1 / u - 0.01f) * u};
}
