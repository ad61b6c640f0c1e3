// The quest step markup: the steps text of a quest, in which each step is
// introduced by "{s}" (open) or "{sc}" (completed), keywords matched without
// regard to ASCII case. A step runs from just after its keyword to the next
// "{" or the end of the text; text before the first keyword is an open step
// of its own. Steps stand as they are: nothing is trimmed. The quest log's
// details pane and the task tracker read steps through QuestStepNext.
#pragma once

#include <string>

// Reads the step at *cursor of a terminated text (a null cursor starts at
// the beginning; a null text has no steps): true with the step in *step,
// *completed set for "{sc}", and the cursor moved to the step's end; false
// at the end. Every call that answers true moves the cursor at least one
// unit, so reading a whole text is linear in its length.
bool QuestStepNext(const char16_t text[], const char16_t** cursor, std::u16string* step, bool* completed);
