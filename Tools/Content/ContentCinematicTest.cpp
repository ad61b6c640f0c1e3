// The cinematic compiler: the realm's opening cinematic compiles and parses
// back to what its source says; bad sources are refused with their line.
#include "Tools/Content/ContentCinematic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "Game/Cinematic/CiScript.h"

namespace {

TEST(ContentCinematic, TheRealmIntroCompilesAndParsesBack) {
    // The script is looked up under HM_TEST_DATA, or under the working directory when that is not
    // set.
    const char* root = getenv("HM_TEST_DATA");
    std::ifstream file(std::string(root ? root : ".") + "/Content/Cinematics/realm-intro.txt");
    std::stringstream source;
    source << file.rdbuf();
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(ContentCompileCinematic(source.str(), &bytes, &error)) << error;
    CineScript script;
    // The callback stands in for the terrain and answers -7 everywhere, which is how point 4 shows
    // below that a ground point takes its height from it.
    CineScriptParse(bytes.data(), bytes.size(), [](float, float) { return -7.0f; }, &script);
    ASSERT_TRUE(script.valid);
    EXPECT_EQ(script.events.size(), 12u);
    ASSERT_EQ(script.points.count(3), 1u);
    EXPECT_FLOAT_EQ(script.points[3].z, -40.0f);
    EXPECT_FLOAT_EQ(script.points[4].z, -7.0f);  // on the ground
    const CineEvent& swing = script.events[2];   // angle 1 2500 450 120 15 0x20
    EXPECT_EQ(swing.statement, 23u);
    // Times are milliseconds in the source and seconds once parsed, so 2500 becomes 2.5. In the
    // same way the 120 degrees below come back as radians, about 2.094.
    EXPECT_FLOAT_EQ(swing.time, 2.5f);
    EXPECT_FLOAT_EQ(CineSlotFloat(swing.slots[0]), 450.0f);
    EXPECT_NEAR(CineSlotFloat(swing.slots[1]), 120.0f * 3.14159265f / 180.0f, 1e-5);
    EXPECT_EQ(swing.slots[3], 0x20u);
}

TEST(ContentCinematic, LoopGroupsFollowTheFormat) {
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(ContentCompileCinematic("format 1\nevent 2 1500 g9 77\n", &bytes, &error)) << error;
    // In order: the format flag 1, statement 1, group 9, track 2, 1500 as dc 05 00 00, and 77 in
    // four bytes. The group byte sits before the track although the source gives it after the
    // time.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 1, 9, 2, 0xdc, 0x05, 0, 0, 77, 0, 0, 0}));
}

TEST(ContentCinematic, BadSourcesNameTheirLine) {
    struct Case {
        const char* source;
        const char* error;
    } const cases[] = {
        {"", "the script is empty"},
        {"event 1 0 1\n", "line 1: the first statement must be"},
        {"format 0\nsubtitle 1 0 hello 3\n", "line 2: a string field takes text:<id>"},
        {"format 0\nfov 1 0 300 0\n", "line 2: 300 does not fit 1 byte(s)"},
        {"format 0\n\n# note\nevent 1 0\n", "line 4: statement 1 needs more fields"},
        {"format 0\nevent 1 0 1 2\n", "line 2: statement 1 has 1 field(s) too many"},
        {"format 0\nwave 1 0\n", "line 2: unknown statement \"wave\""},
        {"format 0\n2 1 0\n", "line 2: statement 2 has no definition"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_FALSE(ContentCompileCinematic(c.source, &bytes, &error)) << c.source;
        // Compares just the start of the message, so a case may leave out the end of a long one.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

}  // namespace
