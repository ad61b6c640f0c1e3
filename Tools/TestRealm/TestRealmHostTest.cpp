// The realm program's servers, started in this process from its options: an
// account made from a login and a password file logs in through the portal
// and the authentication server; a server that cannot start stops the ones
// already started.
#include "Tools/TestRealm/TestRealmHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Exe/ExeFile.h"
#include "Base/Rtl/LogTestUtil.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Game/Net/Cli/GcNetTestUtil.h"
#include "Tools/Content/ContentServerText.h"
#include "Tools/TestRealm/TestAuthSrv.h"
#include "Tools/TestRealm/TestRealmOptions.h"

namespace {

TestRealmOptions Options(const char16_t text[]) {
    TestRealmOptions options;
    char reason[256];
    EXPECT_TRUE(TestRealmParseOptions(text, &options, reason, sizeof(reason))) << reason;
    return options;
}

class TestRealmHostTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_temp.Made());
        std::ofstream(m_temp.Path("pw")) << "Blue-Heron-42\n";
        ExeFileArchive* archive =
            ExeFileArchiveOpen(TestWide(m_temp.Path("Content.dat")).c_str(), FILE_OPEN_WRITE, nullptr, nullptr, nullptr);
        ASSERT_TRUE(archive);
        const char text[] = "content";
        ASSERT_TRUE(ExeFileWrite(archive, 0x100100, 0, text, sizeof(text), 0));
        ExeFileArchiveRelease(archive);
    }
    std::u16string Text(const std::string& options) {
        std::string text = options;
        for (size_t at; (at = text.find("$T")) != std::string::npos;)
            text.replace(at, 2, m_temp.Path());
        return TestWide(text);
    }

    TestTempFolder m_temp{"hm-realmhost"};
};

TEST_F(TestRealmHostTest, AccountFromAPasswordFileLogsIn) {
    TestRealmHost host;
    std::string error;
    const TestRealmOptions options =
        Options(Text("-login tester -passwordfile=$T/pw -certs=$T -content=$T/Content.dat -fileport 0").c_str());
    LogQueue* log = LogQueueCreate(0);
    ASSERT_TRUE(host.Start(options, 0x100001, &error)) << error;
    // Each game server says where it listens.
    const std::vector<std::string> lines = TestLogTake(log);
    LogQueueDestroy(log);
    for (const char* name : {"game", "game2"}) {
        const std::string line = "TestGame: listening on " + host.Address(name);
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    }
    std::vector<std::string> names;
    for (const TestRealmHost::Entry& e : host.Entries())
        names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"auth", "portal", "portal-ca", "game", "game2", "file"}));
    // The second game-server instance: the next loopback address, the same port.
    const std::string game = host.Address("game"), game2 = host.Address("game2");
    EXPECT_EQ(game2.substr(game2.find(':')), game.substr(game.find(':')));
    EXPECT_EQ(game2.substr(0, game2.find(':')), "127.0.0.4");
    EXPECT_EQ(host.Address("portal-ca"), m_temp.Path("portal-ca.pem"));
    EXPECT_EQ(host.Describe().find("exercise"), std::string::npos);
    EXPECT_NE(host.auth, nullptr);
    EXPECT_NE(host.portal, nullptr);
    EXPECT_NE(host.file, nullptr);

    const std::u16string auth = TestWide(host.Address("auth"));
    const std::string portal = host.Address("portal");
    const std::string ca = host.Address("portal-ca");
    GcNetConfig config;
    config.authServer = auth.c_str();
    config.portalHost = portal.c_str();
    config.portalCaFile = ca.c_str();
    NetLoginResult result{};
    ASSERT_TRUE(GcTestRun([&] {
        ASSERT_TRUE(GcNetInit(config));
        NetGameClientPortalLogin(u"tester", u"Blue-Heron-42", nullptr);
    }, [&](const GcTestEvent& e) {
        if (e.code != NET_EVENT_LOGIN)
            return false;
        memcpy(&result, e.data.data(), std::min(e.data.size(), sizeof(result)));
        EXPECT_EQ(NetGameClientGetCharacterCount(), 2u);
        NetCharacterSummary first;
        EXPECT_TRUE(NetGameClientGetCharacterSummaryByIndex(0, &first));
        EXPECT_EQ(std::u16string(first.name), TestWide(TEST_REALM_CHARACTERS[0]));
        return true;
    }));
    EXPECT_EQ(result.error, 0u);
    EXPECT_EQ(std::u16string(result.accountName), u"tester");
    host.StopAll();
    EXPECT_TRUE(host.Entries().empty());
    EXPECT_EQ(host.auth, nullptr);
    EXPECT_EQ(host.file, nullptr);
}

