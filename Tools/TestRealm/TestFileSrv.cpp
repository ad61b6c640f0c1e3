// The test realm's file server (see TestFileSrv.h).
#include "Tools/TestRealm/TestFileSrv.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <utility>

#include "Base/Compress/CmpApi.h"
#include "Base/Os/ExeAddr.h"
#include "Base/Os/Io.h"
#include "Base/Os/Socket.h"
#include "Base/Rtl/Exe/ExeFile.h"
#include "Base/Rtl/Log.h"
#include "Net/FileCli/FcExpand.h"
#include "Net/FileCli/FcPacket.h"
#include "Net/FileCli/FcWire.h"

namespace {

using Clock = std::chrono::steady_clock;

// Each started server holds one slot, so a ninth Start at the same time returns false.
constexpr unsigned MAX_SERVERS = 8;
// The sender thread's longest wait when no connection had work; it also sets how soon an elapsed
// delay is noticed.
constexpr auto IDLE_WAIT = std::chrono::milliseconds(2);

// Accepted sockets report to the listening server through one of these
// slots: the accept record does not say which local address took it.
std::mutex s_slotLock;
// Null marks a free slot. Start fills one and Stop clears it, both under s_slotLock, so an accept
// finds either its server or null.
TestFileSrv* s_slots[MAX_SERVERS];

std::mutex s_hostLock;
// Addresses in host order, with the first octet in the top byte.
std::map<std::string, uint32_t> s_hosts;

// Returns the number of addresses written: 0 for an unknown name or when there is no room,
// otherwise 1.
unsigned ResolveTestHost(const char host[], uint32_t addrs[], unsigned max) {
    std::lock_guard<std::mutex> lock(s_hostLock);
    auto found = s_hosts.find(host);
    if (found == s_hosts.end() || !max)
        return 0;
    uint32_t h = found->second;
    // Laid out from the most significant byte down, so 0x7F000001 becomes 7F 00 00 01 whatever the
    // machine's own byte order.
    const uint8_t bytes[4] = {uint8_t(h >> 24), uint8_t(h >> 16), uint8_t(h >> 8), uint8_t(h)};
    memcpy(&addrs[0], bytes, sizeof(bytes));  // network byte order
    return 1;
}

// Picks the faults that Step plays partway through a body; StartFile applies its own faults around
// the header.
bool MidFileFault(TestFileSrvFault fault) {
    switch (fault) {
        case TEST_FILE_SRV_DROP_MID_FILE:
        case TEST_FILE_SRV_WRONG_TAG:
        case TEST_FILE_SRV_SHORT_LENGTH:
        case TEST_FILE_SRV_LONG_LENGTH:
        case TEST_FILE_SRV_UNKNOWN_TYPE:
        case TEST_FILE_SRV_SECOND_HEADER:
            return true;
        default:
            return false;
    }
}

}  // namespace

// State of one accepted client, guarded by the owner's m_mutex. Socket callbacks append to in and
// queue, and the sender thread works the queue off through Step. The object stays in m_conns after
// its socket has ended, because the socket's user word points at it and Stop reads its ended flag.
struct TestFileSrv::Conn {
    TestFileSrv* owner;
    IoSocket* sock = nullptr;
    bool ended = false;    // the socket reported its end and is deleted
    bool closing = false;  // disconnected by the server
    // Bytes received but not yet parsed; a partial packet waits here for its rest.
    std::vector<uint8_t> in;
    bool greeted = false;
    uint8_t tag = FC_TAG_FIRST;  // the tag of the client's latest packet
    // Limits the size of a data packet and sets the send window; this value holds until the client
    // sends its own.
    uint32_t chunk = 16384;
    Clock::time_point helloAt;
    bool helloSent = false;
    std::deque<FcRequestEntry> queue;
    bool sending = false;
    // Once set it stays set: Step does nothing more for the connection, though client packets are
    // still parsed and may be answered.
    bool stalled = false;
    uint32_t fileId = 0;
    uint32_t lastFileId = 0;
    // The current file's header payload, kept so that the second-header fault can repeat it.
    std::vector<uint8_t> header;
    std::vector<uint8_t> body;
    size_t offset = 0;
    TestFileSrvFault fault = TEST_FILE_SRV_NONE;
    Clock::time_point nextPacketAt;
    // Body bytes sent over the whole connection, not per file; the difference to acked is what the
    // client has yet to acknowledge.
    uint64_t sent = 0;
    uint64_t acked = 0;
};

