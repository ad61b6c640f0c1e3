// The scroll bar works along one axis coordinate u that grows from the
// start arrow towards the end arrow: x for a horizontal bar, the distance
// from the top edge for a vertical one (whose start arrow is at the top).
#include "Engine/Controls/CtlScroll.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Controls/Ctl.h"
#include "Engine/Controls/CtlDef.h"
#include "Engine/Controls/CtlInstance.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Used by OnMeasure for the thickness and for the arrow length when the metrics give none.
constexpr float kDefaultThickness = 12;
// Shortest thumb, unless half the track is shorter still; see CtlScrollThumbFor.
constexpr float kMinThumb = 32;
constexpr float kSmoothTime = 0.08f;
constexpr uint32_t kRepeatTimer = 0;

// State of a running glide, in scroll positions and positions per second. The values are floats so
// that fractions of a position carry over from tick to tick.
struct SmoothScroll {
    float time = kSmoothTime;
    float current = 0;
    float target = 0;
    float velocity = 0;
};

// Turns mouse, keys and glides into notices, and doesn't move m_pos for them itself. The position
// changes through the set messages, so whoever receives a notice has to answer with
// CTL_SCROLL_MSG_SET_POS for the bar to follow.
class CtlScrollObj : public CtlInstance {
public:
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        // Both styles are read once, here; a later change of these style bits has no effect on the
        // object.
        m_horizontal = hdr.styles & CTL_SCROLL_STYLE_HORIZONTAL;
        m_reversed = hdr.styles & CTL_SCROLL_STYLE_REVERSED;
    }

    int32_t OnPaint(const FrameMsgHdr& hdr, FramePaintRec* rec) {
        uint32_t color = 0;
        switch (rec->kind) {
        case CTL_SCROLL_PAINT_TRACK: color = 0xFFC8C8C8; break;
        case CTL_SCROLL_PAINT_THUMB: color = 0xFF808080; break;
        case CTL_SCROLL_PAINT_START_ARROW:
        case CTL_SCROLL_PAINT_END_ARROW: color = 0xFF606060; break;
        default: return FrameCallBase(hdr, rec, nullptr);
        }
        CtlAddSolid(hdr.frameId, {rec->rect[0], rec->rect[1], rec->rect[2], rec->rect[3]}, color, rec->layer,
                    static_cast<HGrModel*>(rec->extra));
        return 1;
    }

    int32_t OnRepaint(const FrameMsgHdr& hdr, FrameRepaintRec* rec) {
        const FrameId frameId = hdr.frameId;
        // Stored first, because AxisLength, ArrowLength and all the thumb geometry below work from
        // it. Mouse handling uses it too, so hits are tested against the size last drawn.
        m_drawn = {rec->clientRect[2] - rec->clientRect[0], rec->clientRect[3] - rec->clientRect[1]};
        const bool arrowsOnly = hdr.styles & CTL_SCROLL_STYLE_ARROWS_ONLY;
        const float len = AxisLength(), a = ArrowLength(frameId);
        // The thumb has a layer of its own, so moving it needs no redraw of track and arrows.
        if ((rec->layers & CtlLayerBit(CTL_LAYER_PICTURE)) && !arrowsOnly) {
            const float start = ThumbStart(a);
            Paint(frameId, CTL_SCROLL_PAINT_THUMB, start, start + Thumb(a).length, CTL_LAYER_PICTURE);
        }
        if (rec->layers & CtlLayerBit(CTL_LAYER_TRACK)) {
            // A bar 200 long with arrows of 12 has its track from 12 to 188.
            if (!arrowsOnly)
                Paint(frameId, CTL_SCROLL_PAINT_TRACK, a, len - a, CTL_LAYER_TRACK);
            Paint(frameId, CTL_SCROLL_PAINT_START_ARROW, 0, a, CTL_LAYER_TRACK);
            Paint(frameId, CTL_SCROLL_PAINT_END_ARROW, len - a, len, CTL_LAYER_TRACK);
        }
        if (!FrameIsValid(frameId))
            return 0;
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        m_laid = {rec->clientWidth, rec->clientHeight};
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        const CtlScrollMetrics m = Metrics(hdr.frameId);
        const float thickness = m.thickness > 0 ? m.thickness : kDefaultThickness;
        const float arrow = m.arrowLength > 0 ? m.arrowLength : kDefaultThickness;
        // Room for two arrows is the least length. Without metrics, a horizontal bar offered 300
        // asks for 300 x 12, or 24 x 12 in the arrows-only style.
        float along = 2 * arrow;
        const float offered = m_horizontal ? rec->availableWidth : rec->availableHeight;
        if (!(hdr.styles & CTL_SCROLL_STYLE_ARROWS_ONLY))
            along = std::max(along, offered);
        rec->desired[0] = m_horizontal ? along : thickness;
        rec->desired[1] = m_horizontal ? thickness : along;
        return 1;
    }

    int32_t OnMouseDown(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        // Reacts to a left press with no other button held.
        if (rec->button == BUTTON_LEFT && rec->buttonState == (1u << BUTTON_LEFT)) {
            const FrameId frameId = hdr.frameId;
            // A press ends a running glide, which would otherwise go on sending positions against
            // the user's drag.
            StopSmooth(frameId);
            m_drag = AxisOf(rec->x, rec->y);
            float grab = 0;
            m_element = HitTest(frameId, m_drag, &grab);
            // The distance from the thumb's start to the pointer is kept, so that the thumb
            // doesn't jump under the pointer when the drag begins.
            if (m_element == CTL_SCROLL_THUMB)
                m_grab = grab;
            FrameInvalidate(frameId);
            // Relies on the order of the element values: this span may hold just the two arrows
            // and the two page areas, as Repeat ends in FATAL for anything else.
            if (m_element >= CTL_SCROLL_END_ARROW && m_element <= CTL_SCROLL_PAGE_START) {
                // The first step comes at once, the next after 0.5 s, and OnTimer then repeats
                // every 0.1 s. The notice may destroy the frame, hence the check before the timer
                // is set.
                Repeat(frameId);
                if (!FrameIsValid(frameId))
                    return 1;
                FrameSetTimer(frameId, kRepeatTimer, 0.5f);
            }
        }
        return FrameCallBase(hdr, rec, out);
    }

    int32_t OnMouseMove(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        if (rec->buttonState & (1u << BUTTON_LEFT)) {
            const FrameId frameId = hdr.frameId;
            if (m_element == CTL_SCROLL_THUMB) {
                // The position is worked out before and after m_drag moves, so a notice goes out
                // just when the pointer has crossed into another position. The thumb itself
                // follows the pointer pixel by pixel and is redrawn either way.
                const int32_t before = DragPosition(frameId);
                m_drag = AxisOf(rec->x, rec->y);
                const int32_t after = DragPosition(frameId);
                FrameInvalidateLayers(frameId, CtlLayerBit(CTL_LAYER_PICTURE));
                if (after != before) {
                    FrameNotify(frameId, CTL_SCROLL_NOTIFY_POSITION, uintptr_t(intptr_t(after)), nullptr);
                    if (!FrameIsValid(frameId))
                        return 1;
                }
            } else {
                // Kept up to date so that Repeat can tell whether the pointer is still on the
                // pressed element.
                m_drag = AxisOf(rec->x, rec->y);
            }
        }
        return FrameCallBase(hdr, rec, out);
    }

    int32_t OnMouseUp(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        if (rec->button == BUTTON_LEFT) {
            // With no element pressed, ThumbStart goes back to m_pos, so a dragged thumb settles
            // on the place of the actual position.
            m_element = CTL_SCROLL_NONE;
            FrameInvalidate(hdr.frameId);
            FrameKillTimer(hdr.frameId, kRepeatTimer);
        }
        return FrameCallBase(hdr, rec, out);
    }

    int32_t OnTimer(const FrameMsgHdr& hdr, FrameTimerRec* rec) {
        if (rec->id == kRepeatTimer && m_element != CTL_SCROLL_NONE) {
            const FrameId frameId = hdr.frameId;
            // When the pointer has left the element Repeat does nothing, but the timer is still
            // set again, so the steps resume once it returns.
            Repeat(frameId);
            if (!FrameIsValid(frameId))
                return 1;
            // Tested again because the notice sent by Repeat may have led to a release of the
            // button.
            if (m_element != CTL_SCROLL_NONE)
                FrameSetTimer(frameId, kRepeatTimer, 0.1f);
        }
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnKeyDown(const FrameMsgHdr& hdr, FrameKeyCodeRec* rec, void* out) {
        uint32_t notice = 0;
        switch (rec->key) {
        case KEY_PAGE_DOWN: notice = CTL_SCROLL_NOTIFY_PAGE_FORWARD; break;
        case KEY_PAGE_UP: notice = CTL_SCROLL_NOTIFY_PAGE_BACK; break;
        case KEY_DOWN:
        case KEY_RIGHT: notice = CTL_SCROLL_NOTIFY_STEP_FORWARD; break;
        case KEY_LEFT:
        case KEY_UP: notice = CTL_SCROLL_NOTIFY_STEP_BACK; break;
        default: break;
        }
        // 0 stands for a key that doesn't scroll. Scrolling keys are passed to the base as well.
        if (notice) {
            const FrameId frameId = hdr.frameId;
            FrameNotify(frameId, Swapped(notice), 0, nullptr);
            if (!FrameIsValid(frameId))
                return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }

    int32_t OnTick(const FrameMsgHdr& hdr, FrameTickRec* rec) {
        const FrameId frameId = hdr.frameId;
        // A finished glide leaves the tick registered; the first tick after it arrives here and
        // removes the registration.
        if (!m_smooth) {
            FrameUnregisterMsg(frameId, FRAME_MSG_TICK);
            return FrameCallBase(hdr, rec, nullptr);
        }
        SmoothScroll& s = *m_smooth;
        const float t = rec->smoothed;
        // One step of a critically damped spring, which nears the target without swinging past it.
        // k approximates exp(-x) and stays between 0 and 1 for long ticks too. With time 0.08, w
        // is 25; a tick of 0.04 s gives x = 1 and k = 0.375, and a glide at rest on 0 with target
        // 100 moves to 25 with a velocity of 937.5.
        const float w = 2 / s.time, x = w * t;
        const float k = 1 / (1 + x + x * x / 2 + x * x * x / 6);
        const float c = s.current - s.target;
        const float u = (s.velocity + w * c) * t;
        s.velocity = (s.velocity - w * u) * k;
        s.current = s.target + (c + u) * k;
        const int32_t now = int32_t(std::lround(s.current));
        // The glide ends once it rounds to the target, so the last notice carries the target
        // position itself.
        const bool done = now == int32_t(std::lround(s.target));
        // Frees what s refers to, so s must not be used from here on; now and done were worked out
        // before. Dropping it ahead of the notice also lets a handler start a new glide.
        if (done)
            m_smooth.reset();
        FrameNotify(frameId, CTL_SCROLL_NOTIFY_POSITION, uintptr_t(intptr_t(now)), nullptr);
        if (!FrameIsValid(frameId))
            return 1;
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        const FrameId frameId = hdr.frameId;
        switch (hdr.msgId) {
        case CTL_SCROLL_MSG_GET_METRICS:
            return 0;  // the plain look has no metrics of its own
        case CTL_SCROLL_MSG_GET_ELEMENT:
            ASSERTMSG(out, "element");
            *static_cast<uint32_t*>(out) = m_element;
            return 1;
        case CTL_SCROLL_MSG_GET_PAGE:
            ASSERTMSG(out, "size");
            *static_cast<uint32_t*>(out) = m_page;
            return 1;
        case CTL_SCROLL_MSG_GET_POS:
            ASSERTMSG(out, "pos");
            *static_cast<int32_t*>(out) = m_pos;
            return 1;
        case CTL_SCROLL_MSG_GET_RANGE:
            ASSERTMSG(out, "range");
            *static_cast<CtlScrollRange*>(out) = {m_min, m_max};
            return 1;
        case CTL_SCROLL_MSG_SCROLL_SMOOTH:
            Smooth(frameId, int32_t(intptr_t(data)));
            return 1;
        case CTL_SCROLL_MSG_ENSURE_VISIBLE:
            EnsureVisible(frameId, *static_cast<const CtlScrollRange*>(data));
            return 1;
        // A page of 0 is raised to 1. A larger page lowers the highest position, so m_pos is
        // clamped anew.
        case CTL_SCROLL_MSG_SET_PAGE: {
            const uint32_t page = uint32_t(uintptr_t(data));
            m_page = page ? page : 1;
            m_pos = Clamp(m_pos);
            FrameInvalidateLayers(frameId, CtlLayerBit(CTL_LAYER_PICTURE));
            return 1;
        }
        // Sends no notice, so a receiver can answer a position notice with this message without
        // starting a loop.
        case CTL_SCROLL_MSG_SET_POS:
            m_pos = Clamp(int32_t(intptr_t(data)));
            FrameInvalidateLayers(frameId, CtlLayerBit(CTL_LAYER_PICTURE));
            return 1;
        case CTL_SCROLL_MSG_SET_RANGE: {
            const CtlScrollRange* range = static_cast<const CtlScrollRange*>(data);
            // Both ends belong to the range: 0 to 99 holds 100 positions.
            ASSERTMSG(range->max >= range->min, "range.max >= range.min");
            m_min = range->min;
            m_max = range->max;
            m_pos = Clamp(m_pos);
            FrameInvalidateLayers(frameId, CtlLayerBit(CTL_LAYER_PICTURE));
            return 1;
        }
        default:
            break;
        }
        return FrameCallBase(hdr, data, out);
    }

private:
    // In 64 bits, since the full int32_t range holds 2^32 positions.
    int64_t Count() const { return int64_t(m_max) - m_min + 1; }
    // The highest position: the page ends at the range's end.
    int32_t Highest() const {
        // Range 0 to 99 with page 10 gives 90. A page longer than the range gives m_min.
        return int32_t(std::max<int64_t>(m_min, int64_t(m_max) - int64_t(m_page) + 1));
    }
    // Takes 64 bits so that callers can add an offset to a position without overflow. If the page
    // covers the whole range, m_min is the one position left.
    int32_t Clamp(int64_t pos) const {
        if (int64_t(m_page) >= Count())
            return m_min;
        return int32_t(std::clamp<int64_t>(pos, m_min, Highest()));
    }
    // On a reversed bar the start arrow leads to higher positions, so forward and back change
    // places. Other notices pass through.
    uint32_t Swapped(uint32_t notice) const {
        if (!m_reversed)
            return notice;
        switch (notice) {
        case CTL_SCROLL_NOTIFY_STEP_FORWARD: return CTL_SCROLL_NOTIFY_STEP_BACK;
        case CTL_SCROLL_NOTIFY_STEP_BACK: return CTL_SCROLL_NOTIFY_STEP_FORWARD;
        case CTL_SCROLL_NOTIFY_PAGE_FORWARD: return CTL_SCROLL_NOTIFY_PAGE_BACK;
        case CTL_SCROLL_NOTIFY_PAGE_BACK: return CTL_SCROLL_NOTIFY_PAGE_FORWARD;
        default: return notice;
        }
    }

    // Asks the bar's own frame, so a skin can answer with its sizes. The record starts zeroed, and
    // callers take 0 as "use the default".
    CtlScrollMetrics Metrics(FrameId frameId) const {
        CtlScrollMetrics m = {};
        FrameSend(frameId, CTL_SCROLL_MSG_GET_METRICS, nullptr, &m);
        return m;
    }
    float AxisLength() const { return m_horizontal ? m_drawn.x : m_drawn.y; }
    float Across() const { return m_horizontal ? m_drawn.y : m_drawn.x; }
    float ArrowLength(FrameId frameId) const {
        const CtlScrollMetrics m = Metrics(frameId);
        // Without a metric the arrows are square. The cap at half the length keeps them from
        // overlapping: a bar 10 long and 12 thick gets two arrows of 5.
        const float arrow = m.arrowLength > 0 ? m.arrowLength : Across();
        return std::min(arrow, AxisLength() / 2);
    }
    // Frame y grows upwards, so the vertical case is turned over: in a bar 200 high, y = 190 gives
    // u = 10.
    float AxisOf(float x, float y) const { return m_horizontal ? x : m_drawn.y - y; }
    // The reverse of AxisOf for a span across the whole bar. In a vertical bar 200 high, u from 0
    // to 12 is y from 188 to 200.
    MathRect RectOf(float u0, float u1) const {
        if (m_horizontal)
            return {u0, 0, u1, m_drawn.y};
        return {0, m_drawn.y - u1, m_drawn.x, m_drawn.y - u0};
    }
    void Paint(FrameId frameId, uint32_t mode, float u0, float u1, uint32_t layer) {
        // Validity is tested first, because the paint of an earlier piece may have destroyed the
        // frame and this object's sizes may then not be read. Empty pieces are skipped.
        if (!FrameIsValid(frameId) || !(u0 < u1) || !(Across() > 0))
            return;
        const MathRect r = RectOf(u0, u1);
        const float rect[4] = {r.x0, r.y0, r.x1, r.y1};
        FramePaint(frameId, mode, 0, rect, layer, nullptr);
    }

    CtlScrollThumb Thumb(float arrow) const {
        // The count is capped because 2^32 would become 0 in 32 bits.
        return CtlScrollThumbFor(AxisLength() - 2 * arrow, uint32_t(std::min<int64_t>(Count(), UINT32_MAX)), m_page);
    }
    // Where the thumb begins on the axis. During a drag it follows the pointer, held inside the
    // track; otherwise it comes from m_pos, counted from the highest position on a reversed bar.
    float ThumbStart(float arrow) const {
        const CtlScrollThumb thumb = Thumb(arrow);
        const float trackEnd = AxisLength() - arrow;
        if (m_element == CTL_SCROLL_THUMB)
            return std::clamp(m_drag - m_grab, arrow, std::max(arrow, trackEnd - thumb.length));
        const int64_t steps = m_reversed ? int64_t(Highest()) - m_pos : int64_t(m_pos) - m_min;
        return arrow + thumb.pixelsPerStep * float(steps);
    }
    // Turns the dragged thumb's place back into a position. With arrows of 12 and 1.6 pixels per
    // step, a thumb starting at 60 is (60 - 12) / 1.6 = 30 steps along; for positions 0 to 90 that
    // is 30, or 60 on a reversed bar. A thumb that fills the track has 0 pixels per step and gives
    // 0 steps.
    int32_t DragPosition(FrameId frameId) const {
        const float a = ArrowLength(frameId);
        const CtlScrollThumb thumb = Thumb(a);
        const float edge = ThumbStart(a);
        const int64_t steps = thumb.pixelsPerStep > 0 ? std::lround((edge - a) / thumb.pixelsPerStep) : 0;
        return Clamp(m_reversed ? int64_t(Highest()) - steps : int64_t(m_min) + steps);
    }
    // Tests from the outside inwards: arrows, page areas, then the thumb. The grab distance is
    // written for the thumb alone, so callers must preset it.
    uint32_t HitTest(FrameId frameId, float u, float* grab) const {
        const float len = AxisLength();
        if (u < 0 || u > len)
            return CTL_SCROLL_NONE;
        const float a = ArrowLength(frameId);
        if (u < a)
            return CTL_SCROLL_START_ARROW;
        if (u > len - a)
            return CTL_SCROLL_END_ARROW;
        const float start = ThumbStart(a), end = start + Thumb(a).length;
        if (u < start)
            return CTL_SCROLL_PAGE_START;
        if (u > end)
            return CTL_SCROLL_PAGE_END;
        *grab = std::fabs(start - u);
        return CTL_SCROLL_THUMB;
    }

    void Repeat(FrameId frameId) {
        float grab = 0;
        // Repeats while the pointer is on the element first pressed. Paging therefore stops by
        // itself when the thumb arrives under the pointer.
        if (HitTest(frameId, m_drag, &grab) != m_element)
            return;
        uint32_t notice = 0;
        switch (m_element) {
        case CTL_SCROLL_END_ARROW: notice = CTL_SCROLL_NOTIFY_STEP_FORWARD; break;
        case CTL_SCROLL_START_ARROW: notice = CTL_SCROLL_NOTIFY_STEP_BACK; break;
        case CTL_SCROLL_PAGE_END: notice = CTL_SCROLL_NOTIFY_PAGE_FORWARD; break;
        case CTL_SCROLL_PAGE_START: notice = CTL_SCROLL_NOTIFY_PAGE_BACK; break;
        default: FATAL("No valid case for switch variable 'm_element'");
        }
        FrameNotify(frameId, Swapped(notice), 0, nullptr);
    }

    // Ends the glide where it is; m_pos keeps the last position that was set.
    void StopSmooth(FrameId frameId) {
        if (m_smooth) {
            m_smooth.reset();
            FrameUnregisterMsg(frameId, FRAME_MSG_TICK);
        }
    }
    void Smooth(FrameId frameId, int32_t amount) {
        if (!m_smooth) {
            m_smooth = std::make_unique<SmoothScroll>();
            m_smooth->current = float(m_pos);
            // A new glide aims from the current position. While one runs, further amounts are
            // added to its target instead, so two calls of 3 from position 10 end at 16.
            m_smooth->target = float(Clamp(int64_t(m_pos) + amount));
        } else {
            // If the position was set to something else than the glide last reached, the glide
            // goes on from there. Otherwise the fraction in current is kept, for even motion.
            if (std::lround(m_smooth->current) != m_pos)
                m_smooth->current = float(m_pos);
            m_smooth->target = float(Clamp(std::llround(double(m_smooth->target) + amount)));
        }
        FrameRegisterMsg(frameId, FRAME_MSG_TICK);
    }

    // Asks for the smallest move that shows the range, by notice alone. Here r.max is the end just
    // past the wanted part, unlike the inclusive maximum of the bar's range.
    void EnsureVisible(FrameId frameId, const CtlScrollRange& r) {
        ASSERTMSG(r.max >= r.min, "range.max >= range.min");
        const bool before = r.min < m_pos;
        const bool after = int64_t(r.max) > int64_t(m_pos) + m_page;
        // Equal means that the range is already in view or sticks out on both sides; neither calls
        // for a move.
        if (before == after)
            return;
        const bool fits = int64_t(m_page) >= int64_t(r.max) - r.min;
        int64_t pos = r.min;
        // At position 10 with page 10, 25 to 30 fits and lies after, so its end is aligned and
        // gives 20; 5 to 8 lies before and gives 5. A range too long for the page is aligned at
        // the edge nearer to the present view: 15 to 40 gives 15.
        if (before != fits)
            pos = int64_t(r.max) - m_page;
        FrameNotify(frameId, CTL_SCROLL_NOTIFY_POSITION, uintptr_t(intptr_t(Clamp(pos))), nullptr);
    }

    // The element held by the left button, CTL_SCROLL_NONE when none is.
    uint32_t m_element = CTL_SCROLL_NONE;
    MathVec2 m_drawn = {0, 0};
    MathVec2 m_laid = {0, 0};
    // The pointer's axis coordinate at the last press or drag.
    float m_drag = 0;
    uint32_t m_page = 1;
    // m_pos is kept between m_min and Highest() by Clamp in each message that changes one of them
    // or the page.
    int32_t m_pos = 0, m_min = 0, m_max = 0;
    bool m_horizontal = false, m_reversed = false;
    // Set while a glide is running.
    std::unique_ptr<SmoothScroll> m_smooth;
    float m_grab = 0;
};

}  // namespace

