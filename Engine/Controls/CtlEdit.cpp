// The edit box control (see CtlEdit.h).
#include "Engine/Controls/CtlEdit.h"

#include "Base/Os/Clipboard.h"
#include "Base/Os/OsInput.h"
#include "Base/Os/OsSysInfo.h"
#include "Base/Rtl/Assert.h"
#include "Engine/Controls/Ctl.h"
#include "Engine/Controls/CtlCodedText.h"
#include "Engine/Controls/CtlDef.h"
#include "Engine/Controls/CtlEditLines.h"
#include "Engine/Controls/CtlEditMulti.h"
#include "Engine/Controls/CtlEditWidths.h"
#include "Engine/Controls/CtlIme.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlScroll.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Event/EvtPrivate.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Gr/GrDev.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The text scrolls sideways in steps of this many units.
constexpr float kScrollStep = 80;
// The caps lock warning's fade time, the widest it may be measured, and the gap OnLayout leaves
// between it and the edit's left side.
constexpr float kCapsWarningFade = 0.15f;
constexpr float kCapsWarningMaxWidth = 200;
constexpr float kCapsWarningGap = 16;
// One line, centred vertically.
constexpr uint32_t kLineLayout = FRAME_TEXT_SINGLE_LINE | FRAME_TEXT_VCENTER;

// The edit that holds the focus, 0 for none. OnFocus sets it; the loss of focus and OnDestroy
// clear it only while it still names their own frame, so that an edit going away cannot wipe the
// entry of a newer one. IsImeFocus relies on it.
FrameId s_focusEdit = 0;

// Has the form that the get entry of the clipboard table takes.
void DesktopClipboardGet(uint32_t maxChars, TArray<char16_t>* text) {
    OsClipboardGetText(maxChars, text);
}

const CtlEditClipboard kDesktopClipboard = {DesktopClipboardGet, OsClipboardSetText};
// The clipboard that every edit copies to and pastes from. It is never null, because
// CtlEditSetClipboard turns null back into the desktop table.
const CtlEditClipboard* s_clipboard = &kDesktopClipboard;

// One clause of a composition, from start up to but not including end, in units of the text.
// SetComposition casts the input method's raw array to this type, so the order and size of the
// fields must stay as they are. The attribute is added to CTL_EDIT_PAINT_CLAUSE to get the paint
// kind.
struct Clause {
    uint32_t start;
    uint32_t end;
    uint32_t attribute;
};

// Reaches the window through the graphics device; without a device the command is dropped.
void WindowCommand(uint32_t command) {
    if (HGrDevice device = FrameGetDevice())
        GrDevWindowCommand(device, command, 0, 0);
}

