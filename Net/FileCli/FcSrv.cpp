// The file client's transport (see FcSrv.h).
#include "Net/FileCli/FcSrv.h"

#include <cstring>
#include <utility>

#include "Base/Os/ExeAddr.h"
#include "Base/Os/Io.h"
#include "Base/Os/Lock.h"
#include "Base/Os/Socket.h"
#include "Base/Os/Timer.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Exe/ExeFile.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Mem.h"
#include "Base/Rtl/Program.h"
#include "Base/Rtl/Rand.h"
#include "Base/Rtl/Time.h"
#include "Base/Services/DnsName.h"
#include "Net/FileCli/FcFileRecv.h"
#include "Net/FileCli/FcSpeed.h"
#include "Net/FileCli/FcSrvChoose.h"
#include "Net/FileCli/FcSrvProfile.h"

namespace {

// Keeps one file-server connection current out of several tried in parallel, and passes its files
// and events to a client of three callbacks. Name lookups fill a server table, StartConnects opens
// sockets from it, and a hello packet makes a server ready for ChooseServer to pick. Received
// bytes go from Notify through Receive and Dispatch into s_file, the one file in progress, while
// Timer drives keep-alives, timeouts and retries. Shared state is guarded by ServerLock, and calls
// to the client are made with that lock released. Starting comes first, and shutdown must finish
// before another start.
constexpr unsigned NAME_CHARS = 128;
// One more than the retry time, so that a server stamped this far in the past passes the retry
// test in StartConnects at once instead of waiting a full period.
constexpr uint32_t NEW_SERVER_AGE_MS = FC_SRV_RETRY_MS + 1;
// Timer calls between a change of port and its saving. SavePort reads the port when the count runs
// out, so further changes during the countdown are covered by the same save.
constexpr unsigned PORT_SAVE_TICKS = 17;
constexpr uint32_t SHUTDOWN_POLL_MS = 10;

// The server group of each host name, by name number minus 1.
constexpr uint8_t NAME_GROUP[FC_SRV_NAMES] = {0, 1, 2, 0, 0, 0, 2, 2, 2, 1, 1, 1};

// A server is listed in s_servers and in one group list until FreeServer. Its raw pointer also
// travels as the user value of a connect and the user word of a socket, so it must not be freed
// while either is outstanding.
struct Server {
    ExeAddr addr;  // the IPv4 address is the server's key
    unsigned group;
    bool ready;       // its hello arrived (cleared when dropped)
    bool helloSeen;   // the hello arrived on the present connection
    bool switchPort;  // try the other port on the next connect
    bool connecting;
    uint32_t connectId;
    uint32_t latencyMs;  // connect start to hello
    // Set when a connect starts and again when the server is dropped. The retry delay, the group
    // spacing and the hello latency are measured from it.
    uint32_t attemptMs;
    IoSocket* sock;
    uint32_t recvMs;
    // Last receive or keep-alive. Unlike recvMs it is moved on by a keep-alive, so sending one
    // does not put off the receive timeout.
    uint32_t activityMs;
    uint32_t dependFileId;
    uint32_t programFileId;
    uint8_t sendTag;
    uint32_t sendTagMs;
    FcSpeed speed;
    // The size the server is taken to know; AnnounceChunk sends a packet only when the wanted size
    // differs from it.
    uint32_t announcedChunk;
    // One adapted size for each network mode, so that switching modes and back returns to what was
    // reached before. The run counts in speed are shared by both modes.
    uint32_t modeChunk[2];
    FcPacketReader reader;  // receive tag and assembly of long packets
    bool fed;               // fed by FcSrvFeed: no real socket behind it
};

// A call into the request layer, made once the server lock is released.
struct PendingCall {
    enum Kind { SERVER_CHANGED, CANCEL_ANSWER } kind;
    uint32_t a;
    uint32_t b;
};

// The same thread may enter more than once; s_lockDepth tells the outermost level, the only one at
// which leaving really releases the lock.
CritSect s_lock;
unsigned s_lockDepth;  // changed only by the thread that holds s_lock
TArray<PendingCall> s_pending;
// One thread at a time delivers the pending calls, in order; calls queued
// meanwhile, also from inside a delivered call, wait for that thread's loop.
bool s_delivering;
// Set while this thread is inside a call into the request layer. Such a
// thread may hold the request lock when it takes the server lock again (the
// request layer sends from inside its callbacks), so it must not deliver:
// the request layer would be entered again in the middle of its own work.
thread_local bool t_callingOut;

const FcSrvClient* s_client;
ExeFileArchive* s_profileArchive;
uint32_t s_nameFlags;
bool s_shuttingDown;
ExeTimer* s_timer;
FcSrvClockFunc s_clock;

TArray<Server*> s_servers;                 // the server table
TArray<Server*> s_groups[FC_SERVER_GROUPS];  // each group's servers in connect order
// Null while no server is chosen. Otherwise it points into s_servers, and FreeServer requires that
// it be cleared first.
Server* s_curr;
bool s_nameResolved[FC_SRV_NAMES];
uint32_t s_lookupMask;  // bit n: a lookup of name n + 1 is in progress
uint32_t s_lookupIds[FC_SRV_NAMES];
uint32_t s_lastLookupMs;
// Connects in flight over all groups. Unlike s_groupCount it falls as soon as a connect succeeds,
// not when the socket ends.
unsigned s_connecting;
unsigned s_groupCount[FC_SERVER_GROUPS];  // servers connecting or connected
unsigned s_mode;
bool s_busy;
// Atomic because FcSrvGetPort reads it without the server lock.
std::atomic<uint16_t> s_port{FC_SRV_DEFAULT_PORT};
unsigned s_portSaveTicks;
FcFileRecv s_file;

uint8_t s_greeting[FC_GREETING_BYTES];

uint32_t Now() {
    return s_clock ? s_clock() : TimeGetRealMs();
}
// Unsigned subtraction stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 gives 0x20, that
// is 32 ms.
uint32_t Since(uint32_t then) {
    return Now() - then;
}

// Holds the server lock; the outermost holder delivers the calls into the
// request layer queued meanwhile, with the lock released.
class ServerLock {
public:
    ServerLock() {
        CritSectEnter(&s_lock);
        ++s_lockDepth;
    }
    ~ServerLock() {
        // Delivery comes before the count is lowered, because Unlocked expects a depth of 1 and
        // gives the lock back at that same depth.
        if (s_lockDepth == 1)
            Deliver();
        --s_lockDepth;
        CritSectLeave(&s_lock);
    }
    ServerLock(const ServerLock&) = delete;
    ServerLock& operator=(const ServerLock&) = delete;