// The realm's accounts as a player meets them: the server profile the kit
// wrote into the content archive comes with the session, the e-mail status
// is the account's own, and a licence accepted once is reported by the
// next login while the realm runs.
TEST_F(TestRealmHostTest, ProfileFromTheArchiveMailStatusAndAcceptedLicence) {
    const std::string profile = "\xFF\xFE[A]\r\nheader = hi\r\n";
    ExeFileArchive* archive = ExeFileArchiveOpen(TestWide(m_temp.Path("Content.dat")).c_str(), FILE_OPEN_WRITE,
                                                 nullptr, nullptr, nullptr);
    ASSERT_TRUE(archive);
    ASSERT_TRUE(ExeFileWrite(archive, CONTENT_SERVER_PROFILE_FILE_ID, 0, profile.data(), uint32_t(profile.size()), 0));
    ExeFileArchiveRelease(archive);
    std::ofstream(m_temp.Path("accounts")) << TestRealmAccountLine(u"tester", u"Blue-Heron-42", "tester")
                                           << "character tester Mira Ashgrove\nmail tester 3\n";
    TestRealmHost host;
    std::string error;
    ASSERT_TRUE(host.Start(Options(Text("-accounts=$T/accounts -certs=$T -content=$T/Content.dat -fileport 0").c_str()),
                           0x100001, &error))
        << error;
    const std::u16string auth = TestWide(host.Address("auth"));
    const std::string portal = host.Address("portal");
    const std::string ca = host.Address("portal-ca");
    GcNetConfig config;
    config.authServer = auth.c_str();
    config.portalHost = portal.c_str();
    config.portalCaFile = ca.c_str();
    // Logs in; with accept, accepts licence 25 after the login and waits
    // until the realm has it.
    auto login = [&](bool accept, NetLoginResult* result, uint32_t* mailStatus, bool* profileSent) {
        return GcTestRun([&] {
            ASSERT_TRUE(GcNetInit(config));
            NetGameClientPortalLogin(u"tester", u"Blue-Heron-42", nullptr);
        }, [&](const GcTestEvent& e) {
            if (e.code == NET_EVENT_PROFILE)
                *profileSent = true;
            if (e.code == NET_EVENT_NAME_KIND && e.data.size() >= 4)
                memcpy(mailStatus, e.data.data(), 4);
            if (e.code != NET_EVENT_LOGIN)
                return false;
            memcpy(result, e.data.data(), std::min(e.data.size(), sizeof(*result)));
            if (accept) {
                NetGameClientAuthSetByte(25);
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                while (TestAuthServerGetStats(host.auth).lastEulaAccepted != 25 &&
                       std::chrono::steady_clock::now() < deadline) {
                    GcNetFlush(0);
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
            }
            return true;
        });
    };
    NetLoginResult first{}, second{};
    uint32_t mail = 0;
    bool profileSent = false;
    ASSERT_TRUE(login(true, &first, &mail, &profileSent));
    EXPECT_EQ(first.error, 0u);
    EXPECT_EQ(mail, 3u);
    EXPECT_TRUE(profileSent);
    EXPECT_EQ(TestAuthServerGetStats(host.auth).lastEulaAccepted, 25);
    EXPECT_EQ(first.byteValue, 5u);  // the realm's default licence version
    ASSERT_TRUE(login(false, &second, &mail, &profileSent));
    EXPECT_EQ(second.error, 0u);
    EXPECT_EQ(second.byteValue, 25u);
}

// Each failure names its cause, and what had started is stopped again.
TEST_F(TestRealmHostTest, AServerThatCannotStartStopsTheOthers) {
    std::ofstream(m_temp.Path("empty")) << "\n";
    struct Case {
        const char* options;
        const char* reason;
    };
    const Case kCases[] = {
        {"-login tester -passwordfile=$T/missing -certs=$T", "cannot read the password file"},
        {"-login tester -passwordfile=$T/empty -certs=$T", "must hold a password"},
        {"-accounts=$T/missing.txt -certs=$T", "accounts file"},
        {"-login tester -passwordfile=$T/pw -certs=$T -content=$T/missing.dat -fileport 0", "content archive"},
        {"-login tester -passwordfile=$T/pw -certs=$T/no/such/folder", "portal"},
    };
    for (const Case& c : kCases) {
        TestRealmHost host;
        std::string error;
        EXPECT_FALSE(host.Start(Options(Text(c.options).c_str()), 0x100001, &error)) << c.options;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.options << ": " << error;
        EXPECT_TRUE(host.Entries().empty()) << c.options;
    }
}

TEST(TestRealmHost, PasswordFileMakesAnAccountWithTwoCharacters) {
    TestTempFolder temp("hm-realmhost");
    std::ofstream(temp.Path("pw")) << "Blue-Heron-42\r\n";
    std::string text, error;
    ASSERT_TRUE(TestRealmAccountFromPasswordFile("tester@example.com", temp.Path("pw"), &text, &error)) << error;
    TestRealmAccounts accounts;
    ASSERT_TRUE(accounts.LoadText(text));
    const TestRealmAccount* account = accounts.CheckPassword(u"tester@example.com", u"Blue-Heron-42");
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->alias, u"tester");
    EXPECT_EQ(account->characters.size(), 2u);
    EXPECT_EQ(accounts.CheckPassword(u"tester@example.com", u"Blue-Heron-42\r"), nullptr);
    EXPECT_EQ(text.find("Blue-Heron"), std::string::npos);  // digests only
    EXPECT_FALSE(TestRealmAccountFromPasswordFile("two words", temp.Path("pw"), &text, &error));
}

// A rejected e-mail address and a second game account behind the login:
// both game accounts take the password and the portal lists both.
TEST(TestRealmHost, PasswordFileAccountWithMailStatusAndSecondAlias) {
    TestTempFolder temp("hm-realmhost");
    std::ofstream(temp.Path("pw")) << "Blue-Heron-42\n";
    std::string text, error;
    ASSERT_TRUE(TestRealmAccountFromPasswordFile("tester@example.com", temp.Path("pw"), &text, &error, 2, "Second"))
        << error;
    TestRealmAccounts accounts;
    ASSERT_TRUE(accounts.LoadText(text));
    const TestRealmAccount* account = accounts.CheckPassword(u"tester@example.com", u"Blue-Heron-42");
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->mailStatus, 2u);
    const std::vector<std::u16string> aliases = accounts.Aliases(account);
    ASSERT_EQ(aliases.size(), 2u);
    EXPECT_EQ(aliases[0], u"tester");
    EXPECT_EQ(aliases[1], u"Second");
    const TestRealmAccount* second = accounts.FindAlias(account, u"Second");
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->characters.empty());
    EXPECT_EQ(text.find("Blue-Heron"), std::string::npos);
}

}  // namespace
