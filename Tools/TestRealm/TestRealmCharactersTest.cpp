// The realm's character file: the kit's own file parses, every version the
// realm writes decodes to the values that version carries, and lines that
// are not understood are refused with their number.
#include "Tools/TestRealm/TestRealmCharacters.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

TEST(TestRealmCharacters, EachVersionDecodesToWhatItCarries) {
    std::map<std::u16string, TestRealmCharacterLook> looks;
    std::string error;
    ASSERT_TRUE(TestRealmParseCharacters(
        "# a comment\n"
        "Ann Lee: chapter=2 level=17 map=33 location=bwen appearance=0x00780102 pvp=1 secondary=4 "
        "items=1201/9/7,1305/2/1\n",
        &looks, &error))
        << error;
    ASSERT_EQ(looks.size(), 1u);
    TestRealmCharacterLook look = looks[u"Ann Lee"];
    look.look.flagK = 1;
    struct Case {
        unsigned version;
        uint32_t kind, level, pvp, secondary, flag14, extra0;
    };
    // Version 3 has no bit field: its campaign comes from the appearance
    // word (whose high nibble 7 means 2); version 4 has no flag 14 and the
    // upgrade to 5 sets it; only version 6 carries the items' extra byte.
    const Case kCases[] = {
        {6, 2, 17, 1, 4, 1, 7},
        {5, 2, 17, 1, 4, 1, 0},
        {4, 2, 17, 1, 4, 1, 0},
        {3, 2, 0, 0, 0, 1, 0},
    };
    for (const Case& c : kCases) {
        look.version = c.version;
        const std::vector<uint8_t> record = TestRealmWriteLook(look);
        SummaryAppearance decoded{};
        ASSERT_EQ(MissionCliReadAppearance(record.data(), record.size(), &decoded, nullptr), 1) << c.version;
        EXPECT_EQ(decoded.kind, c.kind) << c.version;
        EXPECT_EQ(decoded.valueF, c.level) << c.version;
        EXPECT_EQ(decoded.flagI, c.pvp) << c.version;
        EXPECT_EQ(decoded.valueJ, c.secondary) << c.version;
        EXPECT_EQ(decoded.flagK, c.flag14) << c.version;
        EXPECT_EQ(decoded.valueA, 0x00780102u) << c.version;
        EXPECT_EQ(decoded.valueG, 33u) << c.version;
        EXPECT_EQ(decoded.valueH, 0x6E657762u) << c.version;  // "bwen"
        ASSERT_EQ(decoded.count, 2u) << c.version;
        EXPECT_EQ(decoded.compositeIds[1], 1305u) << c.version;
        EXPECT_EQ(decoded.colors[0], 9u) << c.version;
        EXPECT_EQ(decoded.bytes[0], c.extra0) << c.version;
    }
}

TEST(TestRealmCharacters, LinesNotUnderstoodAreRefusedWithTheirNumber) {
    const char* const kBad[] = {
        "Ann Lee chapter=1\n",                               // no colon
        ": chapter=1\n",                                     // no name
        "Ann: chapter=16\n",                                 // out of range
        "Ann: version=2\n",                                  // too old
        "Ann: version=7\n",                                  // too new
        "Ann: colour=3\n",                                   // unknown key
        "Ann: level\n",                                      // no value
        "Ann: items=1/2/3,4/5/6,7/8/9,1/1/1,2/2/2,3/3/3\n",  // six items
        "Ann: items=1/2\n",                                  // an item without its extra
        "Ann: location=abc\n",                               // not four letters
    };
    for (const char* line : kBad) {
        std::map<std::u16string, TestRealmCharacterLook> looks;
        std::string error;
        EXPECT_FALSE(TestRealmParseCharacters(std::string("# first\n") + line, &looks, &error)) << line;
        EXPECT_NE(error.find("line 2"), std::string::npos) << line << ": " << error;
    }
}

TEST(TestRealmCharacters, TheKitsFileParses) {
    const char* data = getenv("HM_TEST_DATA");
    std::ifstream in(std::string(data ? data : ".") + "/Content/Realm/Characters.txt", std::ios::binary);
    ASSERT_TRUE(in) << "Content/Realm/Characters.txt (HM_TEST_DATA)";
    std::stringstream text;
    text << in.rdbuf();
    std::map<std::u16string, TestRealmCharacterLook> looks;
    std::string error;
    ASSERT_TRUE(TestRealmParseCharacters(text.str(), &looks, &error)) << error;
    EXPECT_EQ(looks.count(u"Mira Ashgrove"), 1u);
    EXPECT_EQ(looks[u"Tobin Reed"].version, 3u);
}

}  // namespace
