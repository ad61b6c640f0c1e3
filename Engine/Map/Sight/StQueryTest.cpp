// Line-of-sight queries: random segments among turned and scaled boxes
// against a clipping oracle in double precision, the solid flags, states and
// masks, and the payloads the import refuses.
#include "Engine/Map/Sight/StInt.h"
#include "Engine/Map/Sight/StTestUtil.h"

#include "Base/Rtl/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

const MathRect kRect = {-3072, -3072, 3072, 3072};

MapSight* Import(const StTestData& data) {
    const std::vector<uint8_t> payload = StTestPayload(StTestWriteBlobs(data));
    return StImport(kRect, uint32_t(payload.size()), payload.data());
}

// One node holding every placement.
StTestData Flat(std::vector<StTestPlacement> placements, std::vector<std::vector<StTestSolid>> models) {
    StTestData data;
    StTestNode root;
    for (uint32_t i = 0; i < placements.size(); ++i)
        root.placements.push_back(i);
    data.nodes = {root};
    data.placements = std::move(placements);
    data.models = std::move(models);
    return data;
}

float Query(MapSight* sight, MathVec3 a, MathVec3 b, uint32_t mask = 0, float radius = 0) {
    float fraction = 7;
    StQuery(sight, a, b, mask, &fraction, radius);
    return fraction;
}

// The oracle: the segment clipped by each counting solid's planes in double
// precision (Cyrus-Beck); a solid the segment starts inside does not block.
// With a radius every solid is grown by it (each plane moved out), and a
// segment starting inside a grown solid is blocked at once.
struct OracleHit {
    double enter = 1;
    double margin = 1e9;  // how far the nearest answer is from flipping
};
OracleHit Oracle(const StTestData& data, const MathVec3& from, const MathVec3& to, double radius = 0) {
    OracleHit best;
    for (const StTestPlacement& p : data.placements) {
        double a[3], b[3];
        for (int r = 0; r < 3; ++r) {
            a[r] = double(p.rows[r][0]) * from.x + double(p.rows[r][1]) * from.y + double(p.rows[r][2]) * from.z +
                   p.rows[r][3];
            b[r] = double(p.rows[r][0]) * to.x + double(p.rows[r][1]) * to.y + double(p.rows[r][2]) * to.z +
                   p.rows[r][3];
        }
        for (const StTestSolid& solid : data.models[p.model]) {
            if (!(solid.flags & 8))
                continue;
            double enter = 0, exit = 1, startWorst = -1e9;
            bool miss = false;
            for (const auto& pl : solid.planes) {
                const double t = pl[0] * a[0] + pl[1] * a[1] + pl[2] * a[2] + pl[3] - radius;
                const double e = pl[0] * b[0] + pl[1] * b[1] + pl[2] * b[2] + pl[3] - radius;
                startWorst = std::max(startWorst, t);
                if (t > 0 && e > 0) {
                    miss = true;
                    best.margin = std::min(best.margin, std::min(t, e));
                    continue;
                }
                if (t > e)
                    enter = std::max(enter, t / (t - e));
                else if (t < e)
                    exit = std::min(exit, t / (t - e));
            }
            if (miss)
                continue;
            best.margin = std::min(best.margin, std::fabs(startWorst));
            if (startWorst <= 0) {
                if (radius > 0)
                    best.enter = 0;
                continue;
            }
            best.margin = std::min(best.margin, std::fabs(exit - enter));
            if (enter <= exit)
                best.enter = std::min(best.enter, enter);
        }
    }
    return best;
}

StTestPlacement Turned(double yaw, float scale, MathVec3 at) {
    // Model to world: x' = s (c x - s y) + at; its inverse as the rows.
    StTestPlacement p;
    const float c = float(std::cos(yaw)), s = float(std::sin(yaw));
    const float k = 1.0f / scale;
    const float rows[3][4] = {{k * c, k * s, 0, -k * (c * at.x + s * at.y)},
                              {-k * s, k * c, 0, -k * (-s * at.x + c * at.y)},
                              {0, 0, k, -k * at.z}};
    memcpy(p.rows, rows, sizeof rows);
    return p;
}

