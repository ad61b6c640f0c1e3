/*
 * Supplies the frame procedures of the screen's simple rows and maps a panel's child code to its
 * procedure, label and styles. Class creation names a base procedure, and messages a row does not
 * handle itself go on to it through FrameCallBase. The button and the title set their text only
 * after the base has handled post-create. ButtonOf is the one source of button labels and styles,
 * both for the button itself and for callers that ask by child code.
 */
#include "Game/Ui/Game/CharCreate/CrRows.h"

#include "Base/Rtl/FileId.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Game/CharCreate/CrAppearancePanels.h"
#include "Game/Ui/Game/CharCreate/CrDoll.h"
#include "Game/Ui/Game/CharCreate/CrItemColor.h"
#include "Game/Ui/Game/CharCreate/CrName.h"
#include "Game/Ui/Game/CharCreate/CrScreen.h"
#include "Game/Ui/Game/CharCreate/CrStepPanels.h"
#include "Game/Ui/UiArt.h"

namespace {

constexpr uint32_t kHelpTextId = 438;
constexpr uint32_t kTitleStyle = 7;
constexpr uint32_t kHelpPictureFile = 420115;
constexpr uint32_t kArtTexOp = 7;

struct ButtonRow {
    uint32_t textId;
    uint32_t styles;
};

// Text id 0 marks a child that is not a button; CrStepButtonProc and CrRowButtonStyles test for
// it. Cancel and Prev share label 27 and the cancel style, Create and Next the default style. The
// step masks in CrScreen.cpp show just one of each pair in a step, so two buttons do not compete
// for the same role.
ButtonRow ButtonOf(unsigned child) {
    switch (child) {
    case CR_PANEL_STATE_CANCEL:
        return {27, CTL_BTN_STYLE_CANCEL};
    case CR_PANEL_STATE_CREATE:
        return {447, CTL_BTN_STYLE_DEFAULT};
    case CR_PANEL_STATE_NEXT:
        return {28, CTL_BTN_STYLE_DEFAULT};
    case CR_PANEL_STATE_PREV:
        return {27, CTL_BTN_STYLE_CANCEL};
    default:
        return {0, 0};
    }
}

// The camera help's picture (the left half of a 128 x 128 art file),
// stretched over the frame.
int32_t CrHelpPictureProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_REPAINT) {
        const auto* rec = static_cast<const FrameRepaintRec*>(data);
        // Draws only when layer bit 0 is asked for; other repaints are still answered here and do
        // not reach the base.
        if (rec->layers & 1) {
            char16_t path[32];
            FileIdToPath(kHelpPictureFile, path);
            FrameAddArtModel(hdr.frameId, {0, 0, rec->width, rec->height}, path, {128, 128}, {0, 0}, {64, 128},
                             kArtTexOp, 0, 0, nullptr);
        }
        return 0;
    }
    return FrameCallBase(hdr, data, out);
}

}  // namespace

// A step button: the game button with the row's label and key.
int32_t CrStepButtonProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE: {
        // The row's parameter is the context, not a label for the button.
        auto* rec = static_cast<FrameClassCreateRec*>(data);
        *rec->baseProc = UiCtlBtnProc;
        *rec->baseParam = 0;
        return 0;
    }
    case FRAME_MSG_POST_CREATE: {
        // The base runs first so that the button has handled its own post-create before it gets a
        // label, and the label is set only if the frame is still valid afterwards.
        const int32_t result = FrameCallBase(hdr, data, out);
        if (FrameIsValid(hdr.frameId)) {
            const ButtonRow row = ButtonOf(FrameGetChildCode(hdr.frameId));
            if (row.textId)
                CtlBtnSetCodedText(hdr.frameId, TextEncodeId(row.textId));
        }
        return result;
    }
    default:
        return FrameCallBase(hdr, data, out);
    }
}

int32_t CrTitleProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE: {
        // The text styles are added to those already in the record, so what the creator asked for
        // is kept.
        auto* rec = static_cast<FrameClassCreateRec*>(data);
        *rec->styles |= CTLTEXT_STYLE_HCENTER | CTLTEXT_STYLE_SINGLE_LINE | CTLTEXT_STYLE_VCENTER;
        *rec->baseProc = CtlTextProc;
        *rec->baseParam = 0;
        return 0;
    }
    case FRAME_MSG_POST_CREATE: {
        const int32_t result = FrameCallBase(hdr, data, out);
        if (FrameIsValid(hdr.frameId)) {
            FrameSetTextStyle(hdr.frameId, kTitleStyle);
            // Text 348 is what the title holds until another text is set.
            CtlTextSetCodedText(hdr.frameId, TextEncodeId(348));
        }
        return result;
    }
    default:
        return FrameCallBase(hdr, data, out);
    }
}

// The camera help: a text on the game's framed panel.
int32_t CrCameraHelpProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE:
        *static_cast<FrameClassCreateRec*>(data)->baseProc = UiArtFrameProc;
        *static_cast<FrameClassCreateRec*>(data)->baseParam = 0;
        return 0;
    case FRAME_MSG_CREATE: {
        // Both children are created before the form is applied to their parent, and the base sees
        // the message last, with the panel already built.
        const FrameId text = FrameCreate(hdr.frameId, 256, 0, CtlTextProc, 0, u"TxtHelp");
        CtlTextSetColor(text, 0xFFFFFFFF);
        CtlTextSetCodedText(text, TextEncodeId(kHelpTextId));
        FrameCreate(hdr.frameId, 0, 1, CrHelpPictureProc, 0, u"ImgHelp");
        FrameApplyForm(hdr.frameId, u"CharCreate-CameraHelp");
        return FrameCallBase(hdr, data, out);
    }
    default:
        return FrameCallBase(hdr, data, out);
    }
}

// Codes without a case give null, among them the wait and error children (16 to 18), so a caller
// has to check before using the result.
FrameProc CrRowDefaultProc(unsigned child) {
    switch (child) {
    case CR_PANEL_APPEARANCE:
        return CrAppearanceGroupProc;
    case CR_PANEL_BODY_SCALE:
        return CrBodyScaleProc;
    case CR_PANEL_CAMERA_HELP:
        return CrCameraHelpProc;
    case CR_PANEL_CHAPTER:
        return CrChapterProc;
    case CR_PANEL_DOLL:
        return CrDollProc;
    case CR_PANEL_ITEM_COLOR:
        return CrItemColorProc;
    case CR_PANEL_NAME:
        return CrNameProc;
    case CR_PANEL_PROFESSION:
        return CrProfessionProc;
    case CR_PANEL_SEX:
        return CrSexProc;
    case CR_PANEL_STATE:
        return CrStateBarProc;
    case CR_PANEL_STATE_CANCEL:
    case CR_PANEL_STATE_CREATE:
    case CR_PANEL_STATE_NEXT:
    case CR_PANEL_STATE_PREV:
        return CrStepButtonProc;
    case CR_PANEL_STATE_TITLE:
        return CrTitleProc;
    default:
        return nullptr;
    }
}

uint32_t CrRowButtonTextId(unsigned child) {
    return ButtonOf(child).textId;
}

// The test is on the text id, so a row that is no button gets 0 and not a lone
// CTL_BTN_STYLE_NO_BOX; Next gets the default style together with it.
uint32_t CrRowButtonStyles(unsigned child) {
    const ButtonRow row = ButtonOf(child);
    return row.textId ? row.styles | CTL_BTN_STYLE_NO_BOX : 0;
}
