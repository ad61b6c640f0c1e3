/*
 * Runs the profile API against small texts and files and compares the results with exact strings.
 * Most tests fill a profile from text or setters and then flatten it, either to a compact dump of
 * names and values or to the text a save would produce. Round trips feed saved text into a second
 * profile and compare the two. A shared fixture owns one profile and checks at the end that no
 * handle is left open, so a test must close whatever else it opens. A derived fixture adds a
 * temporary folder for the tests that go through files or the archive.
 */
#include "Base/Rtl/TextFile.h"
#include "Base/Services/Profile.h"

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Mem.h"
#include "Base/Rtl/StrTestUtil.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Every section, key and value in order: "[sec]key=a|b;" with "~" for an
// empty or missing value.
std::string Dump(HProfile profile) {
    std::string out;
    HProfSectionEnum sections = ProfileEnumSections(profile);
    while (const char16_t* section = ProfileEnumNextSection(sections)) {
        // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict)
        // on "literal" + std::string&&.
        out += '[';
        out += TestNarrow(section);
        out += ']';
        // Keys are looked up by the section name just returned, so this walk also tests lookup by
        // name, including the empty name of keys that precede the first header.
        HProfKeyEnum keys = ProfileEnumKeys(profile, section);
        while (const char16_t* key = ProfileEnumNextKey(keys)) {
            out += TestNarrow(key) + "=";
            // A key with no values gives a count of 0 and prints as "flag=;", which keeps it
            // distinct from a key whose first value is empty, such as ",a", printed as "~|a".
            const unsigned count = ProfileGetValueCount(profile, section, key);
            for (unsigned i = 0; i < count; ++i) {
                if (i)
                    out += "|";
                out += TestNarrow(ProfileGetString(profile, section, key, u"~", i));
            }
            out += ";";
        }
        ProfileEnumClose(keys);
    }
    ProfileEnumClose(sections);
    return out;
}

// The marked string is destroyed on return, before the caller makes its first query, so the tests
// also depend on the profile not needing this buffer once the call is over.
void AddText(HProfile profile, const std::u16string& body) {
    const std::u16string text = u"\uFEFF" + body;
    ProfileAddText(profile, text.data(), unsigned(text.size()));
}

// Builds the result from the unit count, not from a terminator, and frees the returned buffer once
// the copy exists, so callers have nothing to release.
std::u16string SavedText(HProfile profile) {
    ProfileText text = ProfileToText(profile);
    std::u16string result(text.text, text.chars);
    MemFree(text.text);
    return result;
}

class ProfileTest : public testing::Test {
protected:
    void SetUp() override { m_profile = ProfileCreate(); }
    // The profile is closed before the count is taken. An enumerator, file or second profile left
    // open by the test body then shows up as a nonzero count.
    void TearDown() override {
        ProfileClose(m_profile);
        EXPECT_EQ(HandleCountOpen(), 0u);
    }
    HProfile m_profile = nullptr;
};

class ProfileFileTest : public ProfileTest {
protected:
    // The base step must come first because it creates the profile. If the folder could not be
    // made, the fatal assertion makes the test framework skip the test body, while TearDown still
    // closes the profile.
    void SetUp() override {
        ProfileTest::SetUp();
        ASSERT_TRUE(m_temp.Made());
    }
    std::string Path(const char* name) const { return m_dir + "/" + name; }
    TestTempFolder m_temp{"hm-profile"};
    // Initialised from m_temp, so it must stay declared after it: members are constructed in
    // declaration order.
    const std::string m_dir = m_temp.Path();
};

}  // namespace

