// The record layer's records and queues: presence checks and delta-base
// preparation, records for files being fetched, the background and
// foreground walks, attach and shut-down.
#include "Net/FileCli/FcArchive.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "Base/Os/Timer.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Exe/ExeFile.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Prop.h"
#include "Engine/Event/Event.h"
#include "Net/FileCli/FcApiInt.h"
#include "Net/FileCli/FcArchiveInt.h"
#include "Net/FileCli/FcParked.h"

namespace {

// Keeps the foreground and background walks from overlapping.
std::atomic<bool> s_walking{false};

uint32_t DefaultClassify(uint32_t, const uint8_t*) {
    return 0;
}

void DefaultExpand(uint32_t, uint32_t, const uint8_t*, uint32_t* error, TArray<uint8_t>* newData, void** state) {
    *error = 0;
    newData->SetCount(0);
    if (state)
        *state = nullptr;
}

// Used until FcArchiveSetContentHooks supplies a table, and again after it is given null.
const FcContentHooks kDefaultHooks = {DefaultClassify, DefaultExpand};

// The caller holds s.lock. Without a timer, as in manual runs or during shut-down, there is
// nothing to wake. The flag lets the call bring the next run forward but not put it off.
void WakeLocked(FcArchiveState& s) {
    if (s.timer)
        ExeTimerSet(s.timer, 0, EXE_TIMER_ONLY_EARLIER);
}

// Appends, so records of equal priority run in order of arrival. workLink remembers the position,
// which lets Dequeue remove the record without a search.
void Enqueue(FcArchiveState& s, FcRecord* rec, unsigned queue, unsigned priority) {
    ASSERT(!rec->queued);
    rec->queued = true;
    rec->queue = queue;
    rec->priority = priority;
    auto& list = s.queues[queue][priority];
    rec->workLink = list.insert(list.end(), rec);
}

// Finds the list through rec->queue and rec->priority, so while a record is queued these must name
// the list it is in. Does nothing for a record that is not queued.
void Dequeue(FcArchiveState& s, FcRecord* rec) {
    if (!rec->queued)
        return;
    s.queues[rec->queue][rec->priority].erase(rec->workLink);
    rec->queued = false;
}

// True when a step has something to go on with. A record that merely waits for its download has
// nothing and belongs outside the queues.
bool HasWork(const FcRecord* rec) {
    return rec->hasData || rec->parked || rec->incremental;
}

FcRecord* FirstQueued(FcArchiveState& s, unsigned queue) {
    // The test comes before the decrement, so the unsigned counter runs from the highest priority
    // down to 0 without wrapping.
    for (unsigned p = FILECLI_NUM_PRIORITY; p-- > 0;) {
        if (!s.queues[queue][p].empty())
            return s.queues[queue][p].front();
    }
    return nullptr;
}

// The caller holds s.lock, and rec is dangling afterwards. The map entry goes before the delete
// because its key is read from the record.
void FreeRecordLocked(FcArchiveState& s, FcRecord* rec) {
    Dequeue(s, rec);
    s.pending.erase(rec->fileId);
    delete rec;
}

// One walk of a queue. Returns 0 when nothing (more) may run, 2 when a step
// is busy and 3 when a record finished.
unsigned Walk(unsigned queue, bool forced) {
    FcArchiveState& s = FcArchiveGetState();
    for (;;) {
        FcRecord* rec;
        bool hold;
        {
            CCritSectLock lock(&s.lock);
            rec = FirstQueued(s, queue);
            if (!rec)
                return 0;
            if (!forced) {
                // Returns instead of trying the next record, so a held record at the front stops
                // the whole queue. Negative classFlags mean not classified yet, and such a record
                // must run.
                if (s.incremental && rec->classFlags >= 0 && (rec->classFlags & FC_CLASS_HOLD_INCREMENTAL))
                    return 0;
                // The front record has the highest priority queued, so if it is below the limit
                // all the others are too. With lowestPriority 1, a front record of priority 0 ends
                // the walk.
                if (rec->priority < s.lowestPriority)
                    return 0;
            }
            hold = s.incremental && !forced;
            // Set because the step runs without the lock: FcArchiveFileReceived then refuses a
            // second copy of the file unless the step has asked for it again. The record itself
            // cannot vanish meanwhile, as records are freed only by the walk and at the end of
            // shut-down.
            rec->busy = true;
        }
        FcStepResult result = FcArchiveStep(rec, hold, forced);
        CCritSectLock lock(&s.lock);
        rec->busy = false;
        switch (result) {
        case FC_STEP_STOP:
            // A forced walk must empty the queue, so a record that cannot go on is dropped from
            // memory here instead of staying at the front.
            if (forced) {
                FreeRecordLocked(s, rec);
                return 3;
            }
            // Work remains, so the record keeps its place for a later walk. This also covers a
            // fresh copy that arrived between the end of the step and the lock.
            if (HasWork(rec))
                return 0;
            // Its download was unusable and is asked for again: it waits
            // outside the queue and the walk goes on.
            Dequeue(s, rec);
            break;
        case FC_STEP_FINISHED:
            FreeRecordLocked(s, rec);
            return 3;
        case FC_STEP_BUSY:
            if (!HasWork(rec))
                Dequeue(s, rec);  // its content failed and is asked for again
            return 2;
        case FC_STEP_GAME_THREAD:
            if (queue == FC_QUEUE_FG) {
                // Only the client thread walks the foreground queue.
                LogWrite(LOG_ERROR, "FileCli: record %u needs the game thread in the foreground walk",
                         rec->fileId);
                return 0;
            }
            // Keeps its priority and waits for FcArchiveRunForeground, while this walk goes on
            // with the next background record.
            Dequeue(s, rec);
            Enqueue(s, rec, FC_QUEUE_FG, rec->priority);
            break;
        }
    }
}

// Waits for the other walk instead of giving up. The flag is not recursive: called from within a
// walk on the same thread, this would spin forever.
void WalkExclusive(unsigned queue, bool forced, unsigned* result) {
    while (s_walking.exchange(true))
        std::this_thread::yield();
    *result = Walk(queue, forced);
    s_walking.store(false);
}

// Runs every remaining record of a queue, parking what cannot finish.
void DrainForced(unsigned queue) {
    // A walk ends after one finished or busy record, so it is repeated until it returns 0. The
    // walking flag is free between rounds.
    for (;;) {
        unsigned result;
        WalkExclusive(queue, true, &result);
        if (result == 0)
            return;
    }
}

uint32_t BackgroundTimer(uintptr_t) {
    FcArchiveState& s = FcArchiveGetState();
    // Another walk is running, so the timer tries again shortly instead of blocking its thread.
    if (s_walking.exchange(true))
        return 1;
    unsigned result = Walk(FC_QUEUE_BG, false);
    s_walking.store(false);
    // Called after the walking flag is cleared and without s.lock, so the request layer may call
    // back into this one.
    FcApiRecordsFinished(result == 3);
    // There may be more to do, so run again, with a short pause in incremental mode. Otherwise the
    // timer sleeps until WakeLocked sets it.
    if (result == 2 || result == 3)
        return s.incremental ? 1 : 0;
    return EXE_TIMER_UNARMED;
}

// Runs the foreground records while FcArchiveOnClientThread still answers true for this thread.
// Clearing clientAlive afterwards also tells FcArchiveShutdown that the handler has run.
void ShutdownHandler(const EventInfo&, const void*) {
    FcArchiveState& s = FcArchiveGetState();
    DrainForced(FC_QUEUE_FG);
    CCritSectLock lock(&s.lock);
    s.clientAlive = false;
}

// Both ends of the id range must match, so another version does not count: for base 100 and file
// 120, a stored range of 100 to 110 is an older version and gives false. A null archive holds
// nothing.
bool IsPresentIn(ExeFileArchive* archive, uint32_t fileId, uint32_t baseId) {
    uint32_t lowest, highest;
    // Stream 0 must be there too: a parked download alone is not the file.
    return archive && ExeFileGetIdRange(archive, fileId, &lowest, &highest) && lowest == baseId &&
           highest == fileId && ExeFileExists(archive, fileId, 0);
}

// Makes the older version of a file, if one is stored, reachable only by
// reserved ids and returns its file id as the delta base (0: none).
uint32_t PrepareDeltaBase(ExeFileArchive* primary, uint32_t fileId, uint32_t baseId) {
    // Looks under the plain base id first and then under the reserved one, where demoted versions
    // are found. For base 100 and file 120 with 100 to 110 stored, the first round demotes both
    // ids; the second finds them with the reserved bit and returns 110.
    const uint32_t reservedBits[2] = {0, FILE_ID_RESERVED_BIT};
    for (uint32_t reserved : reservedBits) {
        // Every pass removes or demotes an id, so the loop ends.
        for (unsigned guard = 0; guard < 1024; ++guard) {
            uint32_t lowest, highest;
            if (!ExeFileGetIdRange(primary, baseId | reserved, &lowest, &highest))
                break;
            uint32_t plainLow = lowest & ~FILE_ID_RESERVED_BIT;
            uint32_t plainHigh = highest & ~FILE_ID_RESERVED_BIT;
            // The base id leads to content that also carries an id below the base, so that id is
            // removed and the range read again.
            if (plainLow < baseId) {
                ExeFileDelete(primary, lowest);
                continue;
            }
            if (plainHigh > fileId) {  // a newer version than the one asked for
                ExeFileDelete(primary, highest);
                continue;
            }
            bool demoted = false;
            if (!(lowest & FILE_ID_RESERVED_BIT) && lowest != fileId) {
                FcArchiveDemote(lowest);
                demoted = true;
            }
            // The last test keeps a file with a single id from being demoted twice.
            if (!(highest & FILE_ID_RESERVED_BIT) && highest != fileId && highest != lowest) {
                FcArchiveDemote(highest);
                demoted = true;
            }
            if (demoted)
                continue;
            // The requested version itself is stored under its plain id, so no older one is
            // offered as a base.
            if (highest == fileId)
                return 0;
            // Without stream 0 there is no content to apply a delta to, so the id is removed and
            // the search goes on.
            if (!ExeFileExists(primary, highest, 0)) {
                ExeFileDelete(primary, highest);
                continue;
            }
            // Ids are returned without the reserved bit. If the highest one is the requested file
            // itself, the lowest can still serve: reserved 100 to 120 gives 100 for file 120.
            if (plainHigh < fileId)
                return plainHigh;
            if (plainLow < fileId)
                return plainLow;
            return 0;
        }
    }
    return 0;
}

// Raises the record of a file and of the files it depends on to priority.
void RaiseLocked(FcArchiveState& s, uint32_t fileId, uint32_t baseId, unsigned priority) {
    TArray<FcDepElement> elements;
    elements.Add({fileId, baseId});
    FcApiDepsSort(&elements, false);
    bool raised = false;
    // Only ever raises. A queued record has to change lists along with its priority, and goes to
    // the background queue whichever queue it was in. One still waiting for its download just
    // takes the new number, which FcArchiveFileReceived uses when it queues the record.
    auto raise = [&](FcRecord* rec) {
        if (rec->priority >= priority)
            return;
        if (rec->queued) {
            Dequeue(s, rec);
            Enqueue(s, rec, FC_QUEUE_BG, priority);
            raised = true;
        } else {
            rec->priority = priority;
        }
    };
    for (unsigned i = 0; i < elements.Count(); ++i) {
        auto it = s.pending.find(elements[i].fileId);
        if (it != s.pending.end())
            raise(it->second);
    }
    // The file itself, also when the table does not list it.
    raise(s.pending.at(fileId));
    if (raised)
        WakeLocked(s);
}

}  // namespace

