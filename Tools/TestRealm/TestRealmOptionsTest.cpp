/*
 * Parses option lines with TestRealmParseOptions and compares the resulting TestRealmOptions with
 * expected values. Most tests walk a table in one loop: a row holds a line, its outcome and the
 * fields that matter, and every parse starts from a fresh options object, so no row inherits
 * another's values. Accepted rows pin defaults and the switches an option brings along; refused
 * rows pin limits, malformed values and options that need each other. A refusal is a false return
 * with a text in the caller's reason buffer. The last test holds the usage text against the words
 * from TestRealmOptionWords.
 */
#include "Tools/TestRealm/TestRealmOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

TEST(TestRealmOptions, ReadsDecimalNumbersAndRefusesBadOptions) {
    // In a refused row port and seconds are only fillers; the loop compares them when the line was
    // accepted.
    struct Case {
        const char16_t* text;
        bool ok;
        unsigned port;
        unsigned seconds;
    };
    // Both spellings of a value, "-port 0" and "-port=0" or "-port:0", have to work. Read as
    // octal, 01750 would come out as 1000 and 09 would not be a number at all. 65535 is the last
    // port and 65536 the first one refused; the twenty-digit number does not fit 64 bits either,
    // so a parser that wraps around would be caught by it.
    const Case kCases[] = {
        {u"", true, TEST_REALM_DEFAULT_PORT, 0},
        {u"-port 0", true, 0, 0},
        {u"-port=01750 -seconds 09", true, 1750, 9},  // a leading zero is not octal
        {u"-port:65535", true, 65535, 0},
        {u"-port abc", false, 0, 0},
        {u"-port 0x10", false, 0, 0},
        {u"-port 65536", false, 0, 0},
        {u"-port 99999999999999999999", false, 0, 0},
        {u"-port -5", false, 0, 0},
        {u"-port 12ab", false, 0, 0},
        {u"-seconds 1.5", false, 0, 0},
        {u"-bogus", false, 0, 0},
        {u"stray", false, 0, 0},
        // A number option with no value after it is refused, not ignored.
        {u"-port", false, 0, 0},
        {u"-port 7 -seconds", false, 0, 0},
    };
    for (const Case& c : kCases) {
        TestRealmOptions options;
        char reason[256];
        const bool ok = TestRealmParseOptions(c.text, &options, reason, sizeof(reason));
        EXPECT_EQ(ok, c.ok) << reason;
        // When the outcome itself is wrong the check above has failed already; comparing a refused
        // row's fillers would only add misleading failures.
        if (ok && c.ok) {
            EXPECT_EQ(options.port, c.port);
            EXPECT_EQ(options.seconds, c.seconds);
        }
        // A refusal has to explain itself, so the reason may not be an empty string.
        if (!ok) {
            EXPECT_NE(reason[0], 0);
        }
    }
}

// The authentication server's own territory and its request for a second
// login.
TEST(TestRealmOptions, TerritoryAndRelogin) {
    struct Case {
        const char16_t* text;
        bool ok;
        unsigned territory;
        bool relogin;
    };
    // The empty line pins the defaults: territory 2 and no second login. Accepted territories run
    // from 0 to 6, so 6 and 7 sit on either side of the limit, and -1 has to be refused rather
    // than wrap to a large unsigned number.
    const Case kCases[] = {
        {u"", true, 2, false},
        {u"-territory 0 -relogin", true, 0, true},
        {u"-territory=6", true, 6, false},
        {u"-territory 7", false, 0, false},
        {u"-territory -1", false, 0, false},
        {u"-territory", false, 0, false},
    };
    for (const Case& c : kCases) {
        TestRealmOptions options;
        // Starts as an empty string, so that it can be printed in a failure message even if the
        // parser wrote nothing to it.
        char reason[256] = "";
        const bool ok = TestRealmParseOptions(c.text, &options, reason, sizeof(reason));
        EXPECT_EQ(ok, c.ok) << reason;
        if (ok && c.ok) {
            EXPECT_EQ(options.territory, c.territory);
            EXPECT_EQ(options.relogin, c.relogin);
        }
    }
}

