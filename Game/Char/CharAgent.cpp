// Characters in the world: classes, visual records, display entries, the
// character-agent set, and the getters over them.
#include "Game/Char/CharAgent.h"

#include <cstring>

#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharCliInt.h"
#include "Game/Char/CharMsg.h"
#include "Game/Char/CharObject.h"
#include "Game/Char/CharProto.h"
#include "Game/Const/ConstAccount.h"

namespace {

// The data getters hand out this block when a lookup fails, so callers can index a word straight
// away, as CharCliPlayerHasFlag11 and CharCliTestTarget do with word 4, and read 0 instead of
// testing for null.
const uint32_t s_noData[CHAR_DATA_WORDS] = {};

// The world callbacks are optional. Without mapKind the map counts as MISSION_MAP_NONE, which
// makes ForEachParty do nothing.
uint32_t MapKind() {
    const CharCliWorld& w = CharCliGetWorld();
    return w.mapKind ? w.mapKind() : MISSION_MAP_NONE;
}

// Calls f(party) for each party of the party key while the map is a game.
template <class F>
void ForEachParty(uint32_t partyKey, F f) {
    const CharCliWorld& w = CharCliGetWorld();
    if (MapKind() != MISSION_MAP_GAME || !w.findParty)
        return;
    uint32_t party;
    // The mission client holds a handful of parties per key; the bound
    // keeps a faulty answer from looping forever.
    for (uint32_t i = 0; i < 64 && w.findParty(partyKey, i, &party); ++i)
        f(party);
}

// A class id is a kind in the high bits and a table index in the low 28. 0x30000004 is player 4
// here and null in ClassOfClass; 0x20000002 is null here and class 2 there.
const CharPlayer* PlayerOfClass(uint32_t classId) {
    return (classId & CHAR_CLASS_BASE_MASK) == CHAR_CLASS_PLAYER_BASE
               ? CharCliCtx().players.Find(classId & CHAR_CLASS_INDEX_MASK)
               : nullptr;
}

const CharClass* ClassOfClass(uint32_t classId) {
    return (classId & CHAR_CLASS_BASE_MASK) == CHAR_CLASS_MONSTER_BASE
               ? CharCliCtx().classes.Find(classId & CHAR_CLASS_INDEX_MASK)
               : nullptr;
}

const CharVisual* VisualOf(uint32_t agent) {
    return CharCliCtx().visuals.Find(agent);
}

// These structs are laid over the received message by CharMsgAs, so the order and width of their
// fields are part of the protocol. Each starts with the message number, and the payload follows
// it.
struct MsgClassSet { uint32_t id, index, words[5], word5, word6; char16_t name[8]; };
struct MsgClassComposite { uint32_t id, index, count, values[8]; };
struct MsgAgent { uint32_t id, agent; };
struct MsgAgentValue { uint32_t id, agent, value; };
struct MsgVisualName { uint32_t id, agent; char16_t name[32]; };
struct MsgDisplay { uint32_t id, agent, partyKey, classId; };

void RecvClassSet(const void* msg) {
    const auto m = CharMsgAs<MsgClassSet>(msg);
    // The message carries data words 0 to 6: the model file, the skin
    // texture, the model value, the packed appearance and the flags, then the
    // two small values the agent view takes with the record. Word 7 has no
    // class-wide value (a visual record may set it) and stays 0.
    const uint32_t data[CHAR_DATA_WORDS] = {m.words[0], m.words[1], m.words[2], m.words[3], m.words[4],
                                            m.word5,    m.word6,    0};
    CharCliClassSet(m.index, data, CharMsgText(m.name).c_str());
}

void RecvClassComposite(const void* msg) {
    const auto m = CharMsgAs<MsgClassComposite>(msg);
    // The count goes on as received. CharCliClassSetComposite compares it with its limit before it
    // reads any of the values.
    CharCliClassSetComposite(m.index, m.count, m.values);
}

void RecvAgentAdd(const void* msg) {
    CharCliAgentAdd(CharMsgAs<MsgAgent>(msg).agent);
}

void RecvAgentRemove(const void* msg) {
    CharCliAgentRemove(CharMsgAs<MsgAgent>(msg).agent);
}

void RecvVisualScale(const void* msg) {
    const auto m = CharMsgAs<MsgAgentValue>(msg);
    CharCliVisualSetScale(m.agent, m.value);
}

void RecvVisualName(const void* msg) {
    const auto m = CharMsgAs<MsgVisualName>(msg);
    CharCliVisualSetName(m.agent, CharMsgText(m.name).c_str());
}

void RecvDisplay(const void* msg) {
    const auto m = CharMsgAs<MsgDisplay>(msg);
    CharCliDisplayAdd(m.agent, m.partyKey, m.classId);
}

void RecvPlayerValue(const void* msg) {
    // The agent field of the shared layout holds a player number in this message.
    const auto m = CharMsgAs<MsgAgentValue>(msg);
    CharCliPlayerSetValue(m.agent, m.value);
}

void RecvTeamToken(const void* msg) {
    // Here the agent field holds a team token, not an agent id.
    CharCliSetOwnTeamToken(CharMsgAs<MsgAgent>(msg).agent);
}

const CharProtoBinding s_rows[] = {
    {0x55, RecvClassSet},   {0x56, RecvClassComposite}, {0x70, RecvAgentAdd},
    {0x3d, RecvAgentRemove}, {0x99, RecvVisualScale},   {0x9a, RecvVisualName},
    {0xa9, RecvDisplay},    {0xf3, RecvPlayerValue},    {0xf1, RecvTeamToken},
};

}  // namespace

