// The game-server connection. Everything runs on the game thread: the
// procedure inside the socket-event handler, the disconnect from the network
// client and the UI, the close timer from the event system.
#include "Game/Net/Cli/GcGameCmd.h"

#include <cstring>

#include "Base/Os/OsSysInfo.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Guid.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Program.h"
#include "Base/Rtl/Str.h"
#include "Engine/Event/Event.h"
#include "Game/Net/Cli/GcApiInt.h"
#include "Game/Net/Cli/GcAuthDefs.h"
#include "Game/Net/Cli/GcConn.h"
#include "Game/Net/Cli/GcGameDefs.h"
#include "Game/Net/Cli/GcSrv.h"
#include "Net/Msg/MsgConn.h"
#include "Net/Msg/MsgKey.h"
#include "Net/Msg/MsgSocket.h"

MsgQueue* GcApiQueue();

namespace {

// The state of the one game connection. It has no lock because everything here runs on the game
// thread. Forget clears the per-connection part; status, runId, values, address and facts outlive
// a connection.
struct GameState {
    MsgConn* conn = nullptr;
    MsgSocketTransport* transport = nullptr;
    // Why the connection ended, 0 while there is no reason. The first reason stays until the next
    // connect or init.
    int32_t status = 0;
    // Kept from the connect request until the connect fails or the connection is deleted; a new
    // connect asserts that it is 0.
    uint32_t transId = 0;
    uint32_t connId = 0;
    // Set once the handshake has succeeded and kept through a disconnect, unlike inGame, so that
    // the close is still reported to the client after the player has left.
    bool closeNotice = false;
    bool inGame = false;
    // True while a close timer is pending, so that it is added once and removed only when it
    // exists.
    bool closeTimer = false;
    uint8_t runId[16] = {};
    bool runIdSet = false;
    // Newest first; the first zero marks the end of the filled part.
    uint32_t values[GC_GAME_VALUE_HISTORY] = {};
    ExeAddr address{};  // the server connected to last
    GcGameFacts facts;
    char16_t userAgent[128] = {};
    char16_t osLabel[16] = {};
};
GameState s_game;

// Later reasons do not replace the first. After GcGameCmdDisconnect(0) has set
// GC_GAME_STATUS_LEFT, the socket's close event leaves it in place.
void SetStatus(int32_t status) {
    if (s_game.status == 0)
        s_game.status = status;
}

void CloseTimer(const EventInfo&, const EventTimerData&) {
    // The timer has fired, so the flag is dropped and a later Forget does not try to remove it.
    s_game.closeTimer = false;
    GcConnCloseKind(GC_PROTOCOL_GAME);
}

// Needs an open, encrypted connection and a runId that is already filled in, since both messages
// carry it. They are queued one after the other and flushed together.
void SendClientInfo() {
    OsSystemInfo sys{};
    OsGetSystemInfo(&sys);
    GameCliSystemInfo info{};
    info.id = GAME_CLI_SYSTEM_INFO;
    memcpy(info.runId, s_game.runId, 16);
    info.osMajor = sys.osMajor;
    info.osMinor = sys.osMinor;
    info.osBuild = sys.osBuild;
    memcpy(info.cpuVendor, sys.processorVendor, sizeof(info.cpuVendor));
    info.cpuSignature = sys.processorSignature;
    info.cpuCount = sys.processorCount;
    info.memoryMb = sys.physicalMb;
    info.graphicsVersion = sys.directXLevel;
    info.adapter[0] = sys.adapterId1;
    info.adapter[1] = sys.adapterId2;
    info.adapter[2] = sys.videoMb;
    // Stops at 63 characters, at the end of the source or at its zero, whichever comes first; the
    // rest stays zero from the initializer. The uint8_t cast keeps a byte such as 0xE9 at 0x00E9
    // where char is signed, instead of 0xFFE9.
    for (unsigned i = 0; i < 63 && i < sizeof(sys.adapterDescription) && sys.adapterDescription[i]; ++i)
        info.adapterText[i] = char16_t(uint8_t(sys.adapterDescription[i]));
    for (unsigned i = 0; i < 19 && i < sizeof(sys.adapterText) && sys.adapterText[i]; ++i)
        info.adapterText2[i] = char16_t(uint8_t(sys.adapterText[i]));
    MsgConnSend(s_game.conn, sizeof(info), &info);

    GameCliClientInfo client{};
    client.id = GAME_CLI_CLIENT_INFO;
    memcpy(client.runId, s_game.runId, 16);
    client.handheld = s_game.facts.handheld ? 1 : 0;
    // More than four gamepads are reported as 4.
    client.gamepads = s_game.facts.gamepads > 4 ? 4 : s_game.facts.gamepads;
    client.memoryMb = sys.physicalMb;
    client.cpuCount = sys.processorCount;
    StrCopy(client.osLabel, s_game.osLabel, 16);
    StrCopy(client.userAgent, s_game.userAgent, 128);
    MsgConnSend(s_game.conn, sizeof(client), &client);
    MsgConnFlush(s_game.conn);
}

// Runs when the key exchange ends, with 0 for success. The waiting transaction is finished with
// the code either way. The result is 0 when the exchange failed or no transaction in the sent
// state is left to take the connection.
int OnEncrypted(void*, uint32_t code) {
    GcTrans* t = GcTransFind(s_game.transId);
    if (t && t->m_state == GC_STATE_SENT)
        t->Finish(int32_t(code));
    else
        t = nullptr;
    if (!t || code)
        return 0;
    MsgConnSetNagle(s_game.conn, false);
    MsgConnSetQueue(s_game.conn, GcApiQueue());
    s_game.closeNotice = true;
    s_game.inGame = true;
    // The first encrypted connection of a run creates the id and sends the client information;
    // later connections keep the id and skip both.
    if (!s_game.runIdSet) {
        Guid guid{};
        OsCreateGuid(&guid);
        memcpy(s_game.runId, &guid, 16);
        s_game.runIdSet = true;
        SendClientInfo();
    }
    return 1;
}

// Safe to repeat, as each part is checked or simply reset. The message connection was opened on
// the transport, so it is closed before the transport is deleted. The status is left for callers
// who ask afterwards.
void Forget() {
    if (s_game.conn)
        MsgConnClose(s_game.conn);
    s_game.conn = nullptr;
    delete s_game.transport;
    s_game.transport = nullptr;
    s_game.connId = 0;
    s_game.transId = 0;
    s_game.closeNotice = false;
    s_game.inGame = false;
    if (s_game.closeTimer) {
        // The timer is removed only while there is a context to remove it from; the flag is
        // cleared in both cases.
        if (GcApiContext())
            EventRemoveTimer(CloseTimer, 0);
        s_game.closeTimer = false;
    }
}

}  // namespace

