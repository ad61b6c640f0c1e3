// The event context record and the event system's process-wide state, shared
// by the context functions and the pump.
#pragma once

#include "Engine/Event/Event.h"
#include "Engine/Event/EvtDispatch.h"
#include "Engine/Event/EvtQueue.h"
#include "Engine/Event/EvtRec.h"

#include "Base/Os/Lock.h"
#include "Base/Rtl/CBitArray.h"
#include "Base/Rtl/TPriQ.h"

#include <atomic>
#include <cstdint>

struct PropContext;
struct EvtFile;

enum : uint32_t {
    EVT_CONTEXT_INTERACTIVE = 0x1,  // bound to one worker, paced, pumps OS input
    EVT_CONTEXT_PLAYBACK = 0x4,
    EVT_CONTEXT_END_WITH_RECORDING = 0x10,
    EVT_CONTEXT_STARTED = 0x40,
    EVT_CONTEXT_ENDED = 0x80,
    EVT_CONTEXT_DISPATCH_REPLAYED = 0x100,
    EVT_CONTEXT_DISPATCH_LIVE = 0x200,
    EVT_CONTEXT_PLAYBACK_WAITING = 0x400,
    EVT_CONTEXT_FAST_PLAYBACK = 0x1000,
};

// Sees every event a context delivers, before its handlers do (the recorder's
// place).
using EvtDeliverSink = void (*)(EventContext* context, uint32_t id, uint32_t bytes, const void* data,
                                bool live);

struct EventContext {
    uint32_t flags = 0;
    PropContext* prop = nullptr;
    EvtHandlerTable handlers;
    EvtQueue input;
    EvtQueue stream;
    EvtTimerHeap timers;
    TPriQLink2 schedule;  // due time (ms), then generation
    EventFrameResult frameResult = {0, 0, EVENT_MAX_ELAPSED_MS};
    uint32_t time = 0;  // the millisecond time given to the last run
    uint32_t creationTime = 0;
    uint32_t gameTime = 0;  // the clock override after the last tick
    uint32_t startGameTime = 0;
    uint64_t lastFrameStart = 0;  // high-resolution counter, for pacing
    uint32_t mapId = 0;
    uint32_t boundWorker = 0;  // worker index + 1 that runs this context; 0 none
    EvtDeliverSink sink = nullptr;
    // Playback: the source that feeds the stream queue (null once the
    // recording is exhausted), and the signals that arrived, which recorded
    // synchronisation points wait for.
    EvtFile* playback = nullptr;
    CritSect signalLock;
    CBitArray signals;
    uint32_t awaitedSignal = 0;
    bool awaiting = false;
    bool droppedEarlyFrame = false;
    // Recording: the events delivered, written to the file when the context
    // ends; an empty name records nothing.
    EvtRec recorder;
    char16_t recordFile[260] = {};
    // The second recording: the same events, flushed to the stream after
    // every run (null: none), so the stream grows run by run under one
    // header.
    EvtRec streamRecorder;
    IEvtRecStream* recordStream = nullptr;
    // Paced playback (without EVT_CONTEXT_FAST_PLAYBACK): the real time at
    // which the last recorded tick was played, and, while a tick waits for
    // its recorded time, the real time it is due.
    uint32_t playbackClock = 0;
    bool playbackClockSet = false;
    bool playbackHeld = false;
    uint32_t playbackWake = 0;
};

// Writes what the second recording holds to its stream (after every run and
// when the context ends).
void EventContextFlushRecordStream(EventContext* context);

// Process-wide state. The lock guards the heap, the schedule entries, the
// context count, the rate and the end callback; the quit flag is written
// under it and may be read without it.
struct EvtGlobal {
    EvtGlobal();
    CritSect lock;
    TPriQ<EventContext, TPriQLink2, PriQBeforeWrapping2> heap;
    std::atomic<uint32_t> generation{0};
    std::atomic<bool> quit{false};
    uint32_t contextCount = 0;
    uint32_t rate = 0;
    uint64_t periodUs = 0;  // 1000000 / rate, truncated
    void (*endCallback)() = nullptr;
};
EvtGlobal& EvtGetGlobal();

// The most a recording may hold in memory; a longer one is dropped.
constexpr uint32_t EVT_RECORD_LIMIT_BYTES = 0x500000;
// The stream queue takes records while it holds less than this.
constexpr uint32_t EVT_STREAM_QUEUE_BYTES = 128 * 1024;

// Runs the context once at millisecond time now; false when it ended and was
// destroyed.
bool EventContextRun(EventContext* context, uint32_t now);
// Makes the context due at `due` unless it is due earlier already.
void EventContextSchedule(EventContext* context, uint32_t due);
void EventContextDestroy(EventContext* context);

// Only for tests: installs a sink on the calling thread's context.
void EvtContextSetSink(EventContext* context, EvtDeliverSink sink);
// Only for tests, with no context left: forgets an earlier quit request so a
// new context can start.
void EvtResetQuitForTests();
uint32_t EvtGetContextCount();