// One object per edit frame, called through CtlClassProc. m_text holds the text, cursor and
// anchor, and whether m_lines exists decides between the single-line and the multi-line code.
// After changing m_text a method tells the input method, asks for a repaint and, for a user's
// change, notifies the parent. A notification or a sent message may destroy the frame and this
// object with it, so the code checks FrameIsValid afterwards and returns without touching a
// member.
class CtlEditObj : public CtlInstance {
public:
    // The text is wiped by CtlEditText when the object goes.
    void OnDestroy(const FrameMsgHdr& hdr) {
        // No notification here: the frame is already on its way out.
        EndIme(false);
        if (s_focusEdit == hdr.frameId) {
            s_focusEdit = 0;
            EventSetTypingPrivate(false);
        }
    }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t createParam) {
        (void)createParam;
        // Methods that get no message header read the styles back from m_text, so it has to know
        // them from the start.
        m_text.SetStyles(hdr.styles);
        FrameSetMouseFlags(hdr.frameId, FRAME_MOUSE_LEFT, 0);
        FrameSetGamepadFlags(hdr.frameId, 0x39, 0);
        // Set once here and tested everywhere else: a null m_lines means a single-line edit. Only
        // multi-line edits ask for the wheel.
        if (hdr.styles & CTL_EDIT_STYLE_MULTILINE) {
            m_lines = std::make_unique<CtlEditLines>();
            FrameSetMouseFlags(hdr.frameId, FRAME_MOUSE_WHEEL, 0);
        }
    }

    // The default look. The kind selects a colour and one solid rectangle of it is added to the
    // layer asked for; a kind without a case keeps colour 0 and draws nothing.
    int32_t OnPaint(const FrameMsgHdr& hdr, FramePaintRec* rec) {
        uint32_t color = 0;
        MathRect rect = {rec->rect[0], rec->rect[1], rec->rect[2], rec->rect[3]};
        switch (rec->kind) {
        case CTL_EDIT_PAINT_BACKGROUND:
            // Leaves a rim of one unit on each side.
            rect = {rect.x0 + 1, rect.y0 + 1, rect.x1 - 1, rect.y1 - 1};
            // The background depends on the focus and on the read-only state, so a change of
            // either needs Repaint; RepaintContent leaves this layer alone.
            color = FrameIsFocused(hdr.frameId) && !m_readOnly ? 0xFF555555 : 0xFF464646;
            break;
        case CTL_EDIT_PAINT_CARET:
            color = 0xFFF0F0F0;
            break;
        // Style 0 means no mark, and PaintMarks skips such runs, so this kind is not asked for by
        // the edit itself.
        case CTL_EDIT_PAINT_CHAR_STYLE:
            ASSERTMSG(false, "");
            break;
        case CTL_EDIT_PAINT_CHAR_STYLE + 1:
            color = 0x80FA3232;
            break;
        // The offsets 0 to 5 are the clause attributes; SetComposition drops a clause with a
        // higher one.
        case CTL_EDIT_PAINT_CLAUSE + 0:
            color = 0x80C8C832;
            break;
        case CTL_EDIT_PAINT_CLAUSE + 1:
            color = 0xFF64C864;
            break;
        case CTL_EDIT_PAINT_CLAUSE + 2:
            color = 0x8064C864;
            break;
        case CTL_EDIT_PAINT_CLAUSE + 3:
            color = 0xFF32C8C8;
            break;
        case CTL_EDIT_PAINT_CLAUSE + 4:
            color = 0x80FA3232;
            break;
        case CTL_EDIT_PAINT_CLAUSE + 5:
            color = 0x4032C8C8;
            break;
        case 11:
            color = 0x40C8C832;
            break;
        case CTL_EDIT_PAINT_SELECTION:
            color = 0x60A096DC;
            break;
        default:
            break;
        }
        // The inset can turn a tiny background inside out: a width of 1 gives x0 = 1 and x1 = 0,
        // and nothing is drawn.
        if (color && rect.x1 > rect.x0 && rect.y1 > rect.y0)
            CtlAddSolid(hdr.frameId, rect, color, rec->layer, static_cast<HGrModel*>(rec->extra));
        return 1;  // every paint request is answered here, never passed on
    }

    // Paints a single-line edit. The scroll offset and the caret's x are worked out on every call,
    // whichever layers are asked for, since hit testing and the input method's windows use them
    // later; the drawing itself is done per requested layer.
    int32_t OnRepaint(const FrameMsgHdr& hdr, FrameRepaintRec* rec) {
        if (m_lines)
            return OnRepaintLines(hdr, rec);
        const FrameId frameId = hdr.frameId;
        const float width = rec->clientRect[2] - rec->clientRect[0];
        const float height = rec->clientRect[3] - rec->clientRect[1];
        const std::u16string display = DisplayText();
        CtlEditVisualState vs = VisualState();
        // Room kept free at the left for the input method's indicator while it is open; the text
        // then begins to the right of it.
        const float indicator = m_imeOpen ? CtlFontHeight(frameId) * 1.2f : 0;
        const uint32_t length = uint32_t(display.size());
        // Use has to come before any Prefix call, as it tells the kept widths which text they are
        // for.
        m_widths.Use(frameId, display);
        const float textWidth = m_widths.Prefix(length);
        // Indices are clamped to the text shown, so an index past its end measures as the whole
        // width.
        auto x = [&](uint32_t index) { return m_widths.Prefix(std::min(index, length)); };
        const float xPrimary = x(vs.primary), xSecondary = x(vs.secondary);
        const float xCursor = x(vs.cursor), xSelection = x(vs.selection);
        // The x of the text's start in client units, kept between paints. It equals the
        // indicator's width at rest and falls as the text moves left.
        float& s = m_scroll;
        // A text that fits is never scrolled.
        if (textWidth < width - indicator) {
            s = indicator;
        } else {
            // Bring the secondary index into view, then the primary one, which
            // wins; the text moves in steps of kScrollStep.
            float d = s + xSecondary - width;
            // With width 200, s = 0 and the index at 230, d is 30, which rounds up to one step: s
            // becomes -80 and the index shows at 150. To the other side a shortfall of less than a
            // step rounds down to nothing and is left to the primary index below.
            if (d > 0)
                s -= std::ceil(d / kScrollStep) * kScrollStep;
            else if ((d = indicator - (s + xSecondary)) > 0)
                s += std::floor(d / kScrollStep) * kScrollStep;
            // The same for the primary index, rounded up both ways so that it does come into view.
            // With no indicator, s = -160 and the index at 130, it stands 30 left of the edge; one
            // step makes s = -80 and shows it at 50.
            d = s + xPrimary - width;
            if (d > 0)
                s -= std::ceil(d / kScrollStep) * kScrollStep;
            else if ((d = indicator - (s + xPrimary)) > 0)
                s += std::ceil(d / kScrollStep) * kScrollStep;
            // Whole steps can overshoot. The lower bound keeps the text's end from leaving a gap
            // at the right: width 200 and a text of 500 allow no less than -300. The upper bound
            // keeps its start from moving right of the indicator.
            s = std::max(s, width - textWidth);
            if (s > indicator)
                s = indicator;
        }
        if (rec->layers & CtlLayerBit(CTL_EDIT_LAYER_TEXT)) {
            // A long text scrolled to the left is drawn from near where it
            // comes into view (the rest is cut at the right edge), from a
            // place where its line lands on the same pixels.
            float startX = 0;
            // Gives the index of the first unit to draw and, in startX, its distance from the
            // start of the text.
            const uint32_t from = m_widths.DrawFrom(-s, s, FrameGetUiScale(), &startX);
            const float rect[4] = {s + startX, 0, width, height};
            // The kept widths tell the layout how much of the line fits, so
            // the drawing does not measure it again.
            struct FrameTextLayout known = {};
            // May be null, and then the drawing measures the text itself. The pens count from the
            // start of the text, so pensBase tells the drawing where the part handed over begins.
            const float* pens = m_widths.Exact();
            if (pens && from < length) {
                known.flags = FRAME_TEXT_LAYOUT_PENS;
                known.pens = pens + from;
                known.pensBase = startX;
            }
            // Sent as a message so that another handler can draw the text in its own way;
            // OnMessage holds the default. The layout is passed by address and lives on this
            // stack, so it is good only during the call.
            FrameSendTextMsg(frameId, CTL_EDIT_MSG_DRAW_TEXT, display.c_str() + from, length - from, rect,
                             kLineLayout, 0, 0, known.flags ? reinterpret_cast<uintptr_t>(&known) : 0, nullptr);
            if (!FrameIsValid(frameId))
                return 0;
        }
        // A selection that blinks is put on the layer of the caret, any other on the selection
        // layer.
        if (vs.cursor != vs.selection) {
            const uint32_t layer = vs.blinkSelection ? CTL_EDIT_LAYER_FOCUS : CTL_EDIT_LAYER_SELECTION;
            if (rec->layers & CtlLayerBit(layer)) {
                // Cut to the client's sides, since the selected text may reach far out of view on
                // either side.
                const float rect[4] = {std::max(0.0f, s + std::min(xCursor, xSelection)), 0,
                                       std::min(width, s + std::max(xCursor, xSelection)), height};
                FramePaint(frameId, CTL_EDIT_PAINT_SELECTION, 0, rect, layer, nullptr);
            }
        }
        if (vs.showCaret && (rec->layers & CtlLayerBit(CTL_EDIT_LAYER_FOCUS))) {
            const float u = FrameGetUiScale();
            // The caret is two scaled units wide, centred on the boundary. At either edge it is
            // shifted inwards by half its width, so that at x = 0 it covers 0 to 2u instead of
            // being cut in half.
            float rect[4] = {s + xCursor - u, 0, s + xCursor + u, height};
            if (rect[0] < 0) {
                rect[0] += u;
                rect[2] += u;
            } else if (rect[2] > width) {
                rect[0] -= u;
                rect[2] -= u;
            }
            FramePaint(frameId, CTL_EDIT_PAINT_CARET, 0, rect, CTL_EDIT_LAYER_FOCUS, nullptr);
        }
        if (indicator && (rec->layers & CtlLayerBit(CTL_EDIT_LAYER_INDICATOR))) {
            const float m = std::max(CtlFontHeight(frameId), 16 * FrameGetUiScale());
            // The indicator is placed from the frame's left edge, which is turned into client
            // coordinates here.
            const float x0 = rec->frameRect[0] - rec->clientRect[0];
            const float rect[4] = {x0 + 1, height / 2 - m / 2, x0 + 1 + m, height / 2 + m / 2};
            FramePaint(frameId, CTL_EDIT_PAINT_IME_INDICATOR, 0, rect, CTL_EDIT_LAYER_INDICATOR, nullptr);
        }
        // Must be set before TellImeCaret below, which reads it, and is also what PlaceImeWindows
        // goes by.
        m_caretX = s + xCursor;
        if (rec->layers & CtlLayerBit(CTL_EDIT_LAYER_MARKS))
            PaintMarks(frameId, display, s, height);
        if (IsImeFocus())
            TellImeCaret(frameId, height);
        return FrameCallBase(hdr, rec, nullptr);
    }

    // Used when the edit gains the focus and again when the private mark changes while it has it.
    bool TypingPrivate(const FrameMsgHdr& hdr) const {
        return m_typingPrivate || (hdr.styles & CTL_EDIT_STYLE_PASSWORD);
    }

    // Both directions end in a notification that may destroy the frame. On gaining the focus,
    // s_focusEdit is set first because TellImeText does nothing for an edit that is not the
    // focused one.
    int32_t OnFocus(const FrameMsgHdr& hdr, uintptr_t focused) {
        const FrameId frameId = hdr.frameId;
        if (focused) {
            s_focusEdit = frameId;
            // What is typed into a password edit (or one marked private)
            // stays out of recordings.
            EventSetTypingPrivate(TypingPrivate(hdr));
            ShowCapsWarning(frameId, FrameIsKeyToggled(KEY_CAPS_LOCK));
            // Selects everything with the cursor at the end, so that typing replaces the old text.
            // A read-only edit, or one that keeps its selection, is left as it was.
            if (!m_readOnly && !(hdr.styles & CTL_EDIT_STYLE_KEEP_SELECTION))
                m_text.SetSelection(m_text.Length(), 0);
            Repaint(frameId);
            FrameNotify(frameId, CTL_EDIT_NOTIFY_FOCUS_GAINED, 0, nullptr);
            if (!FrameIsValid(frameId))
                return 0;
            if (hdr.styles & CTL_EDIT_STYLE_ENABLE_IME) {
                // The flag pairs this enable with the disable in EndIme, so a second focus message
                // does not enable twice.
                if (!m_imeOn) {
                    m_imeOn = true;
                    WindowCommand(OS_IME_ENABLE);
                }
                TellImeText();
            }
        } else {
            // Another edit may have taken the focus over already; its entry and its private state
            // must then stay.
            if (s_focusEdit == frameId) {
                s_focusEdit = 0;
                EventSetTypingPrivate(false);
            }
            ShowCapsWarning(frameId, false);
            // EndIme notifies when the input method was on, so the frame can be gone at this
            // point.
            if (!EndIme(true) || !FrameIsValid(frameId))
                return 0;
            // Drops the selection but keeps the cursor where it was.
            if (!(hdr.styles & CTL_EDIT_STYLE_KEEP_SELECTION))
                m_text.SetSelection(m_text.Cursor(), m_text.Cursor());
            Repaint(frameId);
            FrameNotify(frameId, CTL_EDIT_NOTIFY_FOCUS_LOST, 0, nullptr);
            if (!FrameIsValid(frameId))
                return 0;
        }
        return FrameCallBase(hdr, reinterpret_cast<void*>(focused), nullptr);
    }

    // The switch changes m_text and sets flags; the tail then acts on them in a fixed order:
    // notify, report the change, repaint, tell the input method. Keys that are not taken go to the
    // base class at once, and handled ones go there at the end too.
    int32_t OnKeyDown(const FrameMsgHdr& hdr, FrameKeyCodeRec* rec, void* out) {
        if (rec->mods & FRAME_MOD_ALT)
            return FrameCallBase(hdr, rec, out);
        // The multi-line edit has its own meaning for these keys; the others, such as Left, Right
        // and Backspace, are shared.
        if (m_lines && LinesKey(rec->key))
            return OnKeyDownLines(hdr, rec, out);
        const FrameId frameId = hdr.frameId;
        const bool shift = rec->mods & FRAME_MOD_SHIFT;
        const bool ctrl = rec->mods & FRAME_MOD_CTRL;
        bool changed = false, repaint = true, caretMoved = false;
        uint32_t notify = 0;
        // Taken before anything moves. With Shift, moveTo keeps the old anchor and so extends the
        // selection: from cursor 3 and anchor 3, Shift and Right gives cursor 4 and anchor 3.
        // Without Shift the anchor goes along and the selection is gone.
        const uint32_t cursor = m_text.Cursor(), anchor = m_text.Anchor();
        auto moveTo = [&](uint32_t to) {
            m_text.SetSelection(to, shift ? anchor : to);
            caretMoved = true;
        };
        switch (rec->key) {
        case KEY_CAPS_LOCK:
            ShowCapsWarning(frameId, FrameIsKeyToggled(KEY_CAPS_LOCK));
            break;
        case KEY_ESCAPE:
            notify = CTL_EDIT_NOTIFY_ESCAPE;
            repaint = false;
            break;
        case KEY_BACKSPACE:
        case KEY_DELETE:
            if (m_readOnly) {
                repaint = false;
            } else {
                if (rec->key == KEY_BACKSPACE)
                    m_text.Backspace();
                else
                    m_text.DeleteForward();
                changed = true;  // Backspace at the start still reports a change
            }
            break;
        case KEY_ENTER:
        case KEY_PAD_ENTER:
            notify = CTL_EDIT_NOTIFY_ENTER;
            repaint = false;
            break;
        case KEY_TAB:
            notify = CTL_EDIT_NOTIFY_TAB;
            repaint = false;
            break;
        case KEY_END:
            moveTo(m_text.Length());
            break;
        case KEY_HOME:
            moveTo(0);
            break;
        // Without Shift, Left on a selection goes to its lower end instead of one unit back:
        // cursor 5 and anchor 2 end at 2. At index 0 it stays, since the index is unsigned and
        // must not go below zero.
        case KEY_LEFT:
            if (ctrl)
                moveTo(m_text.PrevWord(cursor));
            else if (cursor != anchor && !shift)
                moveTo(m_text.SelectionMin());
            else
                moveTo(cursor ? cursor - 1 : 0);
            break;
        // The mirror of Left: a selection collapses to its upper end, and a single step stops at
        // the text's length.
        case KEY_RIGHT:
            if (ctrl)
                moveTo(m_text.NextWord(cursor));
            else if (cursor != anchor && !shift)
                moveTo(m_text.SelectionMax());
            else
                moveTo(std::min(cursor + 1, m_text.Length()));
            break;
        case KEY_A:
            if (!ctrl)
                return FrameCallBase(hdr, rec, out);
            m_text.SetSelection(m_text.Length(), 0);
            caretMoved = true;
            break;
        case KEY_A + 2:  // C
            if (!ctrl)
                return FrameCallBase(hdr, rec, out);
            Copy();
            repaint = false;
            break;
        case KEY_A + 21:  // V
            if (!ctrl)
                return FrameCallBase(hdr, rec, out);
            // A paste that added nothing neither notifies nor repaints.
            changed = Paste(frameId);
            repaint = changed;
            break;
        case KEY_A + 23:  // X
            if (!ctrl)
                return FrameCallBase(hdr, rec, out);
            changed = Cut();
            repaint = changed;
            break;
        default:
            return FrameCallBase(hdr, rec, out);
        }
        // The cursor may have left the displayed lines through a key of the shared set.
        if (m_lines)
            FollowCursor();
        // Only Escape, Enter and Tab set this, and they never set changed, so at most one of the
        // two notifications goes out for a key.
        if (notify) {
            FrameNotify(frameId, notify, 0, nullptr);
            if (!FrameIsValid(frameId))
                return 0;
        }
        // The input method learns the new text before the parent hears of the change; if the
        // parent then sets another text, CTL_EDIT_MSG_SET_TEXT tells it again.
        if (changed) {
            TellImeText();
            FrameNotify(frameId, CTL_EDIT_NOTIFY_CHANGED, 0, nullptr);
            if (!FrameIsValid(frameId))
                return 0;
        }
        if (repaint)
            RepaintContent(frameId);
        // Needed only for moves without a change of text, since TellImeText passes the selection
        // on as well.
        if (caretMoved)
            TellImeSelection();
        return FrameCallBase(hdr, rec, out);
    }

    // Places the cursor, extends the selection with Shift, or selects a word on a double click.
    int32_t OnMouseDown(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        // A click during a composition only asks for the composition to be completed; the cursor
        // is not moved by it.
        if (m_text.Composing()) {
            WindowCommand(OS_IME_COMPLETE_COMPOSITION);
            return FrameCallBase(hdr, rec, out);
        }
        if (rec->button != BUTTON_LEFT)
            return FrameCallBase(hdr, rec, out);
        // Kept so that OnMouseMove can ignore moves reported at the very point of the press;
        // otherwise the word selected by a double click would shrink again.
        m_mouseDown = {rec->x, rec->y};
        if (rec->clickFlags & FRAME_CLICK_DOUBLE) {
            // The first press of a double click has already put the cursor at the point, so no hit
            // test is made here.
            const uint32_t at = m_text.Cursor();
            // A cursor right at the start of a word must not go back a word. In "one two" index 4
            // follows a blank and is used as it is, while index 5 goes back to the word's start
            // first.
            const bool wordStart = at == 0 || CtlEditIsWhite(m_text.At(at - 1));
            const uint32_t start = wordStart ? at : m_text.PrevWord(at);
            m_text.SetSelection(m_text.NextWord(start), start);
        } else {
            const uint32_t at = m_lines ? HitTestLines(rec->x, rec->y) : HitTest(hdr.frameId, rec->x);
            m_text.SetSelection(at, (rec->mods & FRAME_MOD_SHIFT) ? m_text.Anchor() : at);
        }
        RepaintContent(hdr.frameId);
        TellImeSelection();
        return FrameCallBase(hdr, rec, out);
    }

    // While the left button is held the cursor follows the mouse and the anchor stays where the
    // press put it.
    int32_t OnMouseMove(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        if ((rec->buttonState & (1u << BUTTON_LEFT)) && !m_text.Composing() &&
            (rec->x != m_mouseDown.x || rec->y != m_mouseDown.y)) {
            m_text.SetSelection(m_lines ? HitTestLines(rec->x, rec->y) : HitTest(hdr.frameId, rec->x),
                                m_text.Anchor());
            RepaintContent(hdr.frameId);
            TellImeSelection();
        }
        return FrameCallBase(hdr, rec, out);
    }

    // Places the child windows that hang on the edit and then leaves the rest to CtlInstance.
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        const FrameId warning = FrameGetChild(hdr.frameId, CTL_EDIT_CHILD_CAPS_WARNING);
        if (warning) {
            // Measured with a limited width but practically unlimited height, so a long warning
            // wraps and does not reach far to the left.
            const MathVec2 size = FrameMeasure(warning, {kCapsWarningMaxWidth, 10000});
            FrameSetRect(warning, {rec->x0 - size.x - kCapsWarningGap, rec->y0 - size.y}, size);
        }
        PlaceImeWindows(hdr.frameId);
        if (m_lines) {
            // The scroll bar along the right edge of the client area.
            if (const FrameId bar = FrameGetChild(hdr.frameId, CTL_EDIT_CHILD_SCROLL_BAR)) {
                // The bar takes its own measured width and the full height of the client area;
                // OnRepaintLines keeps the text clear of it.
                const MathRect client = FrameGetClientRect(hdr.frameId);
                const float width = FrameMeasure(bar, {0, 0}).x;
                FrameSetRect(bar, {client.x1 - client.x0 - width, 0}, {width, client.y1 - client.y0});
            }
        }
        return CtlInstance::OnLayout(hdr, rec);
    }

    // Turns the scroll bar's notifications into moves of the view. A repaint is asked for only
    // when the view moved, and in that paint the bar is told its new position.
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (m_lines && rec->childCode == CTL_EDIT_CHILD_SCROLL_BAR) {
            bool moved = false;
            switch (rec->notifyId) {
            case CTL_SCROLL_NOTIFY_STEP_FORWARD:
                moved = m_lines->MoveView(CtlEditLines::LINE_FORWARD);
                break;
            case CTL_SCROLL_NOTIFY_STEP_BACK:
                moved = m_lines->MoveView(CtlEditLines::LINE_BACK);
                break;
            case CTL_SCROLL_NOTIFY_PAGE_FORWARD:
                moved = m_lines->MoveView(CtlEditLines::PAGE_FORWARD);
                break;
            case CTL_SCROLL_NOTIFY_PAGE_BACK:
                moved = m_lines->MoveView(CtlEditLines::PAGE_BACK);
                break;
            case CTL_SCROLL_NOTIFY_POSITION:
                ASSERTMSG(int32_t(rec->param) >= 0, "0<=(int)msg.notifyData");
                // The view itself follows at the next paint, so this case asks for one without
                // checking whether the line differs.
                m_lines->RequestFirstLine(int32_t(rec->param));
                moved = true;
                break;
            default:
                break;
            }
            if (moved)
                Repaint(hdr.frameId);
        }
        return FrameCallBase(hdr, rec, out);
    }

    // The wanted size is that of the shown text on a single line, for multi-line edits as well.
    // With nothing to show it is a square of one font height, so the edit does not shrink to
    // nothing.
    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        const std::u16string display = DisplayText();
        if (display.empty()) {
            rec->desired[0] = rec->desired[1] = CtlFontHeight(hdr.frameId);
        } else {
            const MathRect rect = {0, 0, rec->availableWidth, rec->availableHeight};
            const CtlTextOptions opts = CtlTextOpts(FRAME_TEXT_SINGLE_LINE);
            const MathVec2 size =
                FrameMeasureText(hdr.frameId, display.c_str(), uint32_t(display.size()), rect, opts.words, nullptr);
            rec->desired[0] = size.x;
            rec->desired[1] = size.y;
        }
        return FrameCallBase(hdr, rec, nullptr);
    }

    // The decoded text is stored even while the edit holds text of its own, because the store
    // comes first in the condition; only the repaint is saved, as the placeholder is not visible
    // then.
    int32_t OnTextDecoded(const FrameMsgHdr& hdr, FrameTextDecodedRec* rec) {
        // Only the placeholder is decoded here, with cookie 0.
        if (rec->cookie == 0 && m_placeholder.OnDecoded(0, rec->text) && m_text.Length() == 0)
            Repaint(hdr.frameId);
        return FrameCallBase(hdr, rec, nullptr);
    }

    // Reloads in any case, and repaints only if the edit is empty and can show the result.
    int32_t OnTextReload(const FrameMsgHdr& hdr, FrameTextReloadRec* rec) {
        if (m_placeholder.Reload(hdr.frameId, 0) && m_text.Length() == 0)
            Repaint(hdr.frameId);
        return FrameCallBase(hdr, rec, nullptr);
    }

    // Messages without a method of their own. Cases that answer a query or a command return 1 and
    // stop there; cases that break out of the switch pass the message on to the base class.
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        const FrameId frameId = hdr.frameId;
        switch (hdr.msgId) {
        case FRAME_MSG_POST_CREATE:
            if (m_lines)
                CreateScrollBar(frameId, hdr.styles);
            break;
        case FRAME_MSG_WHEEL:
            if (m_lines) {
                const FrameMouseRec* rec = static_cast<const FrameMouseRec*>(data);
                float delta = 0;
                static_assert(sizeof(delta) == sizeof(rec->button));
                // For a wheel message the button field carries the bits of a float, so they are
                // copied over and not converted.
                std::memcpy(&delta, &rec->button, sizeof(delta));
                if (m_lines->Wheel(delta))
                    RepaintContent(frameId);
                // Taken even when the view is already at its end and did not move.
                return 1;
            }
            break;
        case FRAME_MSG_KEY:
            InsertChar(frameId, static_cast<const FrameKeyRec*>(data)->character);
            if (!FrameIsValid(frameId))
                return 0;
            break;
        case FRAME_MSG_GET_INSETS: {
            ASSERTMSG(out, "param");
            float* insets = static_cast<float*>(out);
            // Four units between the frame and its client area on each side.
            insets[0] = insets[1] = insets[2] = insets[3] = 4;
            break;
        }
        case FRAME_MSG_TEXT_STYLE:
            Repaint(frameId);
            break;
        case FRAME_MSG_IME_CAND_CHANGE:
            if (const FrameId cand = FrameGetChild(frameId, CTL_EDIT_CHILD_CANDIDATES))
                FrameSend(cand, CTL_IME_MSG_UPDATE, data, nullptr);
            PlaceImeWindows(frameId);
            break;
        case FRAME_MSG_IME_CAND_CLOSE:
            if (const FrameId cand = FrameGetChild(frameId, CTL_EDIT_CHILD_CANDIDATES))
                FrameDestroy(cand);
            break;
        // Both windows are opened the same way: an existing one is used again, otherwise one is
        // created. The update comes before the placing, because PlaceImeWindows goes by the
        // window's measured size.
        case FRAME_MSG_IME_CAND_OPEN:
        case FRAME_MSG_IME_READING: {
            const bool reading = hdr.msgId == FRAME_MSG_IME_READING;
            const uint32_t code = reading ? CTL_EDIT_CHILD_READING : CTL_EDIT_CHILD_CANDIDATES;
            FrameId window = FrameGetChild(frameId, code);
            if (!window) {
                // The built-in procedures are the defaults; a handler of the message may put its
                // own in their place.
                CtlEditChildProcs procs = {CtlImeCandProc, CtlImeReadingProc, nullptr};
                FrameSend(frameId, CTL_EDIT_MSG_GET_CHILD_PROCS, nullptr, &procs);
                window = FrameCreate(frameId, 0x120, code, reading ? procs.reading : procs.candidates, 0, nullptr);
            }
            if (window)
                FrameSend(window, CTL_IME_MSG_UPDATE, data, nullptr);
            PlaceImeWindows(frameId);
            break;
        }
        case FRAME_MSG_IME_READING_CLOSE:
            if (const FrameId reading = FrameGetChild(frameId, CTL_EDIT_CHILD_READING))
                FrameDestroy(reading);
            break;
        case FRAME_MSG_IME_STATE_WORDS: {
            const uint32_t* words = static_cast<const uint32_t*>(data);
            // The open state decides whether the indicator takes room at the left, which moves the
            // text, so a change needs a repaint; equal words cost nothing.
            if (words[0] != m_imeConversion || words[1] != m_imeOpen) {
                m_imeConversion = words[0];
                m_imeOpen = words[1];
                Repaint(frameId);
            }
            break;
        }
        case FRAME_MSG_IME_SELECTION: {
            const uint32_t* words = static_cast<const uint32_t*>(data);
            // The words are the cursor and the two ends of the selection. The anchor is the end
            // the cursor is not on: 5, 2, 5 gives anchor 2, and 2, 2, 5 gives anchor 5. The input
            // method is not told back, since the news came from it.
            m_text.SetSelection(words[0], words[2] == words[0] ? words[1] : words[2]);
            RepaintContent(frameId);
            break;
        }
        case FRAME_MSG_IME_COMPOSITION:
            SetComposition(frameId, *static_cast<const FrameImeCompositionRec*>(data));
            if (!FrameIsValid(frameId))
                return 0;
            break;
        case CTL_EDIT_MSG_IS_READ_ONLY:
            ASSERTMSG(out, "readOnly");
            *static_cast<uint32_t*>(out) = m_readOnly;
            return 1;
        case CTL_EDIT_MSG_GET_TEXT: {
            // The capacity travels in the data pointer and counts the terminating zero.
            const uint32_t capacity = uint32_t(reinterpret_cast<uintptr_t>(data));
            ASSERTMSG(out, "text");
            // With no room at all not even the terminator is written.
            if (!capacity)
                return 1;
            char16_t* text = static_cast<char16_t*>(out);
            // A longer text is cut: a capacity of 8 gives at most 7 units and the zero.
            const uint32_t count = std::min(capacity - 1, m_text.VisibleLength());
            std::copy(m_text.Data(), m_text.Data() + count, text);
            text[count] = 0;
            return 1;
        }
        case CTL_EDIT_MSG_GET_TEXT_LENGTH:
            ASSERTMSG(out, "textLen");
            *static_cast<uint32_t*>(out) = m_text.VisibleLength();
            return 1;
        case CTL_EDIT_MSG_SET_CHAR_STYLES: {
            const CtlEditCharStylesRec* rec = static_cast<const CtlEditCharStylesRec*>(data);
            // Copied, so the caller's array need not outlive the message. Equal styles do not
            // cause a repaint.
            std::vector<uint32_t> styles(rec->styles, rec->styles + rec->count);
            if (styles != m_charStyles) {
                m_charStyles.swap(styles);
                RepaintContent(frameId);
            }
            return 1;
        }
        case CTL_EDIT_MSG_SET_MAX_CHARS: {
            const uint32_t count = uint32_t(reinterpret_cast<uintptr_t>(data));
            ASSERTMSG(count >= 1, "charCount >= 1");
            // The input method and the screen are brought up to date only when SetMaxChars returns
            // true.
            if (m_text.SetMaxChars(count)) {
                TellImeText();
                RepaintContent(frameId);
            }
            return 1;
        }
        case CTL_EDIT_MSG_SET_READ_ONLY:
            m_readOnly = reinterpret_cast<uintptr_t>(data) != 0;
            if (m_text.Composing())
                WindowCommand(OS_IME_COMPLETE_COMPOSITION);
            // The background's colour depends on the read-only state, so repainting the content
            // alone would not do.
            Repaint(frameId);
            return 1;
        case CTL_EDIT_MSG_SET_PLACEHOLDER: {
            const char16_t* coded = static_cast<const char16_t*>(data);
            // Null clears the placeholder just as an empty string does. Otherwise the edit
            // registers for the reload message that OnTextReload answers.
            if (coded && coded[0]) {
                m_placeholder.SetCoded(frameId, coded, 0);
                FrameRegisterMsg(frameId, FRAME_MSG_TEXT_RELOAD);
            } else {
                m_placeholder.Clear();
            }
            Repaint(frameId);
            return 1;
        }
        case CTL_EDIT_MSG_SET_SELECTION: {
            const CtlEditSelection* sel = static_cast<const CtlEditSelection*>(data);
            // An index equal to the length is allowed: it stands behind the last unit.
            ASSERTMSG(sel->cursor <= m_text.Length(), "selection.cursorIndex < m_text.Count()");
            ASSERTMSG(sel->anchor <= m_text.Length(), "selection.selectionTermIndex < m_text.Count()");
            m_text.SetSelection(sel->cursor, sel->anchor);
            RepaintContent(frameId);
            TellImeSelection();
            return 1;
        }
        case CTL_EDIT_MSG_SET_TEXT: {
            const char16_t* text = static_cast<const char16_t*>(data);
            // A composition's records replace the whole text, so a running one is asked to finish
            // before the new text goes in.
            if (IsImeFocus() && m_text.Composing())
                WindowCommand(OS_IME_COMPLETE_COMPOSITION);
            m_text.SetText(text, 0xFFFFFFFF);
            if (m_lines) {
                // A multi-line edit starts a new text at its beginning.
                m_text.SetSelection(0, 0);
                m_lines->Reset();
            }
            // No changed notification goes out for a text set from code; only edits by the user
            // and the input method report one.
            TellImeText();
            RepaintContent(frameId);
            return 1;
        }
        // The default answer to the message the two repaint methods send. The extra value is the
        // layout they prepared, or 0 when the text has to be laid out from scratch.
        case CTL_EDIT_MSG_DRAW_TEXT: {
            const FrameTextMsgRec* rec = static_cast<const FrameTextMsgRec*>(data);
            const MathRect rect = {rec->rect[0], rec->rect[1], rec->rect[2], rec->rect[3]};
            const CtlTextOptions opts = CtlTextOpts(rec->style, rec->flags, rec->color);
            FrameAddTextModels(frameId, rec->text, rec->length, rect, opts.words,
                               reinterpret_cast<struct FrameTextLayout*>(rec->extra), rec->models, CTL_EDIT_LAYER_TEXT);
            return 1;
        }
        case CTL_EDIT_MSG_GET_VISUAL_STATE:
            ASSERTMSG(out, "state");
            *static_cast<CtlEditVisualState*>(out) = VisualState();
            return 1;
        case CTL_EDIT_MSG_SET_TYPING_PRIVATE:
            m_typingPrivate = reinterpret_cast<uintptr_t>(data) != 0;
            // Takes effect at once for the focused edit; for the others OnFocus applies it later.
            if (s_focusEdit == frameId)
                EventSetTypingPrivate(TypingPrivate(hdr));
            return 1;
        default:
            break;
        }
        return FrameCallBase(hdr, data, out);
    }

