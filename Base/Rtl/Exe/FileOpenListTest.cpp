// The crash reports' list of open archive streams: what it writes, and a
// report made while two streams are open, read back from the error log.
#include "Base/Rtl/Exe/FileOpenList.h"

#include "Base/Os/Err.h"
#include "Base/Os/OsMain.h"
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/StrTestUtil.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <string>

namespace {

std::string Listed() {
    static char text[65536];  // room for every slot and the count of the rest
    const size_t bytes = FileOpenListWrite(text, sizeof(text));
    EXPECT_EQ(bytes, strlen(text));
    return text;
}

TEST(FileOpenList, ListsEachOpenHandleOnceUntilItCloses) {
    const std::string before = Listed();
    const int a = FileOpenListAdd(0x1234, 0);
    const int b = FileOpenListAdd(0xABCDEF01, 3);
    const std::string both = Listed();
    EXPECT_NE(both.find("File 0x1234:0x0"), std::string::npos) << both;
    EXPECT_NE(both.find("File 0xabcdef01:0x3"), std::string::npos) << both;
    FileOpenListRemove(a);
    const std::string one = Listed();
    EXPECT_EQ(one.find("File 0x1234:"), std::string::npos) << one;
    EXPECT_NE(one.find("File 0xabcdef01:0x3"), std::string::npos) << one;
    FileOpenListRemove(b);
    EXPECT_EQ(Listed(), before);
}

TEST(FileOpenList, AFullListCountsTheRestAndAShortBufferIsCutCleanly) {
    int slots[FILE_OPEN_LIST_SLOTS + 2];
    for (int& slot : slots)
        slot = FileOpenListAdd(0x77, 1);
    // Other tests of the program may hold handles too: at least these two.
    const std::string full = Listed();
    const size_t more = full.find("\r\nand ");
    ASSERT_NE(more, std::string::npos);
    EXPECT_GE(std::stoul(full.substr(more + 6)), 2ul);
    char small[10];
    EXPECT_EQ(FileOpenListWrite(small, sizeof(small)), 9u);
    EXPECT_STREQ(small, "File 0x77");
    for (int slot : slots)
        FileOpenListRemove(slot);
    EXPECT_EQ(Listed().find("more"), std::string::npos);
}

// A report made while two streams are open names both in its "Open files"
// section; a stream closed before it does not show.
TEST(FileOpenListDeathTest, AReportMadeWhileTwoFilesAreOpenNamesThem) {
    TestTempFolder folder("hm-open-files");
    ASSERT_TRUE(folder.Made());
    OsSetErrorFolder(TestWide(folder.Path()).c_str());
    ASSERT_EQ(std::string(ErrGetLogPath()), folder.Path("Ostravel.log"));
    TestDefaultArchive archive("hm-open-files-archive");
    ASSERT_TRUE(archive.Made());
    for (uint32_t id : {0x2A01u, 0x2A02u, 0x2A03u}) {
        HFile file = FileOpenStream(nullptr, id, 1, FILE_OPEN_WRITE, nullptr);
        ASSERT_TRUE(file);
        ASSERT_TRUE(FileWrite(file, "text", 4));
        HandleClose(HandleRecOf(file));
    }
    // Opened here, not in the dying child: a child forked while the file
    // layer's threads hold their locks could not open anything.
    HFile first = FileOpenStream(nullptr, 0x2A01, 1, FILE_OPEN_READ, nullptr);
    HFile closed = FileOpenStream(nullptr, 0x2A02, 1, FILE_OPEN_READ, nullptr);
    HFile second = FileOpenStream(nullptr, 0x2A03, 1, FILE_OPEN_READ, nullptr);
    ASSERT_TRUE(first && closed && second);
    HandleClose(HandleRecOf(closed));
    unlink(ErrGetLogPath());
    EXPECT_EXIT(ErrAssertFail("content", "Reader.cpp", 12), testing::ExitedWithCode(1), "");
    HandleClose(HandleRecOf(first));
    HandleClose(HandleRecOf(second));
    const std::string report = TestReadFile(ErrGetLogPath());
    const size_t section = report.find("*--> Open files <--*\r\n");
    ASSERT_NE(section, std::string::npos) << report;
    const size_t end = report.find("*-->", section + 5);
    const std::string listed = report.substr(section, end == std::string::npos ? std::string::npos : end - section);
    EXPECT_NE(listed.find("File 0x2a01:0x1\r\n"), std::string::npos) << listed;
    EXPECT_NE(listed.find("File 0x2a03:0x1\r\n"), std::string::npos) << listed;
    EXPECT_EQ(listed.find("0x2a02"), std::string::npos) << listed;
}

}  // namespace
