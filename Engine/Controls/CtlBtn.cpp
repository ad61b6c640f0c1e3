/*
 * Implements push buttons, check boxes and radio buttons as one frame class, told apart by style
 * bits. Mouse, key and click messages all end in Click, which changes the checked state and then
 * notifies. Painting runs from OnRepaint through PaintDone, which places the box or image and
 * sends the label back as a message to be drawn. The free functions at the end reach a button by
 * messages alone. A notification or a message sent while painting may destroy the frame, so its
 * validity is tested again before work goes on.
 */
#include "Engine/Controls/CtlBtn.h"

#include "Base/Rtl/Assert.h"
#include "Base/Services/CharClass.h"
#include "Engine/Controls/Ctl.h"
#include "Engine/Controls/CtlCodedText.h"
#include "Engine/Controls/CtlDef.h"
#include "Engine/Controls/CtlInstance.h"

#include <algorithm>

namespace {

// Bits of m_state. The pushed bit is held only while the left button is down over the control; the
// hidden bit alternates while the label flashes.
enum : uint32_t {
    STATE_CHECKED = 0x1,
    STATE_LABEL_HIDDEN = 0x2,
    STATE_PUSHED = 0x4,
};
constexpr uint32_t kFlashTimer = 0;

// Only check and radio buttons have a box, and NO_BOX takes it away without changing how they
// click.
bool HasBox(uint32_t styles) {
    return (styles & (CTL_BTN_STYLE_CHECK | CTL_BTN_STYLE_RADIO)) && !(styles & CTL_BTN_STYLE_NO_BOX);
}

CtlBtnMetrics QueryMetrics(FrameId frameId) {
    // Zeroed first, so sizes and margins count as 0 if nothing answers the query.
    CtlBtnMetrics metrics = {};
    FrameSend(frameId, CTL_BTN_MSG_GET_METRICS, nullptr, &metrics);
    return metrics;
}

// For changes of the checked or pushed state. Changes that touch a single layer, such as flashing
// or the image index, invalidate just that layer.
void Repaint(FrameId frameId) {
    FrameInvalidate(frameId);
    FrameQueueLayout(frameId);
}

class CtlBtnObj : public CtlInstance {
public:
    ~CtlBtnObj() override {
        if (m_imageList)
            FrameImageListClose(m_imageList);
    }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t createParam) {
        const FrameId frameId = hdr.frameId;
        FrameSetGamepadFlags(frameId, 0x39, 0);
        // Needed for OnTextReload to be told when coded texts must be decoded again.
        FrameRegisterMsg(frameId, FRAME_MSG_TEXT_RELOAD);
        if (hdr.styles & CTL_BTN_STYLE_ACCEPT) {
            FrameRegisterHotkey(frameId, KEY_ENTER, 0);
            FrameRegisterHotkey(frameId, KEY_PAD_ENTER, 0);
            FrameRegisterHotkey(frameId, KEY_SPACE, 0);
        }
        // Differs from ACCEPT in that both Enter keys are registered with the override flag, while
        // Space stays an ordinary hotkey.
        if (hdr.styles & CTL_BTN_STYLE_DEFAULT) {
            FrameRegisterHotkey(frameId, KEY_ENTER, FRAME_HOTKEY_OVERRIDE);
            FrameRegisterHotkey(frameId, KEY_PAD_ENTER, FRAME_HOTKEY_OVERRIDE);
            FrameRegisterHotkey(frameId, KEY_SPACE, 0);
        }
        if (hdr.styles & CTL_BTN_STYLE_CANCEL)
            FrameRegisterHotkey(frameId, KEY_ESCAPE, FRAME_HOTKEY_OVERRIDE);
        // The creation parameter is a pointer to coded text, or 0 for a button that starts without
        // a label.
        if (createParam)
            m_text.SetCoded(frameId, reinterpret_cast<const char16_t*>(createParam), 0);
    }

