// Through the realm: an account changes its e-mail address (its login name)
// and logs in with the new one; the accounts file's refusals and an address
// another account holds are answered as errors; the file's rights, features,
// account type and promotion bits reach the client.
#include "Game/Net/Cli/GcApi.h"
#include "Game/Net/Cli/GcNetTestUtil.h"
#include "Game/Net/Cli/GcPortal.h"
#include "Tools/TestRealm/TestAuthAccounts.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Drives a client against an in-process realm and also checks the accounts table on its own. In
// the client tests the first lambda starts the login and the second sees each event, returning
// true once the awaited answer has come; results go to locals that are checked after the run.
// ErrorOf reads the error code at the front of an event's data and gives 0xFFFFFFFF for a shorter
// record, so a truncated answer can't pass for success, which is 0. The table tests load account
// text directly and need neither client nor events.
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
    // Starts as a failure, so the later check for 0 needs a real answer.
    uint32_t renameError = 0xFFFFFFFF;
    const GcNetConfig config = realm.Config();
    ASSERT_TRUE(GcTestRun(
        [&] {
            // A failed ASSERT returns from this lambda only, not from the test.
            ASSERT_TRUE(GcNetInit(config));
            GcTestTokenLogin(realm);
        },
        [&](const GcTestEvent& event) {
            if (event.code == NET_EVENT_LOGIN) {
                EXPECT_EQ(ErrorOf(event.data), 0u);
                // The rename is sent only after the login has been answered, and false keeps the
                // run going until its own event arrives.
                NetGameClientAccountChangeName(kMoved, kTestPassword);
                return false;
            }
            if (event.code != NET_EVENT_ACCOUNT_RENAME)
                return false;
            renameError = ErrorOf(event.data);
            return true;
        }));
    EXPECT_EQ(renameError, 0u);
    // The two checks together show that the address moved: the same password works under the new
    // one and no longer under the old.
    EXPECT_NE(realm.Accounts().CheckPassword(kMoved, kTestPassword), nullptr);
    EXPECT_EQ(realm.Accounts().CheckPassword(kTestLogin, kTestPassword), nullptr);

    // A new login through the portal with the new address.
    uint32_t loginError = 0xFFFFFFFF;
    // The realm is the same object as in the first run, so this login depends on the change made
    // there.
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

TEST(TestRealmEmail, SeveralGameAccountsBehindOnePortalLogin) {
    GcTestRealm realm;
    ASSERT_TRUE(realm.Ready() && realm.Portal());
    // Both accounts share login and password and differ only in alias. The character lines go by
    // alias, two for Tester and one for Second, so the count at the end tells which account was
    // entered.
    ASSERT_TRUE(realm.Accounts().LoadText(TestRealmAccountLine(kTestLogin, kTestPassword, "Tester") + "\n" +
                                          TestRealmAccountLine(kTestLogin, kTestPassword, "Second") +
                                          "\ncharacter Tester Aria Swift\ncharacter Tester Borin Oak\n"
                                          "character Second Cara New\n"));
    std::vector<uint32_t> errors;
    std::vector<std::u16string> aliases;
    uint32_t characters = 0;
    const GcNetConfig config = realm.Config();
    ASSERT_TRUE(GcTestRun(
        [&] {
            ASSERT_TRUE(GcNetInit(config));
            NetGameClientPortalLogin(kTestLogin, kTestPassword, nullptr);
        },
        [&](const GcTestEvent& event) {
            if (event.code == NET_EVENT_LOGIN) {
                errors.push_back(ErrorOf(event.data));
                // The first login event is the refusal that asks for a choice. Selecting an alias
                // brings a second login event, so the run must go on.
                if (errors.size() == 1) {
                    // The choice the account dialogs offer.
                    PortalError error{};
                    PortalGetAccounts(&error, &aliases);
                    NetGameClientSelectPortalAccount(u"Second");
                    return false;
                }
                // An error on the second login ends the run at once; on success the login state is
                // still to come.
                return errors.back() != 0;
            }
            // The size test passes over any login state that arrives before the chosen account has
            // logged in.
            if (event.code == NET_EVENT_LOGIN_STATE && errors.size() == 2) {
                characters = NetGameClientGetCharacterCount();
                return true;
            }
            return false;
        }));
    EXPECT_EQ(errors, (std::vector<uint32_t>{NET_ERROR_TOO_MANY_ACCOUNTS, 0}));
    // The aliases come in the order of the file's lines.
    EXPECT_EQ(aliases, (std::vector<std::u16string>{u"Tester", u"Second"}));
    EXPECT_EQ(characters, 1u);  // the second game account's
}

