#include "Game/Ui/Game/GmNameNormalize.h"

#include "Net/GameLib/Name.h"

void GmNameNormalize(char16_t name[GM_NAME_CHARS + 1]) {
    name[GM_NAME_CHARS] = 0;
    // A name too short for the rules is still a name the server answers.
    NameCapitalize(name);
}
