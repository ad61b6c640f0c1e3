// Splitting a line into tokens at separator characters, with double quotes
// grouping words into one token when the quote is among the separators.
#include "Base/Rtl/Str.h"

#include "Base/Rtl/Assert.h"

namespace {

template <class C>
inline bool StrIsSeparator(C ch, const C* separators) {
    return ch && StrChr(separators, ch) != nullptr;
}

template <class C>
unsigned StrTokenizeT(const C** cursor, C* out, unsigned chars, const C* separators) {
    const C* p = *cursor;
    bool quoted = false;
    bool quotesSpecial = StrIsSeparator(C('"'), separators);
    while (StrIsSeparator(*p, separators)) {
        C ch = *p++;
        if (ch == C('"')) {
            quoted = true;
            break;
        }
    }
    unsigned offset = 0;
    for (; *p; ++p) {
        if (quoted ? (quotesSpecial && *p == C('"')) : StrIsSeparator(*p, separators))
            break;
        if (offset + 1 < chars)
            out[offset++] = *p;
    }
    if (quoted && *p == C('"'))
        ++p;
    if (chars) {
        ASSERTMSG(offset < chars, "offset < chars");
        out[offset] = 0;
    }
    *cursor = p;
    return (offset || quoted) ? 1 : 0;
}

}  // namespace

unsigned StrTokenize(const char** cursor, char out[], unsigned chars, const char separators[]) {
    return StrTokenizeT(cursor, out, chars, separators);
}
unsigned StrTokenize(const char16_t** cursor, char16_t out[], unsigned chars, const char16_t separators[]) {
    return StrTokenizeT(cursor, out, chars, separators);
}
