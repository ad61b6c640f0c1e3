// Numbers to and from text: the C library's parsing rules over both text
// widths, decimal text of 64-bit values and hexadecimal byte strings.
#include "Base/Rtl/Str.h"

#include <locale.h>
#include <clocale>
#include <cstdlib>

namespace {

// Tab to carriage return are the codes 9 to 13, so with the space this is isspace of the "C"
// locale, without asking the process locale.
template <class C>
inline bool StrIsBlank(C ch) {
    return ch == C(' ') || (ch >= C('\t') && ch <= C('\r'));
}

// 99 is above every base up to 36, so one comparison with the base ends a scan at any non-digit,
// the terminator included.
template <class C>
inline int StrDigitValue(C ch) {
    if (ch >= C('0') && ch <= C('9'))
        return int(ch - C('0'));
    if (ch >= C('a') && ch <= C('z'))
        return int(ch - C('a')) + 10;
    if (ch >= C('A') && ch <= C('Z'))
        return int(ch - C('A')) + 10;
    return 99;
}

struct StrParsed {
    bool negative = false;
    bool overflow = false;  // the magnitude passed limit
    uint64_t magnitude = 0;
};

// strtoul-style scan; magnitude saturates at limit + 1 with overflow set.
template <class C>
StrParsed StrParseInteger(const C* str, const C** end, int base, uint64_t limit) {
    StrParsed parsed;
    const C* p = str;
    if (end)
        *end = str;
    if (base < 0 || base == 1 || base > 36)
        return parsed;
    while (StrIsBlank(*p))
        ++p;
    if (*p == C('+') || *p == C('-'))
        parsed.negative = *p++ == C('-');
    // The prefix is taken only with a hex digit behind it. From "0xZ" just the 0 is read, and *end
    // points at the x.
    if ((base == 0 || base == 16) && p[0] == C('0') && (p[1] == C('x') || p[1] == C('X')) &&
        StrDigitValue(p[2]) < 16) {
        p += 2;
        base = 16;
    } else if (base == 0) {
        base = p[0] == C('0') ? 8 : 10;
    }
    const C* digits = p;
    for (int d; (d = StrDigitValue(*p)) < base; ++p) {
        // Further digits are skipped, not added, so that *end still lands behind the whole number.
        if (parsed.overflow)
            continue;
        // Tests magnitude * base + d > limit without wrapping. With limit 4294967295, base 10 and
        // magnitude 429496729, digit 5 gives a quotient of 429496729 and passes; digit 6 gives
        // 429496728 and overflows.
        if (parsed.magnitude > (limit - uint64_t(d)) / uint64_t(base)) {
            parsed.overflow = true;
            parsed.magnitude = limit;
        } else {
            parsed.magnitude = parsed.magnitude * uint64_t(base) + uint64_t(d);
        }
    }
    // *end still points at str here, so blanks or a sign without digits are not consumed.
    if (p == digits)
        return StrParsed{};
    if (end)
        *end = p;
    return parsed;
}

template <class C>
int32_t StrToIntT(const C* str, const C** end, int base) {
    StrParsed parsed = StrParseInteger(str, end, base, 0xFFFFFFFFull);
    // The negative side reaches one further, to 0x80000000. Negating as uint32_t avoids the signed
    // overflow that this magnitude would cause.
    if (parsed.negative)
        return (parsed.overflow || parsed.magnitude > 0x80000000ull)
                   ? INT32_MIN
                   : int32_t(0 - uint32_t(parsed.magnitude));
    return (parsed.overflow || parsed.magnitude > 0x7FFFFFFFull) ? INT32_MAX : int32_t(parsed.magnitude);
}

template <class C>
uint32_t StrToUnsignedT(const C* str, const C** end, int base) {
    StrParsed parsed = StrParseInteger(str, end, base, 0xFFFFFFFFull);
    // Overflow wins over the sign. Otherwise a minus negates modulo 2^32: "-17" gives 0xFFFFFFEF.
    if (parsed.overflow)
        return UINT32_MAX;
    return parsed.negative ? 0 - uint32_t(parsed.magnitude) : uint32_t(parsed.magnitude);
}

template <class C>
int64_t StrToInt64T(const C* str, const C** end, int base) {
    StrParsed parsed = StrParseInteger(str, end, base, UINT64_MAX);
    if (parsed.negative)
        return (parsed.overflow || parsed.magnitude > 0x8000000000000000ull) ? INT64_MIN
                                                                             : int64_t(0 - parsed.magnitude);
    return (parsed.overflow || parsed.magnitude > uint64_t(INT64_MAX)) ? INT64_MAX
                                                                       : int64_t(parsed.magnitude);
}

// Floats are read in the "C" locale whatever the process locale says.
locale_t StrCLocale() {
    static locale_t s_locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return s_locale;
}

template <class C>
float StrToFloatT(const C* str, const C** end) {
    // Copy the ASCII run to 8-bit text; a number never holds other characters.
    char text[128];
    size_t n = 0;
    // One character becomes one byte, which lets stop be carried back to str as an offset. At most
    // 127 characters are read, leading blanks included. A negative char turns into a large
    // unsigned value and ends the run.
    for (; n + 1 < sizeof(text) && str[n] && unsigned(str[n]) < 0x80; ++n)
        text[n] = char(str[n]);
    text[n] = 0;
    char* stop = text;
    float value = strtof_l(text, &stop, StrCLocale());
    if (end)
        *end = str + (stop - text);
    return value;
}

}  // namespace

