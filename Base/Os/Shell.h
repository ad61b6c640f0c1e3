// Handing addresses to the desktop: opening a web page in the user's browser.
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
