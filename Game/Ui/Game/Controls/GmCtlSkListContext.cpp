// The skill lists' memory of open groups, per user slot: a hash table of
// group states keyed by {pref type, sort method, group key} and a bit set
// of the attributes the user has a rank in.
#include "Game/Ui/Game/Controls/GmCtlSkListContext.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Hash.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/THashTable.h"
#include "Engine/Frame/Frame.h"
#include "Game/Char/CharAgent.h"
#include "Game/Char/CharHero.h"
#include "Game/Char/CharMod.h"
#include "Game/Mission/MissionCli.h"

#include <vector>

namespace {

// Agent ids are mapped to user slots by FindUser, and the group states then live in that slot's
// hash table. Reading a group creates nothing: without a stored state it reports its default. A
// state is stored when a group is toggled or when a rank change moves it off its default, and
// SetExpanded broadcasts only real changes. The attribute bits hold the last rank state seen, so
// repeated reports leave a group as the player set it. Agents, heroes, ranks and the broadcast are
// reached through s_world.
struct GroupKey {
    uint32_t prefType = 0;
    uint32_t sortMethod = 0;
    uint32_t groupKey = 0;

    // Spreads the three words low byte first, so the hash does not depend on the machine's byte
    // order: prefType 1 gives bytes 1, 0, 0, 0. It covers the same fields as operator==, so equal
    // keys hash alike.
    uint32_t GetHash() const {
        uint8_t bytes[12];
        const uint32_t words[3] = {prefType, sortMethod, groupKey};
        for (unsigned i = 0; i < 12; ++i)
            bytes[i] = static_cast<uint8_t>(words[i / 4] >> (8 * (i % 4)));
        HashState hash;
        HashBytes(&hash, bytes, sizeof(bytes));
        return hash.value;
    }
    bool operator==(const GroupKey& other) const {
        return prefType == other.prefType && sortMethod == other.sortMethod && groupKey == other.groupKey;
    }
};

// Derives from its key so the table can compare a state directly. The link is embedded, and
// User::Clear deletes the state.
struct GroupState : GroupKey {
    THashLink<GroupState> m_link;
    uint32_t m_expanded = 1;
};

struct User {
    HASH_DECLARE(GroupState, GroupKey, m_link) m_groups;
    std::vector<uint32_t> m_attributes;  // bit a of word a / 32

    ~User() { Clear(); }
    // Each state is unlinked before it is deleted, because the table's link lies inside the state.
    void Clear() {
        while (GroupState* state = m_groups.Head()) {
            m_groups.Remove(state);
            delete state;
        }
        m_attributes.clear();
    }
    // A word past the end reads as no rank, so a user without ranks needs no storage. Attribute 50
    // is bit 18 of word 1.
    bool HasAttribute(uint32_t a) const {
        const size_t word = a / 32;
        return word < m_attributes.size() && (m_attributes[word] >> (a % 32) & 1);
    }
    void SetAttribute(uint32_t a, bool has) {
        const size_t word = a / 32;
        if (has) {
            // The words added by resize are zero, so no other attribute appears set.
            if (word >= m_attributes.size())
                m_attributes.resize(word + 1);
            m_attributes[word] |= 1u << (a % 32);
        } else if (word < m_attributes.size()) {
            m_attributes[word] &= ~(1u << (a % 32));
            // Drops trailing zero words, so clearing attribute 50 as the only bit set empties the
            // vector.
            while (!m_attributes.empty() && !m_attributes.back())
                m_attributes.pop_back();
        }
    }
};

User s_users[SKILL_LIST_USERS];

uint32_t DefaultControlled() {
    return CharCliAgentGetControlled();
}
bool DefaultHeroIndex(uint32_t agent, uint32_t* index) {
    const CharHeroActive* hero = CharCliHeroFindByAgent(agent);
    if (!hero)
        return false;
    *index = hero->hero;
    return true;
}
bool DefaultHasAttribute(uint32_t agent, uint32_t attribute) {
    const CharAttribEntry* entry = CharCliAttribGetEntry(agent, attribute);
    // Only the base value counts, and a missing entry reads as no rank.
    return entry && entry->baseValue != 0;
}
uint32_t DefaultLocalPlayer() {
    return MissionCliGetPlayerId();
}
uint32_t DefaultHeroAgentEnum(unsigned* cursor) {
    while (const CharHeroActive* hero = CharCliHeroEnumActive(cursor)) {
        // A hero without an agent is skipped, since returning its 0 would look like the end of the
        // enumeration.
        if (hero->agent)
            return hero->agent;
    }
    return 0;
}
void DefaultBroadcast(const SkillListGroupExpanded& msg) {
    SkillListGroupExpanded copy = msg;
    FrameBroadcast(UI_MSG_SKILL_LIST_GROUP_EXPANDED, &copy, nullptr);
}

const SkillListContextWorld kDefaultWorld = {
    DefaultControlled, DefaultHeroIndex, DefaultHasAttribute, DefaultLocalPlayer, DefaultHeroAgentEnum,
    DefaultBroadcast,
};
const SkillListContextWorld* s_world = &kDefaultWorld;

// The user slot of an agent, or null. Hero indexes come from the server's
// hero records: one past the slots reads as no slot, never as an error.
User* FindUser(uint32_t agentId) {
    if (!agentId)
        return nullptr;
    // Tested before the hero lookup, so a controlled agent uses slot 0 even if it is also a hero.
    if (agentId == s_world->controlledAgent())
        return &s_users[0];
    uint32_t index = SKILL_LIST_HERO_INDEX_NONE;
    // Index 37 maps to slot 38, the last of the 39; index 38 and up have no slot.
    if (!s_world->heroIndex(agentId, &index) || index >= SKILL_LIST_HERO_INDEX_NONE)
        return nullptr;
    return &s_users[index + 1];
}

void CheckKind(uint32_t prefType, uint32_t sortMethod) {
    // The bound is inclusive because type 5, the list that remembers nothing, is a valid argument.
    ASSERTMSG(prefType <= GM_CTL_SKILL_LIST_PREF_TYPES, "m_prefType < GM_CTL_SKILL_LIST_PREF_TYPES");
    ASSERTMSG(sortMethod < SKILL_LIST_SORT_METHODS, "m_sortMethod < SKILL_LIST_SORT_METHODS");
}

GroupState* FindOrCreate(User& user, const GroupKey& key) {
    if (GroupState* state = user.m_groups.Find(key))
        return state;
    GroupState* state = new GroupState;
    static_cast<GroupKey&>(*state) = key;
    // Starting from the group's default, not from the member's 1, makes the first toggle of an
    // attribute group open it.
    state->m_expanded = SkillListContextDefaultState(key.prefType, key.sortMethod, key.groupKey);
    user.m_groups.HashAdd(state, key.GetHash());
    return state;
}

void SetExpanded(uint32_t agentId, GroupState* state, uint32_t expanded) {
    if (state->m_expanded == expanded)
        return;
    // Stored before the broadcast, so a listener that asks for the state gets the new value.
    state->m_expanded = expanded;
    s_world->broadcast({agentId, state->prefType, state->sortMethod, state->groupKey, expanded});
}

}  // namespace