void CharCliAgentBind(bool bind) {
    if (bind)
        CharProtoBind(s_rows, sizeof(s_rows) / sizeof(s_rows[0]));
    else
        CharProtoUnbind(s_rows, sizeof(s_rows) / sizeof(s_rows[0]));
}

// Replaces the whole class record. An index beyond the table's bound makes Grow return null, and
// the message is then dropped without touching other records.
void CharCliClassSet(uint32_t index, const uint32_t data[8], const char16_t name[]) {
    CharClass* c = CharCliCtx().classes.Grow(index, "class record");
    if (!c)
        return;
    // The size comes from the record's array because the data parameter is only a pointer. The
    // caller must supply as many words as the record holds.
    memcpy(c->data, data, sizeof(c->data));
    c->name.Set(name);
    // A class message also discards the composite list, so message 0x56 has to follow 0x55 for the
    // same index, or its values are lost.
    c->composites.clear();
}

void CharCliClassSetComposite(uint32_t index, uint32_t count, const uint32_t values[]) {
    // Tested before Grow, so an oversized list neither creates a class record nor alters an
    // existing one.
    if (count > CHAR_COMPOSITES_MAX) {
        LogWrite(LOG_ERROR, "CharCli: class composite list of %u values (at most %u); dropped", count,
                 CHAR_COMPOSITES_MAX);
        return;
    }
    CharClass* c = CharCliCtx().classes.Grow(index, "class composite list");
    if (c)
        c->composites.assign(values, values + count);
}

void CharCliAgentAdd(uint32_t agent) {
    bool inserted;
    uint32_t key = agent;
    // Insert fails when the agent cannot be stored, and inserted is false when it is there
    // already; neither case may broadcast. Adding 9, 9 and 3 announces two agents.
    if (!CharCliCtx().charAgents.Insert(key, &inserted, "character agent") || !inserted)
        return;
    FrameBroadcast(CHAR_MSG_AGENT_ADDED, &agent, nullptr);
}

