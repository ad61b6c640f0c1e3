// The attribute tooltip: what an attribute of a character means to the part
// of its row under the pointer. The name tells the attribute's description,
// the level its rank, the lower button what lowering gives back and the
// raise button what raising costs and how many points are still missing.
// The text follows the character client's attribute broadcasts while the
// tip is open. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>
#include <string>

// The lines a tip holds, by the part it belongs to; without any, the name
// and the description.
enum : uint32_t {
    ATTRIB_TIP_RANK = 0x1000,  // the level
    ATTRIB_TIP_COST = 0x2000,  // the lower button
    ATTRIB_TIP_NEXT = 0x4000,  // the raise button
};
constexpr uint32_t ATTRIB_TEXT_TIP_COST = 709, ATTRIB_TEXT_TIP_COST_OUTPOST = 710;
constexpr uint32_t ATTRIB_TEXT_TIP_NEXT = 711, ATTRIB_TEXT_TIP_MISSING = 712;

// The tip's coded text for an agent's attribute; an attribute the agent
// has no record of reads as rank 0 without costs.
std::u16string AttribTipText(uint32_t agent, uint32_t attrib, uint32_t lines);

// Gives a frame the tooltip of one part of an attribute row, placed where
// that part's tip goes. An attribute id of CHAR_ATTRIBS or more is a
// programming error.
void AttribTipAttach(FrameId frame, uint32_t agent, uint32_t attrib, uint32_t lines);
