// The drop-down menu of a roster entry: which actions the player's rank
// allows on a member (whisper, cancelling an invitation, rank changes,
// removal) or on the player's own entry (leaving, or the leader's
// disbanding), the confirmation each asks, and the guild transaction a
// confirmed choice begins. Game thread only.
#pragma once

#include <cstdint>
#include <vector>

struct GuildMember;

// Item ids are the numbers of the transactions they begin, and 19 whisper;
// 0 is a separator.
enum : uint32_t {
    GUILD_MENU_SEPARATOR = 0,
    GUILD_MENU_WHISPER = 19,
};

struct GuildMenuItem {
    uint32_t item;
    uint32_t text;         // parameter 7: the character name (or the own guild's name, see below)
    bool enabled = true;
    bool guildNameParam = false;  // parameter 7 is the own guild's name
};

struct GuildMenuFacts {
    bool ownEntry;         // the entry is the player's own
    bool memberOnline;
    uint32_t memberRank;
    uint32_t playerRank;
    // The own guild leads an alliance that holds another guild.
    bool leadsAllianceWithOthers;
    // Guild members of rank 3 or higher.
    uint32_t membersOfRank3Up;
};
std::vector<GuildMenuItem> GuildMemberMenuBuild(const GuildMenuFacts& facts);
// Whether the entry's menu button is enabled.
bool GuildMemberMenuEnabled(const GuildMenuFacts& facts);
// The facts of a member as the guild client tells them now.
GuildMenuFacts GuildMemberMenuFacts(const GuildMember& member);

// The confirmation text of an item (0: none, the item acts at once) and
// whether it names the character.
uint32_t GuildMemberMenuConfirmText(uint32_t item);
// Begins the item's transaction on the member: items 3 and 15 with no
// operand and the own guild's name as name, the others with the member's
// key name as both. Whisper begins none. Returns the transaction id or 0.
uint32_t GuildMemberMenuChoose(uint32_t item, const GuildMember& member);