int32_t StrToInt(const char str[], const char** end, int base) {
    return StrToIntT(str, end, base);
}
int32_t StrToInt(const char16_t str[], const char16_t** end, int base) {
    return StrToIntT(str, end, base);
}
uint32_t StrToUnsigned(const char str[], const char** end, int base) {
    return StrToUnsignedT(str, end, base);
}
uint32_t StrToUnsigned(const char16_t str[], const char16_t** end, int base) {
    return StrToUnsignedT(str, end, base);
}
int64_t StrToInt64(const char str[], const char** end, int base) {
    return StrToInt64T(str, end, base);
}
int64_t StrToInt64(const char16_t str[], const char16_t** end, int base) {
    return StrToInt64T(str, end, base);
}
float StrToFloat(const char str[], const char** end) {
    return StrToFloatT(str, end);
}
float StrToFloat(const char16_t str[], const char16_t** end) {
    return StrToFloatT(str, end);
}

unsigned StrFromU64(char buffer[], unsigned chars, uint64_t value) {
    if (!chars)
        return 0;
    // UINT64_MAX has 20 digits. They are produced lowest first and reversed on copying, so a short
    // buffer keeps the leading ones: 1234 with chars 3 gives "12".
    char digits[20];
    unsigned count = 0;
    // The body runs at least once, so that 0 yields "0" and not an empty text.
    do {
        digits[count++] = char('0' + value % 10);
        value /= 10;
    } while (value);
    unsigned stored = count < chars - 1 ? count : chars - 1;
    for (unsigned i = 0; i < stored; ++i)
        buffer[i] = digits[count - 1 - i];
    buffer[stored] = 0;
    return stored;
}

char StrHexDigit(unsigned value) {
    return "0123456789ABCDEF"[value & 15];
}

// Reads exactly 2 * n digits, high nibble first, with separators allowed before each of them, even
// inside a byte. *cursor moves only on success, but out may be partly written on failure.
unsigned StrParseHex(const char** cursor, unsigned n, uint8_t out[], const char separators[]) {
    const char* p = *cursor;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
        p += 2;
    for (unsigned digit = 0; digit < 2 * n;) {
        int value = StrDigitValue(*p);
        if (value < 16) {
            if (digit & 1)
                out[digit / 2] = uint8_t(out[digit / 2] | value);
            else
                out[digit / 2] = uint8_t(value << 4);
            ++digit;
            ++p;
        } else if (*p && separators && StrChr(separators, *p)) {
            ++p;
        } else {
            // The end of the text must arrive here too. StrChr also finds the terminator, so
            // without the test of *p above the scan would step past it.
            return 0;
        }
    }
    *cursor = p;
    return 1;
}
