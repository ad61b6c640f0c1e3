// GUID text parsing and printing.
#include "Base/Rtl/Guid.h"

#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Str.h"

#include <cstring>

void GuidFromBytes(Guid* guid, const uint8_t bytes[16]) {
    // Bytes 00 11 22 33 give 0x00112233, which %08X prints in the same order on any host.
    guid->data1 = ByteGetBe32(bytes);
    guid->data2 = ByteGetBe16(bytes + 4);
    guid->data3 = ByteGetBe16(bytes + 6);
    memcpy(guid->data4, bytes + 8, 8);
}

unsigned GuidFromString(Guid* guid, const char text[]) {
    // Parsing goes to a local buffer, so a failure halfway leaves no partial id in the caller's
    // GUID.
    uint8_t bytes[16];
    const char* cursor = text;
    if (!StrParseHex(&cursor, 16, bytes, "-")) {
        memset(guid, 0, sizeof(*guid));
        return 0;
    }
    GuidFromBytes(guid, bytes);
    return 1;
}

int GuidToString(const Guid& guid, char16_t buffer[], unsigned chars) {
    // The first two bytes of data4 form the fourth group.
    const uint8_t* d = guid.data4;
    return StrPrintf(buffer, chars, u"%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", guid.data1,
                     guid.data2, guid.data3, d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7]);
}
