// Connection records, the authentication server's addresses and lookups, and
// the socket procedure. Everything here runs under the connection lock: the
// socket procedure on I/O workers, the lookup callback on the lookup thread,
// and the operations on the game thread.
#include "Game/Net/Cli/GcConn.h"

#include <cstring>
#include <unordered_map>

#include "Base/Os/Io.h"
#include "Base/Os/Lock.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Program.h"
#include "Base/Rtl/Rand.h"
#include "Base/Services/DnsName.h"
#include "Engine/Event/Event.h"
#include "Game/Net/Cli/GcAuthDefs.h"
#include "Game/Net/Cli/GcStore.h"
#include "Net/Msg/MsgEntropy.h"

namespace {

constexpr uint32_t LOOKUP_NONE = 1;
constexpr unsigned SOCKET_BUFFER_BYTES = 65535;

// The lock must allow the same thread to take it again: the socket procedure holds it while
// GcConnRelease and the record's destructor lock it once more.
struct ConnState {
    CritSect lock;
    // Null before GcConnInit and after GcConnShutdown; Post then fails and failed connects are not
    // retried.
    EventContext* context = nullptr;
    uint32_t port = GC_DEFAULT_PORT;
    RandPm random{};
    uint32_t nextId = 0;
    uint32_t lookupIndex = LOOKUP_NONE;
    uint32_t lookupsRunning = 0;
    std::vector<ExeAddr> addresses;
    // Set while the address was given by hand; lookup results and GcConnInit then leave the list
    // alone.
    bool fixed = false;
    bool fqdn = false;
    // A preference only: it is used when the address list holds exactly the same bytes.
    ExeAddr lastGood{};
    GcConn* currentAuth = nullptr;
    // Borrowed pointers: a record takes itself out in its destructor.
    std::unordered_map<uint32_t, GcConn*> table;
};

// Never destroyed: an I/O worker may still run the socket procedure while
// the process exits.
ConnState& State() {
    static ConnState* state = new ConnState;
    return *state;
}

// Live records plus running lookups. GcConnWaitIdle polls it without the lock, hence the atomic.
std::atomic<uint32_t> s_outstanding{0};
std::atomic<unsigned> s_created{0};

bool Post(uint32_t target, uint32_t code, const void* data, uint32_t bytes) {
    ConnState& s = State();
    return s.context && EventPost(s.context, target, code, data, bytes);
}

void StartConnect(GcConn* conn) {
    IoSocketConnect(&conn->pendingConnect, &conn->addr, GcConnSocketProc, 0, reinterpret_cast<uintptr_t>(conn),
                    conn->connectData.data(), unsigned(conn->connectData.size()), 0, 0, SOCKET_BUFFER_BYTES,
                    SOCKET_BUFFER_BYTES);
}

GcConn* CreateLocked(uint32_t kind, int32_t retries, const ExeAddr& addr, const void* data, unsigned bytes) {
    ConnState& s = State();
    auto* conn = new GcConn;
    do {
        // Ids wrap from 0xFFFFFFFF past 0 to 1, because events that belong to no single connection
        // are posted to target 0. An id still in the table is skipped.
        if (++s.nextId == 0)
            s.nextId = 1;
    } while (s.table.count(s.nextId));
    conn->id = s.nextId;
    conn->kind = kind;
    conn->retriesLeft = retries;
    conn->addr = addr;
    conn->connectData.reserve(256);
    const uint8_t* p = static_cast<const uint8_t*>(data);
    // A copy, so that a retry can send the same bytes after the caller's buffer is gone.
    conn->connectData.assign(p, p + bytes);
    ++s_outstanding;
    ++s_created;
    s.table[conn->id] = conn;
    return conn;
}

void AuthConnectStartLocked() {
    ConnState& s = State();
    if (s.currentAuth || s.addresses.empty())
        return;
    uint8_t data[GC_AUTH_CONNECT_BYTES];
    const uint32_t words[4] = {GC_AUTH_CONNECT_MAGIC, ProgramGetBuild(), ProgramGetId(), GC_AUTH_CONNECT_VERSION};
    // Writes each word low byte first whatever the machine's byte order: 0x000C0400 becomes 00 04
    // 0C 00.
    for (unsigned i = 0; i < 4; ++i)
        for (unsigned b = 0; b < 4; ++b)
            data[i * 4 + b] = uint8_t(words[i] >> (8 * b));
    const ExeAddr* chosen = nullptr;
    for (const ExeAddr& addr : s.addresses)
        if (!memcmp(&addr, &s.lastGood, sizeof(addr)))
            chosen = &addr;
    // With three addresses a draw of 7 picks index 7 % 3 = 1. The list is not empty here, so the
    // modulo is defined.
    if (!chosen)
        chosen = &s.addresses[RandPmNext(&s.random) % s.addresses.size()];
    GcConn* conn = CreateLocked(GC_PROTOCOL_AUTH, 1, *chosen, data, sizeof(data));
    // Set before the connect starts: a failure reported from inside StartConnect can delete the
    // record, and setting the pointer afterwards would leave it dangling.
    s.currentAuth = conn;
    StartConnect(conn);
}

// Collected first: a socket layer that reports at once may release records
// (and so change the table) inside these calls.
void CloseKindLocked(uint32_t kind, bool all = false) {
    ConnState& s = State();
    std::vector<IoSocket*> sockets;
    std::vector<uint32_t> pending;
    for (auto& [id, conn] : s.table) {
        if (conn->kind != kind && !all)
            continue;
        if (conn->sock)
            sockets.push_back(conn->sock);
        else if (conn->pendingConnect)
            pending.push_back(conn->pendingConnect);
    }
    for (IoSocket* sock : sockets)
        IoSocketDisconnect(sock);
    for (uint32_t id : pending)
        IoSocketConnectCancel(GcConnSocketProc, id);
}

// userValue is the lookup index. A result for an index that is no longer wanted, or one after
// shutdown, only clears its running bit.
void LookupProc(uintptr_t userValue, const char16_t /*name*/[], unsigned count, const ExeAddr records[]) {
    ConnState& s = State();
    {
        CCritSectLock lock(&s.lock);
        const uint32_t index = uint32_t(userValue);
        s.lookupsRunning &= ~(1u << index);
        if (index == s.lookupIndex && s.context) {
            if (!s.fixed) {
                s.addresses.assign(records, records + count);
                for (ExeAddr& addr : s.addresses)
                    ExeAddrSetPort(uint16_t(s.port), &addr);
            }
            // An empty result starts nothing, but the event is still posted, and GcConnAuthError
            // can then report GC_ERROR_NO_SERVERS.
            AuthConnectStartLocked();
            Post(0, GC_EVENT_LOOKUP_DONE, nullptr, 0);
        }
    }
    // Comes last and outside the lock, since GcConnWaitIdle may return as soon as the count
    // reaches zero.
    --s_outstanding;
}

}  // namespace

