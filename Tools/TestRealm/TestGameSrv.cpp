// The realm's game server: one client per accepted socket, fed from the
// socket's notifications on I/O workers under the client's own lock.
#include "Tools/TestRealm/TestGameSrv.h"

#include <netinet/in.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string_view>
#include <thread>

#include "Base/Os/Socket.h"
#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Program.h"
#include "Base/Rtl/Str.h"
#include "Game/Net/Cli/GcAuthDefs.h"
#include "Game/Net/Cli/GcGameDefs.h"
#include "Net/Msg/MsgSocket.h"
#include "Tools/TestRealm/TestGameItem.h"
#include "Tools/TestRealm/TestRealm.h"
#include "Tools/TestRealm/TestSrvNotify.h"
#include "Tools/TestRealm/TestSrvSession.h"

namespace {

// Runs the server side of the game protocol for tests. TestGameServerStart registers two message
// channels keyed by addresses inside the server object, listens, and lists the server by port,
// which is how Notify finds it again. Accept makes a Client, whose session leads through
// CheckConnectData and StartWorld to Handle, which records messages in the stats and sends the
// answers. Handlers hold the client's lock and take the server's inside it, so code that holds the
// server's lock may only try a client's. TestGameServerStop ends the clock and the listeners,
// waits for the client list to empty and frees the server.
struct Client;

// Chat rows of the character protocol, as the server sends them.
constexpr uint32_t CHAT_SEND = 0x64;
constexpr uint32_t CHAT_PIECE = 0x5c;
constexpr uint32_t CHAT_DELIVER = 0x5d;
// One unit less than the text field of a piece, so a full piece still ends in a zero unit.
constexpr unsigned CHAT_PIECE_CHARS = 121;
constexpr uint32_t PLAYER_SET = 0x58;
constexpr uint32_t BAD_ID = 0x4e;  // no row of the client's has it
// The character's preference record: the client sends it, the server keeps
// it and hands it back when the character enters again.
constexpr uint32_t PREF_RECORD_SEND = 0x45;
constexpr uint32_t PREF_RECORD_RECV = 0xb4;
constexpr uint32_t PREF_RECORD_BYTES = 256;

// Both messages' decoded form: the id, the byte count and the bytes' room.
struct PrefRecordMsg {
    uint32_t id;
    // A client may claim more than bytes holds, so Handle cuts the count to 256 before using it.
    uint32_t count;
    uint8_t bytes[PREF_RECORD_BYTES];
};

}  // namespace

struct TestGameServer {
    IoListen* listen = nullptr;
    unsigned port = 0;
    std::mutex mutex;  // guards everything below and the clients list
    std::condition_variable allEnded;
    std::vector<Client*> clients;
    TestGameMode mode = TEST_GAME_NORMAL;
    TestTradeMode tradeMode = TEST_TRADE_COMPLETE;
    std::vector<std::vector<uint8_t>> worldStart;
    // Also holds working state: characterRecord is the copy StartWorld sends to a client that
    // enters.
    TestGameStats stats;
    // Filled by RegisterChannels before the server listens and only read afterwards, so CanSend
    // takes no lock.
    std::vector<bool> canSend;  // by message id: the server has a row to send it
    char ownerKey = 0;          // its address keys the server's channel
    char badKey = 0;            // the channel of the bad-input modes
    std::vector<IoListen*> alsoListens;  // further instances on the same port
    TestGameResponder responder;
    TestGameTicker ticker;
    // Joinable once a ticker was set, which is how TestGameServerSetTicker knows not to start a
    // second thread.
    std::thread clock;
    bool stopping = false;
    std::condition_variable wake;  // the clock's sleep, cut short by a stop
};

namespace {

struct Client {
    // The channel is fixed here for the client's whole life. The choice reads m, not mode, because
    // mode is declared after session and is not set yet when session is built.
    Client(TestGameServer* owner, IoSocket* sock, TestGameMode m)
        : server(owner),
          out(sock),
          session(&out, GC_PROTOCOL_GAME, m == TEST_GAME_BAD_ID || m == TEST_GAME_BAD_STRING || m == TEST_GAME_BAD_FLOOD
                                                         ? &owner->badKey
                                                                                              : &owner->ownerKey),
          mode(m) {}

