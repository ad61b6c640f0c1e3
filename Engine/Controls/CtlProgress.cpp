/*
 * Keeps a current value and a maximum for a bar frame, moves the value over time and draws both.
 * The free functions at the end pack their arguments into messages; CtlProgressProc hands these to
 * CtlProgressObj, whose OnMessage changes the state and marks layers for redrawing. A repaint
 * fills a draw record and sends it to the same frame, and Draw sends the filled part on as a paint
 * and the text as a further message, so a handler put over the frame can step in at each stage.
 * After the draw, the paint and the done notice the code checks FrameIsValid, since a handler may
 * destroy the frame.
 */
#include "Engine/Controls/CtlProgress.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Controls/Ctl.h"
#include "Engine/Controls/CtlCodedText.h"
#include "Engine/Controls/CtlDef.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTransform.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr uint32_t kPartsBar = 0x3;
constexpr uint32_t kPartText = 0x4;
constexpr uint32_t kBarColor = 0xFF3C78C8;

// Copies char by char, which is right for ASCII alone; the digits, spaces, '%' and '/' that
// CtlProgressFormat passes in are all ASCII.
std::u16string Widen(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

// The state and handlers of one bar. m_current may lie above m_max, since the setters don't clamp
// it to the maximum; drawing and counting each allow for that.
class CtlProgressObj : public CtlInstance {
public:
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) { FrameRegisterMsg(hdr.frameId, FRAME_MSG_TEXT_RELOAD); }

    int32_t OnPaint(const FrameMsgHdr& hdr, FramePaintRec* rec) {
        // Kind 1 is the filled part that Draw sends out with FramePaint. Other kinds belong to the
        // base.
        if (rec->kind == 1) {
            CtlAddSolid(hdr.frameId, {rec->rect[0], rec->rect[1], rec->rect[2], rec->rect[3]}, kBarColor, rec->layer,
                        static_cast<HGrModel*>(rec->extra));
            return 1;
        }
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnRepaint(const FrameMsgHdr& hdr, FrameRepaintRec* rec) {
        const FrameId frameId = hdr.frameId;
        // draw.text may point into this string, so it has to live until the FrameSend below has
        // returned.
        std::u16string autoText = CtlProgressFormat(hdr.styles, m_current, m_max);
        const char16_t* text = nullptr;
        // An auto-text style takes the place of the frame's own text. With neither to show, the
        // pointer stays null and Draw leaves the text out.
        if (hdr.styles & CTL_PROGRESS_AUTO_TEXT_STYLE_MASK)
            text = autoText.empty() ? nullptr : autoText.c_str();
        else if (m_text.Shown() && m_text.ShownLength())
            text = m_text.Shown();
        CtlProgressDrawRec draw = {rec->layers, {}, {}, m_current, m_max, text};
        // Just the size of the client rect is passed on; the record's rect starts at 0, 0.
        const float w = rec->clientRect[2] - rec->clientRect[0], h = rec->clientRect[3] - rec->clientRect[1];
        draw.clientRect[2] = w;
        draw.clientRect[3] = h;
        std::copy(rec->frameRect, rec->frameRect + 4, draw.frameRect);
        FrameSend(frameId, CTL_PROGRESS_MSG_DRAW, &draw, nullptr);
        if (!FrameIsValid(frameId))
            return 0;
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        rec->desired[0] = rec->availableWidth;
        // At 1.5 font heights the bar is above the 0.85 that Draw demands before it shows a text.
        rec->desired[1] = 1.5f * CtlFontHeight(hdr.frameId);
        return 1;
    }

    int32_t OnTick(const FrameMsgHdr& hdr, FrameTickRec* rec) {
        const FrameId frameId = hdr.frameId;
        // With a rate of 0 the tick goes straight to the base. Without this test a value above the
        // maximum would send the done notice on every tick that arrives.
        if (m_rate != 0 && Step(frameId, hdr.styles, rec->smoothed)) {
            // Cleared before the notice goes out, so that a handler can start a new count from
            // inside it; clearing afterwards would wipe the rate it had just set.
            m_rate = 0;
            FrameUnregisterMsg(frameId, FRAME_MSG_TICK);
            FrameNotify(frameId, CTL_PROGRESS_NOTIFY_DONE, 0, nullptr);
        }
        if (!FrameIsValid(frameId))
            return 1;
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnTextDecoded(const FrameMsgHdr& hdr, FrameTextDecodedRec* rec) {
        // A true result means that the shown text changed for this cookie, so just the text part
        // is marked.
        if (m_text.OnDecoded(rec->cookie, rec->text))
            FrameSend(hdr.frameId, CTL_PROGRESS_MSG_INVALIDATE, reinterpret_cast<void*>(uintptr_t(kPartText)), nullptr);
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnTextReload(const FrameMsgHdr& hdr, FrameTextReloadRec* rec) {
        m_text.Reload(hdr.frameId, rec->flags);
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        const FrameId frameId = hdr.frameId;
        const uint32_t value = uint32_t(uintptr_t(data));
        switch (hdr.msgId) {
        case FRAME_MSG_TEXT_STYLE:
            // The mask is added so that InvalidateParts includes the text even for a bar with its
            // own text. The layout follows because OnMeasure depends on the font height.
            InvalidateParts(frameId, hdr.styles | CTL_PROGRESS_AUTO_TEXT_STYLE_MASK);
            FrameInvalidateLayout(frameId);
            break;
        case CTL_PROGRESS_MSG_GET_POS:
            ASSERTMSG(out, "curr");
            *static_cast<uint32_t*>(out) = m_current;
            return 1;
        case CTL_PROGRESS_MSG_GET_MAX:
            ASSERTMSG(out, "max");
            *static_cast<uint32_t*>(out) = m_max;
            return 1;
        case CTL_PROGRESS_MSG_SET_POS:
            SetCurrent(frameId, hdr.styles, value);
            return 1;
        case CTL_PROGRESS_MSG_SET_INCREMENTS_PER_SECOND: {
            ASSERTMSG(data, "incrementsPerSecond");
            const float rate = *static_cast<const float*>(data);
            // Setting the rate already in use changes nothing, so the time gathered towards the
            // next step isn't lost. After counting has ended m_rate is 0, and the same rate then
            // starts a new count.
            if (rate != m_rate) {
                m_rate = rate;
                m_gathered = 0;
                if (rate != 0)
                    FrameRegisterMsg(frameId, FRAME_MSG_TICK);
                else
                    FrameUnregisterMsg(frameId, FRAME_MSG_TICK);
            }
            return 1;
        }
        case CTL_PROGRESS_MSG_SET_MAX:
            // The current value is left alone even if it now lies above the maximum: the bar then
            // shows full, and the next counting tick ends the count.
            if (value != m_max) {
                m_max = value;
                InvalidateParts(frameId, hdr.styles);
            }
            return 1;
        case CTL_PROGRESS_MSG_SET_PERCENT: {
            // Multiplied in 64 bits and rounded down: 25 percent of 120 gives 30. Percentages
            // above 100 go past the maximum, capped at the largest 32-bit value.
            const uint64_t current = uint64_t(value) * m_max / 100;
            SetCurrent(frameId, hdr.styles, uint32_t(std::min<uint64_t>(current, UINT32_MAX)));
            return int32_t(value);
        }
        case CTL_PROGRESS_MSG_SET_TEXT: {
            // An auto-text style would hide this text, see OnRepaint.
            ASSERTMSG(!(hdr.styles & CTL_PROGRESS_AUTO_TEXT_STYLE_MASK), "!(styles & CTL_PROGRESS_AUTO_TEXT_STYLE_MASK)");
            const char16_t* coded = static_cast<const char16_t*>(data);
            if (!coded) {
                m_text.Clear();
                FrameSend(frameId, CTL_PROGRESS_MSG_INVALIDATE, reinterpret_cast<void*>(uintptr_t(kPartText)), nullptr);
            } else if (!m_text.Coded() || std::u16string(m_text.Coded()) != coded) {
                m_text.SetCoded(frameId, coded, 0);
            }
            return 1;
        }
        case CTL_PROGRESS_MSG_DRAW_TEXT: {
            const CtlProgressTextRec* t = static_cast<const CtlProgressTextRec*>(data);
            const CtlTextOptions opts = CtlTextOpts(t->layoutFlags, t->textFlags, t->color);
            FrameAddTextModels(frameId, t->text, t->length, {t->rect[0], t->rect[1], t->rect[2], t->rect[3]},
                               opts.words, nullptr, nullptr, CTL_LAYER_TEXT);
            return 1;
        }
        case CTL_PROGRESS_MSG_DRAW:
            Draw(frameId, *static_cast<const CtlProgressDrawRec*>(data));
            return 1;
        // Turns part bits into layers: 3 marks the track layer, 4 the text layer and 7 both.
        // Either of the two bar bits is enough for the track.
        case CTL_PROGRESS_MSG_INVALIDATE: {
            uint32_t layers = 0;
            if (value & kPartsBar)
                layers |= CtlLayerBit(CTL_LAYER_TRACK);
            if (value & kPartText)
                layers |= CtlLayerBit(CTL_LAYER_TEXT);
            if (layers)
                FrameInvalidateLayers(frameId, layers);
            return 1;
        }
        default:
            break;
        }
        return FrameCallBase(hdr, data, out);
    }

private:
    // One tick of counting; true when counting ends (0 or the maximum
    // reached, or the value was above the maximum).
    bool Step(FrameId frameId, uint32_t styles, float elapsed) {
        if (m_current > m_max)
            return true;
        // Time is gathered until it makes up at least one whole step. At rate 10 a tick of 0.25 s
        // gives n = 2, uses up 0.2 s and keeps 0.05 s for the next tick, so slow rates and short
        // ticks lose nothing.
        m_gathered += elapsed;
        const double speed = std::fabs(double(m_rate));
        const double n = std::floor(double(m_gathered) * speed);
        if (n < 1)
            return false;
        m_gathered -= float(n / speed);
        // Capped before the cast, because converting a double too large for the integer type is
        // undefined.
        const uint64_t step = uint64_t(std::min(n, 4294967295.0));
        // Both directions stop at the end rather than wrap: the sum is formed in 64 bits and cut
        // to m_max, and 5 minus a step of 7 becomes 0.
        if (m_rate > 0)
            m_current = uint32_t(std::min<uint64_t>(uint64_t(m_current) + step, m_max));
        else
            m_current = m_current > step ? uint32_t(m_current - step) : 0;
        InvalidateParts(frameId, styles);
        // Either end finishes the count whatever the direction, once a whole step was taken.
        return !(m_current > 0 && m_current < m_max);
    }

    static void InvalidateParts(FrameId frameId, uint32_t styles) {
        // The text part is included when the text is made from the values; the frame's own text
        // doesn't change with them.
        const uint32_t parts = styles & CTL_PROGRESS_AUTO_TEXT_STYLE_MASK ? 7 : 3;
        FrameSend(frameId, CTL_PROGRESS_MSG_INVALIDATE, reinterpret_cast<void*>(uintptr_t(parts)), nullptr);
    }

    void SetCurrent(FrameId frameId, uint32_t styles, uint32_t value) {
        if (value != m_current) {
            m_current = value;
            InvalidateParts(frameId, styles);
        }
    }

    // The default drawing. Each part is drawn just when its layer is asked for, from the record
    // alone, so it needs no object.
    static void Draw(FrameId frameId, const CtlProgressDrawRec& d) {
        MathRect rect = {d.clientRect[0], d.clientRect[1], d.clientRect[2], d.clientRect[3]};
        if (d.layers & CtlLayerBit(CTL_LAYER_TRACK)) {
            const float f = CtlProgressFraction(d.current, d.max);
            MathRect bar = rect;
            if (CtlProgressRectIsVertical(rect))
                bar.y1 = rect.y0 + (rect.y1 - rect.y0) * f;  // fills from the bottom upward
            else
                bar.x1 = rect.x0 + (rect.x1 - rect.x0) * f;
            // An empty bar, such as one at 0 or with a maximum of 0, sends no paint at all.
            if (bar.x0 < bar.x1 && bar.y0 < bar.y1) {
                const float r[4] = {bar.x0, bar.y0, bar.x1, bar.y1};
                FramePaint(frameId, 1, 0, r, CTL_LAYER_TRACK, nullptr);
                if (!FrameIsValid(frameId))
                    return;
            }
        }
        // The text is left out on a vertical bar and on one too low for a line of the font.
        if ((d.layers & CtlLayerBit(CTL_LAYER_TEXT)) && d.text && !CtlProgressRectIsVertical(rect) &&
            rect.y1 - rect.y0 >= 0.85f * CtlFontHeight(frameId)) {
            uint32_t length = 0;
            while (d.text[length])
                ++length;
            CtlProgressTextRec t = {d.text, length, {rect.x0, rect.y0, rect.x1, rect.y1},
                                    FRAME_TEXT_CENTER | FRAME_TEXT_VCENTER | FRAME_TEXT_SINGLE_LINE, 0, 0};
            FrameSend(frameId, CTL_PROGRESS_MSG_DRAW_TEXT, &t, nullptr);
        }
    }

    // Starts as 0 of 100, so until a maximum is set the value reads as a percentage.
    uint32_t m_current = 0;
    uint32_t m_max = 100;
    // Steps per second; negative counts down and 0 means not counting.
    float m_rate = 0;
    // Seconds passed but not yet turned into steps.
    float m_gathered = 0;
    CtlCodedText m_text;
};

}  // namespace

std::u16string CtlProgressFormat(uint32_t styles, uint32_t current, uint32_t max) {
    char text[64];
    // Percent wins if both style bits are set. The result is rounded down, so 199 of 200 shows
    // 99%, and it may exceed 100%.
    if (styles & CTL_PROGRESS_STYLE_PERCENT) {
        const uint64_t percent = max ? uint64_t(current) * 100 / max : 0;
        snprintf(text, sizeof(text), "%llu%%", static_cast<unsigned long long>(percent));
        return Widen(text);
    }
    if (styles & CTL_PROGRESS_STYLE_FRACTION) {
        snprintf(text, sizeof(text), "%u / %u", current, max);
        return Widen(text);
    }
    return std::u16string();
}

float CtlProgressFraction(uint32_t current, uint32_t max) {
    if (!max)
        return 0;
    // Divided as double, since a float can't hold every 32-bit value exactly.
    return float(std::min(double(current) / double(max), 1.0));
}

bool CtlProgressRectIsVertical(const MathRect& rect) {
    ASSERTMSG(MathRectIsValid(rect), "MathRectIsValid(rect)");
    // A square counts as horizontal.
    return rect.y1 - rect.y0 > rect.x1 - rect.x0;
}

MathRect CtlProgressRotateRect(const MathRect& rect) {
    ASSERTMSG(CtlProgressRectIsVertical(rect), "CtlProgressRectIsVertical(rect)");
    // For example (0, 0, 20, 100) becomes (0, -20, 100, 0), 100 wide and 20 high.
    return {rect.y0, -rect.x1, rect.y1, -rect.x0};
}

void CtlProgressRotateModels(uint32_t count, const HGrModel models[]) {
    static const GrMatrixRow kRow0 = {0, -1, 0, 0}, kRow1 = {1, 0, 0, 0}, kRow2 = {0, 0, 1, 0};
    for (uint32_t i = 0; i < count; ++i) {
        if (!models[i])
            continue;
        // Pushed and popped around each model so that the caller's world transform is left as it
        // was. Null entries are skipped.
        GrTransformPush(GR_TRANSFORM_WORLD);
        GrTransformIdentity(GR_TRANSFORM_WORLD);
        GrTransformMultiplyBasis(GR_TRANSFORM_WORLD, kRow0, kRow1, kRow2);
        GrModelSetTransform(models[i], 0);
        GrTransformPop(GR_TRANSFORM_WORLD, 1);
    }
}

int32_t CtlProgressProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlClassProc<CtlProgressObj, CtlDefProc>(hdr, data, out);
}

uint32_t CtlProgressGetPos(FrameId frameId) {
    ASSERTMSG(frameId, "frameId");
    uint32_t value = 0;
    FrameSend(frameId, CTL_PROGRESS_MSG_GET_POS, nullptr, &value);
    return value;
}

uint32_t CtlProgressGetMax(FrameId frameId) {
    ASSERTMSG(frameId, "frameId");
    uint32_t value = 0;
    FrameSend(frameId, CTL_PROGRESS_MSG_GET_MAX, nullptr, &value);
    return value;
}

void CtlProgressSetPos(FrameId frameId, uint32_t pos) {
    ASSERTMSG(frameId, "frameId");
    FrameSend(frameId, CTL_PROGRESS_MSG_SET_POS, reinterpret_cast<void*>(uintptr_t(pos)), nullptr);
}

void CtlProgressSetMax(FrameId frameId, uint32_t max) {
    ASSERTMSG(frameId, "frameId");
    FrameSend(frameId, CTL_PROGRESS_MSG_SET_MAX, reinterpret_cast<void*>(uintptr_t(max)), nullptr);
}

void CtlProgressSetPercent(FrameId frameId, uint32_t percent) {
    // The shared helper sends message 89, which has to stay equal to CTL_PROGRESS_MSG_SET_PERCENT.
    CtlSendMsg89(frameId, percent);
}

void CtlProgressSetIncrementsPerSecond(FrameId frameId, float rate) {
    ASSERTMSG(frameId, "frameId");
    // A float doesn't travel in the data pointer as the integers do, so its address is sent; the
    // handler reads it before the send returns.
    FrameSend(frameId, CTL_PROGRESS_MSG_SET_INCREMENTS_PER_SECOND, &rate, nullptr);
}

void CtlProgressSetText(FrameId frameId, const char16_t* codedText) {
    ASSERTMSG(frameId, "frameId");
    // The cast merely fits the parameter type; the handler reads the text as const. Null clears
    // the text.
    FrameSend(frameId, CTL_PROGRESS_MSG_SET_TEXT, const_cast<char16_t*>(codedText), nullptr);
}