// Undoes the agent's display entry, visual record and set membership. Each step stands alone, so
// an agent that never entered the set still has its name and scale cleared; only the broadcast
// depends on membership.
void CharCliAgentRemove(uint32_t agent) {
    CharCliContext& c = CharCliCtx();
    if (const CharDisplay* display = c.displays.Find(agent)) {
        const CharCliWorld& w = CharCliGetWorld();
        // The parties are told while the display entry still exists, because its partyKey is what
        // finds them. The entry must not be used after the Remove that follows.
        if (w.partyRemoveAgent)
            ForEachParty(display->partyKey, [&](uint32_t party) { w.partyRemoveAgent(party, agent); });
        c.displays.Remove(agent);
    }
    if (CharCliGetWorld().characterRemoved)
        CharCliGetWorld().characterRemoved(agent);
    // The record is reset to defaults and stays in the table, so a later holder of the same agent
    // id does not inherit the name, scale or equipment.
    if (CharVisual* visual = c.visuals.Find(agent))
        *visual = CharVisual{};
    if (c.charAgents.Remove(agent))
        FrameBroadcast(CHAR_MSG_AGENT_REMOVED, &agent, nullptr);
}

// Any value is stored, but CharCliAgentGetScaleWord uses it only when the top byte is set:
// 0x00ffffff is ignored there, 0x96000000 overrides the class.
void CharCliVisualSetScale(uint32_t agent, uint32_t value) {
    if (CharVisual* visual = CharCliCtx().visuals.Grow(agent, "visual scale"))
        visual->word2 = value;
}

void CharCliVisualSetName(uint32_t agent, const char16_t name[]) {
    CharCliContext& c = CharCliCtx();
    const CharVisual* old = c.visuals.Find(agent);
    // Must be worked out before Grow and Set, which may create the record and overwrite the old
    // name. A first name counts as a change, even an empty one.
    const bool changed = !old || !old->name.Has() || old->name.Str() != name;
    CharVisual* visual = c.visuals.Grow(agent, "visual name");
    if (!visual)
        return;
    visual->name.Set(name);
    // The name is stored for any agent but announced only for one with a display entry. For a
    // displayed agent, Scout, Scout and Scout Two cause two broadcasts.
    if (changed && c.displays.Find(agent)) {
        CharMsgAgentName payload{agent, visual->name.Get()};
        FrameBroadcast(CHAR_MSG_VISUAL_NAME, &payload, nullptr);
    }
}

void CharCliDisplayAdd(uint32_t agent, uint32_t partyKey, uint32_t classId) {
    if ((classId & CHAR_CLASS_BASE_MASK) != CHAR_CLASS_MONSTER_BASE) {
        LogWrite(LOG_ERROR, "CharCli: display entry for agent %u with class 0x%x, not a non-player class; dropped",
                 agent, classId);
        return;
    }
    bool inserted;
    // An agent that already has an entry stops here, so its parties are not told of it a second
    // time.
    if (!CharCliCtx().displays.Insert(CharDisplay{agent, partyKey, classId}, &inserted, "display entry") ||
        !inserted)
        return;
    const CharCliWorld& w = CharCliGetWorld();
    // When the map is not a game the entry is still kept, but no party hears of it; nothing here
    // repeats the call later.
    if (w.partyAddAgent)
        ForEachParty(partyKey, [&](uint32_t party) { w.partyAddAgent(party, agent); });
}

void CharCliPlayerSetValue(uint32_t player, uint32_t value) {
    // Only a bare player number is accepted. A full class id such as 0x30000004 has kind bits set
    // and is refused before it can be used as an index.
    if (player & CHAR_CLASS_BASE_MASK) {
        LogWrite(LOG_ERROR, "CharCli: player value for 0x%x, which is not a player number; dropped", player);
        return;
    }
    CharPlayer* p = CharCliCtx().players.Grow(player, "player value");
    if (!p)
        return;
    p->value = value;
    const uint32_t payload[2] = {player, value};
    FrameBroadcast(CHAR_MSG_PLAYER_VALUE, const_cast<uint32_t*>(payload), nullptr);
}