    TestGameServer* server;
    std::mutex mutex;
    // Must stay declared before session, which is given its address while being built.
    MsgSocketTransport out;
    TestRealmSession session;
    TestGameMode mode;
    std::vector<uint8_t> connectData;
    bool connectChecked = false;
    bool started = false;
    bool dropped = false;
};

std::mutex s_serversMutex;
std::vector<TestGameServer*> s_servers;

// The listeners are given no pointer to their server, so a notification finds it by port.
// Listeners added on further addresses share the port and so reach the same server.
TestGameServer* ServerOfPort(unsigned port) {
    std::lock_guard<std::mutex> lock(s_serversMutex);
    for (TestGameServer* server : s_servers)
        if (server->port == port)
            return server;
    return nullptr;
}

// An id past the table's end has no row, so the size is tested before the entry is read.
bool CanSend(const TestGameServer* server, uint32_t id) {
    return id < server->canSend.size() && server->canSend[id];
}

// Leaves flushing to the caller: TestGameServerSendAll and RunClock, which run outside the
// socket's notifications, flush after it.
void SendRaw(Client* client, const void* msg, unsigned bytes) {
    MsgConnSend(client->session.Conn(), bytes, msg);
}

// Sends the line back as chat pieces of at most 121 units and one delivery
// from player 0 on channel 0.
void EchoChat(Client* client, const std::u16string& line) {
    TestGameServer* server = client->server;
    // Without both rows nothing is sent, not even the bad messages of the chat modes.
    if (!CanSend(server, CHAT_PIECE) || !CanSend(server, CHAT_DELIVER))
        return;
    const uint32_t deliver[3] = {CHAT_DELIVER, 0, 0};
    // The bad cases only put messages ahead; the normal echo below follows in every mode.
    switch (client->mode) {
        case TEST_GAME_CHAT_INVALID: {
            // A value word may not follow a literal unit at the start.
            struct {
                uint32_t id;
                char16_t text[CHAT_PIECE_CHARS + 1];
            } piece{CHAT_PIECE, {u'h', u'i'}};
            SendRaw(client, &piece, sizeof(piece));
            SendRaw(client, deliver, sizeof(deliver));
            break;
        }
        case TEST_GAME_CHAT_NO_TEXT:
            SendRaw(client, deliver, sizeof(deliver));
            break;
        case TEST_GAME_BAD_PLAYER:
            if (CanSend(server, PLAYER_SET)) {
                for (uint32_t player : {0x30000005u, 0x7fffffffu}) {
                    struct {
                        uint32_t id, player, agent, data[4];
                        char16_t name[32];
                    } record{PLAYER_SET, player, 9, {1, 2, 3, 4}, {u'X'}};
                    SendRaw(client, &record, sizeof(record));
                }
            }
            break;
        default:
            break;
    }
    // The coded text has at least three units, so even an empty line gives one piece. A line of
    // 137 units without designator or escapes codes to 140 and goes out as pieces of 121 and 19.
    const std::u16string coded = TestGameChatCoded(TestGameChatSpoken(line));
    for (size_t at = 0; at < coded.size(); at += CHAT_PIECE_CHARS) {
        struct {
            uint32_t id;
            char16_t text[CHAT_PIECE_CHARS + 1];
        } piece{CHAT_PIECE, {}};
        // The last piece may be shorter; the zeroed room behind it ends its text.
        const size_t n = std::min<size_t>(CHAT_PIECE_CHARS, coded.size() - at);
        memcpy(piece.text, coded.data() + at, n * 2);
        SendRaw(client, &piece, sizeof(piece));
    }
    SendRaw(client, deliver, sizeof(deliver));
}

void SendBadInput(Client* client) {
    switch (client->mode) {
        case TEST_GAME_BAD_ID: {
            // Only the bad channel has a send row for this id; the Client constructor picked that
            // channel for this mode.
            const uint32_t msg[2] = {BAD_ID, 1};
            SendRaw(client, msg, sizeof(msg));
            break;
        }
        case TEST_GAME_BAD_FLOOD: {
            // Written one by one, so the client reads on after the first.
            const uint32_t msg[2] = {BAD_ID, 1};
            for (unsigned i = 0; i < 300; ++i) {
                SendRaw(client, msg, sizeof(msg));
                MsgConnFlush(client->session.Conn());
            }
            break;
        }
        case TEST_GAME_BAD_STRING: {
            struct {
                uint32_t id, a, b;
                char16_t first[1024];
                char16_t second[256];
            } msg{GAME_SRV_NOTICE, 1, 2, {}, {}};
            // Fills 600 of the 1024 units; the zeros behind them end the string, and the second
            // string stays empty. The bad channel's wide notice row is what lets it go out.
            for (unsigned i = 0; i < 600; ++i)
                msg.first[i] = u'A';
            SendRaw(client, &msg, sizeof(msg));
            break;
        }
        case TEST_GAME_REASON: {
            // This mode is not in the constructor's list, so the message goes out on the ordinary
            // channel.
            const GameSrvU32 msg{GAME_SRV_DISCONNECT, 23};
            SendRaw(client, &msg, sizeof(msg));
            break;
        }
        default:
            break;
    }
}

// The scene's answers to the client, if the server has a scene.
void Respond(Client* client, uint32_t id, const std::vector<uint8_t>& msg) {
    TestGameResponder responder;
    {
        // The responder is copied and then called without the server's lock, so it may itself call
        // functions that take that lock, such as TestGameServerGetStats.
        std::lock_guard<std::mutex> lock(client->server->mutex);
        responder = client->server->responder;
    }
    if (!responder)
        return;
    for (const std::vector<uint8_t>& reply : responder(id, msg, client->connectData))
        SendRaw(client, reply.data(), unsigned(reply.size()));
}

// Records one decoded message under the server's lock and sends the answers after releasing it:
// chat echo, trade partner, then scene. msg must hold at least the 4 bytes of the id.
void Handle(Client* client, const std::vector<uint8_t>& msg) {
    TestGameServer* server = client->server;
    // Only the low 15 bits name the message: 0x8064 is handled as 0x64, a chat line.
    const uint32_t id = ByteGetLe32(msg.data()) & 0x7fff;
    std::u16string chat;
    TestTradeMode tradeMode;
    {
        // The chat text and trade mode are copied out of this block because Respond locks the same
        // mutex again, which would hang if it were still held.
        std::lock_guard<std::mutex> lock(server->mutex);
        server->stats.received.push_back(id);
        server->stats.messages.push_back(msg);
        tradeMode = server->tradeMode;
        switch (id) {
            case GAME_CLI_LEAVE:
                ++server->stats.leaves;
                // Nothing is closed here; the mark makes TestGameServerSendAll and the clock pass
                // over the client.
                client->dropped = true;
                break;
            case GAME_CLI_PING_REPLY: {
                GameCliPingReply reply;
                memcpy(&reply, msg.data(), sizeof(reply));
                ++server->stats.pingReplies;
                server->stats.lastFrameTime = reply.frameTime;
                break;
            }
            case GAME_CLI_SYSTEM_INFO:
                ++server->stats.systemInfos;
                break;
            case GAME_CLI_CLIENT_INFO: {
                GameCliClientInfo info;
                memcpy(&info, msg.data(), sizeof(info));
                ++server->stats.clientInfos;
                // Ends both strings inside their arrays, since the assignments below read up to a
                // zero unit.
                info.userAgent[127] = 0;
                info.osLabel[15] = 0;
                server->stats.userAgent = info.userAgent;
                server->stats.osLabel = info.osLabel;
                break;
            }
            case PREF_RECORD_SEND: {
                PrefRecordMsg record{};
                // Copies no more than either side holds; a short message leaves the rest of the
                // record zero.
                memcpy(&record, msg.data(), std::min(sizeof(record), msg.size()));
                // A count of 1000 becomes 256, which keeps the read inside bytes and lets
                // StartWorld's copy fit.
                const uint32_t count = std::min(record.count, PREF_RECORD_BYTES);
                ++server->stats.characterRecords;
                server->stats.characterRecord.assign(record.bytes, record.bytes + count);
                break;
            }
            case CHAT_SEND: {
                struct {
                    uint32_t id, param;
                    char16_t text[138];
                } line;
                memcpy(&line, msg.data(), std::min(sizeof(line), msg.size()));
                // Cuts the text to 137 units at most, so that reading it as a string stops within
                // the array.
                line.text[137] = 0;
                chat = line.text;
                ++server->stats.chats;
                server->stats.lastChat = chat;
                server->stats.lastChatParam = line.param;
                break;
            }
            default:
                break;
        }
    }
    if (id == CHAT_SEND)
        EchoChat(client, chat);
    // The trade partner answers the client's trade requests.
    for (const std::vector<uint8_t>& reply : TestGameTradeAnswer(tradeMode, msg))
        SendRaw(client, reply.data(), unsigned(reply.size()));
    // The client's message 0 answers a trade request; the responders read
    // id 0 as the start of the world (StartWorld), which began the entry
    // again, the world script's trade request with it, without end.
    if (id != 0)
        Respond(client, id, msg);
}

// Checks the connect data and keeps it for the test.
bool CheckConnectData(Client* client) {
    const std::vector<uint8_t>& data = client->connectData;
    // Compares three little-endian words: the magic at byte 0, the build at 4, the program id at
    // 8. A mismatch returns before the stats are touched, so they keep the last accepted data.
    if (ByteGetLe32(data.data()) != GC_GAME_CONNECT_MAGIC || ByteGetLe32(data.data() + 4) != ProgramGetBuild() ||
        ByteGetLe32(data.data() + 8) != ProgramGetId())
        return false;
    std::lock_guard<std::mutex> serverLock(client->server->mutex);
    client->server->stats.connectData = data;
    return true;
}

// The keys are agreed: the world's opening messages go out.
void StartWorld(Client* client) {
    // From here on TestGameServerSendAll and the clock include this client.
    client->started = true;
    TestGameServer* server = client->server;
    std::vector<std::vector<uint8_t>> script;
    std::vector<uint8_t> record;
    {
        // Copies what is to be sent, so that the sends and Respond's own locking run without the
        // server's lock.
        std::lock_guard<std::mutex> lock(server->mutex);
        ++server->stats.agreed;
        script = server->worldStart;
        record = server->stats.characterRecord;
        // The server key is the word at byte 12 and the map id the one at byte 16, which ends at
        // 20.
        if (client->connectData.size() >= 20) {
            server->stats.connectKeys.push_back(ByteGetLe32(client->connectData.data() + 12));
            server->stats.connectMaps.push_back(ByteGetLe32(client->connectData.data() + 16));
        }
    }
    for (const std::vector<uint8_t>& msg : script)
        SendRaw(client, msg.data(), unsigned(msg.size()));
    // The record is empty until a client has sent one, or if its count was 0; then nothing is
    // handed back.
    if (!record.empty() && CanSend(server, PREF_RECORD_RECV)) {
        PrefRecordMsg msg{PREF_RECORD_RECV, uint32_t(record.size()), {}};
        memcpy(msg.bytes, record.data(), record.size());
        SendRaw(client, &msg, sizeof(msg));
    }
    SendBadInput(client);
    // Comes last, so that the scene's messages follow the script and the record.
    Respond(client, 0, {});
}

int Receive(Client* client, IoSocketReceiveRecord* read) {
    // Static because the table is the same for every client; per-client state travels in the
    // Client pointer.
    static const TestSrvSessionHooks<Client> s_session = {"TestGame", GC_GAME_CONNECT_BYTES, CheckConnectData,
                                                          nullptr, StartWorld, Handle};
    return TestSrvSessionReceive(s_session, client, read);
}

Client* Accept(TestGameServer* server, IoSocket* sock, const IoSocketAcceptRecord&) {
    ++server->stats.connects;
    // The client copies the mode as it is now, so a later TestGameServerSetMode changes only
    // clients accepted after it.
    return new Client(server, sock, server->mode);
}

int Notify(IoSocket* sock, unsigned code, void* record, uintptr_t* userWord) {
    static const TestSrvHooks<TestGameServer, Client> s_hooks = {ServerOfPort, Accept, Receive, nullptr};
    return TestSrvNotify(s_hooks, sock, code, record, userWord);
}

// The module tables describe the client's side, so directions swap for the bad channel: the
// client's receive rows become send rows, and its send rows become receive rows. Also fills
// canSend.
void RegisterChannels(TestGameServer* server, const GcProtoModule* const modules[], unsigned count) {
    GcProtoRegisterServer(GC_PROTOCOL_GAME, &server->ownerKey, modules, count, TestRealmRecord);
    // The bad channel: the same rows with a notice wider than the client's,
    // and one id more.
    static const uint32_t badId[] = {BAD_ID, MsgFieldCode(MSG_FIELD_INT, 0, 4)};
    // Replaces the module's GAME_SRV_NOTICE row in the bad channel. Its five words are the id and
    // four field codes.
    static const uint32_t wideNotice[] = {GAME_SRV_NOTICE, MsgFieldCode(MSG_FIELD_INT, 0, 4),
                                          MsgFieldCode(MSG_FIELD_INT, 0, 4), MsgFieldCode(MSG_FIELD_STRING, 1, 1024),
                                          MsgFieldCode(MSG_FIELD_STRING, 1, 256)};
    // The extra id comes first; its two words are the id and one integer field.
    std::vector<MsgSendDef> sends{{badId, 2}};
    std::vector<MsgRecvDef> recvs;
    for (unsigned m = 0; m < count; ++m) {
        for (unsigned r = 0; r < modules[m]->recvCount; ++r) {
            const MsgRecvDef& row = modules[m]->recvs[r];
            const uint32_t id = row.def[0];
            sends.push_back(id == GAME_SRV_NOTICE ? MsgSendDef{wideNotice, 5} : MsgSendDef{row.def, row.count});
            // Grows the table to the highest id seen: id 0xb4 on an empty table makes 181 entries,
            // all false until set.
            if (id >= server->canSend.size())
                server->canSend.resize(id + 1, false);
            server->canSend[id] = true;
        }
        for (unsigned s = 0; s < modules[m]->sendCount; ++s)
            recvs.push_back(MsgRecvDef{modules[m]->sends[s].def, modules[m]->sends[s].count, TestRealmRecord});
    }
    MsgChannelRegister(GC_PROTOCOL_GAME, &server->badKey, sends.data(), unsigned(sends.size()), recvs.data(),
                       unsigned(recvs.size()));
}

}  // namespace

