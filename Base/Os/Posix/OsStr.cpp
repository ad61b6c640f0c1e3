// 8-bit text is UTF-8 here, so the system conversions are the standard
// UTF-8 <-> UTF-16 conversion.
#include "Base/Os/OsStr.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/StrConvert.h"

namespace {

// Shared by both directions. destChars includes the terminator, so at most destChars - 1 units are
// stored before the closing zero, and the returned count leaves that zero out: ten digits with
// destChars 5 give "0123" and 4.
template <class To, class From>
unsigned OsConvert(To* dest, const From* source, unsigned destChars) {
    ASSERTMSG(destChars != (unsigned)-1, "destChars != (unsigned)-1");
    ASSERTMSG(dest != nullptr, "dest != NULL");
    if (!destChars)
        return 0;
    size_t count = 0;
    // A null source is allowed and yields an empty string.
    if (source) {
        StrConvertEach<To>(source, destChars - 1, [dest, &count](const To* units, size_t n) {
            for (size_t i = 0; i < n; ++i)
                dest[count++] = units[i];
        });
    }
    dest[count] = 0;
    return unsigned(count);
}

}  // namespace

unsigned StrWideToAnsi(char dest[], const char16_t source[], unsigned destChars) {
    return OsConvert(dest, source, destChars);
}

unsigned StrAnsiToWide(char16_t dest[], const char source[], unsigned destChars) {
    return OsConvert(dest, source, destChars);
}
