// Keeping the camera out of the ground: the pitch limiter, the height-grid
// clearance (against Bullet's sphere sweep over the same height field) and
// the tiled grid walk.
#include "Game/Ui/Game/Camera/CamClear.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include "Game/Ui/Game/Camera/CamFakeWorldTestUtil.h"
#include "Game/Ui/Game/Camera/GmCam.h"

namespace {

class CamClearTest : public ::testing::Test {
protected:
    void SetUp() override {
        GmCamRestart();
        GmCamSetWorld(&world);
    }
    void TearDown() override {
        GmCamSetWorld(nullptr);
        GmCamRestart();
    }
    CamFakeWorld world;
    CCamRig rig;
};

TEST_F(CamClearTest, FlatGroundRaisesThePitchByTheMargin) {
    world.ground = [](float, float) { return -20.0f; };
    const MathVec3 l = {0.0f, 0.0f, -20.0f};
    float pitch = CamRigLimitPitch(&rig, {1.0f, 0.0f}, 0.0f, 400.0f, l);
    EXPECT_NEAR(pitch, std::atan(0.1f), 1e-4f);
    EXPECT_NEAR(pitch / 0.017453292f, 5.71f, 0.01f);
    // With only the two end points the crossing of the circle gives the same.
    world.profilePoints = 2;
    EXPECT_NEAR(CamRigLimitPitch(&rig, {1.0f, 0.0f}, 0.0f, 400.0f, l), std::atan(0.1f), 1e-4f);
    // A pitch that already clears stays; no direction and free flight never limit.
    EXPECT_EQ(CamRigLimitPitch(&rig, {1.0f, 0.0f}, 0.3f, 400.0f, l), 0.3f);
    EXPECT_EQ(CamRigLimitPitch(&rig, {0.0f, 0.0f}, 0.0f, 400.0f, l), 0.0f);
    rig.flags |= CAM_FLAG_FREE_FLIGHT;
    EXPECT_EQ(CamRigLimitPitch(&rig, {1.0f, 0.0f}, 0.0f, 400.0f, l), 0.0f);
}

TEST_F(CamClearTest, PointsNearTheLookAtPointNeverLimit) {
    // A post at horizontal distance r behind the look-at point (the profile
    // runs toward -x), high above the view line; the ground is far below.
    for (float r : {20.0f, 30.0f}) {
        world.ground = [r](float x, float) { return std::fabs(x + r) < 0.5f ? -200.0f : 5000.0f; };
        world.profilePoints = 401;  // one point per unit: the post is a vertex
        float pitch = CamRigLimitPitch(&rig, {1.0f, 0.0f}, 0.0f, 400.0f, {0.0f, 0.0f, -20.0f});
        if (r < 25.0f)
            EXPECT_EQ(pitch, 0.0f);
        else
            EXPECT_NEAR(pitch, std::atan((180.0f + 40.0f * r / 400.0f) / r), 1e-3f);
    }
}

TEST_F(CamClearTest, LimitedSlopeClearsEveryProfileVertexInsideTheCircle) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int trial = 0; trial < 2000; ++trial) {
        // Hills and ridges no steeper than about 70 degrees, the look-at
        // point above the ground as a character's is.
        float f1 = 0.002f + 0.02f * unit(random), a1 = 1.5f / f1 * unit(random), p1 = 6.0f * unit(random);
        float f2 = 0.01f + 0.05f * unit(random), a2 = 1.0f / f2 * unit(random);
        float base = 300.0f * (unit(random) - 0.5f);
        world.ground = [=](float x, float y) {
            return base + a1 * std::sin(f1 * x + p1) * std::cos(f1 * y) + a2 * std::sin(f2 * (x + y));
        };
        world.profilePoints = 2 + unsigned(60.0f * unit(random));
        float distance = 50.0f + 850.0f * unit(random);
        float yaw = 6.28f * unit(random);
        float slope = std::tan(1.8f * (unit(random) - 0.5f));
        MathVec2 d = {std::cos(yaw), std::sin(yaw)};
        MathVec3 l = {1000.0f * unit(random), 1000.0f * unit(random), 0.0f};
        l.z = world.ground(l.x, l.y) - 20.0f - 100.0f * unit(random);
        float w = CamRigTerrainSlope(&rig, d, slope, distance, l);
        ASSERT_LE(w, slope);
        // The rig's profile list holds the points in (r, 0, h) form.
        for (const MathVec3& q : rig.m_lineList) {
            float r = q.x;
            if (r < 25.0f || r * r + (w * r) * (w * r) >= distance * distance * 0.999f)
                continue;
            EXPECT_GE(q.z, w * r - 0.05f - 1e-4f * std::fabs(q.z)) << "trial " << trial << " r " << r;
        }
    }
}

