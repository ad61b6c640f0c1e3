// Conversion between 8-bit text and UTF-16 for text that crosses widths:
// 8-bit text is UTF-8 on this platform, and both directions follow the
// standard (surrogate pairs join into one character; an ill-formed sequence
// or a lone surrogate becomes U+FFFD). The OS string layer and the formatter's
// %S conversions use it; the program's own UTF-8 form is in Str.h.
#pragma once

#include <cstddef>

// Reads one character at p, advances p past it and writes its encoding in the
// other width to out. Returns the units written, 0 at the terminator.
size_t StrConvertNext(const char16_t*& p, char out[4]);
size_t StrConvertNext(const char*& p, char16_t out[2]);

// Units that the conversion of text needs, counting whole characters only
// while they fit within limit units.
template <class To, class From>
size_t StrConvertMeasure(const From* text, size_t limit) {
    To units[4];
    size_t count = 0;
    for (size_t n; (n = StrConvertNext(text, units)) != 0 && n <= limit - count;)
        count += n;
    return count;
}

// Hands the converted units of each whole character, within limit units, to
// emit(units, count).
template <class To, class From, class Emit>
size_t StrConvertEach(const From* text, size_t limit, Emit&& emit) {
    To units[4];
    size_t count = 0;
    for (size_t n; (n = StrConvertNext(text, units)) != 0 && n <= limit - count;) {
        emit(units, n);
        count += n;
    }
    return count;
}
