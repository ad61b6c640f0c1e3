// The program's printf engine over 8-bit and UTF-16 text. It follows the C
// rules for flags, width, precision and conversions, with two conventions of
// our own that every format string relies on:
// - %s and %c take text of the format's own width, %S and %C of the other
//   width (%hs/%hc force 8-bit, %ls/%lc/%ws/%wc force UTF-16);
// - the legacy bounded result: the count when the text fits with its
//   terminator, the capacity (unterminated) on an exact fill, -1 on overflow.
// Text of the other width is converted as UTF-8 <-> UTF-16, 8-bit text being
// UTF-8 on this platform. Floating-point digits come from the C library.
// %n is not supported: its argument is consumed and nothing is stored.
#include "Base/Rtl/Str.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Mem.h"
#include "Base/Rtl/StrConvert.h"

#include <climits>
#include <cstdio>
#include <cstring>

namespace {

// Bounded output that goes on counting after the buffer is full. m_count is the length the whole
// text would have, so it can exceed m_chars, and Finish uses it to tell a fit from an exact fill
// or an overflow. The buffer belongs to the caller.
template <class C>
class StrSink {
public:
    StrSink(C* buffer, size_t chars) : m_buffer(buffer), m_chars(chars) {}

    void Put(C ch) {
        if (m_count < m_chars)
            m_buffer[m_count] = ch;
        ++m_count;
    }
    void Repeat(C ch, size_t count) {
        // Stores what fits and adds the rest to the count in one step, so a huge width costs no
        // long loop. With 3 of 8 places used, a repeat of 100 stores 5 and leaves m_count at 103.
        for (; count && m_count < m_chars; --count)
            m_buffer[m_count++] = ch;
        m_count += count;
    }
    // Each unit is cast, not decoded. Narrow text written to a UTF-16 sink must therefore be
    // ASCII, as the number prefixes are.
    template <class S>
    void Write(const S* text, size_t count) {
        for (size_t i = 0; i < count; ++i)
            Put(C(text[i]));
    }

