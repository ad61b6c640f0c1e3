// What a skill pack of the store holds, as the details pane's skill list
// shows it: groups by campaign and profession, each a header row and pair
// rows of two skills, the names sorted once every name of the group has
// arrived. The list asks for each skill's name by a key (skill id,
// profession << 16, campaign << 24) and takes the decoded names back in any
// order. The frame that draws it is StoreSkillListProc. Game thread only.
#pragma once

#include "Game/Const/ConstSkill.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t STORE_SKILL_CAMPAIGNS = 6;
constexpr uint32_t STORE_SKILL_PROFESSIONS = 11;
constexpr unsigned STORE_SKILL_NAME_MAX = 128;
// Skills with either flag are kept out of the store's lists.
constexpr uint32_t STORE_SKILL_HIDDEN_FLAGS = 0x80000 | 0x2000000;

// The two counts the details text shows: a pack of a later campaign counts
// the first campaign's skills it brings in a and its own in b; a campaign's
// pack counts every skill in b.
struct StoreSkillCounts {
    uint32_t a = 0, b = 0;
};

struct StoreSkillEntry {
    uint32_t skill = SKILL_NONE;
    std::u16string name;
    bool arrived = false;  // a name that decodes empty has still arrived
};

// A row: a group's header, or a pair of the group's sorted entries (pair
// rows are blank until the group's names have all arrived; a missing right
// half has skill SKILL_NONE).
struct StoreSkillRow {
    bool header = false;
    uint32_t campaign = 0, profession = 0;
    bool filled = false;
    uint32_t skills[2] = {SKILL_NONE, SKILL_NONE};
    std::u16string names[2];
};

// A name the list asks for: the text id and the key it comes back with.
struct StoreSkillNameRequest {
    uint32_t textId;
    uint32_t key;
};

// The skill records the list reads (tests give their own); null: the
// constant table.
using StoreSkillTable = const ConstSkillData* (*)(uint32_t skill);
void StoreSkillSetTable(StoreSkillTable table);

// Whether the store lists a skill record at all: one a character can use
// (kind 1) and not kept out by its flags.
bool StoreSkillIsListed(const ConstSkillData& skill);

class StoreSkillList {
public:
    // Empties the list and fills it for a catalogue index; indexes that are
    // not skill packs leave it empty with counts 0 and 0. The names to
    // decode are appended to requests.
    StoreSkillCounts Fill(uint32_t catalogueIndex, std::vector<StoreSkillNameRequest>* requests);
    // A decoded name (null reads as empty). True when it completed its group
    // and the group's pair rows now show their sorted entries. Keys of no
    // entry are ignored.
    bool OnName(uint32_t key, const char16_t* text);

    const std::vector<StoreSkillRow>& Rows() const { return m_rows; }
    const std::vector<StoreSkillEntry>& Group(uint32_t campaign, uint32_t profession) const;
    void Clear();

private:
    void FillGroup(uint32_t campaign, uint32_t profession, bool withFirstCampaign, StoreSkillCounts* counts,
                   std::vector<StoreSkillNameRequest>* requests);
    uint32_t Gather(uint32_t campaign, uint32_t profession, std::vector<StoreSkillEntry>* group);
    void CompleteGroup(uint32_t campaign, uint32_t profession);

    std::vector<StoreSkillRow> m_rows;
    bool m_present[STORE_SKILL_CAMPAIGNS][STORE_SKILL_PROFESSIONS] = {};
    std::vector<StoreSkillEntry> m_groups[STORE_SKILL_CAMPAIGNS][STORE_SKILL_PROFESSIONS];
};

// The key a skill's name is asked for and comes back with.
constexpr uint32_t StoreSkillNameKey(uint32_t skill, uint32_t profession, uint32_t campaign) {
    return skill | profession << 16 | campaign << 24;
}
