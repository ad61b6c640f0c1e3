/*
 * Feeds whole command lines to the parser and compares the return value, the options reported as
 * given and a text log of the error callbacks. The table-driven tests give every case a fresh
 * parser and a fresh Recorder, which travels through CmdParse as the callbacks' user pointer and
 * collects errors and surplus words. The response-file tests first write their inputs to a
 * temporary folder and name them in the line with "@". Each test has to close its parsers, because
 * the fixture's TearDown expects no handle to be open.
 */
#include "Base/Rtl/CmdParser.h"

#include "Base/Os/OsCommandLine.h"
#include "Base/Os/OsPath.h"
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/StrTestUtil.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Numbering starts at 1, so 0 names no option; the misuse test relies on that, and on 99 being
// absent.
enum : uint32_t {
    ID_WINDOWED = 1,
    ID_NOSOUND,
    ID_NOPATCHUI,
    ID_EMAIL,
    ID_PORT,
    ID_OFFSET,
    ID_SCALE,
    ID_FQDN,
    ID_CASE,
    ID_LOG,
    ID_LODFULL,
};

// The order matters to the expected strings, since Given walks this table: "-nosoundwindowed" is
// still reported with windowed first. Several names share a beginning (nosound and nopatchui, log
// and lodfull) to exercise options that are run together in one word.
const CmdDef kOptions[] = {
    {CMD_TYPE_FLAG, u"windowed", ID_WINDOWED},
    {CMD_TYPE_FLAG, u"nosound", ID_NOSOUND},
    {CMD_TYPE_FLAG, u"nopatchui", ID_NOPATCHUI},
    {CMD_TYPE_STRING, u"email", ID_EMAIL},
    {CMD_TYPE_UNSIGNED, u"port", ID_PORT},
    {CMD_TYPE_INT, u"offset", ID_OFFSET},
    {CMD_TYPE_FLOAT, u"scale", ID_SCALE},
    {CMD_TYPE_FLAG | CMD_FLAG_DEFAULT_ON, u"fqdn", ID_FQDN},
    {CMD_TYPE_FLAG | CMD_FLAG_CASE_SENSITIVE, u"Case", ID_CASE},
    {CMD_TYPE_FLAG, u"log", ID_LOG},
    {CMD_TYPE_FLAG, u"lodfull", ID_LODFULL},
};

// What the callbacks saw during one parse. The test sets acceptExtra beforehand to choose
// RecordExtra's answer.
struct Recorder {
    std::string errors;
    std::vector<std::string> extra;
    bool acceptExtra = false;
};

// Appends one error as code(argument,value)message; so that a single string comparison checks
// number, order and wording. "-port=12x" gives "2(port,12x)Argument port invalid value: 12x;".
void RecordError(const char16_t message[], unsigned code, const char16_t argument[], const char16_t value[],
                 void* user) {
    auto* recorder = static_cast<Recorder*>(user);
    recorder->errors +=
        std::to_string(code) + "(" + TestNarrow(argument) + "," + TestNarrow(value) + ")" + TestNarrow(message) + ";";
}

// Records the word before answering, so a refused word is in the list too. Returning 0 refuses it,
// which ends the parse with error 4.
unsigned RecordExtra(const char16_t word[], void* user) {
    auto* recorder = static_cast<Recorder*>(user);
    recorder->extra.push_back(TestNarrow(word));
    return recorder->acceptExtra ? 1 : 0;
}

// The options that were given, with their values.
std::string Given(HCmdParser parser) {
    std::string out;
    for (const CmdDef& def : kOptions) {
        // Options left at their default are skipped, so fqdn, which is on by default, shows up
        // only when the line mentions it.
        if (!CmdIsGiven(parser, def.id))
            continue;
        out += TestNarrow(def.name) + "=";
        // The mask drops modifiers such as CMD_FLAG_DEFAULT_ON, which would otherwise keep the
        // type from matching a case.
        switch (def.flags & CMD_TYPE_MASK) {
            case CMD_TYPE_STRING:
                // Appended piece by piece: GCC 12 at -O3 warns falsely
                // (-Wrestrict) on "literal" + std::string&&.
                out += '\'';
                out += TestNarrow(CmdGetString(parser, def.id));
                out += '\'';
                break;
            // Read as signed, so that "-offset=-5" prints -5.
            case CMD_TYPE_INT:
                out += std::to_string(CmdGetInt(parser, def.id));
                break;
            case CMD_TYPE_FLOAT:
                // std::to_string prints six decimals, hence "scale=1.500000" in the expectations.
                out += std::to_string(CmdGetFloat(parser, def.id));
                break;
            // Flags and unsigned options end up here; a flag prints as 0 or 1.
            default:
                out += std::to_string(CmdGetValue(parser, def.id));
                break;
        }
        out += " ";
    }
    return out;
}

