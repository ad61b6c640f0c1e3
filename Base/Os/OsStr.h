// Text conversion between UTF-16 and the system's 8-bit text. On this
// platform 8-bit text is UTF-8 and is converted by the standard rules
// (surrogate pairs join; ill-formed input becomes U+FFFD).
#pragma once

// Both return the characters stored before the terminator. Output that does
// not fit is cut, at a character boundary, within destChars - 1 characters
// and terminated. destChars 0 writes nothing and returns 0.
unsigned StrWideToAnsi(char dest[], const char16_t source[], unsigned destChars);
unsigned StrAnsiToWide(char16_t dest[], const char source[], unsigned destChars);
