// The request layer: tasks and the requests they share, the send step that
// feeds the current file server in batches, the completion step that
// finishes tasks, and the loading of the dependency table.
#include "Net/FileCli/FcApi.h"

#include <algorithm>
#include <cstdint>
#include <list>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Base/Os/Lock.h"
#include "Base/Os/Timer.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Exe/ExeFile.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Prop.h"
#include "Engine/Event/Event.h"
#include "Net/FileCli/FcApiInt.h"
#include "Net/FileCli/FcArchive.h"
#include "Net/FileCli/FcSrv.h"

namespace {

enum : uint32_t {
    REQ_DOWNLOADED = 0x80000000u,  // counted in downloadIndex
    REQ_NO_DELTA = 0x40000000u,    // the next transfer comes whole
};

enum : uint32_t {
    STATE_SERVER = 0x1,        // a current server exists
    STATE_FILE_IDS = 0x2,      // the server file ids are known
    STATE_REQUESTED = 0x4,     // a request has been made
    STATE_LOAD_STARTED = 0x8,  // loading of the dependency table has started
    STATE_DEPS_READY = 0x10,   // tasks may be expanded
    STATE_DEPS_READ = 0x40,
};

enum : uint32_t {
    TASK_NO_DEPENDS = 0x1,
    TASK_POST_EVENT = 0x2,
    TASK_ALL_FILES = 0x4,
};

struct Request {
    uint32_t refs = 0;  // tasks holding it, and the sent list
    uint32_t fileId = 0;  // 0: a cancel marker
    uint32_t baseId = 0;
    uint32_t deltaBase = 0;
    uint32_t flags = 0;
    bool inSent = false;
    std::list<Request*>::iterator sentLink;
};

struct Task {
    unsigned priority = 0;
    uint32_t sequence = 0;
    unsigned nextRequest = 0;
    EventContext* eventContext = nullptr;
    PropContext* propContext = nullptr;
    uint32_t options = 0;
    bool expanded = false;
    bool own = false;  // made by this layer: finishes silently
    std::vector<uint32_t> baseIds;
    std::vector<Request*> requests;
};

struct State {
    CritSect lock;
    std::list<Task*> tasks;
    std::unordered_map<uint32_t, Request*> requests;
    std::list<Request*> sent;
    unsigned outstanding = 0;
    uint32_t indexTotal = 0;
    uint32_t downloadIndex = 0;
    uint32_t noTransferCount = 0;
    uint32_t bloatIndex = 0;
    uint32_t flags = 0;
    uint32_t programFileId = 0;
    uint32_t dependFileId = 0;
    ExeFileArchive* primary = nullptr;
    ExeFileArchive* staticArchive = nullptr;
    PropContext* clientProp = nullptr;
    ExeTimer* depTimer = nullptr;
    unsigned depFailures = 0;
    uint32_t ownSequence = 0;
    const FcApiTransport* transport = nullptr;
    bool manualTimers = false;
    bool depLoadDue = false;
    bool depLoadDelayed = false;
};

State& GetState() {
    static State* state = new State;
    return *state;
}

// The file-server transport.
void SrvStart(ExeFileArchive* profileArchive, uint32_t nameFlags);
void SrvProgress(uint32_t* received, uint32_t* total, uint64_t* bytes) {
    FcSrvProgress progress;
    FcSrvGetProgress(&progress);
    *received = progress.fileReceived;
    *total = progress.fileBytes;
    *bytes = progress.totalBytes;
}
const FcApiTransport kSrvTransport = {SrvStart,           FcSrvShutdown,         FcSrvGetState,
                                      SrvProgress,        FcSrvSetBusy,          FcSrvSendRequest,
                                      FcSrvSendCancelMarker, FcSrvSetNetworkMode, FcSrvDropCurrent,
                                      FcSrvGetPort};

const FcApiTransport& Transport() {
    State& s = GetState();
    return s.transport ? *s.transport : kSrvTransport;
}

bool ValidId(uint32_t id) {
    return id && !(id & FILE_ID_RESERVED_BIT);
}

void EndRequest(State& s, Request* req) {
    ASSERTMSG(!req->inSent, "!reqLink.IsLinked()");
    if (req->fileId) {
        s.requests.erase(req->fileId);
        ++s.bloatIndex;
        if (!(req->flags & REQ_DOWNLOADED)) {
            ++s.downloadIndex;
            ++s.noTransferCount;
        }
    }
    delete req;
}

void Release(State& s, Request* req) {
    ASSERT(req->refs);
    if (--req->refs == 0)
        EndRequest(s, req);
}

void AppendSent(State& s, Request* req) {
    ++req->refs;
    req->inSent = true;
    req->sentLink = s.sent.insert(s.sent.end(), req);
    if (req->fileId && s.outstanding++ == 0)
        Transport().setBusy(true);
}

void RemoveSent(State& s, Request* req) {
    ASSERT(req->inSent);
    s.sent.erase(req->sentLink);
    req->inSent = false;
    if (req->fileId && --s.outstanding == 0)
        Transport().setBusy(false);
    Release(s, req);
}

void MarkDownloaded(State& s, Request* req) {
    if (!(req->flags & REQ_DOWNLOADED)) {
        req->flags |= REQ_DOWNLOADED;
        ++s.downloadIndex;
    }
}

void FreeTask(State& s, Task* task) {
    for (Request* req : task->requests)
        Release(s, req);
    delete task;
}

// Inserts before the first task of lower priority; single-file tasks of this
// layer go to the front.
void InsertTask(State& s, Task* task, bool front) {
    if (front) {
        s.tasks.push_front(task);
        return;
    }
    auto it = std::find_if(s.tasks.begin(), s.tasks.end(), [&](Task* t) { return t->priority < task->priority; });
    s.tasks.insert(it, task);
}

void AddElements(State& s, Task* task, const TArray<FcDepElement>& elements) {
    for (unsigned i = 0; i < elements.Count(); ++i) {
        const FcDepElement& e = elements[i];
        if (!e.fileId)
            continue;
        if (!ValidId(e.fileId) || !ValidId(e.baseId)) {
            LogWrite(LOG_ERROR, "FileCli: ignoring file %#x with base id %#x", e.fileId, e.baseId);
            continue;
        }
        uint32_t deltaBase;
        bool held;
        if (FcArchiveQuery(task->priority, e.fileId, e.baseId, &deltaBase, &held))
            continue;
        Request* req;
        auto found = s.requests.find(e.fileId);
        if (found != s.requests.end()) {
            req = found->second;
        } else {
            req = new Request;
            req->fileId = e.fileId;
            req->baseId = e.baseId;
            s.requests[e.fileId] = req;
            ++s.indexTotal;
            if (held) {
                req->flags |= REQ_DOWNLOADED;
                ++s.downloadIndex;
                ++s.noTransferCount;
            }
        }
        ++req->refs;
        task->requests.push_back(req);
    }
}

bool ExpandTask(State& s, Task* task) {
    if (task->expanded)
        return true;
    if (!(s.flags & STATE_DEPS_READY))
        return false;
    TArray<FcDepElement> elements;
    if (task->options & TASK_ALL_FILES) {
        FcApiDepsListAll(&elements);
    } else {
        for (uint32_t baseId : task->baseIds)
            elements.Add({0, baseId});
    }
    if (unsigned error = FcApiDepsSort(&elements, task->options & TASK_NO_DEPENDS))
        LogWrite(LOG_ERROR, "FileCli: files of task %u could not be ordered (%u)", task->sequence, error);
    AddElements(s, task, elements);
    task->baseIds.clear();
    task->baseIds.shrink_to_fit();
    task->expanded = true;
    return true;
}

void SendStep(State& s) {
    if (!(s.flags & STATE_SERVER) || !FcArchiveIsAttached())
        return;
    FcRequestEntry batch[FILECLI_BATCH];
    unsigned batchCount = 0;
    bool full = false;
    for (Task* task : s.tasks) {
        if (!ExpandTask(s, task))
            break;
        for (; task->nextRequest < task->requests.size(); ++task->nextRequest) {
            Request* req = task->requests[task->nextRequest];
            uint32_t deltaBase;
            bool held;
            if (FcArchiveQuery(task->priority, req->fileId, req->baseId, &deltaBase, &held) || held ||
                req->inSent)
                continue;
            if (s.outstanding >= FILECLI_MAX_OUTSTANDING ||
                (!batchCount && FILECLI_MAX_OUTSTANDING - s.outstanding < FILECLI_BATCH)) {
                full = true;
                break;
            }
            req->deltaBase = (req->flags & REQ_NO_DELTA) ? 0 : deltaBase;
            AppendSent(s, req);
            batch[batchCount++] = {req->fileId, req->deltaBase};
            if (batchCount == FILECLI_BATCH) {
                Transport().sendRequest(batch, batchCount);
                batchCount = 0;
            }
        }
        if (full)
            break;
    }
    if (batchCount)
        Transport().sendRequest(batch, batchCount);
}

void CompleteStep(State& s, size_t widen) {
    for (auto it = s.tasks.begin(); it != s.tasks.end();) {
        Task* task = *it;
        if (!task->expanded) {
            ++it;
            continue;
        }
        size_t look = std::min(std::max<size_t>(task->nextRequest, widen), task->requests.size());
        for (size_t i = 0; i < look;) {
            Request* req = task->requests[i];
            uint32_t deltaBase;
            bool held;
            if (!FcArchiveQuery(task->priority, req->fileId, req->baseId, &deltaBase, &held)) {
                ++i;
                continue;
            }
            task->requests.erase(task->requests.begin() + ptrdiff_t(i));
            --look;
            if (i < task->nextRequest)
                --task->nextRequest;
            Release(s, req);
        }
        if (!task->requests.empty()) {
            ++it;
            continue;
        }
        it = s.tasks.erase(it);
        if (!task->own && task->eventContext) {
            EventSyncSignal(task->eventContext, task->sequence);
            if (task->options & TASK_POST_EVENT)
                EventPost(task->eventContext, 0, 0, &task->sequence, sizeof(task->sequence));
        }
        FreeTask(s, task);
    }
}

Task* NewOwnTask(State& s, uint32_t fileId, uint32_t baseId) {
    auto* task = new Task;
    task->priority = FILECLI_NUM_PRIORITY - 1;
    task->sequence = ++s.ownSequence;
    task->own = true;
    task->expanded = true;
    InsertTask(s, task, true);
    TArray<FcDepElement> element;
    element.Add({fileId, baseId});
    AddElements(s, task, element);
    return task;
}

uint32_t DepLoadDelay(unsigned failures) {
    return std::min(60000u, 1000u << std::min(failures, 6u));
}

void StartDepLoadLocked(State& s, uint32_t delay) {
    if (s.manualTimers) {
        s.depLoadDue = true;
        s.depLoadDelayed = delay > 0;
    }
    else if (s.depTimer)
        ExeTimerSet(s.depTimer, delay, 0);
}

void TableLoaded(State& s) {
    {
        CCritSectLock lock(&s.lock);
        s.flags |= STATE_DEPS_READ;
        s.depFailures = 0;
    }
    FcArchiveReconcile();
    CCritSectLock lock(&s.lock);
    s.flags |= STATE_DEPS_READY | STATE_DEPS_READ;
    SendStep(s);
    CompleteStep(s, 0);
}

// Reads the table from an archive: FC_DEP_OK, an error code, or ~0u when the
// archive does not hold it.
unsigned LoadTableFrom(ExeFileArchive* archive, uint32_t fileId) {
    if (!archive)
        return ~0u;
    std::vector<uint8_t> content;
    EExeFileRead read = ExeFileRead(archive, fileId, 0, &content);
    if (read == EXE_FILE_READ_NOT_FOUND)
        return ~0u;
    if (read != EXE_FILE_READ_OK)
        return FC_DEP_TRUNCATED;
    return FcApiDepsParse(content.data(), uint32_t(content.size()));
}

uint32_t DepLoadTimer(uintptr_t) {
    State& s = GetState();
    uint32_t fileId;
    ExeFileArchive* primary;
    ExeFileArchive* staticArchive;
    {
        CCritSectLock lock(&s.lock);
        fileId = s.dependFileId;
        primary = s.primary;
        staticArchive = s.staticArchive;
    }
    if (!fileId || !primary)
        return EXE_TIMER_UNARMED;
    unsigned result = LoadTableFrom(staticArchive, fileId);
    if (result == FC_DEP_OK) {
        TableLoaded(s);
        return EXE_TIMER_UNARMED;
    }
    if (result != ~0u)
        LogWrite(LOG_ERROR,
                 "Static archive contained corrupt depend table for file %u. Attempting to load from primary "
                 "archive.",
                 fileId);
    result = LoadTableFrom(primary, fileId);
    if (result == FC_DEP_OK) {
        TableLoaded(s);
        return EXE_TIMER_UNARMED;
    }
    CCritSectLock lock(&s.lock);
    if (result != ~0u) {
        // Removed so that it is fetched again, after a pause that grows with
        // every failure.
        LogWrite(LOG_ERROR, "File %#x:%#x corrupt (%u)", fileId, FILECLI_BASE_ID_DEPEND, result);
        ExeFileDelete(primary, fileId);
        ExeFileDelete(primary, FILECLI_BASE_ID_DEPEND);
        ExeFileSetAutoCommit(primary, true);
        return DepLoadDelay(s.depFailures++);
    }
    NewOwnTask(s, fileId, FILECLI_BASE_ID_DEPEND);
    SendStep(s);
    CompleteStep(s, 0);
    return EXE_TIMER_UNARMED;
}

Task* FindTask(State& s, PropContext* prop, uint32_t sequence) {
    for (Task* task : s.tasks) {
        if (!task->own && task->propContext == prop && task->sequence == sequence)
            return task;
    }
    return nullptr;
}

PropContext* CallerProp() {
    PropContext* prop = PropContextGet();
    return prop == PROP_CONTEXT_NONE ? nullptr : prop;
}

// Slot destructor: a property context that goes away takes its tasks along.
void FreeContextTasks(uintptr_t) {
    State& s = GetState();
    PropContext* prop = PropContextGet();
    CCritSectLock lock(&s.lock);
    for (auto it = s.tasks.begin(); it != s.tasks.end();) {
        if ((*it)->propContext == prop && !(*it)->own) {
            FreeTask(s, *it);
            it = s.tasks.erase(it);
        } else {
            ++it;
        }
    }
}
const unsigned s_freeSlot = PropRegisterFree(PROP_SLOT_FILECLI, FreeContextTasks);

}  // namespace