    // Calls into the request layer with the lock released; only at the
    // outermost level. The calls queued before it are delivered first, so
    // that the request layer hears of everything in the order it arose.
    template <class F>
    static bool CallOut(F fn) {
        // At a deeper level one leave would not free the lock, and the client would be entered
        // with it held. The caller sees false and fn has not run.
        if (s_lockDepth != 1)
            return false;
        Deliver();
        Unlocked([&] {
            t_callingOut = true;
            fn();
            t_callingOut = false;
        });
        return true;
    }

private:
    // Other threads can change the shared state while fn runs, so whatever was read before must be
    // checked again afterwards.
    template <class F>
    static void Unlocked(F fn) {
        --s_lockDepth;
        CritSectLeave(&s_lock);
        fn();
        CritSectEnter(&s_lock);
        ++s_lockDepth;
    }

    static void Deliver() {
        if (s_delivering || t_callingOut)
            return;
        s_delivering = true;
        while (!s_pending.Empty()) {
            // Copied and removed before the lock is released, since other threads may add to the
            // array or clear it during the call.
            PendingCall call = s_pending[0];
            s_pending.DeleteOrdered(0);
            const FcSrvClient* client = s_client;
            // Calls still queued when shutdown begins are discarded, and the loop goes on until
            // the queue is empty.
            if (!client || s_shuttingDown)
                continue;
            Unlocked([&] {
                t_callingOut = true;
                if (call.kind == PendingCall::SERVER_CHANGED)
                    client->serverChanged(call.a, call.b);
                else
                    client->cancelAnswer(call.a);
                t_callingOut = false;
            });
        }
        s_delivering = false;
    }
};

// With SERVER_CHANGED, a is the program file id and b the depend file id, both 0 when there is no
// server. CANCEL_ANSWER uses only a.
void Queue(PendingCall::Kind kind, uint32_t a, uint32_t b) {
    if (s_client && !s_shuttingDown)
        *s_pending.New() = {kind, a, b};
}

int Notify(IoSocket* sock, unsigned code, void* record, uintptr_t* userWord);
void LookupDone(uintptr_t userValue, const char16_t name[], unsigned count, const ExeAddr records[]);

// The port is not compared, so a server reached under either port, or listed under two host names,
// has a single entry and stays in the group that found it first.
Server* FindServer(uint32_t ipv4) {
    for (Server* server : s_servers)
        if (server->addr.addr == ipv4)
            return server;
    return nullptr;
}

TArray<uint8_t> s_fedSent;  // what was sent to a fed server

// Without a socket the bytes are dropped silently; callers need not check for one.
void Send(Server* server, const TArray<uint8_t>& bytes) {
    if (!server->sock || bytes.Empty())
        return;
    if (server->fed)
        s_fedSent.Add(bytes.Ptr(), bytes.Count());
    else
        IoSocketSend(server->sock, bytes.Ptr(), bytes.Count());
}

// Opens a new exchange only once the server has caught up with the last. With both tags at 5 the
// send tag becomes 6 and its clock starts; a second call before the server reaches 6 changes
// nothing, so the reply time still counts from the first request.
void AdvanceSendTag(Server* server) {
    if (server->sendTag == server->reader.RecvTag()) {
        ++server->sendTag;
        server->sendTagMs = Now();
    }
}

// Tells the server the chunk size of the current mode when it has not heard
// it yet.
void AnnounceChunk(Server* server) {
    uint32_t chunk = server->modeChunk[s_mode];
    if (chunk == server->announcedChunk)
        return;
    // Recorded even if Send finds no socket. OnConnected sets the value anew for the next
    // connection.
    server->announcedChunk = chunk;
    TArray<uint8_t> packet;
    FcAppendChunkSize(&packet, server->sendTag, chunk);
    Send(server, packet);
}

void SendAck(Server* server) {
    TArray<uint8_t> packet;
    FcAppendAck(&packet, server->sendTag, s_file.TakeAckCount());
    Send(server, packet);
}

// The server is no longer ready; when it was current, the file in progress
// is lost and the request layer hears that there is no server. The socket
// stays as it is.
void DropServer(Server* server) {
    server->ready = false;
    // Restarts the retry delay, so a server just dropped is not the next one connected to.
    server->attemptMs = Now();
    if (server != s_curr)
        return;
    s_curr = nullptr;
    s_file.Abandon();
    s_file.ResetAckCount();
    Queue(PendingCall::SERVER_CHANGED, 0, 0);
}

// A real socket stays in server->sock until OnEnded runs, which also lowers the group count. A fed
// server gets no such report, so its pointer is cleared here, which makes FcSrvFeed return -1 from
// then on.
void CloseSocket(Server* server) {
    if (server->fed)
        server->sock = nullptr;  // no socket to report its end
    else if (server->sock)
        IoSocketDisconnect(server->sock);
}

void SwitchPort(Server* server) {
    ExeAddrSetPort(FcSrvOtherPort(ExeAddrGetPort(&server->addr)), &server->addr);
}

// Starts at most one connect in each group (group < 0: every group).
void StartConnects(int onlyGroup) {
    // With a current server no further connects are started; the search resumes once it is
    // dropped.
    if (s_curr || s_shuttingDown)
        return;
    for (unsigned g = 0; g < FC_SERVER_GROUPS; ++g) {
        if (onlyGroup >= 0 && unsigned(onlyGroup) != g)
            continue;
        if (s_connecting >= FC_SRV_MAX_CONNECTS)
            return;
        if (s_groupCount[g] >= FC_SRV_MAX_PER_GROUP)
            continue;
        TArray<Server*>& list = s_groups[g];
        bool recent = false;
        // One recent attempt or drop anywhere in the group holds back the whole group, which
        // spaces its connects out.
        for (Server* server : list)
            recent = recent || Since(server->attemptMs) < FC_SRV_GROUP_SPACING_MS;
        if (recent)
            continue;
        unsigned index = 0;
        // Finds the first server that is idle and past its retry delay.
        while (index < list.Count() &&
               (list[index]->connecting || list[index]->sock || Since(list[index]->attemptMs) < FC_SRV_RETRY_MS))
            ++index;
        if (index == list.Count())
            continue;
        Server* server = list[index];
        // The chosen server moves to the end, so the group is worked through in turn: A, B, C
        // becomes B, C, A after A is tried.
        list.DeleteOrdered(index);
        list.Add(&server, 1);
        server->attemptMs = Now();
        // The flag is set by each failed connect and cleared here, so repeated failures alternate
        // between the two ports.
        if (server->switchPort) {
            server->switchPort = false;
            SwitchPort(server);
        }
        // Counted before the connect is issued, so that the decrements in Notify have something to
        // undo whenever the result comes.
        ++s_connecting;
        ++s_groupCount[g];
        server->connecting = true;
        IoSocketConnect(&server->connectId, &server->addr, Notify, 0, reinterpret_cast<uintptr_t>(server),
                        s_greeting, FC_GREETING_BYTES, 0, 0, 0, 0);
    }
}

// Makes the fastest ready server current when the rule allows it.
void ChooseServer() {
    if (s_shuttingDown)
        return;
    TArray<FcSrvView> views;
    TArray<Server*> order;
    int current = -1;
    uint32_t now = Now();
    for (unsigned g = 0; g < FC_SERVER_GROUPS; ++g) {
        // views and order grow in step, so an index returned by FcSrvChoose also finds the server
        // in order.
        for (Server* server : s_groups[g]) {
            if (server == s_curr)
                current = int(order.Count());
            *views.New() = {g, server->ready, server->latencyMs, int32_t(now - server->attemptMs)};
            order.Add(&server, 1);
        }
    }
    int choice = FcSrvChoose(views.Ptr(), views.Count(), current);
    // A negative choice leaves everything as it is, including a current server.
    if (choice < 0)
        return;
    Server* best = order[unsigned(choice)];
    // Queues the loss of the old server ahead of the news of the new one, so the client sees them
    // in that order.
    if (s_curr)
        DropServer(s_curr);
    // The losers are only asked to disconnect; their entries stay in the table for a later search.
    for (Server* server : s_servers)
        if (server != best)
            CloseSocket(server);
    s_curr = best;
    // The hello may be long past by now; without a fresh stamp Timer could time the new server out
    // at once.
    best->recvMs = best->activityMs = Now();
    s_file.Abandon();
    s_file.ResetAckCount();
    // The network mode may have changed since the connection was made, and in mode 1 the starting
    // size already differs from the assumed one.
    AnnounceChunk(best);
    uint16_t port = ExeAddrGetPort(&best->addr);
    if (port != s_port.load()) {
        s_port.store(port);
        // A countdown already running is not restarted, so frequent changes cannot put the save
        // off forever.
        if (!s_portSaveTicks)
            s_portSaveTicks = PORT_SAVE_TICKS;
    }
    // The first octet is in the lowest byte: 0x0100007F prints as 127.0.0.1.
    LogWrite(LOG_DEBUG, "File server %u.%u.%u.%u:%u is current (%u ms)", best->addr.addr & 0xFF,
             (best->addr.addr >> 8) & 0xFF, (best->addr.addr >> 16) & 0xFF, best->addr.addr >> 24, port,
             best->latencyMs);
    Queue(PendingCall::SERVER_CHANGED, best->programFileId, best->dependFileId);
}

void LookupPass() {
    // Stamped even when no name is left to look up, so the next pass waits a full interval.
    s_lastLookupMs = Now();
    unsigned names[FC_SRV_NAMES];
    unsigned n = 0;
    for (unsigned i = 0; i < FC_SRV_NAMES; ++i)
        if (!s_nameResolved[i])
            names[n++] = i;
    if (!n)
        return;
    RandPm random;
    RandPmSeed(&random, Now());
    // Shuffles the unresolved names with 2n random swaps, so that they are not asked in a fixed
    // order. With a single name a equals b and nothing moves.
    for (unsigned k = 0; k < 2 * n; ++k) {
        unsigned a = RandPmNext(&random) % n;
        unsigned b = RandPmNext(&random) % n;
        if (a != b)
            std::swap(names[a], names[b]);
    }
    for (unsigned k = 0; k < n; ++k) {
        unsigned i = names[k];
        // A lookup still running from an earlier pass is left alone rather than started twice.
        if (s_lookupMask & (1u << i))
            continue;
        // Set before the lookup starts, because LookupDone clears it. A bit set after the answer
        // would stay set and keep shutdown waiting.
        s_lookupMask |= 1u << i;
        char16_t host[NAME_CHARS];
        DnsNameBuild(DNS_BASE_MAKER, u"File", i + 1, int(ProgramGetId()), NAME_CHARS, host, s_nameFlags);
        ExeAddrLookup(&s_lookupIds[i], LookupDone, host, s_port.load(), i);
    }
}

void LookupDone(uintptr_t userValue, const char16_t[], unsigned count, const ExeAddr records[]) {
    ASSERTMSG(userValue < FC_SRV_NAMES, "dnsIndex < arrsize(s_dns2dc)");
    ServerLock lock;
    unsigned index = unsigned(userValue);
    // Cleared ahead of the early return, since shutdown waits for the mask to become 0 even when
    // the lookup failed.
    s_lookupMask &= ~(1u << index);
    // A lookup without records leaves the name unresolved, so a later pass asks for it again.
    if (s_shuttingDown || !count)
        return;
    unsigned group = NAME_GROUP[index];
    for (unsigned i = 0; i < count; ++i) {
        if (records[i].family != EXE_ADDR_FAMILY_INET || FindServer(records[i].addr))
            continue;
        // Built by placement new in MEM_ALLOC memory, so FreeServer runs the destructor by hand
        // and then calls MemFree.
        auto* server = new (MEM_ALLOC(sizeof(Server), MEM_FLAG_ZERO)) Server();
        server->addr = records[i];
        server->group = group;
        server->attemptMs = Now() - NEW_SERVER_AGE_MS;
        s_servers.Add(&server, 1);
        s_groups[group].Add(&server, 1);
    }
    s_nameResolved[index] = true;
    StartConnects(int(group));
}

// Starts a connection from fresh state: nothing of the tags, run counts, chunk sizes or half-read
// packets of the previous one may carry over.
void OnConnected(Server* server, IoSocket* sock, uintptr_t* userWord) {
    server->connecting = false;
    server->connectId = 0;
    server->sock = sock;
    server->helloSeen = false;
    *userWord = reinterpret_cast<uintptr_t>(server);
    server->recvMs = server->activityMs = Now();
    server->reader = FcPacketReader();
    server->sendTag = FC_TAG_FIRST;
    server->sendTagMs = Now();
    server->speed = {};
    // Taken as known to the server without an announcement. Mode 0 starts at this size and so
    // sends nothing at first; mode 1 starts at the minimum and announces it once the server is
    // current.
    server->announcedChunk = 16384;
    server->modeChunk[0] = 16384;
    server->modeChunk[1] = FC_CHUNK_MIN;
}

void OnEnded(Server* server, IoSocket* sock) {
    IoSocketDelete(sock);
    // A socket that is not the server's present one is only deleted; the counts and state belong
    // to the other connection.
    if (server->sock != sock)
        return;
    server->sock = nullptr;
    // Only a server that never answered is tried on the other port; one
    // dropped for what it sent keeps its port.
    if (!server->helloSeen)
        server->switchPort = true;
    // Undoes the increment made when the connect started; the successful connect in between left
    // this count alone.
    --s_groupCount[server->group];
    server->reader = FcPacketReader();  // frees the assembly buffer
    DropServer(server);
    StartConnects(int(server->group));
    ChooseServer();
}

// Handles one checked packet; false is a protocol error.
bool Dispatch(Server* server, const FcPacket& packet) {
    switch (packet.type) {
        case FC_PKT_HELLO: {
            FcHello hello;
            FcParseHello(packet, &hello);
            server->dependFileId = hello.dependFileId;
            server->programFileId = hello.programFileId;
            // attemptMs still holds the connect start here, so the latency covers connecting as
            // well as waiting for the hello.
            server->latencyMs = Since(server->attemptMs);
            server->ready = true;
            server->helloSeen = true;
            // This hello may make the server current, or replace a current one if the rule in
            // FcSrvChoose allows it.
            ChooseServer();
            return true;
        }
        case FC_PKT_FILE_HEADER: {
            FcFileHeader header;
            return FcParseFileHeader(packet, &header) && s_file.Begin(header);
        }
        case FC_PKT_FILE_DATA: {
            FcDataResult result = s_file.Append(packet.payload, packet.payloadBytes);
            if (result == FC_DATA_ERROR)
                return false;
            bool complete = result == FC_DATA_COMPLETE;
            if (complete) {
                FcFileHeader header;
                TArray<uint8_t> data;
                // The file is moved out of s_file first, because the lock is released during the
                // call and another thread may abandon s_file meanwhile.
                s_file.TakeFile(&header, &data);
                bool accepted = false;
                const FcSrvClient* client = s_client;
                // Works only because Notify and FcSrvFeed hold the lock at a single level here. An
                // extra ServerLock around Receive would make CallOut refuse, and the file would
                // end in a protocol error.
                bool called = client && ServerLock::CallOut([&] {
                    accepted = client->fileReceived(header.fileId, header.crc, header.uncompressedBytes,
                                                    header.compressedBytes, &data);
                });
                if (!called) {
                    LogWrite(LOG_ERROR, "File server: file %u arrived with no one to take it", header.fileId);
                    return false;
                }
                // A refusal is treated like a malformed packet: Receive closes the connection and
                // looks for another server.
                if (!accepted) {
                    LogWrite(LOG_ERROR, "File server: file %u was refused", header.fileId);
                    return false;
                }
                // During the call the server may have been dropped and s_file reset, so
                // acknowledging now would send a count that does not belong to this connection.
                if (server != s_curr)
                    return true;  // dropped meanwhile
            }
            // Advancing the tag before the ack opens a new exchange, whose answer gives the next
            // speed sample; a plain ack stays in the present one.
            switch (s_file.AckAction(complete, s_busy, server->modeChunk[s_mode])) {
                case FC_ACK_ADVANCE:
                    AdvanceSendTag(server);
                    SendAck(server);
                    break;
                case FC_ACK_NOW:
                    SendAck(server);
                    break;
                case FC_ACK_NONE:
                    break;
            }
            return true;
        }
        case FC_PKT_CANCEL:
            Queue(PendingCall::CANCEL_ANSWER, FcParseCancelAnswer(packet), 0);
            return true;
        default:  // packets 1 and 9 carry nothing the client uses
            return true;
    }
}

// The receive loop; false is a protocol error (already handled).
bool Receive(Server* server, IoSocketReceiveRecord* record) {
    server->recvMs = server->activityMs = Now();
    uint32_t used = 0;
    // One buffer may hold several packets. With 100 bytes of which the first read takes 40, the
    // next starts at offset 40 with 60 left. The loop also ends when a fed server is closed.
    while (server->sock) {
        uint32_t consumed = 0;
        FcPacket packet;
        FcReadResult result = server->reader.Read(record->buffer + used, record->bytes - used, &consumed, &packet);
        used += consumed;
        if (result == FC_READ_MORE)
            break;
        bool ok = result == FC_READ_PACKET;
        // Only the first packet of an answer is timed; later packets of the same exchange would
        // measure the transfer rather than the reply.
        if (ok && packet.newExchange) {
        if (FcSpeedSample(&server->speed, &server->modeChunk[s_mode], Since(server->sendTagMs), s_mode))
                AnnounceChunk(server);
        }
        // The order matters: Dispatch relies on the packet having passed the check, which depends
        // on whether this server is current.
        ok = ok && FcCheckServerPacket(packet, server == s_curr) && Dispatch(server, packet);
        if (!ok) {
            // Set on the error path too, so the record tells how far reading got before the
            // connection was given up.
            record->bytesConsumed = used;
            CloseSocket(server);
            DropServer(server);
            ChooseServer();
            return false;
        }
    }
    record->bytesConsumed = used;
    return true;
}

int Notify(IoSocket* sock, unsigned code, void* record, uintptr_t* userWord) {
    ServerLock lock;
    switch (code) {
        case IO_SOCKET_CONNECT_FAILED: {
            // Before a connection exists the server comes from the connect record; later events
            // find it in the user word that OnConnected stored.
            auto* server = reinterpret_cast<Server*>(static_cast<IoSocketConnectRecord*>(record)->userValue);
            --s_connecting;
            --s_groupCount[server->group];
            server->connecting = false;
            server->connectId = 0;
            server->switchPort = true;
            StartConnects(int(server->group));
            ChooseServer();
            return 0;
        }
        case IO_SOCKET_CONNECTED: {
            auto* server = reinterpret_cast<Server*>(static_cast<IoSocketConnectRecord*>(record)->userValue);
            // The group count stays up, because it covers connected servers too and falls only
            // when the socket ends.
            --s_connecting;
            OnConnected(server, sock, userWord);
            // A connect that completes during shutdown is still recorded first, so that OnEnded
            // finds the socket and the shutdown loop waits for it.
            if (s_shuttingDown) {
                IoSocketDisconnect(sock);
                return 0;
            }
            return 1;
        }
        case IO_SOCKET_ENDED:
            OnEnded(reinterpret_cast<Server*>(*userWord), sock);
            return 0;
        case IO_SOCKET_RECEIVED: {
            auto* server = reinterpret_cast<Server*>(*userWord);
            // Data from a socket the server no longer uses is ignored.
            if (server->sock != sock)
                return 0;
            return Receive(server, static_cast<IoSocketReceiveRecord*>(record)) ? 1 : 0;
        }
        default:
            return 1;
    }
}

void SavePort() {
    if (s_profileArchive)
        FcSrvProfileSavePort(s_profileArchive, s_port.load());
}

uint32_t Timer(uintptr_t) {
    ServerLock lock;
    if (s_shuttingDown)
        return EXE_TIMER_UNARMED;
    // Counts down only while a save is pending; the call that brings it to 0 writes the port.
    if (s_portSaveTicks && !--s_portSaveTicks)
        SavePort();
    if (Server* server = s_curr) {
        if (Since(server->activityMs) >= FC_SRV_KEEPALIVE_MS) {
            TArray<uint8_t> packet;
            FcAppendKeepAlive(&packet, server->sendTag);
            Send(server, packet);
            server->activityMs = Now();
        }
        // The limit depends on whether the client is busy, that is, whether an answer is expected.
        if (Since(server->recvMs) >= (s_busy ? FC_SRV_BUSY_TIMEOUT_MS : FC_SRV_IDLE_TIMEOUT_MS)) {
            LogWrite(LOG_ERROR, "File server: nothing received for %u ms, disconnecting", Since(server->recvMs));
            CloseSocket(server);
            DropServer(server);
            ChooseServer();
        }
    } else {
        // Without a current server each tick retries names, connects and the choice, since waiting
        // periods can run out with no socket event to mark it.
        if (Since(s_lastLookupMs) >= FC_SRV_LOOKUP_INTERVAL_MS)
            LookupPass();
        StartConnects(-1);
        ChooseServer();
    }
    return FC_SRV_TIMER_MS;
}

// Under the server lock: the state of a transport that has just started.
void ResetState(const FcSrvClient* client, ExeFileArchive* profileArchive, uint32_t nameFlags) {
    ASSERT(client && client->serverChanged && client->fileReceived && client->cancelAnswer);
    // A previous run must have ended completely: its servers and timer would otherwise be lost or
    // mixed with the new ones. The port and the clock are kept from one run to the next.
    ASSERTMSG(!s_timer && s_servers.Empty(), "the file-server transport is already running");
    s_client = client;
    s_profileArchive = profileArchive;
    s_nameFlags = nameFlags;
    s_shuttingDown = false;
    s_curr = nullptr;
    memset(s_nameResolved, 0, sizeof(s_nameResolved));
    s_lookupMask = 0;
    s_connecting = 0;
    memset(s_groupCount, 0, sizeof(s_groupCount));
    s_mode = 0;
    s_busy = false;
    s_portSaveTicks = 0;
    s_file = FcFileRecv();
    s_pending.Clear();
    FcBuildGreeting(s_greeting, ProgramGetId());
}

// Keeps the order of the rest, which StartConnects uses as its turn order.
void RemoveFrom(TArray<Server*>* list, Server* server) {
    for (unsigned i = 0; i < list->Count(); ++i) {
        if ((*list)[i] == server) {
            list->DeleteOrdered(i);
            return;
        }
    }
}

void FreeServer(Server* server) {
    ASSERTMSG(s_curr != server, "s_currSrv != this");
    RemoveFrom(&s_servers, server);
    RemoveFrom(&s_groups[server->group], server);
    server->~Server();
    MemFree(server);
}

Server* s_fedServer;
char s_fedSocketTag;  // its address stands for the fed server's socket

}  // namespace

