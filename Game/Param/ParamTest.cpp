/*
 * Tests the command-line parser through its public functions. The parsed settings live outside the
 * fixture and a parse takes effect only once, so the fixture resets them before and after a test,
 * and a test that parses several texts resets them again inside its loop. Text goes in through
 * Parse, widened to UTF-16, and comes back through the getters. Problem lines go to CatchReport,
 * which gathers them in s_reported for comparison, while the usage and version texts are captured
 * in memory by Printed.
 */
#include "Game/Param/Param.h"

#include "Base/Rtl/Program.h"
#include "Base/Rtl/StrTestUtil.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// ParamReportFunc is a plain function pointer without a context argument, so the caught lines need
// a place at namespace scope. SetUp empties it; a loop that parses again within one test must
// empty it itself.
std::vector<std::string> s_reported;

void CatchReport(const char line[]) {
    // The vector stores its own copy, so the line need not outlive the call.
    s_reported.push_back(line);
}

std::string Printed(void (*print)(FILE*)) {
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    print(out);
    // The stream must be closed before text and size are read: open_memstream brings them up to
    // date only on a flush or close. The buffer then belongs to this function, which copies it and
    // frees it.
    fclose(out);
    std::string result(text, size);
    free(text);
    return result;
}

class ParamTest : public testing::Test {
protected:
    void SetUp() override {
        // Resetting comes first because a parse after an earlier one does nothing; without it a
        // test would see the settings of the one before.
        ParamResetForTest();
        s_reported.clear();
        ParamSetReportFunc(CatchReport);
    }
    void TearDown() override {
        ParamResetForTest();
        // Null puts problem lines back on standard error, so CatchReport does not stay installed
        // after the test.
        ParamSetReportFunc(nullptr);
    }
    void Parse(const std::string& text) { ParamParseText(TestWide(text).c_str()); }
    std::string String(uint32_t id) { return TestNarrow(ParamGetString(id)); }
};

TEST_F(ParamTest, NoArgumentsLeavesEveryDefault) {
    Parse("");
    // The loops run over whole id ranges, so ids without a name in ParamId, such as flags 0 and 3,
    // are checked as well.
    for (uint32_t id = 0; id < PARAM_FLAGS; ++id)
        EXPECT_EQ(ParamGetFlag(id), 0u) << id;
    for (uint32_t id = PARAM_STRING_FIRST; id < PARAM_STRING_FIRST + PARAM_STRINGS; ++id)
        EXPECT_EQ(String(id), "") << id;
    for (uint32_t id = PARAM_VALUE_FIRST; id < PARAM_VALUE_FIRST + PARAM_VALUES; ++id)
        EXPECT_EQ(ParamGetValue(id), 0u) << id;
}

// Every row of the table reaches its id and no other.
TEST_F(ParamTest, EveryOptionSetsItsOwnId) {
    const ParamOption* table = ParamGetOptionTable();
    for (unsigned row = 0; row < PARAM_OPTIONS; ++row) {
        // One parse per reset: without this line only the first row would be parsed and the later
        // ones would fail.
        ParamResetForTest();
        std::string word = TestNarrow(table[row].word);
        uint32_t id = table[row].id;
        bool isString = id >= PARAM_STRING_FIRST && id < PARAM_VALUE_FIRST;
        bool isValue = id >= PARAM_VALUE_FIRST;
        // The id's range decides the form of the argument: 44..55 gets "=abc", 56..61 gets "=7",
        // and a flag gets the bare word, which must set it to 1.
        Parse("-" + word + (isString ? "=abc" : isValue ? "=7" : ""));
        for (uint32_t f = 0; f < PARAM_FLAGS; ++f)
            EXPECT_EQ(ParamGetFlag(f), f == id ? 1u : 0u) << word << " flag " << f;
        for (uint32_t s = PARAM_STRING_FIRST; s < PARAM_VALUE_FIRST; ++s)
            EXPECT_EQ(String(s), s == id ? "abc" : "") << word << " string " << s;
        for (uint32_t v = PARAM_VALUE_FIRST; v < PARAM_VALUE_FIRST + PARAM_VALUES; ++v)
            EXPECT_EQ(ParamGetValue(v), v == id ? 7u : 0u) << word << " value " << v;
    }
}

