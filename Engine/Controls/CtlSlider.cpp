#include "Engine/Controls/CtlSlider.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Controls/Ctl.h"
#include "Engine/Controls/CtlDef.h"
#include "Engine/Controls/CtlInstance.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kStepTimer = 0;

class CtlSliderObj : public CtlInstance {
public:
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t createParam) {
        m_vertical = hdr.styles & CTL_SLIDER_STYLE_VERTICAL;
        if (createParam)
            SetRange(*reinterpret_cast<const CtlSliderRange*>(createParam));
    }

    int32_t OnPaint(const FrameMsgHdr& hdr, FramePaintRec* rec) {
        uint32_t color;
        if (rec->kind == CTL_SLIDER_PAINT_TRACK)
            color = 0xFFC8C8C8;
        else if (rec->kind == CTL_SLIDER_PAINT_THUMB)
            color = FrameIsEnabled(hdr.frameId) ? 0xFF808080 : 0xFFC8C8C8;
        else
            return FrameCallBase(hdr, rec, nullptr);
        CtlAddSolid(hdr.frameId, {rec->rect[0], rec->rect[1], rec->rect[2], rec->rect[3]}, color, rec->layer,
                    static_cast<HGrModel*>(rec->extra));
        return 1;
    }

    int32_t OnRepaint(const FrameMsgHdr& hdr, FrameRepaintRec* rec) {
        const FrameId frameId = hdr.frameId;
        m_size = {rec->clientRect[2] - rec->clientRect[0], rec->clientRect[3] - rec->clientRect[1]};
        const CtlSliderMetrics m = Metrics(frameId);
        const float W = m_size.x, H = m_size.y, w = m.thumbWidth, h = m.thumbHeight, t = m.trackThickness;
        if (rec->layers & CtlLayerBit(CTL_LAYER_PICTURE)) {
            // The thumb sits on a whole step of the range.
            const float offset = SnappedOffset(m);
            MathRect r = m_vertical ? MathRect{W / 2 - w / 2, offset, W / 2 + w / 2, offset + h}
                                    : MathRect{offset, H / 2 - h / 2, offset + w, H / 2 + h / 2};
            const float rect[4] = {r.x0, r.y0, r.x1, r.y1};
            FramePaint(frameId, CTL_SLIDER_PAINT_THUMB, 0, rect, CTL_LAYER_PICTURE, nullptr);
            if (!FrameIsValid(frameId))
                return 1;
        }
        if (rec->layers & CtlLayerBit(CTL_LAYER_TRACK)) {
            MathRect r = m_vertical ? MathRect{W / 2 - t / 2, 0, W / 2 + t / 2, H} : MathRect{0, H / 2 - t / 2, W, H / 2 + t / 2};
            const float rect[4] = {r.x0, r.y0, r.x1, r.y1};
            FramePaint(frameId, CTL_SLIDER_PAINT_TRACK, 0, rect, CTL_LAYER_TRACK, nullptr);
            if (!FrameIsValid(frameId))
                return 1;
        }
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        m_size = {rec->clientWidth, rec->clientHeight};
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        const CtlSliderMetrics m = Metrics(hdr.frameId);
        const float span = float(int64_t(m_max) - m_min);
        if (m_vertical) {
            rec->desired[0] = std::max(m.trackThickness, m.thumbWidth);
            rec->desired[1] = span * rec->desired[0] / 2;
        } else {
            rec->desired[1] = std::max(m.trackThickness, m.thumbHeight);
            rec->desired[0] = span * rec->desired[1] / 2;
        }
        return 1;
    }

    int32_t OnMouseDown(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        const FrameId frameId = hdr.frameId;
        if (rec->button != BUTTON_LEFT)
            return FrameCallBase(hdr, rec, out);
        FrameNotify(frameId, CTL_SLIDER_NOTIFY_PRESSED, 0, nullptr);
        if (!FrameIsValid(frameId))
            return 1;
        const CtlSliderMetrics m = Metrics(frameId);
        const float along = Along(rec->x, rec->y);
        const float thumbStart = m_fraction * Travel(m);
        const float thumbLength = m_vertical ? m.thumbHeight : m.thumbWidth;
        if (along >= thumbStart && along < thumbStart + thumbLength) {
            m_grab = along - (thumbStart + thumbLength / 2);
            m_dragging = true;
            SetFraction(frameId, m, FractionAt(m, along - m_grab), true);
        } else {
            m_target = FractionAt(m, along);
            if (StepToward(frameId, m, 1))
                FrameSetTimer(frameId, kStepTimer, 0.25f);
        }
        if (!FrameIsValid(frameId))
            return 1;
        return FrameCallBase(hdr, rec, out);
    }

    int32_t OnMouseMove(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        const FrameId frameId = hdr.frameId;
        const CtlSliderMetrics m = Metrics(frameId);
        const float along = Along(rec->x, rec->y);
        if (m_dragging)
            SetFraction(frameId, m, FractionAt(m, along - m_grab), true);
        else if (rec->buttonState & (1u << BUTTON_LEFT))
            m_target = FractionAt(m, along);
        if (!FrameIsValid(frameId))
            return 1;
        return FrameCallBase(hdr, rec, out);
    }

    int32_t OnMouseUp(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        const FrameId frameId = hdr.frameId;
        if (rec->button != BUTTON_LEFT)
            return FrameCallBase(hdr, rec, out);
        if (m_dragging) {
            const CtlSliderMetrics m = Metrics(frameId);
            SetFraction(frameId, m, float(Steps()) / Span(), false);
            m_dragging = false;
        } else {
            FrameKillTimer(frameId, kStepTimer);
        }
        FrameNotify(frameId, CTL_SLIDER_NOTIFY_ENDED, uintptr_t(intptr_t(Value())), nullptr);
        if (!FrameIsValid(frameId))
            return 1;
        return FrameCallBase(hdr, rec, out);
    }

    int32_t OnTimer(const FrameMsgHdr& hdr, FrameTimerRec* rec) {
        const FrameId frameId = hdr.frameId;
        if (rec->id == kStepTimer) {
            const CtlSliderMetrics m = Metrics(frameId);
            if (StepToward(frameId, m, 1) && FrameIsValid(frameId))
                FrameSetTimer(frameId, kStepTimer, 1 / Span());
            if (!FrameIsValid(frameId))
                return 1;
        }
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnKeyDown(const FrameMsgHdr& hdr, FrameKeyCodeRec* rec, void* out) {
        const FrameId frameId = hdr.frameId;
        float delta = 0;
        if (rec->key == KEY_DOWN || rec->key == KEY_RIGHT)
            delta = 1;
        else if (rec->key == KEY_LEFT || rec->key == KEY_UP)
            delta = -1;
        if (delta != 0) {
            SetFraction(frameId, Metrics(frameId), m_fraction + delta / Span(), true);
            if (!FrameIsValid(frameId))
                return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        const FrameId frameId = hdr.frameId;
        switch (hdr.msgId) {
        case FRAME_MSG_TEXT_STYLE:
            FrameInvalidateLayout(frameId);
            break;
        case CTL_SLIDER_MSG_SET_RANGE:
            SetRange(*static_cast<const CtlSliderRange*>(data));
            FrameInvalidateLayers(frameId, CtlLayerBit(CTL_LAYER_PICTURE));
            FrameInvalidateLayout(frameId);
            return 1;
        case CTL_SLIDER_MSG_SET_VALUE: {
            const int32_t value = int32_t(intptr_t(data));
            ASSERTMSG(value >= m_min, "value >= m_range.min");
            ASSERTMSG(value <= m_max, "value <= m_range.max");
            m_fraction = float(double(int64_t(value) - m_min) / Span());
            FrameInvalidateLayers(frameId, CtlLayerBit(CTL_LAYER_PICTURE));
            return 1;
        }
        case CTL_SLIDER_MSG_GET_VALUE:
            ASSERTMSG(out, "value");
            *static_cast<int32_t*>(out) = Value();
            return 1;
        case CTL_SLIDER_MSG_GET_METRICS:
            *static_cast<CtlSliderMetrics*>(out) = {4, 16, 8};
            return 1;
        default:
            break;
        }
        return FrameCallBase(hdr, data, out);
    }

private:
    void SetRange(const CtlSliderRange& range) {
        ASSERTMSG(range.max > range.min, "range.max > range.min");
        m_min = range.min;
        m_max = range.max;
    }
    float Span() const { return float(int64_t(m_max) - m_min); }
    int64_t Steps() const { return std::llround(double(Span()) * m_fraction); }
    int32_t Value() const { return int32_t(m_min + Steps()); }
    CtlSliderMetrics Metrics(FrameId frameId) const {
        CtlSliderMetrics m = {};
        FrameSend(frameId, CTL_SLIDER_MSG_GET_METRICS, nullptr, &m);
        return m;
    }
    float Travel(const CtlSliderMetrics& m) const {
        return std::max(m_vertical ? m_size.y - m.thumbHeight : m_size.x - m.thumbWidth, 0.0f);
    }
    float SnappedOffset(const CtlSliderMetrics& m) const { return float(Steps()) * Travel(m) / Span(); }
    float Along(float x, float y) const { return m_vertical ? y : x; }
    float FractionAt(const CtlSliderMetrics& m, float along) const {
        const float travel = Travel(m);
        if (!(travel > 0))
            return 0;
        const float half = (m_vertical ? m.thumbHeight : m.thumbWidth) / 2;
        return std::clamp((along - half) / travel, 0.0f, 1.0f);
    }
    void SetFraction(FrameId frameId, const CtlSliderMetrics&, float fraction, bool notify) {
        fraction = std::clamp(fraction, 0.0f, 1.0f);
        if (fraction == m_fraction)
            return;
        const int32_t before = Value();
        m_fraction = fraction;
        FrameInvalidateLayers(frameId, CtlLayerBit(CTL_LAYER_PICTURE));
        if (notify && Value() != before)
            FrameNotify(frameId, CTL_SLIDER_NOTIFY_CHANGED, uintptr_t(intptr_t(Value())), nullptr);
    }
    // One step of n towards the target; false when it would not come closer.
    bool StepToward(FrameId frameId, const CtlSliderMetrics& m, float n) {
        const float step = n / Span();
        const float next = m_target > m_fraction ? m_fraction + step : m_fraction - step;
        if (!(std::fabs(m_target - next) < std::fabs(m_target - m_fraction)))
            return false;
        SetFraction(frameId, m, next, true);
        return true;
    }

    bool m_dragging = false;
    float m_grab = 0;
    int32_t m_min = 0, m_max = 100;
    float m_fraction = 0;
    float m_target = 0;
    MathVec2 m_size = {0, 0};
    bool m_vertical = false;
};

}  // namespace

int32_t CtlSliderProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlClassProc<CtlSliderObj, CtlDefProc>(hdr, data, out);
}

void CtlSliderSetRange(FrameId frameId, int32_t min, int32_t max) {
    ASSERTMSG(frameId, "frameId");
    CtlSliderRange range = {min, max};
    FrameSend(frameId, CTL_SLIDER_MSG_SET_RANGE, &range, nullptr);
}

void CtlSliderSetValue(FrameId frameId, int32_t value) {
    ASSERTMSG(frameId, "frameId");
    FrameSend(frameId, CTL_SLIDER_MSG_SET_VALUE, reinterpret_cast<void*>(intptr_t(value)), nullptr);
}

int32_t CtlSliderGetValue(FrameId frameId) {
    ASSERTMSG(frameId, "frameId");
    int32_t value = 0;
    FrameSend(frameId, CTL_SLIDER_MSG_GET_VALUE, nullptr, &value);
    return value;
}
