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
    EVENT_ACTIVATE = 0,        // u32 1 activated, 0 deactivated
    EVENT_TICK = 1,            // u32 elapsed milliseconds since the previous run, 0..600000
    EVENT_RENDER = 2,          // u32 elapsed milliseconds; handlers get the frame result as out
    EVENT_CHAR = 3,            // EventCharData
    EVENT_START = 4,           // EventStartHdr, then the start data
    EVENT_RELATIVE_MOUSE = 5,  // u32 0 entered, 1 a button of the mode went up
    EVENT_QUIT = 6,
    EVENT_PLAYBACK_DIVERGED = 7,  // EventFrameResultPair of the recording, then the current one
    EVENT_APP_0 = 8,
    EVENT_APP_1 = 9,
    EVENT_DPI_CHANGE = 10,        // i32 x, i32 y
    EVENT_PAD_CONNECTED = 11,     // u32 pad
    EVENT_PAD_DISCONNECTED = 12,  // u32 pad
    EVENT_PAD_AXIS = 13,          // EventPadAxisData
    EVENT_PAD_BUTTON_DOWN = 14,   // u32 pad, u32 button bit
    EVENT_PAD_BUTTON_UP = 15,     // u32 pad, u32 button bit
    EVENT_IME_CAND_CHANGE = 16,   // input-method block: 32-byte header, data
    EVENT_IME_CAND_CLOSE = 17,
    EVENT_IME_CAND_OPEN = 18,  // input-method block: 32-byte header, data
    EVENT_CHAR_POSTED = 19,    // EventCharData
    EVENT_IME_STATE = 20,      // u32 x, u32 mode, u32 language
    EVENT_IME_READING = 21,    // input-method block: 16-byte header, data
    EVENT_IME_READING_CLOSE = 22,
    EVENT_IME_SELECTION = 23,    // u32 x, u32 value, u32 flag
    EVENT_IME_COMPOSITION = 24,  // 36-byte header, data
    EVENT_KEY_DOWN = 26,         // EventKeyData
    EVENT_KEY_UP = 27,           // EventKeyData
    EVENT_FOCUS_LOST = 28,
    EVENT_MOUSE_DELTA = 29,  // EventMouseData: dx, dy relative to the client size
    EVENT_BUTTON_DOWN = 30,  // EventMouseData
    EVENT_MOUSE_LEAVE = 31,
    EVENT_MOUSE_MOVE = 32,   // EventMouseData
    EVENT_BUTTON_UP = 33,    // EventMouseData
    EVENT_WHEEL = 34,        // EventMouseData; button holds the float delta
    EVENT_WINDOW_MOVE = 35,  // i32 x, i32 y
    EVENT_APP_MSG = 36,      // EventMsgHdr, then the message bytes
    EVENT_INPUT_37 = 37,
    EVENT_FOCUS_GAINED = 38,
    EVENT_SIZE = 39,          // i32 width, i32 height
    EVENT_TOUCH_DOWN = 43,    // EventTouchData
    EVENT_TOUCH_MOVE = 44,    // EventTouchData
    EVENT_TOUCH_UP = 45,      // EventTouchData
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

// Payloads of the input events. Positions are normalised to the client
// area: x 0..1 from the left, y 0..1 from the bottom.
struct EventCharData {
    uint32_t character;  // UTF-16 unit
    uint32_t flag;       // EVENT_CHAR_REPEAT or 0
    uint32_t mods;       // bit per modifier key held (Alt, Ctrl, Shift)
};
constexpr uint32_t EVENT_CHAR_REPEAT = 0x4000;
struct EventKeyData {
    uint32_t key;  // key code 0..116
    uint32_t flag;
    uint32_t mods;  // after the key
};
struct EventMouseData {
    uint32_t button;  // 0..4, or 5 for none
    uint32_t flag;    // 1 for a double click
    float x;
    float y;
    uint32_t buttons;  // held, after the event
    uint32_t mods;
};
static_assert(sizeof(EventMouseData) == 24);
struct EventPadAxisData {
    uint32_t pad;
    uint32_t axis;  // 0 left stick, 1 right stick, 2 left trigger, 3 right trigger
    float x;
    float y;
};
struct EventTouchData {
    uint32_t point;
    float x;
    float y;
    uint32_t flag;
    uint32_t touches;  // bit per point held, after the event
};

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
class IEvtRecStream;

// Contexts. The creator runs on the main thread before the game runs; the
// start handler runs on the game thread as the first event of the context.
// A live context records every event it delivers when it is given a
// recording file name, and writes the recording there when it ends (nothing
// is written when the recording grew past its 5 MiB limit).
EventContext* EventContextCreateLive(EventHandler startHandler, const void* startData, uint32_t startBytes,
                                     const char16_t recordFile[] = nullptr);
// A context that plays back the recording at path (a disk path or a file-id
// path) instead of live input: its start event, ticks with their elapsed
// times, input and messages all come from the recording, and it ends when the
// recording is exhausted. Null, with a log line naming the file and the
// reason, when the file cannot be played back, or when the program is
// quitting already.
EventContext* EventContextCreatePlayback(EventHandler startHandler, const char16_t path[]);
// Paced playback: each recorded frame is played once its recorded elapsed
// time has passed in real time since the previous one, so the playback runs
// at the speed of the recording (a playback that falls behind by more than a
// quarter of a second catches up at once). Unpaced, the default, plays every
// frame as soon as it can. What the handlers see is the same either way.
void EventContextSetPlaybackPaced(EventContext* context, bool paced);
// A second recording of the context's events, written to the stream after
// every run of the context (the header on the first write only), until the
// context ends or a record would pass the recording limit. Null stops it.
void EventContextSetRecordStream(EventContext* context, IEvtRecStream* stream);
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
// became ready is recorded with the other events. A playback context instead
// notes that the signal arrived: its recording waits at each recorded
// EVENT_SYNC until the same signal has arrived in this run. Any thread.
void EventSyncSignal(EventContext* context, uint32_t signalId);

// Feeds recorded bytes (records of a recording, without its header) to a
// playback context's stream queue. Whole records only are taken, while the
// queue has room; bytes: in, how many are offered, out, how many were taken.
// True when every record was taken. The context is made due at once.
bool EventStreamAppend(EventContext* context, const void* data, uint32_t* bytes);

// The quit request: every context delivers event 6 in its next run; with no
// context at all, IoRun is released at once.
void EventQuit();
// True once the quit was requested: loops that run outside the contexts
// (the update step's window) end on it.
bool EventQuitRequested();

// Enters relative mouse mode while the button is held: the cursor hides and
// motion arrives as EVENT_MOUSE_DELTA until every button that asked for the
// mode goes up. Returns 0 when the system refuses the mode; nonzero otherwise
// (also when the button is not held, which changes nothing). During playback
// it answers nonzero without looking at any input.
uint32_t EventBeginRelativeMouse(uint32_t button);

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
