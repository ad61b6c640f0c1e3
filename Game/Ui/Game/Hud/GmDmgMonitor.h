// The damage monitor: the skills that recently hurt the watched character,
// one entry per skill with its icon, name and number of hits and the damage
// summed; an entry fades a few seconds after its last hit and is then
// reused. The game view makes it as "DamageMonitor" (code 15). Game thread
// only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

// The agent view's broadcast of damage to the watched character.
constexpr uint32_t GM_COMBAT_MSG_DAMAGE = 0x1000000b;
struct GmCombatDamage {
    float damage;
    uint32_t skill;
};

// Entry messages.
enum : uint32_t {
    DMG_ENTRY_MSG_RESET = 84,
    DMG_ENTRY_MSG_GET_AGE = 85,  // out: float
    DMG_ENTRY_MSG_GET = 86,      // out: GmDmgEntryInfo
    DMG_ENTRY_MSG_COUNT = 87,
    DMG_ENTRY_MSG_SET = 88,  // data: const GmCombatDamage*
};
struct GmDmgEntryInfo {
    float damage;
    uint32_t skill;  // 0: free
    uint32_t hits;
};

// Entry children.
enum : uint32_t {
    GM_DMG_ENTRY_CODE_ICON = 0,
    GM_DMG_ENTRY_CODE_NAME = 1,
    GM_DMG_ENTRY_CODE_COUNT = 2,
};
constexpr uint32_t GM_DMG_MONITOR_CODE_LIST = 0;
constexpr uint32_t GM_DMG_TEXT_COUNT = 55319;
constexpr float GM_DMG_FADE_AFTER = 4.75f, GM_DMG_FADE_SECONDS = 0.25f;

int32_t GmDmgMonitorProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t GmDmgEntryProc(const FrameMsgHdr& hdr, void* data, void* out);

// The entry height for a font height.
float GmDmgEntryHeight(float fontHeight);
// The entries of a monitor, first to last (tests and pictures).
unsigned GmDmgMonitorCount(FrameId monitor);
FrameId GmDmgMonitorEntry(FrameId monitor, unsigned index);
GmDmgEntryInfo GmDmgEntryGet(FrameId entry);