// Nothing derived from the token is cached, so the next CharCliAgentGetAllegiance call already
// compares against the new one.
void CharCliSetOwnTeamToken(uint32_t token) {
    CharCliCtx().ownTeamToken = token;
}

uint32_t CharCliAgentGetControlled() {
    const uint32_t own = CharCliCtx().ownPlayer;
    // Own player 0 means not known yet. Returning early keeps the Grow below from creating records
    // for it.
    if (!own)
        return 0;
    // This getter may enlarge the player table: with own player 5 and an empty table, the count
    // becomes 6. The answer stays 0 until that player's record names an agent.
    const CharPlayer* p = CharCliCtx().players.Grow(own, "controlled agent");
    return p ? p->agent : 0;
}

const uint32_t* CharCliPlayerGetData(uint32_t player) {
    const CharPlayer* p = CharCliCtx().players.Find(player);
    return p ? p->data : s_noData;
}

uint32_t CharCliPlayerFindByName(const char16_t name[]) {
    if (!name)
        return 0;
    CharCliContext& c = CharCliCtx();
    // The search starts at 1 because 0 is the answer for not found. The comparison is exact,
    // including case, and the lowest matching number wins.
    for (uint32_t i = 1; i < c.players.Count(); ++i) {
        const CharPlayer* p = c.players.Find(i);
        if (p->name.Has() && p->name.Str() == name)
            return i;
    }
    return 0;
}

uint32_t CharCliPlayerGetValue(uint32_t player) {
    const CharPlayer* p = CharCliCtx().players.Find(player);
    return p ? p->value : 0;
}

namespace {
// Held outside CharCliCtx and not tied to a player number, so it survives a change of own player
// until CharCliSetOwnCompetitive is called again.
bool s_ownCompetitive = false;
}  // namespace

uint32_t CharCliPlayerHasFlag11() {
    const uint32_t own = CharCliCtx().ownPlayer;
    // Without an own player the result is 0 even when the competitive mark is set.
    return own ? ((CharCliPlayerGetData(own)[4] & 0x800) != 0 || s_ownCompetitive) : 0;
}

void CharCliSetOwnCompetitive(bool competitive) {
    s_ownCompetitive = competitive;
}

const char16_t* CharCliPlayerLookupNameText(uint32_t player) {
    return CharCliPlayerGetNameText(player);
}

namespace {

// A name the server sent as coded text; null (logged) for one that does not
// begin with a value word, which the text decoder refuses as a programming
// error. The empty name is a name.
TextCodedString ServerName(TextCodedString name, uint32_t agent, const char* what) {
    if (!name[0] || TextIsValueWord(name[0]))
        return name;
    LOG_ONCE(LOG_ERROR, "CharCliAgentGetName: the %s of agent %u is no coded text; not shown", what, agent);
    return nullptr;
}

}  // namespace

TextCodedString CharCliAgentGetName(uint32_t agent) {
    CharCliContext& c = CharCliCtx();
    // The test for a nonzero agent matters because CharCliAgentGetControlled also gives 0 for no
    // controlled agent, and agent 0 would otherwise take the own name.
    if (agent && agent == CharCliAgentGetControlled() && c.ownName.Has())
        return c.ownCodedName.Get();
    // A stored empty name is returned as it is and hides the class name. A name ServerName refuses
    // falls through to the hero, class and player names below.
    if (const CharVisual* visual = VisualOf(agent); visual && visual->name.Has()) {
        if (const TextCodedString name = ServerName(visual->name.Get(), agent, "visual name"))
            return name;
    }
    if (const CharHeroActive* hero = CharHeroFindActive(c.heroes, agent)) {
        // The hero id came from the server: one outside the table names
        // nothing and the agent is named as any other.
        if (hero->hero && hero->hero < CONST_HEROES)
            return TextEncodeId(ConstHeroGetClientData(hero->hero)->textId[0]);
        LogWrite(LOG_ERROR, "CharCliAgentGetName: agent %u is hero %u, which has no name", agent, hero->hero);
    }
    const CharObject* object = CharCliObjectFind(agent);
    if (!object)
        return TextEncodeId(CHAR_TEXT_NO_AGENT);
    // The name follows the object's own classId, while CharCliAgentGetData follows
    // CharObjectLookClass, so name and look can come from different classes.
    if (const CharClass* cls = ClassOfClass(object->classId)) {
        const TextCodedString name = ServerName(cls->name.Get(), agent, "class name");
        return name ? name : TextEncodeId(CHAR_TEXT_NO_AGENT);
    }
    if ((object->classId & CHAR_CLASS_BASE_MASK) == CHAR_CLASS_PLAYER_BASE) {
        const TextCodedString name = CharCliPlayerGetName(object->classId & CHAR_CLASS_INDEX_MASK);
        return name ? name : u"";
    }
    return u"";
}

