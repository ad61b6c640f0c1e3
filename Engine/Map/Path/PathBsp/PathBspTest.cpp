/*
 * Segments go into small trees through PathBspInsert, and the parameters, the stored part and the
 * tree's shape are compared with expected values. Within a test the order of insertion matters,
 * because each segment is measured against those already in the tree. Hand-made cases cover shared
 * ends, crossings, touches and overlaps on one line, with the range merging tested by itself.
 * Random segments are then checked against a pairwise search, and lattice points drive the
 * degenerate paths. The random generators have fixed seeds, so a failing run can be repeated.
 */
#include "Engine/Map/Path/PathBsp/PathBsp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

PathSegment Seg(double ax, double ay, double bx, double by) {
    return PathSegmentMake(ax, ay, bx, by, 0, -1);
}

std::vector<PathBspParam> Insert(PathBsp* bsp, const PathSegment& s, PathSegment* stored = nullptr) {
    std::vector<PathBspParam> params;
    PathSegment kept{};
    // A wholly covered segment also returns true, with no parameters, so this helper serves that
    // case too; kept then stays zeroed.
    EXPECT_TRUE(PathBspInsert(bsp, s, &kept, &params));
    if (stored)
        *stored = kept;
    return params;
}

void ExpectParams(const std::vector<PathBspParam>& got, const std::vector<PathBspParam>& want) {
    // A fatal assertion leaves only this helper. It keeps the loop from reading past the shorter
    // list, while the calling test goes on.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        // Allows a few units in the last place, since expected values such as 0.3 are decimal
        // literals and the results come from divisions.
        EXPECT_DOUBLE_EQ(got[i].t, want[i].t) << i;
        EXPECT_EQ(got[i].isNew, want[i].isNew) << i;
    }
}

TEST(PathBsp, FirstSegmentIsTheRootAndBothEndsAreNew) {
    PathBsp bsp(0);
    PathSegment stored{};
    ExpectParams(Insert(&bsp, Seg(0, 10, 0, 0), &stored), {{0, 1}, {1, 1}});
    ASSERT_NE(bsp.root, nullptr);
    EXPECT_EQ(bsp.root->y0, 10);
    EXPECT_EQ(stored.y1, 0);
}

TEST(PathBsp, StartOnAStoredEndIsAnExistingVertex) {
    PathBsp bsp(0);
    Insert(&bsp, Seg(0, 10, 0, 0));
    // The meeting has u = 0 along the new segment and v = 1 along the root, so Descend clears
    // isNew of the start.
    ExpectParams(Insert(&bsp, Seg(0, 0, 10, -10)), {{0, 0}, {1, 1}});
    // And an end on a stored start.
    ExpectParams(Insert(&bsp, Seg(-10, 20, 0, 10)), {{0, 1}, {1, 0}});
}

TEST(PathBsp, CrossingIsNewAndBothChildrenAreSearched) {
    PathBsp bsp(0);
    Insert(&bsp, Seg(5, 0, -5, 0));   // root: y < 0 is its first side, y > 0 its second
    Insert(&bsp, Seg(5, -2, -5, -2));
    Insert(&bsp, Seg(5, 2, -5, 2));
    ASSERT_NE(bsp.root->child[0], nullptr);
    ASSERT_NE(bsp.root->child[1], nullptr);
    // The line y = 2 is met at 0.3, the root at 0.5 and y = -2 at 0.7. The outer two lie in
    // different subtrees, so missing either child would lose one of them.
    ExpectParams(Insert(&bsp, Seg(0, 5, 0, -5)), {{0, 1}, {0.3, 1}, {0.5, 1}, {0.7, 1}, {1, 1}});
}

// The second segment starts on the root's line, where the side value is 0, so it is stored under
// both children. The third meets it through more than one node, yet its end must be reported once.
TEST(PathBsp, TouchingAStoredInteriorKeepsTheEndNew) {
    PathBsp bsp(0);
    Insert(&bsp, Seg(5, 0, -5, 0));
    // Starts on the stored segment's interior: a new vertex there.
    ExpectParams(Insert(&bsp, Seg(0, 0, 0, -5)), {{0, 1}, {1, 1}});
    // Crosses at the first one's end: an existing vertex inside; ends on
    // the second one's end.
    ExpectParams(Insert(&bsp, Seg(-10, 5, 0, -5)), {{0, 1}, {0.5, 0}, {1, 0}});
}

struct CollinearCase {
    const char* name;
    double nTop, nBottom;  // the stored segment on x = 0; the new one runs from y 10 to 0
    bool covered;
    std::vector<PathBspParam> params;
    double storedTop, storedBottom;
};

// Both segments lie on x = 0, so the names give the stored one's span in the new one's parameters:
// y 12 to -3 against y 10 to 0 is -0.2 to 1.3.
TEST(PathBsp, CollinearOverlaps) {
    const CollinearCase cases[] = {
        {"-0.2..1.3 covers it", 12, -3, true, {}, 0, 0},
        {"-0.2..0.5 drops the start", 12, 5, false, {{0.5, 0}, {1, 1}}, 5, 0},
        {"0.3..0.6 inside", 7, 4, false, {{0, 1}, {0.3, 0}, {0.6, 0}, {1, 1}}, 10, 0},
        {"0.5..1 shares the end", 5, 0, false, {{0, 1}, {0.5, 0}, {1, 0}}, 10, 0},
        {"beyond the end", -2, -8, false, {{0, 1}, {1, 1}}, 10, 0},
    };
    for (const CollinearCase& c : cases) {
        SCOPED_TRACE(c.name);
        PathBsp bsp(0);
        Insert(&bsp, Seg(0, c.nTop, 0, c.nBottom));
        PathSegment stored{};
        const std::vector<PathBspParam> got = Insert(&bsp, Seg(0, 10, 0, 0), &stored);
        ExpectParams(got, c.params);
        // A segment on the root's line has side value 0 at both ends and reaches both empty slots.
        // Any child therefore shows that something was stored.
        const bool storedAny = bsp.root->child[0] || bsp.root->child[1];
        EXPECT_EQ(storedAny, !c.covered);
        if (!c.covered) {
            EXPECT_DOUBLE_EQ(stored.y0, c.storedTop);
            EXPECT_DOUBLE_EQ(stored.y1, c.storedBottom);
            EXPECT_DOUBLE_EQ(stored.dy, c.storedBottom - c.storedTop);
        }
    }
}