FcArchiveState& FcArchiveGetState() {
    // Allocated and never freed, so threads that still run at program exit do not meet a destroyed
    // lock or map.
    static FcArchiveState* state = new FcArchiveState{};
    return *state;
}

// True on the thread that attached, until the quit handler or the shut-down clears clientAlive.
bool FcArchiveOnClientThread() {
    FcArchiveState& s = FcArchiveGetState();
    return s.clientAlive && s.clientThread == std::this_thread::get_id();
}

void FcArchiveDemote(uint32_t fileId) {
    FcArchiveState& s = FcArchiveGetState();
    if (fileId & FILE_ID_RESERVED_BIT)
        return;
    // The reserved id is linked before the plain one is deleted, and the delete depends on it. If
    // the link fails, the content stays reachable under its old id.
    if (ExeFileLink(s.primary, fileId | FILE_ID_RESERVED_BIT, fileId))
        ExeFileDelete(s.primary, fileId);
}

// The table is copied, so the caller's need not outlive the call. May be called before attaching:
// FcArchiveAttach fills in the defaults only when no classify hook is set.
void FcArchiveSetContentHooks(const FcContentHooks* hooks) {
    FcArchiveState& s = FcArchiveGetState();
    CCritSectLock lock(&s.lock);
    s.hooks = hooks ? *hooks : kDefaultHooks;
}