const uint32_t* CharCliClassGetData(uint32_t classId) {
    if (const CharPlayer* p = PlayerOfClass(classId))
        return p->data;
    if (const CharClass* cls = ClassOfClass(classId))
        return cls->data;
    return s_noData;
}

const uint32_t* CharCliAgentGetData(uint32_t agent) {
    const CharObject* object = CharCliObjectFind(agent);
    return object ? CharCliClassGetData(CharObjectLookClass(*object)) : s_noData;
}

// Uses the object's own class where CharCliAgentGetData uses the look class.
const uint32_t* CharCliAgentGetBaseData(uint32_t agent) {
    const CharObject* object = CharCliObjectFind(agent);
    return object ? CharCliClassGetData(object->classId) : s_noData;
}

uint32_t CharCliAgentGetScaleWord(uint32_t agent) {
    const CharObject* object = CharCliObjectFind(agent);
    if (!object)
        return 0;
    const uint32_t cls = CharObjectLookClass(*object);
    if ((cls & CHAR_CLASS_BASE_MASK) == CHAR_CLASS_MONSTER_BASE) {
        const CharVisual* visual = VisualOf(agent);
        // The top byte decides whether the override counts, but the whole word is returned. Agents
        // whose look class is a player never reach this and use word 2 of the player data.
        if (visual && (visual->word2 >> 24))
            return visual->word2;
    }
    return CharCliClassGetData(cls)[2];
}

uint32_t CharCliAgentGetDataWord7(uint32_t agent) {
    const CharVisual* visual = VisualOf(agent);
    // Zero in the visual record means not set. RecvClassSet leaves word 7 of a class at 0, so for
    // classes filled by that message the visual record is the only source of another value.
    if (visual && visual->word7)
        return visual->word7;
    return CharCliAgentGetData(agent)[7];
}

uint32_t CharCliAgentGetComposite(uint32_t agent) {
    const CharVisual* visual = VisualOf(agent);
    // This is the visual record's model field, unrelated to the class's composites list that
    // CharCliCharacterEnumCompositeData walks.
    return visual ? visual->model : 0;
}

uint32_t CharCliAgentGetEquipModel(uint32_t agent, uint32_t slot) {
    const CharVisual* visual = VisualOf(agent);
    return visual && slot < CHAR_EQUIP_SLOTS ? visual->equipModel[slot] : 0;
}

uint32_t CharCliAgentGetEquipDye(uint32_t agent, uint32_t slot) {
    const CharVisual* visual = VisualOf(agent);
    return visual && slot < CHAR_EQUIP_SLOTS ? visual->equipDye[slot] : 0;
}