void SkillListContextSetWorld(const SkillListContextWorld* world) {
    s_world = world ? world : &kDefaultWorld;
}

uint32_t SkillListContextDefaultState(uint32_t prefType, uint32_t sortMethod, uint32_t groupKey) {
    // Key 50 of the by-attribute grouping starts closed and key 51 starts open.
    const bool attributeGroup = prefType == GM_CTL_SKILL_LIST_PREF_TYPE_ATTRIBUTES &&
                                sortMethod == SKILL_LIST_SORT_BY_ATTRIBUTE &&
                                groupKey <= SKILL_LIST_ATTRIBUTE_KEY_LAST;
    return attributeGroup ? 0 : 1;
}

uint32_t SkillListContextIsExpanded(uint32_t agentId, uint32_t prefType, uint32_t sortMethod, uint32_t groupKey) {
    CheckKind(prefType, sortMethod);
    if (prefType == GM_CTL_SKILL_LIST_PREF_TYPE_NONE)
        return 1;
    User* user = FindUser(agentId);
    if (!user)
        return 1;
    const GroupState* state = user->m_groups.Find(GroupKey{prefType, sortMethod, groupKey});
    return state ? state->m_expanded : SkillListContextDefaultState(prefType, sortMethod, groupKey);
}

void SkillListContextToggleExpanded(uint32_t agentId, uint32_t prefType, uint32_t sortMethod, uint32_t groupKey) {
    CheckKind(prefType, sortMethod);
    // A list that remembers nothing, or an agent without a slot, keeps its
    // groups open: there is no state to flip.
    if (prefType == GM_CTL_SKILL_LIST_PREF_TYPE_NONE)
        return;
    User* user = FindUser(agentId);
    if (!user) {
        LogWrite(LOG_DEBUG, "Skill list: no user slot for agent %u", agentId);
        return;
    }
    GroupState* state = FindOrCreate(*user, GroupKey{prefType, sortMethod, groupKey});
    SetExpanded(agentId, state, state->m_expanded ? 0 : 1);
}

void SkillListContextAttributeChanged(uint32_t agentId, uint32_t attribute) {
    User* user = FindUser(agentId);
    if (!user || attribute >= SKILL_LIST_ATTRIBUTES)
        return;
    const bool has = s_world->hasAttribute(agentId, attribute);
    if (user->HasAttribute(attribute) == has)
        return;
    // Remembered before the early return below, so the next report is compared with this one.
    user->SetAttribute(attribute, has);

    const GroupKey key{GM_CTL_SKILL_LIST_PREF_TYPE_ATTRIBUTES, SKILL_LIST_SORT_BY_ATTRIBUTE, attribute};
    const uint32_t value = has ? 1 : 0;
    // A group with no state that already has the wanted value needs neither a state nor a message.
    if (!user->m_groups.Find(key) && value == SkillListContextDefaultState(key.prefType, key.sortMethod, key.groupKey))
        return;
    SetExpanded(agentId, FindOrCreate(*user, key), value);
}

void SkillListContextRefreshUser(uint32_t agentId) {
    // Runs from 50 down to 0; the decrement inside the condition ends the loop without the
    // unsigned index wrapping into the body.
    for (uint32_t a = SKILL_LIST_ATTRIBUTES; a-- > 0;)
        SkillListContextAttributeChanged(agentId, a);
}

void SkillListContextRefreshAll() {
    if (const uint32_t controlled = s_world->controlledAgent())
        SkillListContextRefreshUser(controlled);
    unsigned cursor = 0;
    while (const uint32_t hero = s_world->heroAgentEnum(&cursor))
        SkillListContextRefreshUser(hero);
}

void SkillListContextPlayerCharacterChanged(const SkillListPlayerCharacter& msg) {
    if (msg.playerId == s_world->localPlayerId())
        SkillListContextRefreshUser(msg.agentId);
}

void SkillListContextClear() {
    // Sends no broadcast. The attribute bits go too, so the next refresh sees existing ranks as
    // new and opens their groups again.
    for (User& user : s_users)
        user.Clear();
}
