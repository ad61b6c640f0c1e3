// The crash report's formatter.
#include "Base/Os/Posix/Exe/ErrDump/EdFormat.h"

#include <cstdint>

namespace {

// Turns a printf-style format and its arguments into text, working on the stack and in the
// caller's buffer. EdVPrintf walks the format once; for a conversion it gathers flags, width and
// precision in a Conversion, takes the argument from the va_list and passes both to PutNumber or
// PutString. These work out the padding before they write. All output goes through Out::Put, and
// since Out is passed by reference, its used count carries the position from one conversion to the
// next and ends up as the return value.
struct Out {
    char* buffer;
    size_t capacity;
    size_t used;

    void Put(char c) {
        // One place is held back for the terminator. With capacity 6 the fifth character goes in
        // at used 4; the sixth is dropped because 5 + 1 < 6 fails. Formatting still goes on, so
        // later arguments are taken in step.
        if (used + 1 < capacity)
            buffer[used++] = c;
    }
    void Repeat(char c, int count) {
        while (count-- > 0)
            Put(c);
    }
};

struct Conversion {
    bool left = false, zero = false, plus = false, blank = false, alt = false;
    int width = 0;
    // Negative means that no precision was given, which is not the same as 0: "%.0s" prints
    // nothing, "%s" the whole text.
    int precision = -1;
};

// Takes the magnitude and the sign apart, so that one unsigned loop serves all bases. The order
// written is blanks, sign, prefix, zeros, digits, blanks.
void PutNumber(Out& out, const Conversion& conv, uint64_t value, bool negative, unsigned base, bool upper,
               const char* prefix) {
    char digits[24];
    int count = 0;
    const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    // Digits come out lowest first and are written backwards at the end. The body runs at least
    // once, so 0 gives one digit; the longest case, a 64-bit value in base 10, needs 20 places.
    do {
        digits[count++] = set[value % base];
        value /= base;
    } while (value);
    // As in C, a zero with an explicit precision of 0 prints no digits; sign and padding remain.
    if (conv.precision == 0 && count == 1 && digits[0] == '0')
        count = 0;

    char sign = negative ? '-' : conv.plus ? '+' : conv.blank ? ' ' : 0;
    int prefixLength = 0;
    while (prefix && prefix[prefixLength])
        ++prefixLength;
    int zeros = conv.precision > count ? conv.precision - count : 0;
    int length = count + zeros + prefixLength + (sign ? 1 : 0);
    int pad = conv.width > length ? conv.width - length : 0;
    // Zero fill turns the padding into leading zeros, which come after the sign and prefix. "%08x"
    // of 0x1F has 2 digits and a pad of 6, giving "0000001f". A left flag or a given precision
    // switches it off, as in C.
    if (conv.zero && !conv.left && conv.precision < 0) {
        zeros += pad;
        pad = 0;
    }
    if (!conv.left)
        out.Repeat(' ', pad);
    if (sign)
        out.Put(sign);
    for (int i = 0; i < prefixLength; ++i)
        out.Put(prefix[i]);
    out.Repeat('0', zeros);
    while (count)
        out.Put(digits[--count]);
    if (conv.left)
        out.Repeat(' ', pad);
}

// Called once before and once after the text with the same length; the left flag decides which of
// the two calls writes the blanks.
void PutPadded(Out& out, const Conversion& conv, int length, bool before) {
    int pad = conv.width > length ? conv.width - length : 0;
    if (before != conv.left)
        out.Repeat(' ', pad);
}

void PutString(Out& out, const Conversion& conv, const char* text) {
    if (!text)
        text = "(null)";
    int length = 0;
    // The precision is tested after text[length] but stops the scan before the next unit is read,
    // so "%.*s" works on text without a terminator if it holds at least that many characters.
    while (text[length] && (conv.precision < 0 || length < conv.precision))
        ++length;
    PutPadded(out, conv, length, true);
    for (int i = 0; i < length; ++i)
        out.Put(text[i]);
    PutPadded(out, conv, length, false);
}

// UTF-16 text is written as UTF-8; width and precision count UTF-16 units.
void PutString(Out& out, const Conversion& conv, const char16_t* text) {
    if (!text)
        text = u"(null)";
    int length = 0;
    while (text[length] && (conv.precision < 0 || length < conv.precision))
        ++length;
    PutPadded(out, conv, length, true);
    for (int i = 0; i < length; ++i) {
        uint32_t c = text[i];
        // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and
        // ++i skips the second half. A half without its partner, also one whose partner the
        // precision cut off, becomes U+FFFD.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (uint32_t(text[++i]) - 0xDC00);
        else if (c >= 0xD800 && c < 0xE000)
            c = 0xFFFD;
        if (c < 0x80) {
            out.Put(char(c));
        } else if (c < 0x800) {
            out.Put(char(0xC0 | (c >> 6)));
            out.Put(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.Put(char(0xE0 | (c >> 12)));
            out.Put(char(0x80 | ((c >> 6) & 0x3F)));
            out.Put(char(0x80 | (c & 0x3F)));
        } else {
            out.Put(char(0xF0 | (c >> 18)));
            out.Put(char(0x80 | ((c >> 12) & 0x3F)));
            out.Put(char(0x80 | ((c >> 6) & 0x3F)));
            out.Put(char(0x80 | (c & 0x3F)));
        }
    }
    PutPadded(out, conv, length, false);
}

}  // namespace

size_t EdVPrintf(char* buffer, size_t capacity, const char* format, va_list args) {
    Out out{buffer, capacity, 0};
    // With no room even for the terminator, nothing may be written to buffer.
    if (!capacity)
        return 0;
    for (const char* p = format; *p; ++p) {
        if (*p != '%') {
            out.Put(*p);
            continue;
        }
        Conversion conv;
        // Looks one character ahead, so p stays on the last flag, or on the "%", until the step
        // after the loop.
        for (;; ++p) {
            char f = p[1];
            if (f == '-')
                conv.left = true;
            else if (f == '0')
                conv.zero = true;
            else if (f == '+')
                conv.plus = true;
            else if (f == ' ')
                conv.blank = true;
            else if (f == '#')
                conv.alt = true;
            else
                break;
        }
        ++p;
        if (*p == '*') {
            conv.width = va_arg(args, int);
            // A negative width from an argument means left alignment, as in C: -5 acts like "%-5".
            if (conv.width < 0) {
                conv.left = true;
                conv.width = -conv.width;
            }
            ++p;
        } else {
            while (*p >= '0' && *p <= '9')
                conv.width = conv.width * 10 + (*p++ - '0');
        }
        if (*p == '.') {
            ++p;
            conv.precision = 0;
            if (*p == '*') {
                // A negative value here leaves the conversion as if no precision had been given.
                conv.precision = va_arg(args, int);
                ++p;
            } else {
                while (*p >= '0' && *p <= '9')
                    conv.precision = conv.precision * 10 + (*p++ - '0');
            }
        }
        int longs = 0;
        while (*p == 'l' || *p == 'z' || *p == 'h') {
            if (*p != 'h')
                ++longs;
            ++p;
        }
        switch (*p) {
            case 'd':
            case 'i': {
                // The type read must match what the caller passed; a wrong length modifier would
                // also put the arguments after it out of step.
                int64_t value = longs ? va_arg(args, long) : va_arg(args, int);
                // Negating in unsigned arithmetic also works for the lowest value, whose positive
                // counterpart does not fit the signed type.
                PutNumber(out, conv, value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value), value < 0,
                          10, false, nullptr);
                break;
            }
            case 'u':
            case 'x':
            case 'X': {
                uint64_t value = longs ? va_arg(args, unsigned long) : va_arg(args, unsigned);
                unsigned base = *p == 'u' ? 10 : 16;
                // As in C, "%#x" gives zero no prefix.
                const char* prefix = (conv.alt && value && base == 16) ? (*p == 'x' ? "0x" : "0X") : nullptr;
                PutNumber(out, conv, value, false, base, *p == 'X', prefix);
                break;
            }
            case 'p': {
                // A fresh Conversion ignores the flags and width in the format: a pointer is 16
                // hex digits without a prefix.
                Conversion pointer;
                pointer.precision = 16;
                PutNumber(out, pointer, uintptr_t(va_arg(args, void*)), false, 16, false, nullptr);
                break;
            }
            case 'c':
                out.Put(char(va_arg(args, int)));
                break;
            case 's':
                PutString(out, conv, va_arg(args, const char*));
                break;
            case 'S':
                PutString(out, conv, va_arg(args, const char16_t*));
                break;
            case '%':
                out.Put('%');
                break;
            case 0:
                // The format ended inside a conversion. Stepping back lets the loop's ++p land on
                // the terminator instead of passing it.
                --p;
                break;
            default:
                out.Put('%');
                out.Put(*p);
                break;
        }
    }
    // Put keeps used below capacity, so this index is inside the buffer.
    buffer[out.used] = 0;
    return out.used;
}

size_t EdPrintf(char* buffer, size_t capacity, const char* format, ...) {
    va_list args;
    va_start(args, format);
    size_t used = EdVPrintf(buffer, capacity, format, args);
    va_end(args);
    return used;
}
