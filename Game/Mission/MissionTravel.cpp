// Travel and the game-server connection: the three kinds of travel request,
// the client shell's posted results (travel 29, connection 30, disconnected
// 31), the connection start, cancelling, and the client's start and end.
#include <cstring>

#include "Base/Rtl/Log.h"
#include "Engine/Event/Event.h"
#include "Game/Mission/MissionCliInt.h"
#include "Game/Mission/MissionProto.h"
#include "Game/Net/Cli/GcApi.h"

namespace {

// These two numbers go out to MissionSys().cancel. The posted codes below are a separate set that
// comes in with results.
constexpr uint32_t TRANSACTION_TRAVEL = 15;
constexpr uint32_t TRANSACTION_CONNECT = 16;
constexpr uint32_t POSTED_TRAVEL = 29;
constexpr uint32_t POSTED_CONNECT = 30;
constexpr uint32_t POSTED_CLOSED = 31;

// Reads four bytes at any offset, aligned or not, hence the memcpy. A word that does not lie
// wholly inside the data reads as 0, so a short record gives zeros for its tail.
uint32_t Word(const uint8_t* data, uint32_t bytes, uint32_t at) {
    uint32_t word = 0;
    if (at + 4 <= bytes)
        memcpy(&word, data + at, 4);
    return word;
}

// Fills all six words whatever the length, since Word gives 0 for those past the end.
void Words(const uint8_t* data, uint32_t bytes, uint32_t at, uint32_t out[6]) {
    for (unsigned i = 0; i < 6; ++i)
        out[i] = Word(data, bytes, at + 4 * i);
}

// Starts each of the three request kinds. It resets the stored request, so a caller fills in its
// fields after this call, and nothing of an earlier kind is left for OnTravelResult or a retry to
// read.
void BeginRequest() {
    MissionCliContext& c = MissionCtx();
    c.gameFlags |= GAME_FLAG_REQUEST_ACTIVE;
    c.request = MissionCliTravelRequest{};
}

// Ends the travel request whatever the result, then takes one of four ways: start the connection,
// travel once more to the fallback, stay silent, or broadcast the result.
void OnTravelResult(const uint8_t* data, uint32_t bytes) {
    MissionCliContext& c = MissionCtx();
    c.gameFlags &= ~(GAME_FLAG_REQUEST_ACTIVE | GAME_FLAG_TRAVEL_CANCELLED);
    // The record's data begins at its fourth word: offsets below are the
    // data's, 12 less than the record's.
    const uint32_t result = Word(data, bytes, 0);
    if (result == MISSION_TRAVEL_OK) {
        MissionCliConnection conn = {};
        conn.serverKey = Word(data, bytes, 4);
        conn.mission = Word(data, bytes, 8);
        // The map id is checked before MissionConnectionStart, so a refused one causes no
        // broadcast and leaves the stored connection as it was.
        if (conn.mission >= MISSION_NONE) {
            LogWrite(LOG_ERROR, "MissionCli: travel result names map id %u, which is not a map; dropped",
                     conn.mission);
            return;
        }
        conn.resumable = MissionCliIsResumableMap(conn.mission);
        // The server block takes 24 bytes from offset 56, which is why 80 are needed. A shorter
        // record leaves the block zeroed.
        if (bytes >= 80)
            memcpy(conn.server, data + 56, MISSION_SERVER_BYTES);
        conn.serverValue = Word(data, bytes, 80);
        // The flag comes from the stored request, where MissionCliRequestPlay set it, because the
        // result does not carry it.
        conn.enterValue = c.request.enterFlag;
        MissionConnectionStart(conn, 1);
        return;
    }
    // The fallback is itself a map travel (kind 3) to map 0. If that too is unavailable, this test
    // fails and the result is broadcast, so the fallback cannot repeat itself endlessly.
    if (result == MISSION_TRAVEL_UNAVAILABLE && (c.request.kind == 2 || c.request.mission != 0)) {
        MissionCliRequestTravel(1, 0, -3, 0, -1);
        return;
    }
    if (result == MISSION_TRAVEL_NONE)
        return;
    MissionMsgResult msg{result, {}, Word(data, bytes, 12)};
    Words(data, bytes, 56, msg.server);
    MissionBroadcast(MISSION_MSG_RESULT, &msg);
}

// Ends the connection attempt, tells the UI, and then either starts a redirect that was held back
// or goes on towards the greeting.
void OnConnectResult(const uint8_t* data, uint32_t bytes) {
    MissionCliContext& c = MissionCtx();
    const uint32_t result = Word(data, bytes, 0);
    // This test stands before any flag is changed, so a dropped result leaves the running session
    // untouched. A failure result is still handled while connected.
    if (result == 0 && (c.playerFlags & PLAYER_FLAG_CONNECTED)) {
        // A second connection while the first was never reported closed.
        LogWrite(LOG_ERROR, "MissionCli: a connection result while connected; dropped");
        return;
    }
    c.gameFlags &= ~(GAME_FLAG_CONNECT_CANCELLED | GAME_FLAG_CONNECTING);
    if (result == 0) {
        c.playerFlags |= PLAYER_FLAG_CONNECTED;
        if (MissionWorld().guildClearMembership)
            MissionWorld().guildClearMembership();
        MissionBuildSkillFiles();
    }
    // In this record the server words begin at offset 12, not at 56 as in a travel result, and
    // there is no extra value, so the last field is 0.
    MissionMsgResult msg{result, {}, 0};
    Words(data, bytes, 12, msg.server);
    MissionBroadcast(MISSION_MSG_RESULT, &msg);
    // A held redirect starts whether this connection succeeded or failed. Its flag is cleared
    // first, and GAME_FLAG_CONNECT_DONE is left alone because another connection is now under way.
    if (c.gameFlags & GAME_FLAG_REDIRECT_PENDING) {
        c.gameFlags &= ~GAME_FLAG_REDIRECT_PENDING;
        MissionConnectionStart(c.pendingRedirect, 1);
    } else {
        c.gameFlags |= GAME_FLAG_CONNECT_DONE;
        MissionReadyStep();
    }
}

// Handles the end of a connection: the reconnect record is settled first, then listeners are told,
// and the modules are reset last.
void OnClosed(const uint8_t* data, uint32_t bytes) {
    MissionCliContext& c = MissionCtx();
    const uint32_t result = Word(data, bytes, 0);
    c.gameFlags |= GAME_FLAG_CONNECT_DONE;
    // The record is kept only for a lost connection with saving switched on. Every other close
    // deletes it. This runs before the reset, after which the current mission reads as none.
    if (result == MISSION_CLOSED_LOST && (c.gameFlags & GAME_FLAG_RECONNECT_SAVE))
        MissionReconnectSave();
    else
        MissionReconnectDelete();
    if (c.gameFlags & GAME_FLAG_RECONNECT_SAVE) {
        c.gameFlags &= ~GAME_FLAG_RECONNECT_SAVE;
        MissionReconnectTimerStop();
    }
    MissionMsgCode msg{result};
    // Listeners are told before the reset, so they still find the modules and the connected flag
    // as they were during the session.
    MissionBroadcast(MISSION_MSG_DISCONNECTED, &msg);
    if (c.playerFlags & PLAYER_FLAG_CONNECTED) {
        MissionResetModules();
        // With the flag gone, a second close broadcasts again but skips the reset.
        MissionCtx().playerFlags &= ~PLAYER_FLAG_CONNECTED;
    }
}

void OnPostedEvent(const EventInfo& info, const void* data) {
    if (info.bytes < sizeof(EventMsgHdr))
        return;
    EventMsgHdr hdr;
    memcpy(&hdr, data, sizeof(hdr));
    // The length passed on is the smaller of what arrived and what the header claims. With 40
    // bytes after the header and a claim of 100, the handler gets 40.
    const uint32_t bytes = info.bytes - uint32_t(sizeof(hdr)) < hdr.bytes ? info.bytes - uint32_t(sizeof(hdr))
                                                                         : hdr.bytes;
    MissionCliOnPosted(hdr.code, static_cast<const uint8_t*>(data) + sizeof(hdr), bytes);
}

}  // namespace

