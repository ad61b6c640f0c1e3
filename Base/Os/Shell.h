// Handing work to the desktop: opening a web page in the user's browser, and
// starting a program beside this one.
#pragma once

// Starts the desktop's opener for an http or https address, without a shell
// and without waiting for it. Any other scheme, a control character or a
// blank in the address, or a malformed server part is refused with a log
// line; characters an address may not hold raw (quotes, "`", "|", braces,
// non-ASCII text) are percent-encoded. True when the opener started.
bool OsShellOpenUrl(const char url[]);

// The program that opens addresses ("xdg-open"); tests point it at a
// recorder. Null restores the default.
void OsShellSetOpener(const char program[]);

// Starts the program at the path argv[0] with the arguments argv (ending in a
// null), without a shell and without waiting for it; the program is reaped
// off the caller's thread when it ends, so none is left behind as a zombie.
// A program that cannot be started is a failure with a log line.
bool OsShellStartProgram(const char* const argv[]);
