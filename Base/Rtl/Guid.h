// GUIDs: the usual 16-byte identifier and its text form
// "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX".
#pragma once

#include <cstdint>

struct Guid {
    uint32_t data1;
    uint16_t data2;
    uint16_t data3;
    uint8_t data4[8];
};
static_assert(sizeof(Guid) == 16);

// The GUID whose text form spells these bytes in order (the first three
// fields big-endian).
void GuidFromBytes(Guid* guid, const uint8_t bytes[16]);
// Parses the text form (dashes optional, "0x" allowed in front). 1 on
// success; otherwise the GUID is zeroed and the result is 0.
unsigned GuidFromString(Guid* guid, const char text[]);
// Writes the text form; returns the characters stored (StrPrintf rules).
int GuidToString(const Guid& guid, char16_t buffer[], unsigned chars);
