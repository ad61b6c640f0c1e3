// The mobile action cluster: with the touch layout one touch panel (the
// view's child 93, "MobileActionCluster") replaces the skill bar and the
// weapon bar: eight skill slots, a weapon-set bar of four slots, a weapon
// button and three action buttons on a grid of 6 x 5 cells. It tells the
// game view what was pressed through notifications. Until the skill and
// weapon slot windows exist, the slots are plain frames that keep what
// they are told. Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

// Children: the skill slots by slot number (0..7), then these.
enum : uint32_t {
    GM_CLUSTER_SLOTS = 8,
    GM_CLUSTER_CODE_WEAPON_SETS = 9,
    GM_CLUSTER_CODE_WEAPON = 14,
    GM_CLUSTER_CODE_ACTION_FIRST = 15,  // 15, 16, 17
    GM_CLUSTER_ACTIONS = 3,
    GM_CLUSTER_WEAPON_SETS = 4,
};
constexpr uint32_t GM_CLUSTER_COLUMNS = 6, GM_CLUSTER_ROWS = 5;
// The create parameter's style flags.
enum : uint32_t {
    GM_CLUSTER_STYLE_OUTPOST = 0x2000,
    GM_CLUSTER_STYLE_TOUCH = 0x4000,
};
struct GmClusterCreate {
    uint32_t agent;
    uint32_t styles;
};
// Messages: the controlled agent for every slot {agent as a value}; to a
// slot, the agent (84) and its mode {kind, outpost} (85).
enum : uint32_t {
    GM_CLUSTER_MSG_AGENT = 84,
    GM_CLUSTER_SLOT_MSG_AGENT = 84,
    GM_CLUSTER_SLOT_MSG_MODE = 85,
    GM_CLUSTER_SLOT_MSG_GET = 86,  // out: GmClusterSlotState (tests)
};
struct GmClusterSlotState {
    uint32_t slot;
    uint32_t agent;
    uint32_t mode[2];
};
// Notifications to the parent: the weapon button was clicked (7), an
// action button was (8, with the key action 158, 147 or 149).
enum : uint32_t {
    GM_CLUSTER_NOTIFY_WEAPON = 7,
    GM_CLUSTER_NOTIFY_ACTION = 8,
};
extern const uint32_t kGmClusterActions[GM_CLUSTER_ACTIONS];

// The cells a child covers, {first column, first row, last column, last
// row}, rows counted from the bottom; false for a code without cells.
bool GmClusterCells(uint32_t code, uint32_t cells[4]);

int32_t GmMobileClusterProc(const FrameMsgHdr& hdr, void* data, void* out);
