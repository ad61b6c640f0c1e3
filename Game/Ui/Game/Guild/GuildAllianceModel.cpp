// The alliance tab's groups and rules (see GuildAllianceModel.h).
#include "Game/Ui/Game/Guild/GuildAllianceModel.h"

#include "Base/Rtl/Log.h"
#include "Game/Ui/Game/Guild/GuildTexts.h"
#include "Game/Ui/Game/Guild/GuildWorld.h"

#include <algorithm>
#include <cstring>

namespace {

// Keeps the alliance's guilds in groups by standing and works out the texts and buttons for them.
// Entries come in through Add or Fill and are matched by guild key, because an item's guild id can
// be 0 until RecordArrived fills it in. Changes to the list end in Sort, DropEmpty or both, so the
// groups run from leader to invited and an empty one stays only for the invite flag. The free
// functions keep no state of their own, and the button rules look the selected guild up in the
// model.
constexpr uint32_t kTextTitle = 510, kTextCount = 33692, kTextFaction = 34456;
constexpr uint32_t kTextInvitedSince = 31678, kTextMemberSince = 566;
constexpr uint32_t kTextHintNotLeading = 33164, kTextHintLowLevel = 33165, kTextHintNoFaction = 33162,
                   kTextHintInvite = 514;
constexpr uint32_t kRankLeader = 5;
constexpr uint32_t kTitles[] = {0, 506, 505, 504};  // by state

GuildKeyBytes KeyOf(const uint8_t* key) {
    GuildKeyBytes k;
    memcpy(k.data(), key, GUILD_KEY_BYTES);
    return k;
}

// The guild's record, none for id 0 (which the guild client reads as the
// own guild).
const GuildClient::Guild* Record(uint32_t guildId) {
    return guildId ? GuildCliGetGuild(guildId) : nullptr;
}

// Guild names compared as unsigned UTF-16 units over the name's length;
// a guild without a record sorts after every named one.
bool NameBefore(const GuildAllianceItem& a, const GuildAllianceItem& b) {
    const GuildClient::Guild* ga = Record(a.guildId);
    const GuildClient::Guild* gb = Record(b.guildId);
    // True only when a has a record and b has none. Two guilds without records count as equal,
    // which the sort needs for a consistent order.
    if (!ga || !gb)
        return ga && !gb;
    for (unsigned i = 0; i < GUILD_NAME_CHARS; ++i) {
        const uint16_t ca = uint16_t(ga->name[i]), cb = uint16_t(gb->name[i]);
        if (ca != cb)
            return ca < cb;
        if (!ca)
            break;
    }
    return false;
}

bool OwnGuild(uint32_t guildId) {
    // Id 0 is ruled out first, otherwise a player without a guild would match an item without a
    // record.
    return guildId && guildId == GuildCliGetPlayerGuild();
}

}  // namespace

void GuildAllianceModel::Add(const GuildAllianceEntry& entry) {
    // An unknown standing is refused before anything is erased, so the model stays as it was.
    if (entry.rank < GUILD_ALLIANCE_INVITED || entry.rank > GUILD_ALLIANCE_LEADER) {
        LogWrite(LOG_ERROR, "Guild alliance: guild %u has standing %u; not shown", entry.guildId, entry.rank);
        return;
    }
    const GuildKeyBytes key = KeyOf(entry.guildKey);
    // All groups are searched, since a changed standing leaves the old item in another group: a
    // guild that goes from invited (1) to member (2) must vanish from the invited. A group emptied
    // here lingers until DropEmpty.
    for (GuildAllianceCategory& c : m_categories)
        std::erase_if(c.items, [&key](const GuildAllianceItem& i) { return i.key == key; });
    auto at = std::find_if(m_categories.begin(), m_categories.end(),
                           [&entry](const GuildAllianceCategory& c) { return c.state == entry.rank; });
    if (at == m_categories.end())
        at = m_categories.insert(m_categories.end(), GuildAllianceCategory{entry.rank, {}});
    at->items.push_back({key, entry.guildId, entry.rank, entry.allianceValue});
    Sort();
    DropEmpty();
}

