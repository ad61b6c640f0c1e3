// Event contexts: creation as the property context's slot 3, destruction,
// scheduling, posting, quitting, the handler and timer entry points, and the
// process-wide state.
#include "Engine/Event/EvtContext.h"
#include "Engine/Event/EvtFile.h"
#include "Engine/Event/EvtOs.h"

#include "Base/Os/ExeTime.h"
#include "Base/Os/Io.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Mem.h"
#include "Base/Rtl/Prop.h"
#include "Base/Rtl/Str.h"
#include "Base/Rtl/Time.h"

#include <new>

namespace {

// Ties the life of an event context to a property context: creating the property context runs the
// slot constructor here, and destroying it runs the slot destructor. A create function fills in
// the context, gives it a due time and enters it in a shared heap, from which the pump takes the
// earliest. Queued events, signals and quits reach a context by way of its queues, and scheduling
// only makes it due sooner. One global lock guards the heap, the context count, the rate and
// changes to the quit flag. The first context installs the pump callback; the last one removes it
// and signals the exit.
uintptr_t EventContextSlotCreate() {
    EvtGlobal& global = EvtGetGlobal();
    {
        CCritSectLock lock(&global.lock);
        if (global.contextCount++ == 0) {
            TimeUseOverride();
            IoAddPollCallback(EventPump);
        }
    }
    void* memory = MEM_ALLOC(sizeof(EventContext), MEM_FLAG_ZERO);
    return reinterpret_cast<uintptr_t>(new (memory) EventContext);
}

// With the global lock held: every context in the heap becomes due at `due`.
void ScheduleAllLocked(EvtGlobal& global, uint32_t due) {
    // Rescheduling moves contexts inside the heap, so collect them first.
    const unsigned count = global.heap.Count();
    // Up to 16 contexts are collected without an allocation; a larger heap takes a temporary
    // array, freed below.
    EventContext* stack[16];
    EventContext** contexts =
        count <= 16 ? stack : static_cast<EventContext**>(MEM_ALLOC(count * sizeof(EventContext*), 0));
    for (unsigned i = 0; i < count; ++i)
        contexts[i] = global.heap.At(i);
    // EventContextSchedule enters the global lock again on this thread, so the lock has to be
    // re-entrant. It also leaves a context alone that is already due earlier than `due`. A context
    // being run is out of the heap and is not reached here; it sees the quit flag on its next run.
    for (unsigned i = 0; i < count; ++i)
        EventContextSchedule(contexts[i], due);
    if (contexts != stack)
        MemFree(contexts);
}

// Runs from PropContextDestroy. The order matters: the end callback first, then the heap link,
// then the members and memory, and the count last, so that the exit is signalled only after the
// last context is gone.
void EventContextSlotDestroy(uintptr_t value) {
    auto* context = reinterpret_cast<EventContext*>(value);
    EvtGlobal& global = EvtGetGlobal();
    if (context->flags & EVT_CONTEXT_INTERACTIVE) {
        void (*endCallback)() = nullptr;
        {
            // The callback is taken and cleared in one step under the lock, so each one set runs
            // at most once. It is called with the lock released, which leaves it free to call
            // functions that take the lock or wait on other threads.
            CCritSectLock lock(&global.lock);
            endCallback = global.endCallback;
            global.endCallback = nullptr;
        }
        if (endCallback)
            endCallback();
        // Ending the live context ends every context.
        CCritSectLock lock(&global.lock);
        if (!global.quit.load()) {
            global.quit.store(true);
            ScheduleAllLocked(global, context->time);
        }
    }
    {
        CCritSectLock lock(&global.lock);
        // The pump unlinks a context before running it, so one that ended in its own run is not
        // linked here. One destroyed from elsewhere still is, and would leave a dangling entry in
        // the heap.
        if (context->schedule.IsLinked())
            global.heap.PriQRemove(context);
    }
    EvtFileDestroy(context->playback);
    context->playback = nullptr;
    // The object was built with placement new in MEM_ALLOC memory, so the destructor and the
    // release are two separate steps.
    context->~EventContext();
    MemFree(context);

    CCritSectLock lock(&global.lock);
    ASSERTMSG(global.contextCount, "s_contextCount");
    if (--global.contextCount == 0) {
        IoRemovePollCallback(EventPump);
        TimeUseRealTime();
        IoSignalExit();
    }
}

// These constants exist for their initialisers, which register both slot functions during static
// initialisation.
const unsigned s_createSlot = PropRegisterCreate(PROP_SLOT_EVENT, EventContextSlotCreate);
const unsigned s_freeSlot = PropRegisterFree(PROP_SLOT_EVENT, EventContextSlotDestroy);

EventContext* EventContextCreate(uint32_t flags, EventHandler startHandler, const void* startData,
                                 uint32_t startBytes, EvtFile* playback, const char16_t recordFile[]) {
    PropContext* prop =
        PropContextCreate((flags & EVT_CONTEXT_INTERACTIVE) ? uint32_t(PROP_CREATE_INTERACTIVE) : 0u);
    if (!prop)
        FATAL("property");
    // PropContextCreate has already run EventContextSlotCreate, which left the new context in this
    // slot.
    auto* context = reinterpret_cast<EventContext*>(prop->slots[PROP_SLOT_EVENT]);
    if (!context)
        FATAL("context");

    // The new property context is current only during the setup; the caller's is put back before
    // returning.
    PropContext* previous = PropContextGet();
    PropContextSet(prop);
    context->prop = prop;
    context->flags = flags;
    context->time = context->creationTime = TimeGetRealMs();
    EvtQueueSetLive(&context->input, !(flags & EVT_CONTEXT_PLAYBACK));
    // Set without the global lock, as the context is not in the heap yet; EventContextEnter adds
    // it later. fetch_add returns the old value, so adding 1 gives the generation just reached.
    context->schedule.PriQLinkSetPriority(context->time, EvtGetGlobal().generation.fetch_add(1) + 1);
    // An empty recordFile means no recording: both Deliver and EventContextDestroy test its first
    // character.
    if (recordFile && recordFile[0]) {
        StrCopy(context->recordFile, recordFile, 260);
        context->recorder.limit = EVT_RECORD_LIMIT_BYTES;
    }
    if (playback) {
        context->playback = playback;
        EvtFileAttach(playback, context);
    }
    EvtHandlerAdd(&context->handlers, EVENT_START, startHandler, 0);
    // A playback context takes its start event from the recording. A live one queues its own, the
    // header followed directly by the caller's start data, and Deliver starts the clock from that
    // header.
    if (!(flags & EVT_CONTEXT_PLAYBACK)) {
        // The clock override is not started yet, so the real clock it is.
        const EventStartHdr hdr = {ExeTimeGetFileTime(), context->time, 0};
        EvtQueuePut(&context->input, EVENT_START, sizeof(hdr), &hdr, startBytes, startData);
    }
    PropContextSet(previous);
    return context;
}

EventContext* GetActiveChecked() {
    ASSERTMSG(PropContextGet(), "PropContextGet()");
    auto* context = reinterpret_cast<EventContext*>(PropGet(PROP_SLOT_EVENT));
    ASSERTMSG(context, "context");
    return context;
}

}  // namespace

