// The roster's categories and members (see GuildRosterModel.h).
#include "Game/Ui/Game/Guild/GuildRosterModel.h"

#include "Base/Rtl/Log.h"
#include "Game/Guild/GuildCli.h"
#include "Game/Ui/Game/Guild/GuildMemberOrder.h"

#include <algorithm>

namespace {

// A higher number is a higher rank, and the comparisons with the player's rank below rely on that.
// The order on screen is not numeric, since invited (1) is shown before guest (2); see
// GuildRosterCategorySortKey.
constexpr uint32_t kRankInvited = 1, kRankGuest = 2, kRankMember = 3, kRankOfficer = 4, kRankLeader = 5;
// These number the kinds of invitation, not the ranks: guest is kind 1 but rank 2.
constexpr uint32_t kInviteGuest = 1, kInviteMember = 2;
// The lowest guild level at which guests can be invited: 40 qualifies, 39 does not.
constexpr uint32_t kLevelHall = 40;
// The first text takes a title and one number, the second a title and two, online before total.
constexpr uint32_t kTextCountTotal = 33692, kTextCountOnline = 35880;
constexpr uint32_t kTextNoText = 100298;

// Status and last-seen time are copied, so RefreshLastSeen can tell what was shown before from
// what holds now. Everything else about a member is read from the guild client by id.
GuildRosterEntry EntryOf(const GuildMember& m, uint32_t nowMs) {
    return {m.slot, m.memberStatus, GuildMemberLastSeen(nowMs, m.updateTime, m.memberValue1)};
}

// Entries of members the guild client no longer holds sort last.
bool EntryLess(const GuildRosterEntry& a, const GuildRosterEntry& b, uint32_t nowMs) {
    // Two unknown members compare as equal and an unknown one is never less than a known one,
    // which keeps this a strict weak ordering, as std::sort and std::upper_bound require.
    const GuildMember* ma = GuildCliGetMember(a.memberId);
    const GuildMember* mb = GuildCliGetMember(b.memberId);
    if (!ma || !mb)
        return ma && !mb;
    return GuildMemberLess(GuildMemberKeyOf(*ma), GuildMemberKeyOf(*mb), nowMs);
}

// Both counts are taken afresh from the entries rather than stepped up and down, so they cannot
// drift from the list. It must run after each change to the entries.
void Recount(GuildRosterCategory& c) {
    c.countTotal = uint32_t(c.entries.size());
    c.countOnline = uint32_t(std::count_if(c.entries.begin(), c.entries.end(),
                                           [](const GuildRosterEntry& e) { return e.status != 0; }));
}

}  // namespace

// Ranks outside 1..5 share key 5 and so come last; TakeCategory orders them among themselves by
// rank.
uint32_t GuildRosterCategorySortKey(uint32_t rank) {
    switch (rank) {
        case kRankLeader: return 0;
        case kRankOfficer: return 1;
        case kRankMember: return 2;
        case kRankInvited: return 3;
        case kRankGuest: return 4;
        default: return 5;
    }
}

void GuildRosterModel::Fill(uint32_t nowMs) {
    // Pointers and references handed out earlier by the Find methods end here, as they point into
    // these vectors.
    m_categories.clear();
    uint32_t position = 0;
    while (const char16_t* name = GuildCliNextMember(&position)) {
        const GuildMember* m = GuildCliFindMember(name);
        if (!m)
            continue;
        // Entries are appended unsorted and each category is sorted once below, which is cheaper
        // than a sorted insert for each member. Since this bypasses Insert, the counts have to be
        // taken below as well.
        TakeCategory(m->rank).entries.push_back(EntryOf(*m, nowMs));
    }
    for (GuildRosterCategory& c : m_categories) {
        std::sort(c.entries.begin(), c.entries.end(),
                  [nowMs](const GuildRosterEntry& a, const GuildRosterEntry& b) { return EntryLess(a, b, nowMs); });
        Recount(c);
    }
}

bool GuildRosterModel::Add(uint32_t memberId, uint32_t nowMs) {
    const GuildMember* m = GuildCliGetMember(memberId);
    if (!m) {
        LogWrite(LOG_ERROR, "Guild roster: member %u is unknown to the guild client; ignored", memberId);
        return false;
    }
    // The search covers all categories, so a member whose rank has changed since it was listed is
    // still found and not entered twice.
    if (FindEntry(memberId)) {
        LogWrite(LOG_ERROR, "Guild roster: member %u is listed already; ignored", memberId);
        return false;
    }
    Insert(TakeCategory(m->rank), EntryOf(*m, nowMs), nowMs);
    return true;
}

