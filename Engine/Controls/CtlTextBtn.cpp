/*
 * Turns a piece of text into something that can be clicked by mouse, key or message.
 * CtlTextBtnProc routes messages to a CtlTextBtnObj, whose m_pressed links a press to its release:
 * a click is normally reported on release, or on the press itself with
 * CTL_TEXTBTN_STYLE_NOTIFY_ON_PRESS. Text and colour changes only invalidate the frame, and
 * OnRepaint picks the current text and the hover or normal colour when it runs. Each notification
 * may end with the parent destroying the frame, so handlers check that it is still valid before
 * they go on.
 */
#include "Engine/Controls/CtlTextBtn.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Controls/Ctl.h"
#include "Engine/Controls/CtlCodedText.h"
#include "Engine/Controls/CtlDef.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Frame/FrameCursor.h"
#include "Engine/Gr/GrModel.h"

#include <algorithm>

namespace {

bool IsActivationKey(uint32_t key) {
    return key == KEY_ENTER || key == KEY_SPACE || key == KEY_PAD_ENTER;
}

// Holds one button's text, colours and press state, and owns the handles in m_models.
class CtlTextBtnObj : public CtlInstance {
public:
    ~CtlTextBtnObj() override { ReleaseModels(); }

    // The create parameter is a pointer to coded text; 0 leaves the button without text until a
    // setter runs.
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t createParam) {
        if (createParam)
            m_text.SetCoded(hdr.frameId, reinterpret_cast<const char16_t*>(createParam), 0);
        FrameRegisterMsg(hdr.frameId, FRAME_MSG_TEXT_RELOAD);
        FrameSetCursor(hdr.frameId, 1);
    }