EvtGlobal::EvtGlobal() : heap(LINK_OFFSET(EventContext, schedule)) {}

// A function-local static is built on first use, so static initialisers in other files can call
// this as well.
EvtGlobal& EvtGetGlobal() {
    static EvtGlobal s_global;
    return s_global;
}

namespace {

// Puts a new context in the heap, or destroys it when the program is
// quitting already (it would never run).
EventContext* EventContextEnter(EventContext* context) {
    EvtGlobal& global = EvtGetGlobal();
    {
        CCritSectLock lock(&global.lock);
        // The test and the insertion share the lock under which EventQuit sets the flag and walks
        // the heap. A new context is therefore either in the heap in time to be rescheduled, or
        // sees the quit here and is not added.
        if (!global.quit.load()) {
            global.heap.PriQAdd(context);
            return context;
        }
    }
    // Called after the lock is released, because destruction may write a recording and run the end
    // callback.
    EventContextDestroy(context);
    return nullptr;
}

}  // namespace

// Returns null when a quit is already under way; the end callback, if one is set, has then run for
// the discarded context.
EventContext* EventContextCreateLive(EventHandler startHandler, const void* startData, uint32_t startBytes,
                                     const char16_t recordFile[]) {
    ASSERTMSG(!PropContextGet(), "!PropContextGet()");
    ASSERTMSG(startHandler, "createHandler");
    ASSERTMSG(!startBytes || startData, "!bytes || data");
    return EventContextEnter(EventContextCreate(EVT_CONTEXT_INTERACTIVE, startHandler, startData, startBytes,
                                                nullptr, recordFile));
}

