// The tooltip of a roster entry: the member's character name, its key name
// when it differs, the join date, the third name, and for members and
// officers the note and the online state with the time since the member
// was last seen. Game thread only.
#pragma once

#include "Engine/Text/Text.h"

#include <cstdint>
#include <string>
#include <vector>

struct GuildMember;

// Seconds between two refreshes of an open tooltip.
constexpr float GUILD_MEMBER_TIP_REFRESH_SECONDS = 30;

// The tooltip's lines, top to bottom, as coded texts.
std::vector<std::u16string> GuildMemberTipLines(const GuildMember& member, uint32_t nowMs);
// The lines joined by line breaks.
std::u16string GuildMemberTipText(const GuildMember& member, uint32_t nowMs);
