// The login's whole road against the test realm: the web portal's session,
// password login, game accounts and token over HTTPS (checked against the
// realm's own certificate authority), then the authentication server. Every
// portal failure reaches the caller as the login result's code, and the
// password shows in no log line and no captured traffic.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <future>
#include <string>

#include "Base/Rtl/ByteOrder.h"
#include "Base/Services/Base64.h"
#include "Engine/Event/Event.h"
#include "Game/Net/Cli/GcApi.h"
#include "Game/Net/Cli/GcNetTestUtil.h"
#include "Game/Net/Cli/GcPortal.h"
#include "Game/Net/Cli/GcWeb.h"
#include "Tools/TestRealm/TestPortal.h"

namespace {

NetLoginResult LoginOf(const GcTestEvent& event) {
    NetLoginResult r{};
    EXPECT_EQ(event.data.size(), sizeof(r));
    memcpy(&r, event.data.data(), std::min(event.data.size(), sizeof(r)));
    return r;
}

const GcTestEvent* Find(const std::vector<GcTestEvent>& events, uint32_t code) {
    for (const GcTestEvent& event : events)
        if (event.code == code)
            return &event;
    return nullptr;
}

// Logs in with the password; done at the login result (and the login-state
// notice after a success). onSecond answers a second-step request.
bool RunPortalLogin(GcTestRealm& realm, const GcNetConfig& config, const char16_t password[],
                    std::vector<GcTestEvent>* events, uint32_t* characters = nullptr,
                    const char16_t* otp = nullptr, bool trustAddress = false) {
    bool sawLogin = false, failed = false;
    return GcTestRun(
        [&] {
            ASSERT_TRUE(GcNetInit(config));
            NetGameClientPortalLogin(kTestLogin, password, nullptr);
        },
        [&](const GcTestEvent& event) {
            if (event.code == NET_EVENT_PORTAL_SECOND && otp)
                NetGameClientPortalLoginSecondary(otp, trustAddress);
            if (event.code == NET_EVENT_LOGIN) {
                sawLogin = true;
                failed = LoginOf(event).error != 0;
            }
            const bool done = sawLogin && (failed || event.code == NET_EVENT_LOGIN_STATE);
            if (done && characters)
                *characters = NetGameClientGetCharacterCount();
            return done;
        },
        events);
    (void)realm;
}

TEST(GcPortal, PasswordLoginGoesThroughThePortalToTheCharacterList) {
    GcTestRealm realm;
    ASSERT_TRUE(realm.Ready() && realm.Portal());
    GcTestLogCapture log;
    std::vector<GcTestEvent> events;
    uint32_t characters = 0;
    ASSERT_TRUE(RunPortalLogin(realm, realm.Config(), kTestPassword, &events, &characters));
    const GcTestEvent* login = Find(events, NET_EVENT_LOGIN);
    ASSERT_NE(login, nullptr);
    const NetLoginResult r = LoginOf(*login);
    EXPECT_EQ(r.error, 0u);
    EXPECT_EQ(std::u16string(r.accountName), kTestLogin);
    EXPECT_EQ(characters, 2u);
    EXPECT_EQ(events.back().code, NET_EVENT_LOGIN_STATE);

    // The exchanges in order; the session's authorization from the second on.
    const std::vector<std::string> requests = TestPortalGetRequests(realm.Portal());
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0], "/session/create.xml Ostra 0");
    EXPECT_EQ(requests[1], "/users/login.xml Ostra S1");
    EXPECT_EQ(requests[2], "/my_account/game_accounts.xml Ostra S1");
    EXPECT_EQ(requests[3], "/my_account/token.xml Ostra S1");
    const std::vector<std::string> bodies = TestPortalGetBodies(realm.Portal());
    EXPECT_EQ(bodies[2], "<Request>\n\t<GameCode>hm1</GameCode>\n</Request>\n");
    EXPECT_EQ(bodies[3], "<Request>\n\t<GameCode>hm1</GameCode>\n\t<AccountAlias>Tester</AccountAlias>\n</Request>\n");

    // The game accounts stay with the portal until they are cleared.
    PortalError accountsError{1, 1, 1, 1};
    std::vector<std::u16string> aliases;
    EXPECT_TRUE(PortalGetAccounts(&accountsError, &aliases));
    EXPECT_EQ(accountsError.code, 0);
    EXPECT_EQ(aliases, std::vector<std::u16string>{u"Tester"});
    uint32_t hasList = 0, count = 0;
    NetGameClientGetPortalValues(&hasList, &count);
    EXPECT_EQ(hasList, 1u);
    EXPECT_EQ(count, 1u);
    PortalClearAccounts();
    EXPECT_FALSE(PortalGetAccounts(&accountsError, &aliases));
    EXPECT_TRUE(aliases.empty());
    NetGameClientGetPortalValues(&hasList, &count);
    EXPECT_EQ(hasList, 0u);
    EXPECT_EQ(count, 0u);

    // The password is in no log line and in neither server's traffic, in
    // clear text or in its Base64 form.
    const std::u16string password = kTestPassword;
    std::string narrow(password.begin(), password.end());
    std::string base64(Base64EncodeSize(uint32_t(narrow.size())), '\0');
    // The count includes the terminator.
    base64.resize(Base64Encode(uint32_t(narrow.size()), narrow.data(), uint32_t(base64.size()), base64.data()) -
                  1);
    const std::u16string base64Wide(base64.begin(), base64.end());
    EXPECT_NE(bodies[1].find("<Password>" + base64 + "</Password>"), std::string::npos);
    for (const std::u16string& line : log.Lines()) {
        EXPECT_EQ(line.find(password), std::u16string::npos) << std::string(line.begin(), line.end());
        EXPECT_EQ(line.find(base64Wide), std::u16string::npos);
    }
    const std::vector<uint8_t> portalTraffic = TestPortalGetCapture(realm.Portal());
    const std::vector<uint8_t> authTraffic = TestAuthServerGetCapture(realm.Auth());
    EXPECT_GT(portalTraffic.size(), 1000u);
    EXPECT_GT(authTraffic.size(), 100u);
    EXPECT_FALSE(GcTestBytesHold(portalTraffic, password));
    EXPECT_FALSE(GcTestBytesHold(portalTraffic, base64Wide));
    EXPECT_FALSE(GcTestBytesHold(authTraffic, password));
    EXPECT_FALSE(GcTestBytesHold(authTraffic, base64Wide));
    // The capture does see what travels in the clear: the connect data.
    EXPECT_EQ(ByteGetLe32(authTraffic.data()), 0x000C0400u);
}

