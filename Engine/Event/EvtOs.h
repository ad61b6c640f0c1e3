// The operating system's input in the event system: each run of the live
// context converts the queued OS input records into events of its input
// queue and polls the gamepads; the "async" input state (keys and buttons
// held, modifiers, mouse position, client size, input-method state) follows
// the events as they are delivered, so a query made inside a handler sees
// exactly the events delivered before it, in playback too.
#pragma once

#include "Base/Os/OsInput.h"

#include <cstdint>

struct EvtQueue;
struct EventContext;

// One pump: the window events, then every queued record, the gamepads; a quit
// request from the desktop queues EVENT_QUIT.
void EventPumpOsMessages(EventContext* context);
// Converts one record into events appended to the queue.
void EvtOsConvert(EvtQueue* queue, const OsInputRecord& record);
// Compares the four gamepads with their last state and queues the changes.
void EvtOsPollGamepads(EvtQueue* queue);

bool EvtOsIsKeyDown(uint32_t key);
bool EvtOsIsKeyDownNow(uint32_t key);
bool EvtOsIsButtonDown(uint32_t button);
uint32_t EvtOsGetModifiers();
// The last mouse position (normalised, y from the bottom).
void EvtOsGetMousePos(float* x, float* y);
void EvtOsGetScale(int32_t pair[2]);
void EvtOsGetClientSize(int32_t size[2]);
uint32_t EvtOsGetImeLanguage();
uint32_t EvtOsGetImeMode();
void EvtOsSetImeState(uint32_t language, uint32_t mode);

// Relative mouse mode for the button (see EventBeginRelativeMouse).
uint32_t EvtOsBeginRelativeMouse(uint32_t button, EvtQueue* queue);
// Updates the async state from an event being delivered.
void EvtOsApplyEvent(uint32_t id, uint32_t bytes, const void* data);

// Only for tests: forgets the conversion and async state.
void EvtOsResetForTests();