EventContext* EventContextCreatePlayback(EventHandler startHandler, const char16_t path[]) {
    ASSERTMSG(!PropContextGet(), "PropIsDefault()");
    ASSERTMSG(startHandler, "createHandler");
    ASSERTMSG(path, "recordFilename");
    // The file is checked before the context exists: a context that never
    // plays would still end the program's run when it goes.
    EvtFile* playback = EvtFileCreate(path);
    if (!EvtFileOpen(playback)) {
        EvtFileDestroy(playback);
        return nullptr;
    }
    // The opened file now belongs to the context. PlaybackFeed destroys it once it has nothing
    // more to give, or the slot destructor does if the context goes first.
    return EventContextEnter(
        EventContextCreate(EVT_CONTEXT_INTERACTIVE | EVT_CONTEXT_PLAYBACK | EVT_CONTEXT_END_WITH_RECORDING,
                           startHandler, nullptr, 0, playback, nullptr));
}

void EventContextSetPlaybackPaced(EventContext* context, bool paced) {
    ASSERTMSG(context, "context");
    if (paced)
        context->flags &= ~EVT_CONTEXT_FAST_PLAYBACK;
    else
        context->flags |= EVT_CONTEXT_FAST_PLAYBACK;
    // Drops the old reference time, so the next paced tick plays at once and later ticks are timed
    // from it.
    context->playbackClockSet = false;
}

// Passing null discards records not yet flushed; call EventContextFlushRecordStream first to keep
// them. The limit covers what gathers between flushes, normally one run, not the whole stream.
void EventContextSetRecordStream(EventContext* context, IEvtRecStream* stream) {
    ASSERTMSG(context, "context");
    if (!stream)
        EvtRecClear(&context->streamRecorder);
    context->streamRecorder.limit = EVT_RECORD_LIMIT_BYTES;
    context->recordStream = stream;
}

void EventContextFlushRecordStream(EventContext* context) {
    if (context->recordStream)
        EvtRecFlush(&context->streamRecorder, context->recordStream);
}

// The stream is flushed and detached and the file written while the context still exists.
// PropContextDestroy then frees it through the slot destructor, so the pointer is dead on return.
void EventContextDestroy(EventContext* context) {
    ASSERTMSG(context, "context");
    EventContextFlushRecordStream(context);
    context->recordStream = nullptr;
    if ((context->flags & EVT_CONTEXT_INTERACTIVE) && context->recordFile[0]) {
        if (!EvtRecWriteFile(&context->recorder, context->recordFile))
            LogWrite(LOG_ERROR, u"Event: the recording '%s' could not be written", context->recordFile);
        EvtRecClear(&context->recorder);
        context->recordFile[0] = 0;
    }
    PropContextDestroy(context->prop);
}