    int32_t OnPaint(const FrameMsgHdr& hdr, FramePaintRec* rec) {
        if (rec->kind != 0)
            return FrameCallBase(hdr, rec, nullptr);
        uint32_t checked = 0, pushed = 0;
        // Asks by message and does not read m_state, so the box shows whatever the frame answers
        // to these queries.
        FrameSend(hdr.frameId, CTL_BTN_MSG_IS_CHECKED, nullptr, &checked);
        FrameSend(hdr.frameId, CTL_BTN_MSG_IS_PUSHED, nullptr, &pushed);
        const uint32_t color =
            checked || pushed ? 0xFF8080FF : FrameIsMouseOver(hdr.frameId) ? 0xFF808080 : 0xFF404040;
        // Leaves a border of one unit. A box 2 units wide shrinks to x0 == x1, and CtlAddSolid
        // then draws nothing.
        const MathRect rect = {rec->rect[0] + 1, rec->rect[1] + 1, rec->rect[2] - 1, rec->rect[3] - 1};
        CtlAddSolid(hdr.frameId, rect, color, rec->layer);
        return 0;
    }

    int32_t OnRepaint(const FrameMsgHdr& hdr, FrameRepaintRec* rec) {
        PaintDone(hdr, rec);
        // PaintDone sends messages whose handlers may destroy the frame, and the base must not be
        // called for it then.
        if (!FrameIsValid(hdr.frameId))
            return 0;
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnEnable(const FrameMsgHdr& hdr, uintptr_t enabled) {
        // The label is grey while disabled, so the change must be redrawn.
        FrameInvalidate(hdr.frameId);
        return FrameCallBase(hdr, reinterpret_cast<void*>(enabled), nullptr);
    }
    int32_t OnFocus(const FrameMsgHdr& hdr, uintptr_t focused) {
        FrameInvalidate(hdr.frameId);
        return FrameCallBase(hdr, reinterpret_cast<void*>(focused), nullptr);
    }
    int32_t OnMouseOver(const FrameMsgHdr& hdr, uintptr_t over) {
        // Both the box fill and the label colour depend on whether the mouse is over the frame.
        FrameInvalidate(hdr.frameId);
        return FrameCallBase(hdr, reinterpret_cast<void*>(over), nullptr);
    }
    int32_t OnShow(const FrameMsgHdr& hdr, uintptr_t shown) {
        FrameInvalidate(hdr.frameId);
        return FrameCallBase(hdr, reinterpret_cast<void*>(shown), nullptr);
    }

    // The key is not compared with the registered hotkeys: whatever arrives here other than Tab
    // clicks the button. Returning 1 without the base call means the click destroyed the frame.
    int32_t OnKeyDown(const FrameMsgHdr& hdr, FrameKeyCodeRec* rec, void* out) {
        // Tab stays the focus movement of the dialog around the button.
        if (rec->key != KEY_TAB) {
            const FrameId frameId = hdr.frameId;
            Click(hdr);
            if (!FrameIsValid(frameId))
                return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }

    int32_t OnMouseDown(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        // A disabled button never enters the pushed state, so the release that follows finds
        // nothing to click.
        if (rec->button == BUTTON_LEFT && FrameIsEnabled(hdr.frameId) && !(m_state & STATE_PUSHED)) {
            m_state |= STATE_PUSHED;
            Repaint(hdr.frameId);
            if (hdr.styles & CTL_BTN_STYLE_CLICK_ON_PRESS) {
                const FrameId frameId = hdr.frameId;
                Click(hdr);
                if (!FrameIsValid(frameId))
                    return 1;
            }
        }
        return FrameCallBase(hdr, rec, out);
    }

    // While the left button is held, the pushed state follows the pointer. Dragging off clears it
    // and dragging back sets it again, so a release outside does not click.
    int32_t OnMouseMove(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        if (rec->buttonState & (1u << BUTTON_LEFT)) {
            const bool pushed = rec->over && FrameIsEnabled(hdr.frameId);
            // Repaints only on a change, not on every mouse move.
            if (pushed != bool(m_state & STATE_PUSHED)) {
                m_state ^= STATE_PUSHED;
                Repaint(hdr.frameId);
            }
        }
        return FrameCallBase(hdr, rec, out);
    }

    int32_t OnMouseUp(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        if (rec->button == BUTTON_LEFT && (m_state & STATE_PUSHED)) {
            // Cleared before the click, so a listener that asks already sees the button released.
            m_state &= ~STATE_PUSHED;
            Repaint(hdr.frameId);
            // With CLICK_ON_PRESS the press has clicked already, and the release only ends the
            // pushed look.
            if (rec->over && !(hdr.styles & CTL_BTN_STYLE_CLICK_ON_PRESS)) {
                const FrameId frameId = hdr.frameId;
                Click(hdr);
                if (!FrameIsValid(frameId))
                    return 1;
            }
        }
        return FrameCallBase(hdr, rec, out);
    }

    // Sizes by label first, then by image, then by a square of one text line. The width is raised
    // to height times factor before the box is added: a 40 x 16 label with WIDTH_4_5 becomes 72
    // wide, and a 14-wide box with a gap of 4 makes it 90.
    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        const CtlBtnMetrics metrics = QueryMetrics(hdr.frameId);
        const bool box = HasBox(hdr.styles);
        MathVec2 size;
        if (const char16_t* shown = m_text.Shown()) {
            const float x0 = box ? metrics.boxWidth + metrics.boxGap : 0;
            // The text begins to the right of the box. Taking the larger value keeps the rectangle
            // from turning inside out when less width is available than the box and gap need.
            const MathRect rect = {x0, 0, std::max(x0, rec->availableWidth), rec->availableHeight};
            const CtlTextOptions opts = CtlTextOpts(box ? 0u : uint32_t(FRAME_TEXT_SINGLE_LINE));
            size = FrameMeasureText(hdr.frameId, shown, m_text.ShownLength(), rect, opts.words, nullptr);
        } else if (m_imageList) {
            size = FrameImageListGetImageDims(m_imageList);
        } else {
            const float line = CtlFontHeight(hdr.frameId);
            size = {line, line};
        }
        float factor = 1;
        switch (hdr.styles & CTL_BTN_STYLE_WIDTH_MASK) {
        case CTL_BTN_STYLE_WIDTH_3: factor = 3; break;
        case CTL_BTN_STYLE_WIDTH_4_5: factor = 4.5f; break;
        case CTL_BTN_STYLE_WIDTH_6: factor = 6; break;
        default: break;
        }
        size.x = std::max(size.x, size.y * factor);
        if (box) {
            size.x += metrics.boxWidth + metrics.boxGap;
            size.y = std::max(metrics.boxHeight, size.y);
        }
        rec->desired[0] = size.x;
        rec->desired[1] = size.y;
        return 1;
    }

    int32_t OnTextDecoded(const FrameMsgHdr& hdr, FrameTextDecodedRec* rec) {
        // Nothing is redrawn or registered unless m_text accepts the cookie. The hotkey letter can
        // only be found now, because it is read from the decoded text.
        if (m_text.OnDecoded(rec->cookie, rec->text)) {
            FrameInvalidateLayers(hdr.frameId, CtlLayerBit(CTL_LAYER_TEXT));
            FrameInvalidateLayout(hdr.frameId);
            RegisterLetter(hdr.frameId);
        }
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnTimer(const FrameMsgHdr& hdr, FrameTimerRec* rec) {
        if (rec->id == kFlashTimer && m_flashPeriod > 0) {
            m_state ^= STATE_LABEL_HIDDEN;
            // Set anew on every tick, so a period changed in the meantime takes effect here.
            FrameSetTimer(hdr.frameId, kFlashTimer, m_flashPeriod);
            FrameInvalidateLayers(hdr.frameId, CtlLayerBit(CTL_LAYER_TEXT));
        }
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnTextReload(const FrameMsgHdr& hdr, FrameTextReloadRec* rec) {
        // Plain text has nothing to decode again and keeps its letter. For coded text the old
        // letter is dropped now, and OnTextDecoded registers the new one.
        if (m_text.IsCoded()) {
            UnregisterLetter(hdr.frameId);
            m_text.Reload(hdr.frameId, 0);
        }
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        const FrameId frameId = hdr.frameId;
        switch (hdr.msgId) {
        case FRAME_MSG_GET_INSETS: {
            float* insets = static_cast<float*>(out);
            insets[0] = insets[1] = insets[2] = insets[3] = 4;
            return 1;
        }
        case FRAME_MSG_GAMEPAD_POINT:
            // Negative until a box has been painted; up to then the point in the record is left as
            // it came.
            if (m_halfBox.x >= 0 && m_halfBox.y >= 0 && out) {
                static_cast<FrameGamepadPointRec*>(out)->x = m_halfBox.x;
                static_cast<FrameGamepadPointRec*>(out)->y = m_halfBox.y;
            }
            break;
        case FRAME_MSG_TEXT_STYLE:
            // Another text style changes the line height, so the measured size has to be worked
            // out again too.
            FrameInvalidateLayers(frameId, CtlLayerBit(CTL_LAYER_TRACK) | CtlLayerBit(CTL_LAYER_TEXT));
            FrameInvalidateLayout(frameId);
            break;
        case CTL_BTN_MSG_CLICK:
            // A click sent by message is ignored while the user holds the button down.
            if (!(m_state & STATE_PUSHED))
                Click(hdr);
            return 1;
        case CTL_BTN_MSG_SET_CHECKED: {
            // The pointer itself is the flag: null unchecks, anything else checks. No notification
            // is sent, so unchecking the rest of a radio group stays silent.
            const bool checked = data != nullptr;
            if (checked != bool(m_state & STATE_CHECKED)) {
                m_state ^= STATE_CHECKED;
                Repaint(frameId);
            }
            return 1;
        }
        case CTL_BTN_MSG_IS_CHECKED:
            ASSERTMSG(out, "checked");
            *static_cast<uint32_t*>(out) = m_state & STATE_CHECKED ? 1 : 0;
            return 1;
        case CTL_BTN_MSG_IS_PUSHED:
            ASSERTMSG(out, "pushed");
            *static_cast<uint32_t*>(out) = m_state & STATE_PUSHED ? 1 : 0;
            return 1;
        case CTL_BTN_MSG_SET_IMAGE_INDEX:
            m_imageIndex = uint32_t(reinterpret_cast<uintptr_t>(data));
            FrameInvalidateLayers(frameId, CtlLayerBit(CTL_LAYER_TRACK));
            return 1;
        case CTL_BTN_MSG_SET_IMAGE_LIST: {
            HFrameImageList list = static_cast<HFrameImageList>(data);
            if (m_imageList)
                FrameImageListClose(m_imageList);
            // The button keeps a duplicate handle and closes only that one; the caller's handle
            // remains the caller's to close.
            m_imageList = list ? HandleFromRec<HFrameImageList>(HandleDuplicate(HandleRecOf(list))) : nullptr;
            FrameInvalidateLayers(frameId, CtlLayerBit(CTL_LAYER_TRACK));
            FrameInvalidateLayout(frameId);
            return 1;
        }
        case CTL_BTN_MSG_SET_CODED_TEXT:
            // The letter belongs to the old label and must go before the text changes.
            // OnTextDecoded registers the next one.
            UnregisterLetter(frameId);
            m_text.SetCoded(frameId, static_cast<const char16_t*>(data), 0);
            return 1;
        case CTL_BTN_MSG_FLASH: {
            // Data points to the period, and null counts as 0, which stops the flashing.
            const float period = data ? *static_cast<const float*>(data) : 0.0f;
            const bool flashing = m_flashPeriod > 0;
            // Flashing starts with the label hidden. If it is already running, only the stored
            // period changes and OnTimer picks it up at its next tick.
            if (period > 0 && !flashing) {
                m_state |= STATE_LABEL_HIDDEN;
                FrameSetTimer(frameId, kFlashTimer, period);
            } else if (period <= 0 && flashing) {
                FrameKillTimer(frameId, kFlashTimer);
                // Stopping may fall in the hidden half, so the label is made visible again.
                m_state &= ~STATE_LABEL_HIDDEN;
            }
            m_flashPeriod = std::max(period, 0.0f);
            FrameInvalidateLayers(frameId, CtlLayerBit(CTL_LAYER_TEXT));
            return 1;
        }
        case CTL_BTN_MSG_SET_TEXT:
            UnregisterLetter(frameId);
            m_text.SetPlain(static_cast<const char16_t*>(data));
            FrameInvalidateLayers(frameId, CtlLayerBit(CTL_LAYER_TEXT));
            FrameInvalidateLayout(frameId);
            RegisterLetter(frameId);
            return 1;
        case CTL_BTN_MSG_DRAW_LABEL: {
            const CtlBtnLabelRec* label = static_cast<const CtlBtnLabelRec*>(data);
            // With bit 0 set no text is added, but the message still goes on to the base.
            if (!(label->color & 1)) {
                const uint32_t color = !FrameIsEnabled(frameId) ? 0xFF808080
                                       : FrameIsMouseOver(frameId) ? 0xFFFFFFFF
                                                                   : 0xFFDCDCDC;
                const MathRect rect = {label->rect[0], label->rect[1], label->rect[2], label->rect[3]};
                const CtlTextOptions opts = CtlTextOpts(label->layoutFlags, 0, color);
                FrameAddTextModels(frameId, label->text, label->length, rect, opts.words, nullptr, nullptr,
                                   CTL_LAYER_TEXT);
            }
            return FrameCallBase(hdr, data, out);
        }
        default:
            break;
        }
        return FrameCallBase(hdr, data, out);
    }

private:
    // Changes the state before notifying, so listeners read the new value. A check button toggles.
    // A radio button can only be switched on: clicking a checked one sends no CHECKED note, but
    // still clears the group and sends CLICK.
    void Click(const FrameMsgHdr& hdr) {
        const FrameId frameId = hdr.frameId;
        if (!FrameIsEnabled(frameId))
            return;
        if (hdr.styles & CTL_BTN_STYLE_CHECK) {
            m_state ^= STATE_CHECKED;
            Repaint(frameId);
            FrameNotify(frameId, m_state & STATE_CHECKED ? CTL_BTN_NOTIFY_CHECKED : CTL_BTN_NOTIFY_UNCHECKED, 0,
                        nullptr);
        } else if (hdr.styles & CTL_BTN_STYLE_RADIO) {
            if (!(m_state & STATE_CHECKED)) {
                m_state |= STATE_CHECKED;
                Repaint(frameId);
                FrameNotify(frameId, CTL_BTN_NOTIFY_CHECKED, 0, nullptr);
                if (!FrameIsValid(frameId))
                    return;
            }
            ClearGroup(frameId);
        }
        // The checked or unchecked note may have destroyed the frame, in which case CLICK is not
        // sent.
        if (FrameIsValid(frameId))
            FrameNotify(frameId, CTL_BTN_NOTIFY_CLICK, 0, nullptr);
    }

    static void Uncheck(FrameId frameId) {
        // Check and push buttons standing among the radio buttons keep their state.
        if (FrameTestStyles(frameId, CTL_BTN_STYLE_RADIO))
            FrameSend(frameId, CTL_BTN_MSG_SET_CHECKED, nullptr, nullptr);
    }

    // A group runs from a button with the GROUP style up to the next such button or the first
    // frame of another class. With A (GROUP), B, C, D (GROUP), a click on C unchecks B and A,
    // stops at A, and on the other side stops before D.
    static void ClearGroup(FrameId frameId) {
        for (FrameId at = frameId; !FrameTestStyles(at, CTL_BTN_STYLE_GROUP);) {
            at = CtlGetRelative(at, FRAME_REL_PREV_CHILD);
            if (!at || !FrameHasClass(at, CtlBtnProc))
                break;
            Uncheck(at);
        }
        for (FrameId at = CtlGetRelative(frameId, FRAME_REL_NEXT_CHILD); at;
             at = CtlGetRelative(at, FRAME_REL_NEXT_CHILD)) {
            if (!FrameHasClass(at, CtlBtnProc) || FrameTestStyles(at, CTL_BTN_STYLE_GROUP))
                break;
            Uncheck(at);
        }
    }

    // Overwrites m_letter, so the previous letter must be unregistered first or its hotkeys would
    // stay behind. The letter is registered both alone and with Alt, the latter with the override
    // flag.
    void RegisterLetter(FrameId frameId) {
        m_letter = CtlBtnGetHotkeyKey(m_text.Shown());
        if (m_letter) {
            FrameRegisterHotkey(frameId, m_letter, 0);
            FrameRegisterHotkey(frameId, m_letter, FRAME_HOTKEY_OVERRIDE | FRAME_HOTKEY_ALT);
        }
    }
    void UnregisterLetter(FrameId frameId) {
        if (m_letter) {
            FrameUnregisterHotkey(frameId, m_letter, 0);
            FrameUnregisterHotkey(frameId, m_letter, FRAME_HOTKEY_OVERRIDE | FRAME_HOTKEY_ALT);
            m_letter = 0;
        }
    }

    void PaintDone(const FrameMsgHdr& hdr, const FrameRepaintRec* rec) {
        const FrameId frameId = hdr.frameId;
        const CtlBtnMetrics metrics = QueryMetrics(frameId);
        const bool box = HasBox(hdr.styles);
        const float w = rec->clientRect[2] - rec->clientRect[0];
        const float h = rec->clientRect[3] - rec->clientRect[1];
        const MathVec2 imageSize = FrameImageListGetImageDims(m_imageList);
        const MathRect r = CtlBtnImageRect(metrics, m_imageList != nullptr, imageSize, box, w, h);
        // Only layers being repainted are filled. An image takes the place of the box, even on
        // check and radio buttons.
        if (rec->layers & CtlLayerBit(CTL_LAYER_TRACK)) {
            if (m_imageList) {
                // Margins can exceed the client size: 10 on both sides of a width of 16 gives x
                // from 10 to 6, and such an image is left out.
                if (r.x0 < r.x1 && r.y0 < r.y1)
                    FrameAddImageListModel(frameId, r, m_imageList, m_imageIndex, CTL_LAYER_TRACK, nullptr);
            } else if (box) {
                const float rect[4] = {r.x0, r.y0, r.x1, r.y1};
                FramePaint(frameId, 1, 0, rect, CTL_LAYER_TRACK, nullptr);
                if (!FrameIsValid(frameId))
                    return;
            }
        }
        if ((rec->layers & CtlLayerBit(CTL_LAYER_TEXT)) && m_text.Shown()) {
            // The label starts at the right edge of the box or image, or at 0 when there is
            // neither. The last value is 1 during the hidden half of flashing.
            CtlBtnLabelRec label = {m_text.Shown(), m_text.ShownLength(), {r.x1, 0, w, h},
                                    box ? FRAME_TEXT_VCENTER : FRAME_TEXT_VCENTER | FRAME_TEXT_CENTER, 2,
                                    m_state & STATE_LABEL_HIDDEN ? 1u : 0u};
            if (box)
                label.rect[0] += metrics.boxGap;
            // With a 14-wide box and a gap of 4, a client 100 wide gives a label from 18 to 100.
            // One only 12 wide gives 18 to 18, empty but not inverted.
            label.rect[2] = std::max(label.rect[2], label.rect[0]);
            FrameSend(frameId, CTL_BTN_MSG_DRAW_LABEL, &label, nullptr);
            if (!FrameIsValid(frameId))
                return;
        }
        if (box && !m_imageList) {
            ASSERTMSG(MathRectIsValid(r), "MathRectIsValid(rect)");
            // Kept for the gamepad point query, which may arrive between paints.
            m_halfBox = {(r.x1 - r.x0) / 2, (r.y1 - r.y0) / 2};
        }
    }

    uint32_t m_state = 0;
    CtlCodedText m_text;
    HFrameImageList m_imageList = nullptr;
    uint32_t m_imageIndex = 0;
    // Above 0 exactly while the label flashes.
    float m_flashPeriod = 0;
    MathVec2 m_halfBox = {-1, -1};
    // The upper-case key now registered, or 0 for none.
    uint32_t m_letter = 0;
};

}  // namespace

MathRect CtlBtnImageRect(const CtlBtnMetrics& m, bool hasImage, MathVec2 imageSize, bool hasBox, float width,
                         float height) {
    const float W = width, H = height;
    if (hasImage) {
        float w = imageSize.x, h = imageSize.y;
        switch (m.imagePlacement) {
        case CTL_BTN_IMAGE_STRETCH:
            return {m.marginLeft, m.marginTop, W - m.marginRight, H - m.marginBottom};
        case CTL_BTN_IMAGE_COVER:
        case CTL_BTN_IMAGE_FIT: {
            // An image of no size has nothing to scale: it is not placed.
            if (!(w > 0) || !(h > 0))
                return {0, 0, 0, 0};
            const float f = m.imagePlacement == CTL_BTN_IMAGE_COVER ? std::max(H / h, W / w) : std::min(H / h, W / w);
            // COVER only enlarges and FIT only shrinks. In 100 x 50 a 40 x 40 image has ratios 2.5
            // and 1.25: COVER scales it to 100 x 100, while FIT leaves it at 40 x 40. FIT halves a
            // 200 x 100 image.
            if ((m.imagePlacement == CTL_BTN_IMAGE_COVER && f > 1) || (m.imagePlacement == CTL_BTN_IMAGE_FIT && f < 1)) {
                w *= f;
                h *= f;
            }
            // Centred first, then the margins are taken off each edge, so they also reduce the
            // scaled size.
            return {m.marginLeft + (W - w) / 2, m.marginTop + (H - h) / 2, (W + w) / 2 - m.marginRight,
                    (H + h) / 2 - m.marginBottom};
        }
        // Natural size at the left edge, centred vertically.
        default:
            return {0, (H - h) / 2, w, (H + h) / 2};
        }
    }
    if (hasBox)
        return {0, (H - m.boxHeight) / 2, m.boxWidth, (H + m.boxHeight) / 2};
    return {0, 0, 0, 0};
}

// The first underscore decides: "Save _As" gives A, while a second underscore or the end of the
// text right after it gives 0 without looking further. Reading p[1] stays within the text, since
// at worst it is the terminator.
uint32_t CtlBtnGetHotkeyKey(const char16_t* text) {
    if (!text)
        return 0;
    for (const char16_t* p = text; *p; ++p) {
        if (*p != u'_')
            continue;
        const char16_t c = CharToUpperAscii(p[1]);
        if ((c >= u'0' && c <= u'9') || (c && CharIsLetter(c)))
            return c;
        return 0;
    }
    return 0;
}

// Its address also identifies the class: ClearGroup compares neighbours against it to find where a
// group ends.
int32_t CtlBtnProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlClassProc<CtlBtnObj, CtlDefProc>(hdr, data, out);
}

bool CtlBtnIsChecked(FrameId frameId) {
    ASSERTMSG(frameId, "frameId");
    // Stays 0, and so reads as unchecked, if no handler answers.
    uint32_t checked = 0;
    FrameSend(frameId, CTL_BTN_MSG_IS_CHECKED, nullptr, &checked);
    return checked != 0;
}

bool CtlBtnIsPushed(FrameId frameId) {
    ASSERTMSG(frameId, "frameId");
    uint32_t pushed = 0;
    FrameSend(frameId, CTL_BTN_MSG_IS_PUSHED, nullptr, &pushed);
    return pushed != 0;
}

void CtlBtnSetChecked(FrameId frameId, bool checked) {
    ASSERTMSG(frameId, "frameId");
    FrameSend(frameId, CTL_BTN_MSG_SET_CHECKED, reinterpret_cast<void*>(uintptr_t(checked)), nullptr);
}

void CtlBtnClick(FrameId frameId) {
    ASSERTMSG(frameId, "frameId");
    FrameSend(frameId, CTL_BTN_MSG_CLICK, nullptr, nullptr);
}

// The list is replaced even when only the index changes. The button duplicates the handle, so the
// caller still has to close its own.
void CtlBtnSetImage(FrameId frameId, HFrameImageList imageList, uint32_t imageIndex) {
    ASSERTMSG(frameId, "frameId");
    FrameSend(frameId, CTL_BTN_MSG_SET_IMAGE_LIST, imageList, nullptr);
    FrameSend(frameId, CTL_BTN_MSG_SET_IMAGE_INDEX, reinterpret_cast<void*>(uintptr_t(imageIndex)), nullptr);
}

// The text shows and its hotkey works only once it has been decoded, whereas CtlBtnSetText does
// both during the call.
void CtlBtnSetCodedText(FrameId frameId, const char16_t* codedText) {
    ASSERTMSG(frameId, "frameId");
    ASSERTMSG(codedText, "codedText");
    FrameSend(frameId, CTL_BTN_MSG_SET_CODED_TEXT, const_cast<char16_t*>(codedText), nullptr);
}

void CtlBtnSetText(FrameId frameId, const char16_t* text) {
    ASSERTMSG(frameId, "frameId");
    ASSERTMSG(text, "text");
    FrameSend(frameId, CTL_BTN_MSG_SET_TEXT, const_cast<char16_t*>(text), nullptr);
}

void CtlBtnFlash(FrameId frameId, float period) {
    ASSERTMSG(frameId, "frameId");
    // A period of 0, a negative one or NaN is sent as null and stops the flashing. Otherwise the
    // address of the parameter is passed, which is valid only during this call, so the handler
    // copies the value.
    FrameSend(frameId, CTL_BTN_MSG_FLASH, period > 0 ? &period : nullptr, nullptr);
}
