// The network client's server connections: reference-counted connection
// records for the authentication server (protocol 3) and the game server
// (protocol 0), the authentication server's address (a fixed address from
// the command line, or a host-name lookup that prefers the server that
// worked last), connect retries, and the socket procedure that moves every
// socket event from the I/O workers onto the game thread as a posted record.
// A later game-server connection builds on GcConnGameConnect and the
// GC_PROC_* codes.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "Base/Os/ExeAddr.h"
#include "Base/Os/Socket.h"

struct EventContext;

constexpr unsigned GC_DEFAULT_PORT = 6112;
constexpr unsigned GC_CONNECT_INFO_BYTES = 60;
constexpr unsigned GC_AUTH_HOST_CHARS = 128;

// Socket events posted to the live context as event-36 records.
enum : uint32_t {
    GC_EVENT_CONNECT_FAILED = 4,  // target 0, u32 kind
    GC_EVENT_CONNECTED = 5,       // target 0, GcConnectInfo
    GC_EVENT_CLOSED = 6,          // target connection id
    GC_EVENT_DELETED = 7,         // target connection id
    GC_EVENT_DATA = 8,            // target connection id, the bytes
    GC_EVENT_LOOKUP_DONE = 9,     // target 0
};

// Errors a request gets when the authentication connection is missing.
enum : int32_t {
    GC_ERROR_NO_SERVERS = 26,
    GC_ERROR_UNREACHABLE = 58,
};

struct GcConn {
    virtual ~GcConn();

    std::atomic<uint32_t> m_refCount{1};
    uint32_t id = 0;
    uint32_t kind = 0;
    uint32_t pendingConnect = 0;
    IoSocket* sock = nullptr;
    int32_t retriesLeft = 0;
    bool posted = false;  // a connected event holds a reference for the game thread
    ExeAddr addr{};
    std::vector<uint8_t> connectData;
};

#pragma pack(push, 1)
struct GcConnectInfo {
    uint32_t socketHandle;  // low bits of the socket pointer (the record holds the real one)
    uint32_t connHandle;    // low bits of the record pointer
    ExeAddr addr;
    uint32_t kind;
    uint32_t connId;
    uint8_t random[20];
};
#pragma pack(pop)
static_assert(sizeof(GcConnectInfo) == GC_CONNECT_INFO_BYTES);

void GcConnInit(uint32_t port);
// Whether looked-up host names end with "." (fully qualified).
void GcConnSetFqdn(bool fqdn);
// Dotted IPv4 with an optional ":port" (default 6112). Logs "AuthSrv (%S)"
// and fixes the address on success; false (the lookup stays in charge)
// otherwise.
bool GcConnSetAuthServer(const char16_t text[]);
// Clears the fixed address (tests and a new start).
void GcConnClearAuthServer();
bool GcConnAuthConnect(uint32_t lookupIndex, const ExeAddr* preferred);
void GcConnGameConnect(uint32_t kind, const ExeAddr* address, const void* data, unsigned bytes);
void GcConnCloseKind(uint32_t kind);
int32_t GcConnAuthError();
void GcConnShutdown();
void GcConnWaitIdle();
void GcConnRelease(GcConn* conn);
// The connection record by id, with a reference the caller releases; null
// when none is alive.
GcConn* GcConnAcquire(uint32_t connId);
// The record of a connected event, with the reference that event carried;
// null when it is gone or was taken back at shut-down.
GcConn* GcConnTakeConnected(uint32_t connId);
// Connection records created since the program started (tests).
unsigned GcConnCreatedCount();
// The connection's socket: the record's, looked up by id under the lock.
IoSocket* GcConnGetSocket(uint32_t connId);

// The cached address of the last good authentication server (file 2,
// stream 2); zero when there is none or it is older than 43199 seconds.
const ExeAddr* GcAuthAddrLoad();
void GcAuthAddrSave(const ExeAddr* address);
// Forgets what was loaded, so the next load reads the file again (a new run
// in tests).
void GcAuthAddrReset();

int GcConnSocketProc(IoSocket* sock, unsigned code, void* record, uintptr_t* userWord);