class CmdParserTest : public testing::Test {
protected:
    // Runs after every test of this fixture and of the one derived from it, so a parser left open
    // fails the test that leaked it.
    void TearDown() override { EXPECT_EQ(HandleCountOpen(), 0u); }
};

class CmdResponseFileTest : public CmdParserTest {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test writes into a folder
    // that was not made.
    void SetUp() override { ASSERT_TRUE(m_temp.Made()); }
    // Returns the full path, ready to be put after an "@". The write is checked with EXPECT
    // because gtest's ASSERT macros need a function returning void.
    std::string Write(const char* name, const std::string& bytes) {
        const std::string path = m_dir + "/" + name;
        EXPECT_TRUE(TestWriteFile(path, bytes));
        return path;
    }
    // Builds little-endian UTF-16 with its byte order mark: "ab" becomes FF FE 61 00 62 00. The
    // zero high byte is right for ASCII input only.
    static std::string Utf16(const std::string& ascii) {
        std::string out("\xFF\xFE", 2);
        for (char ch : ascii) {
            out.push_back(ch);
            out.push_back(0);
        }
        return out;
    }
    // Must be declared before m_dir: members are initialised in declaration order, and m_dir takes
    // its path from this one.
    TestTempFolder m_temp{"hm-cmd"};
    const std::string m_dir = m_temp.Path();
};

}  // namespace

TEST_F(CmdParserTest, NamedOptionsByTheirRules) {
    struct Case {
        const char16_t* text;
        unsigned result;
        const char* given;
        const char* errors;
    };
    // A bad value is reported but does not fail the parse: "-port=12x" keeps 12, logs error 2 and
    // returns 1. An unknown name does fail it here: with no callback for extra words, error 0 is
    // followed by error 4 and the rest is not read, so "-bogus -windowed" leaves windowed not
    // given. In a run-together word a later name may leave out the beginning it shares with the
    // one before: "-nosoundpatchui" sets nopatchui by reusing "no", and "-logdfull" sets lodfull
    // by reusing "lo".
    const Case kCases[] = {
        {u"-windowed", 1, "windowed=1 ", ""},
        {u"-windowed-", 1, "windowed=0 ", ""},
        {u"-windowed+", 1, "windowed=1 ", ""},
        {u"/WINDOWED", 1, "windowed=1 ", ""},
        {u"-fqdn", 1, "fqdn=0 ", ""},
        {u"-fqdn+", 1, "fqdn=1 ", ""},
        {u"-windowed=x", 1, "windowed=0 ", "2(windowed,x)Argument windowed invalid value: x;"},
        {u"-email=a@b.c", 1, "email='a@b.c' ", ""},
        {u"/email:a@b.c", 1, "email='a@b.c' ", ""},
        {u"-email a@b.c", 1, "email='a@b.c' ", ""},
        {u"-email \"two words\"", 1, "email='two words' ", ""},
        {u"\"-email=two words\"", 1, "email='two words' ", ""},
        {u"-email -windowed", 1, "email='-windowed' ", ""},
        {u"-port6112", 1, "port=6112 ", ""},
        {u"-port 6112", 1, "port=6112 ", ""},
        {u"-port=0x10", 1, "port=16 ", ""},
        {u"-port=12x", 1, "port=12 ", "2(port,12x)Argument port invalid value: 12x;"},
        {u"-port=abc", 1, "port=0 ", "2(port,abc)Argument port invalid value: abc;"},
        {u"-offset=-5 -scale:1.5", 1, "offset=-5 scale=1.500000 ", ""},
        {u"-windowednosound", 1, "windowed=1 nosound=1 ", ""},
        {u"-nosoundwindowed", 1, "windowed=1 nosound=1 ", ""},
        {u"-nosoundpatchui", 1, "nosound=1 nopatchui=1 ", ""},
        {u"-loglodfull", 1, "log=1 lodfull=1 ", ""},
        {u"-logdfull", 1, "log=1 lodfull=1 ", ""},
        {u"/windowed/nosound", 1, "windowed=1 nosound=1 ", ""},
        {u"-windowed+nosound-", 1, "windowed=1 nosound=0 ", ""},
        {u"-Case", 1, "Case=1 ", ""},
        {u"-case -windowed", 0, "", "0(case,)Invalid argument: case;4(-case,)Too many arguments: -case;"},
        {u"-bogus -windowed", 0, "",
         "0(bogus,)Invalid argument: bogus;4(-bogus,)Too many arguments: -bogus;"},
        {u"-windowedbogus", 0, "windowed=1 ",
         "0(bogus,)Invalid argument: bogus;4(-windowedbogus,)Too many arguments: -windowedbogus;"},
        {u"-windowed -email", 1, "windowed=1 ", "2(email,)Argument email invalid value: ;"},
        {u"- -- /", 1, "", ""},
        {u"", 1, "", ""},
    };
    for (const Case& c : kCases) {
        HCmdParser parser = CmdParserCreate(kOptions, std::size(kOptions));
        Recorder recorder;
        // The null second argument means no callback takes surplus words, which is why an unknown
        // option ends in "Too many arguments".
        EXPECT_EQ(CmdParse(parser, nullptr, RecordError, c.text, &recorder), c.result) << TestNarrow(c.text);
        EXPECT_EQ(Given(parser), c.given) << TestNarrow(c.text);
        EXPECT_EQ(recorder.errors, c.errors) << TestNarrow(c.text);
        CmdParserClose(parser);
    }
}