// The calling thread becomes the client thread, the one allowed to walk the foreground queue. The
// quit handler is registered only if that thread has an event context. Both archives stay the
// caller's and must remain open until FcArchiveShutdown returns.
void FcArchiveAttach(ExeFileArchive* primary, ExeFileArchive* staticArchive, PropContext* clientProp,
                     bool withTimer) {
    FcArchiveState& s = FcArchiveGetState();
    ASSERT(primary);
    EventContext* context = nullptr;
    PropContext* prop = PropContextGet();
    if (prop && prop != PROP_CONTEXT_NONE)
        context = reinterpret_cast<EventContext*>(PropGet(PROP_SLOT_EVENT));
    if (context)
        EventAddHandler(EVENT_QUIT, ShutdownHandler, 0);
    {
        CCritSectLock lock(&s.lock);
        ASSERTMSG(!s.attached, "!s_primary");
        if (!s.hooks.classify)
            s.hooks = kDefaultHooks;
        s.primary = primary;
        s.staticArchive = staticArchive;
        s.clientContext = context;
        s.clientThread = std::this_thread::get_id();
        s.clientAlive = true;
        s.attached = true;
        s.lowestPriority = 0;
        s.incremental = false;
    }
    // Created last, because the callback can run on another thread as soon as the timer exists and
    // needs the state set above. Without a timer the background queue moves only through
    // FcArchiveRunBackground.
    if (withTimer)
        ExeTimerCreate(&s.timer, BackgroundTimer, 0, 0, clientProp);
}

