// Plain-text forms that tests compare and print: ASCII test strings widened
// to UTF-16, and UTF-16 results narrowed back for messages.
#pragma once

#include <string>

// Each byte becomes one unit; meant for ASCII text such as test paths.
std::u16string TestWide(const std::string& text);
// Each unit below 0x80 becomes its byte, any other unit '?'.
std::string TestNarrow(const std::u16string& text);