TEST_F(ProfileTest, ParsesTextsByTheFormatRules) {
    struct Case {
        const char* name;
        std::u16string body;
        std::string expected;
    };
    // Some results are easy to break. Trailing blanks are dropped at a line end but kept when the
    // text simply stops, so "k=v  " keeps both. CR LF inside quotes becomes a single LF. A comma
    // at the end adds no value: ",a,,b," gives four values, not five. Blanks between the brackets
    // stay part of a section name. When names differ only in case, the first spelling is the one
    // kept.
    const Case kCases[] = {
        {"mark only", u"", ""},
        {"section and values", u"[Prefs]\r\nKey = one, two\r\n", "[Prefs]Key=one|two;"},
        {"keys before any header", u"a=1\n[S]\nb=2", "[]a=1;[S]b=2;"},
        {"semicolon inside a value", u"[S]\nk=a;b", "[S]k=a;b;"},
        {"comment after a value", u"[S]\nk=a ;b\nm=c\t; x, y\n", "[S]k=a;m=c;"},
        {"comment lines", u";first\n  ; indented\n[S] ; after header\nk=v", "[S]k=v;"},
        {"comment at the very start", u";[S]\nk=v", "[]k=v;"},
        {"quoted value keeps commas and blanks", u"[S]\nk=\" a, b \",c", "[S]k= a, b |c;"},
        {"quote runs across lines", u"[S]\nk=\"x\r\ny\"\nn=1", "[S]k=x\ny;n=1;"},
        {"quoted semicolon after blank", u"[S]\nk=a \"; b\"", "[S]k=a ; b;"},
        {"empty values between commas", u"[S]\nk=,a,,b,", "[S]k=~|a|~|b;"},
        {"key without equals", u"[S]\nflag\nother ;c\n", "[S]flag=;other=;"},
        {"key with equals and nothing", u"[S]\nk=\n", "[S]k=;"},
        {"header without bracket", u"[Open\nk=v", "[Open]k=v;"},
        {"blanks inside names", u"[ My Sec ]\n  My Key\t = v ", "[ My Sec ]My Key=v ;"},
        {"last line keeps trailing blanks", u"[S]\nk=v  ", "[S]k=v  ;"},
        {"last key name keeps trailing blanks", u"[S]\nname  ", "[S]name  =;"},
        {"line end CR only", u"[S]\rk=v\rm=w", "[S]k=v;m=w;"},
        {"names ignore case", u"[Sec]\nKey=1\n[SEC]\nkey=2,3", "[Sec]Key=2|3;"},
        {"repeated key keeps higher values", u"[S]\nk=a,b\nk=c", "[S]k=c|b;"},
        {"empty section kept", u"[Empty]\n[S]\nk=v", "[Empty][S]k=v;"},
        {"text after header is a key", u"[S] junk\n", "[S]junk=;"},
        {"semicolon after bracket is ordinary", u"[S];x=1", "[S];x=1;"},
    };
    for (const Case& c : kCases) {
        // A fresh profile for each case, since texts added to the same profile would merge with
        // those of earlier cases.
        HProfile profile = ProfileCreate();
        AddText(profile, c.body);
        EXPECT_EQ(Dump(profile), c.expected) << c.name;
        ProfileClose(profile);
    }
}

TEST_F(ProfileTest, TextWithoutMarkIsDroppedWithALogLine) {
    const std::u16string text = u"[S]\nk=v";
    ProfileAddText(m_profile, text.data(), unsigned(text.size()));
    // Zero units cannot hold a mark, so this text is dropped as well. Neither dropped text may
    // stop the marked one that follows from being read.
    ProfileAddText(m_profile, text.data(), 0);
    AddText(m_profile, u"[T]\nk=w");
    EXPECT_EQ(Dump(m_profile), "[T]k=w;");
}

// The second text has one value, so it replaces index 0 only: "first,second" becomes
// "later|second". The key it does not mention and the original spelling of the names stay.
TEST_F(ProfileTest, LaterTextsReplaceValuesByIndex) {
    AddText(m_profile, u"[Prefs]\nKey=first,second\nOnly=x");
    AddText(m_profile, u"[prefs]\nkey=later");
    EXPECT_EQ(Dump(m_profile), "[Prefs]Key=later|second;Only=x;");
}

TEST_F(ProfileTest, TypedGettersFollowCRulesAndLog) {
    AddText(
        m_profile,
        u"[N]\nhex=0x1F\noct=017\nneg=-5\nmixed=12abc\nletters=abc\nspaced= 7 \t\nfloat=2.5x\nempty=\"\"\n"
        u"big=4294967295\n");
    struct Case {
        const char16_t* key;
        int32_t asInt;
        uint32_t asUnsigned;
    };
    // Base 0 reads 0x1F as 31 and 017 as octal 15. Read as unsigned, -5 wraps to 4294967291, which
    // is 0xFFFFFFFB, and 4294967295 read as signed is held at INT32_MAX. The defaults -1 and 77
    // differ from the numbers in the text, so a fallback cannot pass for a parsed value.
    const Case kCases[] = {
        {u"hex", 31, 31},     {u"oct", 15, 15},     {u"neg", -5, 0xFFFFFFFB},
        {u"mixed", 12, 12},   {u"letters", -1, 77}, {u"spaced", 7, 7},
        {u"missing", -1, 77}, {u"empty", -1, 77},   {u"big", INT32_MAX, 0xFFFFFFFF},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(ProfileGetInt(m_profile, u"N", c.key, -1), c.asInt) << TestNarrow(c.key);
        EXPECT_EQ(ProfileGetUnsigned(m_profile, u"n", c.key, 77), c.asUnsigned) << TestNarrow(c.key);
    }
    EXPECT_FLOAT_EQ(ProfileGetFloat(m_profile, u"N", u"float", 1.0f), 2.5f);
    EXPECT_FLOAT_EQ(ProfileGetFloat(m_profile, u"N", u"letters", 1.0f), 1.0f);
    EXPECT_EQ(std::u16string(ProfileGetString(m_profile, u"N", u"empty", u"def")), u"def");
    // The key exists but has only value 0, so index 1 counts as missing and gives the default.
    EXPECT_EQ(std::u16string(ProfileGetString(m_profile, u"N", u"hex", u"def", 1)), u"def");
}

