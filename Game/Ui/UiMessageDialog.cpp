// The UI's message dialog (see UiMessageDialog.h).
#include "Game/Ui/UiMessageDialog.h"

#include "Engine/Frame/Frame.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Controls/UiCtlDlg.h"

#include <string>

// Creates the control library's message dialog, pushes the game's dialog class on it and then
// sends the button texts, leaving a button's caption alone where its text id is 0.
FrameId UiMessageDialogCreate(FrameId parent, uint32_t childCode, uint32_t styles, const char16_t codedText[],
                              uint32_t okText, uint32_t cancelText) {
    // The create parameter points into this local string, so it must live through FrameCreate and
    // is gone on return. Null text becomes empty.
    const std::u16string text = codedText ? codedText : u"";
    const FrameId dialog =
        FrameCreate(parent, styles, childCode, DlgMsgProc, reinterpret_cast<uintptr_t>(text.c_str()), nullptr);
    FrameSubclass(dialog, UiCtlDlgProc, 0);
    if (okText) {
        const std::u16string ok = TextEncodeId(okText);
        FrameSend(dialog, DLG_MSG_MSG_SET_OK_TEXT, const_cast<char16_t*>(ok.c_str()), nullptr);
    }
    if (cancelText) {
        const std::u16string cancel = TextEncodeId(cancelText);
        FrameSend(dialog, DLG_MSG_MSG_SET_CANCEL_TEXT, const_cast<char16_t*>(cancel.c_str()), nullptr);
    }
    return dialog;
}