std::u16string TestGameChatSpoken(const std::u16string& line) {
    // The designators the client puts first: all, guild, trade, alliance,
    // team and whisper; a whisper names its receiver up to a comma.
    if (line.empty() || std::u16string_view(u"!@#$%\"").find(line[0]) == std::u16string_view::npos)
        return line;
    if (line[0] == u'"') {
        const size_t comma = line.find(u',');
        // A whisper without a comma gives an empty string, which EchoChat still sends as an empty
        // parameter.
        return comma == std::u16string::npos ? std::u16string() : line.substr(comma + 1);
    }
    return line.substr(1);
}

// The line a[b becomes 0x108, 0x107, a, backslash, [, b, 1: seven units.
std::u16string TestGameChatCoded(const std::u16string& line) {
    std::u16string coded;
    coded += char16_t(0x100 + 8);  // text id 8, the kit's "%str1%"
    coded += char16_t(0x100 + 7);  // its first literal parameter
    for (char16_t c : line) {
        if (c == u'[' || c == u']' || c == u'\\')
            coded += u'\\';
        // Units 0 to 9 become spaces; a 1 from the line would otherwise be taken for the
        // parameter's end.
        coded += c < 10 ? u' ' : c;
    }
    coded += char16_t(1);  // the parameter's end
    return coded;
}

