// The desktop's request to end the program (SIGTERM, SIGINT, SIGHUP: a
// session logging out, Ctrl+C in a terminal, a launcher stopping the game)
// delivered as an ordinary call on an I/O worker, so that it takes the same
// orderly way out as closing the game's window.
#pragma once

// Blocks the signals in the calling thread and the threads it starts later:
// call on the main thread before any other thread starts.
void OsQuitSignalBlock();
// Reads the signals from a descriptor that a poll callback of the I/O layer
// watches; onQuit runs there, once per request. Blocks them first. A signal
// that came before is handled at the first poll.
void OsQuitSignalInstall(void (*onQuit)());
// Stops watching (the signals stay blocked).
void OsQuitSignalRemove();
