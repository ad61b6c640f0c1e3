// The platform login against the test realm's portal and authentication
// server, with a store platform in miniature; and the remembered login's
// records.
#include "Game/Net/Platform/GcPlatformLogin.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Base/Os/Cred.h"
#include "Game/Net/Cli/GcNetTestUtil.h"
#include "Game/Net/Platform/GcPlatform.h"

namespace {

// The leading zero byte and the AB show that the hexadecimal text keeps both digits of a small
// byte and uses lowercase letters.
const uint8_t kTicket[] = {0x00, 0xAB, 0x7F};
const char kTicketText[] = "00ab7f";

// Requests collect in pending and are answered only when the callbacks run, so a test decides when
// the ticket arrives.
struct FakePlatform {
    std::vector<uint32_t> pending;
    uint32_t nextHandle = 0;
    // When false, every pending request is answered with result 2 instead of 1, and the platform
    // code then reports no ticket.
    bool answer = true;
};
FakePlatform s_fake;

// The entries are matched to the members of GcPlatformBackend by position, so their order must
// follow that struct. The lambdas capture nothing, as plain function pointers require, and
// therefore keep their state in s_fake.
const GcPlatformBackend kBackend = {
    [] { return true; },
    [] {},
    [] { return (uint64_t(0x01100001) << 32) | 12345u; },
    [] { return "Tester"; },
    [] { return 29720u; },
    [] { return false; },
    [] { return false; },
    [](const char[]) {
        // Incremented before use, so the first handle is 1; 0 would mean that there is no request.
        s_fake.pending.push_back(++s_fake.nextHandle);
        return s_fake.nextHandle;
    },
    [](uint32_t) {},
    [] {
        std::vector<uint32_t> answers;
        // The list is emptied before the answers go out. A request made from inside an answer
        // waits for the next run and cannot disturb the loop.
        answers.swap(s_fake.pending);
        for (uint32_t handle : answers)
            GcPlatformOnTicket(handle, s_fake.answer ? 1 : 2, kTicket, sizeof(kTicket));
    },
    [](float, float, float, float) { return false; },
    [] {},
};

// Reads the first four bytes of a record, where the records checked here carry their result. A
// shorter record leaves the remaining bytes zero instead of reading past its end.
uint32_t U32(const GcTestEvent& e) {
    uint32_t value = 0;
    memcpy(&value, e.data.data(), std::min<size_t>(4, e.data.size()));
    return value;
}

// Each test starts with a running fake platform whose ticket answers go to
// GcPlatformLoginCallback, and with a test realm of its own. Only the network client is left for
// the test to start, inside its run.
class GcPlatformLoginTest : public testing::Test {
protected:
    void SetUp() override {
        // The fake is a global, so pending requests, handles and the answer switch of the test
        // before must be cleared.
        s_fake = FakePlatform();
        // The backend goes in before GcPlatformInit, which finds no platform without one.
        GcPlatformSetBackend(&kBackend);
        int32_t error = 0;
        ASSERT_NE(GcPlatformInit(&error, GcPlatformLoginCallback, nullptr), nullptr);
        ASSERT_TRUE(m_realm.Ready());
    }
    void TearDown() override {
        // The platform is shut down while its backend is still installed; the backend is taken out
        // afterwards, so the next test starts from the default.
        GcPlatformShutdown();
        GcPlatformSetBackend(nullptr);
    }
    // The realm's account, linked to the fake platform's account id with
    // the given ticket.
    void Link(const char ticket[]) {
        // The text gives the realm an account, two characters for it and the platform identity
        // that leads to it. The platform must already be running, since the account id is empty
        // without one.
        std::string text = TestRealmAccountLine(kTestLogin, kTestPassword, "Tester");
        text += "character Tester Aria Swift\ncharacter Tester Borin Oak\n";
        text += TestRealmPlatformLine("Tester", GcPlatformGetAccountId(), ticket);
        ASSERT_TRUE(m_realm.Accounts().LoadText(text));
    }

