// The UI's constant tables: the glow mesh's shape and bookkeeping, the
// store tints, the first world-entry request and the quest tokens.
#include "Game/Ui/UiConstTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <utility>

namespace {

TEST(UiConstTables, GlowMeshIsAClosedBandWithItsCornerGroups) {
    const UiGlowVertex* v = UiGlowMeshVertices();
    const uint16_t* idx = UiGlowMeshIndices();
    // The stored rows.
    EXPECT_FLOAT_EQ(v[0].x, 0.0912f);
    EXPECT_FLOAT_EQ(v[0].y, -0.1933f);
    EXPECT_EQ(v[0].group, 3u);
    EXPECT_FLOAT_EQ(v[0].u, 0.6876f);
    EXPECT_FLOAT_EQ(v[1].x, -0.0913f);
    EXPECT_EQ(v[1].group, 2u);
    EXPECT_FLOAT_EQ(v[1].nz, -0.9581f);

    uint32_t groups[UI_GLOW_GROUPS] = {};
    for (uint32_t i = 0; i < UI_GLOW_VERTICES; ++i) {
        ASSERT_LT(v[i].group, UI_GLOW_GROUPS);
        ++groups[v[i].group];
        EXPECT_LE(std::fabs(v[i].x), 0.196f);
        EXPECT_LE(std::fabs(v[i].y), 0.1935f);
        EXPECT_GE(v[i].z, -0.019f);
        EXPECT_LE(v[i].z, 0.016f);
        EXPECT_GE(v[i].u, 0.0f);
        EXPECT_LE(v[i].u, 1.0f);
        EXPECT_GE(v[i].v, 0.0f);
        EXPECT_LE(v[i].v, 1.0f);
        // Each corner's group holds the vertices on its side of the card.
        if (i > 1) {
            EXPECT_EQ(v[i].group == 0 || v[i].group == 1, v[i].y > 0) << i;
            EXPECT_EQ(v[i].group == 1 || v[i].group == 3, v[i].x >= 0) << i;
        }
    }
    EXPECT_EQ(groups[0], 49u);
    EXPECT_EQ(groups[1], 49u);
    EXPECT_EQ(groups[2], 43u);
    EXPECT_EQ(groups[3], 43u);

    // Every index in range, no degenerate triangle, every vertex used, and a
    // band: each inner edge shared by two triangles, the two boundary rings
    // (12 and 18 vertices) edged once, all wound the same way.
    std::map<std::pair<uint16_t, uint16_t>, int> edges;
    std::set<uint16_t> used;
    for (uint32_t t = 0; t < UI_GLOW_INDICES; t += 3) {
        const uint16_t a = idx[t], b = idx[t + 1], c = idx[t + 2];
        ASSERT_LT(a, UI_GLOW_VERTICES);
        ASSERT_LT(b, UI_GLOW_VERTICES);
        ASSERT_LT(c, UI_GLOW_VERTICES);
        EXPECT_TRUE(a != b && b != c && a != c) << t;
        used.insert(a);
        used.insert(b);
        used.insert(c);
        const float cross = (v[b].x - v[a].x) * (v[c].y - v[a].y) - (v[b].y - v[a].y) * (v[c].x - v[a].x);
        EXPECT_LT(cross, 0) << "triangle " << t / 3;
        for (auto [p, q] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}})
            ++edges[{std::min(p, q), std::max(p, q)}];
    }
    EXPECT_EQ(used.size(), UI_GLOW_VERTICES);
    int boundary = 0;
    for (const auto& [edge, count] : edges) {
        EXPECT_LE(count, 2);
        boundary += count == 1;
    }
    EXPECT_EQ(boundary, 30);
}

TEST(UiConstTables, StoreTintsWorldEntryAndTokens) {
    EXPECT_EQ(UiStoreTintGet(1).kind, 4u);
    EXPECT_EQ(UiStoreTintGet(1).a, 95);
    EXPECT_EQ(UiStoreTintGet(7).kind, 2u);
    EXPECT_EQ(UiStoreTintGet(7).c, 39);
    EXPECT_EQ(UiStoreTintGet(10).b, 75);
    EXPECT_DEATH(UiStoreTintGet(11), "UI_STORE_TINTS");

    const uint32_t expected[UI_WORLD_ENTRY_WORDS] = {0, 0, 0, 0, 0, uint32_t(-1), 877, uint32_t(-3), 3};
    for (uint32_t i = 0; i < UI_WORLD_ENTRY_WORDS; ++i)
        EXPECT_EQ(kUiWorldEntryInitial[i], expected[i]) << i;

    int32_t id = 5;
    EXPECT_TRUE(TokenTableFind(&UiQuestTokens(), u"{s}", &id));
    EXPECT_EQ(id, UI_QUEST_TOKEN_STEP);
    EXPECT_TRUE(TokenTableFind(&UiQuestTokens(), u"{SC}", &id));
    EXPECT_EQ(id, UI_QUEST_TOKEN_STEP_DONE);
    const char16_t* text = u"{sc} wins";
    EXPECT_TRUE(TokenTableMatch(&UiQuestTokens(), &text, &id));
    EXPECT_EQ(id, UI_QUEST_TOKEN_STEP_DONE);
    EXPECT_EQ(text[0], u' ');
    EXPECT_FALSE(TokenTableFind(&UiQuestTokens(), u"{x}", &id));
}

}  // namespace
