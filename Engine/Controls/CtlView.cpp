/*
 * Shows one content frame inside a page frame and moves it by the page's scroll offset, taken from
 * the bars' positions. CtlViewObj handles the messages, and the functions at the end wrap them for
 * callers. A layout measures the content, creates or destroys bars, sizes page and content, then
 * applies the offset. Positions live in the bars, while the object keeps the step, the wheel
 * remainder and the last content size. Rectangles grow upward, but vertical positions count down
 * from the content's top.
 */
#include "Engine/Controls/CtlView.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Controls/Ctl.h"
#include "Engine/Controls/CtlDef.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlScroll.h"
#include "Engine/Controls/CtlWheel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr float kBarGap = 4;

CtlViewScrollData ScrollData(FrameId bar) {
    if (!bar)
        return {0, 0, 0, 0};
    const CtlScrollRange range = CtlScrollGetRange(bar);
    return {CtlScrollGetPage(bar), range.min, range.max, CtlScrollGetPos(bar)};
}

class CtlViewObj : public CtlInstance {
public:
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t createParam) {
        const FrameId frameId = hdr.frameId;
        ASSERTMSG(!((hdr.styles & CTL_VIEW_STYLE_SCROLL_ON_LEFT) && (hdr.styles & CTL_VIEW_STYLE_SCROLL_ON_RIGHT)),
                  "!(SCROLL_ON_LEFT && SCROLL_ON_RIGHT)");
        ASSERTMSG(!((hdr.styles & CTL_VIEW_STYLE_SCROLL_ON_BOTTOM) && (hdr.styles & CTL_VIEW_STYLE_SCROLL_ON_TOP)),
                  "!(SCROLL_ON_BOTTOM && SCROLL_ON_TOP)");
        const FrameId page = FrameCreate(frameId, 0x300, CTL_VIEW_CODE_PAGE, CtlViewPageProc, 0, nullptr);
        FrameSetMouseFlags(page, 0, 0xFFFFFFFF);
        FrameSetScrollOffset(page, {0, 0});
        // Content can be given at creation through a CtlViewCreateRec; with 0 the view starts
        // empty and Layout returns early until CREATE_CONTENT is sent.
        if (createParam) {
            const CtlViewCreateRec* rec = reinterpret_cast<const CtlViewCreateRec*>(createParam);
            FrameCreate(page, rec->styles | 0x300, 0, rec->proc, rec->createParam, nullptr);
        }
    }

    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        Layout(hdr, rec->clientWidth, rec->clientHeight);
        // Layout may notify the parent of a new content size, and that handler can destroy this
        // view, so the frame is checked before the base runs.
        if (!FrameIsValid(hdr.frameId))
            return 1;
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        if (const FrameId content = Content(hdr.frameId)) {
            // The view asks for no more than it is offered: content of 80 by 300 measured in 100
            // by 200 gives 80 by 200, and the rest is reached by scrolling.
            const MathVec2 size = FrameMeasure(content, {rec->availableWidth, rec->availableHeight});
            rec->desired[0] = std::min(size.x, rec->availableWidth);
            rec->desired[1] = std::min(size.y, rec->availableHeight);
        }
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        const FrameId frameId = hdr.frameId;
        if (rec->childCode == CTL_VIEW_CODE_BAR_H || rec->childCode == CTL_VIEW_CODE_BAR_V) {
            const FrameId bar = rec->childFrameId;
            const int32_t page = int32_t(CtlScrollGetPage(bar));
            switch (rec->notifyId) {
            case CTL_SCROLL_NOTIFY_STEP_FORWARD: CtlScrollSmooth(bar, m_step); break;
            case CTL_SCROLL_NOTIFY_STEP_BACK: CtlScrollSmooth(bar, -m_step); break;
            // A page scroll keeps one step of the old page in sight: with a page of 100 and a step
            // of 32 it moves 68.
            case CTL_SCROLL_NOTIFY_PAGE_FORWARD: CtlScrollSmooth(bar, page - m_step); break;
            case CTL_SCROLL_NOTIFY_PAGE_BACK: CtlScrollSmooth(bar, m_step - page); break;
            case CTL_SCROLL_NOTIFY_POSITION:
                CtlScrollSetPos(bar, int32_t(intptr_t(rec->param)));
                ApplyOffset(frameId);
                break;
            default: break;
            }
            return 1;
        }
        // Second half of the content's notification path: CtlViewPageProc has re-sent it from the
        // page, and the view sends it once more under its own frame id, so the parent sees the
        // view as the sender.
        if (rec->childCode == CTL_VIEW_CODE_PAGE && rec->notifyId >= FRAME_NOTIFY_EX)
            return FrameNotify(frameId, rec->notifyId, rec->param, rec->out);
        return FrameCallBase(hdr, rec, out);
    }

    int32_t OnFocus(const FrameMsgHdr& hdr, uintptr_t focused) {
        if (const FrameId content = Content(hdr.frameId))
            FrameSendSys(content, FRAME_MSG_FOCUS, reinterpret_cast<void*>(focused), nullptr);
        return FrameCallBase(hdr, reinterpret_cast<void*>(focused), nullptr);
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        const FrameId frameId = hdr.frameId;
        switch (hdr.msgId) {
        case FRAME_MSG_WHEEL: {
            const FrameMouseRec* rec = static_cast<const FrameMouseRec*>(data);
            float delta = 0;
            static_assert(sizeof(delta) == sizeof(rec->button));
            // The wheel delta is a float stored in the bits of the button field, so it is copied
            // bytewise; a numeric conversion would give another value.
            std::memcpy(&delta, &rec->button, sizeof(delta));
            // Add returns 0 until a whole notch has gathered, and the remainder stays in m_wheel
            // for the next message.
            const float notches = m_wheel.Add(delta);
            if (notches != 0) {
                // The vertical bar has priority; the wheel drives the horizontal one only when no
                // vertical bar exists.
                const FrameId bar = Bar(frameId, true) ? Bar(frameId, true) : Bar(frameId, false);
                if (bar)
                    CtlScrollSmooth(bar, notches > 0 ? -m_step : m_step);
            }
            return 1;
        }
        case CTL_VIEW_MSG_GET_HEADER:
            ASSERTMSG(out, "headerId");
            *static_cast<FrameId*>(out) = FrameGetChild(frameId, CTL_VIEW_CODE_HEADER);
            return 1;
        case CTL_VIEW_MSG_GET_SCROLL_DATA_H:
            ASSERTMSG(out, "scrollData");
            *static_cast<CtlViewScrollData*>(out) = ScrollData(Bar(frameId, false));
            return 1;
        // The default answer names no skin and leaves out untouched, so EnsureBar keeps its null
        // and does not subclass the bar.
        case CTL_VIEW_MSG_GET_BAR_SKIN:
            return 0;
        case CTL_VIEW_MSG_GET_CONTENT:
            ASSERTMSG(out, "pageId");
            *static_cast<FrameId*>(out) = Content(frameId);
            return 1;
        case CTL_VIEW_MSG_GET_SCROLL_DATA_V:
            ASSERTMSG(out, "scrollData");
            *static_cast<CtlViewScrollData*>(out) = ScrollData(Bar(frameId, true));
            return 1;
        case CTL_VIEW_MSG_SHOW_BARS:
            m_barsShown = data != nullptr;
            FrameQueueLayout(frameId);
            return 1;
        case CTL_VIEW_MSG_ENSURE_VISIBLE: {
            const MathRect& r = *static_cast<const MathRect*>(data);
            ASSERTMSG(MathRectIsValid(r), "MathRectIsValid(data)");
            if (const FrameId bar = Bar(frameId, false))
                CtlScrollEnsureVisible(bar, int32_t(std::floor(r.x0)), int32_t(std::ceil(r.x1)));
            if (const FrameId bar = Bar(frameId, true)) {
                // Rectangles grow upward and bar positions downward, so y is turned over at the
                // content height: with max 300, y from 200 to 220 becomes positions 80 to 100.
                // Floor and ceil widen the span to whole units, so no edge is cut off.
                const int32_t max = CtlScrollGetRange(bar).max;
                CtlScrollEnsureVisible(bar, max - int32_t(std::ceil(r.y1)), max - int32_t(std::floor(r.y0)));
            }
            return 1;
        }
        case CTL_VIEW_MSG_CREATE_HEADER: {
            const CtlViewCreateRec* rec = static_cast<const CtlViewCreateRec*>(data);
            // The header has a fixed child code, so the old one goes first; otherwise two children
            // would share it.
            if (const FrameId old = FrameGetChild(frameId, CTL_VIEW_CODE_HEADER))
                FrameDestroy(old);
            const FrameId header = FrameCreate(frameId, rec->styles | 0x300, CTL_VIEW_CODE_HEADER, rec->proc,
                                               rec->createParam, nullptr);
            FrameQueueLayout(frameId);
            return int32_t(header);
        }
        case CTL_VIEW_MSG_SET_SCROLL_POS_H:
        case CTL_VIEW_MSG_SET_SCROLL_POS_V: {
            const FrameId bar = Bar(frameId, hdr.msgId == CTL_VIEW_MSG_SET_SCROLL_POS_V);
            const int32_t pos = int32_t(intptr_t(data));
            if (bar && CtlScrollGetPos(bar) != pos) {
                CtlScrollSetPos(bar, pos);
                ApplyOffset(frameId);
            }
            return 1;
        }
        case CTL_VIEW_MSG_SET_STEP:
            m_step = int32_t(intptr_t(data));
            return 1;
        case CTL_VIEW_MSG_CREATE_CONTENT: {
            const CtlViewCreateRec* rec = static_cast<const CtlViewCreateRec*>(data);
            const FrameId page = FrameGetChild(frameId, CTL_VIEW_CODE_PAGE);
            // The view holds one content at a time. m_contentSize still describes the old one, so
            // the next layout reports RESIZED only if the new content measures differently.
            FrameDestroyChildren(page);
            const FrameId content = FrameCreate(page, rec->styles | 0x300, 0, rec->proc, rec->createParam, nullptr);
            FrameQueueLayout(frameId);
            return int32_t(content);
        }
        case CTL_VIEW_MSG_SHOW_HEADER: {
            const FrameId header = FrameGetChild(frameId, CTL_VIEW_CODE_HEADER);
            ASSERTMSG(header, "headerId");
            FrameShow(header, data != nullptr);
            FrameQueueLayout(frameId);
            return 1;
        }
        default:
            break;
        }
        // The view's own messages were answered above, so what is left from FRAME_MSG_EX up
        // belongs to the content; with no content it yields 0. Lower messages go to the base.
        if (hdr.msgId >= FRAME_MSG_EX) {
            if (const FrameId content = Content(frameId))
                return FrameSend(content, hdr.msgId, data, out);
            return 0;
        }
        return FrameCallBase(hdr, data, out);
    }

