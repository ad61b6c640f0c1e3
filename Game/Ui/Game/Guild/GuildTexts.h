// Small text helpers every guild page shares: a text control that may show
// nothing, and a packed calendar value as a date. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Engine/Text/Text.h"

#include <cstdint>

// Shows the coded text, or an empty line for none (an empty coded text is
// no text).
void GuildSetTextOrNone(FrameId text, TextCodedString coded);
// A packed calendar value formatted as a date.
TextCodedString GuildDateText(uint32_t packedTime);