void FcSrvStart(const FcSrvClient* client, ExeFileArchive* profileArchive, uint32_t nameFlags) {
    {
        ServerLock lock;
        ResetState(client, profileArchive, nameFlags);
        uint16_t port = s_port.load();
        // A saved port replaces the present one only if it can be read, and it must be in place
        // before LookupPass passes the port on.
        if (profileArchive && FcSrvProfileReadPort(profileArchive, &port))
            s_port.store(port);
        LookupPass();
    }
    ExeTimerCreate(&s_timer, Timer, FC_SRV_TIMER_MS, 0, nullptr);
}

// Must not be called from inside a serverChanged or cancelAnswer call: the loop below waits for
// that delivery to end and would wait for itself.
void FcSrvShutdown() {
    if (s_timer) {
        // Done without the server lock, which a running Timer call needs in order to finish.
        ExeTimerDelete(s_timer, true);
        s_timer = nullptr;
    }
    {
        ServerLock lock;
        // Set before the drop, so that DropServer queues no call and nothing starts a new connect.
        s_shuttingDown = true;
        s_pending.Clear();
        if (s_curr)
            DropServer(s_curr);
        for (Server* server : s_servers)
            CloseSocket(server);
    }
    IoSocketConnectCancel(Notify, 0);
    ExeAddrLookupCancel(LookupDone, 0);
    for (;;) {
        {
            ServerLock lock;
            // A thread still delivering a call into the request layer is
            // waited for, so that none arrives after this returns.
            if (!s_lookupMask && !s_delivering) {
                // Runs backwards because FreeServer removes the entry from this array; the indexes
                // still to be visited are unaffected.
                for (unsigned i = s_servers.Count(); i--;) {
                    Server* server = s_servers[i];
                    // A server with a connect or socket outstanding stays until Notify has
                    // reported its end, as that callback still uses the pointer.
                    if (!server->connecting && !server->sock)
                        FreeServer(server);
                }
                if (s_servers.Empty())
                    break;
            }
        }
        // Sleeps with the lock released, so that the callbacks being waited for can take it.
        IoSleep(SHUTDOWN_POLL_MS);
    }
    ServerLock lock;
    s_file = FcFileRecv();
    s_client = nullptr;
    s_profileArchive = nullptr;
}