std::vector<std::vector<uint8_t>> TestGameDefaultWorldStart(const std::u16string&) {
    std::vector<std::vector<uint8_t>> script;
    // Copies the struct's bytes into the script, so the local messages may go out of scope.
    auto add = [&](const void* msg, size_t bytes) {
        const uint8_t* p = static_cast<const uint8_t*>(msg);
        script.emplace_back(p, p + bytes);
    };
    const uint32_t ping = GAME_SRV_PING;
    add(&ping, 4);
    const GameSrvU32 value{GAME_SRV_VALUE, 120};
    add(&value, sizeof(value));
    return script;
}

TestGameServer* TestGameServerStart(uint32_t addr, unsigned port, const GcProtoModule* const modules[],
                                    unsigned count) {
    auto* server = new TestGameServer;
    server->port = port;
    // The channels must exist before the listen, since a client may connect at once.
    RegisterChannels(server, modules, count);
    // A known port is listed before listening, so that the first notification finds the server.
    // With port 0 the number exists only after the listen, so that case is listed further down.
    if (port) {
        std::lock_guard<std::mutex> lock(s_serversMutex);
        s_servers.push_back(server);
    }
    server->listen = IoSocketListen(port, Notify, 0, 0, addr);
    if (!server->listen) {
        LogWrite(LOG_ERROR, "TestGame: cannot listen on %u.%u.%u.%u:%u", addr >> 24, (addr >> 16) & 255,
                 (addr >> 8) & 255, addr & 255, port);
        {
            // With port 0 the server was not listed yet, and the erase removes nothing.
            std::lock_guard<std::mutex> lock(s_serversMutex);
            s_servers.erase(std::remove(s_servers.begin(), s_servers.end(), server), s_servers.end());
        }
        // The channels are keyed by addresses inside the server, so they go before the delete.
        MsgChannelUnregister(GC_PROTOCOL_GAME, &server->ownerKey);
        MsgChannelUnregister(GC_PROTOCOL_GAME, &server->badKey);
        delete server;
        return nullptr;
    }
    if (!port) {
        server->port = IoSocketGetListenPort(server->listen);
        std::lock_guard<std::mutex> lock(s_serversMutex);
        s_servers.push_back(server);
    }
    server->worldStart = TestGameDefaultWorldStart(u"");
    LogWrite(LOG_DEBUG, "TestGame: listening on %u.%u.%u.%u:%u", addr >> 24, (addr >> 16) & 255,
             (addr >> 8) & 255, addr & 255, server->port);
    return server;
}

