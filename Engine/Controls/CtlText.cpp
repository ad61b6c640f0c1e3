/*
 * Draws and measures one text, either coded or literal, for a frame. CtlTextProc routes messages
 * to a CtlTextObj, and the free functions at the end are thin wrappers that send it the control's
 * own messages. Setters store the new state and invalidate what depends on it; the later measure
 * and repaint read the text through m_text.Shown(), which is null while there is nothing to show.
 * A coded text takes a detour: OnTextDecoded must accept the decoded result before the frame is
 * invalidated again and the parent is told.
 */
#include "Engine/Controls/CtlText.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Controls/Ctl.h"
#include "Engine/Controls/CtlCodedText.h"
#include "Engine/Controls/CtlDef.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Gr/GrModel.h"

namespace {

// Each style bit maps to its own flag with no check for conflicts, so HCENTER together with RIGHT
// passes both on.
uint32_t LayoutFlags(uint32_t styles) {
    uint32_t flags = 0;
    if (styles & CTLTEXT_STYLE_HCENTER)
        flags |= FRAME_TEXT_CENTER;
    if (styles & CTLTEXT_STYLE_RIGHT)
        flags |= FRAME_TEXT_RIGHT;
    if (styles & CTLTEXT_STYLE_BOTTOM)
        flags |= FRAME_TEXT_BOTTOM;
    if (styles & CTLTEXT_STYLE_VCENTER)
        flags |= FRAME_TEXT_VCENTER;
    if (styles & CTLTEXT_STYLE_SINGLE_LINE)
        flags |= FRAME_TEXT_SINGLE_LINE;
    return flags;
}

// Owns the model handles in m_models, which are filled only under CTLTEXT_STYLE_MODEL and must be
// closed exactly once.
class CtlTextObj : public CtlInstance {
public:
    ~CtlTextObj() override { ReleaseModels(); }

    // The create parameter is a pointer to coded text, never plain text; 0 starts the control
    // without any. Registering for FRAME_MSG_TEXT_RELOAD is what brings a language change to
    // OnTextReload.
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t createParam) {
        if (createParam)
            m_text.SetCoded(hdr.frameId, reinterpret_cast<const char16_t*>(createParam), 0);
        FrameSetMouseFlags(hdr.frameId, 0, 0xFFFFFFFF);
        FrameSetGamepadFlags(hdr.frameId, 0, 0x30);
        FrameRegisterMsg(hdr.frameId, FRAME_MSG_TEXT_RELOAD);
    }

    int32_t OnRepaint(const FrameMsgHdr& hdr, FrameRepaintRec* rec) {
        const bool keepModels = hdr.styles & CTLTEXT_STYLE_MODEL;
        ReleaseModels();
        const char16_t* shown = m_text.Shown();
        if (shown && (rec->layers & CtlLayerBit(CTL_LAYER_TEXT))) {
            // Moves the client rect to the origin: {10, 20, 110, 60} becomes {0, 0, 100, 40}.
            const MathRect rect = {0, 0, rec->clientRect[2] - rec->clientRect[0],
                                   rec->clientRect[3] - rec->clientRect[1]};
            const CtlTextOptions opts = CtlTextOpts(LayoutFlags(hdr.styles), m_textFlags, m_color);
            // Without the model style no handles are returned, so m_models stays empty and the
            // tint loop below does nothing.
            FrameAddTextModels(hdr.frameId, shown, m_text.ShownLength(), rect, opts.words, nullptr,
                               keepModels ? &m_models : nullptr, CTL_LAYER_TEXT);
            for (HGrModel model : m_models)
                GrModelSetColor(model, m_modelColor);
        }
        return FrameCallBase(hdr, rec, nullptr);
    }

