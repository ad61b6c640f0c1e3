// The receive rows of the character modules: each handler takes the fields
// from the decoded message, checks what the module cannot (an agent id of 0,
// a count beyond its field), and calls the module's operation with its state
// in the context.
#include "Game/Char/CharMod.h"

#include <cstring>

#include "Base/Rtl/Time.h"
#include "Game/Char/CharAttr.h"
#include "Game/Char/CharBuff.h"
#include "Game/Char/CharCliInt.h"
#include "Game/Char/CharEvent.h"
#include "Game/Char/CharSheet.h"
#include "Game/Char/CharHero.h"
#include "Game/Char/CharObj.h"
#include "Game/Char/CharProf.h"
#include "Game/Char/CharProto.h"
#include "Game/Char/CharRelay.h"
#include "Game/Char/CharScore.h"
#include "Game/Char/CharSkillBar.h"

namespace {

// Word i of the decoded message (the id is word 0).
uint32_t W(const void* msg, unsigned i) {
    // Copies the bytes with memcpy, so the message needs no particular alignment and no aliasing
    // rule is broken. Word i starts at byte 4 * i, so W(msg, 3) reads bytes 12 to 15. There is no
    // bounds check: i must lie within the struct that the message id implies.
    uint32_t word;
    memcpy(&word, static_cast<const uint8_t*>(msg) + 4 * i, 4);
    return word;
}

// Takes the word's bits as a float without converting the number: a word of 0x3f800000 gives 1.0,
// not 1065353216.0. Offsets count in words, as for W.
float F(const void* msg, unsigned i) {
    float value;
    memcpy(&value, static_cast<const uint8_t*>(msg) + 4 * i, 4);
    return value;
}

// The string that starts at word i (decoded strings are terminated).
const char16_t* S(const void* msg, unsigned i) {
    // The result points into the message itself and nothing is copied, so it is good only as long
    // as the message buffer is.
    return reinterpret_cast<const char16_t*>(static_cast<const uint8_t*>(msg) + 4 * i);
}

// A u32 array that starts at word i: its count (word i) and values; the
// decoder has checked the count against the field's room.
const uint32_t* A(const void* msg, unsigned i, uint32_t* count, uint32_t max, uint32_t words[]) {
    *count = W(msg, i) < max ? W(msg, i) : max;
    // Copies just *count values and leaves the rest of words uninitialised, so callers must go by
    // the count. With max 48, a count word of 60 is cut to 48 and a count word of 3 fills words[0]
    // to words[2]. The words array must have room for max entries.
    memcpy(words, static_cast<const uint8_t*>(msg) + 4 * (i + 1), 4 * *count);
    return words;
}

// Fetches the context on each call. The handlers and hooks below go through it and keep no
// reference of their own, so they act on whatever context is current when they run.
CharCliContext& C() {
    return CharCliCtx();
}

// Attributes -------------------------------------------------------------

void RecvAttribConfirm(const void* m) {
    // The profession state goes along with the attribute state here, as it does in RecvAttribAll
    // and RecvAttribOne; the create, points and total rows hand over the attribute state alone.
    CharAttrConfirm(C().attrib, C().prof, W(m, 1), W(m, 2));
}
void RecvAttribCreate(const void* m) {
    CharAttrCreate(C().attrib, W(m, 1), W(m, 2), W(m, 3));
}
void RecvAttribPoints(const void* m) {
    CharAttrSetPoints(C().attrib, W(m, 1), W(m, 2));
}
void RecvAttribTotal(const void* m) {
    CharAttrSetTotal(C().attrib, W(m, 1), W(m, 2));
}
void RecvAttribAll(const void* m) {
    // The array field follows the agent: its count is word 2 and its values start at word 3. The
    // local array's size and the max passed to A must stay equal, or the copy could overrun the
    // stack array.
    uint32_t count, values[48];
    A(m, 2, &count, 48, values);
    CharAttrSetAll(C().attrib, C().prof, W(m, 1), count, values);
}
void RecvAttribOne(const void* m) {
    CharAttrSetOne(C().attrib, C().prof, W(m, 1), W(m, 2), W(m, 3), W(m, 4));
}

// Professions ------------------------------------------------------------

void RecvProfessionBits(const void* m) {
    CharProfSetSecondaryBits(C().prof, W(m, 1), W(m, 2));
}
void RecvProfessions(const void* m) {
    // Professions are stored first and the attributes revalidated afterwards, because
    // CharAttrRevalidate is given the profession state. The other way round it would see the
    // professions from before this message.
    const uint32_t agent = W(m, 1);
    CharProfSet(C().prof, agent, W(m, 2), W(m, 3), W(m, 4));
    CharAttrRevalidate(C().attrib, C().prof, agent);
}

// Effects ----------------------------------------------------------------

void RecvBuffSourceAdd(const void* m) {
    BuffSourceAdd(C().buffs, W(m, 1), W(m, 2), W(m, 3), W(m, 4), W(m, 5));
}
void RecvBuffSourceRemove(const void* m) {
    BuffSourceRemove(C().buffs, W(m, 1), W(m, 2));
}
void RecvBuffTargetAdd(const void* m) {
    BuffTargetAdd(C().buffs, W(m, 1), W(m, 2), W(m, 3), W(m, 4), W(m, 5));
}
void RecvBuffTargetAddTimed(const void* m) {
    // The message words passed here are followed by the local clock at the moment of handling.
    // RecvBuffTargetExtend reads the same clock, so the start and the extension of a timed effect
    // share one time base.
    BuffTargetAddTimed(C().buffs, W(m, 1), W(m, 2), W(m, 3), W(m, 4), W(m, 5), TimeGetMs());
}
void RecvBuffTargetExtend(const void* m) {
    BuffTargetExtendTimed(C().buffs, W(m, 1), W(m, 2), W(m, 3), W(m, 4), TimeGetMs());
}
void RecvBuffTargetRemove(const void* m) {
    BuffTargetRemove(C().buffs, W(m, 1), W(m, 2));
}

// Heroes and pets ----------------------------------------------------------

void RecvHeroAiMode(const void* m) {
    CharHeroSetAiMode(C().heroes, W(m, 1), W(m, 2));
}
void RecvHeroTarget(const void* m) {
    CharHeroSetTarget(C().heroes, W(m, 1), W(m, 2));
}
void RecvHeroPoint(const void* m) {
    // Words 2 and 3 are the point's coordinates and must be read with F; W would hand over their
    // bit patterns as huge integers.
    CommandMoveToPoint(C().heroes, W(m, 1), F(m, 2), F(m, 3), W(m, 4));
}
void RecvHeroActivate(const void* m) {
    HeroActivate(C().heroes, W(m, 1), W(m, 2), W(m, 3), W(m, 4));
}
void RecvHeroAdd(const void* m) {
    // 0x72 and 0x73: hero, level, five values, disabled; 0x73 adds the look.
    CharHeroAdd add{};
    // The add{} above has already cleared the fields without their own defaults, so for id 0x72
    // the look fields below keep their initial values.
    add.hero = W(m, 1);
    add.level = W(m, 2);
    // The five values fill words 3 to 7, which puts the disabled flag at word 8.
    for (unsigned i = 0; i < 5; ++i)
        add.values[i] = W(m, 3 + i);
    add.disabled = W(m, 8);
    // Both ids are bound to this handler in s_rows, so the id in word 0 is what tells the two
    // layouts apart.
    add.withLook = W(m, 0) == 0x73;
    // Words from 9 on belong to the 0x73 layout. Reading them for 0x72 would go past the fields of
    // that message.
    if (add.withLook) {
        add.hasLook = W(m, 9);
        // Models start at word 10 and dyes at word 15, so the offsets fit five pieces: models in
        // 10 to 14, dyes in 15 to 19, the name from 20. If CHAR_HERO_LOOK_PIECES changes, these
        // offsets must change with it.
        for (unsigned i = 0; i < CHAR_HERO_LOOK_PIECES; ++i) {
            add.model[i] = W(m, 10 + i);
            add.dye[i] = W(m, 15 + i);
        }
        // The name still points into the message, so add must not be used after this handler
        // returns; HeroDataAdd is called while the text is valid.
        add.name = S(m, 20);
    }
    HeroDataAdd(C().heroes, add);
}
void RecvHeroDeactivate(const void* m) {
    HeroDeactivate(C().heroes, W(m, 1));
}
void RecvHeroDisable(const void* m) {
    HeroDisable(C().heroes, W(m, 1));
}
void RecvHeroEnable(const void* m) {
    HeroEnable(C().heroes, W(m, 1));
}
void RecvHeroValue(const void* m) {
    HeroSetPoolValue(C().heroes, W(m, 1), W(m, 2));
}
// The name field takes its full 16 words whatever the length of the text, so the next value is at
// 3 + 16 = word 19.
void RecvPetAdd(const void* m) {
    // agent, owner, s31 (16 words), value, value, AI mode
    PetAdd(C().heroes, W(m, 1), W(m, 2), S(m, 3), W(m, 19), W(m, 20), W(m, 21));
}
void RecvPetRemove(const void* m) {
    PetRemove(C().heroes, W(m, 1));
}
void RecvPetRename(const void* m) {
    PetRename(C().heroes, W(m, 1), S(m, 2));
}

// Skill bars -------------------------------------------------------------

void RecvHotkeyDisabled(const void* m) {
    CharSkillBarSetDisabled(C().skillBar, W(m, 1), W(m, 2), W(m, 3));
}
void RecvDisabledMask(const void* m) {
    CharSkillBarSetDisabledMask(C().skillBar, W(m, 1), W(m, 2));
}
void RecvActive(const void* m) {
    CharSkillBarSetActive(C().skillBar, W(m, 1), W(m, 2), W(m, 3));
}
void RecvInactive(const void* m) {
    CharSkillBarClearActive(C().skillBar, W(m, 1));
}
void RecvAdrenalineGain(const void* m) {
    // The skill environment is built at the moment the message is handled, so the skill bar sees
    // the current map kind and controlled character.
    CharSkillBarAdrenalineGain(C().skillBar, CharModSkillEnv(), W(m, 1), W(m, 2));
}
void RecvAdrenalineReset(const void* m) {
    CharSkillBarAdrenalineReset(C().skillBar, W(m, 1));
}
void RecvAdrenalineSet(const void* m) {
    CharSkillBarAdrenalineSet(C().skillBar, W(m, 1), W(m, 2), W(m, 3), W(m, 4));
}
void RecvAdrenalineSpent(const void* m) {
    CharSkillBarAdrenalineSpent(C().skillBar, W(m, 1), W(m, 2), W(m, 3));
}
void RecvSkillSet(const void* m) {
    // The count is word 1 and the values follow from word 2. Nothing in this message names an
    // agent; the set goes to the skill bar state as a whole, as it does in RecvOwned.
    uint32_t count, words[128];
    A(m, 1, &count, 128, words);
    CharSkillInvSetSkillSet(C().skillBar, count, words);
}
void RecvExchange(const void* m) {
    CharSkillInvExchange(C().skillBar, CharModSkillEnv(), W(m, 1), W(m, 2), W(m, 3));
}
void RecvHotkey(const void* m) {
    CharSkillBarSetHotkey(C().skillBar, W(m, 1), W(m, 2), W(m, 3), W(m, 4));
}
void RecvBar(const void* m) {
    // agent, u32[8] skills (count + 8), u32[8] copies (count + 8), fresh
    uint32_t skillCount, skills[8], copyCount, copies[8];
    // An array field keeps its full room even when its count is smaller, so the offsets are fixed:
    // skill count at 2, skills in 3 to 10, copy count at 11, copies in 12 to 19, the last flag at
    // 20. With 3 skills sent, words 6 to 10 are unused and the copies still begin at word 12.
    A(m, 2, &skillCount, 8, skills);
    A(m, 11, &copyCount, 8, copies);
    CharSkillBarSetBar(C().skillBar, CharModSkillEnv(), W(m, 1), skillCount, skills, copyCount, copies, W(m, 20));
}
void RecvOwned(const void* m) {
    uint32_t count, words[128];
    A(m, 1, &count, 128, words);
    CharSkillInvSetOwned(C().skillBar, count, words);
}
void RecvSkillAdd(const void* m) {
    CharSkillInvAdd(C().skillBar, W(m, 1), W(m, 2));
}
void RecvSkillCopies(const void* m) {
    CharSkillInvSetCopies(C().skillBar, W(m, 1), W(m, 2));
}
void RecvSkillRemove(const void* m) {
    CharSkillInvRemove(C().skillBar, W(m, 1));
}
void RecvPendingEnd(const void* m) {
    CharSkillBarPendingEnd(C().skillBar, W(m, 1), W(m, 2), W(m, 3));
}
void RecvPendingStart(const void* m) {
    CharSkillBarPendingStart(C().skillBar, CharModSkillEnv(), W(m, 1), W(m, 2), W(m, 3));
}
void RecvRechargeStart(const void* m) {
    // The start is stamped with the local clock. CharCliSkillBarGetRecharge later passes the same
    // clock, so both sides of the remaining-time calculation must keep using TimeGetMs.
    CharSkillBarRechargeStart(C().skillBar, CharModSkillEnv(), W(m, 1), W(m, 2), W(m, 3), W(m, 4), TimeGetMs());
}
void RecvRechargeEnd(const void* m) {
    CharSkillBarRechargeEnd(C().skillBar, W(m, 1), W(m, 2), W(m, 3));
}
void RecvRechargeEndless(const void* m) {
    CharSkillBarRechargeEndless(C().skillBar, W(m, 1), W(m, 2), W(m, 3));
}
void RecvRechargeTimed(const void* m) {
    // Word 5 is a float, unlike the integer words before it, and must be read with F.
    CharSkillBarRechargeTimed(C().skillBar, W(m, 1), W(m, 2), W(m, 3), W(m, 4), F(m, 5), TimeGetMs());
}

// Character objects -------------------------------------------------------

void RecvEquipTwo(const void* m) {
    // The two words go to equipment slots 0 and 1 in that order. The object calls in this section
    // take the agent id and no state from the context.
    CharObjSetEquip(W(m, 1), 0, W(m, 2));
    CharObjSetEquip(W(m, 1), 1, W(m, 3));
}
void RecvEquipAll(const void* m) {
    // Slot n is read from word 2 + n, so slot 0 is word 2 and slot 4 would be word 6. The message
    // must hold CHAR_EQUIP_VISIBLE words after the agent.
    for (uint32_t slot = 0; slot < CHAR_EQUIP_VISIBLE; ++slot)
        CharObjSetEquip(W(m, 1), slot, W(m, 2 + slot));
}
void RecvEquipOne(const void* m) {
    CharObjSetEquip(W(m, 1), W(m, 2), W(m, 3));
}
void RecvClassOverride(const void* m) {
    CharObjSetClassOverride(W(m, 1), W(m, 2));
}

// Maps message ids to handlers. The same table is used to bind and to unbind, so a row added here
// is covered both ways. 0x72 and 0x73 share RecvHeroAdd, which looks at the id, and 0xe1 and 0xe2
// share RecvPendingEnd, which treats them alike. A handler's word offsets must match the layout of
// each id it is bound to.
const CharProtoBinding s_rows[] = {
    {0x6c, RecvEquipTwo},          {0x6d, RecvEquipAll},         {0x6e, RecvEquipOne},
    {0xad, RecvClassOverride},
    {0x36, RecvAttribConfirm},     {0x37, RecvAttribCreate},     {0x38, RecvAttribPoints},
    {0x39, RecvAttribTotal},       {0x3a, RecvAttribAll},        {0x3b, RecvAttribOne},
    {0x3e, RecvBuffSourceAdd},     {0x3f, RecvBuffSourceRemove}, {0x40, RecvBuffTargetAdd},
    {0x41, RecvBuffTargetAddTimed}, {0x42, RecvBuffTargetExtend}, {0x43, RecvBuffTargetRemove},
    {0x61, RecvHeroAiMode},        {0x62, RecvHeroTarget},       {0x63, RecvHotkeyDisabled},
    {0x64, RecvDisabledMask},      {0x65, RecvHeroPoint},        {0x67, RecvActive},
    {0x68, RecvInactive},          {0x71, RecvHeroActivate},     {0x72, RecvHeroAdd},
    {0x73, RecvHeroAdd},           {0x74, RecvHeroDeactivate},   {0x75, RecvHeroDisable},
    {0x76, RecvHeroEnable},        {0x78, RecvHeroValue},        {0xb1, RecvPetAdd},
    {0xb2, RecvPetRemove},         {0xb3, RecvPetRename},        {0xb5, RecvProfessionBits},
    {0xb6, RecvProfessions},       {0xce, RecvAdrenalineGain},   {0xcf, RecvAdrenalineReset},
    {0xd0, RecvAdrenalineSet},     {0xd1, RecvAdrenalineSpent},  {0xd2, RecvSkillSet},
    {0xd5, RecvExchange},          {0xd8, RecvHotkey},           {0xd9, RecvBar},
    {0xda, RecvOwned},             {0xdb, RecvSkillAdd},         {0xdc, RecvSkillCopies},
    {0xdd, RecvSkillRemove},       {0xe1, RecvPendingEnd},       {0xe2, RecvPendingEnd},
    {0xe3, RecvPendingStart},      {0xe4, RecvRechargeStart},    {0xe5, RecvRechargeEnd},
    {0xe6, RecvRechargeEndless},   {0xe7, RecvRechargeTimed},
};

}  // namespace

