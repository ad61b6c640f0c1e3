// Length, search, comparison, copy and case routines of the string library,
// written once as templates over the character type.
#include "Base/Rtl/Str.h"

#include "Base/Rtl/Mem.h"

#include <cstring>
#include <type_traits>

namespace {

// The value a character compares by: signed for 8-bit text, unsigned for UTF-16.
inline int StrOrder(char ch) {
    // The cast fixes the order whether plain char is signed or not: byte 0xE9 becomes -23 and
    // sorts before 'A' at 65.
    return static_cast<signed char>(ch);
}
inline int StrOrder(char16_t ch) {
    return ch;
}

template <class C>
inline C StrFoldLower(C ch) {
    // Units outside A-Z pass unchanged, so the bytes of a multi-byte UTF-8 character survive
    // folding.
    return (ch >= C('A') && ch <= C('Z')) ? C(ch + 32) : ch;
}

template <class C>
unsigned StrLenT(const C* str) {
    const C* p = str;
    while (*p)
        ++p;
    return unsigned(p - str);
}

template <class C>
C* StrChrT(const C* str, C ch, unsigned chars) {
    for (; chars; --chars, ++str) {
        // The match is tested before the end of the text, which is what lets ch = 0 find the
        // terminator. The limit is tested before either read, so nothing past chars characters is
        // touched.
        if (*str == ch)
            return const_cast<C*>(str);
        if (!*str)
            break;
    }
    return nullptr;
}

template <class C>
C* StrRChrT(const C* str, C ch) {
    const C* found = nullptr;
    if (!ch)
        return nullptr;
    for (; *str; ++str) {
        if (*str == ch)
            found = str;
    }
    return const_cast<C*>(found);
}

template <bool kFold, class C>
int StrCmpT(const C* a, const C* b, unsigned chars) {
    for (; chars; --chars, ++a, ++b) {
        // Folding goes to lower case before ordering, which matters for the characters between 'Z'
        // and 'a': '_' (95) sorts after "A" in StrCmp but before it in StrCmpI, where 'A' counts
        // as 97.
        C ca = kFold ? StrFoldLower(*a) : *a;
        C cb = kFold ? StrFoldLower(*b) : *b;
        if (ca != cb)
            return StrOrder(ca) < StrOrder(cb) ? -1 : 1;
        // Both characters are equal here, so a zero means both texts ended together.
        if (!ca)
            break;
    }
    return 0;
}

template <bool kFold, class C>
C* StrCopyT(C* dst, const C* src, unsigned chars) {
    if (!chars)
        return dst;
    // Keeps the last slot for the terminator. With chars = 4, "hello" is stored as "hel" and the
    // result is dst + 3; a shorter text returns early with its own terminator already copied.
    while (chars > 1) {
        C ch = kFold ? StrFoldLower(*src) : *src;
        *dst = ch;
        if (!ch)
            return dst;
        ++dst;
        ++src;
        --chars;
    }
    *dst = 0;
    return dst;
}

template <class C>
void StrLowerT(C* str, unsigned chars) {
    for (; chars > 1 && *str; --chars, ++str)
        *str = StrFoldLower(*str);
}

template <class C>
void StrCatT(C* dst, const C* src, unsigned chars) {
    if (!chars)
        return;
    // Finds the end of the existing text while counting down the room left. With "ab" in a buffer
    // of 5, chars drops to 3, which leaves space for two more characters and the terminator.
    while (chars > 1 && *dst) {
        ++dst;
        --chars;
    }
    // A nonzero character here means no terminator turned up in the first chars - 1 places.
    // Nothing is appended then, and the final store cuts the text at the last slot.
    if (!*dst) {
        while (chars > 1 && *src) {
            *dst++ = *src++;
            --chars;
        }
    }
    *dst = 0;
}

template <class C>
C* StrDupT(const C* str) {
    // Includes the terminator, so the copied block ends itself: a three-unit UTF-16 text takes 8
    // bytes.
    size_t bytes = (StrLenT(str) + 1) * sizeof(C);
    return static_cast<C*>(MemAllocCopy(str, bytes, 0, __FILE__, __LINE__));
}

template <bool kFold, class C>
C* StrStrT(const C* str, const C* sub) {
    for (;; ++str) {
        const C* s = str;
        const C* t = sub;
        // Testing *t first keeps s inside str: the terminator of str cannot equal a nonzero *t, so
        // the comparison stops there.
        while (*t && (kFold ? StrFoldLower(*s) == StrFoldLower(*t) : *s == *t)) {
            ++s;
            ++t;
        }
        if (!*t)
            return const_cast<C*>(str);
        // The end of str is tested after the comparison, so an empty sub matches even in an empty
        // str.
        if (!*str)
            return nullptr;
    }
}

}  // namespace

