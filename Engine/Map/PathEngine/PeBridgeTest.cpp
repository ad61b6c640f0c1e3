// The path-finder bridge: empty objects, refused meshes, and the queries on
// a navigation mesh of rooms joined by doors.
#include "Engine/Map/PathEngine/PeBridge.h"
#include "Engine/Map/PathEngine/PeMesh.h"

#include "Base/Rtl/LogTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// Every load in this file uses this rectangle, and the fixtures' coordinates stay within it with
// its borders included, because a vertex outside it makes the load fail.
const MathRect kRect{0, 0, 640, 200};

// Flat rectangles (two triangles each) at height z.
PeMeshData Rooms(const std::vector<MathRect>& rects, int32_t z) {
    PeMeshData mesh;
    for (const MathRect& r : rects) {
        // Index of this rectangle's first corner. Rectangles share no vertices, so the second one
        // starts at 4 and its triangles are 4, 5, 6 and 4, 6, 7.
        const uint16_t base = uint16_t(mesh.vertices.size());
        mesh.vertices.push_back({int32_t(r.x0), int32_t(r.y0), z});
        mesh.vertices.push_back({int32_t(r.x1), int32_t(r.y0), z});
        mesh.vertices.push_back({int32_t(r.x1), int32_t(r.y1), z});
        mesh.vertices.push_back({int32_t(r.x0), int32_t(r.y1), z});
        for (uint16_t i : {0, 1, 2, 0, 2, 3})
            mesh.indices.push_back(uint16_t(base + i));
    }
    return mesh;
}

// Three rooms in a row; the first door high on the wall, the second low.
PeMeshData ThreeRooms() {
    // Rooms and doors only touch along x = 200, 220, 420 and 440; no triangle edge is shared
    // there, so passage between them depends on the mesh build joining touching surfaces.
    return Rooms({{0, 0, 200, 200}, {200, 140, 220, 190}, {220, 0, 420, 200}, {420, 10, 440, 60}, {440, 0, 640, 200}},
                 -30);
}

// Goes through the written byte form, so the reader runs as well as the build. The bytes are freed
// on return while the object lives on; the caller must destroy it.
PeObject* Make(const PeMeshData& mesh) {
    const std::vector<uint8_t> bytes = PeMeshWrite(mesh);
    return PeCreateFromMesh(bytes.data(), bytes.size(), kRect);
}

TEST(PeBridge, EmptyObjectAnswersNothing) {
    PeObject* empty = PeCreate();
    EXPECT_FALSE(PeHasMesh(empty));
    // Starts at a nonzero value, as count does below, so the zeros expected afterwards prove that
    // the calls wrote their outputs even without a mesh.
    float altitude = 5;
    EXPECT_FALSE(PeQueryAltitude(empty, 10, 10, &altitude));
    EXPECT_EQ(altitude, 0);
    AgentPoint out[4];
    unsigned count = 9;
    PeFindPath(empty, AgentPointMake(10, 10), AgentPointMake(20, 20), false, 0, 4, &count, out);
    EXPECT_EQ(count, 0u);
    PeTraceLine(empty, AgentPointMake(10, 10), 5, 5, true, 4, &count, out);
    EXPECT_EQ(count, 0u);
    PeDestroy(empty);

    // Another format's chunk: empty, with one line saying so.
    LogQueue* log = LogQueueCreate(0);
    const uint8_t other[] = {'t', 'o', 'k', 0, 1, 2, 3, 4};
    // Unknown content must give an object without a mesh, not null; null is kept for data that has
    // our format's mark but fails to load.
    PeObject* object = PeCreateFromMesh(other, sizeof(other), kRect);
    ASSERT_TRUE(object);
    EXPECT_FALSE(PeHasMesh(object));
    EXPECT_EQ(TestLogTake(log).size(), 1u);
    PeDestroy(object);
    LogQueueDestroy(log);
}