// Binds or releases the receive rows. The relay and score modules follow the same flag for their
// own rows; the hooks are installed on the bind path and are not taken back on the unbind path.
void CharModBind(bool bind) {
    const unsigned count = sizeof(s_rows) / sizeof(s_rows[0]);
    CharRelayBind(bind);
    CharScoreBind(bind);
    if (bind) {
        CharProtoBind(s_rows, count);
        // The hooks stay set after an unbind: objects still end with their
        // context after the rows are released.
        CharCliSetObjectHooks(CharObjCreated, CharObjDestroyed);
        CharEventHooks hooks;
        // The hook delivers source before value while CharObjEvent takes value before source, so
        // the lambda swaps them. Both are uint32_t, so the compiler would not catch a mix-up.
        hooks.objectEvent = [](CharObject* object, uint32_t type, uint32_t source, uint32_t value) {
            CharObjEvent(object, type, value, source);
        };
        hooks.objectValue = CharObjValueEvent;
        // Captures nothing and asks for the context when the event arrives, so the hook stays
        // usable after the context it was installed under has been replaced.
        hooks.heroLevel = [](uint32_t agent, uint32_t level) { HeroSetLevel(C().heroes, agent, level); };
        hooks.objectStatus = CharObjSetStatus;
        CharCliSetEventHooks(hooks);
        // Lets the modules drop their entries for an agent when its data goes away; see
        // CharModAgentDataRemove.
        CharCliAddAgentDataRemoveHook(CharModAgentDataRemove);
    } else {
        CharProtoUnbind(s_rows, count);
    }
}

