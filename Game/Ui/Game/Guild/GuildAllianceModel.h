// What the alliance tab shows, apart from its frames: the guilds of the own
// guild's alliance grouped by their standing (leader, members, invited),
// each group sorted by guild name, and the rules of the tab's buttons,
// hint and invite edit. Entries are filed by guild key: the guild client
// keeps an entry while its guild's record is missing (after the guild
// table was emptied the entries lose their guild ids and regain them as
// the records arrive), so an entry can name a guild the client cannot
// describe yet. Game thread only.
#pragma once

#include "Engine/Text/Text.h"
#include "Game/Guild/GuildCli.h"

#include <array>
#include <cstdint>
#include <vector>

// Standing of a guild in the alliance (the categories' codes).
enum : uint32_t {
    GUILD_ALLIANCE_INVITED = 1,
    GUILD_ALLIANCE_MEMBER = 2,
    GUILD_ALLIANCE_LEADER = 3,
};

using GuildKeyBytes = std::array<uint8_t, GUILD_KEY_BYTES>;

struct GuildAllianceItem {
    GuildKeyBytes key;
    uint32_t guildId;  // 0 while the guild client has no record of the guild
    uint32_t state;
    uint32_t joinDate;
};

struct GuildAllianceCategory {
    uint32_t state;
    std::vector<GuildAllianceItem> items;
};

class GuildAllianceModel {
public:
    // Files the entry under its state (an entry of the same guild goes
    // first: the guild client re-sends a changed entry whole).
    void Add(const GuildAllianceEntry& entry);
    // Whether the guild was listed.
    bool Remove(uint32_t guildId);
    void Clear();
    // Every entry of the guild client.
    void Fill();
    // A guild record arrived: the entry of its key takes its id and the
    // groups are sorted again. Whether an entry showed the guild.
    bool RecordArrived(uint32_t guildId);
    // While set, the invited group stays even when empty (its invite edit
    // is reachable).
    void SetInviteFlag(bool flag);
    bool InviteFlag() const { return m_inviteFlag; }

    const std::vector<GuildAllianceCategory>& Categories() const { return m_categories; }
    const GuildAllianceItem* Find(uint32_t guildId) const;
    // The first entry of the first group (0: none).
    uint32_t FirstGuild() const;

private:
    void Sort();
    void DropEmpty();
    std::vector<GuildAllianceCategory> m_categories;  // leader, members, invited
    bool m_inviteFlag = false;
};

// The alliance's leading guild: the first entry's when it leads, else the
// own guild. The player leads the alliance when the player has a guild,
// is its leader and the own guild leads.
uint32_t GuildAllianceLeader();
bool GuildAlliancePlayerLeads();

// Texts. An entry's title is 510 {name, tag}; while its guild has no
// record the title is empty and is written when the record arrives.
TextCodedString GuildAllianceTitleText(uint32_t guildId);
TextCodedString GuildAllianceHeaderText(const GuildAllianceCategory& category);
TextCodedString GuildAllianceFactionText(uint32_t guildId);
// Empty when the entry has no join date.
TextCodedString GuildAllianceJoinText(const GuildAllianceItem& item);
// The invited group's hint (0: none, for an observer) and whether it has an
// invite edit.
uint32_t GuildAllianceHintText();
bool GuildAllianceHasInviteEdit();

// The buttons of the tab, by child code.
enum : uint32_t {
    GUILD_ALLIANCE_BTN_REMOVE = 3,
    GUILD_ALLIANCE_BTN_LEAVE = 4,
    GUILD_ALLIANCE_BTN_LEAVE_HALL = 5,
    GUILD_ALLIANCE_BTN_CANCEL = 6,
    GUILD_ALLIANCE_BTN_TRAVEL = 7,
    GUILD_ALLIANCE_BTN_END = 8,
};
struct GuildAllianceButtons {
    bool shown[GUILD_ALLIANCE_BTN_END] = {};
    bool enabled[GUILD_ALLIANCE_BTN_END] = {};
};
// hallButton: the leave-the-hall button exists (the player stands in the
// own guild's hall).
GuildAllianceButtons GuildAllianceDecideButtons(const GuildAllianceModel& model, uint32_t selectedGuild,
                                                bool pending, bool hallButton);
