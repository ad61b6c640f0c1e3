// Formatting onto the end of a growable text array.
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Str.h"
#include "Base/Rtl/TArray.h"

namespace {

template <class C>
int StrArrayPrintfT(TArray<C>* dest, const C* format, va_list args) {
    ASSERT(format);
    // The new text overwrites the terminator of the text already there.
    if (dest->Count() && !dest->Last())
        dest->ShrinkCount(dest->Count() - 1);
    unsigned count = dest->Count();
    // Each attempt doubles the room, so long texts cost few formatting passes.
    int result;
    for (size_t room = 128;; room *= 2) {
        ASSERT(count + room < MAX_ALLOC / sizeof(C));
        dest->Reserve(unsigned(count + room));
        va_list attempt;
        va_copy(attempt, args);
        result = StrFormatRaw(dest->Ptr() + count, room, format, attempt);
        va_end(attempt);
        if (result >= 0 && size_t(result) < room)
            break;
    }
    dest->SetCount(count + unsigned(result) + 1);
    ASSERTMSG(!dest->Last(), "!*dest->Top()");
    return result;
}

}  // namespace

int StrArrayPrintfV(TArray<char>* dest, const char format[], va_list args) {
    return StrArrayPrintfT(dest, format, args);
}
int StrArrayPrintfV(TArray<char16_t>* dest, const char16_t format[], va_list args) {
    return StrArrayPrintfT(dest, format, args);
}

int StrArrayPrintf(TArray<char>* dest, const char format[], ...) {
    va_list args;
    va_start(args, format);
    int result = StrArrayPrintfT(dest, format, args);
    va_end(args);
    return result;
}
int StrArrayPrintf(TArray<char16_t>* dest, const char16_t format[], ...) {
    va_list args;
    va_start(args, format);
    int result = StrArrayPrintfT(dest, format, args);
    va_end(args);
    return result;
}