TEST_F(ProfileTest, TypedGetterLogLines) {
    // Static so that the sink lambda can reach it without a capture. It outlives the test, hence
    // the clear before use in case the test is repeated in one process.
    static std::string s_log;
    s_log.clear();
    const LogSink sink = [](unsigned severity, const char16_t text[]) {
        s_log += std::to_string(severity) + ":" + TestNarrow(text) + "\n";
    };
    ASSERT_TRUE(LogAddSink(sink));
    AddText(m_profile, u"[N]\nmixed=12abc\nletters=abc\nfine=3 \n");
    EXPECT_EQ(ProfileGetInt(m_profile, u"N", u"mixed", 0), 12);
    EXPECT_EQ(ProfileGetInt(m_profile, u"N", u"letters", 9), 9);
    EXPECT_EQ(ProfileGetUnsigned(m_profile, u"N", u"letters", 9), 9u);
    EXPECT_EQ(ProfileGetInt(m_profile, u"N", u"fine", 0), 3);
    const std::u16string unmarked = u"[S]";
    ProfileAddText(m_profile, unmarked.data(), unsigned(unmarked.size()));
    // Added texts are parsed before the next query, so this call is made for its side effect: it
    // gets the unmarked text handled while the sink is still attached. Its result does not matter.
    ProfileGetInt(m_profile, u"N", u"fine", 0);
    LogRemoveSink(sink);
    // Severity 1 goes with a number that was still usable, severity 2 with a default being
    // returned or a text being dropped. The two reads of "fine" add no line, because the blank
    // after 3 is trimmed.
    EXPECT_EQ(s_log,
              "1:The profile string [N]:mixed:'12abc' contains trailing non-whitespace characters.\n"
              "2:The profile string [N]:letters:'abc' is not a valid integer.\n"
              "2:The profile string [N]:letters:'abc' is not a valid unsigned integer.\n"
              "2:Profile: Invalid unicode file\n");
}

// A fixed-size buffer anywhere in saving or loading would cut the 5000-unit name, so the lookup
// would miss, or the 9000-unit value, so the comparison would fail.
TEST_F(ProfileTest, LongValuesSaveWhole) {
    const std::u16string longValue(9000, u'v');
    const std::u16string longName(5000, u'k');
    ProfileSetString(m_profile, u"S", longName.c_str(), longValue.c_str());
    const std::u16string saved = SavedText(m_profile);
    HProfile reloaded = ProfileCreate();
    ProfileAddText(reloaded, saved.data(), unsigned(saved.size()));
    EXPECT_EQ(std::u16string(ProfileGetString(reloaded, u"S", longName.c_str(), u"")), longValue);
    ProfileClose(reloaded);
}

TEST_F(ProfileTest, SettersCreateSectionsKeysAndGaps) {
    // Setting index 2 on a new key fills indexes 0 and 1 with empty values, which are saved as
    // ",,x" so that x returns to index 2 on reload.
    ProfileSetString(m_profile, u"New", u"Key", u"x", 2);
    // Above INT32_MAX on purpose: formatted as signed, it would come out as -294967296.
    ProfileSetUnsigned(m_profile, u"new", u"Count", 4000000000u);
    EXPECT_EQ(Dump(m_profile), "[New]Key=~|~|x;Count=4000000000;");
    EXPECT_EQ(SavedText(m_profile), u"\uFEFF[New]\r\nKey=,,x\r\nCount=4000000000\r\n\r\n");
    ProfileDeleteKey(m_profile, u"NEW", u"key");
    // Deleting from a section that does not exist must neither fail nor create that section, which
    // the next dump would show.
    ProfileDeleteKey(m_profile, u"Nothing", u"key");
    EXPECT_EQ(Dump(m_profile), "[New]Count=4000000000;");
    ProfileDeleteSection(m_profile, u"new");
    EXPECT_EQ(Dump(m_profile), "");
}

