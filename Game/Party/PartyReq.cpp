// The party requests the windows make, with the checks the client makes
// before sending, and the party error texts.
#include <algorithm>

#include "Base/Rtl/Log.h"
#include "Game/Comm/CommCli.h"
#include "Game/Const/ConstMission.h"
#include "Game/Const/ConstText.h"
#include "Game/Net/Cli/GcGameSend.h"
#include "Game/Party/PartyCliInt.h"

using PartyClient::Party;

namespace {

// Turns calls from the windows into send rows, after the checks that can be made locally. Most
// requests first need an own party, many also the leader flag, and answers to invitations need the
// party in the matching list; the travel requests check nothing. A request that passes is built as
// a GcGameMsg and leaves through PartyCliSend. Result codes become texts by a table, and
// PartyCliShowError puts such a text in chat before it broadcasts the code.
constexpr uint32_t NO_TEXT = CONST_TEXT_STRINGS;
constexpr uint32_t TEXT_GENERIC = 2599;
constexpr uint32_t CHAT_CHANNEL_NOTICE = 10;
// Equals the T(20) of send row 0xa1, terminator included.
constexpr unsigned NAME_UNITS = 20;

// Text ids of the result codes 0..88.
const uint32_t s_errorText[PARTY_ERROR_CODES] = {
    59896, 63117, NO_TEXT, 2582,  2583,  2584,  NO_TEXT, 62668, 55090, 55091, 2585,  2587,  2588,  2589,  62670,
    2590,  2591,  59836,   59837, 61676, 59897, 64065,   64066, 64067, 61677, 59898, 59838, 59899, 61678, 59900,
    64903, 68607, 80958,   2592,  NO_TEXT, 2593, 2594,   2595,  2596,  2597,  2598,  NO_TEXT, NO_TEXT, 2599, 2600,
    75274, 77637, 2601,    2602,  2603,  2604,  2605,    2606,  2607,  2608,  2609,  2610,  2611,  2612,  2613,
    2614,  2615,  57807,   57808, 2616,  51802, 2617,    51803, 2618,  57809, 2619,  82876, 83575, 83576, 85987,
    88098, 88099, 89153,   89154, 89155, 89156, 33746,   2620,  2621,  2622,  2623,  2624,  2625,  51804,
};
// The array takes its size from PARTY_ERROR_CODES, so this pins that constant to 89.
static_assert(sizeof(s_errorText) / sizeof(s_errorText[0]) == 89);

PartyCliContext& C() {
    return PartyCliCtx();
}

// The own party, which the request needs; a window asking without one is
// refused with a log line.
Party* Own(const char* what) {
    Party* own = C().partyClient;
    if (!own)
        LogWrite(LOG_ERROR, "PartyCli: %s without an own party; not sent", what);
    return own;
}

// Refuses without a log line, unlike Own and InList; callers ask it after Own.
bool Leader() {
    return C().flags & PARTY_FLAG_LEADER;
}

bool InList(const std::vector<Party*>& list, uint32_t partyId, const char* what) {
    for (const Party* p : list)
        if (p->partyId == partyId)
            return true;
    LogWrite(LOG_ERROR, "PartyCli: %s for party %u, which has no such invitation; not sent", what, partyId);
    return false;
}

bool Send(const GcGameMsg& msg) {
    return PartyCliSend(msg.Data(), msg.Bytes());
}

// For any row with a single integer: besides party ids it carries agent ids, player ids, flags and
// options.
bool SendParty(uint32_t id, uint32_t value) {
    return Send(GcGameMsg(id).U(value));
}

}  // namespace

TextCodedString PartyCliGetErrorText(uint32_t code) {
    // The first code past the table is 89. It is logged, while a known code without a text, such
    // as 2, gets the same generic text quietly.
    if (code >= PARTY_ERROR_CODES) {
        LogWrite(LOG_ERROR, "PartyCli: result code %u has no text; the generic text is shown", code);
        return TextEncodeId(TEXT_GENERIC);
    }
    const uint32_t textId = s_errorText[code];
    if (textId == NO_TEXT)
        return TextEncodeId(TEXT_GENERIC);
    const ConstMissionData* map = nullptr;
    if (code == 47 || code == 48 || code == 69) {
        const uint32_t mapId = PartyCliWorldMapId();
        // An id outside the mission table leaves map null, and the numbers in the texts below
        // become 0.
        map = mapId < MISSIONS ? ConstMissionGetClientData(mapId) : nullptr;
    }
    switch (code) {
        case 47:
        case 48:
            return TextEncode(textId, {TextParam::Num(1, map ? map->levelMin : 0),
                                       TextParam::Num(2, map ? map->levelMax : 0)});
        case 69:
            return TextEncode(textId, {TextParam::Num(1, map ? map->partyMax - map->field8 : 0)});
        case 71:
            // The parameter is itself a coded text, nested in the outer one.
            return TextEncode(textId, {TextParam::Coded(TEXT_PARAM_CODED1, TextEncodeId(82779))});
        default:
            return TextEncodeId(textId);
    }
}

