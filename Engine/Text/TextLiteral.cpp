// Outside text made fit for a coded string's literal parameters.
#include "Engine/Text/Text.h"

void TextCleanLiteral(char16_t text[]) {
    for (char16_t* p = text; *p; ++p) {
        if (*p < STRING_CHAR_FIRST)
            *p = u'\uFFFD';
    }
}
