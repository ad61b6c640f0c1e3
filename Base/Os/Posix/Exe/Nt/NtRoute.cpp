// Routes of accepted sockets: the first bytes of an incoming connection name
// what it carries, either one nonzero protocol byte or a header {0, protocol,
// u16 header length, u32 key 1, u32 key 2, ...}; the route registered for
// that key takes the socket.
#include "Base/Os/Lock.h"
#include "Base/Os/Posix/Exe/Nt/NtSocket.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Mem.h"
#include "Base/Rtl/THashTable.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>
#include <new>

namespace {

// Keeps a table of notify functions by protocol and two keys, and hands a socket that has no owner
// yet to the function its first bytes select. IoSocketAddRoute and IoSocketRemoveRoute change the
// table; NtSocketRouteDispatch parses the bytes, looks the key up and reports the accept, then
// whatever bytes the owner left. Its answer is that of a notify function: 1 to go on receiving, 0
// to stop.
constexpr uint32_t CONNHASH_FLAGS_IGNORE = 1;
constexpr uint32_t ROUTE_HEADER_MIN = 12;

struct RouteKey {
    uint32_t protocol;
    uint32_t key1;
    uint32_t key2;
    // Key 1 stays out of the hash because a route with key 1 of 0 must be found from any key 1:
    // {8, 0, 5} and {8, 3, 5} both hash to 8 ^ 5 = 13.
    uint32_t GetHash() const { return protocol ^ key2; }
};

struct Route : RouteKey {
    uint32_t flags;
    THashLink<Route> link;
    IoSocketNotifyFunc notifyProc;
    // A route with key 1 of 0 takes any key 1.
    bool operator==(const RouteKey& key) const {
        return protocol == key.protocol && key2 == key.key2 && (key1 == key.key1 || !key1);
    }
};

CritSect s_routeLock;  // changes of the table; lookups also take the program's CLock shared
THashTable<Route, RouteKey>* s_routes;

// Called with s_routeLock held, which also keeps two threads from both creating the table.
THashTable<Route, RouteKey>* Routes() {
    if (!s_routes)
        s_routes = new THashTable<Route, RouteKey>(HASH_OFFSET(Route, link));
    return s_routes;
}

// The key and header length of the first bytes; false when they name none.
bool ParseHeader(const uint8_t* data, uint32_t bytes, RouteKey* key, uint32_t* headerBytes) {
    if (!bytes)
        return false;
    if (data[0]) {
        *key = RouteKey{data[0], 0, 0};
        *headerBytes = 1;
        return true;
    }
    if (bytes < ROUTE_HEADER_MIN)
        return false;
    // The length counts from the leading zero byte, so it is at least 12 and at most what has
    // arrived; anything else is a miss.
    const uint32_t length = ByteGetLe16(data + 2);
    if (length < ROUTE_HEADER_MIN || length > bytes)
        return false;
    *key = RouteKey{data[1], ByteGetLe32(data + 4), ByteGetLe32(data + 8)};
    *headerBytes = length;
    return true;
}

IoSocketNotifyFunc FindRoute(const RouteKey& key) {
    CLock* programLock = OsGetProgramLock();
    programLock->EnterShared();
    IoSocketNotifyFunc notifyProc = nullptr;
    {
        CCritSectLock lock(&s_routeLock);
        if (const Route* route = Routes()->Find(key)) {
            ASSERTMSG(route->flags & CONNHASH_FLAGS_IGNORE, "flags & CONNHASH_FLAGS_IGNORE");
            // Copied out under the lock, since the route may be removed and freed as soon as the
            // lock is released.
            notifyProc = route->notifyProc;
        }
    }
    programLock->LeaveShared();
    return notifyProc;
}

}  // namespace

void IoSocketAddRoute(uint32_t protocol, uint32_t key1, uint32_t key2, IoSocketNotifyFunc notifyProc) {
    ASSERTMSG(notifyProc, "NotifyProc");
    auto* route = new (MEM_ALLOC(sizeof(Route), MEM_FLAG_ZERO)) Route();
    route->protocol = protocol;
    route->key1 = key1;
    route->key2 = key2;
    route->flags = CONNHASH_FLAGS_IGNORE;
    route->notifyProc = notifyProc;
    CCritSectLock lock(&s_routeLock);
    Routes()->Add(route);
}