void PartyCliShowError(uint32_t code, uint32_t msgId) {
    const TextCodedString text = PartyCliGetErrorText(code);
    if (text)
        CommCliShowMessage(CHAT_CHANNEL_NOTICE, text);
    // The payload lives on the stack for the length of the broadcast, so a listener has to copy
    // what it wants to keep.
    const PartyMsgError payload{code, text};
    PartyCliBroadcast(msgId, &payload);
}

bool PartyCliSetModeFlag(bool on) {
    if (!Own("mode flag"))
        return false;
    // The local flag changes before the message goes out, without waiting for an answer.
    C().flags = on ? C().flags | PARTY_FLAG_MODE : C().flags & ~PARTY_FLAG_MODE;
    return SendParty(0x9b, on ? 1 : 0);
}

bool PartyCliAcceptInvite(uint32_t partyId) {
    // The order matters for the log: a missing own party is reported first, a missing leader flag
    // ends the check silently, and only a leader gets the line about the invitation.
    if (!Own("accepting an invitation") || !Leader() || !InList(C().invitesIn, partyId, "acceptance"))
        return false;
    // The invitation stays in the list after sending, so accepting and then declining the same
    // party would both go out.
    return SendParty(0x9c, partyId);
}

bool PartyCliCancelInvite(uint32_t partyId) {
    if (!Own("withdrawing an invitation") || !Leader() || !InList(C().invitesOut, partyId, "withdrawal"))
        return false;
    return SendParty(0x9d, partyId);
}

bool PartyCliDeclineInvite(uint32_t partyId) {
    if (!Own("declining an invitation") || !Leader() || !InList(C().invitesIn, partyId, "refusal"))
        return false;
    return SendParty(0x9e, partyId);
}

bool PartyCliInviteAgent(uint32_t agentId) {
    if (!Own("invitation") || !Leader())
        return false;
    return SendParty(0x9f, agentId);
}

bool PartyCliInvitePlayer(uint32_t playerId) {
    if (!Own("invitation") || !Leader())
        return false;
    return SendParty(0xa0, playerId);
}

bool PartyCliInviteByName(const char16_t name[]) {
    if (!Own("invitation") || !Leader())
        return false;
    return Send(GcGameMsg(0xa1).S(name, NAME_UNITS));
}

bool PartyCliLeaveParty() {
    const Party* own = Own("leaving");
    // Heroes and henchmen count as members: one player with one hero makes 2 and may leave, a
    // player alone may not.
    if (!own || own->players.size() + own->heroes.size() + own->henchmen.size() < 2)
        return false;
    return Send(GcGameMsg(0xa2));
}

bool PartyCliRequestEntry() {
    // Tested before the own party, so a repeated request is answered with an error in chat and a
    // broadcast rather than a log line.
    if (C().flags & (PARTY_FLAG_ENTRY_PENDING | PARTY_FLAG_FORMATION_PENDING)) {
        PartyCliShowError(PARTY_ERROR_STATE, PARTY_MSG_ERROR);
        return false;
    }
    if (!Own("entry request"))
        return false;
    const bool sent = Send(GcGameMsg(0xa3));
    // From here on a further call is refused by the check above for as long as the flag is set.
    C().flags |= PARTY_FLAG_ENTRY_PENDING;
    return sent;
}

bool PartyCliKickHenchman(uint32_t agentId) {
    if (!Own("dismissal") || !Leader())
        return false;
    return SendParty(0xa8, agentId);
}

bool PartyCliKickPlayer(uint32_t playerId) {
    if (!Own("dismissal") || !Leader())
        return false;
    return SendParty(0xa9, playerId);
}

bool PartyCliSetPlayerFlag1(bool on) {
    if (!Own("player flag"))
        return false;
    // Only sends; unlike the mode flag, nothing local is changed here.
    return SendParty(0xaf, on ? 1 : 0);
}

bool PartyCliTravelByKey(const uint8_t key[16], uint32_t option) {
    // The key must point to 16 readable bytes, the size of the blob in row 0xb0.
    return Send(GcGameMsg(0xb0).Blob(key, 16).U(option));
}

bool PartyCliTravelToMap(uint32_t mapId, uint32_t territory, uint32_t district, uint32_t language,
                         uint32_t option) {
    // The order is that of row 0xb1, where map and district are 16-bit fields and the other three
    // 8-bit.
    return Send(GcGameMsg(0xb1).U(mapId).U(territory).U(district).U(language).U(option));
}

bool PartyCliTravelSimple(uint32_t option) {
    return SendParty(0xb2, option);
}
