// Frame messages: the header every frame procedure receives, the records the
// frame system hands with its own messages, and the message, notification,
// style and class-flag numbers that frames and their procedures share.
//
// Message ids below FRAME_MSG_EX belong to the frame system. Controls number
// their own messages from FRAME_MSG_EX up; broadcast UI messages are
// UI_MSG_FIRST + n and a window's private messages WND_MSG_FIRST + n.
#pragma once

#include <cstdint>

// Frames are named by ids from 1; 0 is never a frame (as a parent argument it
// stands for the root frame).
using FrameId = uint32_t;

// Handed by address to every procedure call, built afresh for each delivery.
struct FrameMsgHdr {
    FrameId frameId;     // 0 for the class-level messages 4, 5 and 6
    uint32_t msgId;
    uintptr_t* param;    // the receiving class's per-frame slot; valid during this delivery only
    uint32_t styles;     // the frame's style word at delivery
    uint32_t classFlags; // the receiving class record's flags
    uint32_t reserved;   // the receiving class's index in the chain (0 = oldest)
};

// A frame procedure: (header, data, out) -> result. What data and out point to
// and what the result means is fixed per message id; either may be null. A
// procedure passes messages it does not handle on with FrameCallBase.
using FrameProc = int32_t (*)(const FrameMsgHdr& hdr, void* data, void* out);

// One record of a frame's class chain (index 0 is the oldest class).
struct FrameClass {
    FrameProc proc;   // null only in a record reserved inside FrameSubclass
    uintptr_t param;  // the class's per-frame slot, 0 at first
    uint32_t flags;   // CLASS_FLAG_DISPATCHABLE plus 31 bits of the class's own
};

constexpr uint32_t CLASS_FLAG_DISPATCHABLE = 0x80000000;

enum FrameMsgId : uint32_t {
    FRAME_MSG_PAINT = 1,              // FramePaintRec
    FRAME_MSG_ACTIVATE = 2,           // popup activation: data is 1 (now active) or 0, as a value
    FRAME_MSG_CLASS_CREATE = 4,       // FrameClassCreateRec; header all zero but msgId
    FRAME_MSG_CLASS_REGISTER = 5,     // first use of a procedure; header all zero but msgId
    FRAME_MSG_CLASS_UNREGISTER = 6,   // the last frame was destroyed; header all zero but msgId
    FRAME_MSG_CLOSE = 7,              // out: uint32_t, set non-zero to refuse
    FRAME_MSG_REPAINT = 8,
    FRAME_MSG_CREATE = 9,             // data: uintptr_t* holding the class's create parameter
    FRAME_MSG_POST_CREATE = 10,
    FRAME_MSG_DESTROY = 11,
    FRAME_MSG_ENABLE = 12,            // data is the new enabled value (0 or 1) itself
    FRAME_MSG_GET_INSETS = 21,        // out: float[4] {x0 side, y0 side, x1 side, y1 side}, zeroed
    FRAME_MSG_HIT_TEST_CLIENT = 22,   // FrameHitTestRec relative to the client origin
    FRAME_MSG_HIT_TEST = 23,          // FrameHitTestRec relative to the outer origin
    FRAME_MSG_OPACITY = 35,
    FRAME_MSG_NOTIFY = 49,            // FrameNotifyRec, to the parent
    FRAME_MSG_NOTIFY_PRE = 50,        // FrameNotifyRec, to the notifying frame; out: its handled word
    FRAME_MSG_LAYOUT_PRE = 52,        // FrameLayoutPreRec
    FRAME_MSG_RENDER_3D = 53,
    FRAME_MSG_SHOW = 54,              // data is the new shown value (0 or 1) itself
    FRAME_MSG_LAYOUT = 55,            // FrameLayoutRec
    FRAME_MSG_MEASURE = 56,           // FrameMeasureRec
    FRAME_MSG_TEXT_STYLE = 57,
    FRAME_MSG_TIMER = 59,             // FrameTimerRec
    FRAME_MSG_PRE_RENDER = 68,
    FRAME_MSG_TICK = 69,
    FRAME_MSG_GAMEPAD_MODE = 70,
    FRAME_MSG_IME_LANGUAGE = 74,
    FRAME_MSG_KEYMAP_CHANGED = 75,
    FRAME_MSG_TEXT_RELOAD = 76,
    FRAME_MSG_CURSOR_SHOW = 77,
    FRAME_MSG_APP_EVENT = 79,
    FRAME_MSG_APP_EVENT_DONE = 80,
    FRAME_MSG_PREPARE = 81,
    FRAME_MSG_POST_RENDER = 82,
    FRAME_MSG_SCREEN_CHANGED = 83,    // broadcast when the display's pixel size changed
    FRAME_MSG_EX = 84,                // first id free for controls and windows
};

