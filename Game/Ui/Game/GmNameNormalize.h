// A typed character name brought to the form the servers keep: blanks
// collapsed and trimmed, every word capitalised (the shared name rules of
// Net/GameLib/Name.h). The friends list and the name confirmation dialog
// compare and send names in this form.
#pragma once

constexpr unsigned GM_NAME_CHARS = 20;

// In place; the buffer holds at most GM_NAME_CHARS characters and its
// terminator. A name of blanks only becomes empty.
void GmNameNormalize(char16_t name[GM_NAME_CHARS + 1]);