TEST_F(CamClearTest, TerrainAboveTheCircleDoesNotTurnTheViewUpward) {
    // The look-at point inside a tall hill: the spot just beyond it lies
    // above the camera circle. The view is never tipped to look up at it.
    world.ground = [](float x, float) { return x < -1.0f ? -600.0f : -200.0f; };
    world.profilePoints = 60;
    const MathVec3 l = {0.0f, 0.0f, -190.0f};
    float w = CamRigTerrainSlope(&rig, {1.0f, 0.0f}, -0.35f, 95.0f, l);
    EXPECT_LE(w, -0.35f);
}

TEST_F(CamClearTest, EyeIsLiftedUntilTheSphereRestsOnFlatTerrain) {
    const int n = 8;
    world.SetHeightGrid(n, n, std::vector<float>(n * n, 0.0f), 0.0f, 96.0f * (n - 1));
    struct Case {
        float z, expected;
    } const kCases[] = {{-30.0f, -50.0f}, {-60.0f, -60.0f}, {40.0f, -50.0f}, {-49.0f, -50.0f}};
    for (const Case& c : kCases) {
        MathVec3 out;
        CamClearHeightGrid(&out, {300.0f, 250.0f, c.z}, 50.0f);
        EXPECT_NEAR(out.z, c.expected, 1e-3f) << c.z;
        EXPECT_EQ(out.x, 300.0f);
    }
    // Outside the map rectangle, or over no cell: unchanged.
    MathVec3 out;
    CamClearHeightGrid(&out, {-10.0f, 250.0f, -30.0f}, 50.0f);
    EXPECT_EQ(out.z, -30.0f);
    CamClearHeightGrid(&out, {300.0f, 96.0f * (n - 1), -30.0f}, 50.0f);
    EXPECT_EQ(out.z, -30.0f);
}

TEST_F(CamClearTest, ContactOnTheDiagonalCountsForBothTriangles) {
    // One cell, the diagonal from (96, 96) to (0, 0) raised: a ridge.
    std::vector<float> h = {0.0f, -40.0f, -40.0f, 0.0f};
    world.SetHeightGrid(2, 2, h, 0.0f, 96.0f);
    MathVec3 a = {0, 96, 0}, b = {96, 96, -40}, c = {0, 0, -40}, d = {96, 0, 0};
    CamSphere sphere = {{48.0f, 48.0f, -10000.0f}, 50.0f};
    float t1 = 0.0f, t2 = 0.0f;
    ASSERT_TRUE(CamSweepSphereTriangle(sphere, {0, 0, 1}, 10000.0f, a, b, c, &t1));
    ASSERT_TRUE(CamSweepSphereTriangle(sphere, {0, 0, 1}, 10000.0f, c, b, d, &t2));
    EXPECT_NEAR(t1, t2, 1e-2f);
    MathVec3 out;
    CamClearHeightGrid(&out, {48.0f, 48.0f, 0.0f}, 50.0f);
    EXPECT_NEAR(out.z, -10000.0f + std::min(t1, t2), 1e-2f);
    EXPECT_NEAR(out.z, -40.0f - 50.0f, 1.0f);
}

TEST_F(CamClearTest, GridWalkStartsInTheRightTileAndCrossesTiles) {
    std::vector<std::vector<float>> tiles(8, std::vector<float>(CAM_GRID_TILE * CAM_GRID_TILE));
    std::vector<const float*> pointers;
    for (unsigned t = 0; t < tiles.size(); ++t) {
        for (unsigned k = 0; k < tiles[t].size(); ++k)
            tiles[t][k] = float(t * 10000 + k);
        pointers.push_back(tiles[t].data());
    }
    CamTiledGrid grid = {2, pointers.data(), unsigned(pointers.size())};
    TiledGridIter it;
    it.grid = &grid;
    it.endColumn = 60;
    TiledGridIterBegin(&it, 40, 70);
    EXPECT_EQ(it.tile, 5u);
    EXPECT_EQ(it.run, 20);  // min(24, 60 - 40)
    ASSERT_NE(TiledGridIterValue(it), nullptr);
    EXPECT_EQ(*TiledGridIterValue(it), float(5 * 10000 + 6 * 32 + 8));
    EXPECT_EQ(it.last - it.current, 19);

    it.endColumn = 64;
    TiledGridIterBegin(&it, 30, 1);
    EXPECT_EQ(it.run, 2);
    TiledGridIterNext(&it);
    EXPECT_EQ(*TiledGridIterValue(it), float(0 * 10000 + 32 + 31));
    TiledGridIterNext(&it);  // into the next tile of the row
    EXPECT_EQ(it.tile, 1u);
    EXPECT_EQ(*TiledGridIterValue(it), float(1 * 10000 + 32 + 0));
    EXPECT_EQ(it.run, 32);

    // Past the tile array or past the tiles of a row: missing, never tile 0.
    it.endColumn = 70;
    TiledGridIterBegin(&it, 10, 200);
    EXPECT_EQ(TiledGridIterValue(it), nullptr);
    TiledGridIterBegin(&it, 65, 1);
    EXPECT_EQ(TiledGridIterValue(it), nullptr);
}

