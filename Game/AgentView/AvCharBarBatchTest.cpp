#include "Game/AgentView/AvCharBarBatch.h"

#include "Base/Rtl/Handle.h"
#include "Engine/Gr/GrDynaset.h"
#include "Engine/Gr/GrGeometry.h"
#include "Game/AgentView/AvCharTestUtil.h"
#include "Game/AgentView/AvSelect.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

namespace {

// What the back-end would draw from the batch's dynaset.
struct Drawable {
    std::vector<AvCharBarBatchVertex> vertices;
    std::vector<uint16_t> indices;
};

Drawable Output(HGrDynaset dynaset) {
    Drawable d;
    IGrGeometry* g = GrDynasetLookup(dynaset);
    d.vertices.resize(g->GetVertexCount());
    d.indices.resize(g->GetIndexCount());
    uint32_t flag = 0;
    g->OutputVertices(uint32_t(d.vertices.size()), d.vertices.data(), AV_CHAR_BAR_BATCH_FVF,
                      uint32_t(d.indices.size()), d.indices.data(), nullptr, nullptr, &flag, 0);
    return d;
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
    // The agents with a bar (and the colour of every vertex of its quads)
    // in the dynaset, in drawing order.
    std::vector<std::pair<uint32_t, uint32_t>> DrawnBars() {
        const AvCharBarBatch& b = AvCharBarBatchGet();
        const Drawable d = Output(b.Dynaset());
        EXPECT_EQ(d.vertices.size(), b.Written());
        EXPECT_EQ(d.indices.size(), d.vertices.size() / 4 * 6);
        std::vector<std::pair<uint32_t, uint32_t>> out;
        size_t at = 0;
        std::vector<AvCharBarBatchItem> items = b.Items();
        std::stable_sort(items.begin(), items.end(),
                         [](const AvCharBarBatchItem& x, const AvCharBarBatchItem& y) { return x.depth > y.depth; });
        for (const AvCharBarBatchItem& item : items) {
            for (uint32_t k = 0; k < item.vertexCount && at + k < d.vertices.size(); ++k)
                EXPECT_EQ(d.vertices[at + k].color, item.color) << item.agent;
            at += item.vertexCount;
            if (!item.pointer)
                out.emplace_back(item.agent, item.color);
        }
        EXPECT_EQ(at, d.vertices.size());
        return out;
    }
};

// Every shown bar is in the one model, farthest first, each in its own
// colour; a bar whose view goes leaves the others as they were; a view out
// of view or faded out hands in nothing; with no bar left the model is not
// drawn at all.
TEST_F(AvCharBarBatchTest, ABarRemovedLeavesTheOthersAndOneOutOfViewDrawsNothing) {
    Foe(61, 3, {400, 0});
    Foe(62, 6, {900, 100});
    Foe(63, 3, {1500, -100});
    Frame();
    std::vector<HGrModel> drawn = Frame();
    ASSERT_NE(AvCharBarBatchGet().Model(), nullptr);
    EXPECT_TRUE(Holds(drawn, AvCharBarBatchGet().Model()));
    using Bars = std::vector<std::pair<uint32_t, uint32_t>>;
    EXPECT_EQ(DrawnBars(), (Bars{{63, 0xffff0000}, {62, 0xffa0ff00}, {61, 0xffff0000}}));
    const std::vector<AvCharBarBatchVertex> before = Output(AvCharBarBatchGet().Dynaset()).vertices;

    // The middle one goes: the other two stay exactly as they were drawn.
    AvDestroyView(62);
    Frame();
    EXPECT_EQ(DrawnBars(), (Bars{{63, 0xffff0000}, {61, 0xffff0000}}));
    const std::vector<AvCharBarBatchVertex> after = Output(AvCharBarBatchGet().Dynaset()).vertices;
    ASSERT_EQ(after.size(), 32u);
    for (size_t i = 0; i < 16; ++i) {
        EXPECT_EQ(after[i].x, before[i].x);
        EXPECT_EQ(after[i].z, before[i].z);
        EXPECT_EQ(after[16 + i].x, before[32 + i].x);
        EXPECT_EQ(after[16 + i].y, before[32 + i].y);
    }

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
    const Drawable d = Output(b.Dynaset());
    ASSERT_EQ(d.vertices.size(), 36u);
    const AvCharBarBatchVertex* pointer = &d.vertices[16];
    EXPECT_EQ(pointer[1].x, pointer[3].x);
    EXPECT_EQ(pointer[1].y, pointer[3].y);
    EXPECT_EQ(pointer[1].z, pointer[3].z);
    EXPECT_LT(pointer[0].z, pointer[1].z);  // the wide edge above the point
    for (uint32_t q = 0; q < 9; ++q) {
        const uint16_t base = uint16_t(4 * q);
        const std::vector<uint16_t> want = {base, uint16_t(base + 2), uint16_t(base + 1), uint16_t(base + 1),
                                            uint16_t(base + 2), uint16_t(base + 3)};
        EXPECT_EQ(std::vector<uint16_t>(d.indices.begin() + 6 * q, d.indices.begin() + 6 * q + 6), want) << q;
    }
    const size_t capacity = b.Capacity();
    for (int frame = 0; frame < 200; ++frame) {
        // The target flickers on and off: the batch shrinks and grows again.
        AvSelectSetTargets(frame % 2 ? 62 : 0, 0);
        Frame(0.02f);
        EXPECT_LE(b.Written(), 36u);
    }
    EXPECT_EQ(b.Capacity(), capacity);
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
        EXPECT_TRUE(batch.AddBar(1, bar, at, 0xffff0000, 500));
        EXPECT_TRUE(batch.AddBar(2, bar, at, 0xffff0000, 400));
        EXPECT_FALSE(batch.AddBar(3, bar, at, 0xffff0000, 300));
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
    EXPECT_FALSE(batch.AddBar(1, bar, {{nan, 0, 0}, {1, 0}, 1.0f}, 0xffff0000, 500));
    EXPECT_FALSE(batch.AddPointer(1, {{0, 0, 0}, {nan, 0}, 1.0f}, 0xffff0000, 500));
    EXPECT_FALSE(batch.AddBar(1, bar, {{0, 0, 0}, {1, 0}, std::numeric_limits<float>::infinity()}, 0, 500));
    EXPECT_TRUE(batch.Items().empty());
}

}  // namespace