bool GuildRosterModel::Remove(uint32_t memberId) {
    GuildRosterEntry entry;
    uint32_t rank = 0;
    if (!Detach(memberId, &entry, &rank))
        return false;
    // Detach leaves an emptied category standing, so it is dropped here, by the rank that Detach
    // reported.
    DropIfEmpty(rank);
    return true;
}

bool GuildRosterModel::Update(uint32_t memberId, uint32_t nowMs) {
    const GuildMember* m = GuildCliGetMember(memberId);
    if (!m) {
        LogWrite(LOG_ERROR, "Guild roster: an update of member %u, unknown to the guild client; ignored", memberId);
        return false;
    }
    GuildRosterEntry entry;
    uint32_t rank = 0;
    // The old entry goes before the new one is placed, so the member is never listed twice. The
    // old category is dropped only if the rank changed; otherwise the insert below refills it.
    // When a lone member goes from rank 3 to 4, category 3 is erased and 4 is created if need be.
    // If nothing was listed, Detach returns false and the member is simply added.
    if (Detach(memberId, &entry, &rank) && rank != m->rank)
        DropIfEmpty(rank);
    Insert(TakeCategory(m->rank), EntryOf(*m, nowMs), nowMs);
    return true;
}

void GuildRosterModel::SetMayInvite(bool mayInvite) {
    // Set before the calls below, because DropIfEmpty reads it and would keep both categories
    // while it is still true.
    m_mayInvite = mayInvite;
    if (mayInvite) {
        // Called only for its effect of creating the category when it does not exist yet.
        TakeCategory(kRankInvited);
        TakeCategory(kRankGuest);
    } else {
        DropIfEmpty(kRankInvited);
        DropIfEmpty(kRankGuest);
    }
}

std::vector<uint32_t> GuildRosterModel::RefreshLastSeen(uint32_t nowMs) {
    std::vector<uint32_t> changed;
    for (GuildRosterCategory& c : m_categories)
        for (GuildRosterEntry& e : c.entries) {
            const GuildMember* m = GuildCliGetMember(e.memberId);
            // Online members show no last-seen time, and members the client has dropped have no
            // data to compute one from.
            if (!m || e.status != 0)
                continue;
            const TimeDuration d = GuildMemberLastSeen(nowMs, m->updateTime, m->memberValue1);
            // Only a change in the displayed value counts: a member offline for 180 minutes still
            // reads 3 hours ten minutes later and is not reported. Entries are not re-sorted here.
            if (d.unit != e.lastSeen.unit || d.count != e.lastSeen.count) {
                e.lastSeen = d;
                changed.push_back(e.memberId);
            }
        }
    return changed;
}

const GuildRosterCategory* GuildRosterModel::FindCategory(uint32_t rank) const {
    for (const GuildRosterCategory& c : m_categories)
        if (c.rank == rank)
            return &c;
    return nullptr;
}

// The pointer returned is valid only until the next change to the model's entries or categories.
// The rank is written only on success.
const GuildRosterEntry* GuildRosterModel::FindEntry(uint32_t memberId, uint32_t* rank) const {
    for (const GuildRosterCategory& c : m_categories)
        for (const GuildRosterEntry& e : c.entries)
            if (e.memberId == memberId) {
                if (rank)
                    *rank = c.rank;
                return &e;
            }
    return nullptr;
}

// Finds the category or creates it in its sorted place. The reference returned lasts only until
// categories are next added or erased.
GuildRosterCategory& GuildRosterModel::TakeCategory(uint32_t rank) {
    const uint32_t key = GuildRosterCategorySortKey(rank);
    auto it = m_categories.begin();
    for (; it != m_categories.end(); ++it) {
        if (it->rank == rank)
            return *it;
        const uint32_t other = GuildRosterCategorySortKey(it->rank);
        // Categories are kept sorted, so the first one that belongs after this rank ends the
        // search and marks the insertion point. With 5 and 3 present, rank 4 (key 1) stops at rank
        // 3 (key 2) and goes between them.
        if (other > key || (other == key && it->rank > rank))
            break;
    }
    GuildRosterCategory c;
    c.rank = rank;
    return *m_categories.insert(it, std::move(c));
}

