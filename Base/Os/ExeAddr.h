// Network addresses and host-name lookup. ExeAddr is the program's one value
// type for a peer: an IPv4 socket address of fixed size, taken by connects as
// their target. Lookups run asynchronously; every callback runs on the
// "ExeLookup" thread, exactly once per lookup.
#pragma once

#include <cstdint>

// 24 bytes as stored and copied: family 2, port and IPv4 address in network
// byte order (first number of the dotted form in the lowest byte), 16 zeros.
struct ExeAddr {
    uint16_t family;
    uint16_t port;
    uint32_t addr;
    uint8_t zero[16];
};
static_assert(sizeof(ExeAddr) == 24);

constexpr uint16_t EXE_ADDR_FAMILY_INET = 2;

// 1 and the record filled when text is a numeric IPv4 address with an
// optional ":port"; otherwise 0 and the record all zero.
int ExeAddrFromString(ExeAddr* addr, const char16_t text[], unsigned defaultPort);
// Format 0: "a.b.c.d"; format 1: "a.b.c.d:port". Returns StrPrintf's result.
int ExeAddrToString(const ExeAddr* addr, char16_t buffer[], unsigned chars, unsigned format);
// Three-way order of the stored words (address first, then port); callers use
// it as an inequality test.
int ExeAddrCompare(const ExeAddr* a, const ExeAddr* b);
// 1 when the addresses are equal; ports are ignored.
int ExeAddrEqual(const ExeAddr* a, const ExeAddr* b);
uint16_t ExeAddrGetPort(const ExeAddr* addr);
void ExeAddrSetPort(uint16_t port, ExeAddr* addr);

// The lookup callback: count records 24 bytes apart, 0 when the lookup failed,
// was cancelled or was still outstanding at the stop. name and records live
// only during the call.
using ExeAddrLookupFunc = void (*)(uintptr_t userValue, const char16_t name[], unsigned count,
                                   const ExeAddr records[]);

// Starts a lookup of "host" or "host:port" and writes its cancel id (odd)
// before returning. The callback never runs inside this call.
void ExeAddrLookup(uint32_t* cancelId, ExeAddrLookupFunc lookupProc, const char16_t name[],
                   unsigned defaultPort, uintptr_t userValue);
// Cancels the outstanding lookups of lookupProc with that id (0: all of
// them); each reports count 0 after this returns.
void ExeAddrLookupCancel(ExeAddrLookupFunc lookupProc, uint32_t cancelId);
// A resolution that gives no answer within this many milliseconds reports
// count 0 (with a log line), as a connect that gets no answer fails; the
// resolver is not interrupted, its late answer is dropped.
constexpr uint32_t EXE_LOOKUP_DEADLINE_MS = 10000;
// Another deadline for resolutions started from now on (tests); 0 restores
// EXE_LOOKUP_DEADLINE_MS.
void ExeAddrSetLookupDeadline(uint32_t ms);
// Ends the lookup thread; outstanding lookups report count 0 first.
void ExeAddrLookupStop(uint32_t ms);

// The resolver the lookup thread asks: fills up to max IPv4 addresses
// (network byte order, resolver order) for an 8-bit host name and returns
// their count, 0 when there are none. Tests install one that maps names to
// loopback addresses; null restores getaddrinfo.
constexpr unsigned EXE_LOOKUP_MAX_ADDRS = 32;
using ExeAddrResolverFunc = unsigned (*)(const char host[], uint32_t addrs[], unsigned max);
void ExeAddrSetResolver(ExeAddrResolverFunc resolver);
// The system's resolver (getaddrinfo, IPv4 only) in that form, for a
// resolver of its own to fall back on.
unsigned ExeAddrResolveSystem(const char host[], uint32_t addrs[], unsigned max);
