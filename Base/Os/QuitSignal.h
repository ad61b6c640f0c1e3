// The desktop's request to end the program (SIGTERM, SIGINT, SIGHUP: a
// session logging out, Ctrl+C in a terminal, a launcher stopping the game)
// delivered as an ordinary call on an I/O worker, so that it takes the same
// orderly way out as closing the game's window.
//
// A request always ends the process: a program that has not ended a grace
// period after it (a shut-down step that hangs, a clean-up that never
// returns), or that is asked a second time, ends at once with a log line and
// exit code 128 + the signal's number.
#pragma once

#include <cstdint>

// Blocks the signals in the calling thread and the threads it starts later:
// call on the main thread before any other thread starts.
void OsQuitSignalBlock();
// Waits for the signals on a thread of its own; onQuit runs on an I/O
// worker's poll, once per request. Blocks them first. A signal that came
// before is handled at the first poll.
void OsQuitSignalInstall(void (*onQuit)());
// Stops calling onQuit (the signals stay blocked, and a request still ends
// the process after the grace period).
void OsQuitSignalRemove();
// The time an orderly quit may take before the process is ended (10 s
// unless changed).
void OsQuitSignalSetGrace(uint32_t ms);