unsigned StrLen(const char str[]) {
    return StrLenT(str);
}
unsigned StrLen(const char16_t str[]) {
    return StrLenT(str);
}

size_t StrBytes(const char str[]) {
    return size_t(StrLenT(str)) + 1;
}
size_t StrBytes(const char16_t str[]) {
    return (size_t(StrLenT(str)) + 1) * sizeof(char16_t);
}

char* StrChr(const char str[], char ch, unsigned chars) {
    return StrChrT(str, ch, chars);
}
char16_t* StrChr(const char16_t str[], char16_t ch, unsigned chars) {
    return StrChrT(str, ch, chars);
}

char* StrRChr(const char str[], char ch) {
    return StrRChrT(str, ch);
}
char16_t* StrRChr(const char16_t str[], char16_t ch) {
    return StrRChrT(str, ch);
}

int StrCmp(const char a[], const char b[], unsigned chars) {
    return StrCmpT<false>(a, b, chars);
}
int StrCmp(const char16_t a[], const char16_t b[], unsigned chars) {
    return StrCmpT<false>(a, b, chars);
}
int StrCmpI(const char a[], const char b[], unsigned chars) {
    return StrCmpT<true>(a, b, chars);
}
int StrCmpI(const char16_t a[], const char16_t b[], unsigned chars) {
    return StrCmpT<true>(a, b, chars);
}

void StrCopy(char dst[], const char src[], unsigned chars) {
    StrCopyT<false>(dst, src, chars);
}
void StrCopy(char16_t dst[], const char16_t src[], unsigned chars) {
    StrCopyT<false>(dst, src, chars);
}

unsigned StrCopyLen(char dst[], const char src[], unsigned chars) {
    // The copy returns the terminator's position, so the difference is the stored length; with
    // chars = 0 it returns dst and the length is 0.
    return unsigned(StrCopyT<false>(dst, src, chars) - dst);
}
unsigned StrCopyLen(char16_t dst[], const char16_t src[], unsigned chars) {
    return unsigned(StrCopyT<false>(dst, src, chars) - dst);
}

char* StrCopyLower(char dst[], const char src[], unsigned chars) {
    return StrCopyT<true>(dst, src, chars);
}
char16_t* StrCopyLower(char16_t dst[], const char16_t src[], unsigned chars) {
    return StrCopyT<true>(dst, src, chars);
}

void StrLower(char str[], unsigned chars) {
    StrLowerT(str, chars);
}
void StrLower(char16_t str[], unsigned chars) {
    StrLowerT(str, chars);
}

void StrCat(char dst[], const char src[], unsigned chars) {
    StrCatT(dst, src, chars);
}
void StrCat(char16_t dst[], const char16_t src[], unsigned chars) {
    StrCatT(dst, src, chars);
}

char* StrDup(const char str[]) {
    return StrDupT(str);
}
char16_t* StrDup(const char16_t str[]) {
    return StrDupT(str);
}

char* StrStr(const char str[], const char sub[]) {
    return StrStrT<false>(str, sub);
}
char16_t* StrStr(const char16_t str[], const char16_t sub[]) {
    return StrStrT<false>(str, sub);
}
char* StrStrI(const char str[], const char sub[]) {
    return StrStrT<true>(str, sub);
}
char16_t* StrStrI(const char16_t str[], const char16_t sub[]) {
    return StrStrT<true>(str, sub);
}

char16_t CharToLower(char16_t unit) {
    if ((unit >= 0x41 && unit <= 0x5A) || (unit >= 0xC0 && unit <= 0xD6) || (unit >= 0xD9 && unit <= 0xDD))
        return char16_t(unit + 32);
    return unit;
}