unsigned FcSrvGetState() {
    ServerLock lock;
    if (s_curr)
        return FC_SRV_CONNECTED;
    // An empty table means either lookups under way or none running; once servers are known, the
    // state is connecting even between attempts.
    if (s_servers.Empty())
        return s_lookupMask ? FC_SRV_LOOKING_UP : FC_SRV_NO_SERVER;
    return FC_SRV_CONNECTING;
}

void FcSrvGetProgress(FcSrvProgress* progress) {
    ASSERT(progress);
    ServerLock lock;
    // Read under one lock, so the three figures belong to the same moment.
    progress->fileReceived = s_file.Received();
    progress->fileBytes = s_file.Expected();
    progress->totalBytes = s_file.TotalBytes();
}

void FcSrvSetBusy(bool busy) {
    ServerLock lock;
    s_busy = busy;
    // Restarts both clocks, so the busy timeout counts from now and not from the last byte of an
    // idle period.
    if (busy && s_curr)
        s_curr->recvMs = s_curr->activityMs = Now();
}

void FcSrvSendRequest(const FcRequestEntry* entries, unsigned count) {
    ASSERT(entries && count && count <= FC_REQUEST_MAX_ENTRIES);
    ServerLock lock;
    Server* server = s_curr;
    // Without a current server the request is dropped and the caller is not told.
    if (!server)
        return;
    AdvanceSendTag(server);
    TArray<uint8_t> packets;
    // An ack still owed goes out ahead of the request in the same send.
    if (s_file.BytesSinceAck())
        FcAppendAck(&packets, server->sendTag, s_file.TakeAckCount());
    FcAppendRequest(&packets, server->sendTag, entries, count);
    Send(server, packets);
}