// Start the cursor at 0 and call until the result is 0. The out value counts only when 1 is
// returned, since hidden values are written to it on the way.
uint32_t CharCliCharacterEnumCompositeData(uint32_t agent, uint32_t* cursor, uint32_t* out) {
    const CharObject* object = CharCliObjectFind(agent);
    if (!object)
        return 0;
    const CharClass* cls = ClassOfClass(CharObjectLookClass(*object));
    if (!cls)
        return 0;
    while (*cursor < cls->composites.size()) {
        const uint32_t n = (*cursor)++;
        *out = cls->composites[n];
        // Bit n of hiddenParts hides composite n: with values 10, 11, 12 and hiddenParts 2, the
        // walk gives 10 and 12. Masking with 31 keeps the shift within the word.
        if (!(object->hiddenParts >> (n & 31) & 1))
            return 1;
    }
    return 0;
}

uint32_t CharCliAgentEnum(uint32_t* cursor) {
    // The cursor is a position in the ordered set, not an agent id. Adding or removing agents
    // during a walk shifts positions, so agents may be skipped or repeated.
    const uint32_t* agent = CharCliCtx().charAgents.At(*cursor);
    if (!agent)
        return 0;
    ++*cursor;
    return *agent;
}

uint32_t CharCliAgentGetAllegiance(uint32_t agent) {
    CharCliContext& c = CharCliCtx();
    // Asking for the allegiance creates the agent's visual record if it is missing. The result is
    // ignored and has no influence on the answer.
    c.visuals.Grow(agent, "allegiance");
    const CharCliWorld& w = CharCliGetWorld();
    const uint32_t token = w.teamToken ? w.teamToken(agent) : 0;
    // The special team tokens are looked at only when they differ from the own token. With own
    // token 1, token 2 gives 3, the animal token gives 2 and the other two give 6.
    if (token != c.ownTeamToken) {
        if (token == CHAR_TEAM_ANIMAL)
            return 2;
        if (token == CHAR_TEAM_NONC || token == CHAR_TEAM_NONN)
            return 6;
        return 3;
    }
    const CharObject* object = CharCliObjectFind(agent);
    if (!object)
        return 3;
    if ((object->classId & CHAR_CLASS_BASE_MASK) == CHAR_CLASS_PLAYER_BASE)
        return 1;
    const uint32_t flags = CharCliClassGetData(object->classId)[4];
    // The order of these tests sets the precedence: 0x30 beats 0x200, which beats 0x100. Flags
    // 0x300 therefore give 6, not 5.
    if (flags & 0x30)
        return 1;
    if (flags & 0x200)
        return 6;
    if (flags & 0x100)
        return 5;
    return 4;
}

bool CharCliAllegianceIsFriendly(uint32_t allegiance) {
    // Of the values CharCliAgentGetAllegiance returns, only 3 is not friendly.
    return allegiance == 1 || allegiance == 2 || allegiance == 4 || allegiance == 5 || allegiance == 6;
}

bool CharCliAgentIsDisplayed(uint32_t agent) {
    return CharCliCtx().displays.Find(agent) != nullptr;
}

uint32_t CharCliDisplayGetClass(uint32_t agent) {
    const CharDisplay* display = CharCliCtx().displays.Find(agent);
    return display ? display->classId : 0;
}

uint32_t CharCliAgentGetEquipItem(uint32_t agent, uint32_t slot) {
    // The visible slots in the order the windows ask for them, as places in
    // the character object's equipment.
    static const uint8_t kObjectSlot[CHAR_EQUIP_VISIBLE] = {0, 1, 2, 4, 6, 3, 5, 7, 8};
    const CharObject* object = CharCliObjectFind(agent);
    // The slot must be checked before it indexes kObjectSlot, which has exactly CHAR_EQUIP_VISIBLE
    // entries. Slot 3 then reads equip[4], and slot 5 reads equip[3].
    if (!object || slot >= CHAR_EQUIP_VISIBLE)
        return 0;
    return object->equip[kObjectSlot[slot]];
}

uint32_t CharCliAgentGetBundle(uint32_t agent) {
    const CharObject* object = CharCliObjectFind(agent);
    return object && object->itemKind == CHAR_ITEM_KIND_BUNDLE ? object->equip[0] : 0;
}