bool FcArchiveIsAttached() {
    FcArchiveState& s = FcArchiveGetState();
    CCritSectLock lock(&s.lock);
    return s.attached;
}

void FcArchiveShutdown() {
    FcArchiveState& s = FcArchiveGetState();
    if (!FcArchiveIsAttached())
        return;
    // Taken out under the lock, which wakes it from other threads.
    ExeTimer* timer;
    {
        CCritSectLock lock(&s.lock);
        timer = std::exchange(s.timer, nullptr);
    }
    // Done with s.lock released, since a callback that is still running needs that lock to reach
    // its end.
    if (timer)
        ExeTimerDelete(timer, true);
    bool handlerRan;
    {
        CCritSectLock lock(&s.lock);
        // Attaching set clientAlive, so finding it false here means that the quit handler has run.
        handlerRan = !s.clientAlive;
    }
    if (!handlerRan && s.clientThread != std::this_thread::get_id())
        LogWrite(LOG_ERROR, "FileCli: shut down before the game thread released its records");
    // Background first: its walk can move records to the foreground queue, which the second drain
    // then picks up.
    DrainForced(FC_QUEUE_BG);
    DrainForced(FC_QUEUE_FG);
    {
        // What still waits for its download is asked for again next run.
        CCritSectLock lock(&s.lock);
        while (!s.pending.empty())
            FreeRecordLocked(s, s.pending.begin()->second);
    }
    PropContext* prop = PropContextGet();
    // The handler belongs to the context that was current at attach, so it is removed only if the
    // calling thread still has that one in its slot.
    if (s.clientContext && prop && prop != PROP_CONTEXT_NONE &&
        PropGet(PROP_SLOT_EVENT) == reinterpret_cast<uintptr_t>(s.clientContext))
        EventRemoveHandler(EVENT_QUIT, ShutdownHandler);
    CCritSectLock lock(&s.lock);
    ASSERTMSG(s.pending.empty(), "!s_pending.Head()");
    // Cleared only now, because the drains above still work on the archive. The archives are not
    // released here.
    s.primary = nullptr;
    s.staticArchive = nullptr;
    s.clientContext = nullptr;
    s.clientAlive = false;
    s.attached = false;
}

bool FcArchiveIsPresent(uint32_t fileId, uint32_t baseId) {
    FcArchiveState& s = FcArchiveGetState();
    CCritSectLock lock(&s.lock);
    // While a record is pending the file counts as absent, whatever the archive already holds of
    // it.
    if (!s.attached || s.pending.count(fileId))
        return false;
    return IsPresentIn(s.primary, fileId, baseId) || IsPresentIn(s.staticArchive, fileId, baseId);
}