namespace {
const FcSrvClient kClient = {FcApiServerChanged, FcApiFileReceived, FcApiCancelAnswer};
void SrvStart(ExeFileArchive* profileArchive, uint32_t nameFlags) {
    FcSrvStart(&kClient, profileArchive, nameFlags);
}
}  // namespace

void FcApiSetTransport(const FcApiTransport* transport) {
    State& s = GetState();
    CCritSectLock lock(&s.lock);
    ASSERTMSG(!s.primary, "!s_primary");
    s.transport = transport;
}

void FcApiSetManualTimers(bool manual) {
    State& s = GetState();
    CCritSectLock lock(&s.lock);
    ASSERTMSG(!s.primary, "!s_primary");
    s.manualTimers = manual;
}

unsigned FcApiRunTimers(bool elapse) {
    State& s = GetState();
    bool due;
    {
        CCritSectLock lock(&s.lock);
        due = s.depLoadDue && (elapse || !s.depLoadDelayed);
        if (due)
            s.depLoadDue = false;
    }
    if (due) {
        // The timer thread runs it with the client's property context.
        PropContext* previous = PropContextGet();
        PropContextSet(s.clientProp);
        uint32_t again = DepLoadTimer(0);
        PropContextSet(previous);
        if (again != EXE_TIMER_UNARMED) {
            CCritSectLock lock(&s.lock);
            s.depLoadDue = true;
            s.depLoadDelayed = true;
        }
    }
    return FcArchiveRunBackground();
}