// Saving normalises the text: comments and optional blanks go, keys before any header get an
// explicit "[]", and "a b" loses its quotes because an inner blank needs none. Saving the reloaded
// profile must then change nothing.
TEST_F(ProfileTest, SavedTextReloadsToTheSameText) {
    AddText(m_profile, u"top=1\n[Prefs]\nKey = one, two ;c\nFlag\n[Other]\nName=\"a b\"\nEmpty=,x\n");
    const std::u16string saved = SavedText(m_profile);
    EXPECT_EQ(saved,
              u"\uFEFF[]\r\ntop=1\r\n\r\n[Prefs]\r\nKey=one,two\r\nFlag=\r\n\r\n[Other]\r\nName=a b\r\n"
              u"Empty=,x\r\n\r\n");
    HProfile reloaded = ProfileCreate();
    ProfileAddText(reloaded, saved.data(), unsigned(saved.size()));
    EXPECT_EQ(SavedText(reloaded), saved);
    EXPECT_EQ(Dump(reloaded), Dump(m_profile));
    ProfileClose(reloaded);
}

TEST_F(ProfileTest, SavedValuesReadBackAsTheyWere) {
    struct Case {
        std::u16string value;
        std::u16string written;  // as it stands after "k=" in the saved text
        std::u16string reread;   // a double quote cannot be stored in a value
    };
    // Quotes are written when a value holds a comma, a semicolon, a line end or outer blanks. That
    // includes "a;b", which the parser would also accept bare. Double quotes inside a value are
    // left out, so those cases reread without them.
    const Case kCases[] = {
        {u"plain words", u"plain words", u"plain words"},
        {u"a,b", u"\"a,b\"", u"a,b"},
        {u"x ;not a comment", u"\"x ;not a comment\"", u"x ;not a comment"},
        {u"a;b", u"\"a;b\"", u"a;b"},
        {u"  padded\t", u"\"  padded\t\"", u"  padded\t"},
        {u"two\nlines", u"\"two\nlines\"", u"two\nlines"},
        {u"say \"hi\", then", u"\"say hi, then\"", u"say hi, then"},
        {u"odd\"quote", u"oddquote", u"oddquote"},
    };
    for (const Case& c : kCases) {
        HProfile profile = ProfileCreate();
        ProfileSetString(profile, u"S", u"k", c.value.c_str(), 0);
        // The second value and the key after it act as guards: a badly quoted first value would
        // swallow the comma or the line end and change one of them.
        ProfileSetString(profile, u"S", u"k", u"next", 1);
        ProfileSetString(profile, u"S", u"after", u"kept", 0);
        const std::u16string saved = SavedText(profile);
        EXPECT_EQ(saved, u"\uFEFF[S]\r\nk=" + c.written + u",next\r\nafter=kept\r\n\r\n") << TestNarrow(c.value);
        HProfile reloaded = ProfileCreate();
        ProfileAddText(reloaded, saved.data(), unsigned(saved.size()));
        EXPECT_EQ(Dump(reloaded), "[S]k=" + TestNarrow(c.reread) + "|next;after=kept;") << TestNarrow(c.value);
        ProfileClose(reloaded);
        ProfileClose(profile);
    }
}

TEST_F(ProfileTest, EnumeratorsKeepTheProfileAlive) {
    AddText(m_profile, u"[A]\nx=1\n[B]\n");
    HProfSectionEnum sections = ProfileEnumSections(m_profile);
    HProfKeyEnum keys = ProfileEnumKeys(m_profile, u"a");
    HProfKeyEnum none = ProfileEnumKeys(m_profile, u"missing");
    // Drops the test's own reference while three enumerators are open; from here on only they keep
    // the old profile's names valid.
    ProfileClose(m_profile);
    // TearDown closes m_profile whatever the test did, so it needs a live handle again.
    m_profile = ProfileCreate();
    EXPECT_EQ(std::u16string(ProfileEnumNextSection(sections)), u"A");
    EXPECT_EQ(std::u16string(ProfileEnumNextSection(sections)), u"B");
    EXPECT_EQ(ProfileEnumNextSection(sections), nullptr);
    EXPECT_EQ(std::u16string(ProfileEnumNextKey(keys)), u"x");
    EXPECT_EQ(ProfileEnumNextKey(keys), nullptr);
    EXPECT_EQ(ProfileEnumNextKey(none), nullptr);
    ProfileEnumClose(sections);
    ProfileEnumClose(keys);
    ProfileEnumClose(none);
}