// The realm's refusals for the walks: a delete error and full slots.
TEST(TestRealmOptions, DeleteErrorAndFullSlots) {
    struct Case {
        const char16_t* text;
        bool ok;
        unsigned deleteError;
        bool slotsFull;
    };
    // An explicit 0 is a legal delete error and gives the same field as leaving the option out.
    // 65536 is refused because it needs a seventeenth bit. The second row also shows that a switch
    // without a value can follow a number option without being taken for part of it.
    const Case kCases[] = {
        {u"", true, 0, false},
        {u"-deleteerror 43 -slotsfull", true, 43, true},
        {u"-deleteerror=0", true, 0, false},
        {u"-deleteerror 65536", false, 0, false},
        {u"-deleteerror x", false, 0, false},
        {u"-deleteerror", false, 0, false},
    };
    for (const Case& c : kCases) {
        TestRealmOptions options;
        char reason[256] = "";
        const bool ok = TestRealmParseOptions(c.text, &options, reason, sizeof(reason));
        EXPECT_EQ(ok, c.ok) << reason;
        if (ok && c.ok) {
            EXPECT_EQ(options.deleteError, c.deleteError);
            EXPECT_EQ(options.slotsFull, c.slotsFull);
        }
    }
}

TEST(TestRealmOptions, StoreAnswers) {
    struct Case {
        const char16_t* text;
        bool ok;
        // Rows fill this by position: initError, catalogError, currency, items, checkoutError,
        // checkoutSilent. A new field in the middle would shift the values of every row that
        // spells them out.
        TestRealmShopSettings shop;
        const char* store;
    };
    // Currency is -1 until -catalogcurrency is given, because 0 is a currency a line may ask for;
    // the row with "-catalogcurrency 0" keeps the two apart. Error 34 appears once as a catalog
    // error and once as a checkout error, so a parser that stored it in the wrong field would fail
    // one of the rows. Currency 16 and 201 items are refused.
    const Case kCases[] = {
        {u"", true, {}, ""},
        {u"-store=/tmp/s.txt -shopiniterror 11", true, {11, 0, -1, 0, 0, false}, "/tmp/s.txt"},
        {u"-catalogerror 34 -catalogcurrency 4 -catalogitems 100", true, {0, 34, 4, 100, 0, false}, ""},
        {u"-checkouterror 34 -checkoutsilent", true, {0, 0, -1, 0, 34, true}, ""},
        {u"-catalogcurrency 0", true, {0, 0, 0, 0, 0, false}, ""},
        {u"-catalogcurrency 16", false, {}, ""},
        {u"-catalogitems 201", false, {}, ""},
        {u"-checkouterror x", false, {}, ""},
    };
    for (const Case& c : kCases) {
        TestRealmOptions options;
        char reason[256] = "";
        const bool ok = TestRealmParseOptions(c.text, &options, reason, sizeof(reason));
        EXPECT_EQ(ok, c.ok) << reason;
        // Refused rows have an empty shop and store as fillers, so nothing after this line applies
        // to them.
        if (!ok || !c.ok)
            continue;
        // The option line is UTF-16 and the expected path is narrow text, so this covers the
        // conversion as well as the value.
        EXPECT_EQ(options.storeFile, c.store);
        EXPECT_EQ(options.shop.initError, c.shop.initError);
        EXPECT_EQ(options.shop.catalogError, c.shop.catalogError);
        EXPECT_EQ(options.shop.currency, c.shop.currency);
        EXPECT_EQ(options.shop.items, c.shop.items);
        EXPECT_EQ(options.shop.checkoutError, c.shop.checkoutError);
        EXPECT_EQ(options.shop.checkoutSilent, c.shop.checkoutSilent);
    }
}

