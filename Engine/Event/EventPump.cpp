// One run of a context and the event pump. A run delivers, in this order:
// a quit (and nothing else) when one was requested; otherwise, before the
// start event has been delivered, only the queued events (the start event
// first); once started, the frame tick, the queued and posted events, then,
// unless the context ended, the timers due at its game time, the render step
// and the frame result.
//
// The pump runs the context with the earliest due time. The live context is
// bound to the first worker that pumps it; that worker is the game thread from
// then on and other workers back off. Frames are paced on the high-resolution
// counter: the game thread sleeps until shortly before the frame is due and
// spins for the last stretch, so frames are evenly spaced without keeping a
// core busy.
#include "Engine/Event/EvtContext.h"
#include "Engine/Event/EvtCrash.h"
#include "Engine/Event/EvtFile.h"
#include "Engine/Event/EvtOs.h"
#include "Engine/Event/EvtPrivate.h"

#include "Base/Os/ExeTime.h"
#include "Base/Os/Io.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Prop.h"
#include "Base/Rtl/Time.h"

#include <cstring>

namespace {

// The last stretch before a frame is spun, not slept, for exact spacing.
constexpr uint64_t SPIN_US = 250;
// A paced thread re-checks the rate at least this often while it sleeps, and
// other workers poll again at least this often.
constexpr uint64_t MAX_SLEEP_US = 16000;
constexpr uint32_t MAX_DELAY_MS = 16;

uint64_t TicksToUs(uint64_t ticks) {
    return uint64_t(static_cast<unsigned __int128>(ticks) * 1000000u / OsGetTicksFrequency());
}

uint64_t UsToTicks(uint64_t us) {
    return uint64_t(static_cast<unsigned __int128>(us) * OsGetTicksFrequency() / 1000000u);
}

uint64_t UsSince(uint64_t start) {
    return TicksToUs(OsGetTicks() - start);
}

uint32_t ModeOfRunEvent(const EventContext* context) {
    return (context->flags & EVT_CONTEXT_PLAYBACK) ? 0u : uint32_t(EVENT_MODE_LIVE);
}

void Dispatch(EventContext* context, uint32_t mode, uint32_t id, uint32_t bytes, const void* data,
              void* out) {
    const uint32_t saved = context->flags & (EVT_CONTEXT_DISPATCH_REPLAYED | EVT_CONTEXT_DISPATCH_LIVE);
    context->flags = (context->flags & ~saved) | (mode << 8);
    EvtDispatch(&context->handlers, mode, id, bytes, data, out);
    context->flags = (context->flags & ~(EVT_CONTEXT_DISPATCH_REPLAYED | EVT_CONTEXT_DISPATCH_LIVE)) | saved;
}

bool s_typingPrivate;

bool IsTyping(uint32_t id) {
    switch (id) {
        case EVENT_CHAR:
        case EVENT_CHAR_POSTED:
        case EVENT_KEY_DOWN:
        case EVENT_KEY_UP:
        case EVENT_IME_CAND_CHANGE:
        case EVENT_IME_CAND_OPEN:
        case EVENT_IME_READING:
        case EVENT_IME_SELECTION:
        case EVENT_IME_COMPOSITION:
            return true;
        default:
            return false;
    }
}

void Deliver(EventContext* context, uint32_t mode, uint32_t id, uint32_t bytes, const void* data) {
    void* out = nullptr;
    EvtOsApplyEvent(id, bytes, data);
    switch (id) {
        case EVENT_TICK: {
            uint32_t elapsed = 0;
            if (bytes >= sizeof(elapsed))
                memcpy(&elapsed, data, sizeof(elapsed));
            if (elapsed > EVENT_MAX_ELAPSED_MS)
                elapsed = EVENT_MAX_ELAPSED_MS;
            context->gameTime = TimeAdvance(elapsed);
            break;
        }
        case EVENT_RENDER:
            EvtTimersRun(&context->timers, context->gameTime);
            context->frameResult = {0, 0, EVENT_MAX_ELAPSED_MS};
            out = &context->frameResult;
            break;
        case EVENT_START: {
            EventStartHdr hdr;
            if (bytes < sizeof(hdr) || (context->flags & EVT_CONTEXT_STARTED)) {
                LogWrite(LOG_ERROR, "Event: start event of %u bytes ignored", bytes);
                return;
            }
            memcpy(&hdr, data, sizeof(hdr));
            TimeSetOverride(hdr.realTime ? hdr.realTime : 1, hdr.contextMs);
            context->flags |= EVT_CONTEXT_STARTED;
            context->gameTime = context->startGameTime = hdr.contextMs;
            break;
        }
        case EVENT_QUIT:
            context->flags |= EVT_CONTEXT_ENDED;
            break;
        case EVENT_FRAME_RESULT: {
            uint32_t recorded[2] = {0, 0};
            memcpy(recorded, data, bytes < sizeof(recorded) ? bytes : sizeof(recorded));
            if (recorded[0] != context->frameResult.result0 || recorded[1] != context->frameResult.result1) {
                const uint32_t pairs[4] = {recorded[0], recorded[1], context->frameResult.result0,
                                           context->frameResult.result1};
                Dispatch(context, mode, EVENT_PLAYBACK_DIVERGED, sizeof(pairs), pairs, nullptr);
            }
            break;
        }
        default:
            break;
    }
    if (context->sink)
        context->sink(context, id, bytes, data, mode & EVENT_MODE_LIVE);
    const bool record = !(s_typingPrivate && IsTyping(id));
    if (record && context->recordFile[0] &&
        !EvtRecAdd(&context->recorder, id, bytes, data, mode & EVENT_MODE_LIVE)) {
        // Past the limit: the whole recording goes and recording stops.
        LogWrite(LOG_ERROR, u"Event: the recording '%s' passed its size limit and was dropped",
                 context->recordFile);
        EvtRecClear(&context->recorder);
        context->recordFile[0] = 0;
    }
    if (record && context->recordStream &&
        !EvtRecAdd(&context->streamRecorder, id, bytes, data, mode & EVENT_MODE_LIVE)) {
        // One run past the limit: what the run recorded goes and the stream
        // gets nothing more.
        LogWrite(LOG_ERROR, "Event: a run's events passed the recording limit; the stream recording stops");
        EvtRecClear(&context->streamRecorder);
        context->recordStream = nullptr;
    }
    if (id < EVENTS)
        Dispatch(context, mode, id, bytes, data, out);
}

void DeliverRunEvent(EventContext* context, uint32_t id, uint32_t bytes, const void* data) {
    Deliver(context, ModeOfRunEvent(context), id, bytes, data);
}

// Delivers the records queued when the run looks; later ones wait.
void DeliverQueued(EventContext* context) {
    EvtReader reader;
    EvtReaderAttach(&reader, &context->input);
    EvtRecord record;
    while (EvtReaderNext(&reader, &record))
        Deliver(context, record.live ? uint32_t(EVENT_MODE_LIVE) : 0u, record.id, record.bytes, record.data);
    EvtReaderEnd(&reader);
}

// Frames recorded before the start event have no clock to run on; the
// first is logged (the clock that would space repeats is not running yet).
void DropEarlyFrame(EventContext* context, uint32_t id) {
    if (context->droppedEarlyFrame)
        return;
    context->droppedEarlyFrame = true;
    LogWrite(LOG_ERROR, "Event: recorded event %u before the start event dropped", id);
}

// Paced playback: whether the recorded tick must wait until its recorded
// elapsed time has passed in real time since the previous tick was played.
// A playback more than a quarter of a second behind starts counting afresh
// rather than rushing frames to catch up.
bool HoldForRecordedTime(EventContext* context, const EvtRecord& record) {
    context->playbackHeld = false;
    if (context->flags & EVT_CONTEXT_FAST_PLAYBACK)
        return false;
    uint32_t elapsed = 0;
    memcpy(&elapsed, record.data, record.bytes < sizeof(elapsed) ? record.bytes : sizeof(elapsed));
    const uint32_t now = context->time;
    if (context->playbackClockSet) {
        const uint32_t due = context->playbackClock + elapsed;
        const int32_t early = int32_t(due - now);
        if (early > 0) {
            context->playbackHeld = true;
            context->playbackWake = due;
            return true;
        }
        context->playbackClock = -early > 250 ? now : due;
    } else {
        context->playbackClock = now;
        context->playbackClockSet = true;
    }
    return false;
}

// Plays recorded records from the stream queue: up to and including one
// recorded render step, or until a recorded synchronisation point waits
// for its signal.
void PlaybackFeed(EventContext* context) {
    EvtReader reader;
    EvtReaderAttach(&reader, &context->stream);
    EvtRecord record;
    while (EvtReaderNext(&reader, &record)) {
        const uint32_t mode = EVENT_MODE_REPLAYED | (record.live ? uint32_t(EVENT_MODE_LIVE) : 0u);
        const bool started = context->flags & EVT_CONTEXT_STARTED;
        if (record.id == EVENT_TICK && started && HoldForRecordedTime(context, record)) {
            EvtReaderPutBack(&reader, record);
            break;
        }
        switch (record.id) {
            case EVENT_TICK:
            case EVENT_FRAME_RESULT:
                context->flags &= ~EVT_CONTEXT_PLAYBACK_WAITING;
                if (!started) {
                    DropEarlyFrame(context, record.id);
                    continue;
                }
                Deliver(context, mode, record.id, record.bytes, record.data);
                continue;
            case EVENT_RENDER:
                if (!started) {
                    DropEarlyFrame(context, record.id);
                    continue;
                }
                DeliverQueued(context);
                if (context->flags & EVT_CONTEXT_ENDED)
                    EvtReaderPutBack(&reader, record);
                else
                    Deliver(context, mode, record.id, record.bytes, record.data);
                break;
            case EVENT_QUIT:
            case 25:
            case 40:
                continue;
            case EVENT_SYNC: {
                uint32_t signal;
                memcpy(&signal, record.data, sizeof(signal));
                bool arrived;
                {
                    CCritSectLock lock(&context->signalLock);
                    arrived = context->signals.GetBit(signal);
                    context->awaiting = !arrived;
                    context->awaitedSignal = signal;
                }
                if (!arrived) {
                    EvtReaderPutBack(&reader, record);
                    break;
                }
                Deliver(context, mode, record.id, record.bytes, record.data);
                continue;
            }
            default:
                Deliver(context, mode, record.id, record.bytes, record.data);
                continue;
        }
        break;
    }
    EvtReaderEnd(&reader);
    if (context->playback && !EvtFileRefill(context->playback, EvtQueuePendingBytes(&context->stream))) {
        EvtFileDestroy(context->playback);
        context->playback = nullptr;
    }
}

}  // namespace

