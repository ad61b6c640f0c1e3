// Bounded reading of zero-terminated strings from a buffer.
#include "Base/Services/StrParse.h"

#include "Base/Rtl/Assert.h"

#include <cstdint>
#include <cstring>

const char* StrParseNext(const char** cursor, const void* end) {
    ASSERT(cursor && *cursor);
    ASSERT(end);
    const char* start = *cursor;
    const char* stop = static_cast<const char*>(end);
    if (start >= stop)
        return nullptr;
    // Only the bytes between the cursor and end are searched. With "ab", a zero, then "cd" up to
    // end, the first call returns "ab" and leaves the cursor at "c"; the second finds no zero and
    // returns null.
    const void* terminator = memchr(start, 0, size_t(stop - start));
    if (!terminator)
        return nullptr;
    *cursor = static_cast<const char*>(terminator) + 1;
    return start;
}

const char16_t* StrParseNext(const char16_t** cursor, const void* end) {
    ASSERT(cursor && *cursor);
    ASSERT(end);
    const unsigned char* start = reinterpret_cast<const unsigned char*>(*cursor);
    const unsigned char* stop = static_cast<const unsigned char*>(end);
    if (start >= stop)
        return nullptr;
    // The division drops an odd last byte: 7 bytes left give 3 units, so the loop cannot read half
    // a unit past end.
    const size_t units = size_t(stop - start) / sizeof(char16_t);
    for (size_t i = 0; i < units; ++i) {
        char16_t unit;
        // The bytes are copied because the cursor may hold an odd address.
        memcpy(&unit, start + i * sizeof(char16_t), sizeof(unit));
        if (!unit) {
            const char16_t* string = *cursor;
            *cursor = reinterpret_cast<const char16_t*>(start + (i + 1) * sizeof(char16_t));
            return string;
        }
    }
    return nullptr;
}
