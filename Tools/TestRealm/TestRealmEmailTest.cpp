// Through the realm: an account changes its e-mail address (its login name)
// and logs in with the new one; the accounts file's refusals and an address
// another account holds are answered as errors.
#include "Game/Net/Cli/GcApi.h"
#include "Game/Net/Cli/GcNetTestUtil.h"
#include "Tools/TestRealm/TestAuthAccounts.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

uint32_t ErrorOf(const std::vector<uint8_t>& record) {
    uint32_t error = 0xFFFFFFFF;
    if (record.size() >= 4)
        memcpy(&error, record.data(), 4);
    return error;
}

TEST(TestRealmEmail, ChangedAddressIsTheNewLogin) {
    GcTestRealm realm;
    ASSERT_TRUE(realm.Ready() && realm.Portal());
    constexpr char16_t kMoved[] = u"moved@hm.test";
    uint32_t renameError = 0xFFFFFFFF;
    const GcNetConfig config = realm.Config();
    ASSERT_TRUE(GcTestRun(
        [&] {
            ASSERT_TRUE(GcNetInit(config));
            GcTestTokenLogin(realm);
        },
        [&](const GcTestEvent& event) {
            if (event.code == NET_EVENT_LOGIN) {
                EXPECT_EQ(ErrorOf(event.data), 0u);
                NetGameClientAccountChangeName(kMoved, kTestPassword);
                return false;
            }
            if (event.code != NET_EVENT_ACCOUNT_RENAME)
                return false;
            renameError = ErrorOf(event.data);
            return true;
        }));
    EXPECT_EQ(renameError, 0u);
    EXPECT_NE(realm.Accounts().CheckPassword(kMoved, kTestPassword), nullptr);
    EXPECT_EQ(realm.Accounts().CheckPassword(kTestLogin, kTestPassword), nullptr);

    // A new login through the portal with the new address.
    uint32_t loginError = 0xFFFFFFFF;
    ASSERT_TRUE(GcTestRun(
        [&] {
            ASSERT_TRUE(GcNetInit(config));
            NetGameClientPortalLogin(kMoved, kTestPassword, nullptr);
        },
        [&](const GcTestEvent& event) {
            if (event.code != NET_EVENT_LOGIN)
                return false;
            loginError = ErrorOf(event.data);
            return true;
        }));
    EXPECT_EQ(loginError, 0u);
}

TEST(TestRealmEmail, RefusalsOnDemandAndTakenAddresses) {
    TestRealmAccounts accounts;
    ASSERT_TRUE(accounts.LoadText(TestRealmAccountLine(u"a@hm.test", u"pw", "alpha") + "\n" +
                                  TestRealmAccountLine(u"b@hm.test", u"pw", "beta") + "\n" +
                                  "refuse beta email 34\nrefuse beta resend 9\n"));
    const TestRealmAccount* alpha = accounts.CheckPassword(u"a@hm.test", u"pw");
    const TestRealmAccount* beta = accounts.CheckPassword(u"b@hm.test", u"pw");
    ASSERT_TRUE(alpha && beta);
    const uint8_t digest[20] = {1, 2, 3};
    EXPECT_EQ(accounts.ChangeEmail(beta, u"c@hm.test", digest), 34u);
    EXPECT_EQ(accounts.ResendError(beta), 9u);
    EXPECT_EQ(accounts.ResendError(alpha), 0u);
    EXPECT_EQ(accounts.ChangeEmail(alpha, u"B@HM.TEST", digest), TEST_REALM_ERROR_ADDRESS_TAKEN);
    EXPECT_NE(accounts.CheckPassword(u"a@hm.test", u"pw"), nullptr);  // unchanged
    for (const char* line : {"refuse alpha email 0", "refuse alpha mail 3", "refuse nobody email 3",
                             "refuse alpha email"}) {
        TestRealmAccounts bad;
        EXPECT_FALSE(bad.LoadText(TestRealmAccountLine(u"a@hm.test", u"pw", "alpha") + "\n" + line + "\n")) << line;
    }
}

}  // namespace
