// Server entries and the socket-event handler.
#include "Game/Net/Cli/GcSrv.h"

#include <cstring>
#include <unordered_map>

#include "Base/Rtl/Log.h"
#include "Engine/Event/Event.h"
#include "Game/Net/Cli/GcApi.h"
#include "Game/Net/Cli/GcAuthCmd.h"
#include "Game/Net/Cli/GcAuthDefs.h"
#include "Game/Net/Cli/GcConn.h"

namespace {

// Keeps one heap-allocated entry per connection id and passes socket events to that connection's
// protocol procedure. OnPosted unpacks each message and finds the entry by its target id;
// OnConnected creates entries and Destroy frees them. Closing takes two steps: the closed event
// informs the procedure and queues a deleted event, which ends the entry. A closed, deleted or
// data event whose id has no entry does nothing.
struct GcSrvEntry {
    uint32_t connId = 0;
    IoSocket* sock = nullptr;
    GcConn* conn = nullptr;
    uintptr_t userWord = 0;
    GcProtocolProc proc = nullptr;
    // Its procedure refused the data: the connection is being closed, and
    // what was read before that happened is dropped unread.
    bool refused = false;
};

std::unordered_map<uint32_t, GcSrvEntry*> s_entries;
// Copied into an entry when it connects, so a later change reaches new connections but not
// existing entries.
GcProtocolProc s_gameProc = nullptr;

GcProtocolProc ProcOf(uint32_t kind) {
    switch (kind) {
        case GC_PROTOCOL_AUTH:
            return GcAuthCmdProc;
        case GC_PROTOCOL_GAME:
            return s_gameProc;
        default:
            return nullptr;
    }
}

GcSrvEntry* Find(uint32_t connId) {
    auto found = s_entries.find(connId);
    return found == s_entries.end() ? nullptr : found->second;
}

void Destroy(GcSrvEntry* entry) {
    // The procedure hears of the deletion while the socket and its user word still exist. The
    // connection reference is released after that, because entry->sock was taken from entry->conn.
    if (entry->proc)
        entry->proc(GC_PROC_DELETED, entry->sock, 0, nullptr, &entry->userWord);
    s_entries.erase(entry->connId);
    if (entry->conn)
        GcConnRelease(entry->conn);
    delete entry;
}

void OnConnected(const void* payload, uint32_t bytes) {
    if (bytes != sizeof(GcConnectInfo))
        return;
    GcConnectInfo info;
    memcpy(&info, payload, sizeof(info));
    GcConn* conn = nullptr;
    IoSocket* sock = nullptr;
    // In playback no connection is taken: the entry is made with a null socket and its procedure
    // still runs.
    if (!EventContextIsPlayback()) {
        // The reference the socket procedure added for this event becomes
        // the entry's.
        conn = GcConnTakeConnected(info.connId);
        if (!conn)
            return;
        sock = conn->sock;
    }
    auto* entry = new GcSrvEntry;
    entry->connId = info.connId;
    entry->sock = sock;
    entry->conn = conn;
    entry->proc = ProcOf(info.kind);
    if (!entry->proc)
        LogWrite(LOG_ERROR, "No valid case for switch variable 'protocol' (%u)", info.kind);
    // Stored before the procedure is called. A refused connection keeps its entry until a deleted
    // event or GcSrvDestroyAll removes it.
    s_entries[info.connId] = entry;
    if (!entry->proc || !entry->proc(GC_PROC_CONNECTED, sock, bytes, payload, &entry->userWord)) {
        if (sock)
            IoSocketDisconnect(sock);
    }
}

void OnPosted(const EventInfo& info, const void* data) {
    EventMsgHdr hdr;
    if (info.bytes < sizeof(hdr))
        return;
    memcpy(&hdr, data, sizeof(hdr));
    const uint8_t* payload = static_cast<const uint8_t*>(data) + sizeof(hdr);
    switch (hdr.code) {
        case GC_EVENT_CONNECT_FAILED: {
            uint32_t kind = 0;
            if (hdr.bytes >= 4)
                memcpy(&kind, payload, 4);
            // A failed connect has no entry, so the procedure must accept a null socket and a null
            // user word with this code.
            GcProtocolProc proc = ProcOf(kind);
            if (proc)
                proc(GC_PROC_CONNECT_FAILED, nullptr, 0, nullptr, nullptr);
            else
                LogWrite(LOG_ERROR, "No valid case for switch variable 'protocol' (%u)", kind);
            break;
        }
        case GC_EVENT_CONNECTED:
            OnConnected(payload, hdr.bytes);
            break;
        case GC_EVENT_CLOSED:
            if (GcSrvEntry* entry = Find(hdr.target)) {
                if (entry->proc)
                    entry->proc(GC_PROC_CLOSED, entry->sock, 0, nullptr, &entry->userWord);
                // Deleted behind every event already queued for it.
                EventPost(EventContextGetActive(), hdr.target, GC_EVENT_DELETED, nullptr, 0);
            }
            break;
        case GC_EVENT_DELETED:
            if (GcSrvEntry* entry = Find(hdr.target))
                Destroy(entry);
            break;
        case GC_EVENT_DATA:
            if (GcSrvEntry* entry = Find(hdr.target); entry && !entry->refused) {
                if (entry->proc && !entry->proc(GC_PROC_DATA, entry->sock, hdr.bytes, payload, &entry->userWord)) {
                    entry->refused = true;
                    if (entry->sock)
                        IoSocketDisconnect(entry->sock);
                }
            }
            break;
        // Nothing to route, but the break still marks the event handled and steps the pending
        // requests.
        case GC_EVENT_LOOKUP_DONE:
            break;
        default:
            // An unknown code stays unhandled and steps no requests.
            return;
    }
    *info.handled = 1;
    NetGameClientProcess();
}

}  // namespace

void GcSrvSetGameProc(GcProtocolProc proc) {
    s_gameProc = proc;
}

void GcSrvInit() {
    EventAddHandler(EVENT_APP_MSG, OnPosted, 1);
}

void GcSrvShutdown() {
    EventRemoveHandler(EVENT_APP_MSG, OnPosted);
}

// Asks the sockets to disconnect and leaves the entries in the table. Entries made in playback
// have no socket and are skipped.
void GcSrvDisconnectAll() {
    for (auto& [id, entry] : s_entries)
        if (entry->sock)
            IoSocketDisconnect(entry->sock);
}

void GcSrvDestroyAll() {
    // Destroy erases the entry from the map, so each pass starts again from begin() instead of
    // holding an iterator.
    while (!s_entries.empty())
        Destroy(s_entries.begin()->second);
}

unsigned GcSrvCount() {
    return unsigned(s_entries.size());
}