void FcSrvSendCancelMarker() {
    ServerLock lock;
    if (Server* server = s_curr) {
        TArray<uint8_t> packet;
        FcAppendCancelMarker(&packet, server->sendTag);
        Send(server, packet);
    }
}

void FcSrvSetNetworkMode(unsigned mode) {
    ASSERT(mode < 2);
    ServerLock lock;
    s_mode = mode;
    // Each mode has its own size, so a switch may need an announcement; with equal sizes nothing
    // is sent.
    if (s_curr)
        AnnounceChunk(s_curr);
}

void FcSrvDropCurrent() {
    ServerLock lock;
    if (Server* server = s_curr) {
        // Closing comes before dropping, and the choice last, so that a ready server can take over
        // at once.
        CloseSocket(server);
        DropServer(server);
        ChooseServer();
    }
}

uint16_t FcSrvGetPort() {
    return s_port.load();
}

void FcSrvSetClock(FcSrvClockFunc clock) {
    ServerLock lock;
    s_clock = clock;
}

void FcSrvFeedBegin(const FcSrvClient* client, uint32_t programFileId, uint32_t dependFileId) {
    ServerLock lock;
    ResetState(client, nullptr, 0);
    auto* server = new (MEM_ALLOC(sizeof(Server), MEM_FLAG_ZERO)) Server();
    server->fed = true;
    server->addr.family = EXE_ADDR_FAMILY_INET;
    server->addr.addr = 0x0100007F;  // 127.0.0.1
    ExeAddrSetPort(s_port.load(), &server->addr);
    server->attemptMs = Now();
    s_servers.Add(&server, 1);
    s_groups[0].Add(&server, 1);
    // Counted by hand, since this server does not pass through StartConnects.
    ++s_groupCount[0];
    uintptr_t userWord = 0;
    // The address only serves as a non-null handle. Send and CloseSocket test fed before using the
    // socket, so it does not reach the socket calls.
    OnConnected(server, reinterpret_cast<IoSocket*>(&s_fedSocketTag), &userWord);
    server->programFileId = programFileId;
    server->dependFileId = dependFileId;
    // Stands in for the hello packet, so the caller can feed file packets straight away.
    server->ready = server->helloSeen = true;
    server->latencyMs = 0;
    s_fedServer = server;
    ChooseServer();
}

int FcSrvFeed(const uint8_t* data, uint32_t bytes) {
    ServerLock lock;
    Server* server = s_fedServer;
    if (!server || !server->sock)
        return -1;
    IoSocketReceiveRecord record = {};
    record.buffer = data;
    record.bytes = bytes;
    // After a protocol error the fed server has no socket, so further calls return -1 as well.
    if (!Receive(server, &record))
        return -1;
    return int(record.bytesConsumed);
}

void FcSrvFeedTakeSent(TArray<uint8_t>* sent) {
    ServerLock lock;
    *sent = std::move(s_fedSent);
    s_fedSent.Clear();
}

void FcSrvFeedEnd() {
    ServerLock lock;
    s_shuttingDown = true;
    s_pending.Clear();
    if (s_curr)
        DropServer(s_curr);
    // No waiting is needed as in FcSrvShutdown: no lookup, connect or real socket refers to the
    // fed server. FreeServer shortens the table, so entry 0 is the next one each time.
    while (!s_servers.Empty())
        FreeServer(s_servers[0]);
    s_fedServer = nullptr;
    s_fedSent.Clear();
    s_file = FcFileRecv();
    s_client = nullptr;
}
