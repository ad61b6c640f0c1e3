/*
 * Checks the registry calls against two hive files, one for the machine and one for the user, kept
 * in a temporary folder. A fixture points the calls at those files, and its Restart drops what is
 * held in memory, so a read after it has to come from disk. The tests write through the calls or
 * put a hand-made file in place, restart, and read back. A hand-made file must be there before
 * Restart, or values already loaded could hide it.
 */
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Os/Reg.h"
#include "Base/Rtl/StrTestUtil.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

class RegTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_temp.Made());
        m_machine = TestWide(m_dir + "/etc/Registry.ini");
        m_user = TestWide(m_dir + "/config/Hollowmere/Registry.ini");
        OsRegSetHiveFiles(m_machine.c_str(), m_user.c_str());
    }
    // Drops what the test loaded while the folder is still there; m_temp is destroyed only after
    // TearDown.
    void TearDown() override { OsRegSetHiveFiles(m_machine.c_str(), m_user.c_str()); }
    // Forgets everything loaded, as a new process would.
    void Restart() { OsRegSetHiveFiles(m_machine.c_str(), m_user.c_str()); }

    // Reads through a buffer of 256 characters, so chars must not exceed that. The first character
    // is set to x beforehand, so a call that leaves the buffer alone does not pass for one that
    // returned an empty string.
    static std::u16string ReadString(OsRegKey key, const char16_t* name, unsigned chars = 256) {
        char16_t buffer[256];
        buffer[0] = u'x';
        OsRegReadString(key, name, chars, buffer);
        return buffer;
    }

    // Must stay ahead of m_dir, which is initialised from its path; members are built in the order
    // they are declared.
    TestTempFolder m_temp{"hm-reg"};
    const std::string m_dir = m_temp.Path();
    std::u16string m_machine;
    std::u16string m_user;
};

}  // namespace

TEST_F(RegTest, ValuesKeepTheirTypes) {
    OsRegKey key = OsRegCreateKey(OS_REG_USER, u"Software\\Ostravel\\Hollowmere", OS_REG_ACCESS_ALL);
    ASSERT_TRUE(key);
    OsRegSetString(key, u"Path", u"/opt/hollowmere/Hm");
    OsRegSetDword(key, u"Territory", 4000000000u);

    uint32_t value = 7;
    EXPECT_EQ(OsRegReadDword(key, u"Territory", &value), 1u);
    EXPECT_EQ(value, 4000000000u);
    EXPECT_EQ(ReadString(key, u"Path"), u"/opt/hollowmere/Hm");
    // Each reader refuses the other type.
    EXPECT_EQ(ReadString(key, u"Territory"), u"");
    // Set to something other than zero first, so the 0 below proves that a refused read clears the
    // output.
    value = 7;
    EXPECT_EQ(OsRegReadDword(key, u"Path", &value), 0u);
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(OsRegReadDword(key, u"Missing", &value), 0u);
    EXPECT_EQ(ReadString(key, u"Missing"), u"");
    // A long string is cut and terminated.
    EXPECT_EQ(ReadString(key, u"Path", 5), u"/opt");
    OsRegCloseKey(key);
}

TEST_F(RegTest, AnyTextSurvivesTheFile) {
    const char16_t* const kTexts[] = {
        u"",
        u"  blanks at both ends  ",
        u"a,b;c \"q\" = [x] %41 @ ;x",
        u"line\r\nbreak\ttab",
        u"caf\u00E9 \u6F22\u5B57 \U0001F600",
        u"@",
    };
    OsRegKey key = OsRegCreateKey(OS_REG_USER, u"Software\\Odd [key];=,", OS_REG_ACCESS_ALL);
    ASSERT_TRUE(key);
    for (const char16_t* text : kTexts) {
        // Each text serves as the value's name and as its content, so both sides of a line in the
        // file have to preserve it.
        OsRegSetString(key, text, text);
        OsRegSetString(key, u"", text);
    }
    OsRegCloseKey(key);
    Restart();
    // Opened in different letter case from the one it was created with: the lookup of keys must
    // ignore case, also after a reload.
    key = OsRegOpenKey(OS_REG_USER, u"software\\odd [KEY];=,", OS_REG_ACCESS_READ);
    ASSERT_TRUE(key);
    // The empty name holds the last text written to it.
    for (const char16_t* text : kTexts)
        EXPECT_EQ(ReadString(key, text), text[0] ? text : kTexts[std::size(kTexts) - 1]);
    OsRegCloseKey(key);
}