// Hands a posted result to its handler by code. Codes other than the three are ignored, since the
// same event may carry messages for others.
void MissionCliOnPosted(uint32_t code, const void* data, uint32_t bytes) {
    const auto* p = static_cast<const uint8_t*>(data);
    switch (code) {
        case POSTED_TRAVEL:
            OnTravelResult(p, bytes);
            break;
        case POSTED_CONNECT:
            OnConnectResult(p, bytes);
            break;
        case POSTED_CLOSED:
            OnClosed(p, bytes);
            break;
        default:
            break;
    }
}

// All connections start here: travel results and redirects pass fresh as 1, a reconnect passes 0.
// It tells the UI, stores the connection, and then sets the map id before asking the shell to
// connect.
void MissionConnectionStart(const MissionCliConnection& connection, uint32_t fresh) {
    MissionCliContext& c = MissionCtx();
    const MissionCliWorld& w = MissionWorld();
    MissionMsgConnecting msg;
    msg.mission = connection.mission;
    // This is 1 only if a map is loaded, the target is the current mission, that map is an outpost
    // and the connection is resumable. Without a mapIsLoaded callback it is 0.
    msg.sameMap = w.mapIsLoaded && w.mapIsLoaded() && connection.mission == c.mission &&
                          c.map == MISSION_MAP_OUTPOST && connection.resumable
                      ? 1
                      : 0;
    msg.fresh = fresh;
    // During this broadcast the context still holds the previous connection, and
    // GAME_FLAG_CONNECTING is not yet set by this start.
    MissionBroadcast(MISSION_MSG_CONNECTING, &msg);
    c.gameFlags |= GAME_FLAG_CONNECTING;
    c.connection = connection;
    // The guild value is asked for at this moment and overwrites whatever the caller put in the
    // field.
    c.connection.guildValue = w.guildMaxValue ? w.guildMaxValue() : 0;
    MissionSys().setMapId(connection.mission);
    MissionSys().connectGame(c.connection.serverKey, c.connection.mission, c.connection.server,
                             c.connection.serverValue, c.connection.guildValue, c.connection.enterValue);
}

