// The party formation panel: the party window's content in an outpost. The
// invite section holds the own party's roster with the invite line (a name
// box and the invite button, one accepted click a second); below it the
// remove and leave buttons; at the bottom the join section with the
// invitations received and their accept and decline buttons, shown while
// there are any. Its buttons follow the party client's state. Game thread
// only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Game/Ui/Game/Party/PtFrame.h"

#include <cstdint>

// Children of the panel.
enum : uint32_t {
    PT_FORM_CODE_REMOVE = 1,
    PT_FORM_CODE_LEAVE = 2,
    PT_FORM_CODE_INVITE = 8,
    PT_FORM_CODE_JOIN = 9,
};
// Children of the invite and join sections.
enum : uint32_t {
    PT_SECTION_CODE_ROSTER = 0,
    PT_INVITE_CODE_BUTTON = 1,
    PT_INVITE_CODE_EDIT = 2,
    PT_JOIN_CODE_ACCEPT = 1,
    PT_JOIN_CODE_DECLINE = 2,
};
// Notifications of the panel to the window: the panel's height may have
// changed.
constexpr uint32_t PT_FORM_NOTIFY_RESIZE = 9;
// Message of the invite button: acts as if clicked.
constexpr uint32_t PT_FORM_MSG_INVITE_CLICK = 96;
// The least time between two accepted invite clicks.
constexpr uint32_t PT_INVITE_GUARD_MS = 1000;

// The remove button's tooltip for a selection, enabled or not.
uint32_t PtRemoveTooltip(const PtSelection& selection, bool enabled);

int32_t PtFormationProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t PtInviteSectionProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t PtJoinSectionProc(const FrameMsgHdr& hdr, void* data, void* out);

// The remove button's selection and current tooltip (tests).
uint32_t PtFormationRemoveTooltip(FrameId panel);
