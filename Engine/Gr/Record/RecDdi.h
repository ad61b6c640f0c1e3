// The recording back-end: executes nothing and decodes every record it is
// handed into one readable line ("CLEAR flags=3 color=0xff000000"; batch
// sub-records indented by two spaces), kept per call so tests can compare a
// device's stream, in queue order, with the lines they expect. It answers 0
// to every record unless told otherwise, keeps a context per device id from
// DDI_CMD_CREATE to DDI_CMD_DESTROY and binds its thread like every back-end.
// Install it in an interface slot with GrDdiSetEntry.
#pragma once

#include "Engine/Gr/GrDdi.h"
#include "Engine/Gr/GrDdiCallbacks.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

int32_t RecDdiExecute(uint32_t contextId, uint32_t bytes, const void* records);

// One entry call.
struct RecCall {
    uint32_t contextId;
    std::vector<std::string> lines;
};
const std::vector<RecCall>& RecDdiCalls();
// The calls since the last take, in order.
std::vector<RecCall> RecDdiTakeCalls();
// Every line recorded since the last take, calls joined in order.
std::vector<std::string> RecDdiTakeLines();
// Forgets the calls and every setting (the contexts stay).
void RecDdiReset();

// The answer to every record of a command (default 0; ENUM_MODES 6).
void RecDdiSetResult(uint32_t command, int32_t result);
// The capability word PROBE_CAPS writes (default 0).
void RecDdiSetProbeCaps(uint32_t caps);
// What GET_WINDOW writes (default null).
void RecDdiSetWindow(void* window);
// The pixels CAPTURE hands to the callback (default none: the destination is cleared).
void RecDdiSetCaptureSource(const void* bits, uint32_t format, uint32_t width, uint32_t height, uint32_t pitch);
// Runs before each record is answered, with the renderer's callback table
// copied at creation (zeros before); a result >= 0 replaces the answer. Lets
// tests act as a back-end that calls back during a submission.
using RecDdiHook = std::function<int32_t(uint32_t contextId, const GrDdiCommand* record, const GrDdiCallbacks& callbacks)>;
void RecDdiSetHook(RecDdiHook hook);

bool RecDdiHasContext(uint32_t contextId);
unsigned RecDdiContextSlots();
bool RecDdiIsBound();

// The line of one record (sub-records of a batch are not included).
std::string RecDdiDecode(const GrDdiCommand* record, const GrDdiCallbacks* callbacks);