// One callback for each slot number, so the function that is called tells which server the socket
// belongs to. Declared ahead because the table builder below names it.
template <unsigned N>
int SlotNotify(IoSocket* sock, unsigned code, void* record, uintptr_t* userWord);

namespace {

using NotifyFn = int (*)(IoSocket*, unsigned, void*, uintptr_t*);

// Expands the sequence into an array whose entry i is SlotNotify<i>, which lets Start choose a
// template instance by a run-time slot.
template <unsigned... N>
constexpr std::array<NotifyFn, sizeof...(N)> MakeSlotNotifies(std::integer_sequence<unsigned, N...>) {
    return {&SlotNotify<N>...};
}

}  // namespace

void TestFileSrvSetHost(const char name[], uint32_t addr) {
    {
        std::lock_guard<std::mutex> lock(s_hostLock);
        s_hosts[name] = addr;
    }
    // Installed once the name is in the table and s_hostLock is released; the resolver takes that
    // lock itself.
    ExeAddrSetResolver(ResolveTestHost);
}

void TestFileSrvClearHosts() {
    // The resolver is removed before the table is emptied, so new lookups stop coming here before
    // the names vanish.
    ExeAddrSetResolver(nullptr);
    std::lock_guard<std::mutex> lock(s_hostLock);
    s_hosts.clear();
}

TestFileSrv::TestFileSrv() = default;

TestFileSrv::~TestFileSrv() {
    Stop();
}

template <unsigned N>
int SlotNotify(IoSocket* sock, unsigned code, void* record, uintptr_t* userWord) {
    // The slot travels above the low byte of the code: slot 3 with code 2 becomes 0x302, which
    // Notify splits again.
    return TestFileSrv::Notify(sock, code | (N << 8), record, userWord);
}

// Common entry point of the slot callbacks. An accept finds its server through the slot table and
// stores a new Conn in the user word; later events find that Conn there and go on to its owner.
int TestFileSrv::Notify(IoSocket* sock, unsigned codeAndSlot, void* record, uintptr_t* userWord) {
    unsigned code = codeAndSlot & 0xFF;
    if (code == IO_SOCKET_ACCEPTED) {
        TestFileSrv* server;
        {
            std::lock_guard<std::mutex> lock(s_slotLock);
            // The slot lock is released before m_mutex is taken, so the two are not nested here.
            server = s_slots[codeAndSlot >> 8];
        }
        if (!server)
            return 0;
        std::lock_guard<std::recursive_mutex> lock(server->m_mutex);
        // Stop clears m_running before it drops connections. One added after that would never be
        // disconnected, and Stop would wait for it without end.
        if (!server->m_running)
            return 0;
        auto conn = std::make_unique<Conn>();
        conn->owner = server;
        conn->sock = sock;
        // The delay counts from the accept, but Step also waits for the greeting, so the later of
        // the two decides when the hello goes out.
        conn->helloAt = Clock::now() + std::chrono::milliseconds(server->m_helloDelayMs);
        *userWord = reinterpret_cast<uintptr_t>(conn.get());
        server->m_conns.push_back(std::move(conn));
        ++server->m_stats.connections;
        auto* accept = static_cast<IoSocketAcceptRecord*>(record);
        accept->bytesConsumed = 0;
        return 1;
    }
    auto* conn = reinterpret_cast<Conn*>(*userWord);
    if (!conn)
        return 0;
    return conn->owner->OnNotify(conn, sock, code, record);
}

