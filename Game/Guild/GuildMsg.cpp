// The handlers of the guild rows that keep the membership, the guild
// records, the map holders and the message of the day, and the guild
// requests with their rank gates. A message that needs a guild record the
// client does not have is logged and dropped; the connection carries on.
#include <algorithm>
#include <cstring>

#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Game/Comm/CommCli.h"
#include "Game/Guild/GuildCliInt.h"
#include "Game/Net/Cli/GcGameSend.h"

using GuildClient::Guild;

// Turns decoded guild messages from the server into changes of the shared context returned by
// GuildCliCtx, and local calls into outgoing requests. A handler reads its fields by word index,
// stores them, then broadcasts, so listeners find the new state in place. StoreRecord creates the
// guild records that Existing, RecvJoined and the value handlers depend on, so a record has to
// arrive before a join or a value that names it. Requests pass a local rank or invitation check
// before GuildCliSend; a failed check is answered through the same broadcast as a server refusal.
void GuildCliLeave(bool serverReset);

namespace {

constexpr uint32_t TEXT_MOTD = 532;
constexpr uint32_t CHAT_CHANNEL_NOTICE = 10;
// Text widths in 16-bit units, two to a message word. They have to agree with the T(32), T(6) and
// T(20) fields of the protocol rows, because offsets are computed from them: a 32-unit name moves
// the next field on by 16 words.
constexpr unsigned NAME_UNITS = 32;
constexpr unsigned TAG_UNITS = 6;
constexpr unsigned CHAR_UNITS = 20;

// Word 0 holds the message id, so fields start at index 1. A field narrower than four bytes on the
// wire still fills a whole word here.
uint32_t W(const void* msg, unsigned i) {
    return PartyMsgWord(msg, i);
}

GuildCliContext& C() {
    return GuildCliCtx();
}

// The record a message names, which must exist; null (logged) when it does not.
Guild* Existing(uint32_t guildId, const char* what) {
    // Id 0 resolves to the own guild once one is joined, so the record returned can carry another
    // id than the message did. Callers that need the id take it from the record.
    Guild* g = GuildCliResolve(guildId);
    if (!g)
        GuildCliCtx().drops.Write("GuildCli: %s for guild %u, which the client does not know; dropped", what,
                                  guildId);
    return g;
}

bool IsOwn(const Guild* g) {
    return g->guildId == C().guildId;
}

// A cape fills seven consecutive words, so the field after it is at `at` + 7.
GuildCape ReadCape(const void* msg, unsigned at) {
    return GuildCape{W(msg, at), W(msg, at + 1), W(msg, at + 2), W(msg, at + 3),
                     W(msg, at + 4), W(msg, at + 5), W(msg, at + 6)};
}

// Stores a guild record from 0x11f (complete false) or 0x120; the caller
// fills the values that differ between the two.
Guild* StoreRecord(const void* msg, bool complete) {
    GuildCliContext& c = C();
    const uint32_t id = W(msg, 1);
    const uint8_t* key = GuildMsgKey(msg, 2);
    // Records are indexed directly by guild id. The id is a 16-bit field in both record rows,
    // which bounds the table at 65536 slots.
    if (c.guilds.size() <= id)
        c.guilds.resize(size_t(id) + 1);
    std::unique_ptr<Guild>& slot = c.guilds[id];
    if (!slot) {
        // The case below matters only for the short record 0x11f: it carries no stat A, B or D, so
        // values under a reused id would otherwise pass to the new guild. 0x120 overwrites all of
        // them anyway. With an unchanged key the short record keeps them, and the flags too.
        slot = std::make_unique<Guild>();
    } else if (!complete && memcmp(slot->guildKey, key, GUILD_KEY_BYTES)) {
        // Another guild now has this id: what belonged to the old one goes.
        slot->flags = 0;
        slot->guildStatA = 0;
        slot->guildStatB = 0;
        slot->guildStatD = 7;
    }
    Guild* g = slot.get();
    // Replaces the whole flag set, the allied flag included; RecordFlags then puts back what still
    // applies.
    if (complete)
        g->flags = GUILD_FLAG_COMPLETE;
    // The record has to leave the index while it still holds its old key, since the index finds
    // records by key. It is added again once the new key is in place.
    if (g->hashLink.IsLinked())
        c.keyIndex.Remove(g);
    memcpy(g->guildKey, key, GUILD_KEY_BYTES);
    g->guildId = id;
    PartyMsgReadText(msg, 6, NAME_UNITS, g->name, GUILD_NAME_CHARS);
    // Word layout shared by both records: key at 2 to 5, name at 6 to 21, tag at 22 to 24,
    // progress at 25. From word 26 on the two differ.
    PartyMsgReadText(msg, 6 + NAME_UNITS / 2, TAG_UNITS, g->tag, GUILD_TAG_CHARS);
    g->progress = W(msg, 25);
    c.keyIndex.Add(g);
    return g;
}

// Only sets flags, so a mark kept from an earlier short record with the same key also makes this
// the marked guild. Must run after StoreRecord, because the alliance lists are matched by the key
// stored in the record.
void RecordFlags(Guild* g, uint32_t flags) {
    if (flags & 1)
        g->flags |= GUILD_FLAG_2;
    if (flags & 2)
        g->flags |= GUILD_FLAG_MARKED;
    if (g->flags & GUILD_FLAG_MARKED)
        C().markedGuildId = g->guildId;
    GuildAllianceRecordStored(g);
}

// 0x11f {guild, key, name, tag, progress, cape, faction, points, flags}
void RecvRecord(const void* msg) {
    Guild* g = StoreRecord(msg, false);
    g->cape = ReadCape(msg, 26);
    g->faction = W(msg, 33);
    g->factionPoints = W(msg, 34);
    // The short record has no stat C, so it is zeroed here even when the guild is the same as
    // before.
    g->guildStatC = 0;
    RecordFlags(g, W(msg, 35));
    const GuildMsgValue payload{g->guildId};
    GuildCliBroadcast(GUILD_MSG_RECORD, &payload);
}

// 0x120 {guild, key, name, tag, progress, stat D, cape, faction, points,
// stat C, stat B, stat A, flags}
void RecvRecordComplete(const void* msg) {
    Guild* g = StoreRecord(msg, true);
    g->guildStatD = W(msg, 26);
    g->cape = ReadCape(msg, 27);
    g->faction = W(msg, 34);
    g->factionPoints = W(msg, 35);
    g->guildStatC = W(msg, 36);
    g->guildStatB = W(msg, 37);
    g->guildStatA = W(msg, 38);
    RecordFlags(g, W(msg, 39));
    const GuildMsgValue payload{g->guildId};
    GuildCliBroadcast(GUILD_MSG_RECORD_COMPLETE, &payload);
}

// 0x117 {guild, key, rank}
void RecvJoined(const void* msg) {
    GuildCliContext& c = C();
    const uint32_t id = W(msg, 1);
    // Looks in the table directly instead of through Existing, because there an id of 0 would
    // stand for the own guild, which is what this message is about to set.
    Guild* g = id < c.guilds.size() ? c.guilds[id].get() : nullptr;
    if (!id || !g) {
        GuildCliCtx().drops.Write("GuildCli: joined guild %u, which the client does not know; dropped", id);
        return;
    }
    c.guildId = id;
    memcpy(c.guildKey, GuildMsgKey(msg, 2), GUILD_KEY_BYTES);
    c.rank = W(msg, 6);
    // Joining drops the invitations of kind 2 without a broadcast for each.
    GuildInvitationsDropKind(2, false);
    GuildCliCopyCharacterName();
    // Makes the guild the leading entry of its own alliance before the broadcast, so listeners
    // that ask for the alliance leader get an answer.
    GuildAllianceSetOwn(id, c.guildKey);
    const GuildMsgJoined payload{g->name, g->tag, g->cape};
    GuildCliBroadcast(GUILD_MSG_JOINED, &payload);
}

void RecvLeft(const void*) {
    GuildCliLeave(false);
}

void RecvServerReset(const void*) {
    GuildCliLeave(true);
}

// 0x119 {map, value1, side, value3, name, tag, cape}
void RecvMapHolder(const void* msg) {
    GuildCliContext& c = C();
    // The list arrives as one message per map, closed by 0x11a. The first row after a closed list
    // starts a new one, so the old list stays readable until then.
    if (c.holdersComplete) {
        c.holders.clear();
        c.holderCount[0] = c.holderCount[1] = 0;
        c.holdersComplete = false;
    }
    if (c.holders.size() >= GUILD_MAP_HOLDERS_MAX) {
        GuildCliCtx().drops.Write("GuildCli: more than %u map holders; map %u is dropped",
                                  GUILD_MAP_HOLDERS_MAX, W(msg, 1));
        return;
    }
    GuildMapHolder h{};
    h.mapId = W(msg, 1);
    h.holderValue1 = W(msg, 2);
    h.side = W(msg, 3);
    h.holderValue3 = W(msg, 4);
    PartyMsgReadText(msg, 5, NAME_UNITS, h.name, GUILD_NAME_CHARS);
    PartyMsgReadText(msg, 5 + NAME_UNITS / 2, TAG_UNITS, h.tag, GUILD_TAG_CHARS);
    // The cape starts at word 5 + 16 + 3 = 24.
    h.cape = ReadCape(msg, 5 + NAME_UNITS / 2 + TAG_UNITS / 2);
    c.holders.push_back(h);
    // A side other than 0 and 1 is kept but counted on neither side.
    if (h.side < 2)
        ++c.holderCount[h.side];
}

// 0x11a {value2, value}
void RecvMapHoldersDone(const void* msg) {
    GuildCliContext& c = C();
    c.holderListValue2 = W(msg, 1);
    c.holderListValue = W(msg, 2);
    c.holdersComplete = true;
    // Rows may come in any order; sorting by map id here gives readers a fixed order. Listeners
    // hear of the list once, now that it is complete, and not for each row.
    std::sort(c.holders.begin(), c.holders.end(),
              [](const GuildMapHolder& a, const GuildMapHolder& b) { return a.mapId < b.mapId; });
    GuildCliBroadcast(GUILD_MSG_HOLDERS, nullptr);
}

void RecvStatus(const void*) {
    GuildCliContext& c = C();
    // The optional hook runs for the first status message only, as long as statusSeen stays set;
    // the broadcast follows each one.
    if (!c.statusSeen && GuildCliGetWorld().queryAuthState)
        GuildCliGetWorld().queryAuthState();
    c.statusSeen = true;
    GuildCliBroadcast(GUILD_MSG_STATUS, nullptr);
}

// The rank kept here is what the request gates below compare against.
void RecvRank(const void* msg) {
    C().rank = W(msg, 1);
    const GuildMsgValue payload{C().rank};
    GuildCliBroadcast(GUILD_MSG_RANK, &payload);
}

// A value of an existing guild, broadcast only for the own guild.
void OwnValue(const void* msg, uint32_t Guild::*field, uint32_t broadcast, const char* what) {
    Guild* g = Existing(W(msg, 1), what);
    if (!g)
        return;
    // Stored for whichever guild is named, so getters can read it later; the broadcast carries no
    // guild id, which is why it is limited to the own guild.
    g->*field = W(msg, 2);
    if (IsOwn(g)) {
        const GuildMsgValue payload{W(msg, 2)};
        GuildCliBroadcast(broadcast, &payload);
    }
}

void RecvStatC(const void* msg) { OwnValue(msg, &Guild::guildStatC, GUILD_MSG_STAT_C, "value C"); }
void RecvStatA(const void* msg) { OwnValue(msg, &Guild::guildStatA, GUILD_MSG_STAT_A, "value A"); }
void RecvStatB(const void* msg) { OwnValue(msg, &Guild::guildStatB, GUILD_MSG_STAT_B, "value B"); }

void RecvFaction(const void* msg) {
    Guild* g = Existing(W(msg, 1), "faction");
    if (!g)
        return;
    g->faction = W(msg, 2);
    g->factionPoints = W(msg, 3);
    if (IsOwn(g)) {
        const GuildMsgFaction payload{g->faction, g->factionPoints};
        GuildCliBroadcast(GUILD_MSG_FACTION, &payload);
    }
}

void RecvProgress(const void* msg) {
    Guild* g = Existing(W(msg, 1), "progress");
    if (!g)
        return;
    g->progress = W(msg, 2);
    // Unlike the other values this is broadcast for each known guild, with the id from the record,
    // so a message naming guild 0 is reported under the real id.
    const GuildMsgProgress payload{g->guildId, g->progress};
    GuildCliBroadcast(GUILD_MSG_PROGRESS, &payload);
}

void RecvHall(const void* msg) {
    C().hallMap = W(msg, 1);
    const GuildMsgValue payload{C().hallMap};
    GuildCliBroadcast(GUILD_MSG_HALL, &payload);
}

// 0x12e {message, author}
void RecvMotd(const void* msg) {
    GuildCliContext& c = C();
    PartyMsgReadText(msg, 1, GUILD_MOTD_CHARS, c.motd, GUILD_MOTD_CHARS);
    // The message takes 256 units, or 128 words, which puts the author at word 129.
    PartyMsgReadText(msg, 1 + GUILD_MOTD_CHARS / 2, CHAR_UNITS, c.motdAuthor, GUILD_MEMBER_NAME_CHARS);
    if (c.motd[0]) {
        // Literal parameters end at units below the first character.
        char16_t author[GUILD_MEMBER_NAME_CHARS];
        char16_t message[GUILD_MOTD_CHARS];
        // Cleaning edits the text in place, so it works on copies; the stored message and author
        // stay as received.
        StrCopy(author, c.motdAuthor, GUILD_MEMBER_NAME_CHARS);
        StrCopy(message, c.motd, GUILD_MOTD_CHARS);
        TextCleanLiteral(author);
        TextCleanLiteral(message);
        CommCliShowMessage(CHAT_CHANNEL_NOTICE,
                           TextEncode(TEXT_MOTD, {TextParam::Str(TEXT_PARAM_LITERAL1, author),
                                                  TextParam::Str(TEXT_PARAM_LITERAL1 + 1, message)}));
    }
    // An empty message is reported with an empty author, even when the server sent one: "" from
    // "Ann" gives two empty strings.
    const GuildMsgMotd payload{c.motd, c.motd[0] ? c.motdAuthor : c.motd};
    GuildCliBroadcast(GUILD_MSG_MOTD, &payload);
}

void RecvFailed(const void* msg) {
    const GuildMsgFailed payload{W(msg, 1), W(msg, 2)};
    GuildCliBroadcast(GUILD_MSG_REQUEST_FAILED, &payload);
}

void RecvMaxValue(const void* msg) {
    uint32_t& max = C().maxValue;
    const uint32_t value = W(msg, 1);
    // The value only grows until a 0 resets it: 5, 3, 8, 0 leaves 5, 5, 8, 0.
    max = value ? std::max(max, value) : 0;
}

void RecvData(const void*) {
    GuildCliBroadcast(GUILD_MSG_DATA, nullptr);
}

// Nineteen of the 31 receive rows; GuildRosterHandlers supplies the other twelve. An id belongs in
// one of the two lists.
const GuildRecvBinding s_handlers[] = {
    {0x117, RecvJoined},     {0x118, RecvLeft},          {0x119, RecvMapHolder},      {0x11a, RecvMapHoldersDone},
    {0x11b, RecvStatus},     {0x11c, RecvRank},          {0x11d, RecvStatC},          {0x11f, RecvRecord},
    {0x120, RecvRecordComplete}, {0x121, RecvFaction},   {0x124, RecvStatA},          {0x125, RecvProgress},
    {0x12d, RecvHall},       {0x12e, RecvMotd},          {0x12f, RecvStatB},          {0x130, RecvServerReset},
    {0x131, RecvFailed},     {0x132, RecvMaxValue},      {0x133, RecvData},
};

// Requests ----------------------------------------------------------------------

bool Refuse(uint32_t transaction, uint32_t reason) {
    const GuildMsgFailed payload{transaction, reason};
    GuildCliBroadcast(GUILD_MSG_REQUEST_FAILED, &payload);
    return false;
}

// Sends when the local rank is at least `rank`; else refuses with 25.
bool SendRanked(uint32_t rank, uint32_t transaction, const GcGameMsg& msg) {
    if (C().rank < rank)
        return Refuse(transaction, GUILD_REFUSED_RANK);
    // A false from the send itself brings no refusal broadcast, so false alone does not tell the
    // caller that one was heard.
    return GuildCliSend(msg.Data(), msg.Bytes());
}

// Accepting and declining differ only in the message id; the invitation is named to the server by
// guild key and kind, not by the local slot. It stays stored here, and 0x123 is one way it goes.
bool SendInvitationAnswer(uint32_t id, uint32_t slot, uint32_t transaction) {
    const GuildInvitation* inv = GuildCliGetInvitation(slot);
    if (!inv)
        return Refuse(transaction, GUILD_REFUSED_NO_INVITATION);
    const GcGameMsg msg = GcGameMsg(id).U(transaction).Blob(inv->guildKey, GUILD_KEY_BYTES).U(inv->kind);
    return GuildCliSend(msg.Data(), msg.Bytes());
}

}  // namespace