    GcTestRealm m_realm;
};

// The ticket arrives as record 213, the platform login goes through the
// portal (provider, account id and ticket, "NoSync") and the authentication
// server, and the login result names the platform's provider.
TEST_F(GcPlatformLoginTest, TicketThenLoginReachesTheCharacterList) {
    Link(kTicketText);
    NetLoginResult result{};
    bool ticket = false;
    // The first function starts the work and the second sees each event; returning true ends the
    // run. An ASSERT inside either one leaves only that function, not the test.
    ASSERT_TRUE(GcTestRun(
        [&] {
            ASSERT_TRUE(GcNetInit(m_realm.Config()));
            // The network client comes first, because the ticket answer is posted to it as a
            // record as soon as the callbacks run.
            GcPlatformRequestTicket();
            GcPlatformRunCallbacks();
        },
        [&](const GcTestEvent& e) {
            if (e.code == NET_EVENT_PLATFORM_TICKET) {
                EXPECT_EQ(U32(e), 0u);
                ticket = true;
                // The login starts from the ticket record, since before it GcPlatformGetTicket
                // would return null and the login would fail with 250.
                NetGameClientPlatformLogin(1, nullptr);
            } else if (e.code == NET_EVENT_LOGIN) {
                // The copy is limited to the smaller of the two sizes, so a short record leaves
                // the rest of result zero and a long one cannot overrun it.
                memcpy(&result, e.data.data(), std::min(e.data.size(), sizeof(result)));
                EXPECT_EQ(NetGameClientGetCharacterCount(), 2u);
                return true;
            }
            return false;
        }));
    EXPECT_TRUE(ticket);
    EXPECT_EQ(result.error, 0u);
    EXPECT_EQ(std::u16string(result.provider), u"Steam");
    const std::vector<std::string> bodies = TestPortalGetBodies(m_realm.Portal());
    // Bodies of other requests are skipped in the loop, so this flag proves that at least one
    // platform login was really examined.
    bool sent = false;
    for (const std::string& body : bodies) {
        if (body.find("<Provider>Steam</Provider>") == std::string::npos)
            continue;
        sent = true;
        EXPECT_NE(body.find(std::string("<LoginName>") + GcPlatformGetAccountId() + "</LoginName>"), std::string::npos);
        EXPECT_NE(body.find("<NoSync />"), std::string::npos);
        EXPECT_EQ(body.find("<NoCreate />"), std::string::npos);  // allowCreate
    }
    EXPECT_TRUE(sent);
    EXPECT_EQ(TestAuthServerGetStats(m_realm.Auth()).loginsOk, 1u);
}

// A ticket the portal does not know is refused as a wrong password; without
// allowCreate the portal is told not to create an account.
TEST_F(GcPlatformLoginTest, UnknownTicketIsRefused) {
    // The realm knows the ticket "ffff" while the fake platform sends 00ab7f, so the account id
    // matches and the ticket does not.
    Link("ffff");
    NetLoginResult result{};
    ASSERT_TRUE(GcTestRun(
        [&] {
            ASSERT_TRUE(GcNetInit(m_realm.Config()));
            GcPlatformRequestTicket();
            GcPlatformRunCallbacks();
        },
        [&](const GcTestEvent& e) {
            if (e.code == NET_EVENT_PLATFORM_TICKET)
                NetGameClientPlatformLogin(0, nullptr);
            if (e.code != NET_EVENT_LOGIN)
                return false;
            memcpy(&result, e.data.data(), std::min(e.data.size(), sizeof(result)));
            return true;
        }));
    EXPECT_EQ(result.error, uint32_t(NET_ERROR_PORTAL_42));
    bool noCreate = false;
    // The request may be any of the bodies, so the finds are joined with or over all of them.
    for (const std::string& body : TestPortalGetBodies(m_realm.Portal()))
        noCreate |= body.find("<NoCreate />") != std::string::npos;
    EXPECT_TRUE(noCreate);
    // The refusal comes from the portal, so no login ever gets as far as the authentication
    // server.
    EXPECT_EQ(TestAuthServerGetStats(m_realm.Auth()).logins, 0u);
}

// A platform identity without a game account: its login finds none (11),
// the dialog's cue to offer the platform account; creating one without a
// display name is answered "a display name is needed" (3061).
TEST_F(GcPlatformLoginTest, AnIdentityWithoutAGameAccount) {
    std::string text = TestRealmAccountLine(kTestLogin, kTestPassword, "Tester");
    // The dash stands where the account's name would be: the portal knows this identity and
    // ticket, but no game account belongs to them.
    text += TestRealmPlatformLine("-", GcPlatformGetAccountId(), kTicketText);
    ASSERT_TRUE(m_realm.Accounts().LoadText(text));
    std::vector<uint32_t> errors;
    ASSERT_TRUE(GcTestRun(
        [&] {
            ASSERT_TRUE(GcNetInit(m_realm.Config()));
            GcPlatformRequestTicket();
            GcPlatformRunCallbacks();
        },
        [&](const GcTestEvent& e) {
            if (e.code == NET_EVENT_PLATFORM_TICKET)
                NetGameClientPlatformLogin(0, nullptr);
            if (e.code != NET_EVENT_LOGIN)
                return false;
            errors.push_back(U32(e));
            // The second attempt starts from the first one's answer, with creating allowed this
            // time. The first login event gives 11 and keeps the run going; the second gives 3061
            // and ends it.
            if (errors.size() == 1)
                NetGameClientPlatformLogin(1, nullptr);
            return errors.size() == 2;
        }));
    EXPECT_EQ(errors, (std::vector<uint32_t>{11, 3061}));
    EXPECT_EQ(TestAuthServerGetStats(m_realm.Auth()).logins, 0u);
}

// Without a ticket the platform refuses its answer: record 213 says 250,
// the login result carries 250 at once and the link answers 250.
TEST_F(GcPlatformLoginTest, NoTicketIsAnErrorNotACrash) {
    // Set before the callbacks run, so the one request is answered with result 2 and the callback
    // gets a null text.
    s_fake.answer = false;
    std::vector<GcTestEvent> events;
    ASSERT_TRUE(GcTestRun(
        [&] {
            ASSERT_TRUE(GcNetInit(m_realm.Config()));
            GcPlatformRequestTicket();
            GcPlatformRunCallbacks();
        },
        [&](const GcTestEvent& e) {
            if (e.code == NET_EVENT_PLATFORM_TICKET) {
                // Both calls post their answers at once when there is no ticket, so the order of
                // these two lines fixes the order of the events checked below: ticket, link,
                // login.
                NetGameClientPlatformLink();
                NetGameClientPlatformLogin(1, nullptr);
            }
            return e.code == NET_EVENT_LOGIN;
        },
        &events));
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].code, uint32_t(NET_EVENT_PLATFORM_TICKET));
    EXPECT_EQ(U32(events[0]), uint32_t(NET_ERROR_NO_TICKET));
    EXPECT_EQ(events[1].code, uint32_t(NET_EVENT_PLATFORM_LINK));
    EXPECT_EQ(events[1].data.size(), 28u);
    EXPECT_EQ(U32(events[1]), uint32_t(NET_ERROR_NO_TICKET));
    EXPECT_EQ(U32(events[2]), uint32_t(NET_ERROR_NO_TICKET));
    // The missing ticket is noticed before anything is sent, so the portal must have seen no
    // request at all.
    EXPECT_TRUE(TestPortalGetBodies(m_realm.Portal()).empty());
}

