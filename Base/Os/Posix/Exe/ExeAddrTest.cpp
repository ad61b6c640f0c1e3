// Address records: the numeric text form, printing and ordering.
#include "Base/Os/ExeAddr.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// The record starts as all zeros, so tests may compare whole records with memcmp. The port and
// address are stored in network byte order.
ExeAddr Make(const char* dotted, uint16_t port) {
    ExeAddr addr{};
    addr.family = EXE_ADDR_FAMILY_INET;
    addr.port = htons(port);
    inet_pton(AF_INET, dotted, &addr.addr);
    return addr;
}

TEST(ExeAddr, RecordIsTheWireLayout) {
    ExeAddr addr = Make("10.0.0.1", 6112);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&addr);
    // Port 6112 is 0x17E0, stored high byte first. The 16 bytes after the address are not listed
    // and so are zero.
    const uint8_t expected[24] = {2, 0, 0x17, 0xE0, 10, 0, 0, 1};
    EXPECT_EQ(memcmp(bytes, expected, 24), 0);
}

TEST(ExeAddr, FromStringAcceptsNumericAddresses) {
    struct Case {
        const char16_t* text;
        const char* dotted;
        uint16_t port;
    };
    const Case kCases[] = {
        {u" \t10.0.0.1", "10.0.0.1", 6112},
        {u"10.0.0.1:80", "10.0.0.1", 80},
        {u"10.1", "10.1.0.0", 6112},
        {u"0x0a.0.0.1", "10.0.0.1", 6112},
        {u"010.0.0.1", "8.0.0.1", 6112},
        {u"1.2.3.4 :80", "1.2.3.4", 6112},
        {u"1.2.3.4:80abc", "1.2.3.4", 80},
        {u"127.0.0.1:0x10", "127.0.0.1", 16},
    };
    for (const Case& c : kCases) {
        ExeAddr addr;
        // The 0xCC fill exposes any byte the parser leaves unwritten, on success here and on
        // refusal below.
        memset(&addr, 0xCC, sizeof(addr));
        ASSERT_EQ(ExeAddrFromString(&addr, c.text, 6112), 1) << c.dotted;
        ExeAddr expected = Make(c.dotted, c.port);
        EXPECT_EQ(memcmp(&addr, &expected, sizeof(addr)), 0) << c.dotted;
    }
}

TEST(ExeAddr, FromStringRefusesEverythingElseWithAZeroRecord) {
    struct Case {
        const char16_t* text;
        unsigned defaultPort;
    };
    // A port must be 1 to 65535 wherever it comes from: ":0", ":65536" and a default of 0 without
    // a port in the text are all refused.
    const Case kCases[] = {
        {u"realm.example", 6112}, {u"256.0.0.1", 6112}, {u"1.2.3.4.5", 6112}, {u"1..2.3", 6112},
        {u"1.2.3.", 6112},        {u"1,2,3,4", 6112},   {u"0.0.0.0", 6112},   {u"1.2.3.4:0", 6112},
        {u"1.2.3.4:65536", 6112}, {u"1.2.3.4:http", 6112}, {u"1.2.3.4", 0},   {u"", 6112},
        {u"-1.2.3.4", 6112},      {u"99999999999.1", 6112},
    };
    const ExeAddr zero{};
    for (const Case& c : kCases) {
        ExeAddr addr;
        memset(&addr, 0xCC, sizeof(addr));
        EXPECT_EQ(ExeAddrFromString(&addr, c.text, c.defaultPort), 0);
        EXPECT_EQ(memcmp(&addr, &zero, sizeof(addr)), 0);
    }
}

TEST(ExeAddr, ToStringPrintsAddressAndPort) {
    ExeAddr addr = Make("192.168.1.5", 6112);
    char16_t text[32];
    ExeAddrToString(&addr, text, 32, 0);
    EXPECT_EQ(std::u16string(text), u"192.168.1.5");
    ExeAddrToString(&addr, text, 32, 1);
    EXPECT_EQ(std::u16string(text), u"192.168.1.5:6112");
    ExeAddrToString(&addr, text, 8, 1);  // cut to the buffer
    EXPECT_EQ(std::u16string(text).size(), 7u);
}

TEST(ExeAddr, CompareWeighsTheLastNumberMostAndEqualIgnoresPorts) {
    ExeAddr a = Make("10.0.0.1", 80), b = Make("10.0.0.2", 80), c = Make("9.0.0.2", 80);
    EXPECT_EQ(ExeAddrCompare(&a, &b), -1);
    // The last numbers decide first: 2 beats 1, although 9 is less than 10.
    EXPECT_EQ(ExeAddrCompare(&c, &a), 1);
    ExeAddr a81 = Make("10.0.0.1", 81);
    // With equal addresses the result is the difference of the stored ports: 80 and 81 in network
    // order read as 0x5000 and 0x5100 on a little-endian machine, hence -256.
    EXPECT_EQ(ExeAddrCompare(&a, &a81), -256);
    EXPECT_EQ(ExeAddrEqual(&a, &a81), 1);
    EXPECT_EQ(ExeAddrEqual(&a, &b), 0);
    ExeAddrSetPort(7000, &a);
    EXPECT_EQ(ExeAddrGetPort(&a), 7000);
}

}  // namespace
