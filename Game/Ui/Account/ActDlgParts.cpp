// Helpers of the account dialogs.
#include "Game/Ui/Account/ActDlgParts.h"

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Controls/UiCtlBtn.h"

#include <vector>

FrameId ActLive(FrameId parent, uint32_t code) {
    const FrameId child = FrameGetChild(parent, code);
    return child && !FrameIsDestroying(child) ? child : 0;
}

void ActDestroyChild(FrameId parent, uint32_t code) {
    if (const FrameId child = ActLive(parent, code))
        FrameDestroy(child);
}

FrameId ActMakeText(FrameId parent, uint32_t styles, uint32_t code, uint32_t textId, const char16_t name[]) {
    const FrameId text = FrameCreate(parent, styles, code, CtlTextProc, 0, name);
    CtlTextSetCodedText(text, TextEncodeId(textId));
    return text;
}

FrameId ActMakeMarkup(FrameId parent, uint32_t styles, uint32_t code, const char16_t coded[], const char16_t name[]) {
    const FrameId text = FrameCreate(parent, styles, code, CtlTextMlProc, 0, name);
    FrameSend(text, CTL_TEXTML_MSG_SET_CODED_TEXT, const_cast<char16_t*>(coded), nullptr);
    return text;
}

FrameId ActMakeButton(FrameId parent, uint32_t styles, uint32_t code, uint32_t textId, const char16_t name[]) {
    const FrameId button = FrameCreate(parent, styles, code, UiCtlBtnProc, 0, name);
    CtlBtnSetCodedText(button, TextEncodeId(textId));
    return button;
}

std::u16string ActEditText(FrameId edit, uint32_t chars) {
    std::vector<char16_t> buffer(chars + 1, 0);
    if (edit)
        CtlEditGetText(edit, buffer.data(), chars + 1);
    buffer[chars] = 0;
    return buffer.data();
}

bool ActIsChildNotice(FrameId frame, const FrameNotifyRec& n) {
    return n.childFrameId != frame && FrameGetParent(n.childFrameId) == frame;
}