int TestFileSrv::OnNotify(Conn* conn, IoSocket* sock, unsigned code, void* record) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    switch (code) {
        case IO_SOCKET_ENDED:
            IoSocketDelete(sock);
            // Stop waits for this flag; sock becomes null with it so that nothing more is sent.
            conn->ended = true;
            conn->sock = nullptr;
            m_wake.notify_all();
            return 0;
        case IO_SOCKET_RECEIVED: {
            auto* read = static_cast<IoSocketReceiveRecord*>(record);
            // Everything is consumed at once because OnClientBytes keeps partial packets itself.
            // Data arriving after a disconnect was requested is discarded.
            read->bytesConsumed = read->bytes;
            if (conn->closing)
                return 0;
            if (!OnClientBytes(conn, read->buffer, read->bytes)) {
                conn->closing = true;
                IoSocketDisconnect(sock);
                return 0;
            }
            // A request or an acknowledgement may have given the sender work, so it is woken
            // instead of waiting for its timeout.
            m_wake.notify_all();
            return 1;
        }
        default:
            return 1;
    }
}

// Cuts the byte stream into a greeting and packets, wherever the reads happened to split it. False
// means malformed input, on which OnNotify disconnects; an incomplete greeting or packet is no
// error and returns true.
bool TestFileSrv::OnClientBytes(Conn* conn, const uint8_t* data, uint32_t bytes) {
    conn->in.insert(conn->in.end(), data, data + bytes);
    size_t at = 0;
    if (!conn->greeted) {
        if (conn->in.size() < FC_GREETING_BYTES)
            return true;
        const uint8_t* g = conn->in.data();
        if (g[0] != 1 || ByteGetLe32(g + 1) || g[6] != 0 || ByteGetLe16(g + 7) != 16) {
            LogWrite(LOG_ERROR, "Test file server: bad greeting");
            return false;
        }
        conn->greeted = true;
        at = FC_GREETING_BYTES;
    }
    while (conn->in.size() - at >= FC_PACKET_HEADER_BYTES) {
        const uint8_t* p = conn->in.data() + at;
        uint32_t length = ByteGetLe16(p + 2);
        // The length counts the header too. A smaller value would make the payload size passed on
        // below wrap around.
        if (length < FC_PACKET_HEADER_BYTES || length > FC_PACKET_MAX_BYTES) {
            LogWrite(LOG_ERROR, "Test file server: client packet of length %u", length);
            return false;
        }
        if (conn->in.size() - at < length)
            break;
        if (!OnClientPacket(conn, p[0], p[1], p + FC_PACKET_HEADER_BYTES, length - FC_PACKET_HEADER_BYTES))
            return false;
        at += length;
    }
    // Parsed bytes are removed only after the loop, since the payload pointers given to
    // OnClientPacket point into this buffer.
    conn->in.erase(conn->in.begin(), conn->in.begin() + ptrdiff_t(at));
    return true;
}

bool TestFileSrv::OnClientPacket(Conn* conn, uint8_t tag, uint8_t type, const uint8_t* payload,
                                 uint32_t bytes) {
    // SendPacket reads the tag from the connection, so a new client packet changes the tag of the
    // file data that follows, even in the middle of a file.
    conn->tag = tag;
    switch (type) {
        case FC_PKT_REQUEST: {
            // An entry is 8 bytes, a file id and its delta base: 24 bytes hold three entries,
            // while 0 or 20 bytes are refused.
            if (!bytes || bytes % 8 || bytes / 8 > FC_REQUEST_MAX_ENTRIES)
                return false;
            for (uint32_t i = 0; i < bytes; i += 8)
                conn->queue.push_back({ByteGetLe32(payload + i), ByteGetLe32(payload + i + 4)});
            ++m_stats.requests;
            return true;
        }
        case FC_PKT_ACK:
            if (bytes != 4)
                return false;
            // The value is added as an increment, not taken as a total; the sum is what opens the
            // window in Step.
            conn->acked += ByteGetLe32(payload);
            m_stats.bytesAcked += ByteGetLe32(payload);
            ++m_stats.acks;
            return true;
        case FC_PKT_KEEP_ALIVE: {
            ++m_stats.keepAlives;
            if (bytes)
                return false;
            if (m_answerKeepAlives) {
                const uint8_t nothing[4] = {};
                SendPacket(conn, FC_PKT_NOP, nothing, sizeof(nothing));
            }
            return true;
        }
        case FC_PKT_CANCEL: {
            if (bytes)
                return false;
            ++m_stats.cancels;
            // Drops only the files still waiting; one already being sent goes on to its end.
            conn->queue.clear();
            uint8_t answer[4];
            // Names the file being sent, else the last one finished, or 0 when none has finished
            // yet.
            BytePutLe32(answer, conn->sending ? conn->fileId : conn->lastFileId);
            SendPacket(conn, FC_PKT_CANCEL, answer, sizeof(answer));
            return true;
        }
        case FC_PKT_CHUNK_SIZE: {
            if (bytes != 8 || ByteGetLe32(payload) != 4)
                return false;
            uint32_t chunk = ByteGetLe32(payload + 4);
            if (chunk < FC_CHUNK_MIN || chunk > FC_CHUNK_MAX)
                return false;
            // Takes effect with the next data packet, also within a file already under way.
            conn->chunk = chunk;
            m_stats.lastChunkSize = chunk;
            return true;
        }
        default:
            LogWrite(LOG_ERROR, "Test file server: client packet of type %u", type);
            return false;
    }
}