// Clients that connect to the portal and say nothing hold only their own
// connections: a login at the same time goes through (were they served one
// after another, their time limits would add up past the login's).
TEST(GcPortal, SilentClientsDoNotHoldUpTheLogin) {
    GcTestRealm realm;
    ASSERT_TRUE(realm.Ready());
    std::vector<int> silent;
    for (unsigned i = 0; i < 8; ++i) {
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(fd, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(uint16_t(TestPortalGetPort(realm.Portal())));
        ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
        silent.push_back(fd);
    }
    std::vector<GcTestEvent> events;
    ASSERT_TRUE(RunPortalLogin(realm, realm.Config(), kTestPassword, &events));
    EXPECT_EQ(LoginOf(*Find(events, NET_EVENT_LOGIN)).error, 0u);
    for (int fd : silent)
        close(fd);
}

TEST(GcPortal, ASecondStepWithAOneTimeCodeCompletesTheLogin) {
    GcTestRealm realm;
    ASSERT_TRUE(realm.Ready() && realm.Portal());
    TestPortalSetMode(realm.Portal(), TEST_PORTAL_OTP);
    std::vector<GcTestEvent> events;
    ASSERT_TRUE(RunPortalLogin(realm, realm.Config(), kTestPassword, &events, nullptr, u"246810"));
    const GcTestEvent* second = Find(events, NET_EVENT_PORTAL_SECOND);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(ByteGetLe32(second->data.data()), 5u);  // "totp", any case
    EXPECT_EQ(LoginOf(*Find(events, NET_EVENT_LOGIN)).error, 0u);
}

// A one-time code sent with the request to trust the address spares the
// user's later logins the second step; a code without it does not.
TEST(GcPortal, ATrustedAddressIsAskedForNoSecondStepAgain) {
    GcTestRealm realm;
    ASSERT_TRUE(realm.Ready() && realm.Portal());
    TestPortalSetMode(realm.Portal(), TEST_PORTAL_OTP);
    for (const bool trust : {false, true}) {
        std::vector<GcTestEvent> events;
        ASSERT_TRUE(RunPortalLogin(realm, realm.Config(), kTestPassword, &events, nullptr, u"246810", trust));
        EXPECT_NE(Find(events, NET_EVENT_PORTAL_SECOND), nullptr) << trust;
        EXPECT_EQ(LoginOf(*Find(events, NET_EVENT_LOGIN)).error, 0u);
    }
    std::vector<GcTestEvent> events;
    ASSERT_TRUE(RunPortalLogin(realm, realm.Config(), kTestPassword, &events));
    EXPECT_EQ(Find(events, NET_EVENT_PORTAL_SECOND), nullptr);
    const GcTestEvent* login = Find(events, NET_EVENT_LOGIN);
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(LoginOf(*login).error, 0u);
}

// A reply to the one-time code that names no user (or no user id that can
// be read) is no login: it fails as an unexpected reply, and nothing goes on
// to the game accounts, the token or the authentication server.
TEST(GcPortal, AOneTimeCodeReplyWithoutAUserIdFailsTheLogin) {
    for (TestPortalMode mode : {TEST_PORTAL_OTP_NO_USER, TEST_PORTAL_OTP_BAD_USER}) {
        SCOPED_TRACE(mode);
        GcTestRealm realm;
        ASSERT_TRUE(realm.Ready() && realm.Portal());
        TestPortalSetMode(realm.Portal(), mode);
        std::vector<GcTestEvent> events;
        GcTestLogCapture log;
        ASSERT_TRUE(RunPortalLogin(realm, realm.Config(), kTestPassword, &events, nullptr, u"246810"));
        EXPECT_TRUE(log.Contains(u"Portal: the one-time code reply names no user (UserId)"));
        ASSERT_NE(Find(events, NET_EVENT_PORTAL_SECOND), nullptr);
        const GcTestEvent* login = Find(events, NET_EVENT_LOGIN);
        ASSERT_NE(login, nullptr);
        const NetLoginResult r = LoginOf(*login);
        EXPECT_EQ(r.error, 243u);
        const uint16_t details[4] = {243, 0, 0, 0};
        EXPECT_EQ(0, memcmp(r.details, details, sizeof(details)));
        EXPECT_EQ(Find(events, NET_EVENT_LOGIN_STATE), nullptr);
        const std::vector<std::string> requests = TestPortalGetRequests(realm.Portal());
        ASSERT_EQ(requests.size(), 3u);
        EXPECT_EQ(requests[2], "/my_account/upgrade_login.xml Ostra S1");
        EXPECT_EQ(TestAuthServerGetStats(realm.Auth()).logins, 0u);
    }
}

TEST(GcPortal, PortalFailuresReachTheCallerWithTheirCode) {
    struct Case {
        TestPortalMode mode;
        uint32_t error;
        uint16_t details[4];
        int accounts;  // the aliases the portal keeps; -1: no accounts record
        const char16_t* logged = nullptr;  // what the log says was wrong
    };
    const Case cases[] = {
        {TEST_PORTAL_NOT_FOUND, 52, {52, 0, 0, 0}, -1},  // 404 even with an error element
        {TEST_PORTAL_SERVER_ERROR, 48, {48, 0, 0, 0}, -1},
        {TEST_PORTAL_ERROR_ELEMENT, 16, {16, 3, 7, 120}, -1},  // the portal's own error and details
        {TEST_PORTAL_NO_ACCOUNTS, 244, {0, 0, 0, 0}, 0},
        {TEST_PORTAL_TWO_ACCOUNTS, 245, {0, 0, 0, 0}, 2},
        {TEST_PORTAL_BAD_REPLY, 243, {243, 0, 0, 0}, -1, u"Portal: the session reply holds no session"},
        {TEST_PORTAL_CLOSE, 58, {58, 0, 0, 0}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        PortalClearAccounts();
        GcTestRealm realm;
        ASSERT_TRUE(realm.Ready() && realm.Portal());
        TestPortalSetMode(realm.Portal(), c.mode);
        std::vector<GcTestEvent> events;
        GcTestLogCapture log;
        ASSERT_TRUE(RunPortalLogin(realm, realm.Config(), kTestPassword, &events));
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged));
        }
        EXPECT_FALSE(log.Contains(kTestPassword));
        const NetLoginResult r = LoginOf(*Find(events, NET_EVENT_LOGIN));
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(0, memcmp(r.details, c.details, sizeof(c.details)));
        EXPECT_EQ(TestAuthServerGetStats(realm.Auth()).logins, 0u);
        std::vector<std::u16string> aliases;
        EXPECT_EQ(PortalGetAccounts(nullptr, &aliases), c.accounts >= 0);
        EXPECT_EQ(int(aliases.size()), c.accounts < 0 ? 0 : c.accounts);
    }
}

