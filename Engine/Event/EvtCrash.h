// The "Game Context" section that a crash of the game thread adds to its
// report while the thread runs the interactive context.
#pragma once

#include <cstddef>

struct EventContext;

// The section's text for the context ("MapId", "Flags", "ElapsedTime"),
// at most capacity - 1 characters and a terminator; returns the characters
// written. Allocates nothing and takes no lock: it runs in a signal handler.
size_t EvtWriteGameContext(const EventContext* context, char* buffer, size_t capacity);

// Brackets a run of the interactive context on the calling thread.
void EvtCrashSectionEnter(const EventContext* context);
void EvtCrashSectionLeave();