// Runs when GcConnRelease drops the last reference. The record owns its socket, and it clears
// currentAuth because that pointer holds no reference of its own.
GcConn::~GcConn() {
    if (sock)
        IoSocketDelete(sock);
    ConnState& s = State();
    CCritSectLock lock(&s.lock);
    auto found = s.table.find(id);
    if (found != s.table.end() && found->second == this)
        s.table.erase(found);
    if (s.currentAuth == this)
        s.currentAuth = nullptr;
    ASSERTMSG(!m_refCount, "!m_refCount");
    --s_outstanding;
}

void GcConnInit(uint32_t port) {
    ConnState& s = State();
    CCritSectLock lock(&s.lock);
    s.context = EventContextGetActive();
    s.port = port ? port : GC_DEFAULT_PORT;
    uint32_t seed;
    EntropyFill32(&seed);
    RandPmSeed(&s.random, seed);
    s.lookupIndex = LOOKUP_NONE;
    s.currentAuth = nullptr;
    if (!s.fixed)
        s.addresses.clear();
}

void GcConnSetFqdn(bool fqdn) {
    ConnState& s = State();
    CCritSectLock lock(&s.lock);
    s.fqdn = fqdn;
}

bool GcConnSetAuthServer(const char16_t text[]) {
    ConnState& s = State();
    CCritSectLock lock(&s.lock);
    ExeAddr addr;
    if (!text || !ExeAddrFromString(&addr, text, GC_DEFAULT_PORT)) {
        s.fixed = false;
        return false;
    }
    LogWrite(LOG_PERF, u"AuthSrv (%s)", text);
    s.addresses.assign(1, addr);
    s.fixed = true;
    return true;
}