// Takes a slot, marks the server running, listens, and then starts the sender thread. False means
// that no slot was free or that listening failed; neither case leaves a slot taken.
bool TestFileSrv::Start(uint32_t localAddr, unsigned port) {
    static const auto notifies = MakeSlotNotifies(std::make_integer_sequence<unsigned, MAX_SERVERS>());
    unsigned slot = MAX_SERVERS;
    {
        std::lock_guard<std::mutex> lock(s_slotLock);
        for (unsigned i = 0; i < MAX_SERVERS && slot == MAX_SERVERS; ++i)
            if (!s_slots[i]) {
                // Filled before listening begins, because an accept can arrive at once and looks
                // its server up here.
                s_slots[i] = this;
                slot = i;
            }
    }
    if (slot == MAX_SERVERS)
        return false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        // Also needed before listening, as Notify turns accepts away while this is false.
        m_running = true;
    }
    m_listen = IoSocketListen(port, notifies[slot], 0, 0, localAddr);
    if (!m_listen) {
        // With m_running already true, Stop does not return early and gives the slot back.
        Stop();
        return false;
    }
    m_port = IoSocketGetListenPort(m_listen);
    m_thread = std::thread([this] { SenderThread(); });
    return true;
}

// The order matters: clear the flag, close the listener, join the sender, drop the connections,
// wait for their sockets to end, and only then free the slot. m_mutex is not held over the join or
// the sleeps, because the sender thread and the socket callbacks need it to finish. A call on a
// server that is not running returns at once.
void TestFileSrv::Stop() {
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (!m_running && !m_listen)
            return;
        m_running = false;
        m_wake.notify_all();
    }
    if (m_listen) {
        IoSocketStopListening(m_listen);
        m_listen = nullptr;
    }
    if (m_thread.joinable())
        m_thread.join();
    DropConnections();
    // Sockets end through OnNotify, so this polls and releases the lock between looks. An empty
    // list counts as all ended.
    for (;;) {
        {
            std::lock_guard<std::recursive_mutex> lock(m_mutex);
            bool allEnded = std::all_of(m_conns.begin(), m_conns.end(), [](auto& c) { return c->ended; });
            if (allEnded)
                break;
        }
        IoSleep(5);
    }
    std::lock_guard<std::mutex> lock(s_slotLock);
    for (TestFileSrv*& slot : s_slots)
        if (slot == this)
            slot = nullptr;
}

// The ids are read when a hello is sent, so a connection that already had its hello keeps the
// earlier ones.
void TestFileSrv::SetHelloIds(uint32_t dependFileId, uint32_t programFileId) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_dependFileId = dependFileId;
    m_programFileId = programFileId;
}

void TestFileSrv::AddFile(uint32_t fileId, const void* data, uint32_t bytes) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const auto* p = static_cast<const uint8_t*>(data);
    m_files[fileId].assign(p, p + bytes);
    // The whole cache goes, not just this file's entries, since deltas of other files may have
    // been made against the old data.
    m_prepared.clear();
}

void TestFileSrv::ServeFolder(const std::string& path) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_folder = path;
}

void TestFileSrv::ServeArchive(ExeFileArchive* archive) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Only the pointer is kept, so the archive must stay open for as long as the server may read
    // from it.
    m_archive = archive;
}

