/*
 * Draws and measures a text with an optional number in front, and acts as an item that an owner
 * can select. Input handlers never select the item themselves: they notify the owner, and the
 * state changes when a select or deselect message comes back. The free functions send messages to
 * the object, and a change of text or number marks drawing and layout stale. Coded text goes
 * through a decode whose result arrives as a separate message. Repainting sends draw messages to
 * the frame itself, with default drawing in the same class. The comparison at the end gives items
 * their natural order.
 */
#include "Engine/Controls/CtlTextSelectable.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Controls/Ctl.h"
#include "Engine/Controls/CtlCodedText.h"
#include "Engine/Controls/CtlDef.h"
#include "Engine/Controls/CtlInstance.h"

#include <algorithm>
#include <cstdio>

namespace {

// Accepts ASCII digits alone, so digits of other scripts compare as ordinary characters.
bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// An unsigned number with automatic base; the cursor moves past it.
uint64_t ParseNumber(const char16_t*& p) {
    // The cursor must stand on a digit. Then at least one character is consumed, which keeps the
    // comparison loop moving. "10" gives 10, "0x1F" gives 31 and "010" gives 8.
    uint64_t base = 10, value = 0;
    if (p[0] == u'0' && (p[1] == u'x' || p[1] == u'X')) {
        // The prefix counts only with a hexadecimal digit behind it. For "0xg" the base stays 10,
        // the result is 0 and the cursor stops on the x, which then compares as text.
        const char16_t c = p[2];
        if (IsDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')) {
            base = 16;
            p += 2;
        }
    } else if (p[0] == u'0') {
        // In octal an 8 or 9 ends the number: "08" gives 0 and leaves the cursor on the 8.
        base = 8;
    }
    constexpr uint64_t kLimit = uint64_t(1) << 60;  // saturates instead of wrapping
    while (true) {
        const char16_t c = *p;
        uint64_t digit;
        if (IsDigit(c))
            digit = uint64_t(c - u'0');
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = uint64_t(c - u'a' + 10);
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = uint64_t(c - u'A' + 10);
        else
            break;
        if (digit >= base)
            break;
        // Below 2^60 the step cannot overflow even in base 16, as (2^60 - 1) * 16 + 15 is 2^64 -
        // 1. Beyond the limit the digits are still consumed, so the cursor ends behind the whole
        // number.
        value = value < kLimit ? value * base + digit : value;
        ++p;
    }
    return value;
}

// The state and message handlers of one control. The receiver of a notice or sent message may
// destroy the frame, so a handler that has more to do afterwards tests FrameIsValid first and
// otherwise returns 1 without calling the base.
class CtlTextSelObj : public CtlInstance {
public:
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t createParam) {
        // The creation parameter is a pointer to coded text; zero creates the control without
        // text.
        if (createParam)
            m_text.SetCoded(hdr.frameId, reinterpret_cast<const char16_t*>(createParam), 0);
        // The layout flags are taken from the style once, here, and both measuring and drawing use
        // them, so the two agree on line breaking.
        m_layoutFlags = hdr.styles & CTL_TEXTSEL_STYLE_LINE ? uint32_t(FRAME_TEXT_SINGLE_LINE) : 0u;
        FrameRegisterMsg(hdr.frameId, FRAME_MSG_TEXT_RELOAD);
    }