// On entry `*bytes` is the size of the data, on return the part consumed. The caller keeps the
// rest, such as a record cut off at the end, and passes it again with more data. False means that
// something was left over.
bool EventStreamAppend(EventContext* context, const void* data, uint32_t* bytes) {
    ASSERTMSG(context, "context");
    ASSERTMSG(data, "streamData");
    ASSERTMSG(bytes, "streamBytes");
    const auto* start = static_cast<const uint8_t*>(data);
    const uint8_t* end = start + *bytes;
    const uint8_t* cursor = start;
    uint32_t queued = EvtQueuePendingBytes(&context->stream);
    bool all = true;
    while (cursor < end) {
        // Tested before each record, so the last one accepted may carry the queue past the limit.
        if (queued >= EVT_STREAM_QUEUE_BYTES) {
            all = false;
            break;
        }
        const uint8_t* next = cursor;
        uint32_t id, size;
        bool source;
        const uint8_t* payload = EvtRecReadRecord(&next, end, &id, &size, &source);
        // PlaybackFeed passes over the same three ids, so the two lists belong together.
        if (payload && (id == EVENT_QUIT || id == 25 || id == 40)) {
            // Never replayed: a quit comes from the recording's end or from
            // this run of the program (and would close the queue).
            cursor = next;
            continue;
        }
        if (!payload || !EvtQueuePut(&context->stream, id, size, payload, 0, nullptr,
                                     source ? EVT_MARK_LIVE : EVT_MARK_RECORDED)) {
            all = false;
            break;
        }
        // Counts header and payload rounded up to four bytes: a total of 17 counts as 20, and 20
        // stays 20.
        queued += (size + sizeof(QueueHdr) + 3) & ~3u;
        cursor = next;
    }
    *bytes = uint32_t(cursor - start);
    EventContextSchedule(context, TimeGetRealMs());
    return all;
}

void EventContextSchedule(EventContext* context, uint32_t due) {
    EvtGlobal& global = EvtGetGlobal();
    CCritSectLock lock(&global.lock);
    // The signed difference keeps the order right when the millisecond counter wraps. With a
    // current due time of 0xFFFFFFF0 and a `due` of 0x10, the difference is 32, so the request is
    // later and is ignored.
    if (int32_t(due - context->schedule.GetPriority()) > 0)
        return;
    // The new generation is higher than the one a pump call in progress took at its start. That
    // call treats the context as not fresh and leaves it to the next one, so a context that keeps
    // rescheduling itself cannot hold the pump in its loop.
    context->schedule.PriQLinkSetPriority(due, global.generation.fetch_add(1) + 1);
}

EventContext* EventContextGetActive() {
    ASSERTMSG(PropContextGet(), "PropContextGet()");
    return reinterpret_cast<EventContext*>(PropGet(PROP_SLOT_EVENT));
}

bool EventContextIsPlayback() {
    return GetActiveChecked()->flags & EVT_CONTEXT_PLAYBACK;
}

void EventContextEnd() {
    EventContext* context = GetActiveChecked();
    // The quit takes its turn behind events already queued, and the context is destroyed at the
    // end of the run that delivers it. A handler can therefore call this and go on using the
    // context until it returns.
    EvtQueuePut(&context->input, EVENT_QUIT, 0, nullptr, 0, nullptr);
    EventContextSchedule(context, TimeGetRealMs());
}

bool EventPost(EventContext* context, uint32_t target, uint32_t code, const void* data, uint32_t bytes) {
    ASSERTMSG(context, "context");
    ASSERTMSG(!bytes || data, "!bytes || data");
    // A context that plays back gets its messages of the game itself from
    // the recording.
    if ((context->flags & EVT_CONTEXT_PLAYBACK) && !target)
        return true;
    if (bytes > EVENT_POST_MAX_BYTES) {
        LogWrite(LOG_ERROR, "EventPost: message code %u of %u bytes is too large", code, bytes);
        return false;
    }
    // The message goes in as a single part, hence the count of 1 and the addresses of one size and
    // one pointer.
    return EvtQueuePostMsg(&context->input, target, code, 1, &bytes, &data);
}

void EventSyncSignal(EventContext* context, uint32_t signalId) {
    ASSERTMSG(context, "context");
    if (context->flags & EVT_CONTEXT_PLAYBACK) {
        // The context is scheduled before the lock is left: once the pump
        // sees the signal it may pass the point, play its last frames and
        // destroy the context, so nothing of it is touched after the lock.
        CCritSectLock lock(&context->signalLock);
        // The bit stays set, so a signal may come before its point. If 5 arrives first,
        // PlaybackFeed later finds bit 5 and goes straight on; otherwise it marks 5 as awaited
        // under this same lock, and the call here wakes it. The global lock is taken inside
        // signalLock, so never take them the other way round.
        context->signals.BitArraySetBits(signalId, 1, 1);
        if (context->awaiting && context->awaitedSignal == signalId)
            EventContextSchedule(context, TimeGetRealMs());
        return;
    }
    // In a live context the signal becomes an ordinary event; when recorded, it is the point at
    // which a playback waits.
    EvtQueuePut(&context->input, EVENT_SYNC, sizeof(signalId), &signalId, 0, nullptr);
}

