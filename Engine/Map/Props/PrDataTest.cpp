// Props payloads: the bloat from the stripped form (frames from angle
// bytes, scale codes, outlines, versions), the import and what it refuses,
// and the key, colour and callback tables.
#include "Engine/Map/Props/PrInt.h"
#include "Engine/Map/Props/PrTestUtil.h"

#include "Base/Rtl/LogTestUtil.h"
#include "Base/Rtl/RandTestUtil.h"

#include <Eigen/Geometry>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>

using namespace std::string_literals;

namespace {

// Checks the props data path from end to end: a test describes props in a PrTestPayload, the
// fixture turns it into stripped bytes, bloats them and imports the result, and the test reads the
// MapProps that comes out. The refusal tests shorten or overwrite bytes between those steps and
// expect the next step to fail. The angle and scale tests call their conversion functions
// directly. Each successful import belongs to the test, which ends it with PrDestroy.
const MathRect kRect = {-6144, -6144, 6144, 6144};

// The outline reader and the list of test models are global, so they are set before each test and
// the reader is taken out again after it; otherwise one test's state would reach the next.
class PrDataTest : public testing::Test {
protected:
    void SetUp() override {
        PrSetOutlineReader(PrTestOutlineReader);
        g_prTestModels.clear();
    }
    void TearDown() override { PrSetOutlineReader(nullptr); }