TEST(GcPortal, AWrongPasswordIsRefusedByThePortal) {
    GcTestRealm realm;
    ASSERT_TRUE(realm.Ready() && realm.Portal());
    std::vector<GcTestEvent> events;
    ASSERT_TRUE(RunPortalLogin(realm, realm.Config(), u"wrong-password", &events));
    // The portal's error 42 on the first step is reported as 242.
    EXPECT_EQ(LoginOf(*Find(events, NET_EVENT_LOGIN)).error, 242u);
}

struct RawReply {
    uint32_t status = 0;
    std::string body;
};

// One request straight to the realm's portal, past the client's login code,
// so that the test can send what the client never would.
RawReply PortalRequest(unsigned port, unsigned method, const char path[], const std::string& authorization,
                       const std::string& body) {
    std::promise<RawReply> done;
    std::future<RawReply> reply = done.get_future();
    const WebHeader header{"Authorization", authorization.c_str()};
    WebSendRequest(
        "127.0.0.1", true, method, port, path, 1, &header, std::vector<uint8_t>(body.begin(), body.end()),
        [](unsigned, const WebResponse& response, void* user) {
            RawReply r;
            r.status = response.status;
            r.body.assign(reinterpret_cast<const char*>(response.body), response.bytes);
            static_cast<std::promise<RawReply>*>(user)->set_value(std::move(r));
        },
        &done);
    // Far beyond the request's own time limits: only a hang reaches it.
    EXPECT_EQ(reply.wait_for(std::chrono::minutes(2)), std::future_status::ready);
    return reply.get();
}

