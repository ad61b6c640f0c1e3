// A small formatter for crash reports. It allocates nothing, takes no lock
// and touches no locale, so it may run in a signal handler on a thread whose
// heap or stdio state is broken.
//
// Conversions: d i u x X p c s S (a UTF-16 string) %, with the flags - 0 + blank
// and #, a width and a precision (numbers or *), and the length modifiers l ll z.
#pragma once

#include <cstdarg>
#include <cstddef>

// Writes at most capacity - 1 characters and a terminator; returns the number
// of characters written (never more than capacity - 1).
size_t EdVPrintf(char* buffer, size_t capacity, const char* format, va_list args);
size_t EdPrintf(char* buffer, size_t capacity, const char* format, ...);
