// Reading lists of zero-terminated strings out of a byte buffer (chunks of
// container files hold such lists). The buffer may end without a final
// terminator, so every read is bounded by the end of the buffer.
#pragma once

// The string at the cursor, with the cursor moved past its terminator; null
// with the cursor unchanged when no terminator lies before end. The 16-bit
// form considers only whole units before end and reads units that may be
// unaligned.
const char* StrParseNext(const char** cursor, const void* end);
const char16_t* StrParseNext(const char16_t** cursor, const void* end);