    // Uses the same layout and text flags as OnRepaint, so the measured size matches what is
    // drawn. The colour is left out because it has no effect on size.
    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        const char16_t* shown = m_text.Shown();
        if (!shown) {
            rec->desired[0] = 0;
            // A single-line control keeps one font height while its text is missing, so its row
            // does not jump when the decode arrives. Other controls measure 0 by 0.
            rec->desired[1] = (hdr.styles & CTLTEXT_STYLE_SINGLE_LINE) ? CtlFontHeight(hdr.frameId) : 0;
        } else {
            const MathRect rect = {0, 0, rec->availableWidth, rec->availableHeight};
            const CtlTextOptions opts = CtlTextOpts(LayoutFlags(hdr.styles), m_textFlags);
            const MathVec2 size =
                FrameMeasureText(hdr.frameId, shown, m_text.ShownLength(), rect, opts.words, nullptr);
            rec->desired[0] = size.x;
            rec->desired[1] = size.y;
        }
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnTextDecoded(const FrameMsgHdr& hdr, FrameTextDecodedRec* rec) {
        if (m_text.OnDecoded(rec->cookie, rec->text)) {
            Changed(hdr.frameId);
            // The parent may destroy this frame while handling the notification, and this object
            // with it. The id is therefore copied beforehand, and neither hdr nor a member is
            // touched until the frame proves valid.
            const FrameId frameId = hdr.frameId;
            FrameNotify(frameId, CTLTEXT_NOTIFY_TEXT_SHOWN, rec->cookie, nullptr);
            if (!FrameIsValid(frameId))
                return 0;
        }
        return FrameCallBase(hdr, rec, nullptr);
    }

    // Does not invalidate by itself; OnTextDecoded does that once the new text is accepted.
    int32_t OnTextReload(const FrameMsgHdr& hdr, FrameTextReloadRec* rec) {
        m_text.Reload(hdr.frameId, rec->flags);
        return FrameCallBase(hdr, rec, nullptr);
    }

    // The control's own messages return 1 and stop here. Those that break, such as a text style
    // change, also go to the base.
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        // A new style can change the font, hence both the look and the size.
        case FRAME_MSG_TEXT_STYLE:
            FrameInvalidate(hdr.frameId);
            FrameInvalidateLayout(hdr.frameId);
            break;
        case CTLTEXT_MSG_GET_CODED_TEXT: {
            ASSERTMSG(out, "codedText");
            // Coded() may be null, and a std::u16string must not be assigned a null pointer.
            const char16_t* coded = m_text.Coded();
            *static_cast<std::u16string*>(out) = coded ? coded : u"";
            return 1;
        }
        case CTLTEXT_MSG_GET_COLOR:
            ASSERTMSG(out, "color");
            *static_cast<uint32_t*>(out) = m_color;
            return 1;
        case CTLTEXT_MSG_GET_TEXT: {
            ASSERTMSG(out, "decodedText");
            const char16_t* shown = m_text.Shown();
            *static_cast<std::u16string*>(out) = shown ? shown : u"";
            return 1;
        }
        case CTLTEXT_MSG_SET_MODEL_COLOR: {
            ASSERTMSG(FrameTestStyles(hdr.frameId, CTLTEXT_STYLE_MODEL), "FrameTestStyles(hdr.frameId, CTLTEXT_STYLE_MODEL)");
            const uint32_t color = *static_cast<const uint32_t*>(data);
            // Recolours the kept models in place, with no repaint or layout. The stored colour is
            // applied again when OnRepaint builds new ones.
            if (color != m_modelColor) {
                m_modelColor = color;
                for (HGrModel model : m_models)
                    GrModelSetColor(model, color);
            }
            return 1;
        }
        case CTLTEXT_MSG_SET_COLOR: {
            const uint32_t color = *static_cast<const uint32_t*>(data);
            if (color != m_color) {
                m_color = color;
                // Colour does not alter the size, so the text layer is repainted but no layout is
                // asked for.
                FrameInvalidateLayers(hdr.frameId, CtlLayerBit(CTL_LAYER_TEXT));
            }
            return 1;
        }
        case CTLTEXT_MSG_SET_TEXT_FLAGS: {
            // The flags travel in the pointer itself, so a null data means flags 0 and must not be
            // dereferenced.
            const uint32_t flags = uint32_t(reinterpret_cast<uintptr_t>(data));
            if (flags != m_textFlags) {
                m_textFlags = flags;
                Changed(hdr.frameId);
            }
            return 1;
        }
        case CTLTEXT_MSG_SET_CODED_TEXT:
            m_text.SetCoded(hdr.frameId, static_cast<const char16_t*>(data), 0);
            Changed(hdr.frameId);
            return 1;
        // Plain text needs no decode, so no CTLTEXT_NOTIFY_TEXT_SHOWN is sent from here.
        case CTLTEXT_MSG_SET_TEXT:
            m_text.SetPlain(static_cast<const char16_t*>(data));
            Changed(hdr.frameId);
            return 1;
        default:
            break;
        }
        return FrameCallBase(hdr, data, out);
    }