void GcGameCmdInit(const GcGameFacts& facts) {
    s_game.facts = facts;
    StrCopy(s_game.osLabel, facts.osLabel ? facts.osLabel : u"Windows", 16);
    // Without a given user agent one is built from the program: short name "Name" and build 123
    // give "Name/123.0 (Win32)".
    if (facts.userAgent)
        StrCopy(s_game.userAgent, facts.userAgent, 128);
    else
        StrPrintf(s_game.userAgent, 128, u"%s/%u.0 (Win32)", ProgramGetShortName(), ProgramGetBuild());
    s_game.status = 0;
    GcGameCmdClearValues();
    GcSrvSetGameProc(GcGameCmdProc);
}

void GcGameCmdShutdown() {
    Forget();
    GcSrvSetGameProc(nullptr);
}

void GcGameCmdConnect(uint32_t transId, const ExeAddr* address, uint32_t bytes, const void* connectData) {
    // One connection at a time: the previous one must have failed or been deleted first, a close
    // alone is not enough.
    ASSERTMSG(!s_game.transId, "!s_transId");
    s_game.transId = transId;
    // Must be back at 0 before the socket connects, because the connected event is declined while
    // a status is set.
    s_game.status = 0;
    s_game.address = address ? *address : ExeAddr{};
    GcConnGameConnect(GC_PROTOCOL_GAME, address, connectData, bytes);
}