void MissionCliInit() {
    MissionCtx();
    EventAddHandler(EVENT_APP_MSG, OnPostedEvent, 0);
}

void MissionCliShutdown() {
    // The handler goes first, so that no posted result can start something new during the steps
    // below.
    EventRemoveHandler(EVENT_APP_MSG, OnPostedEvent);
    MissionCliContext& c = MissionCtx();
    // The same reset as in OnClosed, but without the disconnected broadcast.
    if (c.playerFlags & PLAYER_FLAG_CONNECTED) {
        MissionResetModules();
        MissionCtx().playerFlags &= ~PLAYER_FLAG_CONNECTED;
    }
    if (c.gameFlags & GAME_FLAG_RECONNECT_SAVE) {
        c.gameFlags &= ~GAME_FLAG_RECONNECT_SAVE;
        MissionReconnectTimerStop();
    }
    // An orderly end deletes the reconnect record, so the next start has nothing to resume.
    MissionReconnectDelete();
}

void MissionCliRequestPlay(const void* entry) {
    BeginRequest();
    MissionCliContext& c = MissionCtx();
    c.request.kind = 1;
    // Only whether entry is null matters; what it points to is neither read nor kept.
    c.request.enterFlag = entry ? 1 : 0;
    MissionSys().requestPlay();
}

void MissionCliRequestTravelKey(uint32_t gameType, const uint8_t key[16]) {
    BeginRequest();
    MissionCliContext& c = MissionCtx();
    c.request.kind = 2;
    c.request.gameType = gameType;
    // The key must have 16 bytes. It is copied into the request so that a retry does not depend on
    // the caller's buffer.
    memcpy(c.request.destinationKey, key, 16);
    MissionSys().requestTravel(gameType, 0, 0, -3, c.characterName, c.characterGuid, key, -1);
}