TEST(PeBridge, DamagedMeshesAreRefused) {
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    // Each entry breaks one thing in a valid mesh, at offsets tied to the layout PeMeshWrite
    // produces. The bytes before offset 4 stay untouched and even the shortest case keeps 6 bytes:
    // data no longer recognised as ours would give an empty object instead of the expected null.
    const Case cases[] = {
        {"version", [](std::vector<uint8_t>& b) { b[4] = 2; }},
        {"too many vertices", [](std::vector<uint8_t>& b) { b[10] = 2; }},
        {"short", [](std::vector<uint8_t>& b) { b.pop_back(); }},
        {"trailing bytes", [](std::vector<uint8_t>& b) { b.push_back(0); }},
        {"header only", [](std::vector<uint8_t>& b) { b.resize(6); }},
        {"vertex outside the map", [](std::vector<uint8_t>& b) { b[16 + 3] = 0x80; }},
        {"height out of range", [](std::vector<uint8_t>& b) { b[16 + 8 + 3] = 0x40; }},
        {"index out of range", [](std::vector<uint8_t>& b) { b[b.size() - 1] = 0xff; }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = PeMeshWrite(ThreeRooms());
        c.damage(bytes);
        // A new queue for each case keeps the count of one line from mixing with other cases.
        LogQueue* log = LogQueueCreate(0);
        // Null leaves nothing to destroy here, since the loader frees its half-made object before
        // returning.
        EXPECT_FALSE(PeCreateFromMesh(bytes.data(), bytes.size(), kRect)) << c.name;
        const auto lines = TestLogTake(log);
        ASSERT_EQ(lines.size(), 1u) << c.name;
        EXPECT_NE(lines[0].find("Path error (mesh): "), std::string::npos) << lines[0];
        LogQueueDestroy(log);
    }
}

TEST(PeBridge, AltitudeOnAndOffTheMesh) {
    PeObject* object = Make(ThreeRooms());
    ASSERT_TRUE(object);
    EXPECT_TRUE(PeHasMesh(object));
    float altitude = 0;
    EXPECT_TRUE(PeQueryAltitude(object, 100, 100, &altitude));
    // The rooms were built at z = -30, so altitude has the opposite sign to the mesh's z.
    EXPECT_NEAR(altitude, 30, 1.5);
    EXPECT_TRUE(PeQueryAltitude(object, 530.4f, 99.6f, &altitude));  // the second tile
    struct Off {
        float x, y;
    };
    // The first point is beyond the map and the second in the wall strip beside the first door,
    // whose opening starts at y = 140. The last two are inside a room but closer to its edge than
    // the shape's radius of 10, where the mesh has no surface.
    for (const Off& p : {Off{700, 100}, Off{210, 20}, Off{2, 100}, Off{100, 199}}) {
        altitude = 7;
        EXPECT_FALSE(PeQueryAltitude(object, p.x, p.y, &altitude)) << p.x << "," << p.y;
        EXPECT_EQ(altitude, 0);
    }
    PeDestroy(object);
}

TEST(PeBridge, PathsThroughTheDoors) {
    PeObject* object = Make(ThreeRooms());
    ASSERT_TRUE(object);
    AgentPoint all[16];
    unsigned count = 0;
    PeFindPath(object, AgentPointMake(30.4f, 30), AgentPointMake(610, 170), true, 0, 16, &count, all);
    ASSERT_GE(count, 5u);  // the start, the corners of both doors, the end
    EXPECT_NEAR(all[0].x, 30, 1e-3);
    EXPECT_NEAR(all[count - 1].x, 610, 1e-3);
    EXPECT_NEAR(all[count - 1].y, 170, 1e-3);
    // Every corner lies in a room or a door, clear of the walls' corners.
    for (unsigned i = 1; i + 1 < count; ++i) {
        // The door spans x 200 to 220 and y 140 to 190. Corners may lie up to 15 outside it in x,
        // as the radius pushes them into the rooms, but must keep at least 5 from its sides in y.
        const bool inDoor1 = all[i].x >= 185 && all[i].x <= 235 && all[i].y >= 145 && all[i].y <= 185;
        const bool inDoor2 = all[i].x >= 405 && all[i].x <= 455 && all[i].y >= 15 && all[i].y <= 55;
        EXPECT_TRUE(inDoor1 || inDoor2) << i << ": " << all[i].x << "," << all[i].y;
    }
    AgentPoint four[4];
    unsigned n = 0;
    // With room for 4 points the longer path is cut, not refused: the first points come back and
    // the target is missing, so a full buffer does not mean the end was reached. The changed
    // curved argument must make no difference either.
    PeFindPath(object, AgentPointMake(30.4f, 30), AgentPointMake(610, 170), false, 0, 4, &n, four);
    ASSERT_EQ(n, 4u);
    for (unsigned i = 0; i < 4; ++i) {
        EXPECT_EQ(four[i].x, all[i].x);
        EXPECT_EQ(four[i].y, all[i].y);
        EXPECT_EQ(four[i].plane, 0u);
    }
    PeFindPath(object, AgentPointMake(30, 30), AgentPointMake(700, 170), false, 0, 4, &n, four);
    EXPECT_EQ(n, 0u);
    PeDestroy(object);

    // A room that no door reaches.
    PeObject* apart = Make(Rooms({{0, 0, 200, 200}, {300, 0, 500, 200}}, 0));
    // Both ends are on the mesh this time, so the 0 comes from the missing link between the rooms
    // and not from an end off the mesh.
    PeFindPath(apart, AgentPointMake(30, 30), AgentPointMake(400, 100), false, 0, 4, &n, four);
    EXPECT_EQ(n, 0u);
    PeDestroy(apart);
}

TEST(PeBridge, Traces) {
    PeObject* object = Make(ThreeRooms());
    ASSERT_TRUE(object);
    AgentPoint out[4];
    unsigned count = 0;
    // The start is rounded before the vector is added: 50 + 33.4 gives 83 and 50 + 20.6 gives 71.
    // Rounding only the raw sums, 83.6 and 70.3, would give 84 and 70.
    PeTraceLine(object, AgentPointMake(50.2f, 49.7f), 33.4f, 20.6f, true, 4, &count, out);
    ASSERT_EQ(count, 1u);  // a free line: exactly the rounded target
    EXPECT_EQ(out[0].x, 83);
    EXPECT_EQ(out[0].y, 71);

    // This line would cross x = 200 at y = 100, below the door's opening, so it must hit the wall.
    PeTraceLine(object, AgentPointMake(100, 50), 200, 100, true, 4, &count, out);
    ASSERT_EQ(count, 1u);
    // The wall stands the radius (10) and a voxel's rounding inside the
    // room's edge at x = 200.
    EXPECT_NEAR(out[0].x, 188, 5);
    // The contact stays on the line of slope one half: x = 188 gives y = 94. The tolerance covers
    // the rounding of both coordinates.
    EXPECT_NEAR(out[0].y, 50 + (out[0].x - 100) / 2, 1.01);
    EXPECT_EQ(out[0].x, std::round(out[0].x));

    PeTraceLine(object, AgentPointMake(100, 50), 200, 100, false, 4, &count, out);
    ASSERT_EQ(count, 2u);  // the contact, then the slide up the wall
    EXPECT_NEAR(out[1].x, out[0].x, 1.01);
    // The unhindered move would end at y = 150, so from a contact near y = 94 about 56 of upward
    // travel remains for the slide.
    EXPECT_GT(out[1].y, out[0].y + 50);

    // A start off the mesh gives no points at all, unlike a free move, which gives its end.
    PeTraceLine(object, AgentPointMake(700, 50), 10, 0, true, 4, &count, out);
    EXPECT_EQ(count, 0u);
    PeDestroy(object);
}

}  // namespace

