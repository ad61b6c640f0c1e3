// Text for a crash report's extra section (see ErrAddCrashSection): written
// into the caller's buffer from a signal handler, so no stdio and no
// allocation. Text past the buffer's end is dropped; the text always ends
// with a NUL once Finish has run.
#pragma once

#include <cstddef>
#include <cstdint>

class ErrSectionText {
public:
    ErrSectionText(char* buffer, size_t capacity) : m_buffer(buffer), m_capacity(capacity) {}

    void Text(const char* text) {
        while (*text)
            Char(*text++);
    }
    // value in base 10 or 16, with at least minDigits digits.
    void Number(uint32_t value, uint32_t base, unsigned minDigits = 1) {
        char digits[16];
        unsigned count = 0;
        do {
            digits[count++] = "0123456789abcdef"[value % base];
            value /= base;
        } while (value);
        while (count < minDigits)
            digits[count++] = '0';
        while (count)
            Char(digits[--count]);
    }
    size_t Used() const { return m_used; }
    size_t Finish() {
        if (m_capacity)
            m_buffer[m_used] = 0;
        return m_used;
    }

private:
    void Char(char c) {
        if (m_used + 1 < m_capacity)
            m_buffer[m_used++] = c;
    }
    char* m_buffer;
    size_t m_capacity;
    size_t m_used = 0;
};
