/*
 * Runs the install plan against a temporary data folder and checks what appears on disk and in the
 * registry, and what is left after uninstalling or after a failed step. The fixture points the
 * registry at hive files in the same temporary folder before a test touches a key, so installing
 * and reading back share that state. Walk takes a listing of the data folder for comparing before
 * and after, and ReadPath fetches the recorded program path.
 */
#include "Base/Os/Posix/Desktop/InInstallPlan.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <set>
#include <string>

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Os/Reg.h"
#include "Base/Rtl/StrTestUtil.h"

namespace {

// Every path under root, folders included.
void Walk(const std::string& root, std::set<std::string>* out) {
    DIR* dir = opendir(root.c_str());
    // opendir also fails on a plain file, which is what ends the recursion.
    if (!dir)
        return;
    while (dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        // Following these two entries would make the recursion endless.
        if (name == "." || name == "..")
            continue;
        out->insert(root + "/" + name);
        Walk(root + "/" + name, out);
    }
    closedir(dir);
}

// Gives "" when the key or the value is missing, because the buffer starts out zeroed.
std::string ReadPath() {
    char16_t path[300] = {};
    if (OsRegKey key = OsRegOpenKey(OS_REG_USER, u"Software\\Ostravel\\Hollowmere", OS_REG_ACCESS_READ)) {
        OsRegReadString(key, u"Path", 300, path);
        OsRegCloseKey(key);
    }
    return TestNarrow(path);
}

class InInstallPlanTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.Made());
        // Has to come before the first registry call of a test, or the install would write to
        // other hive files.
        OsRegSetHiveFiles(TestWide(m_folder.Path("machine.ini")).c_str(),
                          TestWide(m_folder.Path("user.ini")).c_str());
        m_place.dataHome = m_folder.Path("share");
        m_place.gameName = "Hollowmere";
        m_place.programName = "Hm";
        // A desktop with its menu folder and someone else's entry.
        ASSERT_EQ(mkdir(m_place.dataHome.c_str(), 0755), 0);
        ASSERT_EQ(mkdir((m_place.dataHome + "/applications").c_str(), 0755), 0);
        ASSERT_TRUE(TestWriteFile(m_place.dataHome + "/applications/other.desktop", "[Desktop Entry]\n"));
    }
    void TearDown() override { OsRegSetHiveFiles(nullptr, nullptr); }

    TestTempFolder m_folder{"hm-install"};
    InInstallPlace m_place;
};

TEST_F(InInstallPlanTest, InstallThenUninstallLeavesNothingBehind) {
    std::set<std::string> before;
    // This listing already holds the applications folder and the other entry, so the comparison at
    // the end also shows that uninstalling left both in place.
    Walk(m_place.dataHome, &before);
    const std::string image = "#!/bin/sh\nexit 0\n";
    ASSERT_TRUE(InInstallRunPlan(m_place, image.data(), image.size(), "/tmp/Downloads/Hm"));

    const std::string exe = InInstallExecutablePath(m_place);
    EXPECT_EQ(TestReadFile(exe), image);
    struct stat info;
    ASSERT_EQ(stat(exe.c_str(), &info), 0);
    // The mask drops the file type bits, leaving the permissions.
    EXPECT_EQ(info.st_mode & 0777, 0755u);
    EXPECT_EQ(ReadPath(), exe);
    const std::string entry = TestReadFile(InInstallDesktopEntryPath(m_place));
    EXPECT_NE(entry.find("Exec=\"" + exe + "\" %u\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("MimeType=x-scheme-handler/hollowmere;\n"), std::string::npos);

    InInstallUninstallPlan(m_place);
    std::set<std::string> after;
    Walk(m_place.dataHome, &after);
    EXPECT_EQ(after, before);
    EXPECT_EQ(ReadPath(), "");
}

// The program's key holds settings that installing never wrote (the
// deployment's, the game's own): uninstalling takes away its own values only.
TEST_F(InInstallPlanTest, UninstallKeepsSettingsItDidNotWrite) {
    // The key exists before the install, so the plan meets a key that already holds values.
    OsRegKey key = OsRegCreateKey(OS_REG_USER, u"Software\\Ostravel\\Hollowmere", OS_REG_ACCESS_ALL);
    ASSERT_TRUE(key);
    OsRegSetString(key, u"DnsBase", u"realm.example");
    OsRegSetDword(key, u"Territory", 3);
    OsRegCloseKey(key);
    ASSERT_TRUE(InInstallRunPlan(m_place, "x", 1, "/src/Hm"));
    InInstallUninstallPlan(m_place);
    EXPECT_EQ(ReadPath(), "");
    key = OsRegOpenKey(OS_REG_USER, u"Software\\Ostravel\\Hollowmere", OS_REG_ACCESS_READ);
    ASSERT_TRUE(key);
    char16_t text[64] = {};
    OsRegReadString(key, u"DnsBase", 64, text);
    EXPECT_EQ(TestNarrow(text), "realm.example");
    // The buffer still holds "realm.example" from the read above, so "" also shows that reading a
    // missing value empties it.
    OsRegReadString(key, u"Src", 64, text);
    EXPECT_EQ(TestNarrow(text), "");
    uint32_t territory = 0;
    EXPECT_EQ(OsRegReadDword(key, u"Territory", &territory), 1u);
    EXPECT_EQ(territory, 3u);
    OsRegCloseKey(key);
}

TEST_F(InInstallPlanTest, UninstallKeepsWhatThePlayerPutInTheFolder) {
    ASSERT_TRUE(InInstallRunPlan(m_place, "x", 1, "/src/Hm"));
    // This file keeps the install folder from being empty, so the rmdir of the folder step fails
    // and the folder stays.
    const std::string own = m_place.dataHome + "/Hollowmere/screenshot.png";
    ASSERT_TRUE(TestWriteFile(own, "png"));
    InInstallUninstallPlan(m_place);
    EXPECT_EQ(TestReadFile(own), "png");
    // The installed program held "x", so an empty result means that the file is gone.
    EXPECT_EQ(TestReadFile(InInstallExecutablePath(m_place)), "");
}

TEST_F(InInstallPlanTest, FailedInstallUndoesItsSteps) {
    // The menu folder is a file: its step fails after the program was written.
    const std::string apps = m_place.dataHome + "/applications";
    // The entry goes first, as rmdir takes only an empty folder.
    ASSERT_EQ(unlink((apps + "/other.desktop").c_str()), 0);
    ASSERT_EQ(rmdir(apps.c_str()), 0);
    ASSERT_TRUE(TestWriteFile(apps, "not a folder"));
    // The folder step accepts the existing file as EEXIST, so the failure comes at step 5, when
    // the desktop entry is written below it. The program, both registry values and the install
    // folder are then undone.
    EXPECT_FALSE(InInstallRunPlan(m_place, "x", 1, "/src/Hm"));
    struct stat info;
    EXPECT_NE(stat(InInstallExecutablePath(m_place).c_str(), &info), 0);
    EXPECT_NE(stat((m_place.dataHome + "/Hollowmere").c_str(), &info), 0);
    EXPECT_EQ(ReadPath(), "");
}

}  // namespace
