// One frame of the game camera (the follow controller, the rig with its two
// terrain profiles of 32 points, the sight test and the height-grid
// clearance on a 256 x 256 grid of hills) beside Bullet's sweep of a sphere
// onto the same height field for the same eyes, in one run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include "bench/BenchRatio.h"
#include "Game/Ui/Game/Camera/CamClear.h"
#include "Game/Ui/Game/Camera/CamFakeWorldTestUtil.h"
#include "Game/Ui/Game/Camera/GmCam.h"

namespace {

constexpr int kGrid = 256;
constexpr float kX0 = 0.0f;
constexpr float kY1 = CAM_GRID_SPACING * (kGrid - 1);
constexpr uint32_t kPlayer = 1;

std::vector<float> Hills() {
    std::vector<float> h(size_t(kGrid) * kGrid);
    for (int j = 0; j < kGrid; ++j)
        for (int i = 0; i < kGrid; ++i)
            h[size_t(j) * kGrid + size_t(i)] =
                -300.0f * std::sin(float(i) * 0.11f) * std::cos(float(j) * 0.07f) - 120.0f * std::sin(float(i + j) * 0.3f);
    return h;
}

// A world whose agent walks a circle over the hills; the camera follows.
struct CameraScene {
    CamFakeWorld world;
    float angle = 0.0f;

    CameraScene() {
        world.SetHeightGrid(kGrid, kGrid, Hills(), kX0, kY1);
        world.profilePoints = 32;
        CamFakeAgent agent;
        world.agents[kPlayer] = agent;
        world.focusAgent = kPlayer;
        GmCamRestart();
        GmCamSetWorld(&world);
        GmCamSetFocusAgent(kPlayer);
        Step();
    }
    // The camera was given a pointer to this object's world, so it is taken away before the world
    // is destroyed. The camera's state is not held per scene, so only one CameraScene may exist at
    // a time.
    ~CameraScene() {
        GmCamSetWorld(nullptr);
        GmCamRestart();
    }
    MathVec3 Step() {
        // 0.01 radians on a circle of radius 6000 moves the agent about 60 units a step, and a lap
        // takes about 628 steps. The facing below is the direction of travel, the derivative of
        // the position.
        angle += 0.01f;
        CamFakeAgent& agent = world.agents[kPlayer];
        float x = kY1 / 2 + 6000.0f * std::cos(angle), y = kY1 / 2 + 6000.0f * std::sin(angle);
        agent.pos = {x, y, world.ground(x, y)};
        agent.facing = {-std::sin(angle), std::cos(angle)};
        MathVec3 eye, look;
        float fov;
        GmCamUpdate(0.016f, &eye, &look, &fov);
        return eye;
    }
};

class BulletScene {
public:
    BulletScene() : m_heights(Hills()), m_sphere(CAM_EYE_RADIUS) {
        float lo = 1e30f, hi = -1e30f;
        for (float& h : m_heights) {
            // The game's z points down and Bullet's height axis here points up, so the heights
            // change sign; lo and hi are taken after that.
            h = -h;
            lo = std::min(lo, h);
            hi = std::max(hi, h);
        }
        // The shape keeps the pointer to the heights and does not copy them, so m_heights must
        // outlive it and not be resized. The 2 makes z the height axis.
        m_shape = std::make_unique<btHeightfieldTerrainShape>(kGrid, kGrid, m_heights.data(), lo, hi, 2, false);
        m_shape->setLocalScaling(btVector3(CAM_GRID_SPACING, CAM_GRID_SPACING, 1.0f));
        m_shape->setMargin(0.0f);
        m_object.setCollisionShape(m_shape.get());
        btTransform place;
        place.setIdentity();
        // Bullet centres the shape on its own origin, in height halfway between lo and hi. This
        // shift puts the first sample at x and y 0 and restores the heights: with lo -100 and hi
        // 300 the local range is -200 to 200, and adding 100 undoes it.
        place.setOrigin(btVector3(CAM_GRID_SPACING * (kGrid - 1) / 2, CAM_GRID_SPACING * (kGrid - 1) / 2, (lo + hi) / 2));
        m_object.setWorldTransform(place);
        m_world = std::make_unique<btCollisionWorld>(&m_dispatcher, &m_broadphase, &m_config);
        m_world->addCollisionObject(&m_object);
    }
    ~BulletScene() { m_world->removeCollisionObject(&m_object); }
    float ClearZ(const MathVec3& p) {
        // Into Bullet's frame: y is measured back from kY1, so that it grows with the row index,
        // and z changes sign.
        btVector3 at(p.x - kX0, kY1 - p.y, -p.z);
        btTransform from, to;
        from.setIdentity();
        to.setIdentity();
        from.setOrigin(at + btVector3(0, 0, 10000.0f));
        to.setOrigin(at);
        btCollisionWorld::ClosestConvexResultCallback hit(from.getOrigin(), to.getOrigin());
        m_world->convexSweepTest(&m_sphere, from, to, hit);
        // The sweep falls 10000 units onto the eye, so the fraction is turned back into a height:
        // for p.z = -500 and a hit at 0.99 the result is -500 - 10000 + 9900 = -600, the eye
        // raised by 100. With no hit the eye keeps its height.
        return hit.hasHit() ? p.z - 10000.0f + hit.m_closestHitFraction * 10000.0f : p.z;
    }

private:
    std::vector<float> m_heights;
    btSphereShape m_sphere;
    std::unique_ptr<btHeightfieldTerrainShape> m_shape;
    btCollisionObject m_object;
    btDefaultCollisionConfiguration m_config;
    btCollisionDispatcher m_dispatcher{&m_config};
    btDbvtBroadphase m_broadphase;
    // Declared last so that it is destroyed first, while the dispatcher, broadphase and
    // configuration it uses still exist.
    std::unique_ptr<btCollisionWorld> m_world;
};

void BM_CameraFrame(benchmark::State& state) {
    CameraScene scene;
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.Step());
}
BENCHMARK(BM_CameraFrame);

void BM_BulletSweep(benchmark::State& state) {
    // The eyes the camera placed, swept by Bullet alone.
    std::vector<MathVec3> eyes;
    {
        CameraScene scene;
        for (int i = 0; i < 1024; ++i)
            eyes.push_back(scene.Step());
    }
    BulletScene bullet;
    size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bullet.ClearZ(eyes[k]));
        k = (k + 1) % eyes.size();
    }
}
BENCHMARK(BM_BulletSweep);

// Our clearance alone on the same eyes, for comparison with the sweep.
void BM_CameraClearance(benchmark::State& state) {
    CameraScene scene;
    std::vector<MathVec3> eyes;
    for (int i = 0; i < 1024; ++i)
        eyes.push_back(scene.Step());
    size_t k = 0;
    for (auto _ : state) {
        MathVec3 out;
        benchmark::DoNotOptimize(CamClearHeightGrid(&out, eyes[k], CAM_EYE_RADIUS));
        k = (k + 1) % eyes.size();
    }
}
BENCHMARK(BM_CameraClearance);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The whole camera frame is set against the one sweep here: a frame of 2 us against a sweep of
    // 5 us prints 2.50.
    reporter.PrintSpeedRatio("BM_CameraFrame", "BM_BulletSweep");
    reporter.PrintSpeedRatio("BM_CameraClearance", "BM_BulletSweep");
    benchmark::Shutdown();
    return 0;
}
