// The character creation screen's frame class ("CharCreate"): it owns the
// screen logic and its context, creates each panel of the current step from
// the panel table on first use and shows or hides the others, feeds the
// context the tick, the servers' broadcasts and the play result, and
// reports to its owner with notifications 7, 8 and 9. The panels' own
// classes are those of CrRows.h unless CrScreenFrameSetPanelProc replaces
// one.
#pragma once

#include <cstdint>

#include "Engine/Frame/Frame.h"
#include "Game/Ui/Game/CharCreate/CrScreen.h"

// The game frame creates the screen as its child beside the pre-game scene
// (UI_GAME_CHILD_PREGAME), which holds the preview; the create parameter is
// the PvP flag.

// The screen's queries (out: u32).
constexpr uint32_t CR_UI_MSG_QUERY_CANCELLED = 0x1000016a;
constexpr uint32_t CR_UI_MSG_QUERY_PLAY_PENDING = 0x1000016b;

int32_t CrScreenFrameProc(const FrameMsgHdr& hdr, void* data, void* out);

// The class of a panel row (null: the row's own class).
void CrScreenFrameSetPanelProc(unsigned child, FrameProc proc);
// Whether the device is handheld (hides the camera help).
void CrScreenFrameSetMobile(bool mobile);
// Tests give the screens created next their own hosts (null: the live ones).
void CrScreenFrameSetHosts(CrHost* contextHost, CrScreenHost* screenHost);
// The logic of a screen frame, for tests; null for another frame.
CrScreen* CrScreenFrameGetScreen(FrameId frame);

// Makes this screen the game frame's creation screen (its child 3, created
// when the creation map is ready).
void CrScreenFrameInstall();
