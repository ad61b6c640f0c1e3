#include "Engine/Map/Path/PathBuild/PathBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using Trapezoid = PathBuilder::Trapezoid;

PathSegment Seg(double ax, double ay, double bx, double by) {
    return PathSegmentMake(ax, ay, bx, by, 0, -1);
}

std::vector<Trapezoid*> Alive(const PathBuilder& b) {
    std::vector<Trapezoid*> out;
    for (Trapezoid* t = b.first; t; t = t->next)
        out.push_back(t);
    return out;
}

bool Lists(Trapezoid* const list[2], const Trapezoid* t) {
    return list[0] == t || list[1] == t;
}

// Every neighbour link is answered by the neighbour, and a trapezoid sits
// between its neighbours.
void ExpectLinksSymmetric(const PathBuilder& b) {
    for (Trapezoid* t : Alive(b)) {
        for (unsigned i = 0; i < 2; ++i) {
            if (t->above[i]) {
                EXPECT_TRUE(Lists(t->above[i]->below, t)) << t->serial << " above " << t->above[i]->serial;
                EXPECT_EQ(t->above[i]->bottom.y, t->top.y);
            }
            if (t->below[i]) {
                EXPECT_TRUE(Lists(t->below[i]->above, t)) << t->serial << " below " << t->below[i]->serial;
                EXPECT_EQ(t->below[i]->top.y, t->bottom.y);
            }
        }
        EXPECT_EQ(t->sink->trapezoid, t);
    }
}

double LeftX(const Trapezoid* t, double y) {
    return t->left ? PathBuildXAtY(*t->left, y) : -INFINITY;
}
double RightX(const Trapezoid* t, double y) {
    return t->right ? PathBuildXAtY(*t->right, y) : INFINITY;
}

TEST(PathBuildInsert, FirstSegmentMakesFourTrapezoids) {
    PathBuilder b(0);
    const PathSegment s = Seg(0, 0, 0, 10);
    ASSERT_TRUE(PathBuildInsertAll(&b, 1, &s));
    const std::vector<Trapezoid*> all = Alive(b);
    ASSERT_EQ(all.size(), 4u);
    int upper = 0, lower = 0, left = 0, right = 0;
    for (const Trapezoid* t : all) {
        if (std::isinf(t->top.y) && t->bottom.y == 10)
            ++upper;
        else if (t->top.y == 0 && std::isinf(t->bottom.y))
            ++lower;
        else if (t->top.y == 10 && t->bottom.y == 0 && !t->left && t->right)
            ++left;
        else if (t->top.y == 10 && t->bottom.y == 0 && t->left && !t->right)
            ++right;
    }
    EXPECT_EQ(upper, 1);
    EXPECT_EQ(lower, 1);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 1);
    ExpectLinksSymmetric(b);
    // Both ends are vertices, in order of insertion.
    ASSERT_EQ(b.vertices.size(), 2u);
    EXPECT_EQ(b.vertices[0].y, 10);
    EXPECT_EQ(b.vertices[1].y, 0);
    const Trapezoid* l = PathBuildLocate(&b, -1, 5);
    const Trapezoid* r = PathBuildLocate(&b, 1, 5);
    ASSERT_TRUE(l && r);
    EXPECT_FALSE(l->left);
    EXPECT_FALSE(r->right);
}

TEST(PathBuildInsert, StartOnTheFoundTopVertexDoesNotSplit) {
    const PathSegment s[] = {Seg(0, 10, 0, 0), Seg(0, 0, 5, -10)};
    PathBuilder one(0), two(0);
    ASSERT_TRUE(PathBuildInsertAll(&one, 1, s));
    ASSERT_EQ(Alive(one).size(), 4u);
    ASSERT_TRUE(PathBuildInsertAll(&two, 2, s));
    // Only the split at the end and the two parts of the one trapezoid the
    // second piece crosses: a split at its start would make one more.
    EXPECT_EQ(Alive(two).size(), 6u);
    EXPECT_EQ(two.vertices.size(), 3u);
    ExpectLinksSymmetric(two);
}

TEST(PathBuildInsert, HorizontalPieceBoundsByItsEnds) {
    PathBuilder b(0);
    const PathSegment s = Seg(0, 0, 10, 0);
    ASSERT_TRUE(PathBuildInsertAll(&b, 1, &s));
    int parts = 0;
    for (const Trapezoid* t : Alive(b)) {
        if (t->right && !t->left) {
            EXPECT_EQ(t->xTopRight, 10);
            EXPECT_EQ(t->xBottomRight, 0);
            ++parts;
        }
        if (t->left && !t->right) {
            EXPECT_EQ(t->xTopLeft, 10);
            EXPECT_EQ(t->xBottomLeft, 0);
            ++parts;
        }
    }
    EXPECT_EQ(parts, 2);
    ExpectLinksSymmetric(b);
}