void FileCliAttachArchives(ExeFileArchive* primary, ExeFileArchive* staticArchive, uint32_t nameFlags) {
    State& s = GetState();
    ASSERT(primary);
    {
        CCritSectLock lock(&s.lock);
        ASSERTMSG(!s.primary, "!s_primary");
        s.primary = primary;
        s.staticArchive = staticArchive;
        s.clientProp = PropContextCreate(PROP_CREATE_NO_CONSTRUCTORS);
        s.indexTotal = s.downloadIndex = s.noTransferCount = s.bloatIndex = 0;
        s.depFailures = 0;
        if (!s.manualTimers)
            ExeTimerCreate(&s.depTimer, DepLoadTimer, EXE_TIMER_UNARMED, 0, s.clientProp);
    }
    FcArchiveAttach(primary, staticArchive, s.clientProp, !s.manualTimers);
    Transport().start(primary, nameFlags);
}

void FileCliShutdown() {
    State& s = GetState();
    {
        CCritSectLock lock(&s.lock);
        if (!s.primary)
            return;
    }
    Transport().shutdown();
    // Taken out under the lock: the record layer's background work may still
    // ask for a later load until its own timer is gone.
    ExeTimer* depTimer;
    {
        CCritSectLock lock(&s.lock);
        depTimer = std::exchange(s.depTimer, nullptr);
    }
    if (depTimer)
        ExeTimerDelete(depTimer, true);
    FcArchiveShutdown();
    PropContext* clientProp;
    {
        CCritSectLock lock(&s.lock);
        while (!s.sent.empty())
            RemoveSent(s, s.sent.front());
        while (!s.tasks.empty()) {
            FreeTask(s, s.tasks.front());
            s.tasks.pop_front();
        }
        clientProp = s.clientProp;
        s.clientProp = nullptr;
        s.programFileId = s.dependFileId = 0;
        s.flags = 0;
        s.depLoadDue = false;
        s.primary = s.staticArchive = nullptr;
    }
    PropContextDestroy(clientProp);
    FcApiDepsClear();
}

