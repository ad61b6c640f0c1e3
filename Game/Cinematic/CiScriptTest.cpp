// The cinematic script parser: header sizes, slots, points, tracks and cut
// statements.
#include "Game/Cinematic/CiScript.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Game/Cinematic/CiCommand.h"
#include "Game/Cinematic/CiTestUtil.h"

namespace {

using Bytes = CineBytes;

// Scripts are assembled byte by byte with CineBytes, parsed through this helper and compared with
// the expected events, points, tracks and strings. Leaving out the ground callback covers the
// parser's null case. Actors are added directly to a script, parsed or empty, to check replacement
// and the pool's bound. The last two tests bypass the parser and check the degree conversion and
// the definition table it depends on.
CineScript Parse(const Bytes& bytes, CineGroundHeight ground = nullptr) {
    CineScript script;
    CineScriptParse(bytes.b.data(), bytes.b.size(), ground, &script);
    return script;
}

TEST(CineScript, TheLoopGroupByteFollowsTheFormatFlag) {
    Bytes plain;
    plain.u8(0).head(1, 2, 1500).u32(77);
    // One format byte, then id 1, track 1, time 4 and argument 4 bytes.
    EXPECT_EQ(plain.b.size(), 1u + 10u);
    CineScript a = Parse(plain);
    ASSERT_TRUE(a.valid);
    ASSERT_EQ(a.events.size(), 1u);
    EXPECT_EQ(a.events[0].track, 2u);
    EXPECT_FLOAT_EQ(a.events[0].time, 1.5f);
    EXPECT_EQ(a.events[0].slots[0], 77u);
    // Track 2 is the highest, so entries 0 and 1 exist as empty ones.
    EXPECT_EQ(a.tracks.size(), 3u);

    Bytes grouped;
    // The group byte sits between id and track, which makes the statement 11 bytes; reading it as
    // the track would shift every later field.
    grouped.u8(1).head(1, 2, 1500, true, 9).u32(77);
    EXPECT_EQ(grouped.b.size(), 1u + 11u);
    CineScript b = Parse(grouped);
    ASSERT_EQ(b.events.size(), 1u);
    EXPECT_EQ(b.events[0].loopGroup, 9u);
    EXPECT_EQ(b.events[0].slots[0], 77u);
}

TEST(CineScript, ACutLastStatementKeepsTheOnesBeforeIt) {
    Bytes bytes;
    bytes.u8(0).head(1, 0, 0).u32(1).head(10, 0, 100).u16(250).head(1, 0, 200).u32(5);
    // Leaves three of the four argument bytes of the third statement, so only the first two
    // survive.
    bytes.b.pop_back();
    CineScript script = Parse(bytes);
    EXPECT_FALSE(script.valid);
    ASSERT_EQ(script.events.size(), 2u);
    EXPECT_EQ(script.events[1].statement, 10u);
    EXPECT_EQ(script.events[1].slots[0], 250u);
    // A string that runs to the end, and a statement id with no definition.
    Bytes open;
    // Two units and no terminator: the scan reaches the end, and neither the event nor its text
    // may remain.
    open.u8(0).head(34, 0, 0).u16(u'a').u16(u'b');
    EXPECT_FALSE(Parse(open).valid);
    EXPECT_TRUE(Parse(open).events.empty());
    EXPECT_TRUE(Parse(open).strings.empty());
    Bytes unknown;
    // Id 2 has no definition, so the parse stops there and keeps the event before it.
    unknown.u8(0).head(1, 0, 0).u32(1).u8(2);
    CineScript u = Parse(unknown);
    EXPECT_FALSE(u.valid);
    EXPECT_EQ(u.events.size(), 1u);
    // No bytes at all.
    EXPECT_FALSE(Parse(Bytes{}).valid);
}

TEST(CineScript, PointsFollowTheGroundOrKeepTheirHeight) {
    Bytes bytes;
    // Point statements carry a token right after the id, with no track or time.
    bytes.u8(0).u8(8).u8(4).u32(uint32_t(-100)).u32(50).u32(7);
    // Statement 9 sends no height; the callback supplies 10 + 20 = 30.
    bytes.u8(9).u8(5).u32(10).u32(20);
    bytes.u8(8).u8(4).u32(1).u32(2).u32(3);  // the same token replaces the point
    CineScript script = Parse(bytes, [](float x, float y) { return x + y; });
    ASSERT_TRUE(script.valid);
    EXPECT_TRUE(script.events.empty());
    ASSERT_EQ(script.points.size(), 2u);
    EXPECT_FLOAT_EQ(script.points[4].x, 1.0f);
    EXPECT_FLOAT_EQ(script.points[4].z, 3.0f);
    EXPECT_FLOAT_EQ(script.points[5].z, 30.0f);
    Bytes negative;
    negative.u8(0).u8(8).u8(1).u32(uint32_t(-100)).u32(0).u32(0);
    EXPECT_FLOAT_EQ(Parse(negative).points[1].x, -100.0f);
}

TEST(CineScript, ALaterRunOfATrackReplacesTheEarlierOne) {
    Bytes bytes;
    bytes.u8(0);
    // Events 0 and 1 form the first run of track 3, event 2 is track 4, and events 3 to 5 form the
    // run that wins.
    for (uint32_t track : {3u, 3u, 4u, 3u, 3u, 3u})
        bytes.head(28, track, 0);
    CineScript script = Parse(bytes);
    ASSERT_EQ(script.tracks.size(), 5u);
    EXPECT_EQ(script.tracks[3].firstEvent, 3u);
    EXPECT_EQ(script.tracks[3].eventCount, 3u);
    EXPECT_EQ(script.tracks[4].firstEvent, 2u);
    EXPECT_EQ(script.tracks[0].eventCount, 0u);
}

TEST(CineScript, CameraKeysConvertDistancesAndDegrees) {
    Bytes bytes;
    // The negative angles are cut to their field widths, 0xFFA6 and 0xD3, so the parser has to
    // sign-extend each at its own width.
    bytes.u8(0).head(23, 1, 0).u16(300).u16(uint16_t(-90)).u8(uint8_t(int8_t(-45))).u8(6);
    bytes.head(34, 1, 0).str(u"Hi").u8(3);
    CineScript script = Parse(bytes);
    ASSERT_EQ(script.events.size(), 2u);
    const CineEvent& key = script.events[0];
    EXPECT_FLOAT_EQ(CineSlotFloat(key.slots[0]), 300.0f);
    EXPECT_NEAR(CineSlotFloat(key.slots[1]), -1.5707964f, 1e-6);
    EXPECT_NEAR(CineSlotFloat(key.slots[2]), -0.7853982f, 1e-6);
    EXPECT_EQ(key.slots[3], 6u);
    const CineEvent& subtitle = script.events[1];
    EXPECT_EQ(std::u16string(&script.strings[subtitle.slots[0]]), u"Hi");
    EXPECT_EQ(subtitle.slots[1], 3u);
    CineScriptAddActor(&script, 7, 1234, u"Actor");
    // The pool holds "Hi" at offset 0 and "Actor" at 3, so "Again" lands at 9. The token is listed
    // once, but the actor now points to the new name.
    CineScriptAddActor(&script, 7, 1235, u"Again");
    EXPECT_EQ(script.actorTokens.size(), 1u);
    EXPECT_EQ(script.actors[7].agentId, 1235u);
    EXPECT_EQ(std::u16string(&script.strings[script.actors[7].nameOffset]), u"Again");
}

TEST(CineScript, ActorsAddedAgainAndAgainKeepTheStringPoolBounded) {
    CineScript script;
    const char16_t name[] = u"An actor with a long enough name";
    // Each name takes 33 units with its terminator, so 31775 fit (1048575 units) and the rest of
    // the 65536 calls are dropped.
    for (size_t i = 0; i < CINE_MAX_STRING_UNITS / 16; ++i)
        CineScriptAddActor(&script, 7, uint32_t(i), name);
    EXPECT_LE(script.strings.size(), CINE_MAX_STRING_UNITS);
    // The last name that fitted stays readable.
    EXPECT_EQ(std::u16string(&script.strings[script.actors[7].nameOffset]), name);
}

TEST(CineDegrees, AreBroughtIntoMinusPiToPi) {
    const float pi = 3.14159265358979f;
    struct Case {
        int32_t degrees;
        float radians;
    };
    // Covers both ends of the range and values beyond it: 270 becomes -90, -190 becomes 170, and
    // 32767 is 91 full turns plus 7 degrees.
    const Case cases[] = {{0, 0.0f}, {90, pi / 2}, {180, pi}, {270, -pi / 2}, {-190, 2 * pi - 190 * pi / 180},
                          {-180, -pi}, {720, 0.0f}, {32767, std::remainder(32767 * pi / 180, 2 * pi)}};
    for (const Case& c : cases)
        EXPECT_NEAR(CineDegreesToRadians(c.degrees), c.radians, 2e-4) << c.degrees;
}

TEST(CineCommand, EveryDefinitionStartsWithItsStatementAndEnds) {
    unsigned defined = 0;
    for (uint32_t id = 0; id < CINE_STATEMENTS; ++id) {
        const CineFieldDef* def = CineStatementGetDef(id);
        if (!def)
            continue;
        ++defined;
        // The parser relies on this, as it leaves the id for the first field to read.
        EXPECT_EQ(def[0].target, uint32_t(CINE_TARGET_STATEMENT)) << id;
        unsigned n = 0;
        while (def[n].target != CINE_TARGET_END)
            ++n;
        EXPECT_LE(n, 8u) << id;
    }
    EXPECT_EQ(CineStatementGetDef(2), nullptr);
    EXPECT_EQ(CineStatementGetDef(CINE_STATEMENTS), nullptr);
    EXPECT_EQ(defined, 49u);  // 95 ids, 46 of them without a definition
}

}  // namespace
