// Procedures of the skill image's overlay children that carry state: the
// adrenaline fill (fraction, blinking timer, animation), the recharge
// clock (runs on the frame tick and notifies its parent when the time is
// out) and the requirement marks (the record the image evaluates). The
// skill image creates them under its child codes; they take no input and
// talk only to their parent. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Game/Ui/Game/Controls/GmCtlSkEffectRules.h"

#include <cstdint>

enum : uint32_t {
    GM_CTL_SK_FILL_MSG_SET_FRACTION = 84,  // float
    GM_CTL_SK_FILL_MSG_SET_TIMER = 85,     // float seconds
    GM_CTL_SK_FILL_MSG_GET_STATE = 86,     // out: GmCtlSkFill
    GM_CTL_SK_RECHARGE_MSG_START = 84,     // {float remaining, float total}
    GM_CTL_SK_RECHARGE_MSG_GET_STATE = 85, // out: GmCtlSkRecharge
    GM_CTL_SK_MARKS_MSG_GET_FAILED = 84,   // out: u32
    GM_CTL_SK_MARKS_MSG_SET = 85,          // GmCtlSkMarkRecord, out: u32 changed
    GM_CTL_SK_FLASH_MSG_GET_OPACITY = 84,  // out: u32 opacity byte
    GM_CTL_SK_KEY_CAP_MSG_SET_ACTION = 84, // key action id as a value, 0 or 128..297
    GM_CTL_SK_DURATION_MSG_SET_COLOR = 84, // const uint32_t* ARGB
    GM_CTL_SK_DURATION_MSG_SET_TIME = 85,  // {float remaining, float total}
};

int32_t GmCtlSkFillProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t GmCtlSkRechargeProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t GmCtlSkMarksProc(const FrameMsgHdr& hdr, void* data, void* out);
// The download mark (create parameter: the icon's file id, not 0): looks
// for the file every second and fades out over 1.5 s once it is there.
int32_t GmCtlSkDownloadProc(const FrameMsgHdr& hdr, void* data, void* out);
// Whether an icon's file is in the data archive; tests put their own in
// place (null restores the archive's).
using GmCtlSkFileExistsFunc = bool (*)(uint32_t fileId);
void GmCtlSkSetFileExistsFunc(GmCtlSkFileExistsFunc func);
bool GmCtlSkFileExists(uint32_t fileId);
// The flash burst: plays 3 s over the image and then removes itself; its
// parts draw the burst art (GM_CTL_SK_LIST_BURST) on content layer 0.
constexpr unsigned GM_CTL_SK_BURST_PARTS = 3;
int32_t GmCtlSkCaptureProc(const FrameMsgHdr& hdr, void* data, void* out);
// Its opacity byte t seconds in: up over the first 0.3 s, down over the last.
uint32_t GmCtlSkCaptureOpacity(float t);
// The transform of burst part 0..2 t seconds in over a frame of w x h: a
// uniform scale about the frame's centre and a turn about (0, 0, -1), as a
// column-major 4 x 4 matrix (translation in elements 12..14).
void GmCtlSkCapturePartTransform(unsigned part, float t, float w, float h, float out[16]);
