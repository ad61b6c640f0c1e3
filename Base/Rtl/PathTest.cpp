/*
 * Checks the path routines against literal results, then the promises callers lean on: output that
 * overlaps an input, a reported cut and a refused extension buffer. The composition cases sit in
 * one table, where a number picks the routine to call. Output buffers hold UTF-16 units, and their
 * capacity counts the terminator.
 */
#include "Base/Rtl/Path.h"

#include <gtest/gtest.h>

#include <string>

TEST(Path, Composition) {
    struct Case {
        int op;  // 0 combine, 1 dir, 2 file name, 3 remove ext, 4 set ext, 5 default ext
        const char16_t* a;
        const char16_t* b;
        const char16_t* expected;
    };
    // Routines that take a single path leave b null. The rows with "/a.d/" show that a dot in a
    // folder name does not start an extension, and the "C:" row that backslashes come out as "/".
    const Case kCases[] = {
        {0, u"/data", u"file.txt", u"/data/file.txt"},
        {0, u"/data/", u"/file.txt", u"/data/file.txt"},
        {0, u"C:\\games\\hm", u"sub\\x.dat", u"C:/games/hm/sub/x.dat"},
        {0, u"", u"file", u"file"},
        {1, u"/a/b/c.txt", nullptr, u"/a/b/"},
        {1, u"c.txt", nullptr, u""},
        {2, u"/a/b/c.txt", nullptr, u"c.txt"},
        {3, u"/a.d/b/c.txt", nullptr, u"/a.d/b/c"},
        {3, u"/a.d/b/c", nullptr, u"/a.d/b/c"},
        {4, u"/a/c.txt", u"log", u"/a/c.log"},
        {4, u"/a/c", u".log", u"/a/c.log"},
        {5, u"/a/c.txt", u"log", u"/a/c.txt"},
        {5, u"/a/c", u"log", u"/a/c.log"},
    };
    for (const Case& c : kCases) {
        char16_t out[64];
        switch (c.op) {
            case 0:
                EXPECT_TRUE(PathCombine(out, c.a, c.b, 64));
                break;
            case 1:
                EXPECT_TRUE(PathGetDir(out, c.a, 64));
                break;
            case 2:
                EXPECT_TRUE(PathGetFileName(out, c.a, 64));
                break;
            case 3:
                EXPECT_TRUE(PathRemoveExt(out, c.a, 64));
                break;
            case 4:
                EXPECT_TRUE(PathSetExt(out, c.a, c.b, 64));
                break;
            case 5:
                EXPECT_TRUE(PathSetDefaultExt(out, c.a, c.b, 64));
                break;
        }
        // The operation number is printed on failure to tell which routine was at fault.
        EXPECT_EQ(std::u16string(out), c.expected) << c.op;
    }
}

TEST(Path, OutputMayBeAnInput) {
    char16_t dir[64] = u"/base/dir";
    char16_t separate[64];
    // The result built in a separate buffer is the reference for the overlapping call.
    PathCombine(separate, dir, u"name", 64);
    EXPECT_TRUE(PathCombine(dir, dir, u"name", 64));
    EXPECT_EQ(std::u16string(dir), std::u16string(separate));
    char16_t file[64] = u"x.txt";
    // Here the output is the second input, and the next call reuses it as the source.
    EXPECT_TRUE(PathCombine(file, u"/d", file, 64));
    EXPECT_EQ(std::u16string(file), u"/d/x.txt");
    EXPECT_TRUE(PathSetExt(file, file, u"bin", 64));
    EXPECT_EQ(std::u16string(file), u"/d/x.bin");
}

TEST(Path, CutResultIsReported) {
    char16_t out[8];
    EXPECT_FALSE(PathCombine(out, u"/long/folder", u"file", 8));
    // Seven characters and the terminator fill the 8 units, so the cut text is still a terminated
    // string.
    EXPECT_EQ(std::u16string(out), u"/long/f");
}

TEST(Path, ProgramDir) {
    char16_t dir[4096];
    EXPECT_TRUE(PathGetProgramDir(dir, 4096));
    std::u16string text(dir);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), u'/');
    // Finding the test program's name here would mean that the file name was not removed.
    EXPECT_EQ(text.find(u"hm_base_tests"), std::u16string::npos);
}

TEST(PathDeathTest, ExtensionBufferIsNotTheOutput) {
    char16_t buffer[16] = u"txt";
    // The assertion fires before anything is written, since ext would be read while the same
    // buffer is filled.
    EXPECT_DEATH(PathSetExt(buffer, u"/a/b", buffer, 16), "dst != ext");
}