    int32_t OnRepaint(const FrameMsgHdr& hdr, FrameRepaintRec* rec) {
        const FrameId frameId = hdr.frameId;
        if (rec->layers & CtlLayerBit(CTL_LAYER_TEXT)) {
            // Text is placed relative to the client area, so the rectangle starts at 0, 0 and
            // keeps only the client's size.
            float rect[4] = {0, 0, rec->clientRect[2] - rec->clientRect[0], rec->clientRect[3] - rec->clientRect[1]};
            if (m_number != CTL_TEXTSEL_NO_NUMBER) {
                char digits[20];
                // The longest int32_t, "-2147483648", takes 11 characters and a terminator, so 20
                // are enough here and in the wide copy. That copy lives on the stack, so the draw
                // record is good only during the send.
                snprintf(digits, sizeof(digits), "%i", m_number);
                char16_t number[20];
                uint32_t n = 0;
                for (; digits[n]; ++n)
                    number[n] = char16_t(digits[n]);
                number[n] = 0;
                // The number column is cut at the client's right edge. With a width of 30 in a
                // client 200 wide, the number gets 0 to 30 and the text 30 to 200.
                const float x1 = std::min(rect[0] + m_numberWidth, rect[2]);
                CtlTextSelDrawRec draw = {number, n, {rect[0], rect[1], x1, rect[3]}, m_layoutFlags, 0};
                FrameSend(frameId, CTL_TEXTSEL_MSG_DRAW_NUMBER, &draw, nullptr);
                if (!FrameIsValid(frameId))
                    return 1;
                rect[0] = x1;
            }
            if (const char16_t* shown = m_text.Shown()) {
                CtlTextSelDrawRec draw = {shown, m_text.ShownLength(), {rect[0], rect[1], rect[2], rect[3]},
                                          m_layoutFlags, 0};
                FrameSend(frameId, CTL_TEXTSEL_MSG_DRAW_TEXT, &draw, nullptr);
                if (!FrameIsValid(frameId))
                    return 1;
            }
        }
        // Sent whatever layers are being repainted; the default handler checks for the background
        // layer itself.
        FrameSend(frameId, CTL_TEXTSEL_MSG_DRAW_HIGHLIGHT, rec, nullptr);
        if (!FrameIsValid(frameId))
            return 1;
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        const float font = CtlFontHeight(hdr.frameId);
        MathVec2 size = {0, 0};
        if (const char16_t* shown = m_text.Shown()) {
            const CtlTextOptions opts = CtlTextOpts(m_layoutFlags);
            size = FrameMeasureText(hdr.frameId, shown, m_text.ShownLength(),
                                    {0, 0, rec->availableWidth, rec->availableHeight}, opts.words, nullptr);
        } else if (hdr.styles & CTL_TEXTSEL_STYLE_LINE) {
            // With no text to show, the line style still reserves the font height, so the item
            // does not collapse.
            size = {0, std::min(font, rec->availableHeight)};
        }
        if (m_number != CTL_TEXTSEL_NO_NUMBER) {
            // The number widens the item and makes it at least one font height tall, both capped
            // by the available space: a 30 wide column and a 50 wide text in 70 available give 70.
            size.x = std::min(m_numberWidth + size.x, rec->availableWidth);
            size.y = std::min(std::max(font, size.y), rec->availableHeight);
        }
        rec->desired[0] = size.x;
        rec->desired[1] = size.y;
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnTextDecoded(const FrameMsgHdr& hdr, FrameTextDecodedRec* rec) {
        // Redraw, relayout and the notice happen only if m_text accepts this decode. Changed runs
        // before the notice because the receiver may destroy the frame.
        if (m_text.OnDecoded(rec->cookie, rec->text)) {
            const FrameId frameId = hdr.frameId;
            Changed(frameId);
            FrameNotify(frameId, CTL_TEXTSEL_NOTIFY_TEXT_READY, rec->cookie, nullptr);
            if (!FrameIsValid(frameId))
                return 1;
        }
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnTextReload(const FrameMsgHdr& hdr, FrameTextReloadRec* rec) {
        // Nothing is invalidated here; that follows in OnTextDecoded when a new decode is
        // accepted.
        m_text.Reload(hdr.frameId, 0);
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnMouseDown(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        const FrameId frameId = hdr.frameId;
        if (rec->button == BUTTON_LEFT && m_selectable) {
            // This only asks for the selection. It comes before the activation, so an owner that
            // selects at once has the item selected by the time it is activated.
            if (!m_selected)
                FrameNotify(frameId, CTL_TEXTSEL_NOTIFY_WANT_SELECT, 0, nullptr);
            if (!FrameIsValid(frameId))
                return 1;
            // Without the release style the press itself activates. With it, OnMouseUp does, so
            // one click does not activate twice.
            if (!(hdr.styles & CTL_TEXTSEL_STYLE_ACTIVATE_ON_RELEASE)) {
                FrameNotify(frameId, CTL_TEXTSEL_NOTIFY_ACTIVATE, reinterpret_cast<uintptr_t>(rec), nullptr);
                if (!FrameIsValid(frameId))
                    return 1;
            }
        }
        return FrameCallBase(hdr, rec, out);
    }

    int32_t OnMouseUp(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        const FrameId frameId = hdr.frameId;
        // The pointer must still be over the control, so dragging away before releasing cancels
        // the activation.
        if (rec->button == BUTTON_LEFT && rec->over && m_selectable &&
            (hdr.styles & CTL_TEXTSEL_STYLE_ACTIVATE_ON_RELEASE)) {
            FrameNotify(frameId, CTL_TEXTSEL_NOTIFY_ACTIVATE, reinterpret_cast<uintptr_t>(rec), nullptr);
            if (!FrameIsValid(frameId))
                return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }

    int32_t OnMouseMove(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        const FrameId frameId = hdr.frameId;
        // While the item is unselected each move asks again; once the owner has selected it, the
        // requests stop.
        if (m_selectable && !m_selected && (hdr.styles & CTL_TEXTSEL_STYLE_HOVER_SELECT)) {
            FrameNotify(frameId, CTL_TEXTSEL_NOTIFY_WANT_SELECT, 0, nullptr);
            if (!FrameIsValid(frameId))
                return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }

    int32_t OnMouseOver(const FrameMsgHdr& hdr, uintptr_t over) {
        // The highlight colour depends on hovering, but an unselectable item draws no highlight
        // and needs no repaint.
        if (m_selectable)
            FrameInvalidate(hdr.frameId);
        return FrameCallBase(hdr, reinterpret_cast<void*>(over), nullptr);
    }

    int32_t OnEnable(const FrameMsgHdr& hdr, uintptr_t enabled) {
        const FrameId frameId = hdr.frameId;
        // The text colour depends on the enabled state, while the size does not, so the layout
        // stays valid.
        FrameInvalidateLayers(frameId, CtlLayerBit(CTL_LAYER_TEXT));
        // A disabled item should not keep the selection, but m_selected stays set until the owner
        // answers with a deselect message.
        if (!enabled && m_selected) {
            FrameNotify(frameId, CTL_TEXTSEL_NOTIFY_UNSELECTABLE, 0, nullptr);
            if (!FrameIsValid(frameId))
                return 1;
        }
        return FrameCallBase(hdr, reinterpret_cast<void*>(enabled), nullptr);
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        const FrameId frameId = hdr.frameId;
        switch (hdr.msgId) {
        case FRAME_MSG_GET_INSETS: {
            float* insets = static_cast<float*>(out);
            insets[0] = 1;
            insets[1] = 0;
            insets[2] = 1;
            insets[3] = 2;
            // Leaves the switch instead of returning, so the base also gets the message, with the
            // insets already filled in.
            break;
        }
        case CTL_TEXTSEL_MSG_DESELECT:
            // The sender must keep track of the selection: deselecting an unselected item asserts,
            // as does selecting one twice.
            ASSERTMSG(m_selected, "m_selected");
            m_selected = false;
            FrameInvalidate(frameId);
            return 1;
        case CTL_TEXTSEL_MSG_SELECT:
            ASSERTMSG(!m_selected, "!m_selected");
            ASSERTMSG(m_selectable, "m_selectable");
            m_selected = true;
            FrameInvalidate(frameId);
            return 1;
        case CTL_TEXTSEL_MSG_GET_NUMBER:
            ASSERTMSG(out, "param");
            *static_cast<CtlTextSelNumber*>(out) = {m_number, m_numberWidth};
            return 1;
        case CTL_TEXTSEL_MSG_IS_SELECTABLE:
            *static_cast<uint32_t*>(out) = m_selectable ? 1 : 0;
            return 1;
        case CTL_TEXTSEL_MSG_IS_SELECTED:
            *static_cast<uint32_t*>(out) = m_selected ? 1 : 0;
            return 1;
        case CTL_TEXTSEL_MSG_GET_TEXT: {
            const char16_t* shown = m_text.Shown();
            *static_cast<std::u16string*>(out) = shown ? shown : u"";
            return 1;
        }
        case CTL_TEXTSEL_MSG_SET_NUMBER: {
            const CtlTextSelNumber* n = static_cast<const CtlTextSelNumber*>(data);
            // Setting equal values again costs no redraw or layout.
            if (n->number != m_number || n->width != m_numberWidth) {
                m_number = n->number;
                m_numberWidth = n->width;
                Changed(frameId);
            }
            return 1;
        }
        case CTL_TEXTSEL_MSG_SET_SELECTABLE: {
            // The flag travels in the pointer itself, so null means false and the pointer is never
            // dereferenced.
            const bool selectable = data != nullptr;
            if (selectable != m_selectable) {
                // Stored before the notice, so an owner that queries the item from its handler
                // already sees it as unselectable.
                m_selectable = selectable;
                FrameInvalidate(frameId);
                if (!selectable && m_selected)
                    FrameNotify(frameId, CTL_TEXTSEL_NOTIFY_UNSELECTABLE, 0, nullptr);
            }
            return 1;
        }
        case CTL_TEXTSEL_MSG_SET_CODED_TEXT:
        case CTL_TEXTSEL_MSG_SET_TEXT: {
            // Null removes the text, and does nothing if there is none. Otherwise the new text is
            // compared by content with the current coded text, so repeating the same one does not
            // start another decode.
            const char16_t* text = static_cast<const char16_t*>(data);
            if (!text) {
                if (!m_text.IsEmpty()) {
                    m_text.Clear();
                    Changed(frameId);
                }
            } else if (!m_text.Coded() || std::u16string(m_text.Coded()) != text) {
                if (hdr.msgId == CTL_TEXTSEL_MSG_SET_CODED_TEXT) {
                    // No Changed call here: it comes from OnTextDecoded once the decode is
                    // accepted. Plain text is on hand at once and is marked as changed directly.
                    m_text.SetCoded(frameId, text, 0);
                } else {
                    m_text.SetPlain(text);
                    Changed(frameId);
                }
            }
            return 1;
        }
        case CTL_TEXTSEL_MSG_DRAW_TEXT:
        case CTL_TEXTSEL_MSG_DRAW_NUMBER: {
            const CtlTextSelDrawRec* d = static_cast<const CtlTextSelDrawRec*>(data);
            // A disabled control overrides the colour with opaque grey; otherwise 0 is passed.
            const uint32_t color = FrameIsEnabled(frameId) ? 0 : 0xFF808080;
            const CtlTextOptions opts = CtlTextOpts(d->layoutFlags, d->textFlags, color);
            FrameAddTextModels(frameId, d->text, d->length, {d->rect[0], d->rect[1], d->rect[2], d->rect[3]},
                               opts.words, nullptr, nullptr, CTL_LAYER_TEXT);
            return 1;
        }
        case CTL_TEXTSEL_MSG_DRAW_HIGHLIGHT: {
            const FrameRepaintRec* rec = static_cast<const FrameRepaintRec*>(data);
            if (!(rec->layers & CtlLayerBit(CTL_LAYER_BACKGROUND)) || !m_selectable)
                return 1;
            const bool over = FrameIsMouseOver(frameId);
            // Selection and hovering combine into four cases: selected and hovered is the
            // lightest, then selected, then hovered, and 0 for neither, which adds no solid at
            // all.
            const uint32_t color = m_selected ? (over ? 0xFF969696 : 0xFF808080) : over ? 0xFF404040 : 0;
            if (color)
                CtlAddSolid(frameId, {rec->frameRect[0], rec->frameRect[1], rec->frameRect[2], rec->frameRect[3]},
                            color, CTL_LAYER_BACKGROUND);
            return 1;
        }
        default:
            break;
        }
        return FrameCallBase(hdr, data, out);
    }

private:
    // To be called after a change of text or number, since both affect the size as well as the
    // drawing. The background layer is left alone.
    static void Changed(FrameId frameId) {
        FrameInvalidateLayers(frameId, CtlLayerBit(CTL_LAYER_TEXT));
        FrameInvalidateLayout(frameId);
    }

    // Changed only by the select and deselect messages.
    bool m_selected = false;
    bool m_selectable = true;
    CtlCodedText m_text;
    uint32_t m_layoutFlags = 0;
    int32_t m_number = CTL_TEXTSEL_NO_NUMBER;
    // Takes up space only while m_number holds a number.
    float m_numberWidth = 0;
};

// T must be the exact type the message writes through its out pointer. The value starts out empty,
// so a message that nobody answers yields false or an empty string.
template <class T>
T Get(FrameId frameId, uint32_t msgId) {
    ASSERTMSG(frameId, "frameId");
    T out = {};
    FrameSend(frameId, msgId, nullptr, &out);
    return out;
}

}  // namespace

int32_t CtlTextSelectableCompareText(const char16_t* a, const char16_t* b) {
    ASSERTMSG(a, "str1");
    ASSERTMSG(b, "str2");
    // The values of the last pair of numbers, kept undecided while the text behind them is
    // compared.
    uint64_t na = 0, nb = 0;
    while (true) {
        if (IsDigit(*a) && IsDigit(*b)) {
            // A new pair of numbers settles an earlier difference first: for "2-1" and "10-1", the
            // 2 and 10 decide when the loop reaches the 1s, giving -1.
            if (na != nb)
                return na > nb ? 1 : -1;
            na = ParseNumber(a);
            nb = ParseNumber(b);
            continue;
        }
        // Differing text outranks a pending number: "2b" against "10a" gives 1, because b comes
        // after a.
        if (*a != *b)
            return *a > *b ? 1 : -1;
        // Both texts end here together, so the last numbers decide: "file2" against "file10" gives
        // -1.
        if (!*a)
            return na == nb ? 0 : na > nb ? 1 : -1;
        ++a;
        ++b;
    }
}

uint32_t CtlTextSelectableSortFunc(FrameId a, FrameId b) {
    std::u16string ta, tb;
    // The reserved buffer can be reused when the handler assigns a text of up to 100 characters.
    ta.reserve(100);
    tb.reserve(100);
    FrameSend(a, CTL_TEXTSEL_MSG_GET_TEXT, nullptr, &ta);
    FrameSend(b, CTL_TEXTSEL_MSG_GET_TEXT, nullptr, &tb);
    // Equal texts give 0 in either order, so neither counts as belonging after the other.
    return CtlTextSelectableCompareText(ta.c_str(), tb.c_str()) > 0 ? 1 : 0;
}

int32_t CtlTextSelectableProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlClassProc<CtlTextSelObj, CtlDefProc>(hdr, data, out);
}

bool CtlTextSelectableIsSelectable(FrameId frameId) {
    return Get<uint32_t>(frameId, CTL_TEXTSEL_MSG_IS_SELECTABLE) != 0;
}

bool CtlTextSelectableIsSelected(FrameId frameId) {
    return Get<uint32_t>(frameId, CTL_TEXTSEL_MSG_IS_SELECTED) != 0;
}

std::u16string CtlTextSelectableGetText(FrameId frameId) {
    return Get<std::u16string>(frameId, CTL_TEXTSEL_MSG_GET_TEXT);
}

void CtlTextSelectableSetNumber(FrameId frameId, int32_t number, float width) {
    ASSERTMSG(frameId, "frameId");
    CtlTextSelNumber rec = {number, width};
    FrameSend(frameId, CTL_TEXTSEL_MSG_SET_NUMBER, &rec, nullptr);
}

void CtlTextSelectableSetSelectable(FrameId frameId, bool selectable) {
    ASSERTMSG(frameId, "frameId");
    // Widened to a pointer-sized integer so that false arrives as null, which is what the handler
    // tests.
    FrameSend(frameId, CTL_TEXTSEL_MSG_SET_SELECTABLE, reinterpret_cast<void*>(uintptr_t(selectable)), nullptr);
}

void CtlTextSelectableSetCodedText(FrameId frameId, const char16_t* codedText) {
    ASSERTMSG(frameId, "frameId");
    // The cast only fits the untyped message parameter; the handler reads the text as const.
    FrameSend(frameId, CTL_TEXTSEL_MSG_SET_CODED_TEXT, const_cast<char16_t*>(codedText), nullptr);
}

void CtlTextSelectableSetText(FrameId frameId, const char16_t* text) {
    ASSERTMSG(frameId, "frameId");
    FrameSend(frameId, CTL_TEXTSEL_MSG_SET_TEXT, const_cast<char16_t*>(text), nullptr);
}