void EventSetTypingPrivate(bool on) {
    s_typingPrivate = on;
}

bool EventTypingIsPrivate() {
    return s_typingPrivate;
}

bool EventContextRun(EventContext* context, uint32_t now) {
    const int32_t sinceLast = int32_t(now - context->time);
    const uint32_t elapsed = sinceLast <= 0                               ? 0
                             : uint32_t(sinceLast) > EVENT_MAX_ELAPSED_MS ? EVENT_MAX_ELAPSED_MS
                                                                          : uint32_t(sinceLast);
    context->time = now;
    PropContextSet(context->prop);
    if (context->flags & EVT_CONTEXT_INTERACTIVE)
        EventPumpOsMessages(context);

    if (EvtGetGlobal().quit.load()) {
        DeliverRunEvent(context, EVENT_QUIT, 0, nullptr);
    } else if (context->flags & EVT_CONTEXT_PLAYBACK) {
        if (context->playback || !EvtQueueIsEmpty(&context->stream))
            PlaybackFeed(context);
        else
            DeliverRunEvent(context, EVENT_QUIT, 0, nullptr);
    } else if (context->flags & EVT_CONTEXT_STARTED) {
        DeliverRunEvent(context, EVENT_TICK, sizeof(elapsed), &elapsed);
        DeliverQueued(context);
        if (!(context->flags & EVT_CONTEXT_ENDED)) {
            DeliverRunEvent(context, EVENT_RENDER, sizeof(elapsed), &elapsed);
            const uint32_t result[2] = {context->frameResult.result0, context->frameResult.result1};
            DeliverRunEvent(context, EVENT_FRAME_RESULT, sizeof(result), result);
        }
    } else {
        DeliverQueued(context);
    }

    if (context->flags & EVT_CONTEXT_ENDED) {
        EventContextDestroy(context);
        return false;
    }
    EventContextFlushRecordStream(context);
    return true;
}