TEST(PathBuildInsert, PartsOfALongSegmentMerge) {
    // Short walls far to the right cut the plane into bands; a long wall at
    // x = 0 crosses them all. To its left nothing else bounds the parts.
    std::vector<PathSegment> s;
    for (int k = 0; k < 6; ++k)
        s.push_back(Seg(1000, 10.0 * k + 5, 1000, 10.0 * k));
    const PathSegment wall = Seg(0, 100, 0, -50);
    s.push_back(wall);
    PathBuilder b(0);
    ASSERT_TRUE(PathBuildInsertAll(&b, unsigned(s.size()), s.data()));
    int leftOfWall = 0, rightOfWall = 0;
    for (const Trapezoid* t : Alive(b)) {
        if (!t->left && t->right && t->right->x0 == 0) {
            ++leftOfWall;
            EXPECT_EQ(t->top.y, 100);
            EXPECT_EQ(t->bottom.y, -50);
        }
        if (t->left && t->left->x0 == 0)
            ++rightOfWall;
    }
    EXPECT_EQ(leftOfWall, 1);
    EXPECT_GT(rightOfWall, 1);  // the bands and the short walls' left parts end there
    ExpectLinksSymmetric(b);
}

// Random walls, crossing each other: every point locates to one trapezoid
// that holds it, and every bounded trapezoid's centroid locates to itself.
TEST(PathBuildInsert, RandomWallsDecomposeThePlane) {
    std::mt19937 rng(140);
    std::uniform_real_distribution<double> coord(-500, 500);
    for (int run = 0; run < 25; ++run) {
        std::vector<PathSegment> s;
        for (int i = 0; i < 30; ++i)
            s.push_back(Seg(coord(rng), coord(rng), coord(rng), coord(rng)));
        PathBuilder b(0);
        ASSERT_TRUE(PathBuildInsertAll(&b, unsigned(s.size()), s.data())) << "run " << run;
        ExpectLinksSymmetric(b);
        for (int i = 0; i < 200; ++i) {
            const double x = coord(rng) * 1.2, y = coord(rng) * 1.2;
            const Trapezoid* t = PathBuildLocate(&b, x, y);
            ASSERT_NE(t, nullptr);
            EXPECT_LE(t->bottom.y, y);
            EXPECT_GE(t->top.y, y);
            EXPECT_LE(LeftX(t, y), x + 1e-6) << "run " << run;
            EXPECT_GE(RightX(t, y), x - 1e-6) << "run " << run;
            int holding = 0;
            for (const Trapezoid* u : Alive(b))
                holding += u->bottom.y < y && y < u->top.y && LeftX(u, y) < x && x < RightX(u, y);
            EXPECT_LE(holding, 1) << "overlapping trapezoids, run " << run;
        }
        for (const Trapezoid* t : Alive(b)) {
            if (!t->left || !t->right || std::isinf(t->top.y) || std::isinf(t->bottom.y) ||
                t->top.y - t->bottom.y < 0.5)
                continue;
            const double y = (t->top.y + t->bottom.y) / 2;
            const double l = LeftX(t, y), r = RightX(t, y);
            if (r - l < 0.5)
                continue;
            EXPECT_EQ(PathBuildLocate(&b, (l + r) / 2, y), t) << "run " << run << " trapezoid " << t->serial;
        }
    }
}

}  // namespace

namespace {

// Walls on a coarse lattice: shared ends, walls on one line, overlaps and
// walls of no length. The build either succeeds with consistent links or
// fails; it never stops the program.
TEST(PathBuildInsert, LatticeWallsEndInAResult) {
    std::mt19937 rng(2);
    std::uniform_int_distribution<int> coord(-4, 4);
    int built = 0;
    for (int run = 0; run < 60; ++run) {
        std::vector<PathSegment> s;
        for (int i = 0; i < 25; ++i)
            s.push_back(Seg(10.0 * coord(rng), 10.0 * coord(rng), 10.0 * coord(rng), 10.0 * coord(rng)));
        PathBuilder b(0);
        if (PathBuildInsertAll(&b, unsigned(s.size()), s.data())) {
            ++built;
            ExpectLinksSymmetric(b);
        }
    }
    EXPECT_GT(built, 0);
}

}  // namespace

namespace {

// Rooms of level and upright walls make trapezoids of no height between
// vertices on one level; finishing leaves only those with two neighbours on
// a side, and keeps the graph locating every inside point.
TEST(PathBuildFinish, ZeroHeightTrapezoidsGoUnlessTwoSided) {
    const double room[][2] = {{0, 0}, {300, 0}, {300, 100}, {200, 100}, {200, 200}, {100, 200}, {100, 100}, {0, 100}};
    std::vector<PathSegment> walls;
    for (size_t i = 0; i < 8; ++i)
        walls.push_back(Seg(room[i][0], room[i][1], room[(i + 1) % 8][0], room[(i + 1) % 8][1]));
    PathBuilder b(0);
    ASSERT_TRUE(PathBuildInsertAll(&b, unsigned(walls.size()), walls.data()));
    int flatBefore = 0;
    for (const Trapezoid* t : Alive(b))
        flatBefore += t->top.y == t->bottom.y;
    EXPECT_GT(flatBefore, 0);
    b.seeds = {{150, 50, 0}};
    ASSERT_TRUE(PathBuildFinish(&b));
    for (const Trapezoid* t : Alive(b)) {
        EXPECT_TRUE(t->top.y != t->bottom.y || t->above[1] || t->below[1]) << t->serial;
        EXPECT_TRUE(t->sink->flags & 1) << "unreached trapezoid " << t->serial << " kept";
    }
    ExpectLinksSymmetric(b);
    for (double x : {10.0, 150.0, 290.0})
        EXPECT_NE(PathBuildLocate(&b, x, 50), nullptr) << x;
    EXPECT_NE(PathBuildLocate(&b, 150, 150), nullptr);
}

}  // namespace
