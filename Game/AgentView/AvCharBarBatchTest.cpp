#include "Game/AgentView/AvCharBarBatch.h"

#include "Base/Rtl/Handle.h"
#include "Game/AgentView/AvCharTestUtil.h"
#include "Game/AgentView/AvSelect.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

namespace {

AvTestBarOutput Output(HGrDynaset dynaset) {
    return AvTestBarDynaset(dynaset);
}

// The quads in the order the indices draw them: each quad's first vertex,
// its six indices checked against the two triangles of a quad.
std::vector<uint32_t> QuadOrder(const AvTestBarOutput& d) {
    std::vector<uint32_t> out;
    for (size_t k = 0; k + 6 <= d.indices.size(); k += 6) {
        const uint16_t b = d.indices[k];
        const std::vector<uint16_t> want = {b, uint16_t(b + 2), uint16_t(b + 1), uint16_t(b + 1), uint16_t(b + 2),
                                            uint16_t(b + 3)};
        EXPECT_EQ(std::vector<uint16_t>(d.indices.begin() + long(k), d.indices.begin() + long(k) + 6), want) << k;
        EXPECT_LE(b + 4u, d.vertices.size());
        out.push_back(b);
    }
    return out;
}

bool Holds(const std::vector<HGrModel>& list, HGrModel model) {
    return model && std::find(list.begin(), list.end(), model) != list.end();
}

class AvCharBarBatchTest : public AvCharTest {
protected:
    // A hurt foe of the allegiance at the point.
    void Foe(uint32_t agent, uint32_t allegiance, MathVec2 at) {
        fw.allegiance[agent] = allegiance;
        Add(agent, kAvTestWolfClass, 0);
        world.agents[agent].point = {at.x, at.y, 0, 0};
        AvCharSetStatFraction(agent, AV_CHAR_STAT_HEALTH, 0.5f, 0);
    }
    // The agents with a bar and its colour, in the order the dynaset draws
    // them; every vertex of every item drawn once, in the item's colour.
    std::vector<std::pair<uint32_t, uint32_t>> DrawnBars() {
        const AvCharBarBatch& b = AvCharBarBatchGet();
        const AvTestBarOutput d = Output(b.Dynaset());
        EXPECT_EQ(d.vertices.size(), b.Written());
        EXPECT_EQ(d.indices.size(), d.vertices.size() / 4 * 6);
        std::vector<std::pair<uint32_t, uint32_t>> out;
        std::vector<bool> seen(d.vertices.size());
        for (uint32_t first : QuadOrder(d)) {
            const auto item = std::find_if(b.Items().begin(), b.Items().end(), [first](const AvCharBarBatchItem& i) {
                return first >= i.firstVertex && first < i.firstVertex + i.vertexCount;
            });
            if (item == b.Items().end()) {
                ADD_FAILURE() << "quad at " << first << " belongs to no item";
                continue;
            }
            for (uint32_t k = first; k < first + 4 && k < d.vertices.size(); ++k) {
                EXPECT_EQ(d.vertices[k].color, item->color) << item->agent;
                EXPECT_FALSE(seen[k]);
                seen[k] = true;
            }
            if (!item->pointer && (out.empty() || out.back().first != item->agent))
                out.emplace_back(item->agent, item->color);
        }
        EXPECT_EQ(std::count(seen.begin(), seen.end(), true), long(seen.size()));
        return out;
    }
    // The vertices of the agent's bar as the dynaset holds them.
    std::vector<AvCharBarBatchVertex> BarOf(uint32_t agent) {
        const AvCharBarBatch& b = AvCharBarBatchGet();
        const AvTestBarOutput d = Output(b.Dynaset());
        for (const AvCharBarBatchItem& i : b.Items())
            if (i.agent == agent && !i.pointer && i.firstVertex + i.vertexCount <= d.vertices.size())
                return {d.vertices.begin() + i.firstVertex, d.vertices.begin() + i.firstVertex + i.vertexCount};
        return {};
    }
};

// The bars' model is made with the first bar shown. Every shown bar is in
// the one model, farthest first, each in its own colour; a bar whose view goes leaves the others as they were; a view out
// of view or faded out hands in nothing; with no bar left the model is not
// drawn at all.
TEST_F(AvCharBarBatchTest, ABarRemovedLeavesTheOthersAndOneOutOfViewDrawsNothing) {
    // Nothing of the bars is made before the first one shows (the views may
    // start where no texture can be made).
    Add(60, kAvTestWolfClass, 0);
    world.agents[60].point = {500, 0, 0, 0};
    Frame();
    EXPECT_EQ(AvCharBarBatchGet().Model(), nullptr);
    AvDestroyView(60);
    Foe(61, 3, {400, 0});
    Foe(62, 6, {900, 100});
    Foe(63, 3, {1500, -100});
    Frame();
    std::vector<HGrModel> drawn = Frame();
    ASSERT_NE(AvCharBarBatchGet().Model(), nullptr);
    EXPECT_TRUE(Holds(drawn, AvCharBarBatchGet().Model()));
    using Bars = std::vector<std::pair<uint32_t, uint32_t>>;
    EXPECT_EQ(DrawnBars(), (Bars{{63, 0xffff0000}, {62, 0xffa0ff00}, {61, 0xffff0000}}));
    std::map<uint32_t, std::vector<AvCharBarBatchVertex>> before;
    for (uint32_t agent : {61u, 63u})
        before[agent] = BarOf(agent);

    // The middle one goes: the other two stay exactly as they were drawn.
    AvDestroyView(62);
    Frame();
    EXPECT_EQ(DrawnBars(), (Bars{{63, 0xffff0000}, {61, 0xffff0000}}));
    EXPECT_EQ(AvCharBarBatchGet().Written(), 32u);
    for (uint32_t agent : {61u, 63u}) {
        const std::vector<AvCharBarBatchVertex> after = BarOf(agent);
        ASSERT_EQ(after.size(), 16u);
        for (size_t i = 0; i < 16; ++i) {
            EXPECT_EQ(after[i].x, before[agent][i].x);
            EXPECT_EQ(after[i].y, before[agent][i].y);
            EXPECT_EQ(after[i].z, before[agent][i].z);
            EXPECT_EQ(after[i].u0, before[agent][i].u0);
        }
    }

    // The near one walks past the far one: the same quads, drawn the other
    // way round.
    world.agents[61].point = {2000, 0, 0, 0};
    Frame();
    EXPECT_EQ(DrawnBars(), (Bars{{61, 0xffff0000}, {63, 0xffff0000}}));
    world.agents[61].point = {400, 0, 0, 0};
    Frame();
    EXPECT_EQ(DrawnBars(), (Bars{{63, 0xffff0000}, {61, 0xffff0000}}));

    // Culled by the collection: nothing of it reaches the batch.
    AvChar* far = AvFindChar(63);
    ASSERT_NE(far, nullptr);
    AvCharBarBatchGet().Begin();
    std::vector<HGrModel> list;
    far->Render(true, 0.1f, &list);
    EXPECT_TRUE(AvCharBarBatchGet().Items().empty());
    Frame();

    // Faded out: no bar either.
    AvCharFadeTo(63, 0, 0);
    Frame();
    EXPECT_EQ(DrawnBars(), (Bars{{61, 0xffff0000}}));

    // Bars switched off by the world: the view still knows its bar, the
    // frame draws none.
    world.overheadBars = false;
    world.Install();
    drawn = Frame();
    EXPECT_TRUE(AvFindChar(61)->BarShown());
    EXPECT_TRUE(AvCharBarBatchGet().Items().empty());
    EXPECT_FALSE(Holds(drawn, AvCharBarBatchGet().Model()));
    world.overheadBars = true;
    world.Install();
    Frame();
    EXPECT_EQ(DrawnBars(), (Bars{{61, 0xffff0000}}));

    // Healed: nothing shows and the model is left out of the frame.
    AvCharSetStatFraction(61, AV_CHAR_STAT_HEALTH, 1.0f, 0);
    drawn = Frame();
    EXPECT_TRUE(AvCharBarBatchGet().Items().empty());
    EXPECT_FALSE(Holds(drawn, AvCharBarBatchGet().Model()));
}

// The target's pointer rides in the same model after its bar, one quad
// whose second triangle is empty; the buffers keep their size from frame
// to frame.
TEST_F(AvCharBarBatchTest, ThePointerJoinsTheBarsAndTheBuffersStayTheirSize) {
    Foe(61, 3, {400, 0});
    Foe(62, 3, {800, 0});
    AvSelectSetTargets(62, 0);
    Frame();
    Frame();
    const AvCharBarBatch& b = AvCharBarBatchGet();
    ASSERT_EQ(b.Items().size(), 3u);
    ASSERT_EQ(b.Written(), 16u * 2 + 4);
    // Farthest first: the target's bar, then its pointer, then the near bar.
    const AvTestBarOutput d = Output(b.Dynaset());
    ASSERT_EQ(d.vertices.size(), 36u);
    const auto pointer = std::find_if(b.Items().begin(), b.Items().end(),
                                      [](const AvCharBarBatchItem& i) { return i.pointer; });
    ASSERT_NE(pointer, b.Items().end());
    EXPECT_EQ(pointer->agent, 62u);
    const uint32_t p = pointer->firstVertex;
    std::vector<uint32_t> order = QuadOrder(d);
    ASSERT_EQ(order.size(), 9u);
    EXPECT_EQ(order[4], p);  // after the four quads of the far bar
    for (uint32_t q = 0; q < 4; ++q)
        EXPECT_EQ(d.vertices[order[q]].color, pointer->color);
    const AvCharBarBatchVertex* v = &d.vertices[p];
    EXPECT_EQ(v[1].x, v[3].x);
    EXPECT_EQ(v[1].y, v[3].y);
    EXPECT_EQ(v[1].z, v[3].z);
    EXPECT_LT(v[0].z, v[1].z);  // the wide edge above the point
    EXPECT_EQ(DrawnBars(), (std::vector<std::pair<uint32_t, uint32_t>>{{62, 0xffff0000}, {61, 0xffff0000}}));
    const size_t capacity = b.Capacity();
    for (int frame = 0; frame < 200; ++frame) {
        // The target flickers on and off: the batch shrinks and grows again.
        AvSelectSetTargets(frame % 2 ? 62 : 0, 0);
        Frame(0.02f);
        EXPECT_LE(b.Written(), 36u);
    }
    EXPECT_EQ(b.Capacity(), capacity);
}

// A view's bar is copied as last placed only while nothing of it changed:
// its health, its place, the target's emphasis and its colour each show at
// once.
TEST_F(AvCharBarBatchTest, ABarKeptFromTheLastFrameFollowsEveryChange) {
    Foe(61, 3, {400, 0});
    Frame();
    Frame();
    const auto length = [](const std::vector<AvCharBarBatchVertex>& v) {
        return std::hypot(v[14].x - v[0].x, v[14].y - v[0].y);
    };
    std::vector<AvCharBarBatchVertex> last = BarOf(61);
    ASSERT_EQ(last.size(), 16u);
    // Nothing changed: the same vertices.
    Frame();
    std::vector<AvCharBarBatchVertex> now = BarOf(61);
    ASSERT_EQ(now.size(), 16u);
    for (size_t i = 0; i < 16; ++i) {
        EXPECT_EQ(now[i].x, last[i].x);
        EXPECT_EQ(now[i].u0, last[i].u0);
    }
    // Health: the empty part starts at the new fraction (vertex 12).
    AvCharSetStatFraction(61, AV_CHAR_STAT_HEALTH, 0.25f, 0);
    Frame();
    now = BarOf(61);
    ASSERT_EQ(now.size(), 16u);
    EXPECT_NE(now[12].u0, last[12].u0);
    EXPECT_NEAR(std::hypot(now[12].x - now[0].x, now[12].y - now[0].y), 0.25f * length(now), 1e-3f);
    last = now;
    // Moved: every vertex moves with it.
    world.agents[61].point = {400, 50, 0, 0};
    Frame();
    now = BarOf(61);
    ASSERT_EQ(now.size(), 16u);
    for (size_t i = 0; i < 16; ++i)
        EXPECT_NEAR(now[i].y - last[i].y, 50.0f, 1e-3f) << i;
    last = now;
    // Targeted: two and a quarter times as long, in the emphasis row.
    AvSelectSetTargets(61, 0);
    Frame();
    now = BarOf(61);
    ASSERT_EQ(now.size(), 16u);
    EXPECT_NEAR(length(now), 2.25f * length(last), 1e-3f);
    EXPECT_NE(now[0].v1, last[0].v1);
    // A new allegiance: the new colour on every vertex.
    AvCharSetAllegiance(61, 6);
    Run(0.5f);
    EXPECT_EQ(DrawnBars(), (std::vector<std::pair<uint32_t, uint32_t>>{{61, 0xffa0ff00}}));
}

// A batch holds what its 16-bit indices reach at most: a bar past the limit
// is dropped (logged once), and frame after frame the buffers stay within
// it; a placement that is no number adds nothing.
TEST_F(AvCharBarBatchTest, TheBatchNeverGrowsPastItsLimit) {
    AvCharBarBatch batch(9);  // two bars and one pointer
    ASSERT_TRUE(batch.Create(AvCharBarMaterial()));
    AvCharBarVertex bar[AV_CHAR_BAR_VERTICES];
    AvCharBarBuild(0.5f, false, bar);
    const AvCharOverhead at = {{100, 0, -96}, {1, 0}, 1.0f};
    size_t capacity = 0;
    for (int frame = 0; frame < 50; ++frame) {
        batch.Begin();
        EXPECT_TRUE(batch.AddBar(1, bar, 1, at, 0xffff0000, 500));
        EXPECT_TRUE(batch.AddBar(2, bar, 1, at, 0xffff0000, 400));
        EXPECT_FALSE(batch.AddBar(3, bar, 1, at, 0xffff0000, 300));
        EXPECT_TRUE(batch.AddPointer(2, at, 0xffff0000, 400));
        EXPECT_FALSE(batch.AddPointer(1, at, 0xffff0000, 500));
        std::vector<HGrModel> list;
        batch.Finish(&list);
        EXPECT_EQ(list.size(), 1u);
        EXPECT_EQ(Output(batch.Dynaset()).vertices.size(), 36u);
        if (frame == 0)
            capacity = batch.Capacity();
        EXPECT_EQ(batch.Capacity(), capacity);
    }
    EXPECT_LE(capacity, 2 * 36u * 2);
    // The limit never goes past what the indices reach.
    EXPECT_EQ(AvCharBarBatch(1u << 30).MaxQuads(), AV_CHAR_BAR_BATCH_MAX_QUADS);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    batch.Begin();
    EXPECT_FALSE(batch.AddBar(1, bar, 1, {{nan, 0, 0}, {1, 0}, 1.0f}, 0xffff0000, 500));
    EXPECT_FALSE(batch.AddPointer(1, {{0, 0, 0}, {nan, 0}, 1.0f}, 0xffff0000, 500));
    EXPECT_FALSE(batch.AddBar(1, bar, 1, {{0, 0, 0}, {1, 0}, std::numeric_limits<float>::infinity()}, 0, 500));
    EXPECT_TRUE(batch.Items().empty());
}

}  // namespace