TEST(PathBsp, RangesStaySortedDisjointAndTouchingOnesMerge) {
    struct Case {
        std::vector<IPath::RangeEntry> start;
        double lo, hi;
        std::vector<IPath::RangeEntry> want;
    };
    const Case cases[] = {
        {{}, 0.2, 0.4, {{0.2, 0.4}}},
        {{{0.5, 0.6}}, 0.1, 0.2, {{0.1, 0.2}, {0.5, 0.6}}},
        {{{0.1, 0.2}}, 0.5, 0.6, {{0.1, 0.2}, {0.5, 0.6}}},
        {{{0.1, 0.2}}, 0.2, 0.3, {{0.1, 0.3}}},
        {{{0.1, 0.2}, {0.3, 0.4}, {0.6, 0.7}}, 0.15, 0.3, {{0.1, 0.4}, {0.6, 0.7}}},
        {{{0.1, 0.2}, {0.3, 0.4}, {0.6, 0.7}}, 0, 1, {{0, 1}}},
        {{{0.3, 0.4}}, 0.1, 0.35, {{0.1, 0.4}}},
    };
    for (const Case& c : cases) {
        std::vector<IPath::RangeEntry> r = c.start;
        PathBspRangeAdd(&r, c.lo, c.hi);
        ASSERT_EQ(r.size(), c.want.size()) << c.lo << ".." << c.hi;
        for (size_t i = 0; i < r.size(); ++i) {
            // Exact equality is right here: merging only picks among the given bounds with min and
            // max and does no arithmetic.
            EXPECT_EQ(r[i].lo, c.want[i].lo);
            EXPECT_EQ(r[i].hi, c.want[i].hi);
        }
    }
}

// In general position nothing is trimmed, so the parameters of each segment
// are its ends and its crossings with every earlier segment.
TEST(PathBsp, SplitsEqualPairwiseCrossings) {
    std::mt19937 rng(87);
    std::uniform_real_distribution<double> coord(-1000, 1000);
    for (int run = 0; run < 8; ++run) {
        PathBsp bsp(0);
        std::vector<PathSegment> earlier;
        for (int i = 0; i < 60; ++i) {
            const PathSegment s = Seg(coord(rng), coord(rng), coord(rng), coord(rng));
            std::vector<double> want = {0, 1};
            for (const PathSegment& n : earlier) {
                const double denom = s.dx * n.dy - s.dy * n.dx;
                if (denom == 0)
                    continue;
                // These are Descend's formulas with the operands in the same order. The results
                // are compared exactly below, so a rearrangement that rounds differently could
                // fail the test.
                const double u = (n.dx * (s.y0 - n.y0) - n.dy * (s.x0 - n.x0)) / denom;
                const double v = (s.dx * (s.y0 - n.y0) - s.dy * (s.x0 - n.x0)) / denom;
                if (0 < u && u < 1 && 0 < v && v < 1)
                    want.push_back(u);
            }
            // Crossings are gathered in order of insertion, while PathBspInsert returns them
            // ascending.
            std::sort(want.begin(), want.end());
            const std::vector<PathBspParam> got = Insert(&bsp, s);
            ASSERT_EQ(got.size(), want.size()) << "run " << run << " segment " << i;
            for (size_t k = 0; k < got.size(); ++k) {
                EXPECT_EQ(got[k].t, want[k]);
                EXPECT_EQ(got[k].isNew, 1u);
            }
            earlier.push_back(s);
        }
    }
}

// Points on a small lattice: zero-length segments, shared ends and many
// segments on one line, whose copies would otherwise double the tree with
// every insertion.
TEST(PathBsp, DegenerateInputEndsWithinTheNodeBudget) {
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> coord(-3, 3);
    PathBsp bsp(0);
    for (int i = 0; i < 120; ++i) {
        PathSegment s = Seg(coord(rng), coord(rng), coord(rng), coord(rng));
        std::vector<PathBspParam> params;
        PathSegment stored{};
        // Refusals are expected here, for segments of no length among others, so only accepted
        // ones are checked.
        if (PathBspInsert(&bsp, s, &stored, &params)) {
            EXPECT_TRUE(std::is_sorted(params.begin(), params.end(),
                                       [](const PathBspParam& a, const PathBspParam& b) { return a.t < b.t; }));
        }
    }
    // The budget never shrinks as insertions are counted, so the value for 120 bounds the tree
    // however many of the attempts were refused.
    EXPECT_LE(bsp.nodeCount, PathBspNodeBudget(120));
}

TEST(PathBsp, ZeroLengthSegmentIsRefused) {
    PathBsp bsp(0);
    std::vector<PathBspParam> params;
    PathSegment stored{};
    // With a root in place the refusal is tested on a tree in use, not just on an empty one.
    Insert(&bsp, Seg(0, 10, 0, 0));
    EXPECT_FALSE(PathBspInsert(&bsp, Seg(3, 3, 3, 3), &stored, &params));
    EXPECT_TRUE(params.empty());
}

}  // namespace
