// The frame system: every element of the user interface is a frame, a node of
// one process-wide tree whose root covers the game window. Frames are named by
// FrameId, receive messages through a chain of frame procedures (FrameMsg.h),
// are placed in UI units by anchored placements, forms and layout rules, and
// can arm one-shot timers in frame time.
//
// Threads: the frame system has no locks. Frames, their messages, timers,
// rectangles and input routing live on the game thread only (the thread that
// runs the live event context); other threads reach frames only by posting
// events. Debug builds check this at every frame lookup.
//
// Misuse (a zero or stale frame id where a frame is required, reserved message
// ids, invalid rectangles) is a fatal assertion. Messages are synchronous and
// re-entrant: code that may destroy the frame it works on checks FrameIsValid
// afterwards.
//
// Geometry: UI units over a screen of W x H units with the origin at the
// bottom-left corner and y growing upwards; one pixel measures
// FrameGetUiScale() units.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

// State word bits (FrameTestState). The mask FRAME_STATE_NOT_SHOWN means not
// shown for input, focus and drawing.
enum FrameState : uint32_t {
    FRAME_STATE_SCROLLED = 0x1,
    FRAME_STATE_CLIPPED = 0x2,
    FRAME_STATE_CREATED = 0x4,
    FRAME_STATE_DESTROYING = 0x8,
    FRAME_STATE_DISABLED = 0x10,
    FRAME_STATE_FOCUS = 0x20,
    FRAME_STATE_MOUSE_OVER = 0x40,
    FRAME_STATE_DRAG_TARGET = 0x80,
    FRAME_STATE_HIDDEN = 0x200,
    FRAME_STATE_CUSTOM_OPACITY = 0x400,
    FRAME_STATE_PLACED = 0x800,
    FRAME_STATE_NO_RENDER_3D = 0x1000,
    FRAME_STATE_LAYOUT_PENDING = 0x2000,
    FRAME_STATE_TRANSPARENT = 0x4000,
    FRAME_STATE_MOVING = 0x8000,
    FRAME_STATE_SIZING = 0x10000,
    FRAME_STATE_ZERO_OPACITY = 0x20000,
    FRAME_STATE_NOT_SHOWN = 0x20202,
    FRAME_STATE_INITIAL = 0x4100,  // every new frame; bit 0x100 has no reader
};

// Relations for FrameGetRelative.
enum FrameRelation : uint32_t {
    FRAME_REL_FIRST_BY_DEPTH = 0,
    FRAME_REL_FIRST_CHILD = 1,
    FRAME_REL_NEXT_BY_DEPTH = 2,
    FRAME_REL_LAST_CHILD = 3,
    FRAME_REL_PREV_BY_DEPTH = 4,
    FRAME_REL_NEXT_CHILD = 5,
    FRAME_REL_PREV_CHILD = 6,
    FRAME_REL_LAST_BY_DEPTH = 7,
};

// Modes of FrameSetSibling.
enum : uint32_t {
    FRAME_SIBLING_AFTER = 0,   // just after the sibling; to the front without one
    FRAME_SIBLING_BEFORE = 1,  // just before the sibling; to the end without one
};

// Child codes the frame system itself uses under the root.
constexpr uint32_t FRAME_CODE_TOOLTIP = 0xFFFFFFFF;
constexpr uint32_t FRAME_CODE_DRAG = 0xFFFFFFFE;

// Tree and lifecycle ---------------------------------------------------------

// Creates a frame under parent (0: the root) and returns its id. The
// procedure (may be null) becomes the newest class; name (may be null) is kept
// only as its case-insensitive hash, for forms.
FrameId FrameCreate(FrameId parent, uint32_t styles, uint32_t childCode, FrameProc proc,
                    uintptr_t createParam, const char16_t name[]);
// Destroys the frame and its subtree, children newest first; an id that is no
// longer valid is ignored.
void FrameDestroy(FrameId frameId);
void FrameDestroyChildren(FrameId frameId);
// Moves a plain child frame and its subtree under another parent as its last
// child (of its layer) under a new child code; its rects are worked out
// anew there. The frame keeps its classes, state, subscriptions, timers and
// what it took from its first parent at creation (the text style). Neither
// parent is notified: the caller owns both sides (a frame list adopting an
// item). Not for the root, popups, overlays, frames placed by layout rules
// or a form, a frame being destroyed, or a move under itself.
void FrameSetParent(FrameId frameId, FrameId parent, uint32_t childCode);
// FRAME_MSG_CLOSE, then FRAME_NOTIFY_CLOSE, then destruction unless either
// refused. 1 when the frame is gone, 0 when a procedure refused.
uint32_t FrameClose(FrameId frameId);

// Creates the root frame (id 1 on a fresh start); the frame system's start
// calls it once. FrameRootDestroy destroys the whole tree.
FrameId FrameRootCreate();
void FrameRootDestroy();
FrameId FrameGetRoot();

// Makes the ids of frames destroyed since the last call available again; the
// frame tick calls it once per tick with a positive elapsed time.
void FrameReleaseDeadIds();