bool MissionCliRequestTravel(uint32_t gameTypeWord, uint32_t mission, int32_t territory, uint32_t district,
                             int32_t language) {
    // Only the low five bits name the game type, while the whole word is sent on. 0x23 gives 3 and
    // passes; 0x11 gives 17 and is refused. Refusing before BeginRequest keeps the earlier request
    // and its flag.
    if ((gameTypeWord & 0x1f) >= GAME_TYPES) {
        LogWrite(LOG_ERROR, "RedirectMission: %d %08x", int(mission), gameTypeWord);
        return false;
    }
    BeginRequest();
    MissionCliContext& c = MissionCtx();
    c.request.kind = 3;
    c.request.gameType = gameTypeWord;
    c.request.mission = mission;
    c.request.territory = territory;
    c.request.districtNumber = district;
    c.request.language = language;
    static const uint8_t s_noKey[16] = {};
    // The shell takes the district before the territory, the reverse of this function's own
    // parameters.
    MissionSys().requestTravel(gameTypeWord, mission, district, territory, c.characterName, c.characterGuid, s_noKey,
                               language);
    return true;
}

void MissionCliRetryRequest() {
    // This has to be a copy: the calls below pass through BeginRequest, which resets the stored
    // request before the arguments, such as the key, are used.
    const MissionCliTravelRequest r = MissionCtx().request;
    // Its address merely serves as a pointer that is not null, to restore enterFlag as 1.
    static const int s_entry = 0;
    switch (r.kind) {
        case 1:
            MissionCliRequestPlay(r.enterFlag ? &s_entry : nullptr);
            break;
        case 2:
            MissionCliRequestTravelKey(r.gameType, r.destinationKey);
            break;
        case 3:
            MissionCliRequestTravel(r.gameType, r.mission, r.territory, r.districtNumber, r.language);
            break;
        default:
            break;
    }
}

// Takes the connection from the saved record instead of a travel result. Without a record it
// returns 0 and changes nothing.
uint32_t MissionCliReconnect() {
    MissionReconnectRecord record;
    if (!MissionReconnectLoad(&record))
        return 0;
    if (MissionWorld().guildReset)
        MissionWorld().guildReset();
    MissionCliConnection conn = {};
    conn.serverKey = record.serverKey;
    conn.mission = record.mission;
    conn.resumable = record.resumable;
    memcpy(conn.server, record.server, MISSION_SERVER_BYTES);
    conn.serverValue = record.serverValue;
    conn.enterValue = record.enterValue;
    // The 0 tells listeners that this resumes a session and is not a fresh connection.
    MissionConnectionStart(conn, 0);
    return 1;
}

// Cancels travel and connection independently. The cancelled flag keeps a second call from
// cancelling again, and it stays set until the matching result arrives and clears it.
void MissionCliCancel() {
    MissionCliContext& c = MissionCtx();
    if ((c.gameFlags & GAME_FLAG_REQUEST_ACTIVE) && !(c.gameFlags & GAME_FLAG_TRAVEL_CANCELLED)) {
        c.gameFlags |= GAME_FLAG_TRAVEL_CANCELLED;
        MissionSys().cancel(TRANSACTION_TRAVEL);
    }
    if ((c.gameFlags & GAME_FLAG_CONNECTING) && !(c.gameFlags & GAME_FLAG_CONNECT_CANCELLED)) {
        c.gameFlags |= GAME_FLAG_CONNECT_CANCELLED;
        MissionSys().cancel(TRANSACTION_CONNECT);
    }
}

// Cancels a connection under way, though not a travel request, and then ends the game in any case.
uint32_t MissionCliDisconnect() {
    MissionCliContext& c = MissionCtx();
    if ((c.gameFlags & GAME_FLAG_CONNECTING) && !(c.gameFlags & GAME_FLAG_CONNECT_CANCELLED)) {
        c.gameFlags |= GAME_FLAG_CONNECT_CANCELLED;
        MissionSys().cancel(TRANSACTION_CONNECT);
    }
    return MissionSys().endGame();
}

bool MissionCliCreateCharacter(const char16_t name[], const uint8_t data[8]) {
    MissionCliMsgCreate msg{MISSION_CLI_CREATE_CHARACTER, {}, {}};
    // At most 19 characters are copied into a name that starts out zeroed, so the rest stays zero.
    // A null name sends an empty one.
    for (unsigned i = 0; name && i < 19 && name[i]; ++i)
        msg.name[i] = name[i];
    memcpy(msg.data, data, 8);
    return MissionSend(&msg, sizeof(msg));
}
