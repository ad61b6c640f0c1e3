// The guild client context in property slot 15: its life, reset and
// clearing, the guild table with its key index, the map holders, and the
// getters of the own membership and the guild records.
#include <algorithm>
#include <cstring>

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Hash.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Prop.h"
#include "Base/Rtl/Str.h"
#include "Engine/Frame/Frame.h"
#include "Game/Char/CharCli.h"
#include "Game/Guild/GuildCliInt.h"

using GuildClient::Guild;

namespace {

// One set of hooks serves every property context. Both hooks are null until GuildCliSetWorld
// copies a set in.
GuildCliWorld s_world;

// These run during static initialisation, so the slot has its create and free functions before any
// guild code asks for a context.
const unsigned s_createSlot = PropRegisterCreate(PROP_SLOT_GUILD, GuildCliContextCreate);
const unsigned s_freeSlot = PropRegisterFree(PROP_SLOT_GUILD, GuildCliContextDestroy);

// Forgets the own guild and what belongs to it (leaving, a server reset and
// the full reset share it).
void ForgetOwnGuild(GuildCliContext& c) {
    // Touches neither the guild table nor the invitations, and broadcasts nothing: each caller
    // clears what else it needs and then sends GUILD_MSG_LEFT itself.
    memset(c.guildKey, 0, sizeof(c.guildKey));
    c.guildId = 0;
    c.hallMap = GUILD_NO_MAP;
    c.motd[0] = 0;
    c.motdAuthor[0] = 0;
    c.rank = 0;
    GuildAllianceClear();
    GuildHistoryClear();
    GuildRosterClear();
}

}  // namespace

uint32_t GuildKeyRef::GetHash() const {
    HashState hash;
    // Covers the same 16 bytes as operator==, so equal keys have equal hashes. The key pointer
    // must be set before either is called.
    HashBytes(&hash, key, GUILD_KEY_BYTES);
    return hash.value;
}

bool GuildKeyRef::operator==(const GuildKeyRef& other) const {
    return !memcmp(key, other.key, GUILD_KEY_BYTES);
}

uint32_t GuildNameRef::GetHash() const {
    // The hash and the comparison share the limit of 20 characters and must keep doing so, or
    // equal names could land under different hashes.
    return StrHash(name, GUILD_MEMBER_NAME_CHARS);
}

bool GuildNameRef::operator==(const GuildNameRef& other) const {
    return !StrCmp(name, other.name, GUILD_MEMBER_NAME_CHARS);
}

void GuildCliSetWorld(const GuildCliWorld& world) {
    s_world = world;
}

const GuildCliWorld& GuildCliGetWorld() {
    return s_world;
}

GuildCliContext::~GuildCliContext() {
    // The indexes go before the records they link.
    nameIndex.HashDestroy();
    keyIndex.HashDestroy();
}

uintptr_t GuildCliContextCreate() {
    return reinterpret_cast<uintptr_t>(new GuildCliContext);
}

void GuildCliContextDestroy(uintptr_t context) {
    delete reinterpret_cast<GuildCliContext*>(context);
}

GuildCliContext& GuildCliCtx() {
    auto* c = reinterpret_cast<GuildCliContext*>(PropGet(PROP_SLOT_GUILD));
    if (!c) {
        // Threads on the default property context (and tests) get theirs on
        // first use; it is freed with that property context.
        ASSERTMSG(PropContextGet() != PROP_CONTEXT_NONE, "context");
        c = new GuildCliContext;
        PropSet(PROP_SLOT_GUILD, reinterpret_cast<uintptr_t>(c));
    }
    return *c;
}

void GuildCliBroadcast(uint32_t msgId, const void* data) {
    FrameBroadcast(msgId, const_cast<void*>(data), nullptr);
}

const uint8_t* GuildMsgKey(const void* msg, unsigned word) {
    // The offset counts 32-bit words, so word 2 is byte 8. The result points into the message and
    // lives no longer than it does.
    return static_cast<const uint8_t*>(msg) + 4 * size_t(word);
}