// Drives a connection through connected, data, closed and deleted. Closing only records and
// reports the reason; the objects stay until the deleted event calls Forget.
int GcGameCmdProc(uint32_t code, IoSocket* sock, uint32_t bytes, const void* data, uintptr_t*) {
    switch (code) {
        case GC_PROC_CONNECT_FAILED:
            SetStatus(GC_GAME_STATUS_CONNECT_FAILED);
            // No message connection was opened, so releasing the transaction is enough to allow
            // another attempt.
            s_game.transId = 0;
            return 0;
        case GC_PROC_CONNECTED: {
            // A disconnect during the connect has set a status, so the late socket is turned away
            // here. A second connection or a record that is not 60 bytes long is declined too.
            if (s_game.status != 0 || s_game.conn || bytes != sizeof(GcConnectInfo))
                return 0;
            GcConnectInfo info;
            memcpy(&info, data, sizeof(info));
            s_game.connId = info.connId;
            s_game.transport = sock ? new MsgSocketTransport(sock) : nullptr;
            unsigned paramBytes;
            const void* params = MsgChannelGetKeyParams(&paramBytes);
            s_game.conn = MsgConnOpen(s_game.transport, GC_PROTOCOL_GAME, OnEncrypted, paramBytes, params,
                                      sizeof(info.random), info.random);
            if (!s_game.conn) {
                LogWrite(LOG_ERROR, "GcGameCmd: protocol 0 is not registered; game connection refused");
                delete s_game.transport;
                s_game.transport = nullptr;
                return 0;
            }
            return 1;
        }
        case GC_PROC_CLOSED:
            SetStatus(GC_GAME_STATUS_CLOSED);
            // A connection that ends before its handshake succeeded posts no close event.
            if (s_game.closeNotice) {
                const uint32_t status = uint32_t(s_game.status);
                GcApiPost(NET_EVENT_GAME_CLOSED, &status, 4);
            }
            return 0;
        case GC_PROC_DELETED:
            Forget();
            return 0;
        case GC_PROC_DATA:
            // Data that arrives without an open message connection is dropped.
            if (!s_game.conn)
                return 0;
            if (MsgConnRecv(s_game.conn, data, bytes, nullptr))
                return 1;
            // A server reason (0xb) ends the stream on purpose; anything else is bad data.
            if (s_game.status == 0)
                LogWrite(LOG_ERROR, "GcGameCmd: bad data from the game server; closing");
            return 0;
        default:
            LogWrite(LOG_ERROR, "GcGameCmd: unknown procedure code %u", code);
            return 0;
    }
}

MsgConn* GcGameCmdGetMsgConn() {
    return s_game.conn;
}

int32_t GcGameCmdGetStatus() {
    return s_game.status;
}

// True for the connection's whole life, not just until the handshake, since transId is held until
// failure or deletion.
bool GcGameCmdIsConnecting() {
    return s_game.transId != 0;
}

bool GcGameCmdIsInGame() {
    return s_game.inGame;
}

bool GcGameCmdGetServerAddress(ExeAddr* out) {
    // A connection left or closed (status set) may stay open a few seconds.
    if (!s_game.conn || s_game.status != 0)
        return false;
    *out = s_game.address;
    return true;
}

// Mode 0 leaves politely: the leave message is sent and a timer closes the socket later. A
// negative mode sends the message but records a close and starts no timer. A positive mode closes
// at once without the message.
void GcGameCmdDisconnect(int32_t mode) {
    SetStatus(mode == 0 ? GC_GAME_STATUS_LEFT : GC_GAME_STATUS_CLOSED);
    if (s_game.inGame) {
        // Cleared before sending, so a repeated disconnect does not send a second leave message.
        s_game.inGame = false;
        if (mode <= 0 && s_game.conn) {
            const uint32_t leave = GAME_CLI_LEAVE;
            MsgConnSend(s_game.conn, sizeof(leave), &leave);
            MsgConnFlush(s_game.conn);
        }
    }
    // With no message connection there is nothing to flush, so a connect still under way is closed
    // directly.
    if (!s_game.conn || mode > 0) {
        GcConnCloseKind(GC_PROTOCOL_GAME);
        return;
    }
    if (mode == 0 && !s_game.closeTimer && GcApiContext()) {
        s_game.closeTimer = true;
        EventAddTimer(GC_GAME_CLOSE_SECONDS, CloseTimer, 0);
    }
}