    // The legacy result, terminating the text when there is room.
    int Finish() {
        // With a capacity of 4, "abc" gives 3 and is terminated, "abcd" gives 4 without a
        // terminator, and "abcde" gives -1. An empty text with capacity 0 counts as an exact fill
        // and gives 0.
        if (m_count < m_chars) {
            m_buffer[m_count] = 0;
            return m_count > size_t(INT_MAX) ? -1 : int(m_count);
        }
        if (m_count == m_chars && m_count <= size_t(INT_MAX))
            return int(m_count);
        return -1;
    }

private:
    C* m_buffer;
    size_t m_chars;
    size_t m_count = 0;
};

enum : unsigned {
    FMT_LEFT = 1,
    FMT_PLUS = 2,
    FMT_SPACE = 4,
    FMT_ALT = 8,
    FMT_ZERO = 16,
};

// The size letters as parsed, before the conversion is known. The integer readers have no case for
// k32 or kLongDouble, so these read a plain int like kDefault.
enum class FmtSize {
    kDefault,
    kChar,
    kShort,
    kLong,
    kLongLong,
    kLongDouble,
    kIntMax,
    kSize,
    kPtrDiff,
    k32,
    k64
};

// What one conversion asks for, built afresh at each percent sign. A precision of 0 differs from
// none: "%.0s" writes no text, while "%s" writes all of it.
struct FmtSpec {
    unsigned flags = 0;
    size_t width = 0;
    int precision = -1;  // -1: none given
    FmtSize size = FmtSize::kDefault;
    bool narrow = false;  // h on s/c: 8-bit text
    bool wide = false;    // l/w on s/c: UTF-16 text
};

// Pads with blanks even when the 0 flag is set, and ignores the precision: callers pass text that
// is already cut.
template <class C>
void FmtPadded(StrSink<C>& sink, const FmtSpec& spec, const C* text, size_t count) {
    size_t pad = spec.width > count ? spec.width - count : 0;
    if (!(spec.flags & FMT_LEFT))
        sink.Repeat(C(' '), pad);
    sink.Write(text, count);
    if (spec.flags & FMT_LEFT)
        sink.Repeat(C(' '), pad);
}

// Writes blanks, sign or base prefix, zeros, digits and trailing blanks, in that order. For
// "%+06d" with 42, the sign and two digits make a total of 3, the padding of 3 turns into zeros,
// and the result is "+00042".
template <class C>
void FmtInteger(StrSink<C>& sink, const FmtSpec& spec, uint64_t magnitude, bool negative, bool isSigned,
                char conversion) {
    unsigned base = 10;
    const char* digitSet = "0123456789abcdef";
    if (conversion == 'o')
        base = 8;
    else if (conversion == 'x' || conversion == 'p')
        base = 16;
    else if (conversion == 'X') {
        base = 16;
        digitSet = "0123456789ABCDEF";
    }

    // Enough for the longest case, 64 bits in octal, which is 22 digits. They are stored lowest
    // first and written out backwards.
    char digits[24];
    size_t count = 0;
    for (uint64_t v = magnitude; v; v /= base)
        digits[count++] = digitSet[v % base];

    // Zero yields no digits in the loop above, so the default precision of 1 supplies its single
    // "0". With "%.0d" a zero value prints nothing.
    size_t precision = spec.precision < 0 ? 1 : size_t(spec.precision);
    size_t zeros = precision > count ? precision - count : 0;
    // The # flag makes an octal number start with 0: 8 prints as "010". Zeros already added by the
    // precision serve the same purpose, so none is added then.
    if (conversion == 'o' && (spec.flags & FMT_ALT) && zeros == 0 && (count == 0 || digits[count - 1] != '0'))
        zeros = 1;

    // Two places are enough because the sign is for signed conversions and the 0x for unsigned
    // ones, so the two do not meet.
    char prefix[2];
    size_t prefixCount = 0;
    if (isSigned) {
        if (negative)
            prefix[prefixCount++] = '-';
        else if (spec.flags & FMT_PLUS)
            prefix[prefixCount++] = '+';
        else if (spec.flags & FMT_SPACE)
            prefix[prefixCount++] = ' ';
    }
    if (((spec.flags & FMT_ALT) && (conversion == 'x' || conversion == 'X') && magnitude) ||
        conversion == 'p') {
        prefix[prefixCount++] = '0';
        prefix[prefixCount++] = conversion == 'X' ? 'X' : 'x';
    }

    size_t total = prefixCount + zeros + count;
    size_t pad = spec.width > total ? spec.width - total : 0;
    // The 0 flag pads with zeros after the sign, unless a precision was given.
    if ((spec.flags & FMT_ZERO) && !(spec.flags & FMT_LEFT) && spec.precision < 0) {
        // The padding moves into the zeros, which are written after the prefix, so "%#06x" with
        // 255 gives "0x00ff".
        zeros += pad;
        pad = 0;
    }
    if (!(spec.flags & FMT_LEFT))
        sink.Repeat(C(' '), pad);
    sink.Write(prefix, prefixCount);
    sink.Repeat(C('0'), zeros);
    while (count)
        sink.Put(C(digits[--count]));
    if (spec.flags & FMT_LEFT)
        sink.Repeat(C(' '), pad);
}

// Leaves digits, sign and padding to snprintf, then copies the finished text to the sink. The
// argument list comes by reference so that reading the value here also moves the caller's position
// to the next argument.
template <class C>
void FmtFloat(StrSink<C>& sink, const FmtSpec& spec, char conversion, va_list& args) {
    // Rebuild the conversion for the C library; width and precision are passed
    // as arguments so that no length limit applies to them here.
    char format[16];
    // At most 12 of the 16 places are used: the percent sign, five flags, "*.*", L, the conversion
    // and the terminator.
    size_t n = 0;
    format[n++] = '%';
    if (spec.flags & FMT_LEFT)
        format[n++] = '-';
    if (spec.flags & FMT_PLUS)
        format[n++] = '+';
    if (spec.flags & FMT_SPACE)
        format[n++] = ' ';
    if (spec.flags & FMT_ALT)
        format[n++] = '#';
    if (spec.flags & FMT_ZERO)
        format[n++] = '0';
    // Width and precision are always given as stars. A precision of -1 passed this way counts as
    // absent to the C library, which then uses its default of six digits.
    format[n++] = '*';
    format[n++] = '.';
    format[n++] = '*';
    if (spec.size == FmtSize::kLongDouble)
        format[n++] = 'L';
    format[n++] = conversion;
    format[n] = 0;

    int width = spec.width > size_t(INT_MAX) ? INT_MAX : int(spec.width);
    char local[512];
    char* text = local;
    int length;
    // A long double has to be read by its own type, since it is passed differently from a double.
    if (spec.size == FmtSize::kLongDouble) {
        long double value = va_arg(args, long double);
        length = snprintf(local, sizeof(local), format, width, spec.precision, value);
        // snprintf reports the full length without the terminator, so 512 already means the text
        // was cut. "%.600f" with 1.0 needs 602 characters and is formatted again in a heap block.
        // The value is kept in a variable because the list yields it only once.
        if (length >= int(sizeof(local))) {
            text = static_cast<char*>(MEM_ALLOC(size_t(length) + 1, 0));
            snprintf(text, size_t(length) + 1, format, width, spec.precision, value);
        }
    } else {
        double value = va_arg(args, double);
        length = snprintf(local, sizeof(local), format, width, spec.precision, value);
        if (length >= int(sizeof(local))) {
            text = static_cast<char*>(MEM_ALLOC(size_t(length) + 1, 0));
            snprintf(text, size_t(length) + 1, format, width, spec.precision, value);
        }
    }
    // A negative length reports a formatting error, and nothing is written.
    if (length > 0)
        sink.Write(text, size_t(length));
    if (text != local)
        MemFree(text);
}

// Text of the sink's own width, cut at the precision.
template <class C>
void FmtSameWidthText(StrSink<C>& sink, const FmtSpec& spec, const C* text) {
    size_t count = 0;
    size_t limit = spec.precision < 0 ? SIZE_MAX : size_t(spec.precision);
    // The limit is tested before the character is read, so "%.4s" can print four characters of an
    // array that has no terminator.
    while (count < limit && text[count])
        ++count;
    FmtPadded(sink, spec, text, count);
}

// Text of the other width: converted first, then cut at the precision without
// splitting a character, then padded.
template <class C, class S>
void FmtOtherWidthText(StrSink<C>& sink, const FmtSpec& spec, const S* text) {
    size_t limit = spec.precision < 0 ? SIZE_MAX : size_t(spec.precision);
    // The length must be known before any output, because right alignment writes its blanks first.
    // Two euro signs with "%5.4S" in an 8-bit format: each needs 3 bytes, only one fits in 4, so
    // the count is 3 and two blanks come first.
    size_t count = StrConvertMeasure<C>(text, limit);
    size_t pad = spec.width > count ? spec.width - count : 0;
    if (!(spec.flags & FMT_LEFT))
        sink.Repeat(C(' '), pad);
    // Uses the same limit as the measuring pass; a different one would make the padding disagree
    // with the text written.
    StrConvertEach<C>(text, limit, [&sink](const C* units, size_t n) { sink.Write(units, n); });
    if (spec.flags & FMT_LEFT)
        sink.Repeat(C(' '), pad);
}

// Fetches the pointer with the type that the width rule selects and replaces null by "(null)".
// That replacement is in the sink's own width and obeys width and precision too: "%.3s" with null
// gives "(nu".
template <class C>
void FmtText(StrSink<C>& sink, const FmtSpec& spec, bool ownWidth, va_list& args) {
    static const C kNull[] = {'(', 'n', 'u', 'l', 'l', ')', 0};
    if (ownWidth) {
        const C* text = va_arg(args, const C*);
        FmtSameWidthText(sink, spec, text ? text : kNull);
        return;
    }
    // The sink's character size decides what the other width is: UTF-16 for an 8-bit sink, 8-bit
    // for a UTF-16 one.
    if constexpr (sizeof(C) == 1) {
        const char16_t* text = va_arg(args, const char16_t*);
        if (text)
            FmtOtherWidthText(sink, spec, text);
        else
            FmtSameWidthText(sink, spec, kNull);
    } else {
        const char* text = va_arg(args, const char*);
        if (text)
            FmtOtherWidthText(sink, spec, text);
        else
            FmtSameWidthText(sink, spec, kNull);
    }
}

template <class C>
void FmtChar(StrSink<C>& sink, const FmtSpec& spec, bool ownWidth, va_list& args) {
    // Characters passed through an ellipsis are promoted to int, so both widths are read as int.
    int value = va_arg(args, int);
    if (ownWidth) {
        C ch = C(value);
        // The count is given explicitly, so a zero character is written and counted like any
        // other.
        FmtPadded(sink, spec, &ch, 1);
        return;
    }
    FmtSpec whole = spec;
    // The precision would limit the converted bytes, so "%.1C" could drop a character that needs
    // two. Clearing it keeps the character whole.
    whole.precision = -1;
    if constexpr (sizeof(C) == 1) {
        // The converter runs to a terminator, so the single unit needs one. A value of 0 is thus
        // an empty text and leaves only the padding.
        const char16_t text[2] = {char16_t(value), 0};
        FmtOtherWidthText(sink, whole, text);
    } else {
        // One 8-bit character on its own is taken as Latin-1.
        C ch = C(static_cast<unsigned char>(value));
        FmtPadded(sink, spec, &ch, 1);
    }
}

// Splits the argument into sign and magnitude for FmtInteger. The negation is done in unsigned
// arithmetic, so the lowest 64-bit value gives 2^63 without overflow. The h and hh sizes arrive as
// int and are cut here: "%hhd" with 300 prints 44.
void FmtReadSigned(const FmtSpec& spec, va_list& args, uint64_t* magnitude, bool* negative) {
    int64_t value;
    switch (spec.size) {
        case FmtSize::kChar:
            value = static_cast<signed char>(va_arg(args, int));
            break;
        case FmtSize::kShort:
            value = static_cast<short>(va_arg(args, int));
            break;
        case FmtSize::kLong:
            value = va_arg(args, long);
            break;
        case FmtSize::kLongLong:
        case FmtSize::k64:
            value = va_arg(args, long long);
            break;
        case FmtSize::kIntMax:
            value = va_arg(args, intmax_t);
            break;
        case FmtSize::kSize:
            value = va_arg(args, ptrdiff_t);
            break;
        case FmtSize::kPtrDiff:
            value = va_arg(args, ptrdiff_t);
            break;
        default:
            value = va_arg(args, int);
            break;
    }
    *negative = value < 0;
    *magnitude = value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value);
}

