/*
 * Checks the host names built from each combination of sub-number and flags, the cut at a small
 * buffer, and the fatal check on the base index. The base domains are process-wide, so the tests
 * that compare names set the ones they use first.
 */
#include "Base/Services/DnsName.h"

#include <gtest/gtest.h>

#include <string>

TEST(DnsName, BuildsNamesFromPrefixNumberAndDomain) {
    struct Case {
        const char16_t* prefix;
        unsigned number;
        int subNumber;
        uint32_t flags;
        const char16_t* expected;
    };
    DnsSetBaseName(DNS_BASE_MAKER, "example.org");
    const Case kCases[] = {
        {u"Auth", 1, 1, 0, u"Auth1.example.org"},
        {u"Auth", 1, 1, DNS_FLAG_FQDN, u"Auth1.example.org."},
        {u"File", 12, 2, 0, u"File12.2.example.org"},
        {u"File", 3, 1, DNS_FLAG_FORCE_SUBNUMBER, u"File3.1.example.org"},
        {u"File", 3, -1, DNS_FLAG_FQDN | DNS_FLAG_FORCE_SUBNUMBER, u"File3.-1.example.org."},
    };
    for (const Case& c : kCases) {
        char16_t name[64];
        DnsNameBuild(DNS_BASE_MAKER, c.prefix, c.number, c.subNumber, 64, name, c.flags);
        EXPECT_EQ(std::u16string(name), c.expected);
    }
}

TEST(DnsName, CutsAtCapacityAndUsesTheChosenBase) {
    DnsSetBaseName(DNS_BASE_MAKER, "example.org");
    DnsSetBaseName(DNS_BASE_PLATFORM, "platform.example");
    char16_t name[8];
    DnsNameBuild(DNS_BASE_MAKER, u"Auth", 1, 1, 8, name, DNS_FLAG_FQDN);
    // Eight characters hold seven of the name and the terminator.
    EXPECT_EQ(std::u16string(name), u"Auth1.e");

    char16_t full[64];
    DnsNameBuild(DNS_BASE_PLATFORM, u"Auth", 1, 1, 64, full, 0);
    EXPECT_EQ(std::u16string(full), u"Auth1.platform.example");
}

TEST(DnsNameDeathTest, BaseIndexOutOfRangeIsAProgrammingError) {
    char16_t name[64];
    // 2 equals DNS_BASE_COUNT, the first index past the table.
    EXPECT_DEATH(DnsNameBuild(2, u"Auth", 1, 1, 64, name, 0), "");
}