private:
    // The text shown: the placeholder while the edit is empty, one star per
    // unit of a password, else the text itself.
    std::u16string DisplayText() const {
        // Comes first, so an empty password edit shows its placeholder. In the other two cases
        // each unit of the text is one unit of the result, so an index into what is shown is also
        // an index into m_text.
        if (PlaceholderShown())
            return std::u16string(m_placeholder.Shown(), m_placeholder.ShownLength());
        if (m_text.Styles() & CTL_EDIT_STYLE_PASSWORD)
            return std::u16string(m_text.Length(), u'*');
        return std::u16string(m_text.Data(), m_text.Length());
    }

    bool PlaceholderShown() const {
        // A composition hides the placeholder even before its first unit, and a placeholder not
        // yet decoded counts as none.
        return m_text.Length() == 0 && !m_text.Composing() && m_placeholder.ShownLength() > 0;
    }

    // Derives what to paint from the text, the placeholder and the composition without changing
    // any of them. Both repaint methods go by it, and CTL_EDIT_MSG_GET_VISUAL_STATE hands it out.
    CtlEditVisualState VisualState() const {
        CtlEditVisualState vs = {};
        vs.primary = vs.secondary = vs.cursor = m_text.Cursor();
        vs.selection = m_text.Anchor();
        vs.showCaret = !m_readOnly && !m_text.HasSelection();
        vs.scrollOffset = m_scroll;
        vs.composing = m_text.Composing();
        if (PlaceholderShown()) {
            vs.placeholderShown = true;
            if (FrameIsFocused(m_frameId)) {
                // The placeholder is drawn as selected.
                vs.primary = vs.secondary = 0;
                // An index into the placeholder and not into the text, which is empty here.
                vs.cursor = m_placeholder.ShownLength();
                vs.selection = 0;
                vs.showCaret = false;
            }
        } else if (m_text.Composing()) {
            // The composition as a whole is marked as selected, and the selection blinks in place
            // of the caret.
            if (m_wholeSelected) {
                vs.blinkSelection = true;
                vs.showCaret = false;
            } else {
                // Clauses with attribute 1 or 3 are shown as the selection, from the start of the
                // first to the end of the last. With 0-2 of attribute 2 and 2-4 and 4-6 of
                // attribute 1 the selection is 2 and the cursor 6. Without such a clause the
                // text's own cursor and anchor stay.
                bool found = false;
                for (const Clause& c : m_clauses) {
                    if (c.attribute != 1 && c.attribute != 3)
                        continue;
                    // Clauses are those of the last record; the text may
                    // have shrunk since.
                    if (!found)
                        vs.selection = std::min(c.start, m_text.Length());
                    vs.cursor = std::min(c.end, m_text.Length());
                    found = true;
                }
            }
        }
        return vs;
    }

    float Measure(const std::u16string& text, uint32_t count) const {
        // The widths are kept for the text last given, which is why the many calls of one search
        // can ask for the same text again.
        m_widths.Use(m_frameId, text);
        return m_widths.Prefix(count);
    }

    // The caret index nearest to x in client units.
    uint32_t HitTest(FrameId frameId, float x) const {
        // The placeholder is not text, so a click on it means index 0.
        if (PlaceholderShown())
            return 0;
        // From client units to a distance from the start of the text.
        const float local = x - m_scroll;
        if (local <= 0)
            return 0;
        const MathRect client = FrameGetClientRect(frameId);
        // A point right of the client area means the end of the text, even if more of the text is
        // hidden there.
        if (x > client.x1 - client.x0)
            return m_text.Length();
        const std::u16string display = DisplayText();
        // The last boundary at or left of the point, then the nearer of it
        // and the next one.
        uint32_t low = 0, high = uint32_t(display.size());
        // A binary search over the prefix widths. The middle is rounded up, for with low = mid a
        // middle rounded down would stay at low for ever. With widths 0, 10, 20, 30 and a point at
        // 17 the search ends at 1; the next boundary is 3 away against 7, so the result is 2.
        while (low < high) {
            const uint32_t mid = (low + high + 1) / 2;
            if (Measure(display, mid) <= local)
                low = mid;
            else
                high = mid - 1;
        }
        if (low < display.size()) {
            const float left = Measure(display, low), right = Measure(display, low + 1);
            // A point exactly halfway stays with the left boundary.
            if (right - local < local - left)
                ++low;
        }
        return low;
    }

    void PaintMarks(FrameId frameId, const std::u16string& display, float s, float height) {
        // The styles are set apart from the text and may be more or fewer than its units.
        const uint32_t length = uint32_t(std::min(display.size(), m_charStyles.size()));
        for (uint32_t i = 0; i < length;) {
            const uint32_t style = m_charStyles[i];
            uint32_t end = i + 1;
            // Neighbours of equal style make one rectangle: the styles 0, 1, 1, 2 paint 1 to 3 and
            // 3 to 4.
            while (end < length && m_charStyles[end] == style)
                ++end;
            if (style) {
                const float rect[4] = {s + Measure(display, i), -1, s + Measure(display, end), height + 1};
                FramePaint(frameId, CTL_EDIT_PAINT_CHAR_STYLE + style, 0, rect, CTL_EDIT_LAYER_MARKS, nullptr);
            }
            i = end;
        }
        if (!m_text.Composing())
            return;
        for (const Clause& c : m_clauses) {
            // Clamped, because the clauses may reach past a text that has become shorter since
            // their record.
            const uint32_t start = std::min<uint32_t>(c.start, uint32_t(display.size()));
            const uint32_t end = std::min<uint32_t>(c.end, uint32_t(display.size()));
            // One unit narrower at both ends, so the marks of adjoining clauses stay apart.
            const float rect[4] = {s + Measure(display, start) + 1, -1, s + Measure(display, end) - 1, height + 1};
            FramePaint(frameId, CTL_EDIT_PAINT_CLAUSE + c.attribute, 0, rect, CTL_EDIT_LAYER_MARKS, nullptr);
        }
    }

    // Multi-line edits ---------------------------------------------------------

    static bool LinesKey(uint32_t key) {
        // The keys that OnKeyDownLines handles. The two switches must stay in step: a key listed
        // here but missing there would only set the selection again.
        switch (key) {
        case KEY_ENTER:
        case KEY_PAD_ENTER:
        case KEY_END:
        case KEY_HOME:
        case KEY_PAGE_DOWN:
        case KEY_PAGE_UP:
        case KEY_DOWN:
        case KEY_UP:
            return true;
        default:
            return false;
        }
    }

    // Asks for the procedures through a message first, so a handler can supply a scroll bar of its
    // own.
    void CreateScrollBar(FrameId frameId, uint32_t styles) {
        CtlEditChildProcs procs = {CtlImeCandProc, CtlImeReadingProc, CtlScrollProc};
        FrameSend(frameId, CTL_EDIT_MSG_GET_CHILD_PROCS, nullptr, &procs);
        const FrameId bar = FrameCreate(frameId, 0, CTL_EDIT_CHILD_SCROLL_BAR, procs.scrollBar, 0, nullptr);
        // The bar is hidden rather than left out, since OnRepaintLines expects it to exist.
        if (bar && (styles & CTL_EDIT_STYLE_NO_SCROLLBAR))
            FrameShow(bar, false);
        FrameInvalidateLayout(frameId);
    }

    // After a key of the single-line edit: a cursor that left the view
    // brings its lines into view; one that stayed in it sets the x that Up
    // and Down keep to at the next paint.
    void FollowCursor() {
        // The shown range includes its upper end. Keeping the x is put off to the paint because
        // the caret's place on its line is known only once the lines are laid out.
        const uint32_t cursor = m_text.Cursor();
        const CtlEditRange shown = m_lines->Displayed();
        if (cursor < shown.min || cursor > shown.max)
            m_lines->Follow(cursor);
        else
            m_keepCursor = true;
    }

    // The line below is a whole laid-out line; the line above comes
    // without the character that ended it.
    CtlEditLines::FitFunc LineFit(const std::u16string& display, bool wholeLine) const {
        // Holds the string by reference, so the result may be used only while the caller's string
        // lives.
        return [this, &display, wholeLine](uint32_t start, uint32_t count, float x) {
            return CtlEditFitChars(m_frameId, display, start, count, x, false, wholeLine);
        };
    }

    // Works out the new cursor index and moves there in the common tail. Only Enter changes the
    // text and returns on its own.
    int32_t OnKeyDownLines(const FrameMsgHdr& hdr, FrameKeyCodeRec* rec, void* out) {
        const FrameId frameId = hdr.frameId;
        const bool shift = rec->mods & FRAME_MOD_SHIFT;
        const bool ctrl = rec->mods & FRAME_MOD_CTRL;
        const uint32_t cursor = m_text.Cursor(), length = m_text.Length();
        const std::u16string display = DisplayText();
        uint32_t to = cursor;
        switch (rec->key) {
        case KEY_ENTER:
        case KEY_PAD_ENTER:
            // InsertChar places the cursor and reports the change itself. In a read-only edit it
            // does nothing, yet the Enter notification still goes out.
            InsertChar(frameId, u'\n');
            if (!FrameIsValid(frameId))
                return 0;
            FrameNotify(frameId, CTL_EDIT_NOTIFY_ENTER, 0, nullptr);
            if (!FrameIsValid(frameId))
                return 0;
            FollowCursor();
            Repaint(frameId);
            return FrameCallBase(hdr, rec, out);
        case KEY_END: {
            // The full width as remembered x makes later Up and Down presses keep to the ends of
            // the lines.
            m_lines->SetRememberedX(m_textRect.x1 - m_textRect.x0);
            // The line's end, before the line feed or the blank it ends with
            // (past that the caret would stand on the next line).
            const CtlEditRange line = m_lines->CurrentLine();
            // If the next line is the current one, this is the last line and no ending character
            // has to be left out. For a line over 0 to 3 with another below it, End goes to 2; on
            // the last line it goes to the upper end, at most the text's length.
            const bool last = m_lines->NextLine() == line;
            to = ctrl ? length : std::min(length, last || line.max == line.min ? line.max : line.max - 1);
            break;
        }
        case KEY_HOME:
            // Later Up and Down presses then keep to the starts of the lines.
            m_lines->SetRememberedX(0);
            to = ctrl ? 0 : std::min(length, m_lines->CurrentLine().min);
            break;
        // When the view can move a page the cursor goes to the first character displayed; when it
        // cannot, the start of the range a page ahead is used. At the end of the text nothing
        // moves.
        case KEY_PAGE_DOWN:
            if (cursor < length && m_lines->MoveView(CtlEditLines::PAGE_FORWARD))
                to = std::min(length, m_lines->Displayed().min);
            else if (cursor < length)
                to = std::min(length, m_lines->Range(CtlEditLines::PAGE_FORWARD).min);
            break;
        case KEY_PAGE_UP:
            if (cursor > 0 && m_lines->MoveView(CtlEditLines::PAGE_BACK))
                to = std::min(length, m_lines->Displayed().min);
            else if (cursor > 0)
                to = std::min(length, m_lines->Range(CtlEditLines::PAGE_BACK).min);
            break;
        case KEY_DOWN:
            to = std::min(length, m_lines->LineDown(cursor, LineFit(display, true)));
            break;
        case KEY_UP:
            to = std::min(length, m_lines->LineUp(cursor, LineFit(display, false)));
            break;
        default:
            break;
        }
        // The keep flag is not set here, so a run of Up and Down presses holds on to its x even
        // across shorter lines.
        m_text.SetSelection(to, shift ? m_text.Anchor() : to);
        RepaintContent(frameId);
        TellImeSelection();
        return FrameCallBase(hdr, rec, out);
    }

    // The caret index at a point of the client area: the first displayed
    // line, from the top, whose bottom lies below the point, and the
    // nearest character boundary on it; a point below every displayed line
    // leaves the cursor where it is.
    uint32_t HitTestLines(float x, float y) {
        if (PlaceholderShown())
            return 0;
        const std::u16string display = DisplayText();
        const CtlEditRange shown = m_lines->Displayed();
        if (shown.min >= display.size())
            return m_text.Cursor();
        // Only the displayed part is laid out, so line starts count from shown.min, which is added
        // back to the result.
        const std::u16string part = display.substr(shown.min, shown.max - shown.min);
        const std::vector<CtlEditLine> lines =
            CtlEditLayoutLines(m_frameId, part, m_textRect.x0, m_textRect.x1);
        for (const CtlEditLine& line : lines) {
            // Line edges are measured from the top of the text and y grows upwards. With the top
            // at 60, bottoms of -20 and -40 and a point at 30, the first line's bottom is at 40
            // and is passed over; the second's is at 20, so the point is on that line.
            if (m_textRect.y1 + line.bottom >= y)
                continue;
            // The clicked x becomes the one Up and Down keep to, at the next paint.
            m_keepCursor = true;
            return shown.min + line.start +
                   CtlEditFitChars(m_frameId, part, line.start, line.count, x - m_textRect.x0, true, true);
        }
        return m_text.Cursor();
    }

    // Paints a multi-line edit: lay out the lines, let m_lines choose the ones in view, bring the
    // scroll bar up to date, then draw the layers asked for. The later steps depend on the text
    // rectangle and the view fixed by the earlier ones.
    int32_t OnRepaintLines(const FrameMsgHdr& hdr, FrameRepaintRec* rec) {
        const FrameId frameId = hdr.frameId;
        const std::u16string display = DisplayText();
        const CtlEditVisualState vs = VisualState();
        const float fh = CtlFontHeight(frameId);
        const float indicator = m_imeOpen ? fh * 1.2f : 0;
        const FrameId bar = FrameGetChild(frameId, CTL_EDIT_CHILD_SCROLL_BAR);
        ASSERTMSG(bar, "scrollFrameId");

        // The text rectangle: the client area less the indicator on the
        // left and the scroll bar (with a quarter line's gap) on the right.
        const float width = rec->clientRect[2] - rec->clientRect[0];
        const float height = rec->clientRect[3] - rec->clientRect[1];
        // A reference to the member: hit tests and the End key use the rectangle this paint leaves
        // behind.
        MathRect& r = m_textRect;
        r = {std::min(indicator, width), 0, width, height};
        // A hidden bar takes no room. The outer bounds keep the rectangle from getting a negative
        // width in a very narrow edit.
        if (FrameIsShown(bar))
            r.x1 = std::max(r.x0, std::max(r.x0, r.x1 - FrameMeasure(bar, {0, 0}).x) - fh * 0.25f);

        // A copy: drawing may come back here (a skin's repaint).
        const std::vector<CtlEditLine> lines = m_lineLayout.Get(frameId, display, r.x0, r.x1);
        // One more than the text has units, for the caret's place behind the last one.
        const uint32_t n = uint32_t(display.size()) + 1;
        // Must come before the queries below, as it settles which lines are in view for this
        // layout and cursor.
        m_lines->Update(lines, n, height, vs.cursor);
        // The bar is told only what changed: each change repaints it.
        const uint32_t bar3[3] = {m_lines->ScrollPage(), m_lines->ScrollRangeMax(), m_lines->ScrollPos()};
        // m_barSent starts out with values no ordinary view produces, so the first paint sends all
        // three.
        if (bar3[0] != m_barSent[0])
            CtlScrollSetPage(bar, bar3[0]);
        if (bar3[1] != m_barSent[1])
            CtlScrollSetRange(bar, 0, int32_t(bar3[1]));
        // The position goes last, and again with each new range even if it is unchanged itself.
        if (bar3[2] != m_barSent[2] || bar3[1] != m_barSent[1])
            CtlScrollSetPos(bar, int32_t(bar3[2]));
        std::copy(bar3, bar3 + 3, m_barSent);

        const CtlEditRange shown = m_lines->Displayed();
        ASSERTMSG(shown.min <= n, "m_displayedChars.min <= displayText.Count()");
        ASSERTMSG(shown.max <= n, "m_displayedChars.max <= displayText.Count()");
        const uint32_t first = m_lines->FirstLine(), end = m_lines->EndLine();
        // A line's edges in client coordinates: the first displayed line's
        // top at the text rectangle's top.
        const float top0 = first < lines.size() ? lines[first].top : 0;
        // The scrolling shows up here: with the first displayed line's top at -40, a line with its
        // top at -60 lands 20 below the rectangle's upper edge.
        auto lineTop = [&](uint32_t k) { return r.y1 - (top0 - lines[k].top); };
        auto lineBottom = [&](uint32_t k) { return r.y1 - (top0 - lines[k].bottom); };

        // The caret on the current line.
        float offset = 0, caretTop = r.y1, caretBottom = r.y1 - fh;
        // Without a line in view the defaults above leave the caret one font height tall at the
        // upper left.
        if (!lines.empty() && end > first) {
            const uint32_t k = m_lines->CurrentLineIndex();
            const CtlEditRange line = m_lines->CurrentLine();
            // The text from the line's start to the cursor gives the caret's x; a cursor at the
            // very start needs no measuring.
            if (vs.cursor > line.min)
                offset = m_caretMeasure.Get(frameId, display, line.min, std::min(vs.cursor, line.max) - line.min);
            caretTop = lineTop(k);
            caretBottom = lineBottom(k);
        }
        const bool caretInView = shown.min <= vs.cursor && vs.cursor <= shown.max;

        // The shown range may reach one past the text, so both ends are clamped before they index
        // the string.
        const uint32_t m = std::min<uint32_t>(shown.min, uint32_t(display.size()));
        const uint32_t bigM = std::min<uint32_t>(shown.max, uint32_t(display.size()));
        if (m < bigM && (rec->layers & CtlLayerBit(CTL_EDIT_LAYER_TEXT))) {
            const float rect[4] = {r.x0, r.y0, r.x1, r.y1};
            // The kept lines from the first one shown, whole within the
            // text drawn, so that the drawing does not fit them again.
            std::vector<FrameTextLine> known;
            // Passes on only lines that follow each other without a gap from the first unit drawn
            // and lie wholly inside the part drawn. The first line that does not fit ends the
            // list.
            uint32_t k = first, at = m;
            while (k < lines.size() && lines[k].start < m)
                ++k;
            for (; k < lines.size() && lines[k].start == at && at + lines[k].consumed <= bigM; ++k) {
                // A line may consume more units than it draws, such as the line feed that ended
                // it.
                known.push_back({nullptr, lines[k].drawn, lines[k].consumed, 0, 0, 0, 0, lines[k].width});
                at += lines[k].consumed;
            }
            struct FrameTextLayout layout = {};
            layout.flags = FRAME_TEXT_LAYOUT_KNOWN_LINES;
            layout.knownLines = known.data();
            layout.knownLineCount = uint32_t(known.size());
            FrameSendTextMsg(frameId, CTL_EDIT_MSG_DRAW_TEXT, display.c_str() + m, bigM - m, rect, 0, 0, 0,
                             known.empty() ? 0 : reinterpret_cast<uintptr_t>(&layout), nullptr);
            // The text rectangle is a member, so nothing below may run once the frame is gone.
            if (!FrameIsValid(frameId))
                return 0;
        }
        if (vs.cursor != vs.selection) {
            const uint32_t layer = vs.blinkSelection ? CTL_EDIT_LAYER_FOCUS : CTL_EDIT_LAYER_SELECTION;
            const uint32_t a = std::min(vs.cursor, vs.selection), b = std::max(vs.cursor, vs.selection);
            for (uint32_t k = first; k < end && (rec->layers & CtlLayerBit(layer)); ++k) {
                // Cuts the selection to this line's own units: a selection of 3 to 9 over lines of
                // 0 to 5 and 5 to 10 gives 3 to 5 and 5 to 9. Lines without a share are skipped.
                const uint32_t from = std::max(a, lines[k].start), to = std::min(b, lines[k].start + lines[k].count);
                if (from >= to)
                    continue;
                const float rect[4] = {r.x0 + CtlEditMeasure(frameId, display, lines[k].start, from - lines[k].start),
                                       lineBottom(k),
                                       r.x0 + CtlEditMeasure(frameId, display, lines[k].start, to - lines[k].start),
                                       lineTop(k)};
                FramePaint(frameId, CTL_EDIT_PAINT_SELECTION, 0, rect, layer, nullptr);
            }
        }
        if (vs.showCaret && caretInView && (rec->layers & CtlLayerBit(CTL_EDIT_LAYER_FOCUS))) {
            const float u = FrameGetUiScale();
            const float rect[4] = {r.x0 + offset - u, caretBottom, r.x0 + offset + u, caretTop};
            FramePaint(frameId, CTL_EDIT_PAINT_CARET, 0, rect, CTL_EDIT_LAYER_FOCUS, nullptr);
        }
        m_caretX = r.x0 + offset;
        // The lower edge of a font-high line, from which the input method's windows hang; 0 when
        // the caret is scrolled out of view.
        m_caretY = caretInView ? caretTop - fh : 0;
        if (indicator && (rec->layers & CtlLayerBit(CTL_EDIT_LAYER_INDICATOR))) {
            const float side = std::max(fh, 16 * FrameGetUiScale());
            const float x0 = rec->frameRect[0] - rec->clientRect[0];
            const float rect[4] = {x0, r.y1 - side, x0 + side, r.y1};
            FramePaint(frameId, CTL_EDIT_PAINT_IME_INDICATOR, 0, rect, CTL_EDIT_LAYER_INDICATOR, nullptr);
        }
        // Done here as well as in OnLayout, because the caret may just have moved to another line.
        PlaceImeWindows(frameId);
        if (IsImeFocus())
            TellImeCaret(frameId, caretTop);
        // The first moment at which the caret's offset on its line is known, so the request of
        // FollowCursor or a click is settled here.
        if (m_keepCursor) {
            m_lines->SetRememberedX(offset);
            m_keepCursor = false;
        }
        return FrameCallBase(hdr, rec, nullptr);
    }

    static void Repaint(FrameId frameId) {
        // Every layer including the background, for changes of focus, read-only state or
        // placeholder. The layout goes with it, since the wanted size depends on the text shown.
        FrameInvalidate(frameId);
        FrameInvalidateLayout(frameId);
    }
    // After a change of the text, the selection or the caret, which the
    // background does not show: every layer but the background's.
    static void RepaintContent(FrameId frameId) {
        FrameInvalidateLayers(frameId, FRAME_LAYERS_ALL & ~CtlLayerBit(CTL_LAYER_BACKGROUND));
        FrameInvalidateLayout(frameId);
    }

    // Puts in one typed character. The notification comes last and may destroy the frame, so
    // callers check the frame afterwards.
    void InsertChar(FrameId frameId, char16_t ch) {
        if (m_readOnly)
            return;
        // Typing into a password edit takes the caps lock warning away, whether or not the
        // character is accepted.
        if (m_text.Styles() & CTL_EDIT_STYLE_PASSWORD)
            ShowCapsWarning(frameId, false);
        if (m_text.RoomLeft() == 0)
            return;
        if (IsImeFocus() && m_imeOn && m_text.Composing())
            WindowCommand(OS_IME_COMPLETE_COMPOSITION);
        // A refused character leaves everything as it was and is not reported.
        if (!m_text.InsertChar(ch))
            return;
        TellImeText();
        RepaintContent(frameId);
        FrameNotify(frameId, CTL_EDIT_NOTIFY_CHANGED, 0, nullptr);
    }

    void Copy() {
        // A password never reaches the clipboard; Cut refuses it for the same reason.
        if (m_text.Styles() & CTL_EDIT_STYLE_PASSWORD)
            return;
        if (PlaceholderShown()) {
            s_clipboard->set(m_placeholder.Shown());
            return;
        }
        if (!m_text.HasSelection())
            return;
        // The clipboard takes a zero-terminated string, which a range inside the text is not, so
        // the range is copied out first.
        const std::u16string selected(m_text.Data() + m_text.SelectionMin(),
                                      m_text.SelectionMax() - m_text.SelectionMin());
        s_clipboard->set(selected.c_str());
    }

    // True when the text changed (or a placeholder was copied).
    bool Cut() {
        if (m_readOnly || (m_text.Styles() & CTL_EDIT_STYLE_PASSWORD))
            return false;
        if (PlaceholderShown()) {
            Copy();
            return true;
        }
        if (!m_text.HasSelection())
            return false;
        Copy();
        m_text.DeleteSelection();
        // The parts on both sides of the cut now touch, so the text is normalized again.
        m_text.Normalize(true, true);
        return true;
    }

    bool Paste(FrameId frameId) {
        (void)frameId;
        // Returns true only if at least one unit went in, which is what makes OnKeyDown report a
        // change.
        if (m_readOnly || (m_text.Styles() & CTL_EDIT_STYLE_NO_PASTE))
            return false;
        if (m_text.Composing())
            WindowCommand(OS_IME_COMPLETE_COMPOSITION);
        const uint32_t room = m_text.RoomLeft();
        if (!room)
            return false;
        TArray<char16_t> clip{128};
        // Asks for no more than the room left and one unit, however much the clipboard holds.
        s_clipboard->get(room + 1, &clip);
        const uint32_t count = clip.Count();
        const bool pasted = count && m_text.Paste(clip.Ptr(), count) != 0;
        // The units of the local copy are overwritten before the array is freed, so pasted text
        // does not linger in released memory.
        if (count)
            OsWipeMemory(clip.Ptr(), count * sizeof(char16_t));
        return pasted;
    }

    // Password edits only: a static text beside the edit, faded in and out.
    void ShowCapsWarning(FrameId frameId, bool show) {
        if (!(m_text.Styles() & CTL_EDIT_STYLE_PASSWORD))
            return;
        FrameId warning = FrameGetChild(frameId, CTL_EDIT_CHILD_CAPS_WARNING);
        if (!show) {
            // The warning is faded out and kept for the next time; one that is already invisible
            // is not faded again.
            if (warning && FrameGetOpacity(warning) > 0)
                FrameFadeOpacity(warning, 1, 0, kCapsWarningFade, 0);
            return;
        }
        if (!warning) {
            // The wording comes from whoever answers this message. Without an answer there is no
            // warning at all.
            CtlEditCapsWarning query = {nullptr, nullptr};
            FrameSend(frameId, CTL_EDIT_MSG_GET_CAPS_WARNING, nullptr, &query);
            if (!query.codedText)
                return;
            warning = FrameCreate(frameId, 0x120, CTL_EDIT_CHILD_CAPS_WARNING, CtlTextProc,
                                  reinterpret_cast<uintptr_t>(query.codedText), nullptr);
            if (query.proc)
                FrameSubclass(warning, query.proc, 0);
            // Starts out invisible so that the fade below brings it in, and the new layout pass
            // lets OnLayout put it in its place.
            FrameSetOpacity(warning, 0);
            FrameInvalidateLayout(frameId);
        }
        FrameFadeOpacity(warning, 0, 1, kCapsWarningFade, 0);
    }

    // The reading window and then the candidate window side by side from
    // the caret's x, each hanging below the caret line.
    void PlaceImeWindows(FrameId frameId) const {
        // With width 300, the caret at 40 and a reading window 60 wide, the reading window starts
        // at 40 and the candidates at 100. With the caret at 250 a window 100 wide is moved back
        // to 200; one wider than the client starts at 0.
        const MathRect client = FrameGetClientRect(frameId);
        const float width = client.x1 - client.x0;
        float x = m_caretX;
        for (uint32_t code : {CTL_EDIT_CHILD_READING, CTL_EDIT_CHILD_CANDIDATES}) {
            const FrameId window = FrameGetChild(frameId, code);
            if (!window)
                continue;
            const MathVec2 size = FrameMeasure(window, {0, 0});
            const float left = std::max(0.0f, std::min(x, width - size.x));
            FrameSetRect(window, {left, m_caretY - size.y}, size);
            x = left + size.x;
        }
    }

    bool IsImeFocus() const {
        // The edit must hold the focus and have the style; this guards the calls that pass text,
        // selection and caret to the operating system.
        return s_focusEdit == m_frameId && (m_text.Styles() & CTL_EDIT_STYLE_ENABLE_IME);
    }

    void TellImeText() const {
        if (!IsImeFocus())
            return;
        std::u16string text(m_text.Data(), m_text.Length());
        // The length passed includes the terminating zero. The selection follows the text because
        // its indices refer to the new one.
        OsInputSetText(text.c_str(), uint32_t(text.size() + 1));
        TellImeSelection();
    }

    void TellImeSelection() const {
        if (IsImeFocus())
            OsInputSetSelection(m_text.Cursor(), m_text.SelectionMin(), m_text.SelectionMax());
    }

    // The caret's rectangle in window pixels, y downwards, so the desktop's
    // input method opens its windows at the caret.
    void TellImeCaret(FrameId frameId, float height) const {
        // The client's y grows upwards, so the given height is the rectangle's upper edge and 0
        // its lower one.
        const MathVec2 top = FrameClientToScreen(frameId, {m_caretX, height});
        const MathVec2 bottom = FrameClientToScreen(frameId, {m_caretX, 0});
        const float scale = FrameGetUiScale();
        uint32_t pixels[2] = {0, 0};
        FrameGetPixelSize(pixels);
        // Has to stand before the divisions by the scale below.
        if (scale <= 0)
            return;
        // Turns y over: in a window 600 pixels high with a scale of 0.5, a y of 200 becomes 600 -
        // 400 = 200 pixels from the top.
        const auto flip = [&](float y) { return int32_t(float(pixels[1]) - y / scale); };
        OsInputSetCaretRect(int32_t(top.x / scale), flip(top.y), int32_t(top.x / scale) + 1, flip(bottom.y));
    }

    // Composition records of the input method: the composed units replace
    // the whole text while the composition lasts.
    void SetComposition(FrameId frameId, const FrameImeCompositionRec& rec) {
        // Only edits that take the input method compose (never a password).
        if (m_readOnly || !m_imeOpen || !(m_text.Styles() & CTL_EDIT_STYLE_ENABLE_IME))
            return;
        // Has to be set before the Paste below, which filters its input unless the text is
        // composing.
        m_text.SetComposing(rec.words[3] != 0);
        m_wholeSelected = rec.words[4] != 0;
        m_text.Clear();
        if (rec.text && rec.textLength) {
            m_text.SetSelection(0, 0);
            m_text.Paste(rec.text, rec.textLength);  // filtered unless composing
        }
        // Set after the text went in, since the indices refer to the composed units.
        m_text.SetSelection(rec.words[0], rec.words[1]);
        m_clauses.clear();
        // Checked only after the paste, because a clause is valid or not by the length the text
        // has now.
        const Clause* clauses = static_cast<const Clause*>(rec.clauses);
        for (uint32_t i = 0; clauses && i < rec.clauseCount; ++i) {
            Clause c = clauses[i];
            if (c.attribute > 5 || c.start > c.end || c.end > m_text.Length())
                continue;  // outside input: a clause that does not fit is dropped
            m_clauses.push_back(c);
        }
        m_text.Normalize(true, false);
        RepaintContent(frameId);
        // Stands last because it may destroy the frame; OnMessage checks for that.
        FrameNotify(frameId, CTL_EDIT_NOTIFY_CHANGED, 0, nullptr);
    }

    // Ends the use of the input method; false when a notification destroyed
    // the frame.
    bool EndIme(bool notify) {
        // Nothing was enabled, so there is nothing to undo and nothing to report.
        if (!m_imeOn)
            return true;
        if (m_text.Composing()) {
            // The composing state ends before Normalize runs below, so that the text is treated as
            // ordinary text there.
            m_text.SetComposing(false);
            m_clauses.clear();
            WindowCommand(OS_IME_CANCEL_COMPOSITION);
            // What was composed went in unfiltered; it stays, so it is
            // filtered now like a paste.
            m_text.Normalize(false, true);
        }
        // Copied to a local because the notification below may free this object, and the id is
        // still needed to ask whether the frame lives.
        const FrameId frameId = m_frameId;
        if (const FrameId candidates = FrameGetChild(frameId, CTL_EDIT_CHILD_CANDIDATES))
            FrameDestroy(candidates);
        WindowCommand(OS_IME_CLOSE_CANDIDATES);
        if (const FrameId reading = FrameGetChild(frameId, CTL_EDIT_CHILD_READING))
            FrameDestroy(reading);
        m_imeOn = false;
        WindowCommand(OS_IME_DISABLE);
        // The indicator disappears with this, and the text moves back to the left edge at the next
        // paint.
        m_imeOpen = 0;
        Repaint(frameId);
        if (notify) {
            FrameNotify(frameId, CTL_EDIT_NOTIFY_CHANGED, 0, nullptr);
            return FrameIsValid(frameId);
        }
        return true;
    }

    // The text with its cursor, anchor, composing state and styles; the other members only
    // describe how it is shown or entered.
    CtlEditText m_text;
    CtlCodedText m_placeholder;
    // One entry per unit of the text, 0 for no mark.
    std::vector<uint32_t> m_charStyles;
    // The clauses of the last composition record, replaced as a whole by the next.
    std::vector<Clause> m_clauses;
    bool m_readOnly = false;
    bool m_typingPrivate = false;
    // This edit has enabled the input method and owes it a disable. It says nothing about
    // m_imeOpen, the state the input method itself reports.
    bool m_imeOn = false;
    bool m_wholeSelected = false;
    uint32_t m_imeConversion = 0;
    // While it is not 0 the indicator is shown and composition records are accepted.
    uint32_t m_imeOpen = 0;
    // The single-line text's x, kept by OnRepaint and undone by HitTest.
    float m_scroll = 0;
    mutable CtlEditWidths m_widths;  // of the single-line text shown
    CtlEditLineLayout m_lineLayout;  // of the multi-line text shown
    CtlEditMeasureMemo m_caretMeasure;  // the caret's place on its line
    float m_caretX = 0;
    float m_caretY = 0;  // the caret line's lower edge: the edit's for one line
    MathVec2 m_mouseDown = {0, 0};
    // Multi-line edits only (CtlEditLines.h): the view, the rectangle the
    // lines are laid out in, and whether the next paint takes the caret's x
    // as the x that Up and Down keep to.
    std::unique_ptr<CtlEditLines> m_lines;
    MathRect m_textRect = {0, 0, 0, 0};
    bool m_keepCursor = false;
    uint32_t m_barSent[3] = {~0u, ~0u, ~0u};  // page, range max and position last given the scroll bar
};

}  // namespace

