// Reading decoded character messages: the dispatcher hands each handler the
// message struct (u32 id, then every field as the row gives it: integers of
// any width as u32, a point as two words, a string as its fixed array of
// units). Handlers copy the struct out and take strings only up to the
// array's end, so a string without its terminator cannot run past it.
#pragma once

#include <cstring>
#include <string>

template <class T>
T CharMsgAs(const void* msg) {
    T m;
    memcpy(&m, msg, sizeof(m));
    return m;
}

template <size_t N>
std::u16string CharMsgText(const char16_t (&text)[N]) {
    size_t n = 0;
    while (n < N && text[n])
        ++n;
    return std::u16string(text, n);
}