void EventQuit() {
    PropContext* prop = PropContextGet();
    if (prop && prop != PROP_CONTEXT_NONE) {
        auto* context = reinterpret_cast<EventContext*>(PropGet(PROP_SLOT_EVENT));
        // A playback ignores quit requests made by the game code it is replaying.
        if (context && (context->flags & EVT_CONTEXT_PLAYBACK))
            return;
    }
    EvtGlobal& global = EvtGetGlobal();
    CCritSectLock lock(&global.lock);
    global.quit.store(true);
    // With contexts alive, each must first run and deliver its quit, and the last one destroyed
    // signals the exit. With none, nobody else would, so it is signalled here.
    if (global.contextCount)
        ScheduleAllLocked(global, TimeGetRealMs());
    else
        IoSignalExit();
}

bool EventQuitRequested() {
    return EvtGetGlobal().quit.load();
}

void EventSetRate(uint32_t framesPerSecond) {
    EvtGlobal& global = EvtGetGlobal();
    CCritSectLock lock(&global.lock);
    global.rate = framesPerSecond;
    // Whole microseconds, rounded down: 60 gives 16666. A rate of 0 turns pacing off. Both fields
    // change under one lock, so the pump sees a matching pair.
    global.periodUs = framesPerSecond ? 1000000u / framesPerSecond : 0;
}

uint32_t EventGetRate() {
    EvtGlobal& global = EvtGetGlobal();
    CCritSectLock lock(&global.lock);
    return global.rate;
}

void EventSetEndCallback(void (*callback)()) {
    EvtGlobal& global = EvtGetGlobal();
    CCritSectLock lock(&global.lock);
    global.endCallback = callback;
}

void EventSetMapId(uint32_t mapId) {
    GetActiveChecked()->mapId = mapId;
}

void EventAddHandler(uint32_t id, EventHandler handler, uint32_t priority) {
    EvtHandlerAdd(&GetActiveChecked()->handlers, id, handler, priority);
}

void EventRemoveHandler(uint32_t id, EventHandler handler) {
    EvtHandlerRemove(&GetActiveChecked()->handlers, id, handler);
}

void EventAddTimer(float seconds, EventTimerHandler handler, uintptr_t param) {
    EventContext* context = GetActiveChecked();
    // Timers count from game time, which moves only with delivered ticks, so a playback follows
    // its recorded ticks and not the real clock.
    EvtTimerAdd(&context->timers, context->gameTime, seconds, handler, param);
}

void EventRemoveTimer(EventTimerHandler handler, uintptr_t param) {
    EvtTimerRemove(&GetActiveChecked()->timers, handler, param);
}

// Deliver calls the sink after applying an event's own effect and before the handlers see it.
void EvtContextSetSink(EventContext* context, EvtDeliverSink sink) {
    context->sink = sink;
}

void EvtResetQuitForTests() {
    EvtGlobal& global = EvtGetGlobal();
    CCritSectLock lock(&global.lock);
    ASSERTMSG(!global.contextCount, "s_contextCount");
    // Nothing else here clears the flag; while it is set, EventContextEnter destroys each new
    // context.
    global.quit.store(false);
    // The last context of a fixture that never ran the loop signals an exit
    // nobody took; left pending, it would end the next run at once.
    IoForgetExit();
}

// Includes contexts that are running or not yet entered, which the heap's own count would miss.
uint32_t EvtGetContextCount() {
    EvtGlobal& global = EvtGetGlobal();
    CCritSectLock lock(&global.lock);
    return global.contextCount;
}

uint32_t EventBeginRelativeMouse(uint32_t button) {
    EventContext* context = EventContextGetActive();
    ASSERTMSG(context, "context");
    // Without a context, or during playback, the answer is 1 and the operating system is not
    // asked.
    if (!context || (context->flags & EVT_CONTEXT_PLAYBACK))
        return 1;
    return EvtOsBeginRelativeMouse(button, &context->input);
}