TEST_F(CamClearTest, CellsOverMissingTilesAreSkipped) {
    // Two tiles per row; the tile under the eye is not loaded. Reading tile
    // 0 instead would find its high ground and lift the eye.
    const int n = 64;
    std::vector<float> h(n * n, 0.0f);
    for (int j = 0; j < 32; ++j)
        for (int i = 0; i < 32; ++i)
            h[j * n + i] = -5000.0f;
    world.SetHeightGrid(n, n, h, 0.0f, 96.0f * (n - 1), {3});
    MathVec3 out;
    const MathVec3 eye = {96.0f * 40 + 10.0f, 96.0f * (n - 1) - 96.0f * 40 - 10.0f, -30.0f};
    CamClearHeightGrid(&out, eye, 50.0f);
    EXPECT_EQ(out.z, -30.0f);
    world.SetHeightGrid(n, n, h, 0.0f, 96.0f * (n - 1));
    CamClearHeightGrid(&out, eye, 50.0f);
    EXPECT_NEAR(out.z, -50.0f, 1e-3f);
}

// Bullet's sweep of a sphere down onto the same height field. Bullet's
// frame is ours turned half a turn about x: (x - x0, y1 - y, -z).
class BulletTerrain {
public:
    BulletTerrain(int columns, int rows, const std::vector<float>& heights, float radius)
        : m_heights(heights.size()), m_sphere(radius) {
        float lo = 1e30f, hi = -1e30f;
        for (size_t k = 0; k < heights.size(); ++k) {
            m_heights[k] = -heights[k];
            lo = std::min(lo, m_heights[k]);
            hi = std::max(hi, m_heights[k]);
        }
        m_shape = std::make_unique<btHeightfieldTerrainShape>(columns, rows, m_heights.data(), lo, hi, 2, false);
        m_shape->setLocalScaling(btVector3(CAM_GRID_SPACING, CAM_GRID_SPACING, 1.0f));
        m_shape->setMargin(0.0f);
        m_object.setCollisionShape(m_shape.get());
        btTransform place;
        place.setIdentity();
        place.setOrigin(btVector3(CAM_GRID_SPACING * float(columns - 1) / 2, CAM_GRID_SPACING * float(rows - 1) / 2,
                                  (lo + hi) / 2));
        m_object.setWorldTransform(place);
        m_world = std::make_unique<btCollisionWorld>(&m_dispatcher, &m_broadphase, &m_config);
        m_world->addCollisionObject(&m_object);
    }
    ~BulletTerrain() { m_world->removeCollisionObject(&m_object); }

    // Our clearance of P by Bullet's sweep from 10000 above.
    float ClearZ(const MathVec3& p, float x0, float y1) {
        btVector3 at(p.x - x0, y1 - p.y, -p.z);
        btTransform from, to;
        from.setIdentity();
        to.setIdentity();
        from.setOrigin(at + btVector3(0, 0, 10000.0f));
        to.setOrigin(at);
        btCollisionWorld::ClosestConvexResultCallback hit(from.getOrigin(), to.getOrigin());
        m_world->convexSweepTest(&m_sphere, from, to, hit);
        if (!hit.hasHit())
            return p.z;
        return p.z - 10000.0f + hit.m_closestHitFraction * 10000.0f;
    }

private:
    std::vector<float> m_heights;
    btSphereShape m_sphere;
    std::unique_ptr<btHeightfieldTerrainShape> m_shape;
    btCollisionObject m_object;
    btDefaultCollisionConfiguration m_config;
    btCollisionDispatcher m_dispatcher{&m_config};
    btDbvtBroadphase m_broadphase;
    std::unique_ptr<btCollisionWorld> m_world;
};