// The client sends the password's bytes without the terminating NUL; a real
// portal compares all the bytes it is given, so "password\0" is another
// password, and the realm refuses it the same way.
TEST(GcPortal, ThePortalRefusesAPasswordSentWithItsTerminatingNul) {
    GcTestRealm realm;
    ASSERT_TRUE(realm.Ready() && realm.Portal());
    WebConfig web;
    web.caFile = TestPortalCaFile(realm.Portal()).c_str();
    ASSERT_TRUE(WebInit(web));
    const unsigned port = TestPortalGetPort(realm.Portal());
    const RawReply session = PortalRequest(port, WEB_METHOD_GET, "/session/create.xml", "Ostra 0", {});
    ASSERT_EQ(session.status, 200u);
    const size_t open = session.body.find("<Session>"), close = session.body.find("</Session>");
    ASSERT_TRUE(open != std::string::npos && close != std::string::npos);
    const std::string authorization = "Ostra " + session.body.substr(open + 9, close - open - 9);

    const std::u16string login16 = kTestLogin, password16 = kTestPassword;
    const std::string login(login16.begin(), login16.end()), password(password16.begin(), password16.end());
    struct Case {
        bool withNul;
        uint32_t status;
    };
    for (const Case c : {Case{true, 403}, Case{false, 200}}) {
        const std::string secret = c.withNul ? password + '\0' : password;
        std::string base64(Base64EncodeSize(uint32_t(secret.size())), '\0');
        base64.resize(Base64Encode(uint32_t(secret.size()), secret.data(), uint32_t(base64.size()), base64.data()) -
                      1);
        const std::string body = "<Request>\n\t<LoginName>" + login + "</LoginName>\n\t<Provider>Portal</Provider>\n" +
                                 "\t<Password>" + base64 + "</Password>\n</Request>\n";
        const RawReply reply = PortalRequest(port, WEB_METHOD_POST, "/users/login.xml", authorization, body);
        EXPECT_EQ(reply.status, c.status) << "with NUL: " << c.withNul << "; " << reply.body;
        if (c.withNul) {
            EXPECT_NE(reply.body.find("code=\"0x2A\""), std::string::npos) << reply.body;  // a wrong password
        }
    }
    WebShutdown();
}