TEST_F(GcPlatformLoginTest, LinkWithATicketAnswers253) {
    std::vector<GcTestEvent> events;
    ASSERT_TRUE(GcTestRun(
        [&] {
            ASSERT_TRUE(GcNetInit(m_realm.Config()));
            GcPlatformRequestTicket();
            GcPlatformRunCallbacks();
        },
        [&](const GcTestEvent& e) {
            if (e.code == NET_EVENT_PLATFORM_TICKET)
                NetGameClientPlatformLink();
            return e.code == NET_EVENT_PLATFORM_LINK;
        },
        &events));
    // The ticket record comes first and the link's answer second; nothing else may be posted
    // between them.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(U32(events[1]), uint32_t(NET_ERROR_PLATFORM_LINK));
}

// The remembered login through the records 211, 210 and 212, in a store in
// memory: written, read back whole, deleted, then missing.
TEST_F(GcPlatformLoginTest, RememberedLoginRecords) {
    // A store in memory keeps the test away from the login the user really has stored, and makes
    // it start empty.
    IOsCredStore* store = OsCredCreateMemoryStore();
    OsCredSetStore(store);
    std::vector<GcTestEvent> events;
    // An EXPECT and not an ASSERT, so that a failed run still reaches the lines below that take
    // the store out and delete it.
    EXPECT_TRUE(GcTestRun(
        [&] {
            ASSERT_TRUE(GcNetInit(m_realm.Config()));
            NetGameClientCredentialWrite(kTestLogin, kTestPassword);
            NetGameClientCredentialRead();
            // The read before this finds the login; the read and the delete after it find nothing
            // and give the two error results.
            NetGameClientCredentialDelete();
            NetGameClientCredentialRead();
            NetGameClientCredentialDelete();
        },
        [&](const GcTestEvent&) { return events.size() == 5; }, &events));
    // The store is taken out before it is deleted, so nothing is left pointing at freed memory.
    OsCredSetStore(nullptr);
    delete store;
    ASSERT_EQ(events.size(), 5u);
    const uint32_t codes[] = {NET_EVENT_CREDENTIAL_WRITE, NET_EVENT_CREDENTIAL_READ, NET_EVENT_CREDENTIAL_DELETE,
                              NET_EVENT_CREDENTIAL_READ, NET_EVENT_CREDENTIAL_DELETE};
    const uint32_t results[] = {0, 0, 0, NET_ERROR_NO_CREDENTIAL, NET_ERROR_CREDENTIAL_DELETE};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(events[i].code, codes[i]) << i;
        EXPECT_EQ(U32(events[i]), results[i]) << i;
    }
    ASSERT_EQ(events[1].data.size(), 336u);
    char16_t name[64], password[101];
    memcpy(name, events[1].data.data() + 4, sizeof(name));
    // The password begins behind the result and the name, at 4 + 128 = 132 bytes. The offsets are
    // written out here because the record's type is private to the login code.
    memcpy(password, events[1].data.data() + 4 + sizeof(name), sizeof(password));
    EXPECT_EQ(std::u16string(name), kTestLogin);
    EXPECT_EQ(std::u16string(password), kTestPassword);
}

}  // namespace