// The exact resting height in double precision: the highest centre (least
// z) at which the sphere touches the surface, by bisection on the distance
// to the cells' triangles, which only shrinks as a point above the terrain
// descends.
struct DVec {
    double x, y, z;
};
DVec operator-(DVec a, DVec b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
DVec operator+(DVec a, DVec b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
DVec operator*(DVec a, double k) {
    return {a.x * k, a.y * k, a.z * k};
}
double Dot(DVec a, DVec b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// The closest point of triangle abc to p.
DVec ClosestOnTriangle(DVec p, DVec a, DVec b, DVec c) {
    DVec ab = b - a, ac = c - a, ap = p - a;
    double d1 = Dot(ab, ap), d2 = Dot(ac, ap);
    if (d1 <= 0 && d2 <= 0)
        return a;
    DVec bp = p - b;
    double d3 = Dot(ab, bp), d4 = Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3)
        return b;
    double vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0)
        return a + ab * (d1 / (d1 - d3));
    DVec cp = p - c;
    double d5 = Dot(ab, cp), d6 = Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6)
        return c;
    double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0)
        return a + ac * (d2 / (d2 - d6));
    double va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    double denom = 1.0 / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}
double ExactClearZ(const CamFakeWorld& w, int n, double px, double py, double pz, double radius) {
    const double cell = CAM_GRID_SPACING;
    auto distance = [&](double z) {
        double best = 1e30;
        int i0 = std::max(0, int(std::floor((px - w.rect.x0 - radius) / cell)));
        int i1 = std::min(n - 2, int(std::floor((px - w.rect.x0 + radius) / cell)));
        int j0 = std::max(0, int(std::floor((w.rect.y1 - py - radius) / cell)));
        int j1 = std::min(n - 2, int(std::floor((w.rect.y1 - py + radius) / cell)));
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i) {
                double x = w.rect.x0 + cell * i, y = w.rect.y1 - cell * j;
                DVec p00 = {x, y, w.GridHeight(i, j)}, p10 = {x + cell, y, w.GridHeight(i + 1, j)};
                DVec p01 = {x, y - cell, w.GridHeight(i, j + 1)}, p11 = {x + cell, y - cell, w.GridHeight(i + 1, j + 1)};
                DVec q = {px, py, z};
                for (DVec t : {ClosestOnTriangle(q, p00, p10, p01), ClosestOnTriangle(q, p01, p10, p11)})
                    best = std::min(best, std::sqrt(Dot(q - t, q - t)));
            }
        return best;
    };
    if (distance(pz) > radius)
        return pz;  // not touching where it is: left alone
    double hi = pz - 10000.0, lo = pz;  // distance(hi) > r >= distance(lo)
    for (int k = 0; k < 80; ++k) {
        double mid = 0.5 * (hi + lo);
        (distance(mid) > radius ? hi : lo) = mid;
    }
    return lo;
}

TEST_F(CamClearTest, ClearanceAgreesWithBulletOnRandomTerrain) {
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const int n = 64;
    const float x0 = -1000.0f, y1 = 3000.0f;
    int lifted = 0, agreed = 0, bulletOff = 0;
    for (int grid = 0; grid < 10; ++grid) {
        std::vector<float> h(n * n);
        float amplitude = 50.0f + 250.0f * unit(random);
        for (float& v : h)
            v = amplitude * (unit(random) - 0.5f);
        world.SetHeightGrid(n, n, h, x0, y1);
        BulletTerrain bullet(n, n, h, CAM_EYE_RADIUS);
        for (int k = 0; k < 1000; ++k) {
            float x = world.rect.x0 + 2.0f + (world.rect.x1 - world.rect.x0 - 4.0f) * unit(random);
            float y = world.rect.y0 + 2.0f + (world.rect.y1 - world.rect.y0 - 4.0f) * unit(random);
            MathVec3 p = {x, y, world.ground(x, y) - 120.0f * unit(random) + 20.0f};
            MathVec3 ours;
            CamClearHeightGrid(&ours, p, CAM_EYE_RADIUS);
            float theirs = bullet.ClearZ(p, x0, y1);
            // Where Bullet's sweep strays past half a unit, the exact answer
            // decides: ours must hold it closely and Bullet be the one off.
            if (std::fabs(ours.z - theirs) > 0.5f) {
                double exact = ExactClearZ(world, n, x, y, p.z, CAM_EYE_RADIUS);
                EXPECT_NEAR(ours.z, exact, 0.05) << "grid " << grid << " point " << k;
                EXPECT_GT(std::fabs(theirs - exact), 0.5) << "grid " << grid << " point " << k;
                ++bulletOff;
            } else {
                ++agreed;
            }
            lifted += ours.z != p.z;
        }
    }
    EXPECT_GT(lifted, 3000);  // most points were in reach of the terrain
    EXPECT_GE(agreed, 9990) << bulletOff << " points where Bullet's sweep strays past half a unit";
}

}  // namespace