// The hello delay is fixed for a connection at its accept, so a change reaches later connections
// only; the packet delay is read anew after each data packet.
void TestFileSrv::SetDelays(uint32_t helloDelayMs, uint32_t packetDelayMs) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_helloDelayMs = helloDelayMs;
    m_packetDelayMs = packetDelayMs;
}

void TestFileSrv::SetAnswerKeepAlives(bool answer) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_answerKeepAlives = answer;
}

void TestFileSrv::SetFault(TestFileSrvFault fault, uint32_t fileId, unsigned count) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_faults.clear();
    // AddFault locks m_mutex again, which works because the mutex is recursive.
    AddFault(fault, fileId, count);
}

void TestFileSrv::AddFault(TestFileSrvFault fault, uint32_t fileId, unsigned count) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (fault != TEST_FILE_SRV_NONE)
        m_faults.push_back({fault, fileId, count});
}

// Only requests the disconnects; ended follows with each socket's own event. The closing flag
// keeps a repeated call from disconnecting the same socket twice.
void TestFileSrv::DropConnections() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (auto& conn : m_conns) {
        if (conn->sock && !conn->closing) {
            conn->closing = true;
            IoSocketDisconnect(conn->sock);
        }
    }
}

TestFileSrvStats TestFileSrv::Stats() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_stats;
}

// Takes the first fault, in the order added, that fits the file. A fileId of 0 fits any file, and
// a count of 0 never runs out; a count of 2 serves two files, after which the entry is erased.
bool TestFileSrv::TakeFault(uint32_t fileId, TestFileSrvFault* fault) {
    *fault = TEST_FILE_SRV_NONE;
    for (size_t i = 0; i < m_faults.size(); ++i) {
        Fault& f = m_faults[i];
        if (f.fileId && f.fileId != fileId)
            continue;
        *fault = f.fault;
        if (f.count && !--f.count)
            m_faults.erase(m_faults.begin() + ptrdiff_t(i));
        ++m_stats.faults;
        return true;
    }
    return false;
}

// Tries added files first, then the folder, then the archive, so an added file hides one of the
// same id elsewhere. The caller holds m_mutex.
bool TestFileSrv::Load(uint32_t fileId, std::vector<uint8_t>* data) {
    auto found = m_files.find(fileId);
    if (found != m_files.end()) {
        *data = found->second;
        return true;
    }
    if (!m_folder.empty()) {
        std::ifstream file(m_folder + "/" + std::to_string(fileId), std::ios::binary);
        if (file) {
            data->assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
            return true;
        }
    }
    if (m_archive && ExeFileRead(m_archive, fileId, 0, data) == EXE_FILE_READ_OK)
        return true;
    return false;
}

// Returns the compressed file from a cache keyed by file and delta base, filling it on first use.
// The pointer leads into the map and lasts until AddFile clears it. Null means the file is
// missing, empty or too big.
const TestFileSrv::Prepared* TestFileSrv::Prepare(uint32_t fileId, uint32_t deltaBase) {
    auto found = m_prepared.find(std::make_pair(fileId, deltaBase));
    if (found != m_prepared.end())
        return &found->second;
    std::vector<uint8_t> data;
    std::vector<uint8_t> old;
    // A base that cannot be loaded turns the request into one for the whole file. The cache is
    // asked again because the key has changed: (7, 5) becomes (7, 0), which may already be there.
    if (deltaBase && !Load(deltaBase, &old)) {
        deltaBase = 0;
        found = m_prepared.find(std::make_pair(fileId, 0u));
        if (found != m_prepared.end())
            return &found->second;
    }
    auto key = std::make_pair(fileId, deltaBase);
    if (!Load(fileId, &data) || data.empty() || data.size() > FC_MAX_FILE_BYTES) {
        LogWrite(LOG_ERROR, "Test file server: no file %u to send", fileId);
        return nullptr;
    }
    Prepared prepared;
    prepared.crc = FcFileCrc(data.data(), uint32_t(data.size()), fileId);
    prepared.uncompressedBytes = uint32_t(data.size());
    prepared.compressed.resize(data.size());
    uint32_t compressedBytes = 0;
    CmpCompress(prepared.compressed.data(), &compressedBytes, data.data(), uint32_t(data.size()),
                old.empty() ? nullptr : old.data(), uint32_t(old.size()), 0);
    prepared.compressed.resize(compressedBytes);
    prepared.delta = deltaBase != 0;
    return &m_prepared.emplace(key, std::move(prepared)).first->second;
}

