#include "Game/Main/MainTestUtil.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A loopback port nothing listens on: the network client's connection is
// refused at once and the run does not depend on the outside network.
const char kAuthServer[] = "-authsrv=127.0.0.1:9";

bool Exists(const std::string& path) {
    struct stat info;
    return !stat(path.c_str(), &info);
}

class MainTest : public testing::Test {
protected:
    TestTempFolder m_home{"hm-client"};
    std::string DataFolder() { return m_home.Path("Documents/Hollowmere"); }
};

TEST_F(MainTest, StartsAndStopsInOrder) {
    ClientProcess client(HM_CLIENT_PROGRAM, m_home.Path(), {kAuthServer});
    ASSERT_TRUE(client.WaitFor("Shell: game started")) << client.Log();
    EXPECT_EQ(client.Stop(), 0) << client.Log();
    const std::vector<std::string> expected = {
        "program folder",    "log",
        "user data folder",  "install check",
        "archives",          "preferences",
        "live context",      "game start",
        "network client",    "ui",
        "sound",             "ui root",
        "game started",
        "game shut-down",    "preferences saved",
        "network client stopped", "sound stopped",
        "main shut-down",    "archives closed",
        "log closed",
    };
    EXPECT_EQ(client.Steps(), expected) << client.Log();
    EXPECT_TRUE(Exists(DataFolder() + "/Hm.dat"));
    EXPECT_EQ(client.Log().find("Deadlock"), std::string::npos) << client.Log();
    // The game start writes the territory the registry lacked.
    std::u16string territory = u"Territory";
    std::string utf16(reinterpret_cast<const char*>(territory.data()), territory.size() * 2);
    EXPECT_NE(TestReadFile(m_home.Path("config/Hollowmere/Registry.ini")).find(utf16), std::string::npos);
}

TEST_F(MainTest, ExitOptionEndsBeforeTheArchives) {
    ClientProcess client(HM_CLIENT_PROGRAM, m_home.Path(), {"-exit"});
    EXPECT_EQ(client.Wait(), 0) << client.Log();
    const std::vector<std::string> expected = {"program folder", "log", "exit option", "main shut-down",
                                               "log closed"};
    EXPECT_EQ(client.Steps(), expected) << client.Log();
    EXPECT_FALSE(Exists(DataFolder() + "/Hm.dat"));
}

// An unreadable response file would leave its options and all after it
// unread: the run ends at once as a usage error, naming the file.
TEST_F(MainTest, AnUnreadableResponseFileEndsTheRunWithExitCode2) {
    const std::string missing = m_home.Path("missing.rsp");
    ClientProcess client(HM_CLIENT_PROGRAM, m_home.Path(), {"@" + missing, "-windowed"});
    EXPECT_EQ(client.Wait(), 2) << client.Log();
    EXPECT_NE(client.Log().find("Hm: cannot read the response file " + missing), std::string::npos)
        << client.Log();
    EXPECT_FALSE(Exists(DataFolder() + "/Hm.dat"));
}

TEST_F(MainTest, SecondCopyHandsOverToTheFirst) {
    ClientProcess first(HM_CLIENT_PROGRAM, m_home.Path(), {kAuthServer});
    ASSERT_TRUE(first.WaitFor("Shell: game started")) << first.Log();
    ClientProcess second(HM_CLIENT_PROGRAM, m_home.Path(), {"-password=notlogged"});
    EXPECT_EQ(second.Wait(), 0) << second.Log();
    EXPECT_NE(second.Log().find("Another copy is running"), std::string::npos) << second.Log();
    EXPECT_EQ(second.Log().find("Shell: archives\n"), std::string::npos) << second.Log();
    EXPECT_EQ(second.Log().find("notlogged"), std::string::npos) << second.Log();
    EXPECT_TRUE(first.WaitFor("this one comes to the front")) << first.Log();
    EXPECT_EQ(first.Stop(), 0) << first.Log();
}

// "install" puts this program into the user's data folder with its desktop
// entry and registry value; the installed copy's "uninstall" takes away
// exactly that.
TEST_F(MainTest, InstallThenUninstallLeavesNothingBehind) {
    ClientProcess installer(HM_CLIENT_PROGRAM, m_home.Path(), {"-install"});
    EXPECT_EQ(installer.Wait(), 0) << installer.Log();
    EXPECT_NE(installer.Log().find("Shell: installed"), std::string::npos) << installer.Log();
    const std::string installed = m_home.Path("data/Hollowmere/Hm");
    struct stat info;
    ASSERT_EQ(stat(installed.c_str(), &info), 0) << installer.Log();
    EXPECT_EQ(info.st_mode & 0777, 0755u);
    EXPECT_EQ(TestReadFile(installed), TestReadFile(HM_CLIENT_PROGRAM));
    EXPECT_TRUE(Exists(m_home.Path("data/applications/ostravel-hollowmere.desktop")));
    std::u16string path = u"Path";
    std::string utf16(reinterpret_cast<const char*>(path.data()), path.size() * 2);
    EXPECT_NE(TestReadFile(m_home.Path("config/Hollowmere/Registry.ini")).find(utf16), std::string::npos);
    // Installing touches nothing of a normal run.
    EXPECT_FALSE(Exists(DataFolder()));

    ClientProcess uninstaller(installed, m_home.Path(), {"-uninstall"});
    EXPECT_EQ(uninstaller.Wait(), 0) << uninstaller.Log();
    EXPECT_FALSE(Exists(m_home.Path("data/Hollowmere")));
    EXPECT_FALSE(Exists(m_home.Path("data/applications/ostravel-hollowmere.desktop")));
    EXPECT_EQ(TestReadFile(m_home.Path("config/Hollowmere/Registry.ini")).find(utf16), std::string::npos);
}