// Works on the context passed in and does not call C(), so it touches exactly the state the caller
// names. A module that adds state to the context needs its reset added here.
void CharModReset(CharCliContext& c) {
    CharAttrReset(c.attrib);
    CharProfReset(c.prof);
    CharBuffReset(c.buffs);
    CharHeroReset(c.heroes);
    CharSkillBarReset(c.skillBar);
    CharRelayReset(c.relay);
    CharScoreReset(c.scores);
}

// Clears what the modules hold for one agent. A module that keeps per-agent entries must be listed
// here, or a later agent with the same id would find the old entries.
void CharModAgentDataRemove(uint32_t agent) {
    CharCliContext& c = C();
    CharAttrRemove(c.attrib, agent);
    CharBuffRemove(c.buffs, agent);
    CharHeroRemoveAgent(c.heroes, agent);
    CharSkillBarRemove(c.skillBar, agent);
    CharProfRemove(c.prof, agent);
    // Scores as a whole outlive the agent; just its morale entry is dropped.
    c.scores.morale.erase(agent);
}

// Builds a snapshot of what the skill bar code needs from the rest of the client. It does not
// follow later changes, so callers here ask for a new one for each operation.
CharSkillEnv CharModSkillEnv() {
    const CharCliContext& c = C();
    CharSkillEnv env;
    // The world's mapKind callback is optional. When it is not set, env.mapKind keeps the default
    // that CharSkillEnv gives it.
    if (CharCliGetWorld().mapKind)
        env.mapKind = CharCliGetWorld().mapKind();
    // Without a controlled character the agent and status stay at their defaults, so code using
    // the environment must cope with there being no controlled agent.
    if (c.playerControlledChar) {
        env.controlledAgent = c.playerControlledChar->agent;
        env.controlledStatus = c.playerControlledChar->status;
    }
    env.synth = (c.clientFlags & CHAR_CLIENT_FLAG_SYNTH) != 0;
    env.stopMovement = CharObjStop;
    return env;
}