bool GuildAllianceModel::Remove(uint32_t guildId) {
    // Items without a record share id 0, so removing 0 would take every one of them.
    if (!guildId)
        return false;
    bool found = false;
    for (GuildAllianceCategory& c : m_categories)
        found |= std::erase_if(c.items, [guildId](const GuildAllianceItem& i) { return i.guildId == guildId; }) != 0;
    DropEmpty();
    return found;
}

void GuildAllianceModel::Clear() {
    m_categories.clear();
    // Brings the empty invited group back when the invite flag is set.
    DropEmpty();
}

// Adds to what is listed and does not clear it. Filling twice makes no duplicates, as Add replaces
// by key, but an entry the client no longer has stays until Clear or Remove.
void GuildAllianceModel::Fill() {
    for (const GuildAllianceEntry* e = GuildCliNextAllianceEntry(nullptr); e; e = GuildCliNextAllianceEntry(e))
        Add(*e);
}

bool GuildAllianceModel::RecordArrived(uint32_t guildId) {
    const GuildClient::Guild* g = Record(guildId);
    if (!g)
        return false;
    // The key is the only link to an item whose id is still 0.
    const GuildKeyBytes key = KeyOf(g->guildKey);
    bool found = false;
    for (GuildAllianceCategory& c : m_categories)
        for (GuildAllianceItem& i : c.items)
            if (i.key == key) {
                i.guildId = guildId;
                found = true;
            }
    if (found)
        Sort();
    return found;
}

void GuildAllianceModel::SetInviteFlag(bool flag) {
    m_inviteFlag = flag;
    DropEmpty();
}

// The pointer leads into the groups' vectors, so it holds only until the model next changes.
const GuildAllianceItem* GuildAllianceModel::Find(uint32_t guildId) const {
    if (!guildId)
        return nullptr;
    for (const GuildAllianceCategory& c : m_categories)
        for (const GuildAllianceItem& i : c.items)
            if (i.guildId == guildId)
                return &i;
    return nullptr;
}

uint32_t GuildAllianceModel::FirstGuild() const {
    // The invited group can be listed while empty, so empty groups are passed over. The result is
    // also 0 when the first item has no record yet.
    for (const GuildAllianceCategory& c : m_categories)
        if (!c.items.empty())
            return c.items.front().guildId;
    return 0;
}

void GuildAllianceModel::Sort() {
    // Leader, members, invited; inside a group by name.
    std::sort(m_categories.begin(), m_categories.end(),
              [](const GuildAllianceCategory& a, const GuildAllianceCategory& b) { return a.state > b.state; });
    // Stable, so guilds without a record, which compare equal, keep their order.
    for (GuildAllianceCategory& c : m_categories)
        std::stable_sort(c.items.begin(), c.items.end(), NameBefore);
}

// The invited group is appended without a new sort, which keeps the order because 1 is the lowest
// state and belongs last.
void GuildAllianceModel::DropEmpty() {
    std::erase_if(m_categories, [this](const GuildAllianceCategory& c) {
        return c.items.empty() && !(m_inviteFlag && c.state == GUILD_ALLIANCE_INVITED);
    });
    if (m_inviteFlag && std::none_of(m_categories.begin(), m_categories.end(), [](const GuildAllianceCategory& c) {
            return c.state == GUILD_ALLIANCE_INVITED;
        }))
        m_categories.push_back({GUILD_ALLIANCE_INVITED, {}});
}

uint32_t GuildAllianceLeader() {
    return GuildCliGetAllianceLeader();
}

bool GuildAlliancePlayerLeads() {
    const uint32_t own = GuildCliGetPlayerGuild();
    return own && GuildCliGetRank() == kRankLeader && GuildAllianceLeader() == own;
}

TextCodedString GuildAllianceTitleText(uint32_t guildId) {
    const GuildClient::Guild* g = Record(guildId);
    if (!g)
        return TextCodedString();
    return TextEncode(kTextTitle, {TextParam::Str(TEXT_PARAM_LITERAL1, g->name),
                                   TextParam::Str(TEXT_PARAM_LITERAL1 + 1, g->tag)});
}

