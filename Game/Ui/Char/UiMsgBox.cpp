// The game message box (see UiMsgBox.h).
#include "Game/Ui/Char/UiMsgBox.h"

#include "Engine/Dialog/DlgMsg.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlDlg.h"

#include <string>

// Builds the message box by layering frame procedures. The procedure names DlgMsgProc as its base
// when the class is created, answers the skin query itself and hands other messages down the
// chain. Creation makes the frame with this procedure first and only then puts UiCtlDlgProc on it,
// while captions are encoded from a text id and passed to DlgMsgSetCaption.
int32_t UiMsgBoxProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
        case FRAME_MSG_CLASS_CREATE:
            *static_cast<FrameClassCreateRec*>(data)->baseProc = DlgMsgProc;
            return 0;
        case DLG_MSG_MSG_GET_SKIN:
            // The message dialog pushes the game button's class onto each of its
            // buttons.
            if (out) {
                *static_cast<DlgMsgSkin*>(out) = {UiCtlBtnProc, nullptr};
                return 1;
            }
            break;
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}

FrameId UiMsgBoxCreate(FrameId parent, uint32_t childCode, uint32_t styles, const char16_t codedText[]) {
    // A null text must become an empty string, because a std::u16string can't be built from a null
    // pointer. The pointer passed to FrameCreate is valid only until this function returns.
    const std::u16string text = codedText ? codedText : u"";
    const FrameId box = FrameCreate(parent, styles, childCode, UiMsgBoxProc,
                                    reinterpret_cast<uintptr_t>(text.c_str()), nullptr);
    FrameSubclass(box, UiCtlDlgProc, 0);
    return box;
}

void UiMsgBoxSetCaption(FrameId box, uint32_t msg, uint32_t textId) {
    const std::u16string caption = TextEncodeId(textId);
    DlgMsgSetCaption(box, msg, caption.c_str());
}

void UiRectAdd(float out[4], const float a[4], const float b[4]) {
    for (int i = 0; i < 4; ++i)
        out[i] = a[i] + b[i];
}

bool UiFrameHasFocus(FrameId frame) {
    return FrameIsFocused(frame);
}