CtlScrollThumb CtlScrollThumbFor(float trackLength, uint32_t count, uint32_t page) {
    const float track = std::max(trackLength, 0.0f);
    // The whole range is in view: the thumb fills the track and can't move. This also keeps the
    // division by count - page below away from zero.
    if (page >= count)
        return {track, 0};
    float length = track * float(page) / float(count);
    // Track 176 with 10 of 100 in view would give 17.6, so the thumb becomes 32; a track of 40
    // would give a thumb of 20.
    if (length < kMinThumb)
        length = std::min(track / 2, kMinThumb);
    // The room left beside the thumb is shared among the steps: (176 - 32) / 90 = 1.6 pixels each,
    // which puts the last position exactly at the track's end.
    return {length, (track - length) / float(count - page)};
}

int32_t CtlScrollProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlClassProc<CtlScrollObj, CtlDefProc>(hdr, data, out);
}

CtlScrollRange CtlScrollGetRange(FrameId frameId) {
    ASSERTMSG(frameId, "frameId");
    CtlScrollRange range = {};
    FrameSend(frameId, CTL_SCROLL_MSG_GET_RANGE, nullptr, &range);
    return range;
}

int32_t CtlScrollGetPos(FrameId frameId) {
    ASSERTMSG(frameId, "frameId");
    int32_t pos = 0;
    FrameSend(frameId, CTL_SCROLL_MSG_GET_POS, nullptr, &pos);
    return pos;
}

