// The crash report's formatter.
#include "Base/Os/Posix/Exe/ErrDump/EdFormat.h"

#include <cstdint>

namespace {

struct Out {
    char* buffer;
    size_t capacity;
    size_t used;

    void Put(char c) {
        if (used + 1 < capacity)
            buffer[used++] = c;
    }
    void Repeat(char c, int count) {
        while (count-- > 0)
            Put(c);
    }
};

struct Spec {
    bool left = false, zero = false, plus = false, blank = false, alt = false;
    int width = 0;
    int precision = -1;
};

void PutNumber(Out& out, const Spec& spec, uint64_t value, bool negative, unsigned base, bool upper,
               const char* prefix) {
    char digits[24];
    int count = 0;
    const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    do {
        digits[count++] = set[value % base];
        value /= base;
    } while (value);
    if (spec.precision == 0 && count == 1 && digits[0] == '0')
        count = 0;

    char sign = negative ? '-' : spec.plus ? '+' : spec.blank ? ' ' : 0;
    int prefixLength = 0;
    while (prefix && prefix[prefixLength])
        ++prefixLength;
    int zeros = spec.precision > count ? spec.precision - count : 0;
    int length = count + zeros + prefixLength + (sign ? 1 : 0);
    int pad = spec.width > length ? spec.width - length : 0;
    if (spec.zero && !spec.left && spec.precision < 0) {
        zeros += pad;
        pad = 0;
    }
    if (!spec.left)
        out.Repeat(' ', pad);
    if (sign)
        out.Put(sign);
    for (int i = 0; i < prefixLength; ++i)
        out.Put(prefix[i]);
    out.Repeat('0', zeros);
    while (count)
        out.Put(digits[--count]);
    if (spec.left)
        out.Repeat(' ', pad);
}

void PutPadded(Out& out, const Spec& spec, int length, bool before) {
    int pad = spec.width > length ? spec.width - length : 0;
    if (before != spec.left)
        out.Repeat(' ', pad);
}

void PutString(Out& out, const Spec& spec, const char* text) {
    if (!text)
        text = "(null)";
    int length = 0;
    while (text[length] && (spec.precision < 0 || length < spec.precision))
        ++length;
    PutPadded(out, spec, length, true);
    for (int i = 0; i < length; ++i)
        out.Put(text[i]);
    PutPadded(out, spec, length, false);
}

// UTF-16 text is written as UTF-8; width and precision count UTF-16 units.
void PutString(Out& out, const Spec& spec, const char16_t* text) {
    if (!text)
        text = u"(null)";
    int length = 0;
    while (text[length] && (spec.precision < 0 || length < spec.precision))
        ++length;
    PutPadded(out, spec, length, true);
    for (int i = 0; i < length; ++i) {
        uint32_t c = text[i];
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
    PutPadded(out, spec, length, false);
}

}  // namespace

size_t EdVPrintf(char* buffer, size_t capacity, const char* format, va_list args) {
    Out out{buffer, capacity, 0};
    if (!capacity)
        return 0;
    for (const char* p = format; *p; ++p) {
        if (*p != '%') {
            out.Put(*p);
            continue;
        }
        Spec spec;
        for (;; ++p) {
            char f = p[1];
            if (f == '-')
                spec.left = true;
            else if (f == '0')
                spec.zero = true;
            else if (f == '+')
                spec.plus = true;
            else if (f == ' ')
                spec.blank = true;
            else if (f == '#')
                spec.alt = true;
            else
                break;
        }
        ++p;
        if (*p == '*') {
            spec.width = va_arg(args, int);
            if (spec.width < 0) {
                spec.left = true;
                spec.width = -spec.width;
            }
            ++p;
        } else {
            while (*p >= '0' && *p <= '9')
                spec.width = spec.width * 10 + (*p++ - '0');
        }
        if (*p == '.') {
            ++p;
            spec.precision = 0;
            if (*p == '*') {
                spec.precision = va_arg(args, int);
                ++p;
            } else {
                while (*p >= '0' && *p <= '9')
                    spec.precision = spec.precision * 10 + (*p++ - '0');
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
                int64_t value = longs ? va_arg(args, long) : va_arg(args, int);
                PutNumber(out, spec, value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value), value < 0,
                          10, false, nullptr);
                break;
            }
            case 'u':
            case 'x':
            case 'X': {
                uint64_t value = longs ? va_arg(args, unsigned long) : va_arg(args, unsigned);
                unsigned base = *p == 'u' ? 10 : 16;
                const char* prefix = (spec.alt && value && base == 16) ? (*p == 'x' ? "0x" : "0X") : nullptr;
                PutNumber(out, spec, value, false, base, *p == 'X', prefix);
                break;
            }
            case 'p': {
                Spec pointer;
                pointer.precision = 16;
                PutNumber(out, pointer, uintptr_t(va_arg(args, void*)), false, 16, false, nullptr);
                break;
            }
            case 'c':
                out.Put(char(va_arg(args, int)));
                break;
            case 's':
                PutString(out, spec, va_arg(args, const char*));
                break;
            case 'S':
                PutString(out, spec, va_arg(args, const char16_t*));
                break;
            case '%':
                out.Put('%');
                break;
            case 0:
                --p;
                break;
            default:
                out.Put('%');
                out.Put(*p);
                break;
        }
    }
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