TEST_F(RegTest, ValuesSurviveARestartOfTheProcess) {
    // A real second process does the writing; this one's memory does not hold the values, so they
    // can reach it only through the file.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child reports through its exit code, as a failed assertion in it would not reach the
    // parent. _exit skips destructors and exit handlers, so the fixture is not torn down twice,
    // and the values must reach the file without an orderly shutdown.
    if (child == 0) {
        OsRegKey key = OsRegCreateKey(OS_REG_USER, u"Software\\Ostravel\\Hollowmere", OS_REG_ACCESS_ALL);
        OsRegSetDword(key, u"Territory", 3);
        OsRegSetString(key, u"Chapter 1", u"1");
        OsRegCloseKey(key);
        _exit(key ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    Restart();
    OsRegKey key = OsRegOpenKey(OS_REG_USER, u"Software\\Ostravel\\Hollowmere", OS_REG_ACCESS_READ);
    ASSERT_TRUE(key);
    uint32_t territory = 0;
    EXPECT_EQ(OsRegReadDword(key, u"Territory", &territory), 1u);
    EXPECT_EQ(territory, 3u);
    EXPECT_EQ(ReadString(key, u"Chapter 1"), u"1");
    OsRegCloseKey(key);
}

TEST_F(RegTest, KeysOpenCreateAndDelete) {
    EXPECT_EQ(OsRegOpenKey(OS_REG_USER, u"Software\\Nothing", OS_REG_ACCESS_READ), nullptr);
    OsRegKey parent = OsRegCreateKey(OS_REG_USER, u"Software\\A", OS_REG_ACCESS_ALL);
    // Creates B on the way to C; the open of B below relies on that.
    OsRegKey child = OsRegCreateKey(parent, u"B\\C", OS_REG_ACCESS_ALL);
    ASSERT_TRUE(parent && child);
    OsRegSetString(child, u"v", u"x");
    // A key with sub-keys stays.
    EXPECT_EQ(OsRegDeleteKey(OS_REG_USER, u"Software\\A"), 0u);
    OsRegKey middle = OsRegOpenKey(parent, u"B", OS_REG_ACCESS_READ);
    EXPECT_TRUE(middle);
    OsRegCloseKey(middle);
    EXPECT_EQ(OsRegDeleteKey(parent, u"B\\C"), 1u);
    EXPECT_EQ(OsRegOpenKey(parent, u"B\\C", OS_REG_ACCESS_READ), nullptr);
    OsRegDeleteValue(parent, u"none");
    OsRegSetString(parent, u"gone", u"x");
    OsRegDeleteValue(parent, u"gone");
    EXPECT_EQ(ReadString(parent, u"gone"), u"");
    OsRegCloseKey(child);
    OsRegCloseKey(parent);
}

TEST_F(RegTest, NullKeysDoNothing) {
    EXPECT_EQ(OsRegOpenKey(nullptr, u"x", OS_REG_ACCESS_READ), nullptr);
    EXPECT_EQ(OsRegCreateKey(nullptr, u"x", OS_REG_ACCESS_ALL), nullptr);
    EXPECT_EQ(OsRegDeleteKey(nullptr, u"x"), 0u);
    OsRegSetString(nullptr, u"v", u"x");
    OsRegSetDword(nullptr, u"v", 1);
    OsRegDeleteValue(nullptr, u"v");
    OsRegCloseKey(nullptr);
    EXPECT_EQ(ReadString(nullptr, u"v"), u"");
    uint32_t value = 5;
    EXPECT_EQ(OsRegReadDword(nullptr, u"v", &value), 0u);
    EXPECT_EQ(value, 0u);
}

TEST_F(RegTest, ProgramStringsPreferTheMachineHive) {
    // Left uninitialised, so the first check also shows that a value found in neither hive still
    // yields a terminated string.
    char16_t dest[64];
    OsRegReadProgramString(u"Hollowmere", u"Path", dest, 64);
    EXPECT_EQ(std::u16string(dest), u"");

    OsRegKey user = OsRegCreateKey(OS_REG_USER, u"Software\\Hollowmere", OS_REG_ACCESS_ALL);
    OsRegSetString(user, u"Path", u"user");
    OsRegCloseKey(user);
    OsRegReadProgramString(u"Hollowmere", u"Path", dest, 64);
    EXPECT_EQ(std::u16string(dest), u"user");

    ASSERT_EQ(system(("mkdir -p '" + m_dir + "/etc'").c_str()), 0);
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before Restart. The user hive still says "user", hence the result /opt/hm shows which hive
    // is asked first.
    std::ofstream(m_dir + "/etc/Registry.ini") << "[Software\\Hollowmere]\nPath=sz:/opt/hm\n";
    Restart();
    OsRegReadProgramString(u"Hollowmere", u"Path", dest, 64);
    EXPECT_EQ(std::u16string(dest), u"/opt/hm");
}

TEST_F(RegTest, MalformedHiveFilesReadAsEmpty) {
    ASSERT_EQ(system(("mkdir -p '" + m_dir + "/config/Hollowmere'").c_str()), 0);
    std::ofstream(m_dir + "/config/Hollowmere/Registry.ini", std::ios::binary) << std::string(
        "[K]\nd1=dword:\nd2=dword:-1\nd3=dword:99999999999\nd4=dword:12x\ns=sz:%0000x\nt=sz:%zz41\n"
        "raw=plain\n\xFF\xFE\0",
        96);
    Restart();
    OsRegKey key = OsRegOpenKey(OS_REG_USER, u"K", OS_REG_ACCESS_READ);
    ASSERT_TRUE(key);
    uint32_t value = 1;
    // No digits, a sign, 99999999999 above the 32-bit limit of 4294967295, a trailing letter, and
    // a line without a type: each makes the read fail rather than give a partial number such as
    // 12.
    for (const char16_t* name : {u"d1", u"d2", u"d3", u"d4", u"raw"})
        EXPECT_EQ(OsRegReadDword(key, name, &value), 0u);
    EXPECT_EQ(ReadString(key, u"s"), u"");
    EXPECT_EQ(ReadString(key, u"t"), u"%zz41");
    EXPECT_EQ(ReadString(key, u"raw"), u"");
    OsRegCloseKey(key);
}

// A hive file that exists but cannot be read is never replaced by a file
// holding only the values written since: the write is refused and the file
// stays as it was.
TEST_F(RegTest, AnUnreadableHiveFileIsNeverOverwritten) {
    const std::string folder = m_dir + "/config/Hollowmere";
    const std::string file = folder + "/Registry.ini";
    ASSERT_EQ(system(("mkdir -p '" + folder + "'").c_str()), 0);
    struct Case {
        const char* name;
        void (*make)(const std::string& path);
    };
    const Case kCases[] = {
        {"over the size limit",
         [](const std::string& path) {
             std::ofstream(path) << "[Software\\Hollowmere]\nKept=sz:yes\n";
             ASSERT_EQ(truncate(path.c_str(), off_t(65u << 20)), 0);  // sparse: costs no disk
         }},
        {"a FIFO", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
    };
    for (const Case& c : kCases) {
        unlink(file.c_str());
        c.make(file);
        struct stat before;
        // stat looks at the path without opening it; opening a FIFO for reading would block until
        // a writer came.
        ASSERT_EQ(stat(file.c_str(), &before), 0) << c.name;
        Restart();
        OsRegKey key = OsRegCreateKey(OS_REG_USER, u"Software\\Hollowmere", OS_REG_ACCESS_ALL);
        ASSERT_TRUE(key) << c.name;
        OsRegSetString(key, u"New", u"value");
        // Kept in memory for this run, never written over the file.
        EXPECT_EQ(ReadString(key, u"New"), u"value") << c.name;
        OsRegCloseKey(key);
        struct stat after;
        ASSERT_EQ(stat(file.c_str(), &after), 0) << c.name;
        // A save that renamed a new file into place would change the inode; one that truncated and
        // rewrote the file would change the size.
        EXPECT_EQ(after.st_ino, before.st_ino) << c.name;
        EXPECT_EQ(after.st_size, before.st_size) << c.name;
        EXPECT_EQ(after.st_mode, before.st_mode) << c.name;
    }
    unlink(file.c_str());
}

// A stray NUL byte in a hive file loses nothing after it when the file is
// saved again.
TEST_F(RegTest, TextAfterANulByteSurvivesASave) {
    ASSERT_EQ(system(("mkdir -p '" + m_dir + "/config/Hollowmere'").c_str()), 0);
    // The counted length carries the NUL byte into the file; without it the text would end after
    // A's line.
    std::ofstream(m_dir + "/config/Hollowmere/Registry.ini", std::ios::binary)
        << std::string("[K]\nA=sz:one\n\0\n[L]\nB=sz:two\n", 27);
    Restart();
    OsRegKey key = OsRegCreateKey(OS_REG_USER, u"K", OS_REG_ACCESS_ALL);
    ASSERT_TRUE(key);
    // This write saves the whole hive, so section L, which lies behind the NUL, must have been
    // loaded to survive.
    OsRegSetString(key, u"C", u"three");
    OsRegCloseKey(key);
    Restart();
    key = OsRegOpenKey(OS_REG_USER, u"L", OS_REG_ACCESS_READ);
    ASSERT_TRUE(key);
    EXPECT_EQ(ReadString(key, u"B"), u"two");
    OsRegCloseKey(key);
    key = OsRegOpenKey(OS_REG_USER, u"K", OS_REG_ACCESS_READ);
    ASSERT_TRUE(key);
    EXPECT_EQ(ReadString(key, u"A"), u"one");
    EXPECT_EQ(ReadString(key, u"C"), u"three");
    OsRegCloseKey(key);
}

TEST_F(RegTest, TheProgramsNameReadsItsOwnKey) {
    EXPECT_EQ(std::u16string(OS_REG_PROGRAM_KEY), u"Software\\Ostravel\\Hollowmere");
    EXPECT_EQ(std::u16string(OS_REG_PROGRAM_NAME), u"Ostravel\\Hollowmere");
    OsRegKey key = OsRegCreateKey(OS_REG_USER, OS_REG_PROGRAM_KEY, OS_REG_ACCESS_ALL);
    ASSERT_TRUE(key);
    OsRegSetString(key, u"CD", u"/media/cdrom");
    OsRegCloseKey(key);
    char16_t dest[64];
    // The program's name is the key's path without its leading Software part, which the call adds
    // itself; the value written under the full key is found through the short name.
    OsRegReadProgramString(OS_REG_PROGRAM_NAME, u"CD", dest, 64);
    EXPECT_EQ(std::u16string(dest), u"/media/cdrom");
}