unsigned TestGameServerGetPort(const TestGameServer* server) {
    // Takes no lock: the port is set in TestGameServerStart and does not change afterwards.
    return server->port;
}

void TestGameServerSetMode(TestGameServer* server, TestGameMode mode) {
    std::lock_guard<std::mutex> lock(server->mutex);
    server->mode = mode;
}

void TestGameServerSetTradeMode(TestGameServer* server, TestTradeMode mode) {
    std::lock_guard<std::mutex> lock(server->mutex);
    // Handle reads this for each message, so unlike the game mode it also affects clients already
    // connected.
    server->tradeMode = mode;
}

void TestGameServerSetWorldStart(TestGameServer* server, const std::vector<std::vector<uint8_t>>& messages) {
    std::lock_guard<std::mutex> lock(server->mutex);
    // StartWorld copies the script when a client's keys are agreed, so clients already in the
    // world get nothing from this.
    server->worldStart = messages;
}

unsigned TestGameServerSendAll(TestGameServer* server, const void* msg, unsigned bytes) {
    std::vector<Client*> clients;
    {
        // Only the list is copied under the server's lock. A handler holds its client's lock while
        // waiting for the server's, so locking clients with the server's lock held could deadlock.
        std::lock_guard<std::mutex> lock(server->mutex);
        clients = server->clients;
    }
    unsigned sent = 0;
    for (Client* client : clients) {
        std::lock_guard<std::mutex> lock(client->mutex);
        // Clients that have not started, have left or have no connection are skipped and not
        // counted.
        if (!client->started || client->dropped || !client->session.Conn())
            continue;
        SendRaw(client, msg, bytes);
        MsgConnFlush(client->session.Conn());
        ++sent;
    }
    return sent;
}

