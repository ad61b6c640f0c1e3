// The character stat: the label and value of one character statistic with
// its own tooltip, as the character window's header shows the level and
// the renown. The value follows the character client's statistic
// broadcasts; a statistic without a name is logged and labelled with the
// empty dash. Create parameter: the statistic index (below CHAR_STATS, a
// programming error otherwise). Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>
#include <string>

// Child 0 is the toolkit stat control, filling the frame.
constexpr uint32_t ATTRIB_CHAR_STAT_CODE_CONTROL = 0;
constexpr uint32_t ATTRIB_CHAR_STATS = 15;
constexpr uint32_t ATTRIB_TEXT_STAT_LEVEL = 768, ATTRIB_TEXT_STAT_LEVEL_TIP = 769;
constexpr uint32_t ATTRIB_TEXT_STAT_RENOWN = 772, ATTRIB_TEXT_STAT_RENOWN_TIP = 773;

int32_t AttribCharStatProc(const FrameMsgHdr& hdr, void* data, void* out);

// A statistic's label text id, and its tooltip's coded text.
uint32_t AttribCharStatNameText(uint32_t stat);
std::u16string AttribCharStatTipText(uint32_t stat);