void GuildRosterModel::Insert(GuildRosterCategory& category, const GuildRosterEntry& entry, uint32_t nowMs) {
    // The entries must already be sorted. An entry that ties with others goes after them.
    const auto at = std::upper_bound(
        category.entries.begin(), category.entries.end(), entry,
        [nowMs](const GuildRosterEntry& a, const GuildRosterEntry& b) { return EntryLess(a, b, nowMs); });
    category.entries.insert(at, entry);
    Recount(category);
}

bool GuildRosterModel::Detach(uint32_t memberId, GuildRosterEntry* out, uint32_t* rank) {
    for (GuildRosterCategory& c : m_categories)
        for (auto it = c.entries.begin(); it != c.entries.end(); ++it)
            if (it->memberId == memberId) {
                *out = *it;
                *rank = c.rank;
                // Erasing invalidates the iterators in use, so the method returns straight away
                // instead of going on with the loop.
                c.entries.erase(it);
                Recount(c);
                return true;
            }
    return false;
}

void GuildRosterModel::DropIfEmpty(uint32_t rank) {
    // Only the invited and guest categories are held open, and only while the player may invite.
    if (m_mayInvite && (rank == kRankInvited || rank == kRankGuest))
        return;
    m_categories.erase(std::remove_if(m_categories.begin(), m_categories.end(),
                                      [rank](const GuildRosterCategory& c) {
                                          // A category that still has members is left alone, so
                                          // callers need not check first.
                                          return c.rank == rank && c.entries.empty();
                                      }),
                       m_categories.end());
}

uint32_t GuildRosterTitleText(uint32_t rank) {
    switch (rank) {
        case kRankInvited: return 35881;
        case kRankGuest: return 36692;
        case kRankMember: return 36696;
        case kRankOfficer: return 36699;
        case kRankLeader: return 36697;
        default: return kTextNoText;
    }
}

TextCodedString GuildRosterHeaderText(const GuildRosterCategory& category) {
    const uint32_t title = GuildRosterTitleText(category.rank);
    // An unknown rank gets the fallback title without counts, even if it holds members.
    if (category.rank == kRankLeader || category.countTotal == 0 || category.rank > kRankLeader ||
        category.rank == 0)
        return TextEncodeId(title);
    const TextParam titleParam = TextParam::Coded(TEXT_PARAM_CODED1, TextEncodeId(title));
    if (category.rank == kRankInvited)
        return TextEncode(kTextCountTotal, {titleParam, TextParam::Num(TEXT_PARAM_NUM1, category.countTotal)});
    // With one of two members online, rank 3 gives text 35880 with title 36696 and the numbers 1
    // and 2.
    return TextEncode(kTextCountOnline, {titleParam, TextParam::Num(TEXT_PARAM_NUM1, category.countOnline),
                                         TextParam::Num(TEXT_PARAM_NUM1 + 1, category.countTotal)});
}

// The thresholds must match those in GuildRosterInviteKind: hints 516 and 515 appear exactly where
// that function allows an invitation. An officer in a level 39 guild gets 36695 for guests, and
// 515 at level 40.
uint32_t GuildRosterHintText(uint32_t categoryRank, uint32_t playerRank, uint32_t guildLevel, bool observing) {
    if (observing)
        return 0;
    if (categoryRank == kRankInvited)
        return playerRank < kRankOfficer ? 36693 : 516;
    if (categoryRank == kRankGuest) {
        if (playerRank <= kRankMember)
            return 36694;
        return guildLevel < kLevelHall ? 36695 : 515;
    }
    return 0;
}

uint32_t GuildRosterInviteKind(uint32_t categoryRank, uint32_t playerRank, uint32_t guildLevel, bool observing) {
    if (observing)
        return GUILD_ROSTER_NO_INVITE;
    // "Above member" and "at least officer" are the same test for whole ranks, so both branches
    // ask for rank 4 or more.
    if (categoryRank == kRankInvited && playerRank > kRankMember)
        return kInviteMember;
    if (categoryRank == kRankGuest && playerRank >= kRankOfficer && guildLevel >= kLevelHall)
        return kInviteGuest;
    return GUILD_ROSTER_NO_INVITE;
}

// The text ids do not follow the order of the states, so they cannot be computed from the status.
uint32_t GuildRosterStatusText(uint32_t status) {
    switch (status) {
        case 0: return 493;
        case 1: return 494;
        case 2: return 492;
        case 3: return 491;
        default: return kTextNoText;
    }
}
