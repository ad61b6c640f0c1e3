#include "Game/Ui/Game/CharCreate/CrName.h"

#include <algorithm>

#include "Base/Rtl/Assert.h"
#include "Engine/Controls/CtlDef.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Controls/UiCtlEditBox.h"
#include "Game/Ui/Controls/UiCtlInstance.h"
#include "Game/Ui/Game/CharCreate/CrContext.h"
#include "Game/Ui/UiArt.h"
#include "Net/GameLib/Name.h"

namespace {

constexpr uint32_t kPromptTextId = 359;
constexpr uint32_t kPromptStyle = 7;
constexpr uint32_t kPromptColor = 0xFFFFEAB8;
constexpr float kEditHeight = 28.0f;

bool PlainIsAcceptable(FrameId edit) {
    char16_t typed[CR_NAME_MAX_CHARS + 2] = {};
    CtlEditGetText(edit, typed, CR_NAME_MAX_CHARS + 2);
    if (!typed[0])
        return false;
    char16_t checked[CR_NAME_MAX_CHARS + 2] = {};
    uint32_t failed = 0;
    unsigned vacant = 0;
    NameValidate(checked, typed, CR_NAME_MAX_CHARS + 2, NAME_MODE_ENGLISH, &failed, &vacant);
    return failed == 0;
}

void PlainRead(FrameId edit, char16_t* buffer, uint32_t units) {
    CtlEditGetText(edit, buffer, units);
}

void PlainReleaseFocus(FrameId edit) {
    if (FrameIsFocused(edit))
        FrameSetFocus(0);
}

const CrNameEntry kPlain = {UiCtlEditProc, PlainIsAcceptable, PlainRead, PlainReleaseFocus};
const CrNameEntry* s_entry = nullptr;

const CrNameEntry& Entry() {
    return s_entry ? *s_entry : kPlain;
}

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
        m_edit = FrameCreate(m_frameId, 768, CR_NAME_CHILD_EDIT, Entry().proc, 0, u"Edit");
        if (Entry().proc == UiCtlEditProc)
            CtlEditSetMaxChars(m_edit, CR_NAME_MAX_CHARS);
        FrameSetFocus(m_edit);
    }

    void OnShow(void* data) override {
        if (data && m_edit)
            FrameSetFocus(m_edit);
    }

    void OnNotify(void* data) override {
        const auto& n = *static_cast<const FrameNotifyRec*>(data);
        if (n.childFrameId != m_edit || n.notifyId != CTL_EDIT_NOTIFY_CHANGED)
            return;
        CrContextSetNameValid(m_ctx, Entry().isAcceptable(m_edit));
    }

    void OnMeasure(void* data) override {
        auto* rec = static_cast<FrameMeasureRec*>(data);
        const MathVec2 prompt = FrameMeasureUnconstrained(FrameGetChild(m_frameId, CR_NAME_CHILD_PROMPT));
        rec->desired[0] = std::max(prompt.x, 200.0f);
        rec->desired[1] = prompt.y + kEditHeight + 4;
    }

    void OnLayout(void* data) override {
        const auto& rec = *static_cast<const FrameLayoutRec*>(data);
        const FrameId prompt = FrameGetChild(m_frameId, CR_NAME_CHILD_PROMPT);
        const float promptHeight = FrameMeasure(prompt, {rec.clientWidth, rec.clientHeight}).y;
        FrameSetRect(prompt, {0, rec.clientHeight - promptHeight}, {rec.clientWidth, promptHeight});
        const float editHeight = std::min(kEditHeight, std::max(0.0f, rec.clientHeight - promptHeight - 4));
        FrameSetRect(m_edit, {16, 0}, {std::max(0.0f, rec.clientWidth - 32), editHeight});
    }

    bool HandleMessage(const FrameMsgHdr& hdr, void* data, void*, int32_t* result) override {
        switch (hdr.msgId) {
        case CR_NAME_MSG_READ: {
            auto* read = static_cast<CrNameRead*>(data);
            if (read && read->buffer && read->units) {
                read->buffer[0] = 0;
                Entry().read(m_edit, read->buffer, read->units);
                read->buffer[read->units - 1] = 0;
            }
            *result = 1;
            return true;
        }
        case CR_NAME_MSG_RELEASE_FOCUS:
            Entry().releaseFocus(m_edit);
            *result = 1;
            return true;
        default:
            return false;
        }
    }

    CrContext* m_ctx = nullptr;
    FrameId m_edit = 0;
};

}  // namespace

const CrNameEntry& CrNameEntryPlain() {
    return kPlain;
}

void CrNameSetEntry(const CrNameEntry* entry) {
    s_entry = entry;
}

int32_t CrNameProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_CLASS_CREATE) {
        // The name entry sits on the game's framed panel.
        *static_cast<FrameClassCreateRec*>(data)->baseProc = UiArtFrameProc;
        *static_cast<FrameClassCreateRec*>(data)->baseParam = 0;
        return 0;
    }
    return UiCtlInstanceProc<CrNamePanel>(hdr, data, out);
}