// All sends pass through here, so a connection that has ended or is closing quietly gets nothing.
void TestFileSrv::SendRaw(Conn* conn, const std::vector<uint8_t>& bytes) {
    if (conn->sock && !conn->closing && !bytes.empty())
        IoSocketSend(conn->sock, bytes.data(), unsigned(bytes.size()));
}

void TestFileSrv::SendPacket(Conn* conn, uint8_t type, const void* payload, uint32_t bytes) {
    std::vector<uint8_t> packet(FC_PACKET_HEADER_BYTES + bytes);
    packet[0] = conn->tag;
    packet[1] = type;
    BytePutLe16(packet.data() + 2, uint32_t(packet.size()));
    if (bytes)
        memcpy(packet.data() + FC_PACKET_HEADER_BYTES, payload, bytes);
    SendRaw(conn, packet);
}

// Takes the next request and sends its header; later Step calls send the body. The queue must not
// be empty.
void TestFileSrv::StartFile(Conn* conn) {
    FcRequestEntry entry = conn->queue.front();
    conn->queue.pop_front();
    // A file that cannot be prepared gets no answer: its request is already off the queue, and the
    // next Step goes on with the one after it.
    const Prepared* prepared = Prepare(entry.fileId, entry.deltaBaseFileId);
    if (!prepared)
        return;
    // Asked only after the file was found, so a missing file does not use up a fault's count.
    TakeFault(entry.fileId, &conn->fault);
    uint32_t uncompressed = prepared->uncompressedBytes;
    uint32_t crc = prepared->crc;
    // A copy, because some faults below alter the body and the cached one must stay whole for
    // later requests.
    conn->body = prepared->compressed;
    uint32_t announced = uint32_t(conn->body.size());
    switch (conn->fault) {
        case TEST_FILE_SRV_SIZE_ZERO:
            uncompressed = 0;
            break;
        case TEST_FILE_SRV_SIZE_TOO_BIG:
            announced = FC_MAX_FILE_BYTES + 1;
            break;
        case TEST_FILE_SRV_BAD_CRC:
            crc ^= 0x5A5A5A5A;
            break;
        case TEST_FILE_SRV_TRUNCATED:
            // The header agrees with the cut length, so only the compressed data itself is
            // incomplete: 1000 bytes become 500, and at least one is kept.
            conn->body.resize(std::max<size_t>(1, conn->body.size() / 2));
            announced = uint32_t(conn->body.size());
            break;
        case TEST_FILE_SRV_OVERRUN:
            // announced was taken before this, so 64 more bytes follow than the header promises.
            conn->body.resize(conn->body.size() + 64, 0xEE);
            break;
        default:
            break;
    }
    conn->fileId = entry.fileId;
    conn->offset = 0;
    conn->sending = true;
    uint8_t header[16];
    BytePutLe32(header, entry.fileId);
    BytePutLe32(header + 4, uncompressed);
    BytePutLe32(header + 8, announced);
    BytePutLe32(header + 12, crc);
    conn->header.assign(header, header + sizeof(header));
    SendPacket(conn, FC_PKT_FILE_HEADER, header, sizeof(header));
    // One line a file sent, so a run can tell what its clients fetched.
    LogWrite(LOG_DEBUG, "Test file server: sending file %u (%u bytes)", entry.fileId, announced);
    if (prepared->delta)
        ++m_stats.deltasSent;
    else
        ++m_stats.filesSent;
    if (conn->fault == TEST_FILE_SRV_STALL)
        conn->stalled = true;
}