TEST_F(ParamTest, SwitchFormsAndNumberPrefixes) {
    struct Case {
        const char* text;
        uint32_t id;
        uint32_t expected;
    };
    // The three forms of 60 check the number bases: 0x3C is 3 * 16 + 12, and 074 is read as octal,
    // 7 * 8 + 4. A value that is no number leaves the 0 in place, and an unknown or stray word
    // does not stop the options after it.
    const Case kCases[] = {
        {"-log+", PARAM_FLAG_LOG, 1},
        {"-log-", PARAM_FLAG_LOG, 0},
        {"/log", PARAM_FLAG_LOG, 1},
        {"-fps=0x3C", PARAM_VALUE_FPS, 60},
        {"-fps:60", PARAM_VALUE_FPS, 60},
        {"-fps=074", PARAM_VALUE_FPS, 60},
        {"-fps=abc", PARAM_VALUE_FPS, 0},
        {"-unknown -exit", PARAM_FLAG_EXIT, 1},
        {"-EXIT", PARAM_FLAG_EXIT, 1},
        {"stray -exit", PARAM_FLAG_EXIT, 1},
        {"-stress=12", PARAM_VALUE_STRESS, 12},
    };
    for (const Case& c : kCases) {
        ParamResetForTest();
        Parse(c.text);
        uint32_t got = c.id < PARAM_FLAGS ? ParamGetFlag(c.id) : ParamGetValue(c.id);
        EXPECT_EQ(got, c.expected) << c.text;
    }
}

TEST_F(ParamTest, LongStringKeepsItsFirst259Characters) {
    std::string name(300, 'x');
    // Index 258 is the 259th character, the last one that fits beside the terminator in 260.
    // Ending on 'y' shows that the cut falls exactly there and that the start of the text is kept.
    name[258] = 'y';
    Parse("-character=" + name);
    std::string got = String(PARAM_STRING_CHARACTER);
    ASSERT_EQ(got.size(), 259u);
    EXPECT_EQ(got.back(), 'y');
}

TEST_F(ParamTest, SecondParseKeepsWhatWasSet) {
    Parse("-email=a@b.c");
    // The value 5 also shows that a flag set from code is stored as given and not reduced to 1.
    ParamSetFlag(PARAM_FLAG_FQDN, 5);
    ParamSetString(PARAM_STRING_EMAIL, u"other");
    Parse("-email=x@y.z -fqdn-");
    ParamParse();
    EXPECT_EQ(ParamGetFlag(PARAM_FLAG_FQDN), 5u);
    EXPECT_EQ(String(PARAM_STRING_EMAIL), "other");
}

TEST_F(ParamTest, WipedPasswordIsGone) {
    // The quotes enclose the whole option, so the space stays inside the password and does not
    // begin a new word.
    Parse("\"-password=se cret\" -email=e");
    EXPECT_EQ(String(PARAM_STRING_PASSWORD), "se cret");
    ParamWipeString(PARAM_STRING_PASSWORD);
    EXPECT_EQ(String(PARAM_STRING_PASSWORD), "");
    EXPECT_EQ(String(PARAM_STRING_EMAIL), "e");
}