void GuildCliCopyCharacterName() {
    GuildCliContext& c = GuildCliCtx();
    // The hook decides alone once it is set: if it returns null, the stored name becomes empty and
    // the character client is not asked.
    const char16_t* name = s_world.characterName ? s_world.characterName()
                                                 : CharCliPlayerGetNameText(CharCliGetOwnPlayer());
    StrCopy(c.characterName, name ? name : u"", GUILD_MEMBER_NAME_CHARS);
}

void GuildCliEmptyGuilds() {
    GuildCliContext& c = GuildCliCtx();
    // The index links run through hashLink inside the records, so the index has to be emptied
    // before the records are freed.
    c.keyIndex.HashDestroy();
    c.guilds.clear();
}

Guild* GuildCliResolve(uint32_t guildId) {
    GuildCliContext& c = GuildCliCtx();
    // With own guild 3, an argument of 0 becomes 3. Without a guild it stays 0 and reads table
    // slot 0. An id past the end of the table gives null, as does a slot that holds no record.
    const uint32_t id = guildId ? guildId : c.guildId;
    return id < c.guilds.size() ? c.guilds[id].get() : nullptr;
}

void GuildCliReset() {
    GuildCliContext& c = GuildCliCtx();
    c.characterName[0] = 0;
    c.statusSeen = false;
    c.maxValue = 0;
    ForgetOwnGuild(c);
    GuildCliEmptyGuilds();
    GuildInvitationsClear();
    c.memberUpdate.reset();
    // Sent last, so that listeners calling the getters find everything already cleared.
    GuildCliBroadcast(GUILD_MSG_LEFT, nullptr);
}

void GuildCliClearMembership() {
    GuildCliContext& c = GuildCliCtx();
    // The guild key, message of the day, roster and alliance stay as they are, and nothing is
    // broadcast.
    c.guildId = 0;
    c.rank = 0;
}

void GuildCliClearGuilds() {
    GuildCliContext& c = GuildCliCtx();
    c.guildId = 0;
    c.rank = 0;
    // The own entry is not part of the alliance list, so it needs its own step. The keys that stay
    // behind let GuildAllianceRecordStored give the entries an id again when a record with the
    // same key arrives.
    if (c.ownEntry)
        c.ownEntry->guildId = 0;
    for (auto& entry : c.alliance)
        entry->guildId = 0;
    GuildCliEmptyGuilds();
}

// Handlers shared with the message unit: leaving and the server's reset.
void GuildCliLeave(bool serverReset) {
    GuildCliContext& c = GuildCliCtx();
    ForgetOwnGuild(c);
    // Invitations and the max value outlive an ordinary leave and go only with the server's reset.
    // The guild records stay in both cases.
    if (serverReset) {
        c.maxValue = 0;
        GuildInvitationsClear();
    } else {
        GuildCliCopyCharacterName();
    }
    GuildCliBroadcast(GUILD_MSG_LEFT, nullptr);
}

// Getters ---------------------------------------------------------------------

uint32_t GuildCliGetPlayerGuild() {
    return GuildCliCtx().guildId;
}

const uint8_t* GuildCliGetGuildKey() {
    return GuildCliCtx().guildKey;
}

uint32_t GuildCliGetRank() {
    return GuildCliCtx().rank;
}

const char16_t* GuildCliGetCharacterName() {
    const GuildCliContext& c = GuildCliCtx();
    return c.characterName[0] ? c.characterName : nullptr;
}

bool GuildCliHasSeenStatus() {
    return GuildCliCtx().statusSeen;
}

const char16_t* GuildCliGetMotd() {
    return GuildCliCtx().motd;
}

const char16_t* GuildCliGetMotdAuthor() {
    const GuildCliContext& c = GuildCliCtx();
    // Without a message this returns the empty message buffer, so the result is an empty string
    // and not null.
    return c.motd[0] ? c.motdAuthor : c.motd;
}

uint32_t GuildCliGetHallMap() {
    const Guild* own = GuildCliResolve(0);
    // The stored map is held back, not lost: with 120 stored, progress 39 gives GUILD_NO_MAP and
    // progress 40 gives 120, with no new hall message needed.
    return own && own->progress >= GUILD_PROGRESS_HALL ? GuildCliCtx().hallMap : GUILD_NO_MAP;
}