// The window procedure of the edit. At class creation it checks that the styles agree and adds the
// tab stop through the pointer, before the message goes on to the object.
int32_t CtlEditProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_CLASS_CREATE) {
        FrameClassCreateRec* rec = static_cast<FrameClassCreateRec*>(data);
        const uint32_t styles = *rec->styles;
        // A password must not go through an input method, so the two styles exclude each other.
        ASSERTMSG(!((styles & CTL_EDIT_STYLE_ENABLE_IME) && (styles & CTL_EDIT_STYLE_PASSWORD)),
                  "!( (*msg.styles & CTL_EDIT_STYLE_ENABLE_IME) && (*msg.styles & CTL_EDIT_STYLE_PASSWORD) )");
        // Multiword only makes sense together with a limit to letters or digits, and not where
        // blanks are forbidden.
        ASSERTMSG(!((styles & CTL_EDIT_STYLE_MULTIWORD) &&
                    !(styles & (CTL_EDIT_STYLE_ALPHA | CTL_EDIT_STYLE_NUMERIC))),
                  "!( (*msg.styles & CTL_EDIT_STYLE_MULTIWORD) && !(*msg.styles & (CTL_EDIT_STYLE_ALPHA | "
                  "CTL_EDIT_STYLE_NUMERIC)) )");
        ASSERTMSG(!((styles & CTL_EDIT_STYLE_MULTIWORD) && (styles & CTL_EDIT_STYLE_NO_WHITESPACE)),
                  "!( (*msg.styles & CTL_EDIT_STYLE_MULTIWORD) && (*msg.styles & CTL_EDIT_STYLE_NO_WHITESPACE) )");
        *rec->styles |= CTL_STYLE_TAB_STOP;
    }
    return CtlClassProc<CtlEditObj, CtlDefProc>(hdr, data, out);
}