// Averages the entries before the first zero, rounded down: 40, 60, 51 and then zeros give current
// 40 and average 50. With no values both results are 0. The 64-bit sum cannot overflow.
void GcGameCmdGetValue(uint32_t* current, uint32_t* average) {
    *current = s_game.values[0];
    uint64_t sum = 0;
    unsigned n = 0;
    while (n < GC_GAME_VALUE_HISTORY && s_game.values[n])
        sum += s_game.values[n++];
    *average = n ? uint32_t(sum / n) : 0;
}

void GcGameCmdClearValues() {
    memset(s_game.values, 0, sizeof(s_game.values));
}

bool GcGameCmdSentClientInfo() {
    return s_game.runIdSet;
}

// The next encrypted connection creates a new id and sends the client information again.
void GcGameCmdResetRunForTests() {
    memset(s_game.runId, 0, 16);
    s_game.runIdSet = false;
}

// Connection control -------------------------------------------------------------

int GcGameCmdRecvRequestDone(const void* msg, void*) {
    GameSrvRequestDone m;
    memcpy(&m, msg, sizeof(m));
    GcTrans* t = GcTransFind(m.trans);
    // An answer for a transaction that is gone or no longer waiting is logged and ignored; the
    // connection goes on.
    if (t && t->m_state == GC_STATE_SENT)
        t->Finish(int32_t(m.error));
    else
        LogWrite(LOG_DEBUG, "GcGameCmd: request %u is not waiting", m.trans);
    return 1;
}

int GcGameCmdRecvDisconnect(const void* msg, void*) {
    GameSrvU32 m;
    memcpy(&m, msg, sizeof(m));
    LogWrite(LOG_DEBUG, "GcGameCmd: the game server ends the connection (reason %u)", m.value);
    // Recorded before returning 0, so that GcGameCmdProc sees a status and does not log the end of
    // the stream as bad data.
    SetStatus(int32_t(m.value));
    return 0;
}

int GcGameCmdRecvPing(const void*, void*) {
    if (!s_game.conn)
        return 1;
    // A missing callback and a measured 0 are both answered as 40.
    uint32_t frameTime = s_game.facts.frameTime ? s_game.facts.frameTime() : 0;
    GameCliPingReply reply{GAME_CLI_PING_REPLY, frameTime ? frameTime : 40u,
                           s_game.facts.pointerOverUi && s_game.facts.pointerOverUi() ? 1u : 0u};
    MsgConnSend(s_game.conn, sizeof(reply), &reply);
    return 1;
}

int GcGameCmdRecvValue(const void* msg, void*) {
    GameSrvU32 m;
    memcpy(&m, msg, sizeof(m));
    // Too large a value is not stored, but the event below is posted all the same. A stored value
    // moves the others back by one and the oldest drops out: 40 before 50, 60 gives 40, 50, 60.
    if (m.value <= GC_GAME_VALUE_MAX) {
        memmove(s_game.values + 1, s_game.values, sizeof(s_game.values) - sizeof(s_game.values[0]));
        s_game.values[0] = m.value;
    }
    GcApiPost(NET_EVENT_GAME_VALUE, nullptr, 0);
    return 1;
}

int GcGameCmdRecvNotice(const void* msg, void*) {
    const auto* m = static_cast<const GameSrvNotice*>(msg);
#pragma pack(push, 1)
    // Packed so that the posted layout is fixed: 2 * 4 bytes plus 2 * 512 two-byte characters make
    // 2056.
    struct {
        uint32_t a, b;
        char16_t first[512];
        char16_t second[512];
    } record{};
#pragma pack(pop)
    static_assert(sizeof(record) == 2056);
    memcpy(&record.a, &m->a, 4);
    memcpy(&record.b, &m->b, 4);
    // Each text is limited to 256 of its 512 characters; the remainder keeps the zeros of the
    // initializer, and the record is posted at full size.
    StrCopy(record.first, m->first, 256);
    StrCopy(record.second, m->second, 256);
    GcApiPost(NET_EVENT_NOTICE, &record, sizeof(record));
    return 1;
}
