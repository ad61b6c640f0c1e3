// The file client's transport: finds the file servers by name, connects to a
// few of them, keeps the fastest ready one as the current server, sends file
// requests and acknowledgements to it, receives files in chunks whose size
// follows the measured reply time, and hands every complete file to the
// request layer. A 300 ms timer keeps it alive. All of its state is global to
// the process and guarded by one lock, the server lock; the request layer's
// entry points are always called with that lock released.
#pragma once

#include <cstdint>

#include "Base/Rtl/TArray.h"
#include "Net/FileCli/FcPacket.h"

struct ExeFileArchive;

constexpr uint16_t FC_SRV_DEFAULT_PORT = 6112;
constexpr uint16_t FC_SRV_ALT_PORT = 80;
// The file-client settings profile: stream 0 of this file id in the primary
// archive, section "File", key "ClientPort".
constexpr uint32_t FC_SRV_PROFILE_FILE_ID = 1;
// Host names "File1" to "File12" of the deployment's first base domain.
constexpr unsigned FC_SRV_NAMES = 12;
constexpr unsigned FC_SRV_MAX_CONNECTS = 5;
constexpr unsigned FC_SRV_MAX_PER_GROUP = 2;
constexpr uint32_t FC_SRV_TIMER_MS = 300;
constexpr uint32_t FC_SRV_KEEPALIVE_MS = 300000;
constexpr uint32_t FC_SRV_IDLE_TIMEOUT_MS = 360000;
constexpr uint32_t FC_SRV_BUSY_TIMEOUT_MS = 30000;
constexpr uint32_t FC_SRV_LOOKUP_INTERVAL_MS = 30000;
constexpr uint32_t FC_SRV_RETRY_MS = 10000;       // between two connects to one server
constexpr uint32_t FC_SRV_GROUP_SPACING_MS = 5000;  // between two connects in one group

enum FcSrvState : unsigned {
    FC_SRV_LOOKING_UP = 0,  // no server known yet, lookups in progress
    FC_SRV_CONNECTING = 1,  // servers known, none current
    FC_SRV_CONNECTED = 2,   // a current server exists
    FC_SRV_NO_SERVER = 4,   // no server known and no lookup in progress
};

// The request layer's entry points. The transport calls them without its
// lock, from I/O workers, the lookup thread and the timer thread.
struct FcSrvClient {
    // A new current server with the file ids its hello named, or zeros when
    // there is no current server any more.
    void (*serverChanged)(uint32_t programFileId, uint32_t dependFileId);
    // A complete file: the callee takes the compressed bytes out of *data
    // (moving them) and returns whether it accepted the file. A refusal is a
    // protocol error that drops the server.
    bool (*fileReceived)(uint32_t fileId, uint32_t crc, uint32_t uncompressedBytes, uint32_t compressedBytes,
                         TArray<uint8_t>* data);
    // The server's answer to a cancel marker: the file it names.
    void (*cancelAnswer)(uint32_t fileId);
};

struct FcSrvProgress {
    uint32_t fileReceived;  // bytes of the file now in transfer (0 without one)
    uint32_t fileBytes;     // its compressed size (0 without one)
    uint64_t totalBytes;    // file bytes received since start
};

// Starts the transport: reads the port from the settings profile in
// profileArchive (null, or no profile: the port stays as it is), starts a
// lookup pass and the 300 ms timer. nameFlags are the DnsNameBuild flags of
// the server names. client must stay valid until FcSrvShutdown returns.
void FcSrvStart(const FcSrvClient* client, ExeFileArchive* profileArchive, uint32_t nameFlags);
// Stops the timer, closes every connection, cancels connects and lookups and
// frees every server record; waits until all of them have reported.
void FcSrvShutdown();

unsigned FcSrvGetState();
void FcSrvGetProgress(FcSrvProgress* progress);
// Set by the request layer while requests are outstanding: the current
// server is then dropped after 30000 ms without a receive instead of 360000.
void FcSrvSetBusy(bool busy);
// Sends 1 to 16 {file id, delta-base file id} entries to the current server,
// with an acknowledgement in front when file bytes are unacknowledged. Does
// nothing without a current server.
void FcSrvSendRequest(const FcRequestEntry* entries, unsigned count);
void FcSrvSendCancelMarker();
// Network mode 0 (target reply time 10000 ms) or 1 (500 ms), each with its
// own chunk size.
void FcSrvSetNetworkMode(unsigned mode);
// Closes the current server's connection and chooses again.
void FcSrvDropCurrent();
// The file-server port new servers are tried on (read without the lock).
uint16_t FcSrvGetPort();

// Test seams. The clock every time rule of the transport reads (null: the
// real millisecond tick); tests move it forward to reach the retry, keep-alive
// and time-out rules without waiting.
using FcSrvClockFunc = uint32_t (*)();
void FcSrvSetClock(FcSrvClockFunc clock);

// Test and fuzz seam: one current server with no socket behind it, whose
// received bytes are handed in by hand. FcSrvFeedBegin starts the transport
// without lookups or timer, with one ready server (the hello's file ids as
// given) made current; FcSrvFeed passes it one receive and returns the bytes
// consumed, or -1 after a protocol error (the server is then dropped and
// closed, and later feeds do nothing); FcSrvFeedTakeSent takes what the
// client sent it; FcSrvFeedEnd frees it. Never beside FcSrvStart.
void FcSrvFeedBegin(const FcSrvClient* client, uint32_t programFileId, uint32_t dependFileId);
int FcSrvFeed(const uint8_t* data, uint32_t bytes);
void FcSrvFeedTakeSent(TArray<uint8_t>* sent);
void FcSrvFeedEnd();