void GcConnClearAuthServer() {
    ConnState& s = State();
    CCritSectLock lock(&s.lock);
    s.fixed = false;
    s.addresses.clear();
    s.lastGood = ExeAddr{};
}

// Returns true only when the lookup index changes; that drops the old connection and, unless the
// address is fixed, the address list. It then connects at once if an address is known, or starts a
// lookup whose callback connects later.
bool GcConnAuthConnect(uint32_t index, const ExeAddr* preferred) {
    ConnState& s = State();
    CCritSectLock lock(&s.lock);
    bool changed = false;
    if (index == s.lookupIndex || index == LOOKUP_NONE) {
        if (!s.fixed && preferred)
            s.lastGood = *preferred;
    } else {
        changed = true;
        s.lookupIndex = index;
        // Cleared before the close, because AuthConnectStartLocked does nothing while a current
        // connection is set and the old one may end later.
        s.currentAuth = nullptr;
        CloseKindLocked(GC_PROTOCOL_AUTH);
        if (!s.fixed) {
            s.addresses.clear();
            if (preferred)
                s.lastGood = *preferred;
        }
    }
    if (!s.addresses.empty()) {
        AuthConnectStartLocked();
    } else if (s.lookupIndex != LOOKUP_NONE && !(s.lookupsRunning & (1u << s.lookupIndex))) {
        ASSERTMSG(s.lookupIndex == 0, "No valid case for switch variable 'dns'");
        // Marks the lookup as running, so a repeated call before the answer does not start a
        // second one.
        s.lookupsRunning |= 1u << s.lookupIndex;
        char16_t host[GC_AUTH_HOST_CHARS + 1];
        DnsNameBuild(DNS_BASE_MAKER, u"Auth", 1, int(ProgramGetId()), GC_AUTH_HOST_CHARS, host,
                     s.fqdn ? uint32_t(DNS_FLAG_FQDN) : 0u);
        // Counted before the lookup starts, so that the callback's decrement cannot come first.
        ++s_outstanding;
        uint32_t cancelId;
        ExeAddrLookup(&cancelId, LookupProc, host, s.port, s.lookupIndex);
    }
    return changed;
}

void GcConnGameConnect(uint32_t kind, const ExeAddr* address, const void* data, unsigned bytes) {
    if (EventContextIsPlayback())
        return;
    ConnState& s = State();
    CCritSectLock lock(&s.lock);
    ExeAddr addr = *address;
    ExeAddrSetPort(uint16_t(s.port), &addr);
    GcConn* conn = CreateLocked(kind, 2, addr, data, bytes);
    StartConnect(conn);
}

void GcConnCloseKind(uint32_t kind) {
    ConnState& s = State();
    CCritSectLock lock(&s.lock);
    if (kind == GC_PROTOCOL_AUTH)
        s.currentAuth = nullptr;
    CloseKindLocked(kind);
}

// -1 covers a running lookup as well as a current connection, whether connecting or open. With
// neither, the list tells whether there was nothing to try or trying failed.
int32_t GcConnAuthError() {
    ConnState& s = State();
    CCritSectLock lock(&s.lock);
    if (s.lookupsRunning || s.currentAuth)
        return -1;
    return s.addresses.empty() ? GC_ERROR_NO_SERVERS : GC_ERROR_UNREACHABLE;
}