void IoSocketRemoveRoute(uint32_t protocol, uint32_t key1, uint32_t key2) {
    CCritSectLock lock(&s_routeLock);
    for (Route* route = Routes()->Head(); route; route = Routes()->Next(route)) {
        // Compares key 1 exactly, unlike the lookup: a key 1 of 0 removes only the route added
        // with 0. The loop must end after the removal, as the freed route has no next.
        if (route->protocol == protocol && route->key1 == key1 && route->key2 == key2) {
            Routes()->Remove(route);
            route->~Route();
            MemFree(route);
            return;
        }
    }
}

int NtSocketRouteDispatch(IoSocket* sock) {
    IoSocketReceiveRecord& read = sock->readRecord;
    ASSERTMSG(read.buffer == sock->buffer, "sock->opRead.read.buffer == sock->buffer");
    ASSERTMSG(read.bytes, "sock->opRead.read.bytes");
    RouteKey key{};
    uint32_t headerBytes = 0;
    IoSocketNotifyFunc notifyProc = nullptr;
    if (ParseHeader(read.buffer, read.bytes, &key, &headerBytes))
        notifyProc = FindRoute(key);
    if (!notifyProc)
        IoPerfAdd(IOPERF_ROUTE_MISSES, 1);
    {
        CCritSectLock lock(&sock->conn.lock);
        sock->notifyProc = notifyProc;
    }
    if (!notifyProc)
        return 0;
    NtSocketLeaveRouteWait(sock);
    int handle;
    {
        CCritSectLock lock(&sock->conn.lock);
        handle = sock->conn.handle;
        // With the notify function cleared, SocketEnd reports no end to an owner that never heard
        // of the accept.
        if (handle < 0) {
            sock->notifyProc = nullptr;  // closed by the socket timer
            return 0;
        }
    }
    IoSocketAcceptRecord accept{};
    sockaddr_in peer{};
    socklen_t length = sizeof(peer);
    if (getpeername(handle, reinterpret_cast<sockaddr*>(&peer), &length) == 0) {
        accept.peerAddr.family = EXE_ADDR_FAMILY_INET;
        accept.peerAddr.port = peer.sin_port;
        accept.peerAddr.addr = peer.sin_addr.s_addr;
    }
    accept.protocol = key.protocol;
    accept.key1 = key.key1;
    accept.key2 = key.key2;
    sock->protocol = key.protocol;
    // Until the accept, the low 16 bits of userValue hold the listen port; it is zeroed below
    // before the owner gets it for its own use.
    accept.listenPort = uint32_t(sock->conn.userValue & 0xFFFF);
    accept.data = read.buffer + headerBytes;
    accept.bytes = read.bytes - headerBytes;
    sock->conn.userValue = 0;
    if (!notifyProc(sock, IO_SOCKET_ACCEPTED, &accept, &sock->conn.userValue))
        return 0;
    // Checked first because the unsigned subtraction below would wrap.
    if (accept.bytesConsumed > accept.bytes) {
        LogWrite(LOG_ERROR, "SocketDispatchRead error for %p: %d %d %d\r\n", reinterpret_cast<void*>(notifyProc),
                 int(accept.bytes - accept.bytesConsumed), int(accept.bytes), int(accept.bytesConsumed));
        return 0;
    }
    const uint32_t taken = headerBytes + accept.bytesConsumed;
    read.bytes -= taken;
    if (read.bytes) {
        read.buffer += taken;
        if (!notifyProc(sock, IO_SOCKET_RECEIVED, &read, &sock->conn.userValue))
            return 0;
    }
    // The owner counted from the advanced buffer, while DeliverReceived counts from the start. Of
    // 20 bytes with a 12 byte header, an owner that takes 0 at the accept and then 5 gives 5 + 12
    // = 17, and 3 stay held.
    read.bytesConsumed += taken;
    return 1;
}