uint32_t EventPump(uint32_t now, uint32_t worker) {
    if (!worker)
        FATAL("threadId");
    EvtGlobal& global = EvtGetGlobal();
    const uint32_t generation = global.generation.fetch_add(1) + 1;
    bool interactive = false;
    uint32_t result = IO_POLL_NO_WISH;
    uint64_t wakeAt = 0;  // counter value to sleep until before polling again
    uint64_t spinUs = SPIN_US;

    CritSectEnter(&global.lock);
    for (;;) {
        EventContext* context = global.heap.Top();
        if (!context)
            break;
        if (context->flags & EVT_CONTEXT_INTERACTIVE) {
            if (context->boundWorker && context->boundWorker != worker) {
                // Another worker is the game thread. This one backs off at
                // least 1 ms, and until the context is due when that is later
                // (at most 16 ms), rather than waking a thousand times a
                // second for a context it may never run.
                const int32_t untilDue = int32_t(context->schedule.GetPriority() - now);
                result = untilDue <= 1 ? 1 : uint32_t(untilDue);
                break;
            }
            context->boundWorker = worker;
            interactive = true;
            result = 0;
        }
        // A paced context is timed by the counter below; its due millisecond,
        // never later than its frame, would only add rounding.
        const bool paced = global.rate && (context->flags & EVT_CONTEXT_INTERACTIVE);
        if (spinUs > global.periodUs)
            spinUs = global.periodUs;
        const bool fresh = int32_t(generation - context->schedule.GetPriority2()) > 0;
        const int32_t untilDue = int32_t(context->schedule.GetPriority() - now);
        if (!fresh || (untilDue > 0 && !paced)) {
            // A paced playback waiting for a recorded time is due then, with
            // or without a frame rate.
            const bool timed = global.rate || context->playbackHeld;
            result = untilDue <= 0 ? 0 : timed ? uint32_t(untilDue) : 0;
            if (paced && result)
                wakeAt = context->lastFrameStart + UsToTicks(global.periodUs - spinUs);
            break;
        }
        if (global.rate) {
            if (UsSince(context->lastFrameStart) + spinUs < global.periodUs) {
                result = 1;
                if (paced)
                    wakeAt = context->lastFrameStart + UsToTicks(global.periodUs - spinUs);
                break;
            }
            while (UsSince(context->lastFrameStart) < global.periodUs) {
            }
            context->lastFrameStart = OsGetTicks();
        }

        global.heap.PriQRemove(context);
        CritSectLeave(&global.lock);
        // A crash inside the live context's run reports where the game was.
        const bool live = context->flags & EVT_CONTEXT_INTERACTIVE;
        if (live)
            EvtCrashSectionEnter(context);
        const bool kept = EventContextRun(context, now);
        if (live)
            EvtCrashSectionLeave();
        CritSectEnter(&global.lock);
        if (kept) {
            uint32_t due = context->playbackHeld ? context->playbackWake : context->time;
            if (global.rate) {
                const int64_t remainingUs =
                    int64_t(global.periodUs) - int64_t(UsSince(context->lastFrameStart));
                if (remainingUs > 0)
                    due += uint32_t(remainingUs / 1000);
            }
            context->schedule.PriQLinkSetPriority(due, global.generation.fetch_add(1) + 1);
            global.heap.PriQAdd(context);
        }
    }
    CritSectLeave(&global.lock);
    PropContextSet(nullptr);

    if (!interactive)
        return result != IO_POLL_NO_WISH && result > MAX_DELAY_MS ? MAX_DELAY_MS : result;
    // The game thread never hands the port a delay: it waits here and polls
    // again at once.
    if (result) {
        const uint64_t nowTicks = OsGetTicks();
        if (wakeAt) {
            const uint64_t latest = nowTicks + UsToTicks(MAX_SLEEP_US);
            if (int64_t(wakeAt - nowTicks) > 0)
                OsSleepUntilTicks(int64_t(wakeAt - latest) > 0 ? latest : wakeAt);
        } else {
            IoSleep(result == 1 ? 0 : 1);
        }
    }
    return 0;
}
