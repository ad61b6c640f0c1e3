// The clipboard, for UTF-16 text only.
#pragma once

#include "Base/Rtl/TArray.h"

// Copies at most maxChars - 1 units of the clipboard's text (whole
// characters only) into text, which must be empty, then always appends a
// terminator; returns the array's characters. Empty when the clipboard holds
// no text or cannot be reached.
const char16_t* OsClipboardGetText(unsigned maxChars, TArray<char16_t>* text);
// Replaces the clipboard's content with the text; nothing when the clipboard
// cannot be reached.
void OsClipboardSetText(const char16_t text[]);
// Whether a clipboard can be reached at all (a desktop session is running).
bool OsClipboardIsAvailable();