// Each case must name the type the caller passed, or the arguments after it are read from the
// wrong place. Short sizes are cut as in the signed reader: "%hhu" with -1 prints 255.
uint64_t FmtReadUnsigned(const FmtSpec& spec, va_list& args) {
    switch (spec.size) {
        case FmtSize::kChar:
            return static_cast<unsigned char>(va_arg(args, unsigned));
        case FmtSize::kShort:
            return static_cast<unsigned short>(va_arg(args, unsigned));
        case FmtSize::kLong:
            return va_arg(args, unsigned long);
        case FmtSize::kLongLong:
        case FmtSize::k64:
            return va_arg(args, unsigned long long);
        case FmtSize::kIntMax:
            return va_arg(args, uintmax_t);
        case FmtSize::kSize:
            return va_arg(args, size_t);
        case FmtSize::kPtrDiff:
            return uint64_t(va_arg(args, ptrdiff_t));
        default:
            return va_arg(args, unsigned);
    }
}

template <class C>
size_t FmtReadNumber(const C*& p) {
    size_t value = 0;
    while (*p >= C('0') && *p <= C('9')) {
        size_t digit = size_t(*p - C('0'));
        // Stops at INT_MAX instead of wrapping, which keeps the later cast to int valid. For
        // 2147483648, the value 214748364 meets the digit 8, exceeds the bound of 214748363 and
        // becomes INT_MAX; further digits leave it there.
        value = value > (size_t(INT_MAX) - digit) / 10 ? size_t(INT_MAX) : value * 10 + digit;
        ++p;
    }
    return value;
}

