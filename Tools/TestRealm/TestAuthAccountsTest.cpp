#include "Tools/TestRealm/TestAuthAccounts.h"

#include <gtest/gtest.h>

namespace {

using Names = std::vector<std::u16string>;

TEST(TestAuthAccounts, DeletesAndRenamesLastForTheNextLogin) {
    TestRealmAccounts accounts;
    std::string text = TestRealmAccountLine(u"a@example.com", u"pw", "alpha") + "\n" +
                       TestRealmAccountLine(u"b@example.com", u"pw", "beta") + "\n" +
                       "character alpha Aria Swift\ncharacter alpha Borin Oak\ncharacter beta Cara New\n";
    ASSERT_TRUE(accounts.LoadText(text));
    const TestRealmAccount* alpha = accounts.CheckPassword(u"a@example.com", u"pw");
    const TestRealmAccount* beta = accounts.CheckPassword(u"b@example.com", u"pw");
    ASSERT_TRUE(alpha && beta);

    EXPECT_TRUE(accounts.RenameCharacter(alpha, u"borin oak", u"Borin Elm"));  // found in any case
    EXPECT_FALSE(accounts.RenameCharacter(alpha, u"Aria Swift", u"BORIN ELM"));  // the name is taken
    EXPECT_FALSE(accounts.RenameCharacter(alpha, u"Nobody", u"Someone"));
    EXPECT_FALSE(accounts.RenameCharacter(alpha, u"Aria Swift", u""));
    EXPECT_FALSE(accounts.DeleteCharacter(alpha, u"Cara New"));  // another account's character
    EXPECT_TRUE(accounts.DeleteCharacter(alpha, u"ARIA SWIFT"));
    EXPECT_EQ(accounts.Characters(alpha), (Names{u"Borin Elm"}));
    EXPECT_EQ(accounts.Characters(beta), (Names{u"Cara New"}));
    EXPECT_EQ(accounts.Characters(nullptr), Names{});
}

}  // namespace

namespace {

// The e-mail status line: a known account and a status of 0 to 3, else the
// whole file is refused.
TEST(TestAuthAccounts, MailStatusLines) {
    const std::string account = TestRealmAccountLine(u"a@realm.test", u"pw", "a");
    struct Case {
        const char* line;
        bool loads;
        uint32_t status;
    };
    const Case kCases[] = {
        {"", true, 1},  // the status of an account without a line
        {"mail a 0\n", true, 0},
        {"mail a 2\n", true, 2},
        {"mail a 3\n", true, 3},
        {"mail a 4\n", false, 0},
        {"mail b 2\n", false, 0},
        {"mail a\n", false, 0},
        {"mail a 2 more\n", false, 0},
    };
    for (const Case& c : kCases) {
        TestRealmAccounts accounts;
        ASSERT_EQ(accounts.LoadText(account + c.line), c.loads) << c.line;
        if (c.loads) {
            EXPECT_EQ(accounts.CheckPassword(u"a@realm.test", u"pw")->mailStatus, c.status) << c.line;
        }
    }
}

}  // namespace

namespace {

// The territory line: a known account and a territory of 0 to 6, else the
// whole file is refused; 2 without a line.
TEST(TestAuthAccounts, TerritoryLines) {
    const std::string account = TestRealmAccountLine(u"a@realm.test", u"pw", "a");
    struct Case {
        const char* line;
        bool loads;
        uint32_t territory;
    };
    const Case kCases[] = {
        {"", true, 2},
        {"territory a 0\n", true, 0},
        {"territory a 5\n", true, 5},
        {"territory a 7\n", false, 0},
        {"territory b 1\n", false, 0},
        {"territory a\n", false, 0},
        {"territory a 1 2\n", false, 0},
    };
    for (const Case& c : kCases) {
        TestRealmAccounts accounts;
        ASSERT_EQ(accounts.LoadText(account + c.line), c.loads) << c.line;
        if (c.loads) {
            EXPECT_EQ(accounts.CheckPassword(u"a@realm.test", u"pw")->territory, c.territory) << c.line;
        }
    }
}

}  // namespace