// The world script is off unless asked for.
TEST(TestRealmOptions, WorldScene) {
    // Rows fill the flags by position, and flags left out at the end are false. Each row therefore
    // also states that its option does not turn on the remaining flags compared below. Add a new
    // flag after the last one; put anywhere else, it would shift the meaning of the longer rows.
    struct Case {
        const char16_t* text;
        bool world, merchant, services = false, guild = false, vote = false, observe = false, build = false,
             skills = false, wolfStill = false, gameMap = false, wolfAhead = false, competitive = false,
             waterMap = false, partyFlag = false, holdTravel = false, tradeAsk = false;
    };
    // Every option here turns on the world script, and some bring more: -services brings the
    // merchant, -votescene and -skilluse bring the game map. To read a row, count from world: in
    // the -votescene row the fifth value is vote and the tenth is gameMap. The -noticescene and
    // -entrycinematic rows check only that the world script comes on and the listed flags stay
    // off.
    const Case cases[] = {{u"", false, false},
                          {u"-worldscene", true, false},
                          {u"-slotsfull -worldscene", true, false},
                          {u"-merchant", true, true},
                          {u"-services", true, true, true},
                          {u"-noticescene", true, false},
                          {u"-entrycinematic", true, false},
                          {u"-guild", true, false, false, true},
                          {u"-votescene", true, false, false, false, true, false, false, false, false, true},
                          {u"-observe", true, false, false, false, false, true},
                          {u"-build", true, false, false, false, false, false, true},
                          {u"-skillscene", true, false, false, false, false, false, false, true},
                          {u"-skilluse", true, false, false, false, false, false, false, true, false, true},
                          {u"-wolfstill", true, false, false, false, false, false, false, false, true},
                          {u"-gamemap", true, false, false, false, false, false, false, false, false, true},
                          {u"-wolfahead", true, false, false, false, false, false, false, false, false, false, true},
                          {u"-competitive", true, false, false, false, false, false, false, false, false, false, false, true},
                          {u"-watermap", true, false, false, false, false, false, false, false, false, false, false, false,
                           true},
                          {u"-partyflag", true, false, false, false, false, false, false, false, false, false, false, false,
                           false, true},
                          {u"-holdtravel", true, false, false, false, false, false, false, false, false, false, false, false,
                           false, false, true},
                          {u"-tradeask", true, false, false, false, false, false, false, false, false, false, false, false,
                           false, false, false, true}};
    for (const Case& c : cases) {
        TestRealmOptions options;
        char reason[256] = "";
        // No row here is meant to be refused, so a refusal ends the test at once instead of
        // comparing fields of a failed parse.
        ASSERT_TRUE(TestRealmParseOptions(c.text, &options, reason, sizeof(reason))) << reason;
        EXPECT_EQ(options.worldScene, c.world);
        EXPECT_EQ(options.merchant, c.merchant);
        EXPECT_EQ(options.services, c.services);
        EXPECT_EQ(options.guild, c.guild);
        EXPECT_EQ(options.voteScene, c.vote);
        EXPECT_EQ(options.observe, c.observe) << "observe";
        EXPECT_EQ(options.build, c.build) << "build";
        EXPECT_EQ(options.skillScene, c.skills) << "skills";
        EXPECT_EQ(options.wolfStill, c.wolfStill) << "wolfstill";
        EXPECT_EQ(options.gameMap, c.gameMap) << "gamemap";
        EXPECT_EQ(options.wolfAhead, c.wolfAhead) << "wolfahead";
        EXPECT_EQ(options.competitive, c.competitive) << "competitive";
        EXPECT_EQ(options.waterMap, c.waterMap) << "watermap";
        EXPECT_EQ(options.partyFlag, c.partyFlag) << "partyflag";
        EXPECT_EQ(options.holdTravel, c.holdTravel) << "holdtravel";
        EXPECT_EQ(options.tradeAsk, c.tradeAsk) << "tradeask";
    }
}

// The villager talks with -npctalk; her buttons come with -npcbuttons,
// which brings her too.
TEST(TestRealmOptions, TheVillagerAndHerButtons) {
    struct Case {
        const char16_t* text;
        bool talk, buttons;
    };
    // The buttons option alone gives the same result as both options together, so naming -npctalk
    // as well is harmless.
    const Case cases[] = {{u"", false, false}, {u"-npctalk", true, false}, {u"-npcbuttons", true, true},
                          {u"-npctalk -npcbuttons", true, true}};
    for (const Case& c : cases) {
        TestRealmOptions options;
        char reason[256] = "";
        ASSERT_TRUE(TestRealmParseOptions(c.text, &options, reason, sizeof(reason))) << reason;
        EXPECT_EQ(options.npcTalk, c.talk);
        EXPECT_EQ(options.npcButtons, c.buttons);
        // The world script has no column of its own: it is expected exactly when the villager is,
        // off for the empty line and on for the other three.
        EXPECT_EQ(options.worldScene, c.talk);
    }
}