TEST_F(CmdParserTest, DefaultsBeforeAnyParse) {
    HCmdParser parser = CmdParserCreate(kOptions, std::size(kOptions));
    EXPECT_EQ(CmdGetValue(parser, ID_WINDOWED), 0u);
    EXPECT_EQ(CmdGetValue(parser, ID_FQDN), 1u);
    EXPECT_EQ(CmdGetValue(parser, ID_PORT), 0u);
    EXPECT_EQ(CmdGetFloat(parser, ID_SCALE), 0.0f);
    // Wrapped in a u16string so that the characters are compared rather than the pointers.
    EXPECT_EQ(std::u16string(CmdGetString(parser, ID_EMAIL)), u"");
    // Without an error callback the result still tells.
    EXPECT_EQ(CmdParse(parser, nullptr, nullptr, u"-nothing", nullptr), 0u);
    CmdParserClose(parser);
}

TEST_F(CmdParserTest, PositionalArguments) {
    // The optional entry is declared before the required one on purpose, to show that declaration
    // order does not decide which is filled first.
    const CmdDef defs[] = {
        {CMD_ARG_OPTIONAL | CMD_TYPE_STRING, nullptr, 1},
        {CMD_TYPE_FLAG, u"x", 2},
        {CMD_ARG_REQUIRED | CMD_TYPE_UNSIGNED, nullptr, 3},
    };
    struct Case {
        const char16_t* text;
        bool acceptExtra;
        unsigned result;
        const char* values;
        const char* errors;
        size_t extra;
    };
    // In "7 name extra more" both positional entries are taken, so "extra" goes to the callback:
    // refused, the parse stops after one word; accepted, "more" follows and two are recorded. In
    // "-unknown 7" the unknown word is reported and then used as the required number, which fails
    // with error 2 and leaves 0, so "7" falls to the optional string; the result is still 1.
    const Case kCases[] = {
        // The required argument is filled first, then the optional one.
        {u"7 name", false, 1, "7 'name'", "", 0},
        {u"7", false, 1, "7 ''", "", 0},
        {u"", false, 0, "0 ''", "3(,)Too few arguments;", 0},
        {u"-x", false, 0, "0 ''", "3(,)Too few arguments;", 0},
        {u"7 name extra more", false, 0, "7 'name'", "4(extra,)Too many arguments: extra;", 1},
        {u"7 name extra more", true, 1, "7 'name'", "", 2},
        {u"-unknown 7", false, 1, "0 '7'",
         "0(unknown,)Invalid argument: unknown;2(,-unknown)Argument  "
         "invalid value: -unknown;",
         0},
    };
    for (const Case& c : kCases) {
        HCmdParser parser = CmdParserCreate(defs, 3);
        Recorder recorder;
        recorder.acceptExtra = c.acceptExtra;
        EXPECT_EQ(CmdParse(parser, RecordExtra, RecordError, c.text, &recorder), c.result) << TestNarrow(c.text);
        const std::string values =
            std::to_string(CmdGetValue(parser, 3)) + " '" + TestNarrow(CmdGetString(parser, 1)) + "'";
        EXPECT_EQ(values, c.values) << TestNarrow(c.text);
        EXPECT_EQ(recorder.errors, c.errors) << TestNarrow(c.text);
        EXPECT_EQ(recorder.extra.size(), c.extra) << TestNarrow(c.text);
        CmdParserClose(parser);
    }
}

