// The playback source: a recording file whose events feed a playback context
// instead of live input. The whole file is read and checked when it is
// opened, so a recording that cannot be played back is refused before any
// of its events is delivered; the context then takes its records bit by bit
// into its stream queue as it plays them.
#pragma once

#include <cstdint>

struct EventContext;
struct EvtFile;

// A source for the file at path (a disk path or a file-id path).
EvtFile* EvtFileCreate(const char16_t path[]);
void EvtFileDestroy(EvtFile* file);
// Reads and checks the file: it must exist, begin with the recording header
// of this build and hold only well-formed records. False, with a log line
// naming the file and the reason, when it cannot be played back.
bool EvtFileOpen(EvtFile* file);
// Makes the opened source the feed of the context.
void EvtFileAttach(EvtFile* file, EventContext* context);
// Offers the unread records to the context's stream queue; true when any
// were taken.
bool EvtFileRead(EvtFile* file);
// Called after each playback run with the bytes still queued: tops the
// stream queue up. False when the recording has nothing more to give.
bool EvtFileRefill(EvtFile* file, uint32_t queuedBytes);
