// The steps of the party and guild clients' fuzz targets (see
// PartyFuzzStepsTestUtil.h).
#include "Game/Party/PartyFuzzStepsTestUtil.h"

#include <cstring>

#include "Game/Guild/GuildCli.h"
#include "Game/Guild/GuildProto.h"
#include "Game/Party/PartyBattle.h"
#include "Game/Party/PartyCli.h"
#include "Game/Party/PartyProto.h"
#include "Net/Msg/MsgDef.h"

// The list is built on the first call and kept, so later calls return the same vector and an index
// keeps naming the same row.
const std::vector<const MsgRecvDef*>& PartyFuzzRecvRows() {
    static const std::vector<const MsgRecvDef*> rows = [] {
        std::vector<const MsgRecvDef*> r;
        for (uint32_t id = PARTY_PROTO_RECV_FIRST; id < PARTY_PROTO_RECV_FIRST + PARTY_PROTO_RECV_ROWS; ++id)
            r.push_back(PartyProtoRecvRow(id));
        for (uint32_t id = GUILD_PROTO_RECV_FIRST; id < GUILD_PROTO_RECV_FIRST + GUILD_PROTO_RECV_ROWS; ++id)
            r.push_back(GuildProtoRecvRow(id));
        return r;
    }();
    return rows;
}

// The id is looked up among the party send rows first and among the guild's only when the party
// has none. An id in neither, or a length other than the row's, gives false.
bool PartyFuzzRequestHasRowSize(const void* msg, unsigned bytes) {
    if (bytes < 4)
        return false;
    uint32_t id;
    // The copy makes no demand on the alignment of msg. The length check above keeps it from
    // reading past a message shorter than its id.
    memcpy(&id, msg, 4);
    const MsgSendDef* row = PartyProtoSendRow(id);
    if (!row)
        row = GuildProtoSendRow(id);
    return row && MsgDefGetBytes(row->def, row->count, MSG_LARGE_FIELD_BYTES) == bytes;
}

// Walks the row's field codes and the struct side by side: offset moves by each field's size in
// memory, while the input is consumed at wire width. Once the input runs out the fields read as 0,
// so any input gives a complete struct.
void PartyFuzzMessage(const MsgRecvDef* row, PartyFuzzInput& in, bool smallInts) {
    // The zero fill matters: string units past the chosen length and field types the switch does
    // not handle keep it.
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
                uint32_t v;
                // With smallInts the first byte chooses: 0x80 and above takes n more bytes, below
                // that one more byte gives 0 to 11. The bytes 0x05, 0x1f give 31 % 12 = 7.
                if (!smallInts)
                    v = in.Int(n);
                else if (in.Byte() & 0x80)
                    v = in.Int(n);
                else
                    v = in.Byte() % 12;
                // An integer takes four bytes in the struct whatever its wire width n.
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
                    // Adding 1 gives units of 1 to 256, so no terminator can appear before the
                    // chosen length. For n = 20 the byte 41 gives 41 % 21 = 20 units, a full
                    // field.
                    const uint16_t unit = uint16_t(1 + in.Byte());
                    memcpy(field + 2 * i, &unit, 2);
                }
                break;
            }
            case MSG_FIELD_COUNT:
            case MSG_FIELD_STRUCT_ARRAY: {
                // The count is used as read, 0 to 255, without being held to the field's n.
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
            // This stands outside the switch, so it ends the walk over the fields: the elements
            // have used up the struct.
            break;
        }
        offset += bytes;
    }
    // The buffer dies with this call, so a handler must copy what it wants to keep.
    row->dispatch(msg.data(), nullptr);
}

namespace {

const char16_t s_names[4][8] = {u"Ann", u"Bo", u"Cy Moor", u""};

}  // namespace

// Five bytes are read before the choice, whichever call is made, so each call uses the same amount
// of input.
bool PartyFuzzCall(uint32_t which, PartyFuzzInput& in) {
    const uint32_t a = in.Int(2), b = in.Int(2), t = in.Int(1);
    const char16_t* name = s_names[t % 4];
    // Cases 0 to 30 are listed and the default is call 31. A new case needs a larger
    // PARTY_FUZZ_CALLS, or the remainder never reaches it.
    switch (which % PARTY_FUZZ_CALLS) {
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
        // Walks both lists to their ends for the sake of the walk itself; the results are not
        // used. Position goes back to 0 in between because the two walks share it.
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
            // The one check that can fail the step. An index without a recent player passes.
            if (p && !PartyCliFindPlayer(0, p->playerId, nullptr))
                return false;
            break;
        }
    }
    return true;
}
