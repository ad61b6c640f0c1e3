/*
 * Puts a prompt above the game's name creator and connects the pair to the creation context. A
 * change notification from the name creator makes the panel ask it for validity and pass the
 * answer to the context. The text itself stays in the name creator until CR_NAME_MSG_READ copies
 * it into the caller's buffer. Focus goes to the edit field on creation and again when the panel
 * is shown.
 */
#include "Game/Ui/Game/CharCreate/CrName.h"

#include <algorithm>

#include "Base/Rtl/Assert.h"
#include "Engine/Controls/CtlDef.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Controls/UiCtlInstance.h"
#include "Game/Ui/Game/CharCreate/CrContext.h"
#include "Game/Ui/UiArt.h"
#include "Game/Ui/UiNameCreator.h"

namespace {

constexpr uint32_t kPromptTextId = 359;
constexpr uint32_t kPromptStyle = 7;
constexpr uint32_t kPromptColor = 0xFFFFEAB8;

class CrNamePanel : public UiCtlInstance {
public:
    void OnCreate(void* data) override {
        ASSERTMSG(data && *static_cast<uintptr_t*>(data), "msg.createParam");
        m_ctx = reinterpret_cast<CrContext*>(*static_cast<uintptr_t*>(data));
        FrameSubclass(m_frameId, CtlDefProc, 0);
        const FrameId prompt = FrameCreate(m_frameId, 768, CR_NAME_CHILD_PROMPT, CtlTextProc, 0, u"Prompt");
        FrameSetTextStyle(prompt, kPromptStyle);
        CtlTextSetColor(prompt, kPromptColor);
        CtlTextSetCodedText(prompt, TextEncodeId(kPromptTextId));
        // The create parameter is the name type as a plain value, not an address. The id is stored
        // before TakeFocus, which depends on it.
        m_edit = FrameCreate(m_frameId, 768, CR_NAME_CHILD_EDIT, UiNameCreatorProc, UI_NAME_CREATOR_TYPE_CHARACTER,
                             u"Edit");
        TakeFocus();
    }

    void OnShow(void* data) override {
        // A show message that comes before the name creator exists has nothing to focus.
        if (data && m_edit)
            TakeFocus();
    }

    void OnNotify(void* data) override {
        const auto& n = *static_cast<const FrameNotifyRec*>(data);
        // Other children and other kinds of notification are ignored, so the validity is asked for
        // just when the name changed.
        if (n.childFrameId != m_edit || n.notifyId != UI_NAME_CREATOR_NOTIFY_CHANGED)
            return;
        CrContextSetNameValid(m_ctx, UiNameCreatorIsNameValid(m_edit));
    }

    // The prompt on top, the name creator below it, 16 units in from the
    // sides.
    void OnMeasure(void* data) override {
        // With a prompt of 200 by 20 and a name creator of 180 by 30, the panel asks for max(200,
        // 180 + 32) = 212 by 20 + 30 + 4 = 54.
        auto* rec = static_cast<FrameMeasureRec*>(data);
        const MathVec2 prompt = FrameMeasureUnconstrained(FrameGetChild(m_frameId, CR_NAME_CHILD_PROMPT));
        const MathVec2 edit = FrameMeasureUnconstrained(m_edit);
        rec->desired[0] = std::max(prompt.x, edit.x + 32);
        rec->desired[1] = prompt.y + edit.y + 4;
    }

    void OnLayout(void* data) override {
        const auto& rec = *static_cast<const FrameLayoutRec*>(data);
        const FrameId prompt = FrameGetChild(m_frameId, CR_NAME_CHILD_PROMPT);
        // Measured within the client size, so the height may differ from the unconstrained one in
        // OnMeasure.
        const float promptHeight = FrameMeasure(prompt, {rec.clientWidth, rec.clientHeight}).y;
        // Heights count up from the bottom edge. In a client height of 54 with a prompt of 20, the
        // prompt starts at 34 and the name creator fills 0 to 30, which leaves the gap of 4. The
        // margins and gap must match OnMeasure, and the clamps keep a small panel from giving
        // negative sizes.
        FrameSetRect(prompt, {0, rec.clientHeight - promptHeight}, {rec.clientWidth, promptHeight});
        FrameSetRect(m_edit, {16, 0},
                     {std::max(0.0f, rec.clientWidth - 32), std::max(0.0f, rec.clientHeight - promptHeight - 4)});
    }

    bool HandleMessage(const FrameMsgHdr& hdr, void* data, void*, int32_t* result) override {
        switch (hdr.msgId) {
        case CR_NAME_MSG_READ: {
            auto* read = static_cast<CrNameRead*>(data);
            // A missing request, a null buffer or no room writes nothing, yet the message still
            // counts as handled. The terminator is put in first, so the buffer is an empty string
            // even if no name is copied.
            if (read && read->buffer && read->units) {
                read->buffer[0] = 0;
                UiNameCreatorGetName(m_edit, read->buffer, read->units);
            }
            *result = 1;
            return true;
        }
        case CR_NAME_MSG_RELEASE_FOCUS:
            UiNameCreatorReleaseFocus(m_edit);
            *result = 1;
            return true;
        default:
            return false;
        }
    }

    // The focus belongs on the edit field inside the name creator; the name creator itself takes
    // it when that child is not found.
    void TakeFocus() {
        const FrameId edit = FrameGetChild(m_edit, UI_NAME_CREATOR_CODE_EDIT);
        FrameSetFocus(edit ? edit : m_edit);
    }

    CrContext* m_ctx = nullptr;
    FrameId m_edit = 0;
};

}  // namespace

// The base procedure is chosen at class creation, before an instance exists; other messages go to
// CrNamePanel.
int32_t CrNameProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_CLASS_CREATE) {
        // The name entry sits on the game's framed panel.
        *static_cast<FrameClassCreateRec*>(data)->baseProc = UiArtFrameProc;
        *static_cast<FrameClassCreateRec*>(data)->baseParam = 0;
        return 0;
    }
    return UiCtlInstanceProc<CrNamePanel>(hdr, data, out);
}