TEST_F(CmdResponseFileTest, ReadsOptionsFromFilesInEitherEncoding) {
    const std::string wide = Write("wide.rsp", Utf16("-windowed\r\n-email \"a b\"\r\n"));
    const std::string narrow = Write("narrow.rsp", "-port=99 -nosound");
    // Opening one response file from inside another; the words after the inner name must still be
    // read, so log is expected too.
    const std::string nested = Write("nested.rsp", "@" + narrow + " -log");
    // Ends with an option that still lacks its value, to show that the value may come from the
    // line after the file name.
    const std::string pending = Write("pending.rsp", "-email");
    // A FIFO is refused at once rather than waited on.
    const std::string fifo = m_dir + "/fifo.rsp";
    EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);

    struct Case {
        std::string text;
        unsigned result;
        const char* given;
        std::string errors;
    };
    // An unreadable file ends the parse: windowed, before it, stays set, and "-log", after it, is
    // not given. The "@" inside "after@x" does not name a file, because it is not at the start of
    // the word.
    const Case kCases[] = {
        {"@" + wide, 1, "windowed=1 email='a b' ", ""},
        {"@" + narrow + " -fqdn", 1, "nosound=1 port=99 fqdn=0 ", ""},
        {"@" + nested, 1, "nosound=1 port=99 log=1 ", ""},
        {"@" + pending + " after@x", 1, "email='after@x' ", ""},
        {"-windowed @" + m_dir + "/missing -log", 0, "windowed=1 ",
         "1(" + m_dir + "/missing,)Invalid file: " + m_dir + "/missing;"},
        {"-windowed @" + fifo + " -log", 0, "windowed=1 ", "1(" + fifo + ",)Invalid file: " + fifo + ";"},
    };
    for (const Case& c : kCases) {
        // Copies each char into one char16_t, which is correct for ASCII text and paths.
        std::u16string text(c.text.begin(), c.text.end());
        HCmdParser parser = CmdParserCreate(kOptions, std::size(kOptions));
        Recorder recorder;
        EXPECT_EQ(CmdParse(parser, nullptr, RecordError, text.c_str(), &recorder), c.result) << c.text;
        EXPECT_EQ(Given(parser), c.given) << c.text;
        EXPECT_EQ(recorder.errors, c.errors) << c.text;
        CmdParserClose(parser);
    }
}

TEST_F(CmdResponseFileTest, AFileNamingItselfStopsAtTheDepthLimit) {
    const std::string path = m_dir + "/self.rsp";
    // Every level sets windowed and then opens the same file again, so without a depth limit the
    // parse would not end.
    Write("self.rsp", "-windowed @" + path);
    const std::string word = "@" + path;
    const std::u16string text(word.begin(), word.end());
    HCmdParser parser = CmdParserCreate(kOptions, std::size(kOptions));
    Recorder recorder;
    EXPECT_EQ(CmdParse(parser, nullptr, RecordError, text.c_str(), &recorder), 0u);
    EXPECT_EQ(CmdGetValue(parser, ID_WINDOWED), 1u);
    // One error for the whole nest: the level that hits the limit reports it, and the levels above
    // stop without adding their own.
    EXPECT_EQ(recorder.errors, "1(" + path + ",)Invalid file: " + path + ";");
    CmdParserClose(parser);
}

TEST_F(CmdParserTest, TheProcessCommandLineSkipsTheProgramName) {
    const std::u16string line = OsGetCommandLine();
    char self[4096] = {};
    // readlink does not terminate what it writes; the zeroed buffer and the byte held back from
    // its size do.
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof(self) - 1), 0);
    const std::string program = self;
    const std::string base = program.substr(program.rfind('/') + 1);
    EXPECT_NE(TestNarrow(line.c_str()).find(base), std::string::npos);

    HCmdParser parser = CmdParserCreate(kOptions, std::size(kOptions));
    Recorder recorder;
    recorder.acceptExtra = true;
    // Null text makes the parser read the process's own command line. Accepting every extra word
    // lets the result be 1 whatever positional words the test was started with.
    EXPECT_EQ(CmdParse(parser, RecordExtra, nullptr, nullptr, &recorder), 1u);
    for (const std::string& word : recorder.extra)
        EXPECT_EQ(word.find(base), std::string::npos) << word;
    CmdParserClose(parser);
}