TEST(TestRealmEmail, RefusalsOnDemandAndTakenAddresses) {
    TestRealmAccounts accounts;
    // A refuse line names the alias, the request and the error code to answer with.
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
    // Upper case against beta's lower-case address shows that the comparison ignores case.
    EXPECT_EQ(accounts.ChangeEmail(alpha, u"B@HM.TEST", digest), TEST_REALM_ERROR_ADDRESS_TAKEN);
    EXPECT_NE(accounts.CheckPassword(u"a@hm.test", u"pw"), nullptr);  // unchanged
    // In turn: a code of zero, an unknown request, an unknown alias and a missing code.
    for (const char* line : {"refuse alpha email 0", "refuse alpha mail 3", "refuse nobody email 3",
                             "refuse alpha email"}) {
        TestRealmAccounts bad;
        EXPECT_FALSE(bad.LoadText(TestRealmAccountLine(u"a@hm.test", u"pw", "alpha") + "\n" + line + "\n")) << line;
    }
}

TEST(TestRealmEmail, RightsFeaturesTypeAndPromotionBitsFromTheAccountsFile) {
    GcTestRealm realm;
    ASSERT_TRUE(realm.Ready());
    // Rights and promotion bits are read as hexadecimal with or without 0x: 20000 becomes 0x20000
    // and 804 becomes 0x804.
    ASSERT_TRUE(realm.Accounts().LoadText(TestRealmAccountLine(kTestLogin, kTestPassword, "Tester") +
                                          "\nrights Tester 0x7 20000\nfeature Tester 91 2\nfeature Tester 27 1\n"
                                          "type Tester 9\npromotion Tester 804\n"));
    uint32_t bits = 0, bitsError = 0xFFFFFFFF;
    uint64_t rightsA = 0, rightsB = 0;
    // The 99 makes the later check for 0 meaningful: an account without feature 5 must report 0.
    uint32_t type = 0, feature91 = 0, feature27 = 0, feature5 = 99;
    const GcNetConfig config = realm.Config();
    ASSERT_TRUE(GcTestRun(
        [&] {
            ASSERT_TRUE(GcNetInit(config));
            GcTestTokenLogin(realm);
        },
        [&](const GcTestEvent& event) {
            // The account's values are read once the login is answered, while the promotion bits
            // need a request and an event of their own.
            if (event.code == NET_EVENT_LOGIN) {
                rightsA = NetGameClientGetAccountRights(false);
                rightsB = NetGameClientGetAccountRightsEx(false);
                type = NetGameClientGetAccountType();
                feature91 = NetGameClientGetAccountFeatureCount(91);
                feature27 = NetGameClientGetAccountFeatureCount(27);
                feature5 = NetGameClientGetAccountFeatureCount(5);
                NetGameClientShopPromotionBits();
                return false;
            }
            // The event holds a four-byte error and then the four-byte bits; a shorter one is
            // passed over and the wait goes on.
            if (event.code != NET_EVENT_SHOP_PROMOTIONS || event.data.size() < 8)
                return false;
            memcpy(&bitsError, event.data.data(), 4);
            memcpy(&bits, event.data.data() + 4, 4);
            return true;
        }));
    EXPECT_EQ(rightsA, 0x7u);
    EXPECT_EQ(rightsB, 0x20000u);
    EXPECT_EQ(type, 9u);
    EXPECT_EQ(feature91, 2u);
    EXPECT_EQ(feature27, 1u);
    EXPECT_EQ(feature5, 0u);
    EXPECT_EQ(bitsError, 0u);
    EXPECT_EQ(bits, 0x804u);
}

TEST(TestRealmEmail, AccountValueLinesAreChecked) {
    // The numeric cases sit just outside the ranges: 17 hex digits exceed 64 bits, 100000000 in
    // hex exceeds 32, and 70000 exceeds the 65535 allowed for a feature's id or count.
    for (const char* line : {"rights Tester 7", "rights Tester 7 zz", "rights Tester 7 12345678901234567",
                             "feature Tester 0 1", "feature Tester 70000 1", "feature Tester 5 -1",
                             "feature Tester 5 70000", "type Tester x", "promotion Tester 100000000",
                             "promotion Nobody 4", "type Tester 3 4"}) {
        // A fresh table for each line keeps one refusal from affecting the next.
        TestRealmAccounts bad;
        EXPECT_FALSE(bad.LoadText(TestRealmAccountLine(u"a@hm.test", u"pw", "Tester") + "\n" + line + "\n")) << line;
    }
    TestRealmAccounts good;
    // The largest accepted values: sixteen f digits fill 64 bits and 65535 is the top count. The
    // prefix may also be written 0X.
    ASSERT_TRUE(good.LoadText(TestRealmAccountLine(u"a@hm.test", u"pw", "Tester") +
                              "\nrights Tester 0X1 ffffffffffffffff\nfeature Tester 134 65535\n"));
    const TestRealmAccount* account = good.CheckPassword(u"a@hm.test", u"pw");
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->rightsA, 1u);
    EXPECT_EQ(account->rightsB, 0xFFFFFFFFFFFFFFFFull);
    ASSERT_EQ(account->features.size(), 1u);
    EXPECT_EQ(account->features[0].second, 65535u);
}

}  // namespace