// True means the file is stored and nothing is to be fetched. On false, a record is waiting for
// it, new or from an earlier call: deltaBase names the older version to request a delta against, 0
// for none, and held says that the download is already here and needs no request. When nothing is
// attached, false comes back without a record.
bool FcArchiveQuery(unsigned priority, uint32_t fileId, uint32_t baseId, uint32_t* deltaBase, bool* held) {
    ASSERTMSG(priority < FILECLI_NUM_PRIORITY, "priority < FILECLI_NUM_PRIORITY");
    ASSERTMSG(fileId && !(fileId & FILE_ID_RESERVED_BIT), "(int) fileId > 0");
    ASSERTMSG(baseId && !(baseId & FILE_ID_RESERVED_BIT), "(int) baseId > 0");
    ASSERT(deltaBase && held);
    FcArchiveState& s = FcArchiveGetState();
    CCritSectLock lock(&s.lock);
    *deltaBase = 0;
    *held = false;
    if (!s.attached)
        return false;
    auto it = s.pending.find(fileId);
    if (it != s.pending.end()) {
        FcRecord* rec = it->second;
        if (rec->priority < priority)
            RaiseLocked(s, fileId, baseId, priority);
        *deltaBase = rec->deltaBase;
        *held = rec->hasData || rec->parked;
        return false;
    }
    if (IsPresentIn(s.primary, fileId, baseId) || IsPresentIn(s.staticArchive, fileId, baseId))
        return true;

    auto* rec = new FcRecord;
    rec->fileId = fileId;
    rec->baseId = baseId;
    // This changes the archive: older versions lose their plain ids, and unusable or newer ones
    // are deleted.
    rec->deltaBase = PrepareDeltaBase(s.primary, fileId, baseId);
    rec->priority = priority;
    s.pending[fileId] = rec;
    if (ExeFileExists(s.primary, fileId, FC_PARKED_STREAM)) {
        // Downloaded in an earlier run and parked: it resumes from disk.
        rec->parked = true;
        Enqueue(s, rec, FC_QUEUE_BG, priority);
        // Below the limit an unforced walk would stop at this record anyway, so the timer is left
        // alone until FcArchiveSetMode wakes it.
        if (priority >= s.lowestPriority)
            WakeLocked(s);
    }
    *deltaBase = rec->deltaBase;
    *held = rec->parked;
    return false;
}

bool FcArchiveFileReceived(uint32_t fileId, uint32_t deltaBase, uint32_t crc, uint32_t uncompressedBytes,
                           uint32_t compressedBytes, TArray<uint8_t>* data) {
    ASSERT(data);
    FcArchiveState& s = FcArchiveGetState();
    CCritSectLock lock(&s.lock);
    // Taken before any check, so the caller gives up its bytes even when the file is refused.
    TArray<uint8_t> bytes(std::move(*data));
    if (!s.attached)
        return false;
    auto it = s.pending.find(fileId);
    if (it == s.pending.end()) {
        LogWrite(LOG_ERROR, "FileCli: file %u arrived without a record waiting for it", fileId);
        return false;
    }
    FcRecord* rec = it->second;
    // A step that asked for the file again has let go of the record, though
    // the walk may not have released it yet.
    if ((rec->busy && !rec->refetching) || rec->hasData || rec->parked || rec->incremental) {
        LogWrite(LOG_ERROR, "FileCli: file %u arrived again before the first copy was stored", fileId);
        return false;
    }
    rec->refetching = false;
    Dequeue(s, rec);  // still where the walk found it
    // The file was packed against another base than the record had, so base content loaded earlier
    // must not be used to unpack it.
    if (rec->deltaBase != deltaBase) {
        rec->deltaBase = deltaBase;
        rec->deltaLoaded = false;
        rec->deltaData.clear();
    }
    rec->crc = crc;
    rec->uncompressedBytes = uncompressedBytes;
    rec->compressedBytes = compressedBytes;
    rec->data = std::move(bytes);
    rec->hasData = true;
    // Marks the new content as not yet classified, so flags from a previous copy cannot hold it
    // back.
    rec->classFlags = -1;
    Enqueue(s, rec, FC_QUEUE_BG, rec->priority);
    // A record that may not run yet is parked instead of waiting for a walk: with lowestPriority
    // 1, priority 0 is parked and priority 1 wakes the timer.
    if (rec->priority < s.lowestPriority)
        FcArchivePark(rec);
    else
        WakeLocked(s);
    return true;
}

