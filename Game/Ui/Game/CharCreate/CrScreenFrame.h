// The character creation screen's frame class ("CharCreate"): it owns the
// screen logic and its context, creates each panel of the current step from
// the panel table on first use and shows or hides the others, feeds the
// context the tick, the servers' broadcasts and the play result, and
// reports to its owner with notifications 7, 8 and 9. The panels' own
// classes plug in through CrScreenFrameSetPanelProc.
#pragma once

#include <cstdint>

#include "Engine/Frame/Frame.h"
#include "Game/Ui/Game/CharCreate/CrScreen.h"

// Create parameter: a pointer to this record.
struct CrScreenCreateParam {
    uint32_t pvp;
    FrameId pregameFrame;
};

// The screen's queries (out: u32).
constexpr uint32_t CR_UI_MSG_QUERY_CANCELLED = 0x1000016a;
constexpr uint32_t CR_UI_MSG_QUERY_PLAY_PENDING = 0x1000016b;

int32_t CrScreenFrameProc(const FrameMsgHdr& hdr, void* data, void* out);

// The class of a panel row (null: a plain frame until the panel exists).
void CrScreenFrameSetPanelProc(unsigned child, FrameProc proc);
// Whether the device is handheld (hides the camera help).
void CrScreenFrameSetMobile(bool mobile);
// Tests give the screens created next their own hosts (null: the live ones).
void CrScreenFrameSetHosts(CrHost* contextHost, CrScreenHost* screenHost);
// The logic of a screen frame, for tests; null for another frame.
CrScreen* CrScreenFrameGetScreen(FrameId frame);