TEST(GcPortal, CertificateProblemsFailTheExchangeAndAreLogged) {
    struct Case {
        TestPortalCert cert;
        bool trustCa;
        const char16_t* logged;
    };
    const Case cases[] = {
        {TEST_PORTAL_CERT_WRONG_NAME, true, u"Web request invalid certificate"},
        {TEST_PORTAL_CERT_GOOD, false, u"Web request invalid certificate"},
    };
    for (const Case& c : cases) {
        GcTestRealm realm(c.cert);
        ASSERT_TRUE(realm.Ready() && realm.Portal());
        GcNetConfig config = realm.Config();
        if (!c.trustCa)
            config.portalCaFile = nullptr;  // the system's authorities do not know the realm's
        GcTestLogCapture log;
        std::vector<GcTestEvent> events;
        ASSERT_TRUE(RunPortalLogin(realm, config, kTestPassword, &events));
        EXPECT_EQ(LoginOf(*Find(events, NET_EVENT_LOGIN)).error, 58u);
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_TRUE(TestPortalGetRequests(realm.Portal()).empty());
    }
}

TEST(GcPortal, WithoutAPortalTheLoginFailsAtOnce) {
    GcTestRealm realm;
    ASSERT_TRUE(realm.Ready());
    GcNetConfig config = realm.Config();
    config.portalHost = nullptr;
    std::vector<GcTestEvent> events;
    ASSERT_TRUE(RunPortalLogin(realm, config, kTestPassword, &events));
    EXPECT_EQ(LoginOf(*Find(events, NET_EVENT_LOGIN)).error, 248u);
}

TEST(GcPortal, ThePlainGateIsRefusedForAnythingButLoopback) {
    GcNetConfig config;
    config.portalHost = "portal.example.com";
    config.portalGate = true;
    bool started = true;
    ASSERT_TRUE(GcTestRun(
        [&] {
            started = GcNetInit(config);
            if (!started)
                EventContextEnd();
        },
        [](const GcTestEvent&) { return false; }));
    EXPECT_FALSE(started);
}

// The game-accounts reply: the rows' aliases in order (element names in any
// case, other elements passed over), each cut to the alias size, at most the
// maximum count; a body without any element is no reply at all.
TEST(GcPortal, TheGameAccountsReplyGivesTheRowsAliases) {
    auto aliases = [](const std::string& body, bool* read) {
        std::vector<PortalAlias> got;
        *read = PortalReadAccountsReply(body, &got);
        std::vector<std::u16string> texts;
        for (const PortalAlias& a : got)
            texts.emplace_back(a.data());
        return texts;
    };
    struct Case {
        std::string body;
        bool read;
        std::vector<std::u16string> aliases;
    };
    const std::string longAlias(100, 'w');
    const Case kCases[] = {
        {"<Rows><Row><Alias>fen</Alias><Id>3</Id></Row><row><ALIAS>mire</ALIAS></row></Rows>", true, {u"fen", u"mire"}},
        {"<Rows><Other><Alias>no</Alias></Other><Row><Alias>\xc3\xa9t\xc3\xa9</Alias></Row></Rows>", true,
         {u"\u00e9t\u00e9"}},
        {"<Rows/>", true, {}},
        {"no record here", false, {}},
        {"", false, {}},
        {"<Rows><Row><Alias>" + longAlias + "</Alias></Row></Rows>", true,
         {std::u16string(PORTAL_ALIAS_CHARS - 1, u'w')}},
    };
    for (const Case& c : kCases) {
        bool read = false;
        EXPECT_EQ(aliases(c.body, &read), c.aliases) << c.body;
        EXPECT_EQ(read, c.read) << c.body;
    }
    std::string many = "<Rows>";
    for (unsigned i = 0; i < PORTAL_MAX_ALIASES + 5; ++i)
        many += "<Row><Alias>a" + std::to_string(i) + "</Alias></Row>";
    bool read = false;
    const std::vector<std::u16string> got = aliases(many + "</Rows>", &read);
    ASSERT_EQ(got.size(), PORTAL_MAX_ALIASES);
    EXPECT_EQ(got.back(), u"a" + std::u16string(u"63"));
}

}  // namespace