// Whatever the arguments hold, joining them into the process's command line
// and splitting that again gives each back unchanged: an argument can never
// turn into options, however its quotes and backslashes fall.
TEST_F(CmdParserTest, JoinedArgumentsSplitBackUnchanged) {
    const std::vector<std::string> kArgs = {
        "plain",
        "",
        "two words",
        "\"",
        "\"\"",
        "a\"b",
        "a\\\"b",
        "a\\\\\"b",
        "\\",
        "\\\\",
        "ends\\",
        "ends with blank\\",
        "C:\\dir\\file",
        "\\\\server\\share\\",
        "tab\there",
        "line\nbreak",
        "cr\rlf",
        "eof\x1Amark",
        "hollowmere:x\" -uninstall \"y",
        "hollowmere:x\\\" -uninstall \\\"y",
        "hollowmere:x\\\\\" -uninstall \\\\\"y",
        "hollowmere:\"\" -uninstall",
        "hollowmere:x\n-uninstall",
        "hollowmere:-password=x",
    };
    // Each argument alone, then all of them in one line.
    std::vector<std::vector<std::string>> lines;
    // Given as explicit text, the line keeps its first word, unlike the process command line
    // above, so "program" is expected back along with the arguments.
    for (const std::string& arg : kArgs)
        lines.push_back({"program", arg});
    lines.push_back({"program"});
    lines.back().insert(lines.back().end(), kArgs.begin(), kArgs.end());
    for (const std::vector<std::string>& args : lines) {
        const std::string line = OsJoinArguments(args);
        const std::u16string text = TestWide(line);
        HCmdParser parser = CmdParserCreate(kOptions, std::size(kOptions));
        Recorder recorder;
        recorder.acceptExtra = true;
        EXPECT_EQ(CmdParse(parser, RecordExtra, RecordError, text.c_str(), &recorder), 1u) << line;
        EXPECT_EQ(recorder.extra, args) << line;
        // An argument that broke out of its quotes would appear as a word such as "-uninstall",
        // which is not in kOptions and would be logged here as invalid.
        EXPECT_EQ(recorder.errors, "") << line;
        CmdParserClose(parser);
    }
}

// Inside quotes a backslash is plain unless a run of them ends at a quote;
// outside quotes backslashes are always plain.
TEST_F(CmdParserTest, QuotedWordsUndoTheirEscapes) {
    struct Case {
        const char16_t* text;
        std::vector<std::string> words;
    };
    const Case kCases[] = {
        {u"\"a b\" c", {"a b", "c"}},
        {u"\"a\\\"b\"", {"a\"b"}},
        {u"\"a\\\\\" b", {"a\\", "b"}},
        {u"\"a\\\\\\\"b\"", {"a\\\"b"}},
        {u"\"a\\b\"", {"a\\b"}},
        {u"a\\\"b", {"a\\", "b"}},
        {u"\"\" x", {"", "x"}},
        {u"\"unterminated \\\"", {"unterminated \""}},
    };
    for (const Case& c : kCases) {
        // With no options defined, the words all go to RecordExtra and can be compared as they
        // were split.
        HCmdParser parser = CmdParserCreate(nullptr, 0);
        Recorder recorder;
        recorder.acceptExtra = true;
        EXPECT_EQ(CmdParse(parser, RecordExtra, RecordError, c.text, &recorder), 1u) << TestNarrow(c.text);
        EXPECT_EQ(recorder.extra, c.words) << TestNarrow(c.text);
        CmdParserClose(parser);
    }
}

TEST_F(CmdParserTest, MisuseIsAProgrammingError) {
    // Positional entries carry no name, so one that has a name must be refused when the parser is
    // created.
    const CmdDef positionalWithName[] = {{CMD_ARG_OPTIONAL, u"name", 1}};
    EXPECT_DEATH(CmdParserCreate(positionalWithName, 1), "flagged");
    const CmdDef badType[] = {{0x500, u"name", 1}};
    EXPECT_DEATH(CmdParserCreate(badType, 1), "argType");
    HCmdParser parser = CmdParserCreate(kOptions, std::size(kOptions));
    // EXPECT_DEATH runs its statement in a child process, so this parser survives both calls and
    // still has to be closed here.
    EXPECT_DEATH(CmdGetValue(parser, 99), "arg");
    EXPECT_DEATH(CmdGetValue(parser, 0), "arg");
    CmdParserClose(parser);
}