// The answer comes back through the out pointer. If no handler fills it in, the edit counts as
// writable.
bool CtlEditIsReadOnly(FrameId frameId) {
    ASSERTMSG(frameId, "frameId");
    uint32_t readOnly = 0;
    FrameSend(frameId, CTL_EDIT_MSG_IS_READ_ONLY, nullptr, &readOnly);
    return readOnly != 0;
}

// The capacity includes the terminating zero; a longer text is cut. A capacity of 0 leaves the
// buffer untouched.
void CtlEditGetText(FrameId frameId, char16_t* text, uint32_t capacity) {
    ASSERTMSG(frameId, "frameId");
    ASSERTMSG(text, "text");
    FrameSend(frameId, CTL_EDIT_MSG_GET_TEXT, reinterpret_cast<void*>(uintptr_t(capacity)), text);
}

// Does not count the terminating zero, so a buffer for the whole text needs one unit more.
uint32_t CtlEditGetTextLength(FrameId frameId) {
    ASSERTMSG(frameId, "frameId");
    uint32_t length = 0;
    FrameSend(frameId, CTL_EDIT_MSG_GET_TEXT_LENGTH, nullptr, &length);
    return length;
}

// Replaces all styles. A count of 0 removes the marks, and only then may the pointer be null.
void CtlEditSetCharStyles(FrameId frameId, uint32_t count, const uint32_t* styles) {
    ASSERTMSG(frameId, "frameId");
    ASSERTMSG(styles || !count, "styles");
    CtlEditCharStylesRec rec = {count, styles};
    FrameSend(frameId, CTL_EDIT_MSG_SET_CHAR_STYLES, &rec, nullptr);
}