uint32_t CtlScrollGetPage(FrameId frameId) {
    ASSERTMSG(frameId, "frameId");
    uint32_t page = 0;
    FrameSend(frameId, CTL_SCROLL_MSG_GET_PAGE, nullptr, &page);
    return page;
}

uint32_t CtlScrollGetElement(FrameId frameId) {
    ASSERTMSG(frameId, "frameId");
    uint32_t element = 0;
    FrameSend(frameId, CTL_SCROLL_MSG_GET_ELEMENT, nullptr, &element);
    return element;
}

void CtlScrollSetRange(FrameId frameId, int32_t min, int32_t max) {
    ASSERTMSG(frameId, "frameId");
    CtlScrollRange range = {min, max};
    // The record lives on this stack frame; the handler copies both values before the send
    // returns.
    FrameSend(frameId, CTL_SCROLL_MSG_SET_RANGE, &range, nullptr);
}

void CtlScrollSetPage(FrameId frameId, uint32_t page) {
    ASSERTMSG(frameId, "frameId");
    FrameSend(frameId, CTL_SCROLL_MSG_SET_PAGE, reinterpret_cast<void*>(uintptr_t(page)), nullptr);
}

void CtlScrollSetPos(FrameId frameId, int32_t pos) {
    ASSERTMSG(frameId, "frameId");
    // Cast through intptr_t so that a negative position keeps its sign; the handler casts back the
    // same way.
    FrameSend(frameId, CTL_SCROLL_MSG_SET_POS, reinterpret_cast<void*>(intptr_t(pos)), nullptr);
}

void CtlScrollSmooth(FrameId frameId, int32_t amount) {
    ASSERTMSG(frameId, "frameId");
    FrameSend(frameId, CTL_SCROLL_MSG_SCROLL_SMOOTH, reinterpret_cast<void*>(intptr_t(amount)), nullptr);
}

void CtlScrollEnsureVisible(FrameId frameId, int32_t min, int32_t max) {
    ASSERTMSG(frameId, "frameId");
    CtlScrollRange range = {min, max};
    FrameSend(frameId, CTL_SCROLL_MSG_ENSURE_VISIBLE, &range, nullptr);
}

bool CtlScrollCanScroll(FrameId frameId) {
    const CtlScrollRange range = CtlScrollGetRange(frameId);
    // Range 0 to 99 can scroll with a page of 99 but not with 100. In 64 bits, so the widest range
    // doesn't overflow.
    return int64_t(CtlScrollGetPage(frameId)) < int64_t(range.max) - range.min + 1;
}
