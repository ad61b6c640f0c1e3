// GUID text parsing and printing.
#include "Base/Rtl/Guid.h"

#include "Base/Rtl/Str.h"

#include <cstring>

unsigned GuidFromString(Guid* guid, const char text[]) {
    uint8_t bytes[16];
    const char* cursor = text;
    if (!StrParseHex(&cursor, 16, bytes, "-")) {
        memset(guid, 0, sizeof(*guid));
        return 0;
    }
    guid->data1 = uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
    guid->data2 = uint16_t(bytes[4] << 8 | bytes[5]);
    guid->data3 = uint16_t(bytes[6] << 8 | bytes[7]);
    memcpy(guid->data4, bytes + 8, 8);
    return 1;
}

int GuidToString(const Guid& guid, char16_t buffer[], unsigned chars) {
    const uint8_t* d = guid.data4;
    return StrPrintf(buffer, chars, u"%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", guid.data1,
                     guid.data2, guid.data3, d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7]);
}