void CharModFillReqWorld(CharReqWorld* world) {
    CharObjFillReqWorld(world);
    // Looks the hero up first, so a hero id that is not in the hero data is ignored.
    // RecvHeroDisable has no such check and passes the id straight on.
    world->heroDisable = [](uint32_t hero) {
        if (CharHeroFind(C().heroes, hero))
            HeroDisable(C().heroes, hero);
    };
    world->heroLook = [](uint32_t hero, uint32_t flagWord) {
        const CharCliContext& c = C();
        const CharCliWorld& w = CharCliGetWorld();
        // Profession 0 stands in when there is no controlled character, and the account name below
        // is null when the world gives no callback for it. CharHeroBuildLook has to accept both.
        const uint32_t profession =
            c.playerControlledChar ? CharProfGetPrimary(c.prof, c.playerControlledChar->agent) : 0;
        const CharHeroLook look = CharHeroBuildLook(flagWord, c.clientFlags, profession, w.ownEquipment,
                                                    w.ownAccountName ? w.ownAccountName() : nullptr);
        CharHeroSetLook(C().heroes, hero, look);
    };
}

// From here on come the entry points for the rest of the client. They supply the module state, and
// the environment and clock where needed, and return the module's answer unchanged.
bool CharCliAttribRaise(uint32_t agent, uint32_t attrib) {
    return CharAttribRaise(C().attrib, C().prof, agent, attrib);
}