// Walks the format once: plain characters go straight to the sink, and each conversion is parsed
// as flags, width, precision, size and letter, in that order. Arguments are taken in the same
// order, star width and precision before the value.
template <class C>
int StrFormatT(C* buffer, size_t chars, const C* format, va_list argsIn) {
    StrSink<C> sink(buffer, chars);
    va_list args;
    // Works on a copy, so the caller's list is not advanced. The local variable is also a true
    // va_list that the helpers can take by reference, which a parameter may not be where va_list
    // is an array type.
    va_copy(args, argsIn);
    const C* p = format;
    while (*p) {
        if (*p != C('%')) {
            sink.Put(*p++);
            continue;
        }
        // Kept so that a conversion that cannot be carried out can be written exactly as it was
        // spelled.
        const C* start = p++;
        FmtSpec spec;
        // Flags may come in any order and repeat. A 0 here is taken as a flag, so it cannot begin
        // the width.
        for (;; ++p) {
            if (*p == C('-'))
                spec.flags |= FMT_LEFT;
            else if (*p == C('+'))
                spec.flags |= FMT_PLUS;
            else if (*p == C(' '))
                spec.flags |= FMT_SPACE;
            else if (*p == C('#'))
                spec.flags |= FMT_ALT;
            else if (*p == C('0'))
                spec.flags |= FMT_ZERO;
            else
                break;
        }
        if (*p == C('*')) {
            ++p;
            int width = va_arg(args, int);
            if (width < 0) {
                spec.flags |= FMT_LEFT;
                // INT_MIN has no positive counterpart in an int, so it becomes INT_MAX.
                width = width == INT_MIN ? INT_MAX : -width;
            }
            spec.width = size_t(width);
        } else {
            spec.width = FmtReadNumber(p);
        }
        if (*p == C('.')) {
            ++p;
            if (*p == C('*')) {
                ++p;
                int precision = va_arg(args, int);
                spec.precision = precision < 0 ? -1 : precision;
            } else {
                // A dot without digits reads as 0, so "%.f" means no decimals.
                spec.precision = int(FmtReadNumber(p));
            }
        }
        // The letter that follows is not known yet, so h and l record both an integer size and a
        // text width; the conversion later uses the one that applies.
        switch (*p) {
            case C('h'):
                ++p;
                spec.narrow = true;
                spec.size = FmtSize::kShort;
                if (*p == C('h')) {
                    ++p;
                    spec.size = FmtSize::kChar;
                }
                break;
            case C('l'):
                ++p;
                spec.wide = true;
                spec.size = FmtSize::kLong;
                if (*p == C('l')) {
                    ++p;
                    spec.size = FmtSize::kLongLong;
                }
                break;
            // Affects text only: an integer conversion after w still reads a plain int.
            case C('w'):
                ++p;
                spec.wide = true;
                break;
            case C('L'):
                ++p;
                spec.size = FmtSize::kLongDouble;
                break;
            case C('q'):
                ++p;
                spec.size = FmtSize::kLongLong;
                break;
            case C('j'):
                ++p;
                spec.size = FmtSize::kIntMax;
                break;
            case C('z'):
                ++p;
                spec.size = FmtSize::kSize;
                break;
            case C('t'):
                ++p;
                spec.size = FmtSize::kPtrDiff;
                break;
            case C('I'):
                ++p;
                if (p[0] == C('6') && p[1] == C('4')) {
                    p += 2;
                    spec.size = FmtSize::k64;
                } else if (p[0] == C('3') && p[1] == C('2')) {
                    p += 2;
                    spec.size = FmtSize::k32;
                } else {
                    spec.size = FmtSize::kSize;
                }
                break;
            default:
                break;
        }

        C conversion = *p;
        if (!conversion) {
            // A format that ends inside a conversion is written as it stands.
            sink.Write(start, size_t(p - start));
            break;
        }
        ++p;
        // Which width of text %s/%c take: their own unless S/C or a size says otherwise.
        bool upper = conversion == C('S') || conversion == C('C');
        bool ownWidth;
        // h and l name a fixed width, so they override the case of the letter: "%hS" in an 8-bit
        // format takes 8-bit text. In a UTF-16 format, h selects the other width and l its own.
        if (spec.narrow)
            ownWidth = sizeof(C) == 1;
        else if (spec.wide)
            ownWidth = sizeof(C) == 2;
        else
            ownWidth = !upper;

        switch (conversion) {
            case C('d'):
            case C('i'): {
                uint64_t magnitude;
                bool negative;
                FmtReadSigned(spec, args, &magnitude, &negative);
                FmtInteger(sink, spec, magnitude, negative, true, 'd');
                break;
            }
            case C('u'):
            case C('o'):
            case C('x'):
            case C('X'):
                FmtInteger(sink, spec, FmtReadUnsigned(spec, args), false, false, char(conversion));
                break;
            case C('p'): {
                auto value = reinterpret_cast<uintptr_t>(va_arg(args, void*));
                // A null pointer is written as text, so its padding is blanks even with the 0
                // flag.
                if (!value) {
                    static const C kNil[] = {'(', 'n', 'i', 'l', ')'};
                    FmtSpec plain = spec;
                    FmtPadded(sink, plain, kNil, 5);
                } else {
                    FmtSpec pointer = spec;
                    pointer.flags &= ~(FMT_PLUS | FMT_SPACE);
                    FmtInteger(sink, pointer, value, false, false, 'p');
                }
                break;
            }
            case C('f'):
            case C('F'):
            case C('e'):
            case C('E'):
            case C('g'):
            case C('G'):
            case C('a'):
            case C('A'):
                FmtFloat(sink, spec, char(conversion), args);
                break;
            case C('s'):
            case C('S'):
                FmtText(sink, spec, ownWidth, args);
                break;
            case C('c'):
            case C('C'):
                FmtChar(sink, spec, ownWidth, args);
                break;
            // Taking the pointer keeps the later conversions in step with their arguments.
            case C('n'):
                (void)va_arg(args, void*);
                break;
            case C('%'):
                sink.Put(C('%'));
                break;
            default:
                // An unknown conversion is written as it stands and takes no argument.
                sink.Write(start, size_t(p - start));
                break;
        }
    }
    va_end(args);
    return sink.Finish();
}