private:
    static FrameId Content(FrameId frameId) {
        const FrameId page = FrameGetChild(frameId, CTL_VIEW_CODE_PAGE);
        return page ? FrameGetChild(page, 0) : 0;
    }
    static FrameId Bar(FrameId frameId, bool vertical) {
        return FrameGetChild(frameId, vertical ? CTL_VIEW_CODE_BAR_V : CTL_VIEW_CODE_BAR_H);
    }

    // Turns bar positions into the page's offset. Moving right through the content shifts it left,
    // hence -x; moving down shifts it up, which is positive y. An axis without a bar gets 0, so
    // content returns to its place once its bar is gone.
    void ApplyOffset(FrameId frameId) {
        const FrameId page = FrameGetChild(frameId, CTL_VIEW_CODE_PAGE);
        const FrameId h = Bar(frameId, false), v = Bar(frameId, true);
        const float x = h ? float(CtlScrollGetPos(h)) : 0, y = v ? float(CtlScrollGetPos(v)) : 0;
        FrameSetScrollOffset(page, {-x, y});
    }

    // Finds or creates the bar of one axis. The skin is asked for through FrameSend, so a subclass
    // of the view can answer, and only when the bar is created; visibility is set again on each
    // call.
    FrameId EnsureBar(const FrameMsgHdr& hdr, bool vertical) {
        FrameId bar = Bar(hdr.frameId, vertical);
        if (!bar) {
            bar = FrameCreate(hdr.frameId, vertical ? 0x100u : 0x2100u, vertical ? CTL_VIEW_CODE_BAR_V : CTL_VIEW_CODE_BAR_H,
                              CtlScrollProc, 0, nullptr);
            FrameProc skin = nullptr;
            FrameSend(hdr.frameId, CTL_VIEW_MSG_GET_BAR_SKIN, nullptr, &skin);
            if (skin)
                FrameSubclass(bar, skin, 0);
        }
        FrameShow(bar, m_barsShown);
        return bar;
    }

    // Sizes everything inside the view. Room is handed out in the order vertical bar, horizontal
    // bar, header, page, each taking its strip from m before the next is placed. A first measure
    // without bars decides which bars are needed, and a second one follows if the page turned out
    // another size.
    void Layout(const FrameMsgHdr& hdr, float W, float H) {
        const FrameId frameId = hdr.frameId;
        const FrameId content = Content(frameId);
        if (!content)
            return;
        // Old size and bar data are captured first, since bars can be destroyed or given new
        // ranges below and the resize notification needs both states.
        const MathVec2 oldSize = m_contentSize;
        const CtlViewScrollData oldH = ScrollData(Bar(frameId, false)), oldV = ScrollData(Bar(frameId, true));
        const FrameId header = FrameGetChild(frameId, CTL_VIEW_CODE_HEADER);
        const bool headerShown = header && FrameIsShown(header);
        const uint32_t styles = hdr.styles;
        const bool allowV = styles & (CTL_VIEW_STYLE_SCROLL_ON_LEFT | CTL_VIEW_STYLE_SCROLL_ON_RIGHT);
        const bool allowH = styles & (CTL_VIEW_STYLE_SCROLL_ON_BOTTOM | CTL_VIEW_STYLE_SCROLL_ON_TOP);
        const bool always = styles & CTL_VIEW_STYLE_SCROLL_ALWAYS;

        MathRect m = {0, 0, W, H};
        if (headerShown) {
            MathVec2 occupied = {0, 0};
            FrameMarginsMeasure(header, FRAME_MARGIN_Y1 | FRAME_MARGIN_FILL_WIDTH | FRAME_MARGIN_CONSUME_HEIGHT, &m,
                                &occupied, nullptr);
        }
        MathVec2 page = {m.x1 - m.x0, m.y1 - m.y0};
        // An axis that may scroll is measured with 0 instead of the page's extent, so the content
        // can report more than fits.
        MathVec2 size = FrameMeasure(content, {allowH ? 0 : page.x, allowV ? 0 : page.y});

        // The first pass only estimated the header's strip; placement starts over from the whole
        // client area.
        m = {0, 0, W, H};
        // The 0.1 margin keeps tiny differences from raising a bar: in a page of 100, content of
        // 100.05 gets none and 100.2 gets one.
        const bool wantV = allowV && (always || size.y > page.y + 0.1f);
        const bool wantH = allowH && (always || size.x > page.x + 0.1f);
        if (wantV) {
            // The bar takes its strip and the gap even while hidden, so toggling visibility does
            // not change the page's width.
            const FrameId bar = EnsureBar(hdr, true);
            const bool left = styles & CTL_VIEW_STYLE_SCROLL_ON_LEFT;
            FramePlaceInMargins(bar, (left ? FRAME_MARGIN_X0 : FRAME_MARGIN_X1) | FRAME_MARGIN_FILL_HEIGHT |
                                         FRAME_MARGIN_CONSUME_WIDTH, &m, nullptr);
            FrameMarginsInset(kBarGap, left ? FRAME_MARGIN_EDGE_X0 : FRAME_MARGIN_EDGE_X1, &m);
        } else if (const FrameId bar = Bar(frameId, true)) {
            FrameDestroy(bar);
        }
        if (wantH) {
            const FrameId bar = EnsureBar(hdr, false);
            const bool top = styles & CTL_VIEW_STYLE_SCROLL_ON_TOP;
            FramePlaceInMargins(bar, (top ? FRAME_MARGIN_Y1 : FRAME_MARGIN_Y0) | FRAME_MARGIN_FILL_WIDTH |
                                         FRAME_MARGIN_CONSUME_HEIGHT, &m, nullptr);
            FrameMarginsInset(kBarGap, top ? FRAME_MARGIN_EDGE_Y1 : FRAME_MARGIN_EDGE_Y0, &m);
        } else if (const FrameId bar = Bar(frameId, false)) {
            FrameDestroy(bar);
        }
        if (headerShown)
            FramePlaceInMargins(header, FRAME_MARGIN_Y1 | FRAME_MARGIN_FILL_WIDTH | FRAME_MARGIN_CONSUME_HEIGHT, &m,
                                nullptr);
        const MathVec2 now = {m.x1 - m.x0, m.y1 - m.y0};
        // A vertical bar narrows the page, which can change how the content wraps and so its
        // height; the measure is repeated for the final page.
        if (now.x != page.x || now.y != page.y) {
            page = now;
            size = FrameMeasure(content, {allowH ? 0 : page.x, allowV ? 0 : page.y});
        }
        if (const FrameId bar = Bar(frameId, true)) {
            CtlScrollSetRange(bar, 0, int32_t(std::ceil(size.y)));
            // Clamped before the cast, because converting a negative float to uint32_t is
            // undefined, and bars or a header can take more room than a small view has.
            CtlScrollSetPage(bar, uint32_t(std::max(0.0f, std::round(page.y))));
        }
        if (const FrameId bar = Bar(frameId, false)) {
            CtlScrollSetRange(bar, 0, int32_t(std::ceil(size.x)));
            CtlScrollSetPage(bar, uint32_t(std::max(0.0f, std::round(page.x))));
        }
        const FrameId pageFrame = FrameGetChild(frameId, CTL_VIEW_CODE_PAGE);
        FramePlaceInMargins(pageFrame, FRAME_MARGIN_FILL_WIDTH | FRAME_MARGIN_FILL_HEIGHT, &m, nullptr);
        const float x = (styles & CTL_VIEW_STYLE_ALIGN_RIGHT) && size.x < page.x ? page.x - size.x : 0;
        // With a page of 100, content of 30 sits at y 70, its top on the page's top, or at 0 when
        // aligned to the bottom. Content of 300 starts at -200, so position 0 shows its top.
        const float y = (styles & CTL_VIEW_STYLE_ALIGN_BOTTOM) && size.y < page.y ? 0 : page.y - size.y;
        FrameSetRect(content, {x, y}, size);
        ApplyOffset(frameId);
        const bool anyBar = Bar(frameId, true) || Bar(frameId, false);
        FrameSetMouseFlags(frameId, anyBar ? uint32_t(FRAME_MOUSE_WHEEL) : 0u, anyBar ? 0u : uint32_t(FRAME_MOUSE_WHEEL));
        // Stored before the notification: the receiver may destroy the view, so no member is
        // touched after FrameNotify. The record lives on the stack and is valid only during the
        // call.
        m_contentSize = size;
        if (size.x != oldSize.x || size.y != oldSize.y) {
            CtlViewResizeRec resize = {oldSize, oldH, oldV, size, ScrollData(Bar(frameId, false)),
                                       ScrollData(Bar(frameId, true))};
            FrameNotify(frameId, CTL_VIEW_NOTIFY_RESIZED, reinterpret_cast<uintptr_t>(&resize), nullptr);
        }
    }

    int32_t m_step = 32;
    bool m_barsShown = true;
    WheelAccumulator m_wheel;
    MathVec2 m_contentSize = {0, 0};
};

}  // namespace