void GcConnShutdown() {
    ConnState& s = State();
    {
        // The context goes first: a connect cancelled below must not be
        // retried, and nothing is posted any more.
        CCritSectLock lock(&s.lock);
        s.context = nullptr;
        s.currentAuth = nullptr;
    }
    IoSocketConnectCancel(GcConnSocketProc, 0);
    ExeAddrLookupCancel(LookupProc, 0);
    CCritSectLock lock(&s.lock);
    CloseKindLocked(0, true);
    // Connected events that the game thread will never handle give their
    // references back.
    std::vector<GcConn*> unclaimed;
    // Collected first, because a release may erase the record from the table being walked.
    // Clearing posted keeps GcConnTakeConnected from handing out the same reference.
    for (auto& [id, conn] : s.table)
        if (conn->posted) {
            conn->posted = false;
            unclaimed.push_back(conn);
        }
    for (GcConn* conn : unclaimed)
        GcConnRelease(conn);
}

void GcConnWaitIdle() {
    ASSERTMSG(!State().context, "!s_context");
    // Bounded: a socket layer that never reports an end must not hang the
    // shut-down.
    for (unsigned waited = 0; s_outstanding.load(); waited += 10) {
        if (waited >= 10000) {
            LogWrite(LOG_ERROR, "GcConnWaitIdle: %u connections or lookups still outstanding",
                     s_outstanding.load());
            return;
        }
        IoSleep(10);
    }
}

void GcConnRelease(GcConn* conn) {
    ConnState& s = State();
    bool last;
    {
        CCritSectLock lock(&s.lock);
        // fetch_sub returns the count before the change, so 1 means this was the last reference; 0
        // would be one release too many.
        const uint32_t prev = conn->m_refCount.fetch_sub(1);
        ASSERTMSG(prev, "prevCount");
        last = prev == 1;
    }
    if (last)
        delete conn;
}

GcConn* GcConnAcquire(uint32_t connId) {
    ConnState& s = State();
    CCritSectLock lock(&s.lock);
    auto found = s.table.find(connId);
    if (found == s.table.end())
        return nullptr;
    // The caller owns this reference and gives it back with GcConnRelease.
    ++found->second->m_refCount;
    return found->second;
}

GcConn* GcConnTakeConnected(uint32_t connId) {
    ConnState& s = State();
    CCritSectLock lock(&s.lock);
    auto found = s.table.find(connId);
    if (found == s.table.end() || !found->second->posted)
        return nullptr;
    // Hands over the reference taken when the event was posted, without adding one. A second call
    // for the same id gets null.
    found->second->posted = false;
    return found->second;
}

unsigned GcConnCreatedCount() {
    return s_created.load();
}

IoSocket* GcConnGetSocket(uint32_t connId) {
    ConnState& s = State();
    CCritSectLock lock(&s.lock);
    auto found = s.table.find(connId);
    return found == s.table.end() ? nullptr : found->second->sock;
}

