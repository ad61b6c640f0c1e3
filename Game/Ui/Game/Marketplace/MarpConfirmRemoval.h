// The marketplace removal confirmation: before an action that would take an
// item off the marketplace (customising it, selling it to a trader, moving it
// between bags), the window about to act asks the player to confirm. The
// dialog names the item (or the context item, when one is given) in the
// message of the removal reason, and tells its parent
// MARP_CONFIRM_REMOVAL_NOTIFY_CONFIRM or MARP_CONFIRM_REMOVAL_NOTIFY_REFUSE
// with the target item id. A button reports and then destroys the dialog; a
// request to close reports the refusal and leaves the destruction to the
// parent.
//
// Callers go through MarpConfirmRemovalAsk, which creates the dialog only
// while the marketplace confirmation switch is on; this client keeps it off,
// so the callers go straight on with their action. Procedure
// MarpConfirmRemovalProc; create parameter: const MarpConfirmRemovalParams*.
// Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

constexpr uint32_t MARKETPLACE_CONFIRM_REMOVAL_REASONS = 10;

struct MarpConfirmRemovalParams {
    uint32_t targetItemId;   // never 0
    uint32_t contextItemId;  // 0: none; when set its name is shown instead
    uint32_t reason;         // below MARKETPLACE_CONFIRM_REMOVAL_REASONS, never 1
};

// The context inventory slot the caller stores with the dialog.
struct MarpConfirmRemovalSlot {
    uint32_t words[2];
};

enum : uint32_t {
    MARP_CONFIRM_REMOVAL_MSG_GET_TARGET_ITEM = 84,    // out: uint32_t
    MARP_CONFIRM_REMOVAL_MSG_GET_CONTEXT_AGENT = 85,  // out: uint32_t; one must have been stored
    MARP_CONFIRM_REMOVAL_MSG_GET_CONTEXT_SLOT = 86,   // out: MarpConfirmRemovalSlot; one must have been stored
    MARP_CONFIRM_REMOVAL_MSG_SET_CONTEXT_AGENT = 87,  // data: const uint32_t*
    MARP_CONFIRM_REMOVAL_MSG_SET_CONTEXT_SLOT = 88,   // data: const MarpConfirmRemovalSlot*
};
enum : uint32_t {
    MARP_CONFIRM_REMOVAL_NOTIFY_CONFIRM = 7,  // param: the target item id
    MARP_CONFIRM_REMOVAL_NOTIFY_REFUSE = 8,   // param: the target item id
};
enum : uint32_t {
    MARP_CONFIRM_REMOVAL_CODE_CONFIRM = 0,
    MARP_CONFIRM_REMOVAL_CODE_REFUSE = 1,
    MARP_CONFIRM_REMOVAL_CODE_MESSAGE = 2,
};
constexpr uint32_t MARP_CONFIRM_REMOVAL_TEXT_CONFIRM = 32;
constexpr uint32_t MARP_CONFIRM_REMOVAL_TEXT_REFUSE = 24;
// The flags the item's name is built with.
constexpr uint32_t MARP_CONFIRM_REMOVAL_NAME_FLAGS = 247;

// The marketplace confirmation switch: off in this client.
bool MarpConfirmationsEnabled();
// Turns the switch on or off for a test of what callers show when it is on.
void MarpConfirmationsSetForTest(bool enabled);

// The message of a removal reason; 0 for reason 1 and reasons from
// MARKETPLACE_CONFIRM_REMOVAL_REASONS, which have none.
uint32_t MarpConfirmRemovalText(uint32_t reason);

// What every caller does before its action: with the switch off, 0 (go on
// with the action); with it on, the dialog created as the parent's child
// of that code (the action waits for its notification).
FrameId MarpConfirmRemovalAsk(FrameId parent, uint32_t childCode, const MarpConfirmRemovalParams& params);

int32_t MarpConfirmRemovalProc(const FrameMsgHdr& hdr, void* data, void* out);