bool CharCliAttribLower(uint32_t agent, uint32_t attrib) {
    return CharAttribLower(C().attrib, C().prof, agent, attrib);
}

bool CharCliAttribRequestSet(uint32_t agent, uint32_t count, const uint32_t attribs[], const uint32_t values[]) {
    // Unlike raise and lower, this request goes out without the profession state. Both arrays are
    // indexed together and must hold count entries.
    return CharAttribRequestSet(C().attrib, agent, count, attribs, values);
}

const CharAttribEntry* CharCliAttribGetEntry(uint32_t agent, uint32_t attrib) {
    return CharAttribGetEntry(C().attrib, agent, attrib);
}

const CharAttribEntry* CharCliAttribEnum(uint32_t agent, unsigned* cursor) {
    return CharAttribEnum(C().attrib, agent, cursor);
}

int32_t CharCliAttribGetPointsAvail(uint32_t agent) {
    return CharAttribGetPointsAvail(C().attrib, agent);
}

int32_t CharCliAttribGetPointTotal(uint32_t agent) {
    return CharAttribGetPointTotal(C().attrib, agent);
}

uint32_t CharCliUseSkill(uint32_t agent, uint32_t hotkey, uint32_t a, uint32_t b) {
    (void)agent;  // always the controlled character's bar
    return CharSkillBarUseSkill(C().skillBar, CharModSkillEnv(), hotkey, a, b, TimeGetMs());
}