constexpr uint32_t UI_MSG_FIRST = 0x10000000;   // broadcast UI messages
constexpr uint32_t WND_MSG_FIRST = 0x20000000;  // a window's private messages

enum FrameNotifyId : uint32_t {
    FRAME_NOTIFY_CLOSE = 1,    // out: the close word
    FRAME_NOTIFY_CREATE = 2,
    FRAME_NOTIFY_DESTROY = 3,
    FRAME_NOTIFY_RESIZE = 4,   // the child's desired size may have changed
    FRAME_NOTIFY_EX = 7,       // first id free for controls and windows
};

// Style bits the frame system reads; the other bits belong to the procedures.
enum FrameStyle : uint32_t {
    FRAME_STYLE_HIDDEN = 0x1,            // created hidden
    FRAME_STYLE_DISABLED = 0x2,          // created disabled
    FRAME_STYLE_MODAL = 0x10,            // hit tests stop below it; with POPUP: centred on the screen
    FRAME_STYLE_POPUP = 0x20,
    FRAME_STYLE_MOUSE_NDC = 0x40,        // visible rect clipped to the own client rect
    FRAME_STYLE_FILL_PARENT = 0x80,      // outer rect = parent's client rect
    FRAME_STYLE_PARENT_LAYOUT = 0x100,   // desired-size changes lay the parent out again
    FRAME_STYLE_PARENT_MEASURE = 0x200,  // desired-size changes reach the parent's desired size
    FRAME_STYLE_OVERLAY = 0x400,
};

// Data of FRAME_MSG_CLASS_CREATE. The class may change *styles, name its base
// class in *baseProc (never itself), choose the base record's flags (never the
// dispatchable bit) and replace the create parameter its base will get.
struct FrameClassCreateRec {
    FrameId parentId;  // 0 when the frame has none
    uint32_t* styles;
    uintptr_t createParam;
    FrameProc* baseProc;
    uint32_t* baseFlags;
    uintptr_t* baseParam;  // holds createParam on entry
};

// Data of FRAME_MSG_NOTIFY and FRAME_MSG_NOTIFY_PRE.
struct FrameNotifyRec {
    FrameId childFrameId;
    uint32_t childCode;
    uint32_t notifyId;
    uintptr_t param;
    void* out;         // the caller's out address, passed through untouched
    uint32_t handled;  // set by the notifying frame's own classes to stop the notification
};

// Data of FRAME_MSG_PAINT.
struct FramePaintRec {
    uint32_t kind;    // a number defined by the controls
    uint32_t flags;   // callers pass 0
    float rect[4];    // x0, y0, x1, y1 in the frame's client space
    uint32_t layer;   // content layer
    void* extra;      // extra data, or a word that receives a created model handle
};

// Data of FRAME_MSG_HIT_TEST and FRAME_MSG_HIT_TEST_CLIENT.
struct FrameHitTestRec {
    float x, y;
    float width, height;
    uint32_t* result;  // 0 miss, 1 hit, other values the frame's own
};

// Data of FRAME_MSG_LAYOUT_PRE: the outer rect relative to the parent's
// client origin and the parent's client size.
struct FrameLayoutPreRec {
    float x, y, width, height;
    float parentWidth, parentHeight;
};

// Data of FRAME_MSG_LAYOUT: the client size and the outer rect relative to the
// client origin.
struct FrameLayoutRec {
    float clientWidth, clientHeight;
    float x0, y0, x1, y1;
};

// Data of FRAME_MSG_MEASURE: the frame writes its desired client size.
struct FrameMeasureRec {
    float availableWidth, availableHeight;
    float* desired;  // two floats, zero on entry
};

// Data of FRAME_MSG_TIMER.
struct FrameTimerRec {
    uint32_t id;
    float elapsed;  // frame time since the timer was armed, overshoot included
};
