// The Environment payload: conversions of every table, the global record
// and zones, tags, polygons, names, early ends and malformed payloads.
#include "Engine/Map/Environment/EnvDataImport.h"

#include "Engine/Map/Environment/EnvApi.h"
#include "Engine/Map/Environment/EnvNames.h"
#include "Engine/Map/Environment/EnvTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

namespace {

// Dependency names: "Cloud.dds", "Ramp.dds", "water.dds", double-zero ended.
const char16_t kDeps[] = u"Cloud.dds\0Ramp.dds\0water.dds\0";

// Imports a payload for the length of a test. The byte vector dies with the constructor, so the
// environment must not keep pointers into the payload. env is null when the payload is refused.
struct Imported {
    Environment* env;
    explicit Imported(const EnvTestPayload& payload, const char16_t* deps = kDeps) {
        const std::vector<uint8_t> bytes = payload.Bytes();
        env = EnvImport(uint32_t(bytes.size()), bytes.data(), deps);
    }
    ~Imported() { EnvFree(env); }
};

// Both zones use index 0 in every group, so the import fills their values but sets no flag; the
// global record has all flags whatever its indices.
TEST(EnvDataImport, OneRecordATableGivesZonesWithoutFlags) {
    EnvTestPayload p;
    p.zones.resize(2);
    p.zones[1].x = -300;
    p.zones[1].y = 700;
    p.zones[1].inner = 10;
    p.zones[1].outer = 20;
    Imported i(p);
    ASSERT_TRUE(i.env);
    ASSERT_EQ(i.env->envArray.Count(), 2u);
    EXPECT_EQ(i.env->envArray[0]->record.flags, 0u);
    EXPECT_EQ(i.env->m_global.record.flags, ENV_GROUP_ALL);
    const EnvRecord& z = i.env->envArray[1]->record;
    EXPECT_EQ(z.centre[0], -300);
    EXPECT_EQ(z.centre[1], 700);
    // Radii 10 and 20, kept squared.
    EXPECT_EQ(z.innerSq, 100);
    EXPECT_EQ(z.outerSq, 400);
    // Radii 0.
    EXPECT_EQ(i.env->envArray[0]->record.innerSq, 0);
    EXPECT_EQ(i.env->envArray[0]->record.outerSq, 0);
}

// Each table gets a second record with distinct values, which the global record selects with index
// 1, so a wrong offset or a swapped field shows up. Most inputs are chosen to convert to exact
// floats.
TEST(EnvDataImport, ValuesAreConvertedAsStored) {
    EnvTestPayload p;
    const uint8_t kFog[3] = {10, 20, 30}, kC1[3] = {1, 2, 3}, kC2[3] = {4, 5, 6};
    // Ramp.dds, no name, Cloud.dds, and water.dds for the sun.
    const uint16_t kSkyNames[4] = {1, 0xFFFF, 0, 2};
    const float kWater[10] = {-50, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    p.tables[0].push_back(EnvTestCloud(128, 64, 2500, 128, 255, 0));
    p.tables[1].push_back({64, 128, 32, 7, 8, 9});
    p.tables[2].push_back(EnvTestFog(kFog, 100, 200, -300, 400));
    p.tables[3].push_back(EnvTestLight(kC1, 192, kC2, 16));
    // A name index in little-endian bytes: 2, which is water.dds.
    p.tables[4].push_back({2, 0});
    p.tables[5].push_back(EnvTestSky(128, kSkyNames, 64, 0, 65535, 32, false));
    // All flag bits are set on purpose; only the low three may come through.
    p.tables[6].push_back(EnvTestWater(3, 0xFF, kWater, 2, 0xFFFF));
    p.tables[7].push_back(EnvTestWind(128, 64, 128, 64));
    // Record 2 of the wind table, used by the zone. Elevation 65 is the first byte past a quarter
    // turn, so it must come out negative.
    p.tables[7].push_back(EnvTestWind(0, 65, 0, 255));
    p.global = {1, 1, 1, 1, 1, 1, 1, 1};
    p.sunAngle = 64;
    EnvTestZone zone;
    // Only the post group (1) and the wind group (2) have an index other than 0, so only their
    // flags are expected below.
    zone.groups = {0, 1, 0, 0, 0, 0, 0, 2};
    p.zones.push_back(zone);
    Imported i(p);
    ASSERT_TRUE(i.env);
    const EnvRecord& g = i.env->m_global.record;
    EXPECT_EQ(g.cloudOpacity, 0.5f);
    EXPECT_EQ(g.cloudTerrainFade, 0.25f);
    EXPECT_EQ(g.cloudAltitude, 2500);
    // 8.5.
    EXPECT_EQ(g.cloudTiling, 1 + 128 * 15 / 256.0f);
    EXPECT_EQ(g.cloudDrift, 255 / 256.0f);
    EXPECT_EQ(std::u16string(g.cloudTexture), u"Cloud.dds");
    EXPECT_EQ(g.m_postLevel, 0.25f);
    EXPECT_EQ(g.m_postValue, 0.5f);
    EXPECT_EQ(g.m_postAmount, 0.125f);
    EXPECT_EQ(g.m_postTint, (EnvColor{7, 8, 9, 0}));
    EXPECT_EQ(g.fogColor, (EnvColor{10, 20, 30, 0}));
    EXPECT_EQ(g.fogStart, 100);
    EXPECT_EQ(g.fogEnd, 200);
    EXPECT_EQ(g.hazeStart, -300);
    EXPECT_EQ(g.hazeEnd, 400);
    EXPECT_EQ(g.lightColor1, (EnvColor{1, 2, 3, 0}));
    EXPECT_EQ(g.lightIntensity1, 0.75f);
    EXPECT_EQ(g.lightColor2, (EnvColor{4, 5, 6, 0}));
    EXPECT_EQ(g.lightIntensity2, 0.0625f);
    EXPECT_EQ(std::u16string(g.extraName), u"water.dds");
    EXPECT_EQ(g.skyInnerScale, 0.5f);
    EXPECT_EQ(std::u16string(g.skyTexture[0]), u"Ramp.dds");
    EXPECT_EQ(g.skyTexture[1], nullptr);
    EXPECT_EQ(std::u16string(g.skyTexture[2]), u"Cloud.dds");
    EXPECT_EQ(std::u16string(g.sunTexture), u"water.dds");
    EXPECT_EQ(g.skyHazeHeight, 0.25f);
    EXPECT_EQ(g.skyHazeOffset, 0.0f);  // 15-byte records have none
    EXPECT_EQ(g.skyRotation[0], -1.0f);
    // The largest stored value stays just under 1.
    EXPECT_EQ(g.skyRotation[1], 65535 / 32768.0f - 1);
    EXPECT_EQ(g.sunSize, 0.125f);
    EXPECT_EQ(g.waterKind, 3u);
    EXPECT_EQ(g.waterFlags, 7u);
    EXPECT_EQ(g.waterLevel, -50);
    EXPECT_EQ(g.specularSize, 9);
    EXPECT_EQ(g.waterColor[0], (EnvColor{0, 0x10, 0x20, 0x30}));
    EXPECT_EQ(g.waterColor[1], (EnvColor{0x40, 0x50, 0x60, 0x70}));
    EXPECT_EQ(std::u16string(g.patternTexture), u"water.dds");
    EXPECT_EQ(g.perturbTexture, nullptr);
    EXPECT_FLOAT_EQ(g.windAzimuth, 3.1415927f);
    EXPECT_EQ(g.windElevation, 1.5707964f);  // byte 64: exactly a quarter turn, kept
    EXPECT_EQ(g.windGust, 0.5f);
    // 64 x 1000 / 256.
    EXPECT_EQ(g.windSpeed, 250);
    EXPECT_EQ(g.sunAngle, 1.5707964f);

    const EnvRecord& z = i.env->envArray[0]->record;
    EXPECT_EQ(z.flags, ENV_GROUP_POST | ENV_GROUP_WIND);
    EXPECT_FLOAT_EQ(z.windElevation, 65 * 6.2831855f / 256 - 6.2831855f);
    EXPECT_EQ(z.windSpeed, 255 * 1000 / 256.0f);
    EXPECT_EQ(z.fogStart, 0);  // record 0 fills the group all the same

    // One shared copy per name, whatever its case.
    EXPECT_EQ(g.skyTexture[2], g.cloudTexture);
    // Compares pointers, not text: names that differ only in case share one copy.
    EXPECT_EQ(EnvNameIntern(u"CLOUD.DDS"), g.cloudTexture);
    // Gives back the reference taken by the call above.
    EnvNameRelease(g.cloudTexture);
}

TEST(EnvDataImport, SixteenByteSkyRecordsCarryTheHazeOffset) {
    EnvTestPayload p;
    // Low half 16 is the version; the high half of 1 selects the long sky records.
    p.version = 0x10010;
    const uint16_t kNoNames[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    // Replaces the whole table, since one record size holds for every record in it; a 15-byte
    // record 0 would shift the one after it.
    p.tables[5] = {EnvTestSky(0, kNoNames, 0, 0, 0, 0, true, 0),
                   EnvTestSky(0, kNoNames, 0, 0, 0, 0, true, 192)};
    p.global[5] = 1;
    Imported i(p);
    ASSERT_TRUE(i.env);
    // 192 / 256.
    EXPECT_EQ(i.env->m_global.record.skyHazeOffset, 0.75f);
}

TEST(EnvDataImport, TagsAndPolygons) {
    EnvTestPayload p;
    p.zones.resize(3);
    p.zones[2].inner = 100;
    // Tag id, zone, disabled. Zone 0 is tagged twice and 0xFFFF stands for the global zone.
    p.tags = {{5, 0, 0}, {6, 0xFFFF, 1}, {7, 0, 0}};
    p.polygonSection = true;
    // Zone, then x, y pairs. The two records for zone 2 give the four corners of a 300 x 600
    // rectangle, with an empty record for zone 1 between them.
    p.polygons = {{2, {0, 0, 300, 0}}, {1, {}}, {2, {300, 600, 0, 600}}};
    Imported i(p);
    ASSERT_TRUE(i.env);
    ASSERT_EQ(i.env->m_tags.size(), 3u);
    EXPECT_EQ(i.env->envArray[0]->tag, EnvFindTag(i.env, 7));  // the later tag of a zone wins
    EXPECT_EQ(EnvFindTag(i.env, 5)->index, 0u);
    EXPECT_EQ(i.env->m_global.tag, EnvFindTag(i.env, 6));
    EXPECT_EQ(EnvFindTag(i.env, 6)->index, ENV_TAG_GLOBAL);
    EXPECT_EQ(EnvFindTag(i.env, 6)->disabled, 1u);
    // A record without points is skipped; the others join.
    EXPECT_EQ(i.env->envArray[1]->polygon.Count(), 0u);
    const EnvZone& z = *i.env->envArray[2];
    ASSERT_EQ(z.polygon.Count(), 4u);
    EXPECT_EQ(z.record.centre[0], 150);
    EXPECT_EQ(z.record.centre[1], 300);
    // The squared distance from the centre (150, 300) to a corner: 22,500 + 90,000 = 112,500.
    EXPECT_EQ(z.record.outerSq, 150 * 150 + 300 * 300);
    EXPECT_EQ(z.record.innerSq, 100 * 100);  // the fade width
}

TEST(EnvDataImport, EarlyEndsKeepTheDefaults) {
    // How many sections come before the end tag: 8 is the tables alone, 9 adds the global record,
    // 10 the zones and 11 the tags.
    for (uint32_t sections : {0u, 3u, 8u, 9u, 10u, 11u}) {
        EnvTestPayload p;
        p.sections = sections;
        p.zones.resize(1);
        Imported i(p);
        ASSERT_TRUE(i.env) << sections;
        if (sections <= 8) {
            // The header and the end tag: the built-in default, not zeros.
            const EnvRecord& g = i.env->m_global.record;
            EXPECT_EQ(g.fogStart, 5000);
            EXPECT_EQ(g.fogEnd, 15000);
            EXPECT_EQ(g.flags, ENV_GROUP_ALL);
            EXPECT_EQ(g.lightIntensity2, 0.8f);
        }
        // The zone is in the payload only once the tenth section is written.
        EXPECT_EQ(i.env->envArray.Count(), sections >= 10 ? 1u : 0u);
    }
    EnvTestPayload p;
    p.tags.clear();  // a tag count of 0
    Imported i(p);
    EXPECT_TRUE(i.env);
}

// Each case spoils one thing in a payload that is otherwise accepted, so the refusal can come only
// from the check it is meant for.
TEST(EnvDataImport, MalformedPayloadsAreRefused) {
    struct Case {
        const char* what;
        std::function<void(EnvTestPayload*)> change;
    };
    // Only the first value is NaN; the other nine are 0.
    const float kNan[10] = {NAN};
    const Case kCases[] = {
        {"magic", [](EnvTestPayload* p) { p->magic = 0x12345678; }},
        {"version", [](EnvTestPayload* p) { p->version = 15; }},
        {"no end tag", [](EnvTestPayload* p) { p->endTag = false; }},
        {"cut table", [](EnvTestPayload* p) { p->tables[2][0].pop_back(); }},
        {"group index", [](EnvTestPayload* p) { p->global[3] = 1; }},
        {"zone group index",
         [](EnvTestPayload* p) {
             // Index 5 in the last group, wind, whose table is shorter than that.
             p->zones = {EnvTestZone{{0, 0, 0, 0, 0, 0, 0, 5}}};
         }},
        {"water kind", [](EnvTestPayload* p) { p->tables[6][0][0] = 4; }},
        {"water NaN", [&](EnvTestPayload* p) { p->tables[6][0] = EnvTestWater(0, 0, kNan); }},
        {"name index",
         [](EnvTestPayload* p) {
             // The dependency list has three names, so 3 is the first index past its end.
             p->tables[4][0] = {3, 0};
         }},
        {"sky name index", [](EnvTestPayload* p) { p->tables[5][0][7] = 9; }},
        {"tag zone",
         [](EnvTestPayload* p) {
             // Names zone 0 while the payload has no zones.
             p->tags = {{1, 0, 0}};
         }},
        {"polygon zone",
         [](EnvTestPayload* p) {
             p->polygonSection = true;
             p->polygons = {{0, {1, 2, 3, 4}}};
         }},
        {"polygon NaN",
         [](EnvTestPayload* p) {
             // The zone has to exist, or the payload would be refused for the missing zone before
             // its points are read.
             p->zones.resize(1);
             p->polygonSection = true;
             p->polygons = {{0, {1, NAN, 3, 4}}};
         }},
    };
    for (const Case& c : kCases) {
        EnvTestPayload p;
        // The test's own reference keeps the name alive, so its count can still be read after the
        // import has failed.
        const char16_t* cloud = EnvNameIntern(u"Cloud.dds");
        p.tables[0][0] = EnvTestCloud(0, 0, 0, 0, 0, 0);  // takes a name reference while read
        c.change(&p);
        Imported i(p);
        EXPECT_FALSE(i.env) << c.what;
        // Nothing it referenced is kept.
        EXPECT_EQ(EnvNameRefCount(cloud), 1u) << c.what;
        EnvNameRelease(cloud);
    }
}

// The payload has zones, a tag and a polygon, so the cuts fall inside section heads, counts and
// records as well as between sections.
TEST(EnvDataImport, EveryCutOfAPayloadIsRefusedOrRead) {
    EnvTestPayload p;
    p.zones.resize(2);
    p.tags = {{1, 1, 0}};
    p.polygonSection = true;
    p.polygons = {{0, {0, 0, 100, 0, 0, 100}}};
    const std::vector<uint8_t> bytes = p.Bytes();
    for (size_t n = 0; n < bytes.size(); ++n) {
        // Copied to a vector of exactly n bytes, so a read past the cut leaves the allocation,
        // where a memory checker can catch it; in the full buffer it would go unnoticed.
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + ptrdiff_t(n));
        Environment* env = EnvImport(uint32_t(n), cut.data(), kDeps);
        EXPECT_FALSE(env) << n;  // the end tag is the last byte
        EnvFree(env);
    }
}

}  // namespace