bool FrameIsValid(FrameId frameId);  // never asserts
FrameId FrameGetChild(FrameId parent, uint32_t childCode);  // 0 when none
uint32_t FrameGetChildCode(FrameId frameId);
FrameId FrameGetParent(FrameId frameId);  // 0 for the root
FrameId FrameGetRelative(FrameId frameId, uint32_t relation, FrameId reference);
bool FrameIsDescendant(FrameId ancestor, FrameId frameId);
void FrameSetSibling(FrameId frameId, uint32_t mode, FrameId sibling);
void FrameSetLayer(FrameId frameId, int32_t layer);
int32_t FrameGetLayer(FrameId frameId);
void FrameActivatePopup(FrameId frameId);
// The popup frames bottom to top, and the overlay frames in creation order:
// the number of frames, of which at most capacity are written.
unsigned FrameGetPopups(FrameId out[], unsigned capacity);
unsigned FrameGetOverlays(FrameId out[], unsigned capacity);

void FrameSetUserData(FrameId frameId, uintptr_t value);
uintptr_t FrameGetUserData(FrameId frameId);

// State and styles ------------------------------------------------------------

uint32_t FrameTestStyles(FrameId frameId, uint32_t mask);
uint32_t FrameTestState(FrameId frameId, uint32_t mask);
// One update of the state word: new = ((old & ~clear) | set) ^ toggle; the
// frame's parts then hear of it (FrameParts.h). For the frame system's own
// modules; callers use the setters below.
void FrameChangeState(FrameId frameId, uint32_t set, uint32_t clear, uint32_t toggle);
bool FrameIsDestroying(FrameId frameId);
bool FrameIsEnabled(FrameId frameId);
bool FrameIsFocused(FrameId frameId);
bool FrameIsMouseOver(FrameId frameId);
bool FrameIsShown(FrameId frameId);
bool FrameIsShownInTree(FrameId frameId);
bool FrameIsEnabledInTree(FrameId frameId);
// On a change: toggles the state bit and sends FRAME_MSG_SHOW (FRAME_MSG_ENABLE)
// with the new value, returning that send's result; else 0 and nothing sent.
int32_t FrameShow(FrameId frameId, bool show);
int32_t FrameEnable(FrameId frameId, bool enable);
void FrameSetTransparent(FrameId frameId, bool on);
// Adds (on) or removes one request to draw frames with
// FRAME_STATE_TRANSPARENT; they are drawn while the count is 0 or more.
void FrameShowTransparentFrames(bool on);
bool FrameAreTransparentFramesShown();
void FrameSetCustomOpacity(FrameId frameId, bool on);
void FrameEnableRender3D(FrameId frameId, bool enable);

// Messages --------------------------------------------------------------------

// To the newest dispatchable class; msgId at least FRAME_MSG_EX. 0 when no
// class received it.
int32_t FrameSend(FrameId frameId, uint32_t msgId, void* data, void* out);
// Inside a procedure: to the next older class with a procedure; 0 past the
// oldest, for create and destroy, and once the frame is gone.
int32_t FrameCallBase(const FrameMsgHdr& hdr, void* data, void* out);
// FRAME_MSG_NOTIFY_PRE to the child's own classes, then, unless handled,
// FRAME_MSG_NOTIFY to its parent; notifyId at least FRAME_NOTIFY_EX. The
// parent's result, or 0.
int32_t FrameNotify(FrameId childId, uint32_t notifyId, uintptr_t param, void* out);
void FrameRegisterMsg(FrameId frameId, uint32_t msgId);
void FrameUnregisterMsg(FrameId frameId, uint32_t msgId);
// To every subscribed frame in subscription order; msgId at least
// FRAME_MSG_EX. Frames subscribed during the broadcast are served by later
// ones only; frames unsubscribed or destroyed during it are not called.
void FrameBroadcast(uint32_t msgId, void* data, void* out);
// FRAME_MSG_PAINT with a paint record, for a frame filling its content layers.
int32_t FramePaint(FrameId frameId, uint32_t kind, uint32_t flags, const float rect[4], uint32_t layer,
                   void* extra);

// The same deliveries for the frame system's own modules, which send, notify
// and broadcast ids below FRAME_MSG_EX (never create or destroy).
int32_t FrameSendSys(FrameId frameId, uint32_t msgId, void* data, void* out);
int32_t FrameNotifySys(FrameId childId, uint32_t notifyId, uintptr_t param, void* out);
void FrameBroadcastSys(uint32_t msgId, void* data, void* out);

// Class chain: FrameSubclass appends a newest class (FRAME_MSG_CREATE with a
// create parameter of 0) and returns its index; FrameSetClass replaces the
// procedure at an index whose param is 0; FrameUnsubclass removes the newest
// class without messages.
uint32_t FrameSubclass(FrameId frameId, FrameProc proc, uint32_t classFlags);
void FrameSetClass(FrameId frameId, uint32_t index, FrameProc proc, uint32_t classFlags);
void FrameUnsubclass(FrameId frameId, uint32_t index);
void FrameSubclassFlags(FrameId frameId, FrameProc proc, uint32_t set, uint32_t clear);
bool FrameHasClass(FrameId frameId, FrameProc proc);

// Timers in frame time --------------------------------------------------------

// Arms a one-shot timer: FRAME_MSG_TIMER {id, elapsed} follows once seconds of
// frame time have passed. Timers with the same id fire separately.
void FrameSetTimer(FrameId frameId, uint32_t timerId, float seconds);
// Removes every timer of the frame with that id; 1 when one was removed.
uint32_t FrameKillTimer(FrameId frameId, uint32_t timerId);
// Advances every timer by dt seconds and fires the due ones; the render step
// calls it once per rendered frame.
void FrameTimerTick(float dt);
