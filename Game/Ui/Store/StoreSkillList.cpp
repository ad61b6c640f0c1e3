/*
 * Turns a catalogue index into the rows of a skill pack, then fills those rows in as decoded names
 * come back. Fill scans the skill records group by group, lays down headers and blank pair rows,
 * and hands out one name request per entry. OnName stores each name and, once its group lacks
 * none, has the group sorted and written into its rows. Groups sit in arrays indexed by campaign
 * and profession, and the name key carries both indexes, so a name leads straight to its group.
 */
#include "Game/Ui/Store/StoreSkillList.h"

#include "Base/Rtl/Log.h"

#include <algorithm>

namespace {

// Shared by all lists, not held per list: a table set here stays in force until the next
// StoreSkillSetTable call.
StoreSkillTable s_table = nullptr;

// Can return null when a replacement table has no record for the id, so both callers test the
// result.
const ConstSkillData* SkillRecord(uint32_t skill) {
    return s_table ? s_table(skill) : ConstSkillGetData(skill);
}

// The skill packs by catalogue index: the campaign listed, its last
// profession, and whether each group begins with the first campaign's
// skills of its profession.
struct Pack {
    uint32_t index;
    uint32_t campaign;
    uint32_t lastProfession;
    bool withFirstCampaign;
};
// FillGroup indexes the member arrays with these values unchecked, so campaigns must stay below
// STORE_SKILL_CAMPAIGNS and professions below STORE_SKILL_PROFESSIONS. The last profession is
// inclusive: {50, 1, 6, false} walks professions 0 to 6.
constexpr Pack kPacks[] = {
    {27, 1, 6, true},   {28, 2, 8, true},   {29, 3, 10, true},  {49, 0, 6, false},
    {50, 1, 6, false},  {51, 2, 8, false},  {52, 3, 10, false}, {53, 4, 10, false},
};

// Has static lifetime because Group returns a reference to it for indexes out of range.
const std::vector<StoreSkillEntry> kNoGroup;

}  // namespace

void StoreSkillSetTable(StoreSkillTable table) {
    s_table = table;
}

bool StoreSkillIsListed(const ConstSkillData& skill) {
    return skill.kind == CONST_SKILL_KIND_TEMPLATE && !(skill.flags & STORE_SKILL_HIDDEN_FLAGS);
}

void StoreSkillList::Clear() {
    m_rows.clear();
    for (uint32_t c = 0; c < STORE_SKILL_CAMPAIGNS; ++c)
        for (uint32_t p = 0; p < STORE_SKILL_PROFESSIONS; ++p) {
            m_present[c][p] = false;
            m_groups[c][p].clear();
        }
}

const std::vector<StoreSkillEntry>& StoreSkillList::Group(uint32_t campaign, uint32_t profession) const {
    if (campaign >= STORE_SKILL_CAMPAIGNS || profession >= STORE_SKILL_PROFESSIONS)
        return kNoGroup;
    return m_groups[campaign][profession];
}

StoreSkillCounts StoreSkillList::Fill(uint32_t catalogueIndex, std::vector<StoreSkillNameRequest>* requests) {
    Clear();
    StoreSkillCounts counts;
    for (const Pack& pack : kPacks) {
        if (pack.index != catalogueIndex)
            continue;
        for (uint32_t p = 0; p <= pack.lastProfession; ++p)
            FillGroup(pack.campaign, p, pack.withFirstCampaign, &counts, requests);
    }
    return counts;
}

// Walks the skill ids upward, so entries land in id order behind whatever the group already holds.
// The return counts only what this call added.
uint32_t StoreSkillList::Gather(uint32_t campaign, uint32_t profession, std::vector<StoreSkillEntry>* group) {
    uint32_t count = 0;
    for (uint32_t skill = 0; skill < SKILLS; ++skill) {
        const ConstSkillData* r = SkillRecord(skill);
        if (!r || r->campaign != campaign || r->profession != profession || !StoreSkillIsListed(*r))
            continue;
        StoreSkillEntry entry;
        entry.skill = skill;
        group->push_back(std::move(entry));
        ++count;
    }
    return count;
}