const GuildRecvBinding* GuildMsgHandlers(unsigned* count) {
    *count = sizeof(s_handlers) / sizeof(s_handlers[0]);
    return s_handlers;
}

bool GuildCliRequestB3(const char16_t name[], uint32_t transaction) {
    return SendRanked(5, transaction, GcGameMsg(0xb3).U(transaction).S(name, CHAR_UNITS));
}

bool GuildCliRequestB4(const char16_t name[], uint32_t transaction) {
    // Asks for exactly rank 5. A rank of 6 would pass the "at least" test of SendRanked, as it
    // does for 0xb3, but is refused here.
    if (C().rank != 5)
        return Refuse(transaction, GUILD_REFUSED_RANK);
    return SendRanked(5, transaction, GcGameMsg(0xb4).U(transaction).S(name, CHAR_UNITS));
}

bool GuildCliRequestB5(const char16_t guildName[], uint32_t kind, uint32_t transaction) {
    // Kinds 1 and 2 are open to rank 4; another kind, 0 for example, needs rank 5.
    const uint32_t rank = kind == 1 || kind == 2 ? 4 : 5;
    return SendRanked(rank, transaction, GcGameMsg(0xb5).U(transaction).S(guildName, NAME_UNITS).U(kind));
}

bool GuildCliAcceptInvitation(uint32_t slot, uint32_t transaction) {
    return SendInvitationAnswer(0xb6, slot, transaction);
}

