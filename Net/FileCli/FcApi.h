// The file client's request layer: the interface through which the download
// front end asks for data files by base id, follows their progress, cancels
// and shuts the client down. One request call becomes a task holding one
// request per file to fetch (the named files and, through the dependency
// table, the files they need); requests are shared between tasks, sent to
// the current file server in batches and handed to the record layer
// (FcArchive) as they arrive. A task finishes once all its files are stored.
//
// The transport (the file-server connections) is reached through
// FcApiTransport so that tests can put a stub in its place; it calls back
// into FcApiServerChanged, FcApiFileReceived and FcApiCancelAnswer, always
// without its own lock held.
#pragma once

#include <cstdint>

#include "Base/Rtl/TArray.h"
#include "Net/FileCli/FcPacket.h"

struct ExeFileArchive;

// Fixed base ids.
constexpr uint32_t FILECLI_BASE_ID_DEPEND_OLD = 4096;
constexpr uint32_t FILECLI_BASE_ID_DEPEND = 4097;
constexpr uint32_t FILECLI_BASE_ID_PROGRAM = 4102;
// Stored files with a lower base id are left alone when the archive is
// reconciled with the dependency table.
constexpr uint32_t FILECLI_BASE_ID_FIRST_DATA = 8192;

constexpr unsigned FILECLI_NUM_PRIORITY = 3;  // 2 is the most urgent
constexpr unsigned FILECLI_MAX_OUTSTANDING = 32;
constexpr unsigned FILECLI_BATCH = 16;

// FileCliRequestFiles options.
enum : uint32_t {
    FILECLI_REQ_PRIORITY_MASK = 0x3,
    FILECLI_REQ_POST_EVENT = 0x10,   // post the sequence number to the caller's context when done
    FILECLI_REQ_NO_DEPENDS = 0x20,   // the named files only
    FILECLI_REQ_ALL_FILES = 0x40,    // every file of the dependency table
};

// FileCliSetMode bits.
enum : uint32_t {
    FILECLI_MODE_PRIORITY_MASK = 0x3,  // lowest priority of record work that may run now
    FILECLI_MODE_INCREMENTAL = 0x40000000,
    FILECLI_MODE_NETWORK_SLOW = 0x80000000,  // network mode 1
};

// State codes of the queries.
enum : unsigned {
    FILECLI_STATE_LOOKUP = 0,     // looking up servers
    FILECLI_STATE_CONNECTING = 1,
    FILECLI_STATE_CONNECTED = 2,
    FILECLI_STATE_FINISHED = 3,
    FILECLI_STATE_NO_SERVER = 4,  // no server can be found
};

struct FileCliProgress {
    uint32_t fileBytesReceived;  // of the file now in transfer
    uint32_t fileBytesTotal;     // its compressed size
    uint32_t downloadIndex;      // requests whose file arrived or needed no transfer
    uint32_t noTransferCount;    // requests that needed no transfer
    uint32_t bloatIndex;         // requests finished
    uint32_t indexTotal;         // requests created
    uint32_t totalBytes;         // file bytes received since start
    uint32_t busy;               // 1 while a task has base ids to expand or the program file id is unknown
};
static_assert(sizeof(FileCliProgress) == 32);

// What the request layer uses of the transport. Every function takes the
// transport's own lock and never calls back into this layer while holding it.
struct FcApiTransport {
    void (*start)(ExeFileArchive* profileArchive, uint32_t nameFlags);
    void (*shutdown)();
    unsigned (*getState)();  // FILECLI_STATE_LOOKUP, _CONNECTING, _CONNECTED or _NO_SERVER
    void (*getProgress)(uint32_t* fileReceived, uint32_t* fileTotal, uint64_t* totalBytes);
    void (*setBusy)(bool busy);
    void (*sendRequest)(const FcRequestEntry* entries, unsigned count);  // 1..16 entries
    void (*sendCancelMarker)();
    void (*setNetworkMode)(unsigned mode);
    void (*dropCurrent)();
    uint16_t (*getPort)();
};
// Replaces the transport (null: the file-server transport, FcSrv). Only
// while the client is not attached.
void FcApiSetTransport(const FcApiTransport* transport);

// Interface of the download front end ------------------------------------------

void FileCliAttachArchives(ExeFileArchive* primary, ExeFileArchive* staticArchive, uint32_t nameFlags);
void FileCliShutdown();
// Returns the new task's sequence number. baseIds must not be null.
uint32_t FileCliRequestFiles(const uint32_t* baseIds, unsigned count, uint32_t options);
// A priority-2 task for the program file; the program file id must be known.
// The file is only stored: nothing here ever runs it.
uint32_t FileCliRequestProgram();
unsigned FileCliGetProgramFileId(uint32_t* fileId);
unsigned FileCliGetTaskState(uint32_t sequence);
unsigned FileCliGetProgress(FileCliProgress* progress);
void FileCliSetMode(uint32_t mode);
void FileCliCancelTask(uint32_t sequence);
// Runs the foreground record work on the game thread: 1 when a record finished.
unsigned FileCliPump();
uint16_t FileCliGetPort();

// Entries of the transport --------------------------------------------------------

// The current server changed: its announced file ids, or zeros when there is
// no current server any more.
void FcApiServerChanged(uint32_t programFileId, uint32_t dependFileId);
// A complete file arrived; takes the data. False (the data freed) when no
// request names it: the transport treats that as a protocol error.
bool FcApiFileReceived(uint32_t fileId, uint32_t crc, uint32_t uncompressedBytes, uint32_t compressedBytes,
                       TArray<uint8_t>* data);
void FcApiCancelAnswer(uint32_t fileId);
