// The quest step markup's next-step routine (see QuestStepMarkup.h).
#include "Game/Ui/Game/Quest/QuestStepMarkup.h"

#include "Game/Ui/UiConstTables.h"

bool QuestStepNext(const char16_t text[], const char16_t** cursor, std::u16string* step, bool* completed) {
    *completed = false;
    if (!*cursor)
        *cursor = text;
    const char16_t* at = *cursor;
    if (!at || !*at)
        return false;
    int32_t id = -1;
    if (TokenTableMatch(&UiQuestTokens(), &at, &id) && id == UI_QUEST_TOKEN_STEP_DONE)
        *completed = true;
    if (!*at) {
        *cursor = at;
        return false;  // a trailing keyword opens no step
    }
    // The search for the step's end starts one unit on, so a keyword right
    // after a keyword belongs to the step ("{s}{sc}X" is the step "{sc}X").
    const char16_t* end = at + 1;
    while (*end && *end != u'{')
        ++end;
    step->assign(at, end);
    *cursor = end;
    return true;
}
