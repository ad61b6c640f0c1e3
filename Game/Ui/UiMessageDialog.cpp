// The stand-in message dialog (see UiMessageDialog.h).
#include "Game/Ui/UiMessageDialog.h"

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"

namespace {

constexpr uint32_t kTextChild = 1;
constexpr float kWidth = 420, kHeight = 180, kNarrowWidth = 360;
constexpr uint32_t kPanelColor = 0xF0202C3C;

int32_t DialogProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_REPAINT) {
        const auto* request = static_cast<const FrameRepaintRec*>(data);
        if (request->layers & 1)
            FrameAddSolidModel(hdr.frameId, {0, 0, request->width, request->height}, kPanelColor, 0, nullptr);
        return 0;
    }
    if (hdr.msgId == FRAME_MSG_NOTIFY && data) {
        const auto* rec = static_cast<const FrameNotifyRec*>(data);
        if (rec->notifyId == CTL_BTN_NOTIFY_CLICK && rec->childCode == DLG_MSG_BUTTON_OK)
            return FrameNotify(hdr.frameId, DLG_MSG_NOTIFY_OK, 0, nullptr);
        if (rec->notifyId == CTL_BTN_NOTIFY_CLICK && rec->childCode == DLG_MSG_BUTTON_CANCEL)
            return FrameNotify(hdr.frameId, DLG_MSG_NOTIFY_CANCEL, 0, nullptr);
    }
    return FrameCallBase(hdr, data, out);
}

void AddButton(FrameId dialog, uint32_t code, uint32_t textId, float x) {
    const FrameId button = FrameCreate(dialog, 0, code, CtlBtnProc, 0, nullptr);
    CtlBtnSetCodedText(button, TextEncodeId(textId));
    FrameSetRect(button, {x, 16}, {120, 32});
}

}  // namespace

FrameId UiMessageDialogCreate(FrameId parent, uint32_t childCode, uint32_t styles, const char16_t codedText[],
                              uint32_t okText, uint32_t cancelText) {
    const FrameId dialog =
        FrameCreate(parent, FRAME_STYLE_POPUP | FRAME_STYLE_MODAL, childCode, DialogProc, 0, nullptr);
    const float width = (styles & DLG_MSG_STYLE_WIDE) ? kWidth * 1.5f : (cancelText ? kWidth : kNarrowWidth);
    FrameSetSize(dialog, {width, kHeight});
    const FrameId text = FrameCreate(dialog, 0, kTextChild, CtlTextProc, 0, nullptr);
    CtlTextSetCodedText(text, codedText);
    FrameSetRect(text, {16, 64}, {width - 32, kHeight - 80});
    if (cancelText) {
        AddButton(dialog, DLG_MSG_BUTTON_OK, okText, width / 2 - 130);
        AddButton(dialog, DLG_MSG_BUTTON_CANCEL, cancelText, width / 2 + 10);
    } else {
        AddButton(dialog, DLG_MSG_BUTTON_OK, okText, width / 2 - 60);
    }
    return dialog;
}