uint32_t CharCliGetControlledBundle() {
    const uint32_t controlled = CharCliAgentGetControlled();
    return controlled ? CharCliAgentGetBundle(controlled) : 0;
}

bool CharCliTestTarget(uint32_t targetType, uint32_t agent) {
    const CharObject* target = CharCliObjectFind(agent);
    const CharObject* self = CharCliObjectFind(CharCliAgentGetControlled());
    if (!target || !self)
        return false;
    const uint32_t allegiance = CharCliAgentGetAllegiance(agent);
    const bool friendly = CharCliAllegianceIsFriendly(allegiance);
    const bool dead = target->status & CHAR_STATUS_DEAD;
    // Both pointers come from the same lookup, so comparing addresses is enough to recognise the
    // controlled character.
    const bool isSelf = target == self;
    const bool player = (target->classId & CHAR_CLASS_BASE_MASK) == CHAR_CLASS_PLAYER_BASE;
    // For a player target these are word 4 of the player's record, for a non-player target word 4
    // of its class; the look class plays no part.
    const uint32_t flags = CharCliClassGetData(target->classId)[4];
    const CharCliWorld& w = CharCliGetWorld();
    switch (targetType) {
        case 0: return !dead && isSelf;
        case 1: return !dead;
        case 2: return !dead && !isSelf;
        case 3: return friendly && !dead;
        case 4: return friendly && !dead && !isSelf;
        case 5:
        case 16: return !friendly && !dead;
        case 6: {
            if (!dead || isSelf)
                return false;
            // Players are looked up in the party by player number, other characters by agent id. A
            // callback that is not set makes the target invalid.
            if (player)
                return w.partyHasPlayer && w.partyHasPlayer(target->classId & CHAR_CLASS_INDEX_MASK);
            return w.partyHasAgent && w.partyHasAgent(agent);
        }
        case 7: {
            // The score state names, for the target, the agent it counts
            // for; the target counts when that is the controlled agent.
            const auto& morale = CharCliCtx().scores.morale;
            const auto entry = morale.find(agent);
            // With controlled agent 2, a dead target whose entry is 2 passes; an entry of 3, no
            // entry or a living target fails.
            return dead && entry != morale.end() && uint32_t(entry->second) == self->agent;
        }
        case 8:
        // Known types that accept nothing; unlike the default case they are not logged.
        case 10: return false;
        case 9: return !dead && !(flags & 0x200);
        // Allegiance is not asked, so a dead hostile character qualifies as well.
        case 11: return dead && !(target->status & 4) && !(flags & 0x8);
        case 12: return !dead && player;
        case 13: return !dead && player && !isSelf;
        case 14: return friendly && !dead && !(flags & 0x100);
        case 15: return friendly && dead && !isSelf;
        case 18: return friendly && !dead && !(flags & 0x4000);
        // Takes hostile targets too, whereas type 18 wants a friendly one without this flag. A
        // living ally with 0x4000 fails 18 and passes 19.
        case 19: return !dead && (flags & 0x4000);
        default:
            LogWrite(LOG_ERROR, "CharCli: target test of unknown type %u", targetType);
            return false;
    }
}

uint32_t CharCliAppearanceGet(uint32_t slot, uint32_t word) {
    return CharDataAppearanceGet(slot, word);
}

uint32_t CharCliAppearanceSet(uint32_t slot, uint32_t value) {
    return CharDataAppearanceSet(slot, value);
}

const CharHeroActive* CharCliHeroEnumActive(unsigned* cursor) {
    return CharHeroEnumActive(CharCliCtx().heroes, cursor);
}

const CharHeroActive* CharCliHeroFindByAgent(uint32_t agent) {
    return CharHeroFindActive(CharCliCtx().heroes, agent);
}

const CharPet* CharCliPetFindByAgent(uint32_t agent) {
    // Pets are looked up in the same state object as the heroes.
    return CharPetFind(CharCliCtx().heroes, agent);
}
