// The record layer's shared state: the records table, the two work queues
// and the archives, used by the queue code (FcArchive.cpp) and the record
// steps (FcArchiveStep.cpp).
#pragma once

#include <cstdint>
#include <list>
#include <thread>
#include <unordered_map>
#include <vector>

#include "Base/Os/Lock.h"
#include "Base/Rtl/TArray.h"
#include "Net/FileCli/FcApi.h"
#include "Net/FileCli/FcArchive.h"

struct ExeTimer;
struct EventContext;

enum : unsigned {
    FC_QUEUE_FG = 0,  // run on the client thread by FileCliPump
    FC_QUEUE_BG = 1,  // run by the background timer
    FC_QUEUES = 2,
};

// Results of a record step.
enum FcStepResult : unsigned {
    FC_STEP_STOP = 0,
    FC_STEP_FINISHED = 1,
    FC_STEP_BUSY = 2,
    FC_STEP_GAME_THREAD = 3,
};

struct FcRecord {
    uint32_t fileId = 0;
    uint32_t baseId = 0;
    unsigned priority = 0;
    // A record sits in a queue only while it has work: data in memory, a
    // parked download or an incremental expansion. One that waits for its
    // download is only in the records table.
    bool queued = false;
    unsigned queue = FC_QUEUE_BG;
    std::list<FcRecord*>::iterator workLink;
    uint32_t deltaBase = 0;  // file id of the older version; 0 = none
    bool deltaLoaded = false;
    std::vector<uint8_t> deltaData;
    // Written under the record lock; the step that holds the record (busy)
    // owns everything else.
    bool parked = false;   // the download is saved in stream 255
    bool hasData = false;  // data holds the download
    bool busy = false;     // a walk is stepping the record
    // Its step gave the download up and asked for the file again: the new
    // copy may arrive while the walk still holds the record.
    bool refetching = false;
    uint32_t crc = 0;
    uint32_t uncompressedBytes = 0;
    uint32_t compressedBytes = 0;  // 0 once expanded
    void* incremental = nullptr;   // the content hook's incremental state
    TArray<uint8_t> data;
    int32_t classFlags = -1;  // -1 until classified
};

struct FcArchiveState {
    CritSect lock;
    std::unordered_map<uint32_t, FcRecord*> pending;
    std::list<FcRecord*> queues[FC_QUEUES][FILECLI_NUM_PRIORITY];
    ExeFileArchive* primary = nullptr;
    ExeFileArchive* staticArchive = nullptr;
    ExeTimer* timer = nullptr;
    unsigned lowestPriority = 0;
    bool incremental = false;
    bool attached = false;
    bool clientAlive = false;  // the client thread still runs game-thread work
    EventContext* clientContext = nullptr;
    std::thread::id clientThread;
    FcContentHooks hooks{};
};
FcArchiveState& FcArchiveGetState();

// Steps (FcArchiveStep.cpp), called without the record lock.
FcStepResult FcArchiveStep(FcRecord* rec, bool hold, bool forced);
void FcArchivePark(FcRecord* rec);
bool FcArchiveOnClientThread();
// Links an id's reserved twin to its stored data and deletes the id.
void FcArchiveDemote(uint32_t fileId);