// One step of a connection's work; false when it has nothing to do now.
bool TestFileSrv::Step(Conn* conn) {
    if (!conn->sock || conn->closing || !conn->greeted || conn->stalled)
        return false;
    Clock::time_point now = Clock::now();
    if (!conn->helloSent) {
        if (now < conn->helloAt)
            return false;
        uint8_t hello[28] = {};
        BytePutLe32(hello + 4, m_dependFileId);
        BytePutLe32(hello + 8, m_programFileId);
        SendPacket(conn, FC_PKT_HELLO, hello, sizeof(hello));
        conn->helloSent = true;
        return true;
    }
    // Starting a file comes before the window check, so its header goes out even while earlier
    // data is unacknowledged.
    if (!conn->sending) {
        if (conn->queue.empty())
            return false;
        StartFile(conn);
        return true;
    }
    // Like a real server, keep about two chunks unacknowledged: the client
    // acknowledges every chunk, so replies to its new tags come promptly.
    uint64_t window = 2 * uint64_t(conn->chunk);
    // With a chunk of 16384 the window is 32768, and sending pauses once that many bytes are
    // unacknowledged. The check precedes the send, so the last packet may overshoot the window by
    // less than a chunk.
    if (conn->sent >= conn->acked + window || now < conn->nextPacketAt)
        return false;
    const bool midFault = MidFileFault(conn->fault);
    // Strikes at the halfway point, after some data went out: with a body of 1000 bytes, once the
    // offset reaches 500.
    if (midFault && conn->offset && conn->offset >= conn->body.size() / 2) {
        switch (conn->fault) {
            case TEST_FILE_SRV_DROP_MID_FILE:
                conn->closing = true;
                IoSocketDisconnect(conn->sock);
                return true;
            case TEST_FILE_SRV_WRONG_TAG: {
                uint8_t byte = 0;
                uint8_t tag = conn->tag;
                conn->tag = uint8_t(tag + 2);
                SendPacket(conn, FC_PKT_FILE_DATA, &byte, 1);
                conn->tag = tag;
                break;
            }
            case TEST_FILE_SRV_SHORT_LENGTH:
                SendRaw(conn, {conn->tag, FC_PKT_FILE_DATA, 3, 0});
                break;
            case TEST_FILE_SRV_LONG_LENGTH:
                // The length bytes read as 0x8005, or 32773, and no payload follows them.
                SendRaw(conn, {conn->tag, FC_PKT_FILE_DATA, 0x05, 0x80});
                break;
            case TEST_FILE_SRV_UNKNOWN_TYPE:
                SendPacket(conn, 20, nullptr, 0);
                break;
            case TEST_FILE_SRV_SECOND_HEADER:
                SendPacket(conn, FC_PKT_FILE_HEADER, conn->header.data(), uint32_t(conn->header.size()));
                break;
            default:
                break;
        }
        // The client drops the connection; send nothing more.
        conn->stalled = true;
        return true;
    }
    size_t left = conn->body.size() - conn->offset;
    size_t take = std::min<size_t>({left, conn->chunk, FC_PACKET_MAX_BYTES - FC_PACKET_HEADER_BYTES});
    // Without this cap a small body would leave in one packet and finish before the fault could
    // strike; 1000 bytes go out as 500 first.
    if (midFault)
        take = std::min(take, std::max<size_t>(1, conn->body.size() / 2));
    SendPacket(conn, FC_PKT_FILE_DATA, conn->body.data() + conn->offset, uint32_t(take));
    conn->offset += take;
    conn->sent += take;
    conn->nextPacketAt = now + std::chrono::milliseconds(m_packetDelayMs);
    if (conn->offset == conn->body.size()) {
        // The file is done once its last byte is handed over, not when it is acknowledged, so the
        // next one may start with data still in flight. The fault is cleared because it belonged
        // to this file alone.
        conn->sending = false;
        conn->lastFileId = conn->fileId;
        conn->fault = TEST_FILE_SRV_NONE;
    }
    return true;
}

// Holds m_mutex except while waiting, so the steps do not interleave with socket callbacks or
// setters.
void TestFileSrv::SenderThread() {
    std::unique_lock<std::recursive_mutex> lock(m_mutex);
    while (m_running) {
        bool worked = false;
        // Step is called ahead of the "or", so each connection gets its turn even when an earlier
        // one had work; one step a round shares the sending among them.
        for (auto& conn : m_conns)
            worked = Step(conn.get()) || worked;
        // The mutex is held just once here, so the wait really releases it. The timeout is needed
        // because nothing signals that a delay has run out.
        if (!worked)
            m_wake.wait_for(lock, IDLE_WAIT);
    }
}
