// The event system: everything that happens on the game thread happens inside
// an event context. A context owns a property context (slot 3 holds the event
// context), a handler list per event id, an input queue that any thread may
// post to, and one-shot timers that fall due on the context's game time. The
// event pump, a poll callback of the I/O layer, binds the live context to the
// first worker that pumps it (the game thread from then on), paces its frames
// and runs it: start event, frame tick, queued and posted events, due timers,
// render step and frame result.
#pragma once

#include <cstddef>
#include <cstdint>

// Event ids that the event core produces or treats specially. Ids 0..45 can
// have handlers; 46 and 47 are queued and recorded but never dispatched.
enum EventId : uint32_t {
    EVENT_ACTIVATE = 0,
    EVENT_TICK = 1,    // u32 elapsed milliseconds since the previous run, 0..600000
    EVENT_RENDER = 2,  // u32 elapsed milliseconds; handlers get the frame result as out
    EVENT_START = 4,   // EventStartHdr, then the start data
    EVENT_QUIT = 6,
    EVENT_PLAYBACK_DIVERGED = 7,  // EventFrameResultPair of the recording, then the current one
    EVENT_FOCUS_LOST = 28,
    EVENT_APP_MSG = 36,  // EventMsgHdr, then the message bytes
    EVENT_FOCUS_GAINED = 38,
    EVENT_TIMER = 41,         // reserved for timers; takes no handlers
    EVENTS = 46,              // ids that can have handlers
    EVENT_SYNC = 46,          // u32 signal id
    EVENT_FRAME_RESULT = 47,  // u32 result 0, u32 result 1
};

// Longest frame tick: a longer pause counts as ten minutes.
constexpr uint32_t EVENT_MAX_ELAPSED_MS = 600000;

// Payload head of EVENT_START. The start data follows the header; the fourth
// word is kept for the recorded form and is always 0 in memory.
struct EventStartHdr {
    uint64_t realTime;  // FILETIME of the context's start
    uint32_t contextMs;
    uint32_t reserved;
};
static_assert(sizeof(EventStartHdr) == 16);

// Payload head of EVENT_APP_MSG.
struct EventMsgHdr {
    uint32_t code;
    uint32_t target;
    uint32_t bytes;
};
static_assert(sizeof(EventMsgHdr) == 12);

// What the render step's handlers may fill in.
struct EventFrameResult {
    uint32_t result0;
    uint32_t result1;
    uint32_t maxWaitMs;  // EVENT_MAX_ELAPSED_MS unless a handler asks for less
};

enum : uint32_t {
    EVENT_MODE_REPLAYED = 0x1,  // the event comes from a recording
    EVENT_MODE_LIVE = 0x2,      // the event happened in this run of the program
};

// What a handler learns about the event it is given.
struct EventInfo {
    uint32_t mode;
    uint32_t id;
    uint32_t bytes;
    uint32_t* handled;  // set to nonzero: the handlers after this one are skipped
    void* out;          // per event: the frame result for EVENT_RENDER
};
using EventHandler = void (*)(const EventInfo& info, const void* data);

// What a timer handler is given.
struct EventTimerData {
    uintptr_t param;
    float elapsedSeconds;  // game time since the timer was added
    float elapsedMs;
};
using EventTimerHandler = void (*)(const EventInfo& info, const EventTimerData& data);

struct EventContext;

// Contexts. The creator runs on the main thread before the game runs; the
// start handler runs on the game thread as the first event of the context.
EventContext* EventContextCreateLive(EventHandler startHandler, const void* startData, uint32_t startBytes);
EventContext* EventContextGetActive();
bool EventContextIsPlayback();
// Ends the calling thread's context: event 6 is delivered in its next run.
void EventContextEnd();

// Queues an application message (EVENT_APP_MSG) for the context. Any thread.
// False when the context's queue is closed (it is ending) or the message is
// too large for one record (more than EVENT_POST_MAX_BYTES).
constexpr uint32_t EVENT_POST_MAX_BYTES = 0xFFFF - sizeof(EventMsgHdr);
bool EventPost(EventContext* context, uint32_t target, uint32_t code, const void* data, uint32_t bytes);
// Queues EVENT_SYNC with the signal id, so the moment an asynchronous result
// became ready is recorded with the other events. Any thread.
void EventSyncSignal(EventContext* context, uint32_t signalId);

// The quit request: every context delivers event 6 in its next run; with no
// context at all, IoRun is released at once.
void EventQuit();

// Frames per second of the paced context; 0 runs it without pause.
void EventSetRate(uint32_t framesPerSecond);
uint32_t EventGetRate();
// Called once, when the live context ends.
void EventSetEndCallback(void (*callback)());
void EventSetMapId(uint32_t mapId);

// Handlers of the current context. Handlers of higher priority run first;
// equal priorities run in the order they were added.
void EventAddHandler(uint32_t id, EventHandler handler, uint32_t priority);
void EventRemoveHandler(uint32_t id, EventHandler handler);

// One-shot timers of the current context, due at its game time plus seconds
// (truncated to whole milliseconds); a handler that wants more adds itself
// again.
void EventAddTimer(float seconds, EventTimerHandler handler, uintptr_t param);
void EventRemoveTimer(EventTimerHandler handler, uintptr_t param);

// The poll callback of the I/O layer that runs the contexts.
uint32_t EventPump(uint32_t now, uint32_t worker);