// The limit must be at least 1; the handler asserts it.
void CtlEditSetMaxChars(FrameId frameId, uint32_t maxChars) {
    ASSERTMSG(frameId, "frameId");
    FrameSend(frameId, CTL_EDIT_MSG_SET_MAX_CHARS, reinterpret_cast<void*>(uintptr_t(maxChars)), nullptr);
}

void CtlEditSetReadOnly(FrameId frameId, bool readOnly) {
    ASSERTMSG(frameId, "frameId");
    FrameSend(frameId, CTL_EDIT_MSG_SET_READ_ONLY, reinterpret_cast<void*>(uintptr_t(readOnly)), nullptr);
}

// Marks an edit whose typing is to stay out of recordings although it is not a password edit.
void CtlEditSetTypingPrivate(FrameId frameId, bool typingPrivate) {
    ASSERTMSG(frameId, "frameId");
    FrameSend(frameId, CTL_EDIT_MSG_SET_TYPING_PRIVATE, reinterpret_cast<void*>(uintptr_t(typingPrivate)), nullptr);
}

// Null is allowed here and clears the placeholder.
void CtlEditSetPlaceholder(FrameId frameId, const char16_t* codedText) {
    ASSERTMSG(frameId, "frameId");
    FrameSend(frameId, CTL_EDIT_MSG_SET_PLACEHOLDER, const_cast<char16_t*>(codedText ? codedText : u""), nullptr);
}

