// The upgrade window: after an upgrade component was dropped on an item
// and the server prepared the upgrade, it shows the item that would
// result and asks the player to apply it. Apply confirms; cancel and every
// other way of closing it (its close box among them) cancel, once. It is
// the registry's row "InvUpgrade"; the game view opens it with the record
// below. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

struct InvUpgradeCreate {
    uint32_t target;     // the item being upgraded
    uint32_t kind;       // the upgrade's kind (the drag's)
    uint32_t result;     // the item that results, as the server reported it
    uint32_t component;  // the upgrade component
};

enum : uint32_t {
    INV_UPGRADE_CODE_CANCEL = 0,
    INV_UPGRADE_CODE_APPLY = 1,
    INV_UPGRADE_CODE_TEXT = 2,
    INV_UPGRADE_CODE_DETAIL = 3,
    INV_UPGRADE_CODE_PICTURE = 4,
    INV_UPGRADE_CODE_NAME = 5,
};

constexpr uint32_t INV_UPGRADE_TEXT_QUESTION = 52391;
constexpr uint32_t INV_UPGRADE_TEXT_APPLY = 39909;
constexpr uint32_t INV_UPGRADE_TEXT_CANCEL = 24;

int32_t InvUpgradeProc(const FrameMsgHdr& hdr, void* data, void* out);