TextCodedString GuildAllianceHeaderText(const GuildAllianceCategory& category) {
    // A state outside the table gets id 0. Three members give title 505 inside the counted text
    // with a 3, a single one gives plain 505.
    const uint32_t title = category.state < std::size(kTitles) ? kTitles[category.state] : 0;
    if (category.items.size() <= 1)
        return TextEncodeId(title);
    return TextEncode(kTextCount, {TextParam::Coded(TEXT_PARAM_CODED1, TextEncodeId(title)),
                                   TextParam::Num(1, uint32_t(category.items.size()))});
}

TextCodedString GuildAllianceFactionText(uint32_t guildId) {
    const GuildClient::Guild* g = Record(guildId);
    return TextEncode(kTextFaction, {TextParam::Num(1, g ? g->factionPoints : 0)});
}

TextCodedString GuildAllianceJoinText(const GuildAllianceItem& item) {
    if (!item.joinDate)
        return TextCodedString();
    return TextEncode(item.state == GUILD_ALLIANCE_INVITED ? kTextInvitedSince : kTextMemberSince,
                      {TextParam::Coded(TEXT_PARAM_CODED1, GuildDateText(item.joinDate))});
}

// The first obstacle decides: not leading, then too little progress, then no faction. Id 0 asks
// the client about the own guild.
uint32_t GuildAllianceHintText() {
    if (GuildWorldGet().observing())
        return 0;
    if (!GuildAlliancePlayerLeads())
        return kTextHintNotLeading;
    if (GuildCliGetProgress(0) < GUILD_PROGRESS_CAPE)
        return kTextHintLowLevel;
    uint32_t faction = GUILD_FACTION_NONE, points = 0;
    GuildCliGetGuildFaction(0, &faction, &points);
    return faction == GUILD_FACTION_NONE ? kTextHintNoFaction : kTextHintInvite;
}

bool GuildAllianceHasInviteEdit() {
    return GuildAllianceHintText() == kTextHintInvite;
}

GuildAllianceButtons GuildAllianceDecideButtons(const GuildAllianceModel& model, uint32_t selectedGuild,
                                                bool pending, bool hallButton) {
    GuildAllianceButtons b;
    const GuildAllianceItem* item = model.Find(selectedGuild);
    // Each enabled flag includes this, so a pending request or a guild that is not listed disables
    // all the buttons, even those shown.
    const bool free = !pending && item;
    const bool own = OwnGuild(selectedGuild);
    const bool leads = GuildAlliancePlayerLeads();
    const bool leader = GuildCliGetRank() == kRankLeader;
    const uint32_t state = item ? item->state : 0;
    const bool invited = state == GUILD_ALLIANCE_INVITED;
    // In the own hall the leave-hall button takes the place of travel.
    const bool ownInHall = own && hallButton;

    b.shown[GUILD_ALLIANCE_BTN_TRAVEL] = !ownInHall;
    b.enabled[GUILD_ALLIANCE_BTN_TRAVEL] =
        free && !ownInHall && GuildCliGetProgress(selectedGuild) >= GUILD_PROGRESS_HALL && !invited;
    // Remove wants another guild and leave wants the own one, so the two never show together. For
    // an invited guild cancel takes the place of remove.
    b.shown[GUILD_ALLIANCE_BTN_REMOVE] = leads && !own && !invited;
    b.enabled[GUILD_ALLIANCE_BTN_REMOVE] = free && b.shown[GUILD_ALLIANCE_BTN_REMOVE];
    b.shown[GUILD_ALLIANCE_BTN_LEAVE] = own && leader && !b.shown[GUILD_ALLIANCE_BTN_REMOVE];
    // For the alliance's leading guild the button is shown but stays disabled.
    b.enabled[GUILD_ALLIANCE_BTN_LEAVE] = free && own && leader && state != GUILD_ALLIANCE_LEADER;
    b.shown[GUILD_ALLIANCE_BTN_LEAVE_HALL] = hallButton && own;
    b.enabled[GUILD_ALLIANCE_BTN_LEAVE_HALL] = free && b.shown[GUILD_ALLIANCE_BTN_LEAVE_HALL];
    b.shown[GUILD_ALLIANCE_BTN_CANCEL] = leads && invited;
    b.enabled[GUILD_ALLIANCE_BTN_CANCEL] = free && b.shown[GUILD_ALLIANCE_BTN_CANCEL];
    return b;
}
