/*
 * Checks the formatter in two ways: a macro runs EdPrintf and snprintf on the same arguments and
 * compares text and length, and fixed strings cover UTF-16 text and truncation, where snprintf
 * gives no match.
 */
#include "Base/Os/Posix/Exe/ErrDump/EdFormat.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// The report's formatter agrees with the C library on every conversion the
// report uses.
TEST(EdFormat, MatchesSnprintf) {
    char ours[128], theirs[128];
#define CHECK_FORMAT(...)                                      \
    do {                                                       \
        size_t n = EdPrintf(ours, sizeof(ours), __VA_ARGS__);  \
        int m = snprintf(theirs, sizeof(theirs), __VA_ARGS__); \
        EXPECT_STREQ(ours, theirs);                            \
        EXPECT_EQ(n, size_t(m));                               \
    } while (0)
    CHECK_FORMAT("%s: %s\r\n%s(%d)\r\n", "Assertion", "x < 3", "File.cpp", 77);
    CHECK_FORMAT("%08x %08x", 0xC0000005u, 0x1Fu);
    CHECK_FORMAT("%016lx|%04lx", 0x7fffdeadbeefUL, 0x33UL);
    CHECK_FORMAT("%#x %#x %#lx", 0u, 255u, 0x10UL);
    // Sign and width together: 0 becomes " +0" and 48 becomes "+48".
    CHECK_FORMAT("%s%+3d|%+3d|%+3d|%+3d", "rax", -32, -16, 0, 48);
    // The precision argument 12 cuts the text to "GenuineIntel".
    CHECK_FORMAT("[%.*s:%d:%d:%d]", 12, "GenuineIntelXYZ", 6, 14, 3);
    CHECK_FORMAT("%d/%d/%d %02d:%02d:%02d", 12, 3, 2026, 9, 5, 0);
    CHECK_FORMAT("%u %i %d %d", 4000000000u, -7, 0, -2147483647 - 1);
    CHECK_FORMAT("%5s|%-5s|%c|%%|%02x", "ab", "cd", 'z', 0xABu);
#undef CHECK_FORMAT
}

TEST(EdFormat, WritesUtf16AsUtf8AndCutsAtTheCapacity) {
    char text[32];
    // 15 bytes: 3 for "Caf", 2 for the accented letter, 4 for the surrogate pair, 6 for "Thread".
    EXPECT_EQ(EdPrintf(text, sizeof(text), "%SThread", u"Caf\u00e9\U0001F600"), 15u);
    EXPECT_STREQ(text, "Caf\xc3\xa9\xf0\x9f\x98\x80Thread");
    char small[6];
    EXPECT_EQ(EdPrintf(small, sizeof(small), "%s", "abcdefgh"), 5u);
    EXPECT_STREQ(small, "abcde");
}

}  // namespace
