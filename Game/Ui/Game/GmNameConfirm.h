// The name confirmation dialog: before a destructive step (dismissing a
// mercenary) the player types the name it concerns; the confirm button
// enables only once the typed name, normalised as names are kept, equals
// it exactly. The dialog sends nothing itself: it tells its parent
// GM_NAME_CONFIRM_NOTIFY_OK (param: the expected name) or
// GM_NAME_CONFIRM_NOTIFY_CANCEL and then closes. Its notification handling
// and measure are separate functions so that another dialog with the same
// children (the character deletion's) can use them. Procedure
// GmNameConfirmProc; create parameter: the expected name (const char16_t*).
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

enum : uint32_t {
    GM_NAME_CONFIRM_CODE_TEXT = 0,
    GM_NAME_CONFIRM_CODE_EDIT = 1,
    GM_NAME_CONFIRM_CODE_OK = 2,
    GM_NAME_CONFIRM_CODE_CANCEL = 3,
};
enum : uint32_t {
    GM_NAME_CONFIRM_NOTIFY_OK = 7,
    GM_NAME_CONFIRM_NOTIFY_CANCEL = 8,
};
constexpr uint32_t GM_NAME_CONFIRM_TEXT = 93646;  // asks for the name (literal 1)
constexpr uint32_t GM_NAME_CONFIRM_TEXT_OK = 448;
constexpr uint32_t GM_NAME_CONFIRM_TEXT_CANCEL = 24;

int32_t GmNameConfirmProc(const FrameMsgHdr& hdr, void* data, void* out);

// A child's notification to a dialog holding the four children: typing
// enables the confirm button, the buttons report to the dialog's parent
// and close the dialog. True when handled.
bool GmNameConfirmOnNotify(FrameId dialog, const char16_t* expected, const FrameNotifyRec& notice);
// The dialog's desired size: the widest of the text and the edit measured
// in 300 and 240; their heights, a font height after each, and the taller
// button measured in 120.
void GmNameConfirmMeasure(FrameId dialog, const FrameMeasureRec& measure);
