// Handing a local file to the desktop: the user's default program for its
// kind opens it (a text file in the text viewer).
#pragma once

// Starts the desktop's opener for an absolute path to a regular file,
// without a shell and without waiting for it. A relative path, a path with a
// control character, or one that is not a regular file is refused with a
// log line. True when the opener started.
bool OsShellOpenFile(const char path[]);

// The program that opens files ("xdg-open"); tests point it at a recorder.
// Null restores the default.
void OsShellSetFileOpener(const char program[]);
