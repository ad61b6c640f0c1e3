// libFuzzer target for the party and guild clients: the input is a
// sequence of steps, each a message of one of their receive rows (fields
// taken from the input at their wire widths, strings of any length up to
// their field, sometimes without a terminator), a call of the character
// client's entry points, or a request of the windows. After every step the
// derived member list and both its indexes must equal a rebuild from the
// party records, and every request that goes out must have its row's size.
// After each input both contexts are freed, so memory stays bounded by the
// input's length.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Base/Rtl/Prop.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Text/Text.h"
#include "Game/Guild/GuildCli.h"
#include "Game/Guild/GuildProto.h"
#include "Game/Net/Cli/GcGameSend.h"
#include "Game/Party/PartyBattle.h"
#include "Game/Party/PartyCli.h"
#include "Game/Party/PartyProto.h"
#include "Net/Msg/MsgDef.h"

namespace {

struct Input {
    const uint8_t* at;
    const uint8_t* end;
    bool Empty() const { return at == end; }
    uint32_t Byte() { return at < end ? *at++ : 0; }
    uint32_t Int(unsigned bytes) {
        uint32_t v = 0;
        for (unsigned i = 0; i < bytes; ++i)
            v |= Byte() << (8 * i);
        return v;
    }
};

std::vector<const MsgRecvDef*> s_rows;

void Tap(const void* msg, unsigned bytes) {
    uint32_t id;
    memcpy(&id, msg, 4);
    const MsgSendDef* row = PartyProtoSendRow(id);
    if (!row)
        row = GuildProtoSendRow(id);
    if (!row || MsgDefGetBytes(row->def, row->count, MSG_LARGE_FIELD_BYTES) != bytes)
        __builtin_trap();
}

bool Setup() {
    for (uint32_t id = PARTY_PROTO_RECV_FIRST; id < PARTY_PROTO_RECV_FIRST + PARTY_PROTO_RECV_ROWS; ++id)
        s_rows.push_back(PartyProtoRecvRow(id));
    for (uint32_t id = GUILD_PROTO_RECV_FIRST; id < GUILD_PROTO_RECV_FIRST + GUILD_PROTO_RECV_ROWS; ++id)
        s_rows.push_back(GuildProtoRecvRow(id));
    GcGameSetSendTap(Tap);
    FrameRootCreate();
    return true;
}

// The decoded struct of one message of the row, its fields from the input.
void Message(const MsgRecvDef* row, Input& in) {
    std::vector<uint8_t> msg(MsgDefGetBytes(row->def, row->count, MSG_LARGE_FIELD_BYTES), 0);
    memcpy(msg.data(), &row->def[0], 4);
    size_t offset = 4;
    uint32_t count = 0;
    for (unsigned f = 1; f < row->count && offset < msg.size(); ++f) {
        const uint32_t code = row->def[f];
        const unsigned n = MSG_FIELD_COUNT_GET(code);
        const unsigned bytes = MsgFieldMemBytes(row->def, f);
        uint8_t* field = msg.data() + offset;
        switch (MSG_FIELD_TYPE_GET(code)) {
            case MSG_FIELD_INT: {
                const uint32_t v = in.Int(n);
                memcpy(field, &v, 4);
                break;
            }
            case MSG_FIELD_BLOB:
                for (unsigned i = 0; i < n; ++i)
                    field[i] = uint8_t(in.Byte());
                break;
            case MSG_FIELD_STRING: {
                // Up to the whole field: a full field has no terminator.
                const unsigned units = in.Byte() % (n + 1);
                for (unsigned i = 0; i < units; ++i) {
                    const uint16_t unit = uint16_t(1 + in.Byte());
                    memcpy(field + 2 * i, &unit, 2);
                }
                break;
            }
            case MSG_FIELD_COUNT:
            case MSG_FIELD_STRUCT_ARRAY: {
                count = in.Byte();
                memcpy(field, &count, 4);
                break;
            }
            case MSG_FIELD_ARRAY:
                for (unsigned i = 0; i < bytes; ++i)
                    field[i] = uint8_t(in.Byte());
                break;
            default:
                break;
        }
        if (MSG_FIELD_TYPE_GET(code) == MSG_FIELD_STRUCT_ARRAY) {
            // The elements fill the rest of the struct.
            for (size_t i = offset + 4; i < msg.size(); ++i)
                msg[i] = uint8_t(in.Byte());
            break;
        }
        offset += bytes;
    }
    row->dispatch(msg.data(), nullptr);
}

const char16_t s_names[4][8] = {u"Ann", u"Bo", u"Cy Moor", u""};

// An entry point or a request, chosen and given arguments by the input.
void Call(uint32_t which, Input& in) {
    const uint32_t a = in.Int(2), b = in.Int(2), t = in.Int(1);
    const char16_t* name = s_names[t % 4];
    switch (which % 32) {
        case 0: PartyCliSetPlayerAgent(a, b); break;
        case 1: PartyCliAddMinion(a % 8, b); break;
        case 2: PartyCliRemoveMinion(a % 8, b); break;
        case 3: PartyCliAcceptInvite(a); break;
        case 4: PartyCliCancelInvite(a); break;
        case 5: PartyCliDeclineInvite(a); break;
        case 6: PartyCliInviteByName(name); break;
        case 7: PartyCliLeaveParty(); break;
        case 8: PartyCliRequestEntry(); break;
        case 9: PartyCliKickPlayer(a); break;
        case 10: PartyCliSetModeFlag(a & 1); break;
        case 11: PartyCliOpenBattleList(); break;
        case 12: PartyCliCloseBattleList(); break;
        case 13: PartyCliEnterBattle(a % 32, name); break;
        case 14: PartyCliEnterTournamentBattle(a); break;
        case 15: PartyCliEnterMap(a, b, t); break;
        case 16: PartyCliRequestDefaultEntry(); break;
        case 17: PartyCliRequestFormation(); break;
        case 18: PartySearchPost(t, name, a); break;
        case 19: PartySearchSendRequest(a); break;
        case 20: PartySearchSetType(t); break;
        case 21: PartyCliReset(); break;
        case 22: GuildCliAcceptInvitation(a % 16, b); break;
        case 23: GuildCliDeclineInvitation(a % 16, b); break;
        case 24: GuildCliRequestB5(name, t % 4, b); break;
        case 25: GuildCliRequestBC(b); break;
        case 26: GuildCliSetMotd(name, b); break;
        case 27: GuildCliClearGuilds(); break;
        case 28: GuildCliClearMembership(); break;
        case 29: GuildCliReset(); break;
        case 30: {
            uint32_t faction, points;
            GuildCliGetAllianceFaction(&faction, &points);
            uint32_t position = 0;
            while (GuildCliNextMember(&position)) {
            }
            position = 0;
            while (PartyCliNextBattle(&position)) {
            }
            break;
        }
        default: {
            const PartyPlayerEntry* p = PartyCliGetRecentPlayer(t % 4);
            if (p && !PartyCliFindPlayer(0, p->playerId, nullptr))
                __builtin_trap();
            break;
        }
    }
}

// The member list of a party against a rebuild from its records.
void CheckMembers(uint32_t party) {
    std::vector<PartyMemberEntry> want;
    auto add = [&](uint32_t kind, uint32_t id) { want.push_back({uint32_t(want.size()), kind, id}); };
    for (uint32_t i = 0; const PartyPlayerEntry* p = PartyCliGetPlayer(party, i); ++i) {
        add(PARTY_MEMBER_PLAYER, p->playerId);
        for (uint32_t h = 0; const PartyHeroEntry* hero = PartyCliGetHero(party, h); ++h)
            if (hero->ownerPlayerId == p->playerId)
                add(PARTY_MEMBER_AGENT, hero->agentId);
    }
    for (uint32_t i = 0; const PartyHenchmanEntry* h = PartyCliGetHenchman(party, i); ++i)
        add(PARTY_MEMBER_AGENT, h->agentId);
    for (uint32_t i = 0; const uint32_t* m = PartyCliGetMinion(party, i); ++i)
        add(PARTY_MEMBER_AGENT, *m);
    if (PartyCliGetMemberCount(party) != want.size())
        __builtin_trap();
    for (const PartyMemberEntry& w : want) {
        const PartyMemberEntry* got = PartyCliGetMember(party, w.position);
        if (!got || got->kind != w.kind || got->id != w.id)
            __builtin_trap();
        const PartyMemberEntry* found = w.kind == PARTY_MEMBER_PLAYER ? PartyCliFindMemberByPlayer(party, w.id)
                                                                       : PartyCliFindMemberByAgent(party, w.id);
        if (!found || found->kind != w.kind || found->id != w.id)
            __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = Setup();
    (void)ready;
    Input in{data, data + size};
    while (!in.Empty()) {
        const uint32_t step = in.Byte();
        if (step < s_rows.size())
            Message(s_rows[step], in);
        else
            Call(step - uint32_t(s_rows.size()), in);
        for (uint32_t party = 0; party < 8; ++party)
            CheckMembers(party);
        TextRecycleBuffers();
    }
    PartyCliContextDestroy(PropGet(PROP_SLOT_PARTY));
    PropSet(PROP_SLOT_PARTY, 0);
    GuildCliContextDestroy(PropGet(PROP_SLOT_GUILD));
    PropSet(PROP_SLOT_GUILD, 0);
    return 0;
}
