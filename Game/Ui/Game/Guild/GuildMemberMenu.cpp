// A roster entry's menu (see GuildMemberMenu.h).
#include "Game/Ui/Game/Guild/GuildMemberMenu.h"

#include "Game/Guild/GuildCli.h"
#include "Game/Ui/Game/Guild/GuildMemberOrder.h"
#include "Game/Ui/Game/Guild/GuildTrans.h"

namespace {

// Turns a roster member into facts, the facts into menu items, and a chosen item into a guild
// transaction. GuildMemberMenuFacts reads the guild client; building the menu and enabling its
// button then depend on those facts alone. Item numbers double as transaction numbers, so a choice
// reaches GuildTransactionBegin unchanged. GuildMemberMenuChoose asks nothing itself, so its
// caller shows the confirmation text first. Ranks are compared as numbers, a higher one having
// more power.
constexpr uint32_t kRankInvited = 1, kRankGuest = 2, kRankMember = 3, kRankOfficer = 4, kRankLeader = 5;

// Groups are compared only for equality; a change of group is what puts a separator between two
// items.
enum : uint32_t {
    GROUP_WHISPER = 0,
    GROUP_INVITATION = 1,
    GROUP_RANK = 2,
    GROUP_OWN = 3,
};

class Builder {
public:
    std::vector<GuildMenuItem> items;
    void Add(uint32_t group, GuildMenuItem item) {
        // A separator is added only between two items, so a menu neither starts nor ends with one.
        // For the leader on an officer, an online member gives 19, 0, 13, 2, 1 and an offline one
        // 13, 2, 1.
        if (!items.empty() && group != m_group)
            items.push_back({GUILD_MENU_SEPARATOR, 0});
        m_group = group;
        items.push_back(item);
    }

private:
    uint32_t m_group = GROUP_WHISPER;
};

}  // namespace

std::vector<GuildMenuItem> GuildMemberMenuBuild(const GuildMenuFacts& f) {
    Builder b;
    if (f.ownEntry) {
        if (f.playerRank == kRankMember || f.playerRank == kRankOfficer) {
            b.Add(GROUP_OWN, {GUILD_TRANSACTION_LEAVE, 564});
        } else if (f.playerRank == kRankLeader) {
            // The alliance is tested first, so its text 1852 wins even when other members remain.
            // The count includes the leader, hence fewer than 2 means alone. Both refusals stay in
            // the menu as disabled items that name the guild.
            if (f.leadsAllianceWithOthers)
                b.Add(GROUP_OWN, {GUILD_TRANSACTION_DISBAND, 1852, false, true});
            else if (f.membersOfRank3Up < 2)
                b.Add(GROUP_OWN, {GUILD_TRANSACTION_DISBAND, 567});
            else
                b.Add(GROUP_OWN, {GUILD_TRANSACTION_DISBAND, 641, false, true});
        }
        return b.items;
    }
    if (f.memberOnline)
        b.Add(GROUP_WHISPER, {GUILD_MENU_WHISPER, 443});
    // Returns early so that an invited entry, whose rank is below an officer's, never reaches the
    // rank items.
    if (f.memberRank == kRankInvited && f.playerRank >= kRankOfficer) {
        b.Add(GROUP_INVITATION, {GUILD_TRANSACTION_CANCEL_MEMBER, 548});
        return b.items;
    }
    if (f.playerRank < kRankOfficer)
        return b.items;
    // Needs no comparison of ranks: the player is at least an officer here and so outranks a
    // member.
    if (f.memberRank == kRankMember)
        b.Add(GROUP_RANK, {GUILD_TRANSACTION_DEMOTE, 568});
    // Strictly lower, so an officer cannot remove another officer (4 < 4 fails).
    if (f.memberRank < f.playerRank) {
        if (f.memberRank == kRankGuest)
            b.Add(GROUP_RANK, {GUILD_TRANSACTION_REMOVE_GUEST, 563});
        else if (f.memberRank == kRankMember || f.memberRank == kRankOfficer)
            b.Add(GROUP_RANK, {GUILD_TRANSACTION_REMOVE_MEMBER, 562});
    }
    if (f.playerRank == kRankLeader && f.memberRank > kRankGuest) {
        b.Add(GROUP_RANK, {GUILD_TRANSACTION_MAKE_LEADER, 561});
        if (f.memberRank == kRankOfficer)
            b.Add(GROUP_RANK, {GUILD_TRANSACTION_PROMOTE, 560});
    }
    return b.items;
}

bool GuildMemberMenuEnabled(const GuildMenuFacts& f) {
    // The rank condition has two halves: rank 4 on an offline 3 passes, but 4 on an offline 4 and
    // 3 on an offline 1 do not.
    return f.memberOnline || (f.playerRank > kRankMember && f.playerRank > f.memberRank) || f.ownEntry;
}

GuildMenuFacts GuildMemberMenuFacts(const GuildMember& member) {
    GuildMenuFacts f{};
    const char16_t* own = GuildCliGetCharacterName();
    // The name can be null, in which case no entry counts as the player's own.
    f.ownEntry = own && GuildNameCompare(own, member.displayName) == 0;
    f.memberOnline = member.memberStatus != 0;
    f.memberRank = member.rank;
    f.playerRank = GuildCliGetRank();
    if (GuildCliIsAllianceLeader()) {
        const uint32_t ownGuild = GuildCliGetPlayerGuild();
        // An alliance that holds just the own guild leaves the flag false, so it does not block
        // disbanding.
        for (const GuildAllianceEntry* e = GuildCliNextAllianceEntry(nullptr); e; e = GuildCliNextAllianceEntry(e))
            if (e->guildId != ownGuild)
                f.leadsAllianceWithOthers = true;
    }
    f.membersOfRank3Up = GuildCliGetMemberCount();
    return f;
}

uint32_t GuildMemberMenuConfirmText(uint32_t item) {
    switch (item) {
        case GUILD_TRANSACTION_PROMOTE: return 608;
        case GUILD_TRANSACTION_MAKE_LEADER: return 609;
        case GUILD_TRANSACTION_DISBAND: return 640;
        case GUILD_TRANSACTION_REMOVE_GUEST: return 611;
        case GUILD_TRANSACTION_REMOVE_MEMBER: return 613;
        case GUILD_TRANSACTION_LEAVE: return 614;
        case GUILD_TRANSACTION_DEMOTE: return 615;
        case GUILD_TRANSACTION_CANCEL_MEMBER: return 616;
        default: return 0;
    }
}

uint32_t GuildMemberMenuChoose(uint32_t item, const GuildMember& member) {
    switch (item) {
        case GUILD_TRANSACTION_DISBAND:
        // These act on the own guild, so the member passed in is ignored.
        case GUILD_TRANSACTION_LEAVE: return GuildTransactionBegin(item, nullptr, GuildCliGetName(0));
        case GUILD_TRANSACTION_PROMOTE:
        case GUILD_TRANSACTION_MAKE_LEADER:
        case GUILD_TRANSACTION_REMOVE_GUEST:
        case GUILD_TRANSACTION_REMOVE_MEMBER:
        case GUILD_TRANSACTION_DEMOTE:
        case GUILD_TRANSACTION_CANCEL_MEMBER:
            return GuildTransactionBegin(item, member.memberName, member.memberName);
        // Whisper and unknown numbers end here and never reach the transaction manager.
        default: return 0;
    }
}