TestGameStats TestGameServerGetStats(TestGameServer* server) {
    std::lock_guard<std::mutex> lock(server->mutex);
    // Returns a full copy, all recorded messages included, so the caller reads it without a lock.
    return server->stats;
}

bool TestGameServerListenAlso(TestGameServer* server, uint32_t addr) {
    // The same port and Notify are used, so clients arriving here share the server's list, modes
    // and stats.
    IoListen* listen = IoSocketListen(server->port, Notify, 0, 0, addr);
    if (!listen) {
        LogWrite(LOG_ERROR, "TestGame: cannot listen on %u.%u.%u.%u:%u", addr >> 24, (addr >> 16) & 255,
                 (addr >> 8) & 255, addr & 255, server->port);
        return false;
    }
    LogWrite(LOG_DEBUG, "TestGame: listening on %u.%u.%u.%u:%u", addr >> 24, (addr >> 16) & 255, (addr >> 8) & 255,
             addr & 255, server->port);
    std::lock_guard<std::mutex> lock(server->mutex);
    server->alsoListens.push_back(listen);
    return true;
}

void TestGameServerSetResponder(TestGameServer* server, TestGameResponder responder) {
    std::lock_guard<std::mutex> lock(server->mutex);
    server->responder = std::move(responder);
}

namespace {

void RunClock(TestGameServer* server, unsigned periodMs) {
    // Held for a whole tick and given up only while waiting. The ticker therefore runs under this
    // lock and must not call functions that take it, such as TestGameServerGetStats.
    std::unique_lock<std::mutex> lock(server->mutex);
    // The wait gives false when the period has passed, which runs a tick, and true once stopping
    // is set, which ends the thread.
    while (!server->wake.wait_for(lock, std::chrono::milliseconds(periodMs), [&] { return server->stopping; })) {
        // Clients are deleted under the server's lock, so the list holds
        // live ones; a client that holds its own lock (it is handling a
        // message, and may wait for the server's) is left for the next tick.
        for (Client* client : server->clients) {
            std::unique_lock<std::mutex> clientLock(client->mutex, std::try_to_lock);
            if (!clientLock || !client->started || client->dropped || !client->session.Conn())
                continue;
            const auto messages = server->ticker(client->connectData);
            for (const std::vector<uint8_t>& msg : messages)
                SendRaw(client, msg.data(), unsigned(msg.size()));
            if (!messages.empty())
                MsgConnFlush(client->session.Conn());
        }
    }
}

}  // namespace