int32_t CtlViewProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlClassProc<CtlViewObj, CtlDefProc>(hdr, data, out);
}

// The page passes the content's own notifications on to the view.
int32_t CtlViewPageProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_NOTIFY) {
        const FrameNotifyRec* rec = static_cast<const FrameNotifyRec*>(data);
        if (rec->notifyId >= FRAME_NOTIFY_EX)
            return FrameNotify(hdr.frameId, rec->notifyId, rec->param, rec->out);
    }
    return FrameCallBase(hdr, data, out);
}

namespace {

template <class T>
T ViewGet(FrameId frameId, uint32_t msgId) {
    ASSERTMSG(frameId, "frameId");
    // Zero-filled, so a message nobody answers, or a view without the asked-for part, reads as 0.
    T out = {};
    FrameSend(frameId, msgId, nullptr, &out);
    return out;
}

// Packs an integer into the message's data pointer; handlers cast it back, and for flags 0 arrives
// as null and means false.
void* Value(intptr_t value) {
    return reinterpret_cast<void*>(value);
}

}  // namespace

FrameId CtlViewCreateContent(FrameId frameId, uint32_t styles, FrameProc proc, uintptr_t createParam) {
    ASSERTMSG(frameId, "frameId");
    CtlViewCreateRec rec = {styles, proc, createParam};
    return FrameId(FrameSend(frameId, CTL_VIEW_MSG_CREATE_CONTENT, &rec, nullptr));
}