    int32_t OnRepaint(const FrameMsgHdr& hdr, FrameRepaintRec* rec) {
        const FrameId frameId = hdr.frameId;
        const char16_t* shown = m_text.Shown();
        if (shown && (rec->layers & CtlLayerBit(CTL_LAYER_TEXT))) {
            const bool keep = hdr.styles & CTL_TEXTBTN_STYLE_KEEP_MODELS;
            // Old models are closed only when new ones are about to replace them. A repaint that
            // skips the text layer leaves the kept models alone, so they can still be tinted.
            if (keep)
                ReleaseModels();
            const MathRect rect = {0, 0, rec->clientRect[2] - rec->clientRect[0], rec->clientRect[3] - rec->clientRect[1]};
            // The hover state is read at paint time and stored nowhere, which is why OnMouseOver
            // has to invalidate the text layer.
            const uint32_t color = FrameIsMouseOver(frameId) ? m_hoverColor : m_color;
            const CtlTextOptions opts = CtlTextOpts(FRAME_TEXT_VCENTER, m_textFlags, color);
            FrameAddTextModels(frameId, shown, m_text.ShownLength(), rect, opts.words, nullptr,
                               keep ? &m_models : nullptr, CTL_LAYER_TEXT);
            // Without the keep style the list is empty and the text shows in the colour chosen
            // above.
            for (HGrModel model : m_models)
                GrModelSetColor(model, m_modelColor);
        }
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        const char16_t* shown = m_text.Shown();
        // With no text, or an empty one, the desired size is left as it came in and the base
        // decides.
        if (shown && *shown) {
            const CtlTextOptions opts = CtlTextOpts(0, m_textFlags);
            const MathVec2 size = FrameMeasureText(hdr.frameId, shown, m_text.ShownLength(),
                                                   {0, 0, rec->availableWidth, rec->availableHeight}, opts.words, nullptr);
            rec->desired[0] = size.x;
            rec->desired[1] = size.y;
        }
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnTextDecoded(const FrameMsgHdr& hdr, FrameTextDecodedRec* rec) {
        if (m_text.OnDecoded(rec->cookie, rec->text)) {
            // The id is copied because the parent may destroy the frame during the notification;
            // hdr and the members are off limits until the validity check.
            const FrameId frameId = hdr.frameId;
            Changed(frameId);
            FrameNotify(frameId, CTL_TEXTBTN_NOTIFY_TEXT_READY, rec->cookie, nullptr);
            if (!FrameIsValid(frameId))
                return 1;
        }
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnTextReload(const FrameMsgHdr& hdr, FrameTextReloadRec* rec) {
        m_text.Reload(hdr.frameId, 0);
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnMouseDown(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        if (rec->button == BUTTON_LEFT) {
            // Set before the notification, so a CTL_TEXTBTN_MSG_CLICK sent from the parent's click
            // handler is ignored instead of raising a second click.
            m_pressed = true;
            if (hdr.styles & CTL_TEXTBTN_STYLE_NOTIFY_ON_PRESS) {
                // The parent gets the address of this local to learn whether the press was a
                // double click. It is non-zero for one and valid only during the call. Clicks
                // reported elsewhere pass null, so a parent has to test the pointer.
                uint32_t doubleClick = rec->clickFlags & FRAME_CLICK_DOUBLE;
                const FrameId frameId = hdr.frameId;
                FrameNotify(frameId, CTL_TEXTBTN_NOTIFY_CLICK, 0, &doubleClick);
                if (!FrameIsValid(frameId))
                    return 1;
            }
        }
        return FrameCallBase(hdr, rec, out);
    }

    int32_t OnMouseMove(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        // While the left button is held, leaving the text disarms the button and coming back arms
        // it again. Moves without the left button do not touch a press begun by key.
        if (rec->buttonState & (1u << BUTTON_LEFT))
            m_pressed = rec->over != 0;
        return FrameCallBase(hdr, rec, out);
    }

    int32_t OnMouseUp(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        if (rec->button == BUTTON_LEFT && m_pressed) {
            // Cleared before the notification, since the object may be gone afterwards. It is
            // cleared in the notify-on-press style too, where the release reports nothing.
            m_pressed = false;
            if (rec->over && !(hdr.styles & CTL_TEXTBTN_STYLE_NOTIFY_ON_PRESS)) {
                const FrameId frameId = hdr.frameId;
                FrameNotify(frameId, CTL_TEXTBTN_NOTIFY_CLICK, 0, nullptr);
                if (!FrameIsValid(frameId))
                    return 1;
            }
        }
        return FrameCallBase(hdr, rec, out);
    }

    // Only arms the button in the normal style; the click follows at CTL_MSG_KEY_UP. No validity
    // check is needed after the notification, because nothing of the object is used before
    // returning.
    int32_t OnKeyDown(const FrameMsgHdr& hdr, FrameKeyCodeRec* rec, void* out) {
        if (!IsActivationKey(rec->key))
            return FrameCallBase(hdr, rec, out);
        m_pressed = true;
        if (hdr.styles & CTL_TEXTBTN_STYLE_NOTIFY_ON_PRESS)
            FrameNotify(hdr.frameId, CTL_TEXTBTN_NOTIFY_CLICK, 0, nullptr);
        return 1;  // consumed either way
    }

    int32_t OnMouseOver(const FrameMsgHdr& hdr, uintptr_t over) {
        const FrameId frameId = hdr.frameId;
        // Invalidates before notifying, while the frame is sure to exist; the repaint then picks
        // the other colour.
        FrameInvalidateLayers(frameId, CtlLayerBit(CTL_LAYER_TEXT));
        FrameNotify(frameId, CTL_TEXTBTN_NOTIFY_HOVER, over, nullptr);
        if (!FrameIsValid(frameId))
            return 1;
        return FrameCallBase(hdr, reinterpret_cast<void*>(over), nullptr);
    }

    int32_t OnFocus(const FrameMsgHdr& hdr, uintptr_t focused) {
        FrameInvalidateLayers(hdr.frameId, CtlLayerBit(CTL_LAYER_TEXT));
        return FrameCallBase(hdr, reinterpret_cast<void*>(focused), nullptr);
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        const FrameId frameId = hdr.frameId;
        // Meaningful only for messages that carry a value in the pointer, such as the colour
        // setters. For the others data is a real pointer and this is left unused.
        const uint32_t value = uint32_t(uintptr_t(data));
        switch (hdr.msgId) {
        case CTL_MSG_KEY_UP: {
            const FrameKeyCodeRec* key = static_cast<const FrameKeyCodeRec*>(data);
            // Needs an earlier press, so a key that went down elsewhere and is released here does
            // not click. Any activation key ends the press: Enter down and Space up still counts.
            if (key && IsActivationKey(key->key) && m_pressed) {
                m_pressed = false;
                if (!(hdr.styles & CTL_TEXTBTN_STYLE_NOTIFY_ON_PRESS)) {
                    FrameNotify(frameId, CTL_TEXTBTN_NOTIFY_CLICK, 0, nullptr);
                    if (!FrameIsValid(frameId))
                        return 1;
                }
            }
            // The base sees the key-up as well, unless the click destroyed the frame.
            break;
        }
        case FRAME_MSG_TEXT_STYLE:
            Changed(frameId);
            break;
        case CTL_TEXTBTN_MSG_CLICK:
            // Ignored during a press, which reports its own click; otherwise the two could give
            // the parent two clicks for one action.
            if (!m_pressed)
                FrameNotify(frameId, CTL_TEXTBTN_NOTIFY_CLICK, 0, nullptr);
            return 1;
        case CTL_TEXTBTN_MSG_GET_COLOR:
            *static_cast<uint32_t*>(out) = m_color;
            return 1;
        case CTL_TEXTBTN_MSG_GET_HOVER_COLOR:
            *static_cast<uint32_t*>(out) = m_hoverColor;
            return 1;
        case CTL_TEXTBTN_MSG_GET_TEXT: {
            const CtlTextBtnTextRec* rec = static_cast<const CtlTextBtnTextRec*>(data);
            ASSERTMSG(rec && rec->buffer, "text");
            // A capacity of 0 writes nothing, not even a terminator, and keeps capacity - 1 from
            // wrapping round. Otherwise the result is cut to fit and ends in 0: 12 units into a
            // capacity of 8 copies 7 and puts the terminator at index 7. With no text shown, n is
            // 0 and the caller gets an empty string.
            if (rec->capacity) {
                const char16_t* shown = m_text.Shown();
                const uint32_t n = shown ? std::min(m_text.ShownLength(), rec->capacity - 1) : 0;
                std::copy(shown, shown + n, rec->buffer);
                rec->buffer[n] = 0;
            }
            return 1;
        }
        // Leaves out the terminator, so a buffer for CTL_TEXTBTN_MSG_GET_TEXT needs one unit more
        // to hold the whole text.
        case CTL_TEXTBTN_MSG_GET_TEXT_LENGTH:
            ASSERTMSG(out, "textLen");
            *static_cast<uint32_t*>(out) = m_text.ShownLength();
            return 1;
        case CTL_TEXTBTN_MSG_SET_COLOR:
            m_color = value;
            // Colours do not affect the size, so no layout is requested.
            FrameInvalidateLayers(frameId, CtlLayerBit(CTL_LAYER_TEXT));
            return 1;
        case CTL_TEXTBTN_MSG_SET_TEXT_FLAGS:
            m_textFlags = value;
            // The flags feed OnMeasure as well as OnRepaint, hence the layout too.
            Changed(frameId);
            return 1;
        case CTL_TEXTBTN_MSG_SET_HOVER_COLOR:
            m_hoverColor = value;
            FrameInvalidateLayers(frameId, CtlLayerBit(CTL_LAYER_TEXT));
            return 1;
        case CTL_TEXTBTN_MSG_SET_MODEL_COLOR:
            m_modelColor = value;
            // Tints the models already on screen without a repaint. The stored value serves those
            // that OnRepaint builds later.
            for (HGrModel model : m_models)
                GrModelSetColor(model, value);
            return 1;
        case CTL_TEXTBTN_MSG_SET_CODED_TEXT:
            m_text.SetCoded(frameId, static_cast<const char16_t*>(data), 0);
            Changed(frameId);
            return 1;
        case CTL_TEXTBTN_MSG_SET_TEXT: {
            const CtlTextBtnTextRec* rec = static_cast<const CtlTextBtnTextRec*>(data);
            // The record is shared with CTL_TEXTBTN_MSG_GET_TEXT, but here capacity is the length
            // of the text to take.
            m_text.SetPlain(rec->buffer, rec->capacity);
            Changed(frameId);
            return 1;
        }
        default:
            break;
        }
        return FrameCallBase(hdr, data, out);
    }

private:
    static void Changed(FrameId frameId) {
        FrameInvalidateLayers(frameId, CtlLayerBit(CTL_LAYER_TEXT));
        FrameInvalidateLayout(frameId);
    }
    // The list is emptied so that no closed handle is tinted or closed again.
    void ReleaseModels() {
        for (HGrModel model : m_models)
            GrModelClose(model);
        m_models.SetCount(0);
    }

    // True from a left press or activation key until its release, or until a drag leaves the text.
    bool m_pressed = false;
    CtlCodedText m_text;
    uint32_t m_color = 0xFF64BEEB;
    uint32_t m_hoverColor = 0xFF78D2FF;
    uint32_t m_textFlags = 0x100;
    TArray<HGrModel> m_models{64};
    uint32_t m_modelColor = 0;
};

}  // namespace

int32_t CtlTextBtnProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlClassProc<CtlTextBtnObj, CtlDefProc>(hdr, data, out);
}

// The buffer is terminated by the handler whenever capacity is above 0; a text that does not fit
// is cut without notice.
void CtlTextBtnGetText(FrameId frameId, char16_t* buffer, uint32_t capacity) {
    ASSERTMSG(frameId, "frameId");
    ASSERTMSG(buffer, "text");
    CtlTextBtnTextRec rec = {buffer, capacity};
    FrameSend(frameId, CTL_TEXTBTN_MSG_GET_TEXT, &rec, nullptr);
}

// Gives 0 while no text is shown, for instance while a decode is awaited.
uint32_t CtlTextBtnGetTextLength(FrameId frameId) {
    ASSERTMSG(frameId, "frameId");
    uint32_t length = 0;
    FrameSend(frameId, CTL_TEXTBTN_MSG_GET_TEXT_LENGTH, nullptr, &length);
    return length;
}

void CtlTextBtnSetTextFlags(FrameId frameId, uint32_t flags) {
    ASSERTMSG(frameId, "frameId");
    FrameSend(frameId, CTL_TEXTBTN_MSG_SET_TEXT_FLAGS, reinterpret_cast<void*>(uintptr_t(flags)), nullptr);
}

void CtlTextBtnSetCodedText(FrameId frameId, const char16_t* codedText) {
    ASSERTMSG(frameId, "frameId");
    ASSERTMSG(codedText, "codedText");
    FrameSend(frameId, CTL_TEXTBTN_MSG_SET_CODED_TEXT, const_cast<char16_t*>(codedText), nullptr);
}

// The const_cast is there only because the record also serves for reading; the set handler does
// not write through the pointer itself.
void CtlTextBtnSetText(FrameId frameId, const char16_t* text, uint32_t length) {
    ASSERTMSG(frameId, "frameId");
    ASSERTMSG(text, "text");
    CtlTextBtnTextRec rec = {const_cast<char16_t*>(text), length};
    FrameSend(frameId, CTL_TEXTBTN_MSG_SET_TEXT, &rec, nullptr);
}