bool GuildCliDeclineInvitation(uint32_t slot, uint32_t transaction) {
    return SendInvitationAnswer(0xb7, slot, transaction);
}

bool GuildCliRequestB8(const char16_t name[], uint32_t transaction) {
    return SendRanked(4, transaction, GcGameMsg(0xb8).U(transaction).S(name, CHAR_UNITS));
}

bool GuildCliRequestB9(uint32_t value, uint32_t transaction) {
    return SendRanked(5, transaction, GcGameMsg(0xb9).U(transaction).U(value));
}

bool GuildCliRequestBA(const char16_t name[], uint32_t transaction) {
    return SendRanked(4, transaction, GcGameMsg(0xba).U(transaction).S(name, CHAR_UNITS));
}

bool GuildCliRequestBB(uint32_t transaction) {
    // A minimum of 0 lets each rank through, so the server decides.
    return SendRanked(0, transaction, GcGameMsg(0xbb).U(transaction));
}

bool GuildCliRequestBC(uint32_t transaction) {
    // Returns false without a refusal broadcast when the own guild leads its alliance, which
    // includes a guild that stands alone. With no guild and no alliance both ids are 0, so nothing
    // is sent then either.
    if (C().guildId == GuildCliGetAllianceLeader())
        return false;
    return SendRanked(0, transaction, GcGameMsg(0xbc).U(transaction));
}

bool GuildCliRequestBD(const char16_t name[], uint32_t transaction) {
    return SendRanked(4, transaction, GcGameMsg(0xbd).U(transaction).S(name, CHAR_UNITS));
}

bool GuildCliSetMotd(const char16_t message[], uint32_t transaction) {
    return SendRanked(4, transaction, GcGameMsg(0xbe).U(transaction).S(message, GUILD_MOTD_CHARS));
}

bool GuildCliRequestBF(uint32_t kind, const char16_t guildName[], uint32_t transaction) {
    // The kind goes before the name here, the reverse of 0xb5, as the row for 0xbf lays it out.
    return SendRanked(4, transaction, GcGameMsg(0xbf).U(transaction).U(kind).S(guildName, NAME_UNITS));
}
