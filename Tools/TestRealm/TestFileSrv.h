// A file server for tests: speaks the server side of the file-server
// protocol on a loopback address, serves files kept in memory, in a folder
// (one file per file id, named by the id in decimal) or in an archive, whole
// (window method) or as a delta against the older version the client names,
// and can be told to misbehave in each of the ways a hostile or broken
// server could.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct ExeFileArchive;
struct IoListen;
struct IoSocket;

enum TestFileSrvFault : unsigned {
    TEST_FILE_SRV_NONE,
    TEST_FILE_SRV_DROP_MID_FILE,   // closes the connection halfway through a file
    TEST_FILE_SRV_WRONG_TAG,       // a data packet carries a tag two exchanges ahead
    TEST_FILE_SRV_SHORT_LENGTH,    // a packet whose length field is 3
    TEST_FILE_SRV_LONG_LENGTH,     // a packet whose length field is 32773
    TEST_FILE_SRV_UNKNOWN_TYPE,    // a packet of type 20
    TEST_FILE_SRV_SIZE_ZERO,       // a file header with an uncompressed size of 0
    TEST_FILE_SRV_SIZE_TOO_BIG,    // a file header with a compressed size above the limit
    TEST_FILE_SRV_BAD_CRC,         // a file header whose CRC does not match the bytes
    TEST_FILE_SRV_TRUNCATED,       // the compressed bytes cut short, the header announcing the cut size
    TEST_FILE_SRV_OVERRUN,         // more data bytes than the header announced
    TEST_FILE_SRV_SECOND_HEADER,   // a second file header in the middle of a file
    TEST_FILE_SRV_STALL,           // the file header, then silence
};

struct TestFileSrvStats {
    unsigned connections;
    unsigned requests;       // request packets
    unsigned filesSent;      // files sent whole
    unsigned deltasSent;     // files sent as deltas
    unsigned faults;         // faults played
    unsigned acks;
    unsigned keepAlives;
    unsigned cancels;
    uint64_t bytesAcked;
    uint32_t lastChunkSize;  // the last chunk size a client announced (0: none)
};

// Host-name lookups of tests: a name set here resolves to its address (host
// order, a loopback address); every other name fails. The first call
// installs the resolver; TestFileSrvClearHosts forgets the names and
// restores the system's resolver.
void TestFileSrvSetHost(const char name[], uint32_t addr);
void TestFileSrvClearHosts();

class TestFileSrv {
public:
    TestFileSrv();
    ~TestFileSrv();
    TestFileSrv(const TestFileSrv&) = delete;
    TestFileSrv& operator=(const TestFileSrv&) = delete;

    // Listens on localAddr (host order, e.g. 0x7F000001) and port (0: any).
    bool Start(uint32_t localAddr, unsigned port);
    // Closes every connection and stops listening.
    void Stop();
    unsigned Port() const { return m_port; }

    // The file ids announced in the hello.
    void SetHelloIds(uint32_t dependFileId, uint32_t programFileId);
    // Files to serve, looked up in this order: added in memory, the folder,
    // the archive.
    void AddFile(uint32_t fileId, const void* data, uint32_t bytes);
    void ServeFolder(const std::string& path);
    void ServeArchive(ExeFileArchive* archive);

    // A slow server: waits before its hello and before each data packet.
    void SetDelays(uint32_t helloDelayMs, uint32_t packetDelayMs);
    // Plays fault the next count times (0: every time) a file is sent whose
    // id is fileId (0: any file). SetFault replaces the faults to play,
    // AddFault adds one; the first that matches a file is played.
    void SetFault(TestFileSrvFault fault, uint32_t fileId = 0, unsigned count = 1);
    void AddFault(TestFileSrvFault fault, uint32_t fileId = 0, unsigned count = 1);
    // Whether a client's keep-alive is answered with a no-op packet, as a
    // live server answers it; off, the server stays silent and the client's
    // idle time-out ends the connection.
    void SetAnswerKeepAlives(bool answer);
    // Drops every connection now.
    void DropConnections();

    TestFileSrvStats Stats();

    // The socket notify procedure behind every connection (internal).
    static int Notify(IoSocket* sock, unsigned codeAndSlot, void* record, uintptr_t* userWord);

private:
    struct Conn;
    struct Prepared {
        uint32_t crc;
        uint32_t uncompressedBytes;
        std::vector<uint8_t> compressed;
        bool delta;
    };

    int OnNotify(Conn* conn, IoSocket* sock, unsigned code, void* record);
    bool OnClientBytes(Conn* conn, const uint8_t* data, uint32_t bytes);
    bool OnClientPacket(Conn* conn, uint8_t tag, uint8_t type, const uint8_t* payload, uint32_t bytes);
    void SenderThread();
    bool Step(Conn* conn);
    void StartFile(Conn* conn);
    bool Load(uint32_t fileId, std::vector<uint8_t>* data);
    const Prepared* Prepare(uint32_t fileId, uint32_t deltaBase);
    void SendPacket(Conn* conn, uint8_t type, const void* payload, uint32_t bytes);
    void SendRaw(Conn* conn, const std::vector<uint8_t>& bytes);
    bool TakeFault(uint32_t fileId, TestFileSrvFault* fault);

    std::recursive_mutex m_mutex;
    std::condition_variable_any m_wake;
    std::thread m_thread;
    bool m_running = false;
    IoListen* m_listen = nullptr;
    unsigned m_port = 0;
    std::vector<std::unique_ptr<Conn>> m_conns;
    std::map<uint32_t, std::vector<uint8_t>> m_files;
    std::map<std::pair<uint32_t, uint32_t>, Prepared> m_prepared;
    std::string m_folder;
    ExeFileArchive* m_archive = nullptr;
    uint32_t m_dependFileId = 0;
    uint32_t m_programFileId = 0;
    uint32_t m_helloDelayMs = 0;
    uint32_t m_packetDelayMs = 0;
    bool m_answerKeepAlives = false;
    struct Fault {
        TestFileSrvFault fault;
        uint32_t fileId;
        unsigned count;
    };
    std::vector<Fault> m_faults;
    TestFileSrvStats m_stats{};
};