namespace {

// Seeded random meshes (heights, slivers, overlaps, vertical and flipped
// triangles) built and queried, so the sanitizer run covers the build.
TEST(PeBridge, RandomMeshesBuildAndAnswer) {
    uint64_t state = 86;
    auto next = [&state](uint32_t n) {
        // Unsigned arithmetic wraps here by design. The result is taken from the high bits because
        // the low bits of such a generator repeat after short periods. n must not be 0.
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return uint32_t((state >> 33) % n);
    };
    for (int i = 0; i < 20; ++i) {
        PeMeshData mesh;
        const unsigned nv = 3 + next(40);
        for (unsigned v = 0; v < nv; ++v)
            mesh.vertices.push_back({int32_t(next(641)), int32_t(next(201)), int32_t(next(200)) - 100});
        // May be 0, so a mesh without triangles must also load as an object and not as null.
        const unsigned nt = next(60);
        for (unsigned t = 0; t < 3 * nt; ++t)
            mesh.indices.push_back(uint16_t(next(nv)));
        PeObject* object = Make(mesh);
        ASSERT_TRUE(object) << i;
        float altitude;
        AgentPoint out[8];
        unsigned count;
        for (int q = 0; q < 5; ++q) {
            // Results are not checked, since random geometry has no known answer; the queries only
            // have to finish within their 8-point buffer.
            PeQueryAltitude(object, float(next(640)), float(next(200)), &altitude);
            PeFindPath(object, AgentPointMake(float(next(640)), float(next(200))),
                       AgentPointMake(float(next(640)), float(next(200))), false, 0, 8, &count, out);
            PeTraceLine(object, AgentPointMake(float(next(640)), float(next(200))), float(next(400)) - 200,
                        float(next(400)) - 200, q % 2, 8, &count, out);
        }
        PeDestroy(object);
    }
}

}  // namespace