// The agents' checksums and clock pause lead into the world script; the
// pause is a number of milliseconds up to a minute.
TEST(TestRealmOptions, AgentChecksumsAndPause) {
    struct Case {
        const char16_t* text;
        bool ok, world, badSum;
        unsigned pauseMs;
    };
    // The pause limit is inclusive: 60000 is accepted and 60001 refused. A line with only
    // -agentbadsum leaves the pause at 0, and one with only -agentpause leaves the checksums
    // alone, so neither option implies the other.
    const Case cases[] = {
        {u"", true, false, false, 0},
        {u"-agentbadsum", true, true, true, 0},
        {u"-agentpause 2000", true, true, false, 2000},
        {u"-agentbadsum -agentpause=60000", true, true, true, 60000},
        {u"-agentpause 60001", false, false, false, 0},
        {u"-agentpause x", false, false, false, 0},
    };
    for (const Case& c : cases) {
        TestRealmOptions options;
        char reason[256] = "";
        ASSERT_EQ(TestRealmParseOptions(c.text, &options, reason, sizeof(reason)), c.ok) << reason;
        if (!c.ok) {
            // Both refused rows fail on -agentpause, which is why the name can be fixed here. A
            // refused row for another option would need its own expected text.
            EXPECT_NE(std::string(reason).find("-agentpause"), std::string::npos) << reason;
            continue;
        }
        EXPECT_EQ(options.worldScene, c.world);
        EXPECT_EQ(options.agentBadSum, c.badSum);
        EXPECT_EQ(options.agentPauseMs, c.pauseMs);
    }
}

// An environment fade names two tags and leads into the world script; a
// value that is not TAG:TO stops the program with a reason.
TEST(TestRealmOptions, EnvironmentFade) {
    TestRealmOptions options;
    char reason[256] = "";
    ASSERT_TRUE(TestRealmParseOptions(u"-envfade=0:1", &options, reason, sizeof(reason))) << reason;
    // Tag 0 is a legal start of a fade, so the tag numbers alone cannot tell whether one was asked
    // for; envFade says it.
    EXPECT_TRUE(options.envFade);
    EXPECT_TRUE(options.worldScene);
    EXPECT_EQ(options.envFadeFrom, 0u);
    EXPECT_EQ(options.envFadeTo, 1u);
    // In order: no second tag, a second tag that is no number, a third part, a tag that is too
    // large, and a negative tag.
    for (const char16_t* bad : {u"-envfade=1", u"-envfade=1:x", u"-envfade=1:2:3", u"-envfade=70000:1", u"-envfade=-1:2"}) {
        TestRealmOptions o;
        EXPECT_FALSE(TestRealmParseOptions(bad, &o, reason, sizeof(reason)));
        EXPECT_NE(std::string(reason).find("-envfade needs TAG:TO"), std::string::npos) << reason;
    }
}

// The mode is one exact character, not a number in the sense of -port: "01" is refused here, while
// -port takes 01750.
TEST(TestRealmOptions, FireworksTakeAModeOfZeroToTwo) {
    for (uint32_t mode : {0u, 1u, 2u}) {
        TestRealmOptions options;
        char reason[256] = "";
        // Adding the mode to the digit zero gives its character, so mode 2 yields "-fireworks=2".
        // This works for single digits only.
        const std::u16string text = u"-fireworks=" + std::u16string(1, char16_t(u'0' + mode));
        ASSERT_TRUE(TestRealmParseOptions(text.c_str(), &options, reason, sizeof(reason))) << reason;
        // Mode 0 is a real mode, so the fireworks flag must be on for it too.
        EXPECT_TRUE(options.fireworks);
        EXPECT_TRUE(options.worldScene);
        EXPECT_EQ(options.fireworksMode, mode);
    }
    for (const char16_t* bad : {u"-fireworks=3", u"-fireworks=", u"-fireworks=01", u"-fireworks=x"}) {
        TestRealmOptions o;
        char reason[256] = "";
        EXPECT_FALSE(TestRealmParseOptions(bad, &o, reason, sizeof(reason)));
        EXPECT_NE(std::string(reason).find("-fireworks needs a mode"), std::string::npos) << reason;
    }
}

// The login road's switches: the portal's one-time code, the e-mail status
// and a second game account of the -login account.
TEST(TestRealmOptions, LoginRoadSwitches) {
    struct Case {
        const char16_t* text;
        bool ok;
        bool otp;
        unsigned mail;
        const char* alias;
    };
    // Each -login line also names a password file and the certificate folder, since a login
    // without them is refused on its own; that way a refusal here comes from the switch under
    // test. The one-time code works with -accounts as well as with -login, but -mailstatus and
    // -gamealias are refused without -login. The e-mail status is 1 when not given; the 0 in
    // refused rows is a filler.
    const Case kCases[] = {
        {u"-login a@b.c -passwordfile=pw -certs=c", true, false, 1, ""},
        {u"-login a@b.c -passwordfile=pw -certs=c -portalotp -mailstatus 2 -gamealias Second", true, true, 2,
         "Second"},
        {u"-accounts=a -certs=c -portalotp", true, true, 1, ""},
        {u"-login a@b.c -passwordfile=pw -certs=c -mailstatus 4", false, false, 0, ""},
        {u"-accounts=a -certs=c -mailstatus 2", false, false, 0, ""},
        {u"-accounts=a -certs=c -gamealias Second", false, false, 0, ""},
        {u"-login a@b.c -passwordfile=pw -certs=c -gamealias=", false, false, 0, ""},
    };
    for (const Case& c : kCases) {
        TestRealmOptions options;
        char reason[256] = "";
        const bool ok = TestRealmParseOptions(c.text, &options, reason, sizeof(reason));
        EXPECT_EQ(ok, c.ok) << reason;
        if (ok && c.ok) {
            EXPECT_EQ(options.portalOtp, c.otp);
            EXPECT_EQ(options.mailStatus, c.mail);
            EXPECT_EQ(options.gameAlias, c.alias);
        }
        if (!ok) {
            EXPECT_NE(reason[0], 0);
        }
    }
}

