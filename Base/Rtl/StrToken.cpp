// Splitting a line into tokens at separator characters, with double quotes
// grouping words into one token when the quote is among the separators.
#include "Base/Rtl/Str.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/TArray.h"

namespace {

template <class C>
inline bool StrIsSeparator(C ch, const C* separators) {
    // Zero is never a separator, so a loop that skips separators stops at the end of the text.
    return ch && StrChr(separators, ch) != nullptr;
}

// Where a token's characters go: a bounded buffer that keeps the first
// chars - 1 of them, or a growable array that keeps all.
template <class C>
struct StrTokenBuffer {
    C* out;
    unsigned chars;
    unsigned offset = 0;
    void Add(C ch) {
        // Characters beyond the room are dropped while the scan goes on, so the cursor still
        // passes the whole token. Adding to the offset, not subtracting from chars, keeps a size
        // of 0 from wrapping.
        if (offset + 1 < chars)
            out[offset++] = ch;
    }
    bool Any() const { return offset != 0; }
    void Finish() {
        if (chars) {
            ASSERTMSG(offset < chars, "offset < chars");
            out[offset] = 0;
        }
    }
};

template <class C>
struct StrTokenArray {
    TArray<C>* dest;
    void Add(C ch) { dest->Add(ch); }
    bool Any() const { return dest->Count() != 0; }
    void Finish() { dest->Add(C(0)); }
};

// With space and the double quote as separators, the text [  "a b" c] skips two spaces and the
// quote, yields [a b] and leaves the cursor at [ c].
template <class C, class Out>
unsigned StrTokenizeT(const C** cursor, Out& out, const C* separators) {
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
    for (; *p; ++p) {
        if (quoted ? (quotesSpecial && *p == C('"')) : StrIsSeparator(*p, separators))
            break;
        out.Add(*p);
    }
    // The closing quote is stepped over, or the next call would take it for an opening one. An
    // unclosed quote runs to the end of the text.
    if (quoted && *p == C('"'))
        ++p;
    // Read before Finish, which adds a terminator to the array form and would make an empty token
    // look filled.
    bool any = out.Any();
    out.Finish();
    *cursor = p;
    // An empty pair of quotes counts as a token.
    return (any || quoted) ? 1 : 0;
}

template <class C>
unsigned StrTokenizeArrayT(const C** cursor, TArray<C>* dest, const C* separators) {
    ASSERTMSG(!dest->Count(), "!destArray->Count()");
    StrTokenArray<C> out{dest};
    return StrTokenizeT(cursor, out, separators);
}

}  // namespace

unsigned StrTokenize(const char** cursor, char out[], unsigned chars, const char separators[]) {
    StrTokenBuffer<char> buffer{out, chars};
    return StrTokenizeT(cursor, buffer, separators);
}
unsigned StrTokenize(const char16_t** cursor, char16_t out[], unsigned chars, const char16_t separators[]) {
    StrTokenBuffer<char16_t> buffer{out, chars};
    return StrTokenizeT(cursor, buffer, separators);
}
unsigned StrTokenizeArray(const char** cursor, TArray<char>* dest, const char separators[]) {
    return StrTokenizeArrayT(cursor, dest, separators);
}
unsigned StrTokenizeArray(const char16_t** cursor, TArray<char16_t>* dest, const char16_t separators[]) {
    return StrTokenizeArrayT(cursor, dest, separators);
}