uint32_t FileCliRequestFiles(const uint32_t* baseIds, unsigned count, uint32_t options) {
    ASSERTMSG(baseIds, "baseIds");
    State& s = GetState();
    PropContext* prop = CallerProp();
    CCritSectLock lock(&s.lock);
    s.flags |= STATE_REQUESTED;
    if ((s.flags & STATE_FILE_IDS) && !(s.flags & STATE_LOAD_STARTED)) {
        s.flags |= STATE_LOAD_STARTED;
        StartDepLoadLocked(s, 0);
    }
    auto* task = new Task;
    task->priority = std::min(options & FILECLI_REQ_PRIORITY_MASK, FILECLI_NUM_PRIORITY - 1);
    uint32_t last = prop ? uint32_t(PropGet(PROP_SLOT_FILECLI)) : s.ownSequence;
    uint32_t sequence = last + 1 ? last + 1 : 1;
    while (FindTask(s, prop, sequence))  // only after the numbers wrapped
        sequence = sequence + 1 ? sequence + 1 : 1;
    task->sequence = sequence;
    if (prop) {
        PropSet(PROP_SLOT_FILECLI, sequence);
        task->eventContext = reinterpret_cast<EventContext*>(PropGet(PROP_SLOT_EVENT));
    } else {
        s.ownSequence = sequence;
    }
    task->propContext = prop;
    if (options & FILECLI_REQ_NO_DEPENDS)
        task->options |= TASK_NO_DEPENDS;
    if (options & FILECLI_REQ_POST_EVENT)
        task->options |= TASK_POST_EVENT;
    if (options & FILECLI_REQ_ALL_FILES)
        task->options |= TASK_ALL_FILES;
    for (unsigned i = 0; i < count; ++i) {
        if (baseIds[i])
            task->baseIds.push_back(baseIds[i]);
        else
            LogWrite(LOG_ERROR, "FileCli: request for base id 0 ignored");
    }
    task->expanded = task->baseIds.empty() && !(task->options & TASK_ALL_FILES);
    InsertTask(s, task, false);
    SendStep(s);
    CompleteStep(s, 0);
    return sequence;
}