// A mistake on the command line is told on one line naming the word; the
// rest of the line still counts.
TEST_F(ParamTest, MistakesAreToldOnOneLineEach) {
    struct Case {
        const char* text;
        const char* line;  // empty: nothing is told
        unsigned problems = 1;  // what refuses the command line
    };
    // Each text holds -exit to prove that the other options still count. It stands before the
    // response file because options after an unreadable one are left unread.
    const Case kCases[] = {
        {"-bogus -exit", "Hm: unknown option -bogus (Hm --help lists the options)"},
        {"-port x -exit", "Hm: option -port needs a number, not \"x\"; it is left out"},
        {"-fps=12ab -exit", "Hm: option -fps needs a number, not \"12ab\"; it is left out"},
        {"-log=yes -exit", "Hm: option -log takes no value but + or -, not \"yes\"; it is left out"},
        {"stray -exit", "Hm: ignoring \"stray\": options begin with - (Hm --help lists them)", 0},
        {"-exit @/nonexistent/options.rsp", "Hm: cannot read the response file /nonexistent/options.rsp"},
        {"-port=6112 -log+ -email=a -exit", "", 0},
    };
    for (const Case& c : kCases) {
        ParamResetForTest();
        s_reported.clear();
        Parse(c.text);
        if (c.line[0]) {
            ASSERT_EQ(s_reported.size(), 1u) << c.text;
            EXPECT_EQ(s_reported[0], c.line);
        } else {
            // The streamed s_reported[0] is evaluated only when the check fails, and then the
            // vector has a first element.
            EXPECT_TRUE(s_reported.empty()) << c.text << ": " << s_reported[0];
        }
        // The program refuses a command line with a mistake, but not for a
        // word that is no option (a link).
        EXPECT_EQ(ParamGetProblemCount(), c.problems) << c.text;
        EXPECT_EQ(ParamGetFlag(PARAM_FLAG_EXIT), 1u) << c.text;
        // The unreadable response file is named as such.
        EXPECT_EQ(ParamResponseFileUnreadable(), std::string(c.text).find('@') != std::string::npos)
            << c.text;
    }
}

// The usage text names every option with a line on what it does.
TEST_F(ParamTest, UsageDescribesEveryOption) {
    const std::string usage = Printed(ParamPrintUsage);
    // A result of 0 from rfind with position 0 means that the text starts with these words.
    EXPECT_EQ(usage.rfind("Usage: Hm ", 0), 0u) << usage;
    const ParamOption* table = ParamGetOptionTable();
    for (unsigned row = 0; row < PARAM_OPTIONS; ++row) {
        ASSERT_TRUE(table[row].help && table[row].help[0]) << row;
        const std::string word = "  -" + TestNarrow(table[row].word);
        const size_t at = usage.find(word);
        ASSERT_NE(at, std::string::npos) << word;
        // Cuts out the option's own line, from its word up to the line break, so a help text
        // standing on another line does not satisfy the check.
        const std::string line = usage.substr(at, usage.find('\n', at) - at);
        EXPECT_NE(line.find(table[row].help), std::string::npos) << line;
    }
    EXPECT_NE(usage.find("--version"), std::string::npos);
}

TEST_F(ParamTest, VersionNamesTheBuild) {
    EXPECT_TRUE(ParamIsVersionRequested(u"Hm --version"));
    // The word must stand alone: as the value of another option it does not ask for the version.
    EXPECT_FALSE(ParamIsVersionRequested(u"Hm -email=--version"));
    EXPECT_EQ(Printed(ParamPrintVersion), "Hollowmere client, build " + std::to_string(ProgramGetBuild()) + "\n");
}

TEST_F(ParamTest, HelpWords) {
    EXPECT_TRUE(ParamIsHelpRequested(u"--help"));
    EXPECT_TRUE(ParamIsHelpRequested(u"Hm -h"));
    EXPECT_TRUE(ParamIsHelpRequested(u"-log -?"));
    EXPECT_FALSE(ParamIsHelpRequested(u"-email=a--help"));
    EXPECT_FALSE(ParamIsHelpRequested(u"--helpme"));
    EXPECT_FALSE(ParamIsHelpRequested(u""));
}

TEST_F(ParamTest, IdsOutsideTheirKindAreProgrammingErrors) {
    // The ids lie just outside their ranges: 44 is the first string, 43 the last flag, 56 the
    // first value and 62 one past the last value. The pattern is matched against what the dying
    // process writes to standard error.
    EXPECT_DEATH(ParamGetFlag(44), "flag - PARAM_FLAG_FIRST");
    EXPECT_DEATH(ParamGetString(43), "string - PARAM_STRING_FIRST");
    EXPECT_DEATH(ParamGetString(56), "string - PARAM_STRING_FIRST");
    EXPECT_DEATH(ParamGetValue(62), "value - PARAM_VALUE_FIRST");
}

}  // namespace