// Neither index may lie beyond the length of the text. The cursor may be the smaller of the two.
void CtlEditSetSelection(FrameId frameId, uint32_t cursor, uint32_t anchor) {
    ASSERTMSG(frameId, "frameId");
    CtlEditSelection sel = {cursor, anchor};
    FrameSend(frameId, CTL_EDIT_MSG_SET_SELECTION, &sel, nullptr);
}

// Takes a zero-terminated text. The parent gets no changed notification, so a handler of that
// notification can call this without calling itself again.
void CtlEditSetText(FrameId frameId, const char16_t* text) {
    ASSERTMSG(frameId, "frameId");
    ASSERTMSG(text, "text");
    FrameSend(frameId, CTL_EDIT_MSG_SET_TEXT, const_cast<char16_t*>(text), nullptr);
}

// A snapshot of the moment; the cursor and selection may refer to the placeholder when it is
// shown.
CtlEditVisualState CtlEditGetVisualState(FrameId frameId) {
    ASSERTMSG(frameId, "frameId");
    CtlEditVisualState vs = {};
    FrameSend(frameId, CTL_EDIT_MSG_GET_VISUAL_STATE, nullptr, &vs);
    return vs;
}

// Applies to every edit at once. Only the pointer is kept, so the table must live as long as it is
// in use; null brings the desktop clipboard back.
void CtlEditSetClipboard(const CtlEditClipboard* clipboard) {
    s_clipboard = clipboard ? clipboard : &kDesktopClipboard;
}

// 0 while no edit has the focus.
FrameId CtlEditGetFocusEdit() {
    return s_focusEdit;
}
