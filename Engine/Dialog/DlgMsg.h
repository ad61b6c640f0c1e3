// The message dialog: the modal message box of the user interface. An
// optional icon, a message in rich text (links allowed) inside a scroll
// view, an optional check box and one to three buttons chosen by style.
// It reports the user's choice to its parent and then destroys itself,
// unless kept open. The game's error and message boxes are frames whose own
// procedure names DlgMsgProc as its base and answer its skin query.
// Procedure DlgMsgProc, base CtlDefDlgProc. Game thread only.
#pragma once

#include "Engine/Controls/CtlImage.h"
#include "Engine/Frame/FrameImageList.h"
#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

enum : uint32_t {
    DLG_MSG_STYLE_BTN_CANCEL = 0x1000,   // adds the cancel button (child 2) to the OK or yes/no sets
    DLG_MSG_STYLE_BTN_CHECK = 0x2000,    // adds the check box (child 3)
    DLG_MSG_STYLE_BTN_NO = 0x4000,
    DLG_MSG_STYLE_BTN_OK = 0x8000,       // the OK button is child 5
    DLG_MSG_STYLE_BTN_YES = 0x10000,     // with DLG_MSG_STYLE_BTN_NO: the yes/no set
    DLG_MSG_STYLE_ICON_2 = 0x20000,      // icon image 2 (wins over the other two)
    DLG_MSG_STYLE_ICON_1 = 0x40000,
    DLG_MSG_STYLE_ICON_0 = 0x80000,
    DLG_MSG_STYLE_KEEP_OPEN = 0x100000,  // a choice does not close the dialog
    DLG_MSG_STYLE_WIDE = 0x400000,       // the message wraps at 560 units instead of 360
};
constexpr uint32_t DLG_MSG_STYLE_ICONS = DLG_MSG_STYLE_ICON_0 | DLG_MSG_STYLE_ICON_1 | DLG_MSG_STYLE_ICON_2;

// Child codes.
enum : uint32_t {
    DLG_MSG_CODE_ICON = 0,
    DLG_MSG_CODE_TEXT = 1,    // a scroll view whose content is a markup-text control
    DLG_MSG_CODE_CANCEL = 2,
    DLG_MSG_CODE_CHECK = 3,
    DLG_MSG_CODE_NO = 4,
    DLG_MSG_CODE_OK = 5,
    DLG_MSG_CODE_YES = 6,
};

enum : uint32_t {
    DLG_MSG_MSG_GET_SKIN = 84,         // out: DlgMsgSkin, zeroed; answered by a class above
    DLG_MSG_MSG_IS_CHECKED = 85,       // out: uint32_t
    DLG_MSG_MSG_SET_TEXT = 86,         // data: coded text of the message
    DLG_MSG_MSG_SET_CANCEL_TEXT = 87,  // data: coded caption of button 2
    DLG_MSG_MSG_SET_CHECKED = 88,      // data: 0 or 1 as a value; no notification
    DLG_MSG_MSG_SET_CHECK_TEXT = 89,   // data: coded caption of the check box
    DLG_MSG_MSG_SET_NO_TEXT = 90,      // data: coded caption of button 4
    DLG_MSG_MSG_SET_OK_TEXT = 91,      // data: coded caption of button 5
    DLG_MSG_MSG_SET_YES_TEXT = 92,     // data: coded caption of button 6
    DLG_MSG_MSG_SET_IMAGE = 93,        // data: const CtlImgImage*, for the icon
};

enum : uint32_t {
    DLG_MSG_NOTIFY_LINK = 7,     // param: the link id
    DLG_MSG_NOTIFY_CANCEL = 8,   // button 2
    DLG_MSG_NOTIFY_CHECK = 9,    // param: 1 checked, 0 unchecked; never closes
    DLG_MSG_NOTIFY_NO = 10,      // button 4
    DLG_MSG_NOTIFY_OK = 11,      // button 5
    DLG_MSG_NOTIFY_YES = 12,     // button 6
};

// The skin's answer: procedures pushed onto every button (the check box
// included) and onto the message view after creation.
struct DlgMsgSkin {
    FrameProc buttonProc;
    FrameProc textProc;
};

// The widths at which the message wraps, the least size of the dialog and
// the icon's size.
constexpr float DLG_MSG_TEXT_WIDTH = 360;
constexpr float DLG_MSG_TEXT_WIDTH_WIDE = 560;
constexpr float DLG_MSG_MIN_WIDTH = 330;
constexpr float DLG_MSG_MIN_HEIGHT = 130;
constexpr float DLG_MSG_ICON_SIZE = 56;
constexpr float DLG_MSG_BUTTON_MIN_WIDTH = 120;

// The create parameter is an optional coded message text.
int32_t DlgMsgProc(const FrameMsgHdr& hdr, void* data, void* out);

// The image list the icons come from (one duplicate is kept and released at
// shut-down or by the next call).
void DlgMsgSetImageList(HFrameImageList imageList);
// Releases the image list now (the shut-down event does so too).
void DlgMsgReleaseImageList();
HFrameImageList DlgMsgGetImageList();

bool DlgMsgIsChecked(FrameId frameId);
void DlgMsgSetChecked(FrameId frameId, bool checked);
void DlgMsgSetCodedText(FrameId frameId, const char16_t* codedText);
// msg is one of the caption messages (87, 89 to 92).
void DlgMsgSetCaption(FrameId frameId, uint32_t msg, const char16_t* codedText);
void DlgMsgSetImage(FrameId frameId, const CtlImgImage& image);
