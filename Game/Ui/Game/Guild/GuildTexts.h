// Small text helpers every guild page shares: a text control that may show
// nothing, a packed calendar value as a date, a time ago. Game thread only.
#pragma once

#include "Base/Rtl/Time.h"
#include "Engine/Frame/FrameMsg.h"
#include "Engine/Text/Text.h"

#include <cstdint>

// The height a game button needs to draw its art (shorter ones show
// nothing).
constexpr float GUILD_BUTTON_HEIGHT = 30;

// Shows the coded text, or an empty line for none (an empty coded text is
// no text).
void GuildSetTextOrNone(FrameId text, TextCodedString coded);
// A packed calendar value formatted as a date.
TextCodedString GuildDateText(uint32_t packedTime);
// How long ago, as "3 hours": the count and the unit's name (the offline
// state's text when the duration has no unit).
TextCodedString GuildLastSeenText(const TimeDuration& duration);