// A root split at x 0 with two leaves split at y 0 below it; each
// placement goes to every node its bounds reach.
StTestData Tree(const std::vector<StTestPlacement>& placements, const std::vector<MathRect>& bounds,
                std::vector<std::vector<StTestSolid>> models) {
    StTestData data;
    data.nodes.resize(3);
    data.nodes[0].split = 0;
    data.nodes[0].child0 = 1;
    data.nodes[0].child1 = 2;
    for (uint32_t i = 0; i < placements.size(); ++i) {
        const MathRect& r = bounds[i];
        if (r.x0 < 0 && r.x1 > 0 && i % 3 == 0) {
            data.nodes[0].placements.push_back(i);
            continue;
        }
        if (r.x0 <= 0)
            data.nodes[1].placements.push_back(i);
        if (r.x1 > 0)
            data.nodes[2].placements.push_back(i);
    }
    data.placements = placements;
    data.models = std::move(models);
    return data;
}

TEST(StQuery, RandomSegmentsAgreeWithClipping) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> pos(-1000, 1000), size(5, 80), turn(0, 6.2831853f), sc(0.5f, 2.0f);
    std::vector<std::vector<StTestSolid>> models;
    for (int m = 0; m < 5; ++m) {
        const float w = size(rng), d = size(rng), h = size(rng);
        models.push_back({StTestBox({-w, -d, -h}, {w, d, 0})});
    }
    // A model of two boxes, one of them of the other kind.
    models.push_back({StTestBox({-20, -20, -50}, {20, 20, 0}), StTestBox({-60, -5, -10}, {60, 5, 0}, 4)});
    std::vector<StTestPlacement> placements;
    std::vector<MathRect> bounds;
    for (int i = 0; i < 120; ++i) {
        const MathVec3 at = {pos(rng), pos(rng), 0};
        const float scale = sc(rng);
        StTestPlacement p = Turned(turn(rng), scale, at);
        p.model = uint32_t(rng() % models.size());
        placements.push_back(p);
        const float reach = 120 * scale;
        bounds.push_back({at.x - reach, at.y - reach, at.x + reach, at.y + reach});
    }
    const StTestData data = Tree(placements, bounds, models);
    MapSight* sight = Import(data);
    ASSERT_TRUE(sight);
    // Thin segments, then thick ones: a thick segment is blocked where it
    // passes within the radius of a solid, and nowhere else.
    for (const float radius : {0.0f, 6.0f}) {
        int blocked = 0, compared = 0;
        for (int i = 0; i < 1000; ++i) {
            const MathVec3 a = {pos(rng), pos(rng), -std::uniform_real_distribution<float>(0, 100)(rng)};
            const MathVec3 b = {pos(rng), pos(rng), -std::uniform_real_distribution<float>(0, 100)(rng)};
            const OracleHit want = Oracle(data, a, b, radius);
            if (want.margin < 1e-3)
                continue;  // grazing a face or a corner: single precision may go either way
            ++compared;
            float fraction = 7;
            const bool hit = StQuery(sight, a, b, 0, &fraction, radius);
            EXPECT_EQ(hit, want.enter < 1) << radius << " " << i;
            EXPECT_NEAR(fraction, want.enter, 1e-4) << radius << " " << i;
            blocked += hit;
        }
        EXPECT_GT(compared, 900) << radius;
        EXPECT_GT(blocked, 100) << radius;
    }
    StDestroy(sight);
}

TEST(StQuery, SolidFlagsStatesAndMasks) {
    std::vector<std::vector<StTestSolid>> models = {
        {StTestBox({-10, -10, -10}, {10, 10, 10})},
        {StTestBox({-10, -10, -10}, {10, 10, 10}, 8 | ST_SOLID_STATE1)},
        {StTestBox({-10, -10, -10}, {10, 10, 10}, 4)},
    };
    std::vector<StTestPlacement> placements(3);
    for (uint32_t i = 0; i < 3; ++i) {
        placements[i].model = i;
        placements[i].rows[1][3] = -100.0f * float(i);  // box i around y = 100 i
        placements[i].key = 40 + i;
    }
    // Placement 0 listed twice: it is still tested once a query.
    StTestData data = Flat(placements, models);
    data.nodes[0].child0 = 1;
    data.nodes[0].child1 = 2;
    data.nodes.push_back({0, -1, -1, {0}});
    data.nodes.push_back({0, -1, -1, {0}});
    MapSight* sight = Import(data);
    ASSERT_TRUE(sight);
    auto along = [&](float y, uint32_t mask = 0, float radius = 0) {
        return Query(sight, {-50, y, 0}, {50, y, 0}, mask, radius);
    };
    EXPECT_NEAR(along(0), 0.4f, 1e-6);
    EXPECT_EQ(sight->stamps[0], sight->queryCounter);
    // A segment that starts inside a solid is not blocked by it...
    EXPECT_EQ(Query(sight, {0, 0, 0}, {50, 0, 0}), 1.0f);
    // ...unless the query has a radius: then at once.
    EXPECT_EQ(Query(sight, {0, 0, 0}, {50, 0, 0}, 0, 1), 0.0f);
    EXPECT_EQ(Query(sight, {-50, 14, 0}, {50, 14, 0}), 1.0f);
    EXPECT_NEAR(Query(sight, {-50, 14, 0}, {50, 14, 0}, 0, 5), 0.35f, 1e-5);
    // Flag 0x1 blocks only in state 1; state 2 switches it off again.
    EXPECT_EQ(along(100), 1.0f);
    StSetState(sight, 41, 1);
    EXPECT_NEAR(along(100), 0.4f, 1e-6);
    StSetState(sight, 41, 2);
    EXPECT_EQ(along(100), 1.0f);
    StSetState(sight, 99, 1);  // no placement has it
    // Mask 4 sees only kind 4; the default mask only kind 8.
    EXPECT_EQ(along(200), 1.0f);
    EXPECT_NEAR(along(200, 4), 0.4f, 1e-6);
    EXPECT_EQ(along(0, 4), 1.0f);
    StDestroy(sight);
}