bool CharCliSkillSetHotkey(uint32_t agent, uint32_t hotkey, uint32_t skill, uint32_t copy) {
    return CharSkillBarRequestSetHotkey(C().skillBar, CharModSkillEnv(), agent, hotkey, skill, copy);
}

bool CharCliSkillBarSetBar(uint32_t agent, uint32_t count, const uint32_t skills[]) {
    return CharSkillBarRequestSetBar(C().skillBar, CharModSkillEnv(), agent, count, skills);
}

bool CharCliSkillSwapHotkeys(uint32_t agent, uint32_t h1, uint32_t h2) {
    return CharSkillBarRequestSwap(C().skillBar, CharModSkillEnv(), agent, h1, h2);
}

bool CharCliSkillBarRequestHotkey(uint32_t agent, uint32_t hotkey) {
    return CharSkillBarRequestHotkey(C().skillBar, CharModSkillEnv(), agent, hotkey);
}

bool CharCliSkillBarRequestHotkeyTarget(uint32_t agent, uint32_t hotkey, uint32_t target) {
    return CharSkillBarRequestHotkeyTarget(C().skillBar, CharModSkillEnv(), agent, hotkey, target);
}

uint32_t CharCliSkillBarGetRecharge(uint32_t agent, uint32_t hotkey) {
    // The remaining time is worked out against the present clock, so two calls without any message
    // between them can return different values.
    return CharSkillBarGetRecharge(C().skillBar, agent, hotkey, TimeGetMs());
}

void CharCliSkillGetHotkey(uint32_t agent, uint32_t hotkey, uint32_t* skill, uint32_t* copy) {
    // An absent hotkey gives skill 0 and copy 0, which looks the same as a slot that holds zeros.
    // Both out pointers are written in either case and must not be null.
    const CharHotKey* h = CharSkillBarGetHotkey(C().skillBar, agent, hotkey);
    *skill = h ? h->skill : 0;
    *copy = h ? h->copy : 0;
}

uint32_t CharCliAgentGetPrimaryProfession(uint32_t agent) {
    return CharProfGetPrimary(C().prof, agent);
}

uint32_t CharCliAgentGetSecondaryProfession(uint32_t agent) {
    return CharProfGetSecondary(C().prof, agent);
}

uint32_t CharCliAgentGetSecondaryProfessions(uint32_t agent) {
    // Returns the bit set kept by RecvProfessionBits, whereas CharCliAgentGetSecondaryProfession
    // returns a single profession.
    return CharProfGetSecondaryBits(C().prof, agent);
}
