// The character client's start and stop, its player table and the handlers
// of the player rows.
#include "Game/Char/CharCli.h"

#include <cstring>
#include <string>
#include <vector>

#include "Base/Rtl/Log.h"
#include "Base/Rtl/Prop.h"
#include "Base/Rtl/Str.h"
#include "Game/Char/CharAgent.h"
#include "Game/Char/CharCliInt.h"
#include "Game/Char/CharEvent.h"
#include "Game/Char/CharMod.h"
#include "Game/Char/CharProto.h"
#include "Game/Char/CharQuest.h"
#include "Game/Char/CharSheet.h"

namespace {

// Kept outside the context, so one test serves every property context until CharCliStop clears it.
CharCliIgnoreTest s_ignoreTest = nullptr;

std::u16string CodedName(const char16_t name[]) {
    // Units below the first character would end the literal: a server's
    // name cannot break the coded text.
    std::u16string literal(name);
    // Cleans the local copy in place; the plain name that SetNames stores beside the coded one
    // keeps its units as received.
    TextCleanLiteral(literal.data());
    TextCodedString coded =
        TextEncode(CHAR_TEXT_PLAYER_NAME, {TextParam::Str(TEXT_PARAM_LITERAL1, literal.c_str())});
    // Copies the encoded text, so the stored name does not depend on how long the encoder keeps
    // its result.
    return std::u16string(coded, TextCodedLength(coded));
}

// The record of a player number the server names; null (logged) when the
// number is outside what the table accepts.
CharPlayer* PlayerGrow(uint32_t player, const char* what) {
    // The highest number accepted is 0xffff. Checking before Grow keeps a number from the server
    // from deciding how much memory the table takes.
    if (player & CHAR_CLASS_BASE_MASK || player >= CHAR_PLAYERS_MAX) {
        LogWrite(LOG_ERROR, "CharCli: %s for player %u, which is outside the player table; dropped", what, player);
        return nullptr;
    }
    return CharCliCtx().players.Grow(player, what);
}

const CharPlayer* PlayerFind(uint32_t player) {
    return CharCliCtx().players.Find(player);
}

// The plain name serves the ignore test and the coded one is put into texts. Both are set here
// together so that they name the same player.
void SetNames(CharPlayer* p, const char16_t name[]) {
    p->name.Set(name);
    p->codedName.Set(CodedName(name));
}

template <class T>
T MsgAs(const void* msg) {
    // Copies the message into a local, so it needs no particular alignment and the arrays passed
    // on stay valid for the whole call. T must be a plain struct laid out as the message is.
    T m;
    memcpy(&m, msg, sizeof(m));
    return m;
}

struct MsgPlayerReset { uint32_t id, player; char16_t name[32]; };
struct MsgPlayerSet { uint32_t id, player, agent, data[4]; char16_t name[32]; };
struct MsgPlayerRemove { uint32_t id, player; };
struct MsgOwnName { uint32_t id; char16_t name[32]; };

void RecvPlayerReset(const void* msg) {
    const auto m = MsgAs<MsgPlayerReset>(msg);
    CharCliPlayerReset(m.player, m.name);
}

void RecvPlayerSet(const void* msg) {
    const auto m = MsgAs<MsgPlayerSet>(msg);
    CharCliPlayerSet(m.player, m.agent, m.data, m.name);
}

void RecvPlayerRemove(const void* msg) {
    CharCliPlayerRemove(MsgAs<MsgPlayerRemove>(msg).player);
}

void RecvOwnName(const void* msg) {
    const auto m = MsgAs<MsgOwnName>(msg);
    CharCliSetOwnName(m.name);
}

const CharProtoBinding s_playerRows[] = {
    {0x57, RecvPlayerReset},
    {0x58, RecvPlayerSet},
    {0x59, RecvPlayerRemove},
    {0xae, RecvOwnName},
};

}  // namespace

bool CharCliIsIgnored(const char16_t name[]) {
    // Without a test, or without a name, the answer is false and the line is delivered. A test
    // function therefore never receives null from here.
    return s_ignoreTest && name && s_ignoreTest(name);
}

void CharCliStart() {
    // Called for its effect: the context exists before the first handler is bound.
    CharCliCtx();
    CharProtoBind(s_playerRows, sizeof(s_playerRows) / sizeof(s_playerRows[0]));
    CharCliChatBind(true);
    CharCliAgentBind(true);
    CharCliQuestBind(true);
    CharCliEventBind(true);
    CharCliSheetBind(true);
    CharModBind(true);
}

