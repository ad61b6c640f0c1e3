// What the roster shows, apart from its frames: the own guild's members
// grouped by rank into categories (leader, officers, members, invited
// members, guests), each with its total and online counts and its members
// in roster order, kept current one member at a time as the guild client's
// broadcasts arrive. Members are named by the guild client's member ids
// (roster slots) and read back through it. Server order is not trusted: an
// unknown id or a second add is logged and ignored, and the counts stay
// within 0..total. Game thread only.
#pragma once

#include "Base/Rtl/Time.h"
#include "Engine/Text/Text.h"

#include <cstdint>
#include <vector>

struct GuildRosterEntry {
    uint32_t memberId;
    uint32_t status;        // cached: 0 offline
    TimeDuration lastSeen;  // cached while offline
};

struct GuildRosterCategory {
    uint32_t rank;
    uint32_t countTotal = 0;
    uint32_t countOnline = 0;
    std::vector<GuildRosterEntry> entries;  // roster order
};

// Rank order of the categories: leader, officer, member, invited, guest.
uint32_t GuildRosterCategorySortKey(uint32_t rank);

class GuildRosterModel {
public:
    // Every member the guild client holds.
    void Fill(uint32_t nowMs);
    // False (logged) for an id the guild client does not know or one
    // already listed.
    bool Add(uint32_t memberId, uint32_t nowMs);
    // False when no category lists the id.
    bool Remove(uint32_t memberId);
    // The member changed: re-sorted in place, or moved when its rank changed
    // (an unknown id is logged and ignored; one not listed yet is added).
    bool Update(uint32_t memberId, uint32_t nowMs);
    // While set, the invited and guest categories exist even when empty.
    void SetMayInvite(bool mayInvite);
    bool MayInvite() const { return m_mayInvite; }
    // Re-splits every offline entry's last-seen time; the ids whose
    // {unit, count} changed.
    std::vector<uint32_t> RefreshLastSeen(uint32_t nowMs);

    // In category order.
    const std::vector<GuildRosterCategory>& Categories() const { return m_categories; }
    const GuildRosterCategory* FindCategory(uint32_t rank) const;
    const GuildRosterEntry* FindEntry(uint32_t memberId, uint32_t* rank = nullptr) const;

private:
    GuildRosterCategory& TakeCategory(uint32_t rank);
    void Insert(GuildRosterCategory& category, const GuildRosterEntry& entry, uint32_t nowMs);
    bool Detach(uint32_t memberId, GuildRosterEntry* out, uint32_t* rank);
    void DropIfEmpty(uint32_t rank);

    std::vector<GuildRosterCategory> m_categories;
    bool m_mayInvite = false;
};

// A category's header text: the rank's title, with the total (invited
// members) or the online count and total (guests, members, officers) when
// it holds anyone; the leader's title alone.
TextCodedString GuildRosterHeaderText(const GuildRosterCategory& category);
uint32_t GuildRosterTitleText(uint32_t rank);
// The hint below the invited and guest categories (0: none) and the invite
// kind of their invite edit (GUILD_ROSTER_NO_INVITE: none), by the player's
// rank and the own guild's level.
constexpr uint32_t GUILD_ROSTER_NO_INVITE = 0xFFFFFFFF;
uint32_t GuildRosterHintText(uint32_t categoryRank, uint32_t playerRank, uint32_t guildLevel, bool observing);
uint32_t GuildRosterInviteKind(uint32_t categoryRank, uint32_t playerRank, uint32_t guildLevel, bool observing);
// The text of an online state (0 offline .. 3), 100298 for another.
uint32_t GuildRosterStatusText(uint32_t status);