void FcArchiveSetMode(unsigned lowestPriority, bool incremental) {
    FcArchiveState& s = FcArchiveGetState();
    CCritSectLock lock(&s.lock);
    // Capped at the top priority, so records of that priority can run whatever limit is passed.
    s.lowestPriority = std::min(lowestPriority, FILECLI_NUM_PRIORITY - 1);
    s.incremental = incremental;
    WakeLocked(s);
}

void FcArchiveLowerAll() {
    FcArchiveState& s = FcArchiveGetState();
    CCritSectLock lock(&s.lock);
    for (auto& queue : s.queues) {
        // Order kept: priority 2 first, then 1, then what was 0.
        std::list<FcRecord*> merged;
        for (unsigned p = FILECLI_NUM_PRIORITY; p-- > 0;)
            merged.splice(merged.end(), queue[p]);
        // Splice and swap move list nodes without copying them, so each record's workLink stays
        // valid. queue[0] is empty by now, as its own records were merged last.
        queue[0].swap(merged);
    }
    // Covers records outside the queues too. For queued ones the field has to match the list they
    // were moved to, or Dequeue would erase from the wrong one.
    for (auto& [fileId, rec] : s.pending)
        rec->priority = 0;
}

bool FcArchiveRunForeground() {
    FcArchiveState& s = FcArchiveGetState();
    {
        CCritSectLock lock(&s.lock);
        if (!s.attached)
            return false;
        ASSERTMSG(s.clientThread == std::this_thread::get_id(), "s_clientContext == EventContextGetActive()");
    }
    // Gives up if another walk is running, so the client thread is not held up; the caller can try
    // again later.
    if (s_walking.exchange(true))
        return false;
    unsigned result = Walk(FC_QUEUE_FG, false);
    s_walking.store(false);
    // A busy step also gives false: only a finished record counts, and a call finishes one at
    // most.
    return result == 3;
}

// Does one timer run by hand and returns the walk's result. A walk already in progress is reported
// as 2, the same as a busy step.
unsigned FcArchiveRunBackground() {
    if (s_walking.exchange(true))
        return 2;
    unsigned result = Walk(FC_QUEUE_BG, false);
    s_walking.store(false);
    FcApiRecordsFinished(result == 3);
    return result;
}

// Demotes stored data files whose version differs from the table's, which leaves them usable as
// delta bases. If the table lists file 120 for base 100, and 100 is past
// FILECLI_BASE_ID_FIRST_DATA, a stored range of 100 to 110 loses both plain ids, while 100 to 120
// is left alone.
void FcArchiveReconcile() {
    FcArchiveState& s = FcArchiveGetState();
    CCritSectLock lock(&s.lock);
    if (!s.attached)
        return;
    TArray<FcDepElement> table;
    FcApiDepsListAll(&table);
    // Sorted by base id for the binary search below.
    std::sort(table.Ptr(), table.Ptr() + table.Count(),
              [](const FcDepElement& a, const FcDepElement& b) { return a.baseId < b.baseId; });
    std::vector<ExeArchiveFileRecord> stored;
    ExeFileListFiles(s.primary, &stored);
    std::sort(stored.begin(), stored.end(), [](const ExeArchiveFileRecord& a, const ExeArchiveFileRecord& b) {
        return a.lowestFileId < b.lowestFileId;
    });
    // Groups the changes of the whole loop into one commit. Nothing may return before auto-commit
    // is switched on again.
    ExeFileSetAutoCommit(s.primary, false);
    uint32_t previous = 0;
    for (const ExeArchiveFileRecord& file : stored) {
        uint32_t lowest = file.lowestFileId;
        // Sorting put records with the same lowest id side by side, so comparing with the previous
        // one skips repeats. Ids already reserved need no demotion.
        if (lowest == previous || lowest < FILECLI_BASE_ID_FIRST_DATA || (lowest & FILE_ID_RESERVED_BIT))
            continue;
        previous = lowest;
        auto entry = std::lower_bound(
            table.Ptr(), table.Ptr() + table.Count(), lowest,
            [](const FcDepElement& e, uint32_t base) { return e.baseId < base; });
        // A file whose base the table does not list is left as it is.
        if (entry == table.Ptr() + table.Count() || entry->baseId != lowest || entry->fileId == file.highestFileId)
            continue;
        FcArchiveDemote(lowest);
        // With a single id, the call above has already demoted the file.
        if (file.highestFileId != lowest)
            FcArchiveDemote(file.highestFileId);
    }
    ExeFileSetAutoCommit(s.primary, true);
}