private:
    // For changes that affect both the drawing and the size; leaving out the layout call would
    // keep the old text's measure.
    static void Changed(FrameId frameId) {
        FrameInvalidateLayers(frameId, CtlLayerBit(CTL_LAYER_TEXT));
        FrameInvalidateLayout(frameId);
    }
    // Emptying the list after closing makes a second call harmless, as when the destructor follows
    // a repaint.
    void ReleaseModels() {
        for (HGrModel model : m_models)
            GrModelClose(model);
        m_models.SetCount(0);
    }

    CtlCodedText m_text;
    uint32_t m_color = 0;
    uint32_t m_textFlags = 0;
    TArray<HGrModel> m_models{64};
    uint32_t m_modelColor = 0xFFFFFFFF;
};

}  // namespace

int32_t CtlTextProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlClassProc<CtlTextObj, CtlDefProc>(hdr, data, out);
}

// The result stays empty if the frame does not answer the message.
std::u16string CtlTextGetCodedText(FrameId frameId) {
    ASSERTMSG(frameId, "frameId");
    std::u16string text;
    FrameSend(frameId, CTLTEXT_MSG_GET_CODED_TEXT, nullptr, &text);
    return text;
}

uint32_t CtlTextGetColor(FrameId frameId) {
    ASSERTMSG(frameId, "frameId");
    uint32_t color = 0;
    FrameSend(frameId, CTLTEXT_MSG_GET_COLOR, nullptr, &color);
    return color;
}

std::u16string CtlTextGetText(FrameId frameId) {
    ASSERTMSG(frameId, "frameId");
    std::u16string text;
    FrameSend(frameId, CTLTEXT_MSG_GET_TEXT, nullptr, &text);
    return text;
}

void CtlTextSetCodedText(FrameId frameId, const char16_t* codedText) {
    ASSERTMSG(frameId, "frameId");
    ASSERTMSG(codedText, "codedText");
    FrameSend(frameId, CTLTEXT_MSG_SET_CODED_TEXT, const_cast<char16_t*>(codedText), nullptr);
}

void CtlTextSetText(FrameId frameId, const char16_t* text) {
    ASSERTMSG(frameId, "frameId");
    ASSERTMSG(text, "text");
    FrameSend(frameId, CTLTEXT_MSG_SET_TEXT, const_cast<char16_t*>(text), nullptr);
}

// Passes the address of the parameter, so the handler has to copy the colour during the send and
// must not keep the pointer.
void CtlTextSetColor(FrameId frameId, uint32_t color) {
    ASSERTMSG(frameId, "frameId");
    FrameSend(frameId, CTLTEXT_MSG_SET_COLOR, &color, nullptr);
}

void CtlTextSetModelColor(FrameId frameId, uint32_t color) {
    ASSERTMSG(frameId, "frameId");
    FrameSend(frameId, CTLTEXT_MSG_SET_MODEL_COLOR, &color, nullptr);
}

void CtlTextSetTextFlags(FrameId frameId, uint32_t flags) {
    ASSERTMSG(frameId, "frameId");
    FrameSend(frameId, CTLTEXT_MSG_SET_TEXT_FLAGS, reinterpret_cast<void*>(uintptr_t(flags)), nullptr);
}