void TestGameServerSetTicker(TestGameServer* server, unsigned periodMs, TestGameTicker ticker) {
    std::lock_guard<std::mutex> lock(server->mutex);
    server->ticker = std::move(ticker);
    // A running clock keeps its first period; the periodMs of a later call is not used. A period
    // of 0 becomes 1 ms, so the loop does not spin.
    if (!server->clock.joinable())
        server->clock = std::thread(RunClock, server, periodMs ? periodMs : 1);
}

void TestGameServerDropAll(TestGameServer* server) {
    std::lock_guard<std::mutex> lock(server->mutex);
    // Only asks for the disconnects; the list itself is not changed here.
    for (Client* client : server->clients)
        IoSocketDisconnect(client->out.Socket());
}

void TestGameServerStop(TestGameServer* server) {
    {
        std::lock_guard<std::mutex> lock(server->mutex);
        // Set under the lock, so that the clock cannot test the flag, miss the wake and then sleep
        // a full period.
        server->stopping = true;
    }
    server->wake.notify_all();
    // Joined without the server's lock, which the clock needs to leave its wait.
    if (server->clock.joinable())
        server->clock.join();
    IoSocketStopListening(server->listen);
    for (IoListen* listen : server->alsoListens)
        IoSocketStopListening(listen);
    {
        std::lock_guard<std::mutex> lock(s_serversMutex);
        s_servers.erase(std::remove(s_servers.begin(), s_servers.end(), server), s_servers.end());
    }
    std::unique_lock<std::mutex> lock(server->mutex);
    for (Client* client : server->clients)
        IoSocketDisconnect(client->out.Socket());
    // The wait gives up the lock, so that ending clients can be taken off the list, and lasts at
    // most 10 seconds.
    if (!server->allEnded.wait_for(lock, std::chrono::seconds(10), [&] { return server->clients.empty(); })) {
        LogWrite(LOG_ERROR, "TestGame: %u clients did not end; the server is left behind",
                 unsigned(server->clients.size()));
        // The remaining clients still point to the server and use its channels, so neither is
        // freed.
        return;
    }
    // The mutex is a member of the server, so it must be unlocked before the delete destroys it.
    lock.unlock();
    MsgChannelUnregister(GC_PROTOCOL_GAME, &server->ownerKey);
    MsgChannelUnregister(GC_PROTOCOL_GAME, &server->badKey);
    delete server;
}
