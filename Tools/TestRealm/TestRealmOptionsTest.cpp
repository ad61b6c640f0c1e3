#include "Tools/TestRealm/TestRealmOptions.h"

#include <gtest/gtest.h>

namespace {

TEST(TestRealmOptions, ReadsDecimalNumbersAndRefusesBadOptions) {
    struct Case {
        const char16_t* text;
        bool ok;
        unsigned port;
        unsigned seconds;
    };
    const Case kCases[] = {
        {u"", true, TEST_REALM_DEFAULT_PORT, 0},
        {u"-port 0", true, 0, 0},
        {u"-port=01750 -seconds 09", true, 1750, 9},  // a leading zero is not octal
        {u"-port:65535", true, 65535, 0},
        {u"-port abc", false, 0, 0},
        {u"-port 0x10", false, 0, 0},
        {u"-port 65536", false, 0, 0},
        {u"-port 99999999999999999999", false, 0, 0},
        {u"-port -5", false, 0, 0},
        {u"-port 12ab", false, 0, 0},
        {u"-seconds 1.5", false, 0, 0},
        {u"-bogus", false, 0, 0},
        {u"stray", false, 0, 0},
    };
    for (const Case& c : kCases) {
        TestRealmOptions options;
        char reason[256];
        const bool ok = TestRealmParseOptions(c.text, &options, reason, sizeof(reason));
        EXPECT_EQ(ok, c.ok) << reason;
        if (ok && c.ok) {
            EXPECT_EQ(options.port, c.port);
            EXPECT_EQ(options.seconds, c.seconds);
        }
        if (!ok) {
            EXPECT_NE(reason[0], 0);
        }
    }
}

TEST(TestRealmOptions, Help) {
    TestRealmOptions options;
    char reason[64];
    ASSERT_TRUE(TestRealmParseOptions(u"--help", &options, reason, sizeof(reason)));
    EXPECT_TRUE(options.help);
}

}  // namespace