uint32_t FileCliRequestProgram() {
    State& s = GetState();
    CCritSectLock lock(&s.lock);
    ASSERTMSG(s.programFileId, "s_programFileId");
    Task* task = NewOwnTask(s, s.programFileId, FILECLI_BASE_ID_PROGRAM);
    // The caller follows it like its own tasks.
    PropContext* prop = CallerProp();
    if (prop) {
        uint32_t last = uint32_t(PropGet(PROP_SLOT_FILECLI));
        uint32_t sequence = last + 1 ? last + 1 : 1;
        while (FindTask(s, prop, sequence))
            sequence = sequence + 1 ? sequence + 1 : 1;
        PropSet(PROP_SLOT_FILECLI, sequence);
        task->sequence = sequence;
        task->propContext = prop;
        task->eventContext = reinterpret_cast<EventContext*>(PropGet(PROP_SLOT_EVENT));
        task->own = false;
    }
    SendStep(s);
    CompleteStep(s, 0);
    return task->sequence;
}

unsigned FileCliGetProgramFileId(uint32_t* fileId) {
    ASSERT(fileId);
    State& s = GetState();
    {
        CCritSectLock lock(&s.lock);
        *fileId = s.programFileId;
        if (s.programFileId)
            return FILECLI_STATE_FINISHED;
    }
    return Transport().getState();
}