TEST_F(ProfileFileTest, ReadsBothByteOrdersAndEightBitText) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The UTF-16 entries pass an explicit length of 16 because they contain zero bytes; built from
    // the bare literal, the string would end at the first one.
    const Case kCases[] = {
        {"little-endian", std::string("\xFF\xFE[\0S\0]\0\n\0k\0=\0\xE9\0", 16)},
        {"big-endian", std::string("\xFE\xFF\0[\0S\0]\0\n\0k\0=\0\xE9", 16)},
        {"utf-8", "[S]\nk=\xC3\xA9"},
        {"utf-8-with-mark", "\xEF\xBB\xBF[S]\nk=\xC3\xA9"},
    };
    for (const Case& c : kCases) {
        const std::string path = Path(c.name);
        TestWriteFile(path, c.bytes);
        HProfile profile = ProfileCreate();
        ASSERT_EQ(ProfileAddFile(profile, path.c_str()), 1u) << c.name;
        EXPECT_EQ(std::u16string(ProfileGetString(profile, u"S", u"K", u"")), u"\u00E9") << c.name;
        ProfileClose(profile);
    }
    EXPECT_EQ(ProfileAddFile(m_profile, Path("missing").c_str()), 0u);
    // A folder exists but cannot be read as a file, so it gives 0 just like a missing path.
    EXPECT_EQ(ProfileAddFile(m_profile, m_dir.c_str()), 0u);
}

TEST_F(ProfileFileTest, ProfilesByFileIdLiveInTheDefaultArchive) {
    // A local object, so it is gone before TearDown counts the open handles.
    TestDefaultArchive archive;
    ASSERT_TRUE(archive.Made());
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(0x2345, path);
    EXPECT_EQ(ProfileAddFile(m_profile, path), 0u);  // not stored yet

    ProfileSetString(m_profile, u"Motd", u"Text", u"caf\u00E9");
    ProfileSetString(m_profile, u"Motd", u"Text", u"second", 1);
    ASSERT_EQ(ProfileSave(m_profile, path), 1u);
    HProfile reloaded = ProfileCreate();
    ASSERT_EQ(ProfileAddFile(reloaded, path), 1u);
    EXPECT_EQ(Dump(reloaded), Dump(m_profile));
    ProfileClose(reloaded);

    // Stored as UTF-16LE with its byte-order mark, as a profile on disk is.
    HFile stored = FileOpen(path, FILE_OPEN_READ, nullptr);
    ASSERT_TRUE(stored);
    uint32_t bytes;
    const auto* data = static_cast<const char*>(FileLockData(stored, &bytes));
    EXPECT_EQ(std::string(data, 4), std::string("\xFF\xFE[\0", 4));
    // The data is unlocked before its file handle is closed, and the close is needed for the
    // open-handle check to pass.
    FileUnlockData(stored, data);
    HandleClose(HandleRecOf(stored));
}

TEST_F(ProfileFileTest, SaveAndReloadIsByteIdentical) {
    const std::string path = Path("prefs.ini");
    TestWriteFile(path, "[Prefs]\nKey = one, two\n; comment\nName=\"caf\xC3\xA9\"\n");
    ASSERT_EQ(ProfileAddFile(m_profile, path.c_str()), 1u);
    // Overwrites the file it was loaded from, with no query in between, so saving must itself take
    // in the text that is still queued.
    ASSERT_EQ(ProfileSave(m_profile, path.c_str()), 1u);
    // The reference is the first saved file, not the 8-bit input: loading and saving converts to
    // UTF-16 and drops the comment, so only the second save can match byte for byte.
    const std::string first = TestReadFile(path);
    EXPECT_EQ(first.substr(0, 4), std::string("\xFF\xFE[\0", 4));

    HProfile reloaded = ProfileCreate();
    ASSERT_EQ(ProfileAddFile(reloaded, path.c_str()), 1u);
    EXPECT_EQ(std::u16string(ProfileGetString(reloaded, u"Prefs", u"Name", u"")), u"caf\u00E9");
    ASSERT_EQ(ProfileSave(reloaded, path.c_str()), 1u);
    EXPECT_EQ(TestReadFile(path), first);
    ProfileClose(reloaded);

    EXPECT_EQ(ProfileSave(m_profile, Path("no/such/folder/x.ini").c_str()), 0u);
}