FrameId CtlViewGetContentFrame(FrameId frameId) {
    return ViewGet<FrameId>(frameId, CTL_VIEW_MSG_GET_CONTENT);
}

FrameId CtlViewCreateHeader(FrameId frameId, uint32_t styles, FrameProc proc, uintptr_t createParam) {
    ASSERTMSG(frameId, "frameId");
    CtlViewCreateRec rec = {styles, proc, createParam};
    return FrameId(FrameSend(frameId, CTL_VIEW_MSG_CREATE_HEADER, &rec, nullptr));
}

FrameId CtlViewGetHeader(FrameId frameId) {
    return ViewGet<FrameId>(frameId, CTL_VIEW_MSG_GET_HEADER);
}

void CtlViewShowHeader(FrameId frameId, bool shown) {
    ASSERTMSG(frameId, "frameId");
    FrameSend(frameId, CTL_VIEW_MSG_SHOW_HEADER, Value(shown), nullptr);
}

void CtlViewShowScrollBars(FrameId frameId, bool shown) {
    ASSERTMSG(frameId, "frameId");
    FrameSend(frameId, CTL_VIEW_MSG_SHOW_BARS, Value(shown), nullptr);
}

CtlViewScrollData CtlViewGetScrollState(FrameId frameId) {
    return ViewGet<CtlViewScrollData>(frameId, CTL_VIEW_MSG_GET_SCROLL_DATA_V);
}