uint32_t GuildCliGetMaxValue() {
    return GuildCliCtx().maxValue;
}

uint32_t GuildCliGetMarkedGuild() {
    return GuildCliCtx().markedGuildId;
}

const Guild* GuildCliGetGuild(uint32_t guildId) {
    return GuildCliResolve(guildId);
}

const char16_t* GuildCliGetName(uint32_t guildId) {
    const Guild* g = GuildCliResolve(guildId);
    return g ? g->name : nullptr;
}

const char16_t* GuildCliGetTag(uint32_t guildId) {
    const Guild* g = GuildCliResolve(guildId);
    return g ? g->tag : nullptr;
}

uint32_t GuildCliGetProgress(uint32_t guildId) {
    const Guild* g = GuildCliResolve(guildId);
    return g ? g->progress : 0;
}

const GuildCape* GuildCliGetCape(uint32_t guildId) {
    const Guild* g = GuildCliResolve(guildId);
    // Null means either an unknown guild or progress below 20. Otherwise the pointer leads into
    // the record itself.
    return g && g->progress >= GUILD_PROGRESS_CAPE ? &g->cape : nullptr;
}

void GuildCliGetGuildFaction(uint32_t guildId, uint32_t* faction, uint32_t* points) {
    // Both outputs are written in every case, so callers may pass uninitialised variables. An
    // unknown guild gives GUILD_FACTION_NONE and 0 points.
    const Guild* g = GuildCliResolve(guildId);
    *faction = g ? g->faction : GUILD_FACTION_NONE;
    *points = g ? g->factionPoints : 0;
}

uint32_t GuildCliGetGuildStatA(uint32_t guildId) {
    const Guild* g = GuildCliResolve(guildId);
    return g ? g->guildStatA : 0;
}

uint32_t GuildCliGetGuildStatB(uint32_t guildId) {
    const Guild* g = GuildCliResolve(guildId);
    return g ? g->guildStatB : 0;
}

uint32_t GuildCliGetGuildStatC(uint32_t guildId) {
    const Guild* g = GuildCliResolve(guildId);
    return g ? g->guildStatC : 0;
}

uint32_t GuildCliGetGuildStatD(uint32_t guildId) {
    const Guild* g = GuildCliResolve(guildId);
    // 7 is also the initial value in a new record, so an unknown guild reads like one whose value
    // was not yet set.
    return g ? g->guildStatD : 7;
}

bool GuildCliIsAllied(uint32_t guildId) {
    const Guild* g = GuildCliResolve(guildId);
    return g && (g->flags & GUILD_FLAG_ALLIED);
}

bool GuildCliHasFlag2(uint32_t guildId) {
    const Guild* g = GuildCliResolve(guildId);
    return g && (g->flags & GUILD_FLAG_2);
}

const Guild* GuildCliFindByKey(const uint8_t key[GUILD_KEY_BYTES]) {
    // The reference only borrows the caller's 16 bytes for the length of the lookup.
    GuildKeyRef ref;
    ref.key = key;
    return GuildCliCtx().keyIndex.Find(ref);
}

const GuildMapHolder* GuildCliFindMapHolder(uint32_t mapId) {
    const auto& holders = GuildCliCtx().holders;
    // The binary search relies on the order by map id. Among holders 10, 20, 30 and 40, a search
    // for 25 stops at 30, and the comparison of ids below turns that into null.
    auto it = std::lower_bound(holders.begin(), holders.end(), mapId,
                               [](const GuildMapHolder& h, uint32_t id) { return h.mapId < id; });
    return it != holders.end() && it->mapId == mapId ? &*it : nullptr;
}

uint32_t GuildCliGetMapHolderValue() {
    return GuildCliCtx().holderListValue;
}

uint32_t GuildCliGetMapHolderCount(uint32_t side) {
    // The count array has two entries, so the check also keeps any other side from reading past
    // it.
    return side < 2 ? GuildCliCtx().holderCount[side] : 0;
}
