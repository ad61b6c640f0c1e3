// Placing texts over agents: the rectangle held inside the view, and the
// avoid sweep (equal centres in registry order, a chain of three stacking
// edge to edge, hidden texts left alone), checked on random crowds against
// the plain rule: push a text above each text below it that it overlaps,
// and look again from the nearest after every push.
#include "Game/Ui/Game/AgentText/AtAvoid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

bool Overlap(const MathRect& a, const MathRect& b) {
    return std::min(a.x1, b.x1) > std::max(a.x0, b.x0) && std::min(a.y1, b.y1) > std::max(a.y0, b.y0);
}

// The rule as written: insertion by centre, then the scan restarted after
// every push.
void Reference(std::vector<AtAvoidText>* texts) {
    std::vector<uint32_t> order;
    for (uint32_t i = 0; i < texts->size(); ++i) {
        if ((*texts)[i].hidden)
            continue;
        const float c = ((*texts)[i].rect.y0 + (*texts)[i].rect.y1) / 2;
        auto at = std::find_if(order.begin(), order.end(), [&](uint32_t j) {
            return ((*texts)[j].rect.y0 + (*texts)[j].rect.y1) / 2 > c;
        });
        order.insert(at, i);
    }
    for (size_t k = 1; k < order.size(); ++k) {
        MathRect& r = (*texts)[order[k]].rect;
        for (size_t j = k; j-- > 0;) {
            const MathRect& p = (*texts)[order[j]].rect;
            if (Overlap(p, r)) {
                const float d = p.y1 - r.y0;
                r.y0 += d;
                r.y1 += d;
                j = k;  // look again from the nearest
            }
        }
    }
}

TEST(AtAvoidTest, EqualCentresKeepRegistryOrder) {
    std::vector<AtAvoidText> t = {{{0, 100, 50, 120}, false}, {{10, 100, 60, 120}, false}};
    AtAvoidScratch scratch;
    AtAvoidSweep(&t, &scratch);
    EXPECT_EQ(scratch.order, (std::vector<uint32_t>{0, 1}));
    EXPECT_FLOAT_EQ(t[0].rect.y0, 100);
    EXPECT_FLOAT_EQ(t[1].rect.y0, 120);
    EXPECT_FLOAT_EQ(t[1].rect.y1, 140);
}

TEST(AtAvoidTest, ThreeOverlappingTextsStack) {
    std::vector<AtAvoidText> t = {
        {{0, 110, 50, 130}, false}, {{5, 100, 55, 120}, false}, {{10, 105, 60, 125}, false}};
    AtAvoidScratch scratch;
    AtAvoidSweep(&t, &scratch);
    EXPECT_EQ(scratch.order, (std::vector<uint32_t>{1, 2, 0}));
    EXPECT_FLOAT_EQ(t[1].rect.y0, 100);
    EXPECT_FLOAT_EQ(t[2].rect.y0, 120);
    EXPECT_FLOAT_EQ(t[0].rect.y0, 140);
    EXPECT_FLOAT_EQ(t[0].rect.y1, 160);
}

TEST(AtAvoidTest, HiddenAndSideBySideTextsStay) {
    std::vector<AtAvoidText> t = {
        {{0, 100, 50, 120}, false}, {{0, 100, 50, 120}, true}, {{50, 100, 100, 120}, false}};
    AtAvoidScratch scratch;
    AtAvoidSweep(&t, &scratch);
    EXPECT_EQ(scratch.order, (std::vector<uint32_t>{0, 2}));
    EXPECT_FLOAT_EQ(t[1].rect.y0, 100);
    EXPECT_FLOAT_EQ(t[2].rect.y0, 100);  // touching edges do not overlap
}

TEST(AtAvoidTest, RandomCrowdsMatchTheRestartedScan) {
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> x(0, 400), y(0, 300), w(10, 120), h(4, 30);
    AtAvoidScratch scratch;
    for (int round = 0; round < 200; ++round) {
        std::vector<AtAvoidText> t(1 + rng() % 40);
        for (AtAvoidText& a : t) {
            const float x0 = x(rng), y0 = y(rng);
            a = {{x0, y0, x0 + w(rng), y0 + h(rng)}, rng() % 8 == 0};
        }
        std::vector<AtAvoidText> want = t;
        Reference(&want);
        AtAvoidSweep(&t, &scratch);
        for (size_t i = 0; i < t.size(); ++i) {
            EXPECT_FLOAT_EQ(t[i].rect.y0, want[i].rect.y0) << "round " << round << " text " << i;
            EXPECT_FLOAT_EQ(t[i].rect.x0, want[i].rect.x0);
        }
        for (size_t i = 0; i < t.size(); ++i) {
            for (size_t j = i + 1; j < t.size(); ++j) {
                if (!t[i].hidden && !t[j].hidden) {
                    EXPECT_FALSE(Overlap(t[i].rect, t[j].rect)) << round << ": " << i << " " << j;
                }
            }
        }
    }
}

TEST(AtPlaceRectTest, HeldInsideTheView) {
    struct Case {
        MathVec2 anchor, size;
        bool edge;
        MathRect want;
    };
    const Case kCases[] = {
        {{500, 300}, {100, 20}, false, {450, 290, 550, 310}},
        // Past the right edge: x1 = W - 1.
        {{1000, 300}, {100, 20}, false, {923, 290, 1023, 310}},
        // Wider than the view: still x1 = W - 1, x0 negative.
        {{512, 300}, {2000, 20}, false, {-977, 290, 1023, 310}},
        {{10, 300}, {100, 20}, false, {1, 290, 101, 310}},
        // Only edge texts are held vertically.
        {{500, 2}, {100, 20}, false, {450, -8, 550, 12}},
        {{500, 2}, {100, 20}, true, {450, 1, 550, 21}},
        {{500, 766}, {100, 20}, true, {450, 747, 550, 767}},
    };
    for (const Case& c : kCases) {
        const MathRect r = AtPlaceRect(c.anchor, {0, 0}, c.size, {1024, 768}, c.edge);
        EXPECT_FLOAT_EQ(r.x0, c.want.x0);
        EXPECT_FLOAT_EQ(r.y0, c.want.y0);
        EXPECT_FLOAT_EQ(r.x1, c.want.x1);
        EXPECT_FLOAT_EQ(r.y1, c.want.y1);
    }
    const MathRect moved = AtPlaceRect({500, 300}, {0, 40}, {100, 20}, {1024, 768}, false);
    EXPECT_FLOAT_EQ(moved.y0, 330);
}

}  // namespace