CtlViewScrollData CtlViewGetScrollDataH(FrameId frameId) {
    return ViewGet<CtlViewScrollData>(frameId, CTL_VIEW_MSG_GET_SCROLL_DATA_H);
}

// Sets the vertical position. Without a vertical bar the message does nothing, and bars are
// created only by a layout, so a position sent before the first layout is lost.
void CtlViewSetScrollPos(FrameId frameId, int32_t pos) {
    ASSERTMSG(frameId, "frameId");
    FrameSend(frameId, CTL_VIEW_MSG_SET_SCROLL_POS_V, Value(pos), nullptr);
}

void CtlViewSetScrollPosH(FrameId frameId, int32_t pos) {
    ASSERTMSG(frameId, "frameId");
    FrameSend(frameId, CTL_VIEW_MSG_SET_SCROLL_POS_H, Value(pos), nullptr);
}

void CtlViewSetStep(FrameId frameId, int32_t step) {
    ASSERTMSG(frameId, "frameId");
    FrameSend(frameId, CTL_VIEW_MSG_SET_STEP, Value(step), nullptr);
}

void CtlViewEnsureVisible(FrameId frameId, const MathRect& rect) {
    ASSERTMSG(frameId, "frameId");
    FrameSend(frameId, CTL_VIEW_MSG_ENSURE_VISIBLE, const_cast<MathRect*>(&rect), nullptr);
}
