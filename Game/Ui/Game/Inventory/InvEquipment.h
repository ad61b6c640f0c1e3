// The equipment panel of the inventory window: the nine equipment slots of
// the selected character (the player's own or a hero's), with the gold,
// cape, costumes and visibility choices only for the player's own, and the
// menu of the selected character's equipment templates. An item
// dropped on a matching slot is equipped through the game view's use
// request; an item leaves a slot by a drop on a bag. The visibility word's
// modes (which of cape, helm and costumes are drawn) are computed here for
// the selectors. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t INV_EQUIP_SLOTS = 9;
constexpr uint32_t INV_EQUIP_CODE_FIRST = 3;  // equipment slot n is child n + 3
constexpr uint32_t INV_EQUIP_CODE_SETS = 1;   // "ConfigEquipSets"
constexpr uint32_t INV_EQUIP_CODE_TEMPLATES = 16;  // "SaveLoad", the equipment templates' storage menu
constexpr uint32_t INV_EQUIP_MSG_SELECT = 84;  // data: agent id

// The background of an empty equipment slot.
uint32_t InvEquipEmptyBackground(uint32_t slot);

// The visibility parts (cape, helm, two costumes) and their modes: the mode
// shown for a visibility word (7 when the part's bits match none), the
// modes in menu order and the bits each stands for.
constexpr uint32_t INV_VISIBILITY_PARTS = 4;
constexpr uint32_t INV_VISIBILITY_MODES = 4;
constexpr uint32_t INV_VISIBILITY_NO_MODE = 7;
uint32_t InvVisibilityMode(uint32_t part, uint32_t word);
uint32_t InvVisibilityPartBits(uint32_t part);
// The bit value of a mode of a part; false when the part has no such mode.
bool InvVisibilityModeBits(uint32_t part, uint32_t mode, uint32_t* bits);

int32_t InvEquipmentProc(const FrameMsgHdr& hdr, void* data, void* out);
uint32_t InvEquipmentGetAgent(FrameId panel);
// For the scripts that drive the client: "SaveLoad <x> <y>" for the
// templates' menu button and, while its drop-down is open, a line per
// entry ("TemplatesLoad", "TemplatesSave", "TemplatesManage",
// "TemplatesCode"), as UiPlaceAdd writes them.
void InvEquipmentAddPlaces(FrameId panel, std::vector<std::string>* out);