// The desktop hands a link over as one argument; whatever quotes it holds,
// its text never becomes options of the run.
TEST_F(MainTest, ALinkArgumentIsOnlyALink) {
    ClientProcess installer(HM_CLIENT_PROGRAM, m_home.Path(), {"-install"});
    ASSERT_EQ(installer.Wait(), 0) << installer.Log();
    const std::string installed = m_home.Path("data/Hollowmere/Hm");
    ASSERT_TRUE(Exists(installed)) << installer.Log();

    ClientProcess client(installed, m_home.Path(), {kAuthServer, "hollowmere:x\" -uninstall \"y"});
    ASSERT_TRUE(client.WaitFor("Shell: game started")) << client.Log();
    EXPECT_EQ(client.Stop(), 0) << client.Log();
    EXPECT_EQ(client.Log().find("Shell: uninstalled"), std::string::npos) << client.Log();
    EXPECT_TRUE(Exists(installed));
    EXPECT_TRUE(Exists(m_home.Path("data/applications/ostravel-hollowmere.desktop")));
}

// A file server that takes the connection and never answers holds the
// update step; a quit signal still ends the run at once, in order.
TEST_F(MainTest, QuitSignalEndsTheUpdateStepWithoutAnAnswer) {
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(6112);  // the file servers' port
    addr.sin_addr.s_addr = htonl(0x7F004201);
    const int one = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    // The kernel completes the connections; nobody ever reads or writes.
    ASSERT_EQ(listen(listener, 16), 0);
    ASSERT_EQ(mkdir(m_home.Path("config").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(m_home.Path("config/Hollowmere").c_str(), 0700), 0);
    ASSERT_TRUE(TestWriteFile(m_home.Path("config/Hollowmere/Registry.ini"),
                              "[Software\\Ostravel\\Hollowmere]\nDnsBase = sz:silent.test\n"
                              "Hosts = sz:File1.silent.test=127.0.66.1\n"));

    ClientProcess client(HM_CLIENT_PROGRAM, m_home.Path(), {kAuthServer});
    ASSERT_TRUE(client.WaitFor("Deployment: file1.silent.test is 127.0.66.1")) << client.Log();
    EXPECT_EQ(client.StopWithin(5), 0) << client.Log();
    EXPECT_NE(client.Log().find("Shell: log closed"), std::string::npos) << client.Log();
    EXPECT_NE(client.Log().find("Update step: quit requested"), std::string::npos) << client.Log();
    close(listener);
}

// Without a desktop and with an EGL that cannot load its vendor library,
// no graphics device can be made: the program ends as a failed run with one
// line on stderr that names the reason, and no crash report (the alert's
// link needs the language set at start-up).
TEST_F(MainTest, NoGraphicsDeviceEndsWithOneLineAndFailure) {
    ClientProcess client(HM_CLIENT_PROGRAM, m_home.Path(), {kAuthServer},
                         {"HM_LOG_STDERR", "__EGL_VENDOR_LIBRARY_FILENAMES=" + m_home.Path("none/egl.json")});
    EXPECT_EQ(client.Wait(), 1) << client.Log();
    const std::string& err = client.Log();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(err.rfind("Fatal: Ui: no graphics device (OpenGL ES 3 over EGL): EGL: ", 0), 0u) << err;
    EXPECT_EQ(err.find("Assertion"), std::string::npos) << err;
    EXPECT_EQ(err.find("report"), std::string::npos) << err;
}

// Every readable byte of the process's memory.
// Scans the readable memory of a process for any of the needles, a chunk at
// a time (the chunks overlap by the longest needle). Mappings larger than
// 1 GiB are left out: they are the sanitizers' shadow and reserve, terabytes
// of untouched pages that no allocation of the program lies in, and reading
// them would take hours. Returns the bytes scanned.
uint64_t ScanProcessMemory(pid_t pid, const std::vector<std::string>& needles, bool* found) {
    constexpr uint64_t kLargest = uint64_t(1) << 30;
    constexpr size_t kChunk = size_t(1) << 22;
    size_t overlap = 0;
    for (const std::string& needle : needles)
        overlap = std::max(overlap, needle.size());
    *found = false;
    uint64_t scanned = 0;
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    const int mem = open(("/proc/" + std::to_string(pid) + "/mem").c_str(), O_RDONLY | O_CLOEXEC);
    if (mem < 0)
        return 0;
    std::string line, chunk;
    while (std::getline(maps, line)) {
        unsigned long long from = 0, to = 0;
        char perms[5] = {};
        if (sscanf(line.c_str(), "%llx-%llx %4s", &from, &to, perms) != 3 || perms[0] != 'r' || to - from > kLargest)
            continue;
        for (unsigned long long at = from; at < to; at += kChunk) {
            const size_t want = size_t(std::min<unsigned long long>(kChunk + overlap, to - at));
            chunk.resize(want);
            const ssize_t got = pread(mem, chunk.data(), want, off_t(at));
            if (got <= 0)
                break;
            chunk.resize(size_t(got));
            scanned += uint64_t(std::min<size_t>(size_t(got), kChunk));
            for (const std::string& needle : needles)
                *found = *found || chunk.find(needle) != std::string::npos;
        }
    }
    close(mem);
    return scanned;
}

// A password given on the command line is read once: then neither ps nor
// /proc/<pid>/cmdline show it, nor its length (a fixed marker, and no
// padding after the words), and no copy is left in the process's memory.
TEST_F(MainTest, ThePasswordLeavesNoCopyOnceRead) {
    const std::string password = "Qz7-unlikely-Pw";
    ClientProcess client(HM_CLIENT_PROGRAM, m_home.Path(), {kAuthServer, "-password", password, "-windowed"});
    ASSERT_TRUE(client.WaitFor("Shell: game started")) << client.Log();
    const std::string cmdline = TestReadFile("/proc/" + std::to_string(client.Pid()) + "/cmdline");
    EXPECT_EQ(cmdline.find(password), std::string::npos);
    const std::string shown = std::string(kAuthServer) + " -password ******** -windowed";
    ASSERT_GE(cmdline.size(), shown.size() + 1);
    EXPECT_EQ(cmdline.substr(cmdline.size() - shown.size() - 1), shown + '\0') << cmdline;
    EXPECT_EQ(cmdline.find('\0'), cmdline.size() - 1);  // one line, nothing after it
    std::string utf16;
    for (char c : password)
        utf16 += std::string{c, '\0'};
    bool found = true;
    EXPECT_GT(ScanProcessMemory(client.Pid(), {password, utf16}, &found), 1000000u);
    EXPECT_FALSE(found);
    EXPECT_EQ(client.Stop(), 0) << client.Log();
}

TEST_F(MainTest, BadKeyParamsSettingIsLoggedAndIgnored) {
    ASSERT_EQ(mkdir(m_home.Path("config").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(m_home.Path("config/Hollowmere").c_str(), 0700), 0);
    std::string setting = TestReadFile(std::string(HM_CLIENT_TEST_DATA) + "/BadKeyParams.ini");
    ASSERT_FALSE(setting.empty());
    ASSERT_TRUE(TestWriteFile(m_home.Path("config/Hollowmere/Registry.ini"), setting));
    ClientProcess client(HM_CLIENT_PROGRAM, m_home.Path(), {kAuthServer});
    ASSERT_TRUE(client.WaitFor("Shell: game started")) << client.Log();
    EXPECT_NE(client.Log().find("KeyParams: 3 hexadecimal digits instead of 272; setting ignored"),
              std::string::npos)
        << client.Log();
    EXPECT_EQ(client.Stop(), 0);
}

// "diag" runs the network diagnostic instead of the game: without a
// display its progress goes to standard output, and its log, private to the
// player, lands in the user data folder with the deployment's servers in it.
TEST_F(MainTest, DiagOptionWritesTheDiagnosticLog) {
    ASSERT_EQ(mkdir(m_home.Path("config").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(m_home.Path("config/Hollowmere").c_str(), 0700), 0);
    ASSERT_TRUE(TestWriteFile(m_home.Path("config/Hollowmere/Registry.ini"),
                              "[Software\\Ostravel\\Hollowmere]\nDnsBase=sz:realm.test\n"
                              "Hosts=sz:File1.realm.test=127.0.0.2\n"));
    ClientProcess client(HM_CLIENT_PROGRAM, m_home.Path(), {"-diag", kAuthServer});
    EXPECT_EQ(client.Wait(), 0) << client.Log();
    const std::vector<std::string> expected = {"program folder",     "log",            "user data folder",
                                               "network diagnostic", "main shut-down", "log closed"};
    EXPECT_EQ(client.Steps(), expected) << client.Log();
    const std::string path = DataFolder() + "/NetworkDiag.log";
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0) << client.Log();
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const std::string log = TestReadFile(path);
    EXPECT_NE(log.find("127.0.0.2\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("127.0.0.1\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Test complete\r\n<EOF>\r\n"), std::string::npos) << log;
    EXPECT_FALSE(Exists(DataFolder() + "/Hm.dat"));
}

}  // namespace