unsigned FileCliGetTaskState(uint32_t sequence) {
    State& s = GetState();
    PropContext* prop = CallerProp();
    {
        CCritSectLock lock(&s.lock);
        bool pending = sequence ? FindTask(s, prop, sequence) != nullptr : !s.tasks.empty();
        if (!pending)
            return FILECLI_STATE_FINISHED;
    }
    return Transport().getState();
}

unsigned FileCliGetProgress(FileCliProgress* progress) {
    ASSERTMSG(progress, "progress");
    State& s = GetState();
    uint32_t received, total;
    uint64_t bytes;
    Transport().getProgress(&received, &total, &bytes);
    {
        CCritSectLock lock(&s.lock);
        progress->fileBytesReceived = received;
        progress->fileBytesTotal = total;
        progress->downloadIndex = s.downloadIndex;
        progress->noTransferCount = s.noTransferCount;
        progress->bloatIndex = s.bloatIndex;
        progress->indexTotal = s.indexTotal;
        progress->totalBytes = uint32_t(bytes);
        bool expanding = std::any_of(s.tasks.begin(), s.tasks.end(), [](Task* t) { return !t->expanded; });
        progress->busy = expanding || !s.programFileId;
        if (s.programFileId && s.tasks.empty() && s.requests.empty()) {
            if (s.downloadIndex != s.indexTotal || s.bloatIndex != s.indexTotal)
                LogWrite(LOG_ERROR, "FileCli: counts disagree (%u, %u, %u)", s.downloadIndex, s.bloatIndex,
                         s.indexTotal);
            return FILECLI_STATE_FINISHED;
        }
    }
    return Transport().getState();
}

void FileCliSetMode(uint32_t mode) {
    FcArchiveSetMode(mode & FILECLI_MODE_PRIORITY_MASK, mode & FILECLI_MODE_INCREMENTAL);
    Transport().setNetworkMode((mode & FILECLI_MODE_NETWORK_SLOW) ? 1 : 0);
}

void FileCliCancelTask(uint32_t sequence) {
    State& s = GetState();
    PropContext* prop = CallerProp();
    CCritSectLock lock(&s.lock);
    if (Task* task = FindTask(s, prop, sequence)) {
        s.tasks.remove(task);
        FreeTask(s, task);
    }
    if (s.tasks.empty()) {
        auto* marker = new Request;
        AppendSent(s, marker);  // the sent list holds it alone
        Transport().sendCancelMarker();
    }
    FcArchiveLowerAll();
    CompleteStep(s, SIZE_MAX);
}

unsigned FileCliPump() {
    if (!FcArchiveIsAttached())
        return 0;
    if (!FcArchiveRunForeground())
        return 0;
    FcApiRecordsFinished(true);
    return 1;
}

uint16_t FileCliGetPort() {
    return Transport().getPort();
}

// Entries of the transport ------------------------------------------------------------

void FcApiServerChanged(uint32_t programFileId, uint32_t dependFileId) {
    State& s = GetState();
    CCritSectLock lock(&s.lock);
    if (programFileId) {
        if (!s.programFileId) {
            // A version's file id is never below its base id: such ids could
            // never be stored as present and would be fetched without end.
            if (ValidId(programFileId) && ValidId(dependFileId) && programFileId >= FILECLI_BASE_ID_PROGRAM &&
                dependFileId >= FILECLI_BASE_ID_DEPEND) {
                s.programFileId = programFileId;
                s.dependFileId = dependFileId;
            } else {
                LogWrite(LOG_ERROR, "FileCli: server announced unusable file ids %#x, %#x", programFileId,
                         dependFileId);
            }
        }
        s.flags |= STATE_SERVER;
        if (s.programFileId)
            s.flags |= STATE_FILE_IDS;
        if ((s.flags & STATE_FILE_IDS) && (s.flags & STATE_REQUESTED) && !(s.flags & STATE_LOAD_STARTED)) {
            s.flags |= STATE_LOAD_STARTED;
            StartDepLoadLocked(s, 0);
        }
        SendStep(s);
        CompleteStep(s, 0);
        return;
    }
    // No server: everything outstanding goes again to the next one.
    s.flags &= ~STATE_SERVER;
    for (Task* task : s.tasks)
        task->nextRequest = 0;
    while (!s.sent.empty())
        RemoveSent(s, s.sent.front());
}

