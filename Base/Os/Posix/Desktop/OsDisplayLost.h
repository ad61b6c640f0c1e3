// The end of the program when its X display goes away (the server ended,
// the session closed, the connection broke).
#pragma once

// Makes Xlib's report of a lost connection end the process at once, with a
// log line, whichever thread notices it. Xlib's own handler calls exit(),
// whose clean-up (SDL's among it) talks to the dead connection again and
// never returns, holding the process with a busy core and every quit signal
// unanswered. Call after the desktop's video services started.
void OsDisplayEndOnLoss();

// The descriptor of an X display's connection (a Display*), -1 for null.
int OsDisplayConnectionOf(void* display);
// Watches the connection from a thread of its own and ends the process as
// above once the other end hangs up. Xlib may never notice: the software
// rasteriser's picture upload loops for good on a broken connection inside
// the buffer swap, where no event is read again. Stop before the
// connection closes.
void OsDisplayWatchStart(int connection);
void OsDisplayWatchStop();