TEST(StQuery, EmptyTreeNeverBlocks) {
    MapSight* sight = Import(StTestData{});
    ASSERT_TRUE(sight);
    float fraction = 0.5f;
    EXPECT_FALSE(StQuery(sight, {0, 0, 0}, {1, 1, 1}, 0, &fraction, 3));
    EXPECT_EQ(fraction, 0.5f);
    StDestroy(sight);
    sight = StCreate(kRect);
    EXPECT_FALSE(StQuery(sight, {0, 0, 0}, {1, 1, 1}, 0, &fraction, 0));
    StDestroy(sight);
}

TEST(StImport, RefusesBadOffsetsAndCounts) {
    StTestData good = Flat({StTestPlacement{}}, {{StTestBox({-1, -1, -1}, {1, 1, 1})}});
    good.nodes[0].child0 = 1;
    good.nodes[0].child1 = 2;
    good.nodes.push_back({0, -1, -1, {0}});
    good.nodes.push_back({0, -1, -1, {}});
    MapSight* sight = Import(good);
    ASSERT_TRUE(sight);
    StDestroy(sight);

    struct Case {
        const char* what;
        void (*spoil)(StTestBlobs* blobs);
    };
    static const Case kCases[] = {
        // Nodes at 0 (root, one index), 20 (one index) and 40 (leaf).
        {"child offset pointing back up", [](StTestBlobs* b) { b->tree[40] = 20; b->tree[44] = 20; }},
        {"child offset to itself", [](StTestBlobs* b) { b->tree[20] = 20; b->tree[24] = 40; }},
        {"node reached twice", [](StTestBlobs* b) { b->tree[4] = 20; }},
        {"one child only", [](StTestBlobs* b) { b->tree[4] = 0; }},
        {"child past the blob", [](StTestBlobs* b) { b->tree[4] = 200; }},
        {"node count past the blob", [](StTestBlobs* b) { b->tree[12] = 99; }},
        {"placement index past the count", [](StTestBlobs* b) { b->tree[16] = 1; }},
        {"placements not a multiple of 56", [](StTestBlobs* b) { b->placements.push_back(0); }},
        {"model offset outside the blob", [](StTestBlobs* b) { b->placements[0] = 200; }},
        {"solid offset outside the blob", [](StTestBlobs* b) { b->models[4] = 200; }},
        {"plane count past the blob", [](StTestBlobs* b) { b->models[12] = 7; }},
        {"solid count past the blob", [](StTestBlobs* b) { b->models[0] = 200; }},
    };
    LogQueue* log = LogQueueCreate(0);
    for (const Case& c : kCases) {
        StTestBlobs blobs = StTestWriteBlobs(good);
        c.spoil(&blobs);
        const std::vector<uint8_t> payload = StTestPayload(blobs);
        EXPECT_FALSE(StImport(kRect, uint32_t(payload.size()), payload.data())) << c.what;
    }
    // Cut anywhere, or with the wrong signature or version.
    const std::vector<uint8_t> payload = StTestPayload(StTestWriteBlobs(good));
    for (size_t cut = 0; cut < payload.size(); ++cut)
        EXPECT_FALSE(StImport(kRect, uint32_t(cut), payload.data())) << cut;
    for (size_t at : {size_t(0), size_t(4)}) {
        std::vector<uint8_t> bad = payload;
        bad[at] ^= 1;
        EXPECT_FALSE(StImport(kRect, uint32_t(bad.size()), bad.data())) << at;
    }
    LogQueueDestroy(log);
}

}  // namespace