void CharCliStop() {
    // Unbinds in the reverse order of CharCliStart. All handlers are gone before the context is
    // freed, so no message can reach a context that is being destroyed.
    CharModBind(false);
    CharCliSheetBind(false);
    CharCliEventBind(false);
    CharCliQuestBind(false);
    CharCliAgentBind(false);
    CharCliChatBind(false);
    CharProtoUnbind(s_playerRows, sizeof(s_playerRows) / sizeof(s_playerRows[0]));
    if (uintptr_t context = PropGet(PROP_SLOT_CHAR)) {
        // The slot is emptied before the destroy, so a lookup made meanwhile does not find the
        // dying context. A slot that holds 0 has nothing to free.
        PropSet(PROP_SLOT_CHAR, 0);
        CharCliContextDestroy(context);
    }
    s_ignoreTest = nullptr;
}

void CharCliSetIgnoreTest(CharCliIgnoreTest test) {
    s_ignoreTest = test;
}

// Leaves a record with a name, no agent and all data words at 0, also without the bit 8 that
// CharCliPlayerSet adds to word 4.
void CharCliPlayerReset(uint32_t player, const char16_t name[]) {
    if (CharPlayer* p = PlayerGrow(player, "player reset")) {
        p->agent = 0;
        memset(p->data, 0, sizeof(p->data));
        SetNames(p, name);
    }
}

void CharCliPlayerSet(uint32_t player, uint32_t agent, const uint32_t data[4], const char16_t name[]) {
    CharPlayer* p = PlayerGrow(player, "player record");
    if (!p)
        return;
    p->agent = agent;
    // The message carries data words 3 (the packed appearance) to 6.
    memset(p->data, 0, sizeof(p->data));
    // Words 0 to 2 and 7 stay 0. Data {1, 2, 3, 4} becomes word 3 = 1, word 4 = 2, word 5 = 3 and
    // word 6 = 4.
    for (unsigned i = 0; i < 4; ++i)
        p->data[3 + i] = data[i];
    // Must follow the loop, which assigns word 4 and would wipe the bit; a 2 sent for this word is
    // stored as 10.
    p->data[4] |= 8;  // a player's record
    SetNames(p, name);
    // The look is passed on only when the player has an agent and the world has supplied the
    // callback. The record is already complete by then.
    if (agent && CharCliGetWorld().setCharacterLook)
        CharCliGetWorld().setCharacterLook(agent, p->data[5], p->data[6]);
}

void CharCliPlayerRemove(uint32_t player) {
    CharPlayer* p = PlayerGrow(player, "player removal");
    if (!p)
        return;
    // Done while the record still holds the agent number, which the emptying below would lose.
    if (p->agent)
        CharCliAgentRemove(p->agent);
    // The record empties but keeps both names, so chat and logs can still
    // name the player.
    p = CharCliCtx().players.Find(player);
    // Copies, not references: the assignment of an empty record would otherwise clear the names
    // before they are put back.
    CharText name = p->name;
    CharText codedName = p->codedName;
    *p = CharPlayer{};
    p->name = name;
    p->codedName = codedName;
}

// Stored in the context and not in the table, so a later record for the own player does not
// overwrite it.
void CharCliSetOwnName(const char16_t name[]) {
    CharCliContext& c = CharCliCtx();
    c.ownName.Set(name);
    c.ownCodedName.Set(CodedName(name));
}

void CharCliSetOwnPlayer(uint32_t player) {
    CharCliCtx().ownPlayer = player;
}

uint32_t CharCliGetOwnPlayer() {
    return CharCliCtx().ownPlayer;
}

TextCodedString CharCliPlayerGetName(uint32_t player) {
    const CharCliContext& c = CharCliCtx();
    const CharPlayer* p = PlayerFind(player);
    if (!p)
        return nullptr;
    // The own player needs a table record too, since the null check comes first. Testing the plain
    // own name is enough, because CharCliSetOwnName sets both forms together.
    if (player == c.ownPlayer && c.ownName.Has())
        return c.ownCodedName.Get();
    return p->codedName.Has() ? p->codedName.Get() : nullptr;
}

const char16_t* CharCliPlayerGetNameText(uint32_t player) {
    const CharPlayer* p = PlayerFind(player);
    return p ? p->name.Get() : nullptr;
}

uint32_t CharCliPlayerGetAgent(uint32_t player) {
    // Goes through PlayerGrow, unlike the name and data getters, so a number outside the accepted
    // range is logged as well as answered with 0.
    const CharPlayer* p = PlayerGrow(player, "player agent");
    return p ? p->agent : 0;
}

uint32_t CharCliPlayerGetDataWord(uint32_t player, unsigned word) {
    const CharPlayer* p = PlayerFind(player);
    // Both the player and the word are checked, so 0 can mean a missing record, a word of 8 or
    // more, or a stored 0.
    return p && word < CHAR_DATA_WORDS ? p->data[word] : 0;
}

uint32_t CharCliPlayerCount() {
    // One above the highest number stored, not the number of players present: removal empties a
    // record but does not take it out. CharCliDeliverChat uses this as its upper limit.
    return CharCliCtx().players.Count();
}