// The realm's servers: a login needs its password file, accounts need the
// portal's certificate folder, the file server a loopback address.
TEST(TestRealmOptions, RealmServers) {
    struct Case {
        const char16_t* text;
        bool ok;
    };
    // Each refused row breaks one rule, so it cannot pass because of another. The address rows
    // cover an address outside 127.x.x.x, one with three parts, a part above 255 and one with five
    // parts. A password file without a login is refused just as a login without its password file
    // is. The file server needs neither accounts nor certificates, and 0 is accepted as its port.
    const Case kCases[] = {
        {u"-login tester -passwordfile=pw -certs=c", true},
        {u"-accounts=a.txt -certs=c -content=C.dat -fileaddr 127.0.0.2 -fileport 0 -authport 7000", true},
        {u"-content=C.dat", true},
        {u"-login tester -certs=c", false},
        {u"-passwordfile=pw -certs=c", false},
        {u"-login tester -passwordfile=pw", false},
        {u"-content=C.dat -fileaddr 10.0.0.2", false},
        {u"-content=C.dat -fileaddr 127.0.0", false},
        {u"-content=C.dat -fileaddr 127.0.0.256", false},
        {u"-content=C.dat -fileaddr 127.0.0.1.5", false},
        {u"-content=", false},
        {u"-authport 70000 -accounts=a -certs=c", false},
    };
    for (const Case& c : kCases) {
        TestRealmOptions options;
        char reason[256];
        const bool ok = TestRealmParseOptions(c.text, &options, reason, sizeof(reason));
        EXPECT_EQ(ok, c.ok) << reason;
        if (!ok) {
            EXPECT_NE(reason[0], 0);
        }
    }
    // The table checks only acceptance; this second parse looks at the values stored.
    TestRealmOptions options;
    char reason[256];
    ASSERT_TRUE(TestRealmParseOptions(u"-accounts=a.txt -certs=c -content=C.dat -fileaddr 127.1.2.3", &options,
                                      reason, sizeof(reason)));
    EXPECT_TRUE(options.Accounts());
    // No -port is on the line. The port number could not show that, because a user may give the
    // default explicitly.
    EXPECT_FALSE(options.portGiven);
    EXPECT_EQ(options.accountsFile, "a.txt");
    EXPECT_EQ(options.content, "C.dat");
    EXPECT_EQ(options.fileAddr, 0x7F010203u);
    // Neither -fileport nor -authport was given, so these two are defaults.
    EXPECT_EQ(options.filePort, TEST_REALM_DEFAULT_PORT);
    EXPECT_EQ(options.authPort, 0u);
}

// Asking for help is a successful parse, so a caller has to look at the help flag and cannot rely
// on the return value. The option is written with two dashes here, unlike the others in these
// tests.
TEST(TestRealmOptions, Help) {
    TestRealmOptions options;
    char reason[64];
    ASSERT_TRUE(TestRealmParseOptions(u"--help", &options, reason, sizeof(reason)));
    EXPECT_TRUE(options.help);
}

TEST(TestRealmOptions, UsageNamesEveryOption) {
    const std::string usage = TestRealmUsage();
    for (const std::string& word : TestRealmOptionWords()) {
        // The word must stand as an entry of its own: two spaces, the dash, the word, then a space
        // or an equals sign. For "port" the entry of -portalotp does not count, because an "a"
        // follows. An entry that ends its line right after the word would not be found.
        const bool named = usage.find("  -" + word + " ") != std::string::npos ||
                           usage.find("  -" + word + "=") != std::string::npos;
        EXPECT_TRUE(named) << word;
    }
}

}  // namespace
