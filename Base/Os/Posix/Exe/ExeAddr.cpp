// The address record: parsing and printing its text forms, comparing, and the
// port accessors.
#include "Base/Os/ExeAddr.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Str.h"

#include <arpa/inet.h>

#include <cstring>

namespace {

// Turns address text into an ExeAddr and back, and compares such records. The port is kept in
// network byte order and swapped on each way in and out, while the four address bytes are stored
// in the order they are written. ExeAddrToString picks from s_fmts by its format argument: 0
// prints the address, 1 adds the port.
const char16_t* const s_fmts[] = {u"%S", u"%S:%u"};

bool IsSpace(char16_t ch) {
    return ch == ' ' || (ch >= 9 && ch <= 13);
}

bool IsDigit(char16_t ch) {
    return ch >= '0' && ch <= '9';
}

}  // namespace

// Returns 1, or 0 with addr left all zero, as the fields are set only at the end. Missing trailing
// parts are zero: "10.1" becomes 10.1.0.0.
int ExeAddrFromString(ExeAddr* addr, const char16_t text[], unsigned defaultPort) {
    ASSERTMSG(addr, "addr");
    ASSERTMSG(text, "str");
    memset(addr, 0, sizeof(*addr));
    const char16_t* p = text;
    while (IsSpace(*p))
        ++p;
    uint8_t bytes[4] = {};
    unsigned index = 0;
    for (;;) {
        if (!IsDigit(*p))
            return 0;
        const char16_t* end = nullptr;
        const uint32_t value = StrToUnsigned(p, &end, 0);
        if (value > 255 || end == p)
            return 0;
        bytes[index++] = uint8_t(value);
        p = end;
        if (!*p || *p == ':' || IsSpace(*p))
            break;
        // After four parts a further dot is refused, which keeps index inside bytes.
        if (index == 4 || *p != '.')
            return 0;
        ++p;
    }
    if (!bytes[0] && !bytes[1] && !bytes[2] && !bytes[3])
        return 0;
    uint32_t port = defaultPort;
    // Only a colon directly after the address counts; after a space the rest is ignored and
    // defaultPort applies.
    if (*p == ':')
        port = StrToUnsigned(p + 1, nullptr, 0);
    if (port == 0 || port > 65535)
        return 0;
    addr->family = EXE_ADDR_FAMILY_INET;
    addr->port = htons(uint16_t(port));
    memcpy(&addr->addr, bytes, 4);
    return 1;
}

int ExeAddrToString(const ExeAddr* addr, char16_t buffer[], unsigned chars, unsigned format) {
    ASSERTMSG(addr, "addr");
    ASSERTMSG(buffer, "str");
    ASSERTMSG(format < sizeof(s_fmts) / sizeof(s_fmts[0]), "format < arrsize(s_fmts)");
    char dotted[INET_ADDRSTRLEN] = {};
    in_addr in{};
    in.s_addr = addr->addr;
    inet_ntop(AF_INET, &in, dotted, sizeof(dotted));
    return StrPrintf(buffer, chars, s_fmts[format], dotted, unsigned(ntohs(addr->port)));
}

int ExeAddrCompare(const ExeAddr* a, const ExeAddr* b) {
    ASSERT(a && b);
    uint32_t wordA, wordB;
    memcpy(&wordA, &a->addr, 4);
    memcpy(&wordB, &b->addr, 4);
    wordA = le32toh(wordA);
    wordB = le32toh(wordB);
    if (wordA != wordB)
        return wordA < wordB ? -1 : 1;
    const uint8_t* portA = reinterpret_cast<const uint8_t*>(&a->port);
    const uint8_t* portB = reinterpret_cast<const uint8_t*>(&b->port);
    return int(portA[0] | portA[1] << 8) - int(portB[0] | portB[1] << 8);
}

int ExeAddrEqual(const ExeAddr* a, const ExeAddr* b) {
    ASSERT(a && b);
    return a->addr == b->addr ? 1 : 0;
}

uint16_t ExeAddrGetPort(const ExeAddr* addr) {
    ASSERT(addr);
    return ntohs(addr->port);
}

void ExeAddrSetPort(uint16_t port, ExeAddr* addr) {
    ASSERT(addr);
    addr->port = htons(port);
}