// Turns the raw result into the count that StrPrintf promises. With chars = 4, "abcd" fills the
// buffer exactly and returns 4; the last character is replaced by the terminator and 3 is
// returned. An overflow ends the same way, with "abc" stored.
template <class C>
int StrPrintfT(C* buffer, unsigned chars, const C* format, va_list args) {
    ASSERT(format);
    // Must come before the formatting, since the cut below writes to buffer[chars - 1].
    if (!chars)
        return 0;
    int result = StrFormatT(buffer, chars, format, args);
    ASSERTMSG(result <= (int)chars, "result <= (int)count");
    if (result < 0 || result == int(chars)) {
        buffer[chars - 1] = 0;
        return int(chars - 1);
    }
    return result;
}

}  // namespace

// Callers must treat a result equal to chars as unterminated text. StrArrayPrintfT does so by
// retrying with more room unless the result is below the capacity.
int StrFormatRaw(char buffer[], size_t chars, const char format[], va_list args) {
    return StrFormatT(buffer, chars, format, args);
}
int StrFormatRaw(char16_t buffer[], size_t chars, const char16_t format[], va_list args) {
    return StrFormatT(buffer, chars, format, args);
}

// The list is only copied from, so the caller still has to end it with va_end.
int StrPrintfV(char buffer[], unsigned chars, const char format[], va_list args) {
    return StrPrintfT(buffer, chars, format, args);
}
int StrPrintfV(char16_t buffer[], unsigned chars, const char16_t format[], va_list args) {
    return StrPrintfT(buffer, chars, format, args);
}

int StrPrintf(char buffer[], unsigned chars, const char format[], ...) {
    va_list args;
    va_start(args, format);
    int result = StrPrintfT(buffer, chars, format, args);
    va_end(args);
    return result;
}
int StrPrintf(char16_t buffer[], unsigned chars, const char16_t format[], ...) {
    va_list args;
    va_start(args, format);
    int result = StrPrintfT(buffer, chars, format, args);
    va_end(args);
    return result;
}