// Connect results carry the record in userValue; from then on it comes from the socket's user
// word, set on connecting.
int GcConnSocketProc(IoSocket* sock, unsigned code, void* record, uintptr_t* userWord) {
    ConnState& s = State();
    CCritSectLock lock(&s.lock);
    switch (code) {
        case IO_SOCKET_CONNECT_FAILED: {
            auto* conn = reinterpret_cast<GcConn*>(static_cast<IoSocketConnectRecord*>(record)->userValue);
            conn->pendingConnect = 0;
            if (s.currentAuth == conn)
                s.currentAuth = nullptr;
            // Post-decrement: with one retry, the first failure sees 1 and reconnects, the second
            // sees 0 and gives up. Game connections start with 2 and so get three attempts.
            if (s.context && conn->retriesLeft-- > 0) {
                LogWrite(LOG_ERROR, "Retrying %s server connection", conn->kind == GC_PROTOCOL_AUTH ? "auth" : "game");
                if (conn->kind == GC_PROTOCOL_AUTH && !s.currentAuth)
                    s.currentAuth = conn;
                StartConnect(conn);
                return 0;
            }
            const uint32_t kind = conn->kind;
            if (s.context) {
                Post(0, GC_EVENT_CONNECT_FAILED, &kind, sizeof(kind));
                // Drops the preference, so the next attempt draws from the whole list unless a new
                // preferred address is given.
                if (kind == GC_PROTOCOL_AUTH)
                    s.lastGood = ExeAddr{};
            }
            GcConnRelease(conn);
            return 0;
        }
        case IO_SOCKET_CONNECTED: {
            auto* conn = reinterpret_cast<GcConn*>(static_cast<IoSocketConnectRecord*>(record)->userValue);
            conn->sock = sock;
            conn->pendingConnect = 0;
            *userWord = reinterpret_cast<uintptr_t>(conn);
            GcConnectInfo info{};
            // Only the low 32 bits of the pointers are kept here; GcConnAcquire and
            // GcConnTakeConnected go by connId instead.
            info.socketHandle = uint32_t(reinterpret_cast<uintptr_t>(sock));
            info.connHandle = uint32_t(reinterpret_cast<uintptr_t>(conn));
            info.addr = conn->addr;
            info.kind = conn->kind;
            info.connId = conn->id;
            EntropyFill(sizeof(info.random), info.random);
            if (!Post(0, GC_EVENT_CONNECTED, &info, sizeof(info))) {
                // No one will take the connection: it is closed, and its end
                // releases the record.
                IoSocketDisconnect(sock);
                return 0;
            }
            // A second reference, on behalf of the posted event. Adding it after Post is in time,
            // because the taker needs the lock held here.
            ++conn->m_refCount;
            conn->posted = true;
            return 1;
        }
        case IO_SOCKET_ENDED: {
            auto* conn = reinterpret_cast<GcConn*>(*userWord);
            // Without a record nothing else here owns the socket, so it is deleted at once;
            // otherwise the record's destructor does it.
            if (!conn) {
                IoSocketDelete(sock);
                return 0;
            }
            if (s.currentAuth == conn)
                s.currentAuth = nullptr;
            Post(conn->id, GC_EVENT_CLOSED, nullptr, 0);
            GcConnRelease(conn);
            return 0;
        }
        case IO_SOCKET_RECEIVED: {
            auto* conn = reinterpret_cast<GcConn*>(*userWord);
            auto* read = static_cast<IoSocketReceiveRecord*>(record);
            read->bytesConsumed = read->bytes;
            return conn && Post(conn->id, GC_EVENT_DATA, read->buffer, read->bytes) ? 1 : 0;
        }
        default:
            return 0;
    }
}

namespace {

struct AddrCache {
    bool loaded = false;
    ExeAddr addr{};
};
AddrCache s_addrCache;

}  // namespace

const ExeAddr* GcAuthAddrLoad() {
    if (!s_addrCache.loaded) {
        // Set before reading, so a missing or stale entry is not read again and later calls return
        // the zeroed address until one is saved.
        s_addrCache.loaded = true;
        s_addrCache.addr = ExeAddr{};
        uint8_t data[28];
        if (GcStoreRead(2, 2, data, sizeof(data)) == sizeof(data)) {
            uint32_t written = 0;
            for (unsigned b = 0; b < 4; ++b)
                written |= uint32_t(data[24 + b]) << (8 * b);
            // Entries up to 43199 seconds old count, one second less than twelve hours.
            if (GcStoreSeconds() - written <= 43199)
                memcpy(&s_addrCache.addr, data, sizeof(ExeAddr));
        }
    }
    return &s_addrCache.addr;
}

void GcAuthAddrSave(const ExeAddr* address) {
    // An unchanged address is not written again, so its stored time stays that of the earlier
    // save.
    if (s_addrCache.loaded && !memcmp(&s_addrCache.addr, address, sizeof(ExeAddr)))
        return;
    s_addrCache.loaded = true;
    s_addrCache.addr = *address;
    uint8_t data[28];
    memcpy(data, address, sizeof(ExeAddr));
    const uint32_t now = GcStoreSeconds();
    for (unsigned b = 0; b < 4; ++b)
        data[24 + b] = uint8_t(now >> (8 * b));
    GcStoreWrite(2, 2, data, sizeof(data));
}

// Clears only the copy in memory; the next GcAuthAddrLoad reads the store again.
void GcAuthAddrReset() {
    s_addrCache = AddrCache{};
}