    // Bloats the payload; empty when the bloat refuses it.
    static std::vector<uint8_t> Bloat(const PrTestPayload& payload, const std::u16string& names) {
        const std::vector<uint8_t> stripped = PrTestStripped(payload);
        TArray<uint8_t> out;
        // A refusal becomes an empty vector, so callers must check for emptiness before they index
        // the result or import it.
        if (!PrDataBloat(uint32_t(stripped.size()), stripped.data(), names.c_str(), nullptr, &out))
            return {};
        return std::vector<uint8_t>(out.begin(), out.end());
    }
    // Returns null when the import refuses the payload; otherwise the caller must destroy the
    // props.
    static MapProps* Import(const std::vector<uint8_t>& bloated, const std::u16string& names, bool keep = true) {
        return PrDataImport(kRect, uint32_t(bloated.size()), bloated.data(), names.c_str(), keep);
    }
};

// Models and textures share this one list, so a prop's name index and a texture's name index both
// count from 0 here: 3 is bark.tex and 4 is the first index outside.
const std::u16string kNames = PrTestNames({u"Tree.mdl", u"Rock.mdl", u"Wall.mdl", u"bark.tex"});

// Compares the frame from the angle bytes with one built independently from Eigen's rotations.
// Zero angles come first and must give the rest frame exactly, since the random cases below allow
// a tolerance.
TEST_F(PrDataTest, AnglesGiveTheFrameOfTheRotations) {
    MathVec3 forward, up;
    PrAnglesToFrame(0, 0, 0, &forward, &up);
    EXPECT_EQ(forward.x, 0.0f);
    EXPECT_EQ(forward.y, 1.0f);
    EXPECT_EQ(forward.z, 0.0f);
    EXPECT_EQ(up.x, 0.0f);
    EXPECT_EQ(up.y, 0.0f);
    EXPECT_EQ(up.z, -1.0f);
    // With z growing downwards the yaw and pitch turn the other way round
    // from Eigen's right-handed rotations: Ry(ay) Rx(-ax) Rz(-az) there.
    std::mt19937 rng(7);
    // The generator's seed is fixed, so a failure comes back with the same angles on the next run.
    for (int i = 0; i < 2000; ++i) {
        const uint8_t rx = uint8_t(rng()), ry = uint8_t(rng()), rz = uint8_t(rng());
        // One byte step is 2 pi / 256. The angle is rounded to float before it is widened, and
        // only the rotation runs in double; a byte of 64 gives about 1.5708, a quarter turn.
        const double unit = double(0.02454369328916073f);
        const double ax = double(float(rx) * float(unit)), ay = double(float(ry) * float(unit)),
                     az = double(float(rz) * float(unit));
        // The rightmost factor acts first: the vector turns about z, then x, then y. Rotations do
        // not commute, so another order would give other frames.
        const Eigen::Matrix3d r = (Eigen::AngleAxisd(ay, Eigen::Vector3d::UnitY()) *
                                   Eigen::AngleAxisd(-ax, Eigen::Vector3d::UnitX()) *
                                   Eigen::AngleAxisd(-az, Eigen::Vector3d::UnitZ()))
                                      .toRotationMatrix();
        // These are the rest frame's forward and up vectors, the same ones checked above for zero
        // angles.
        const Eigen::Vector3d f = r * Eigen::Vector3d(0, 1, 0), u = r * Eigen::Vector3d(0, 0, -1);
        PrAnglesToFrame(rx, ry, rz, &forward, &up);
        EXPECT_NEAR(forward.x, f.x(), 1e-6);
        EXPECT_NEAR(forward.y, f.y(), 1e-6);
        EXPECT_NEAR(forward.z, f.z(), 1e-6);
        EXPECT_NEAR(up.x, u.x(), 1e-6);
        EXPECT_NEAR(up.y, u.y(), 1e-6);
        EXPECT_NEAR(up.z, u.z(), 1e-6);
    }
}

// The expected values are exact in a float, so plain equality holds. For code 255: 255 x 255 /
// 32768 + 1 / 128 = 65281 / 32768 = 1.992218017578125. Code 128 gives slightly more than 1, not 1
// itself.
TEST_F(PrDataTest, ScaleCodes) {
    EXPECT_EQ(PrScaleFromCode(0), 0.0078125f);
    EXPECT_EQ(PrScaleFromCode(255), 1.992218017578125f);
    EXPECT_EQ(PrScaleFromCode(128), 1.00390625f);
}

// Uses a stripped version of 18 to show that the bloated form carries 17 whatever version came in.
// The two props differ in flags and texture so that both outcomes of each rule show in one import.
TEST_F(PrDataTest, BloatWritesVersion17AndImportsBack) {
    PrTestPayload payload;
    payload.version = 18;
    PrTestProp tree;
    tree.position = {100, 200, -5};
    tree.angles[2] = 64;
    tree.outline = {{10, 0}, {0, 10}, {-10, -10}};
    payload.props = {tree, PrTestProp{}};
    payload.props[1].nameIndex = 1;
    payload.props[1].flags = PR_FLAG_KEY_REDUCED;
    payload.keys = {{7, 0}, {9, 1}};
    payload.withTextures = true;
    // Index 40 lies far outside the four names. For a texture this only leaves the name null and
    // the import succeeds, while a model name index outside the list refuses the whole payload.
    payload.textures = {{0, 3}, {1, 40}};
    const std::vector<uint8_t> bloated = Bloat(payload, kNames);
    ASSERT_FALSE(bloated.empty());
    EXPECT_EQ(bloated[4], 17);
    MapProps* props = Import(bloated, kNames);
    ASSERT_TRUE(props);
    ASSERT_EQ(PrGetCount(props), 2u);
    const PrProp* p0 = props->propArray[0];
    EXPECT_EQ(p0->position.x, 100.0f);
    EXPECT_NEAR(p0->forward.x, 1.0f, 1e-6);  // a quarter turn about z
    EXPECT_NEAR(p0->forward.y, 0.0f, 1e-6);
    EXPECT_EQ(p0->radius, 200.0f);  // no record radius, model not seen yet
    ASSERT_EQ(p0->outlineCount, 3u);
    // Outline points are stored as absolute positions: the third offset (-10, -10) from (100, 200)
    // gives (90, 190).
    EXPECT_EQ(props->outline[p0->outlineFirst + 2].x, 90.0f);
    EXPECT_EQ(props->outline[p0->outlineFirst + 2].y, 190.0f);
    // A keyed prop gains 0x10 unless it carries 0x04.
    EXPECT_EQ(p0->flags, uint32_t(PR_FLAG_FULL_DETAIL));
    EXPECT_EQ(props->propArray[1]->flags, uint32_t(PR_FLAG_KEY_REDUCED));
    // The lookup returns the prop's index, not the key's place in the table, and -1 for an unknown
    // key.
    EXPECT_EQ(PrFindByKey(props, 9), 1);
    EXPECT_EQ(PrFindByKey(props, 8), -1);
    EXPECT_EQ(std::u16string(p0->textureName), u"bark.tex");
    EXPECT_EQ(props->propArray[1]->textureName, nullptr);  // name index outside the names
    // The record's own outline reaches the collision points.
    ASSERT_EQ(props->collisionPoints.Count(), 3u);
    EXPECT_EQ(props->collisionPoints[2].flags, 2u);
    PrDestroy(props);
}

TEST_F(PrDataTest, EmptyPropsStillNeedEverySection) {
    // The s suffix keeps the NUL as a character of the string; built from the plain literal, the
    // string would stop before it.
    const std::vector<uint8_t> bloated = Bloat(PrTestPayload{}, u"\0"s);
    ASSERT_FALSE(bloated.empty());
    MapProps* props = Import(bloated, u"\0"s);
    ASSERT_TRUE(props);
    EXPECT_EQ(PrGetCount(props), 0u);
    PrDestroy(props);
    // The same payload cut after each section's header fails.
    LogQueue* log = LogQueueCreate(0);
    // Starts at 5 so that the header is whole and the failure comes from the sections. The last
    // cut drops just the final byte.
    for (size_t cut = 5; cut < bloated.size(); ++cut) {
        std::vector<uint8_t> shortened(bloated.begin(), bloated.begin() + long(cut));
        EXPECT_FALSE(Import(shortened, u"\0"s)) << cut;
    }
    LogQueueDestroy(log);
}

// Field offsets of a bloated single-prop payload with no outline and no
// keys: header 5, tag 0 header 5, N 2, then the record.
constexpr size_t kRecord = 12;

TEST_F(PrDataTest, ImportRefusesMalformedPayloads) {
    PrTestPayload payload;
    payload.props = {PrTestProp{}};
    payload.keys = {{5, 0}};
    payload.withTextures = true;
    payload.textures = {{0, 3}};
    const std::vector<uint8_t> good = Bloat(payload, kNames);
    ASSERT_FALSE(good.empty());
    // The undamaged payload has to import first; otherwise the refusals below would prove nothing
    // about the bytes they change.
    MapProps* props = Import(good, kNames);
    ASSERT_TRUE(props);
    PrDestroy(props);

    const size_t keysAt = good.size() - 5 - 8 - 4;      // the key pair, before tag 6 (3 + 4 + 5) and the end
    // Steps back over the 5 bytes of the end section and the 4 of the pair. Three bytes before the
    // pair, past its two-byte count, stands the zero byte that the last case overwrites.
    const size_t texturesAt = good.size() - 5 - 4;  // the texture pair
    struct Case {
        const char* what;
        size_t offset;
        std::vector<uint8_t> bytes;
    };
    const float nan = std::nanf("");
    uint8_t nanBytes[4];
    memcpy(nanBytes, &nan, 4);
    // Offsets past kRecord follow the bloated record: 2 bytes of name index, then the position at
    // 2, the scale at 38 and the radius at 42. Version 16 is one below the version that the bloat
    // writes.
    const Case kCases[] = {
        {"signature", 0, {0x93}},
        {"version", 4, {16}},
        {"name index past the names", kRecord, {4, 0}},
        {"position not finite", kRecord + 2, {nanBytes[0], nanBytes[1], nanBytes[2], nanBytes[3]}},
        {"scale not finite", kRecord + 38, {nanBytes[0], nanBytes[1], nanBytes[2], nanBytes[3]}},
        {"radius not finite", kRecord + 42, {nanBytes[0], nanBytes[1], nanBytes[2], nanBytes[3]}},
        {"key's prop past the props", keysAt + 2, {1, 0}},
        {"texture's prop past the props", texturesAt, {1, 0}},
        {"tag 6 without its zero byte", texturesAt - 3, {1}},
    };
    LogQueue* log = LogQueueCreate(0);
    for (const Case& c : kCases) {
        // Each case damages a fresh copy, so no refusal can come from an earlier case's bytes.
        std::vector<uint8_t> bad = good;
        std::copy(c.bytes.begin(), c.bytes.end(), bad.begin() + long(c.offset));
        EXPECT_FALSE(Import(bad, kNames)) << c.what;
    }
    // Props without model names.
    EXPECT_FALSE(Import(good, u"\0"s));
    LogQueueDestroy(log);
}

TEST_F(PrDataTest, BloatRefusesMalformedStrippedPayloads) {
    PrTestPayload payload;
    payload.props = {PrTestProp{}};
    // One outline point makes some of the cuts fall inside an outline as well as between fields.
    payload.props[0].outline = {{1, 1}};
    const std::vector<uint8_t> stripped = PrTestStripped(payload);
    LogQueue* log = LogQueueCreate(0);
    for (size_t cut = 1; cut < stripped.size(); ++cut) {
        TArray<uint8_t> out;
        EXPECT_FALSE(PrDataBloat(uint32_t(cut), stripped.data(), kNames.c_str(), nullptr, &out)) << cut;
        // A refused bloat must also leave the output empty, not half written.
        EXPECT_EQ(out.Count(), 0u);
    }
    payload.props[0].nameIndex = 4;
    EXPECT_TRUE(Bloat(payload, kNames).empty());
    LogQueueDestroy(log);
}

// Props 0 and 1 use different name indices whose names differ only in case, and must point at the
// same model data; prop 2 shows that other names stay apart.
TEST_F(PrDataTest, ModelNamesDifferingInCaseShareOneRecord) {
    PrTestPayload payload;
    payload.props = {PrTestProp{}, PrTestProp{}, PrTestProp{}};
    payload.props[1].nameIndex = 1;
    payload.props[2].nameIndex = 2;
    const std::u16string names = PrTestNames({u"Tree.mdl", u"TREE.MDL", u"rock.mdl"});
    MapProps* props = Import(Bloat(payload, names), names);
    ASSERT_TRUE(props);
    EXPECT_EQ(props->propArray[0]->modelData, props->propArray[1]->modelData);
    EXPECT_NE(props->propArray[0]->modelData, props->propArray[2]->modelData);
    PrDestroy(props);
}

TEST_F(PrDataTest, ColourAndCallbackTables) {
    PrTestPayload payload;
    payload.props = {PrTestProp{}, PrTestProp{}, PrTestProp{}};
    MapProps* props = Import(Bloat(payload, kNames), kNames);
    ASSERT_TRUE(props);
    const float warm[5] = {0.1f, 1.2f, 0, 1, 1};
    const float zero[5] = {};
    PrSetColor(props, 0, warm);
    PrSetColor(props, 1, warm);
    // The table holds entry 0 from the start, so two props with equal colours add one entry
    // between them and both point at index 1.
    EXPECT_EQ(props->colors.Count(), 2u);
    EXPECT_EQ(props->propArray[0]->colorIndex, 1u);
    EXPECT_EQ(props->propArray[1]->colorIndex, 1u);
    // The search starts at entry 1: all-zero parameters get an entry.
    PrSetColor(props, 2, zero);
    EXPECT_EQ(props->colors.Count(), 3u);
    EXPECT_EQ(props->propArray[2]->colorIndex, 2u);

    auto first = [](HGrTexture, uint32_t, uint32_t) {};
    auto second = [](HGrTexture, uint32_t, uint32_t) {};
    PrSetCallback(props, 0, 77, first);
    PrSetCallback(props, 1, 77, second);
    // The second call finds the entry for 77 and reuses it, so the count stays at 2 and the first
    // callback is kept.
    EXPECT_EQ(props->callbacks.Count(), 2u);
    EXPECT_EQ(props->propArray[1]->callbackIndex, 1u);
    EXPECT_EQ(props->callbacks[1].callback, static_cast<PrTextureCallback>(first));
    // Passing 0 in place of 77 takes the prop back to entry 0, even though a callback is given.
    PrSetCallback(props, 1, 0, second);
    EXPECT_EQ(props->propArray[1]->callbackIndex, 0u);
    PrDestroy(props);
}

TEST_F(PrDataTest, ExportedPlacements) {
    PrTestPayload payload;
    payload.props = {PrTestProp{}, PrTestProp{}};
    payload.props[1].nameIndex = 2;
    payload.props[1].flags = PR_FLAG_NO_SIGHT;
    payload.keys = {{3, 1}};
    MapProps* props = Import(Bloat(payload, kNames), kNames);
    ASSERT_TRUE(props);
    TArray<PrPlacement> placements;
    PrExportPlacements(props, &placements);
    ASSERT_EQ(placements.Count(), 2u);
    // A prop without a key is exported with all bits set as its key, which cannot collide with a
    // real one because keys have 16 bits.
    EXPECT_EQ(placements[0].key, 0xFFFFFFFFu);
    EXPECT_EQ(placements[1].key, 3u);
    EXPECT_EQ(std::u16string(placements[1].modelName), u"Wall.mdl");
    // The second flag was not in the payload: the prop gained it by having a key.
    EXPECT_EQ(placements[1].flags, uint32_t(PR_FLAG_NO_SIGHT | PR_FLAG_FULL_DETAIL));
    EXPECT_EQ(placements[1].index, 1u);
    PrDestroy(props);
}

}  // namespace