bool FcApiFileReceived(uint32_t fileId, uint32_t crc, uint32_t uncompressedBytes, uint32_t compressedBytes,
                       TArray<uint8_t>* data) {
    ASSERTMSG(data, "data");
    State& s = GetState();
    TArray<uint8_t> bytes(std::move(*data));
    if (!ValidId(fileId) || !uncompressedBytes || !compressedBytes || bytes.Count() != compressedBytes) {
        LogWrite(LOG_ERROR, "FileCli: file %#x arrived with bad sizes %u/%u", fileId, uncompressedBytes,
                 compressedBytes);
        return false;
    }
    CCritSectLock lock(&s.lock);
    auto found = s.requests.find(fileId);
    if (found == s.requests.end()) {
        LogWrite(LOG_ERROR, "FileCli: file %u arrived unasked", fileId);
        return false;
    }
    Request* req = found->second;
    ++req->refs;  // kept while the sent list lets go of it
    bool accepted = FcArchiveFileReceived(fileId, req->deltaBase, crc, uncompressedBytes, compressedBytes, &bytes);
    if (accepted) {
        MarkDownloaded(s, req);
        if (req->inSent)
            RemoveSent(s, req);
    }
    Release(s, req);
    SendStep(s);
    CompleteStep(s, 0);
    return accepted;
}

void FcApiCancelAnswer(uint32_t fileId) {
    State& s = GetState();
    CCritSectLock lock(&s.lock);
    auto it = s.sent.begin();
    if (fileId) {
        auto named = std::find_if(s.sent.begin(), s.sent.end(), [&](Request* r) { return r->fileId == fileId; });
        if (named != s.sent.end())
            it = std::next(named);
    }
    while (it != s.sent.end()) {
        Request* req = *it++;
        bool marker = !req->fileId;
        RemoveSent(s, req);
        if (marker)
            break;
    }
    for (Task* task : s.tasks)
        task->nextRequest = 0;
    SendStep(s);
}

// Entries of the record layer -----------------------------------------------------------

void FcApiRefetch(uint32_t fileId, uint32_t baseId) {
    State& s = GetState();
    bool drop = false;
    {
        CCritSectLock lock(&s.lock);
        if (!s.primary)
            return;
        auto found = s.requests.find(fileId);
        if (found != s.requests.end() && (found->second->flags & REQ_NO_DELTA))
            drop = true;
        NewOwnTask(s, fileId, baseId);
        found = s.requests.find(fileId);
        if (found != s.requests.end())
            found->second->flags |= REQ_NO_DELTA;
        if (!drop) {
            SendStep(s);
            CompleteStep(s, 0);
        }
    }
    // A second failure of the same file blames the server. Dropping it
    // re-sends everything outstanding to the next one.
    if (drop) {
        LogWrite(LOG_ERROR, "FileCli: file %u failed again; changing servers", fileId);
        Transport().dropCurrent();
        CCritSectLock lock(&s.lock);
        SendStep(s);
        CompleteStep(s, 0);
    }
}

unsigned FcApiDepTableArrived(uint32_t baseId, const void* data, uint32_t bytes) {
    State& s = GetState();
    if (baseId != FILECLI_BASE_ID_DEPEND) {
        LogWrite(LOG_ERROR, "FileCli: table of base id %u is not a dependency table", baseId);
        return FC_DEP_BAD_HEADER;
    }
    unsigned result = FcApiDepsParse(data, bytes);
    if (result != FC_DEP_OK)
        return result;
    TableLoaded(s);
    return 0;
}

void FcApiReportCorrupt(uint32_t fileId, uint32_t baseId, unsigned error) {
    State& s = GetState();
    LogWrite(LOG_ERROR, "File %#x:%#x corrupt (%u)", fileId, baseId, error);
    CCritSectLock lock(&s.lock);
    // The tasks of this layer that wait for the table give it up; it is
    // fetched again after a pause.
    for (auto it = s.tasks.begin(); it != s.tasks.end();) {
        Task* task = *it;
        bool names = std::any_of(task->requests.begin(), task->requests.end(),
                                 [&](Request* r) { return r->fileId == fileId; });
        if (task->own && names) {
            it = s.tasks.erase(it);
            FreeTask(s, task);
        } else {
            ++it;
        }
    }
    StartDepLoadLocked(s, DepLoadDelay(s.depFailures++));
}

void FcApiRecordsFinished(bool recordFinished) {
    State& s = GetState();
    CCritSectLock lock(&s.lock);
    SendStep(s);
    if (recordFinished)
        CompleteStep(s, 0);
}