void StoreSkillList::FillGroup(uint32_t campaign, uint32_t profession, bool withFirstCampaign,
                               StoreSkillCounts* counts, std::vector<StoreSkillNameRequest>* requests) {
    // Remembered so that the header, pushed before the group's size is known, can be cut off
    // again.
    const size_t headerRow = m_rows.size();
    StoreSkillRow header;
    header.header = true;
    header.campaign = campaign;
    header.profession = profession;
    m_rows.push_back(header);
    m_present[campaign][profession] = true;
    std::vector<StoreSkillEntry>& group = m_groups[campaign][profession];
    if (withFirstCampaign)
        counts->a += Gather(0, profession, &group);
    counts->b += Gather(campaign, profession, &group);
    // A campaign's own pack shows no header for a profession it has no skill of.
    if (!withFirstCampaign && group.empty()) {
        m_rows.resize(headerRow);
        m_present[campaign][profession] = false;
        return;
    }
    // One blank row per two entries, rounded up: five entries give i = 0, 2 and 4, so three rows.
    for (size_t i = 0; i < group.size(); i += 2) {
        StoreSkillRow pair;
        pair.campaign = campaign;
        pair.profession = profession;
        m_rows.push_back(pair);
    }
    // The key takes the group's campaign, not the skill's own. A campaign 0 skill 10 listed for
    // profession 1 in pack 27 gets 0x0101000A, which leads OnName back to m_groups[1][1].
    for (const StoreSkillEntry& entry : group)
        if (const ConstSkillData* r = SkillRecord(entry.skill))
            requests->push_back({r->nameTextId, StoreSkillNameKey(entry.skill, profession, campaign)});
}

bool StoreSkillList::OnName(uint32_t key, const char16_t* text) {
    const uint32_t skill = key & 0xFFFF, profession = (key >> 16) & 0xFF, campaign = key >> 24;
    std::vector<StoreSkillEntry>* group = nullptr;
    // The key's fields can hold up to 255, so both are range checked before they index the arrays.
    if (campaign < STORE_SKILL_CAMPAIGNS && profession < STORE_SKILL_PROFESSIONS && m_present[campaign][profession])
        group = &m_groups[campaign][profession];
    auto it = group ? std::find_if(group->begin(), group->end(),
                                   [skill](const StoreSkillEntry& e) { return e.skill == skill; })
                    : std::vector<StoreSkillEntry>::iterator();
    if (!group || it == group->end()) {
        // A name asked for before the list was filled again.
        LogWrite(LOG_DEBUG, "Store: a skill name for key 0x%x, which no listed group asked for; dropped", key);
        return false;
    }
    std::u16string name = text ? std::u16string(text) : std::u16string();
    if (name.size() > STORE_SKILL_NAME_MAX)
        name.resize(STORE_SKILL_NAME_MAX);
    it->name = std::move(name);
    // Arrival is kept apart from the name: a name that decodes empty still
    // counts, or its group would never complete and stay blank.
    it->arrived = true;
    // A name that arrives again after the group is complete passes this test too, so the group is
    // sorted and written once more.
    if (std::any_of(group->begin(), group->end(), [](const StoreSkillEntry& e) { return !e.arrived; }))
        return false;
    CompleteGroup(campaign, profession);
    return true;
}

void StoreSkillList::CompleteGroup(uint32_t campaign, uint32_t profession) {
    std::vector<StoreSkillEntry>& group = m_groups[campaign][profession];
    // Plain UTF-16 order; equal names keep the order they were gathered in.
    std::stable_sort(group.begin(), group.end(),
                     [](const StoreSkillEntry& x, const StoreSkillEntry& y) { return x.name < y.name; });
    // Index of the left entry of the next pair row. With three entries the first row takes 0 and
    // 1, the second takes 2 and SKILL_NONE.
    size_t next = 0;
    for (StoreSkillRow& row : m_rows) {
        if (row.header || row.campaign != campaign || row.profession != profession)
            continue;
        row.filled = true;
        for (unsigned half = 0; half < 2; ++half) {
            const size_t i = next + half;
            row.skills[half] = i < group.size() ? group[i].skill : SKILL_NONE;
            row.names[half] = i < group.size() ? group[i].name : std::u16string();
        }
        next += 2;
    }
}
