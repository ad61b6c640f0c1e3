// The stage compiler on the layer lists whose passes are known: single
// layers, commutative runs cut by the record budget, partitions that share
// a pass, wire frame, arguments loaded first and the stage sources.
#include "Engine/Gr/GrStageCompile.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Layers {
    std::vector<uint32_t> ops;
    std::vector<uint32_t> flags;
};

// Compiles every pass with the same record limit; returns the passes.
std::vector<std::vector<GrStage>> Compile(const Layers& layers, uint32_t limit) {
    std::vector<std::vector<GrStage>> passes;
    std::vector<uint32_t> counts;
    bool done = false;
    const uint32_t n = uint32_t(layers.ops.size());
    while (!done && passes.size() < 40) {
        counts.push_back(limit);
        std::vector<GrStage> stages(limit);
        GrStageCheckLoadOp(n, layers.ops.data(), layers.flags.data(), uint32_t(passes.size()), counts.data(),
                           stages.data(), &done);
        stages.resize(counts.back());
        std::vector<int32_t> arrays(n, 0), transforms(n, -1);
        GrStagePostProcess(uint32_t(stages.size()), stages.data(), arrays.data(), transforms.data());
        passes.push_back(stages);
    }
    return passes;
}

// A record as {args, colorOp, alphaOp, texLayer}.
struct Rec {
    uint32_t args, colorOp, alphaOp;
    int32_t texLayer;
};

void Expect(const std::vector<std::vector<GrStage>>& passes, const std::vector<std::vector<Rec>>& want,
            const char* what) {
    ASSERT_EQ(passes.size(), want.size()) << what;
    for (size_t p = 0; p < want.size(); ++p) {
        ASSERT_EQ(passes[p].size(), want[p].size()) << what << " pass " << p;
        for (size_t i = 0; i < want[p].size(); ++i) {
            const GrStage& g = passes[p][i];
            const Rec& w = want[p][i];
            EXPECT_EQ(g.args, w.args) << what << " pass " << p << " record " << i;
            EXPECT_EQ(g.colorOp, w.colorOp) << what << " pass " << p << " record " << i;
            EXPECT_EQ(g.alphaOp, w.alphaOp) << what << " pass " << p << " record " << i;
            EXPECT_EQ(g.texLayer, w.texLayer) << what << " pass " << p << " record " << i;
        }
    }
}

constexpr uint32_t T = GR_TEXOPS;

TEST(GrStageCompileTest, KnownLayerLists) {
    struct Case {
        const char* what;
        Layers layers;
        uint32_t limit;
        std::vector<std::vector<Rec>> passes;
    };
    const Case cases[] = {
        {"one load layer", {{0}, {0}}, 4, {{{0x1, 0, 16, 0}, {0, 0, T, -1}}}},
        {"one blend layer", {{7}, {0}}, 4, {{{0x3, 0, 0, 0}, {0, 7, T, -1}}}},
        {"load and two adds fit", {{0, 3, 3}, {0, 0, 0}}, 4,
         {{{0x1, 0, 16, 0}, {0x1, 3, 16, 1}, {0x1, 3, 16, 2}, {0, 0, T, -1}}}},
        {"load and two adds over budget", {{0, 3, 3}, {0, 0, 0}}, 3,
         {{{0x1, 0, 16, 0}, {0x1, 3, 16, 1}, {0, 0, T, -1}}, {{0x1, 0, 16, 2}, {0, 3, T, -1}}}},
        {"load then blend stays opaque", {{0, 7}, {0, 0}}, 4, {{{0x1, 0, 16, 0}, {0x1, 7, 16, 1}, {0, 0, T, -1}}}},
        {"two partitions share a pass", {{0, 7, 7}, {0, 0, 0}}, 4,
         {{{0x1, 0, 16, 0}, {0x1, 7, 16, 1}, {0x1, 7, 16, 2}, {0, 0, T, -1}}}},
        {"two blends need two passes", {{7, 7}, {0, 0}}, 4,
         {{{0x3, 0, 0, 0}, {0, 7, T, -1}}, {{0x3, 0, 0, 1}, {0, 7, T, -1}}}},
        {"modulated by vertex colour", {{0}, {GR_TEXFLAG_MODULATE_ARG | GR_TEXFLAG_ARG_COLOR_VERTEX}}, 4,
         {{{0x401, 13, 16, 0}, {0, 0, T, -1}}}},
        // The argument layer goes first; the load beneath it then blends in
        // with the reverse of the argument layer's own operation.
        {"argument loaded first, the load reversed",
         {{0, 7}, {0, GR_TEXFLAG_MODULATE_ARG | GR_TEXFLAG_ARG_COLOR_VERTEX}}, 4,
         {{{0x403, 13, 0, 1}, {0x1, 22, 16, 0}, {0, 0, T, -1}}}},
        {"constant layer", {{0, 3}, {0, GR_TEXFLAG_TEXTURE_IDENTITY | GR_TEXFLAG_ADD_ARG | GR_TEXFLAG_ARG_COLOR_CONSTANT}},
         4, {{{0x1, 0, 16, 0}, {0x4, 3, 16, -1}, {0, 0, T, -1}}}},
    };
    for (const Case& c : cases)
        Expect(Compile(c.layers, c.limit), c.passes, c.what);
}

TEST(GrStageCompileTest, WireFrameStartsItsOwnPass) {
    const Layers layers = {{0, 3}, {0, GR_TEXFLAG_WIREFRAME}};
    const auto passes = Compile(layers, 8);
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(passes[0].back().texFlags & GR_TEXFLAG_WIREFRAME, 0u);
    EXPECT_EQ(passes[1].back().texFlags & GR_TEXFLAG_WIREFRAME, uint32_t(GR_TEXFLAG_WIREFRAME));
    EXPECT_EQ(passes[1].back().colorOp, 3u);
}

// Random layer lists at every record limit: the compiler ends, and every
// texture layer is sampled by exactly one stage.
TEST(GrStageCompileTest, EveryTextureLayerIsSampledOnce) {
    const uint32_t argFlags[] = {
        0,
        0,
        GR_TEXFLAG_ADD_ARG | GR_TEXFLAG_ARG_COLOR_VERTEX,
        GR_TEXFLAG_MODULATE_ARG | GR_TEXFLAG_ARG_COLOR_CONSTANT,
        GR_TEXFLAG_MODULATE_2X_ARG | GR_TEXFLAG_ARG_ALPHA_VERTEX,
        GR_TEXFLAG_TEXTURE_IDENTITY | GR_TEXFLAG_ADD_ARG | GR_TEXFLAG_ARG_COLOR_CONSTANT,
        GR_TEXFLAG_DXTL,
        GR_TEXFLAG_WIREFRAME,
    };
    const uint32_t opsPool[] = {0, 0, 1, 3, 3, 4, 5, 6, 7, 8, 11, 13, 13, 14};
    uint32_t seed = 7;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245 + 12345;
        return (seed >> 16) % n;
    };
    for (int round = 0; round < 1500; ++round) {
        Layers layers;
        const uint32_t n = 1 + next(6);
        for (uint32_t i = 0; i < n; ++i) {
            layers.ops.push_back(opsPool[next(sizeof(opsPool) / 4)]);
            layers.flags.push_back(argFlags[next(sizeof(argFlags) / 4)]);
        }
        for (uint32_t limit : {3u, 4u, 8u}) {
            const auto passes = Compile(layers, limit);
            ASSERT_LT(passes.size(), 40u) << round;
            std::vector<int> sampled(n, 0);
            for (const auto& pass : passes) {
                ASSERT_FALSE(pass.empty());
                EXPECT_EQ(pass.back().alphaOp, uint32_t(GR_TEXOPS));
                for (const GrStage& r : pass) {
                    if (r.texLayer >= 0)
                        ++sampled[r.texLayer];
                }
            }
            for (uint32_t i = 0; i < n; ++i) {
                const bool texture = !(layers.flags[i] & GR_TEXFLAG_TEXTURE_IDENTITY);
                EXPECT_EQ(sampled[i], texture ? 1 : 0) << "round " << round << " limit " << limit << " layer " << i << " " << ::testing::PrintToString(layers.ops) << ::testing::PrintToString(layers.flags);
            }
        }
    }
}

TEST(GrStageCompileTest, Partitions) {
    const uint32_t ops[] = {0, 7, 7, 3, 3};
    const uint32_t flags[5] = {};
    GrStagePartition p = GrStagePartitionLayers(5, ops, flags, 0);
    EXPECT_EQ(p.count, 2u);
    p = GrStagePartitionLayers(5, ops, flags, 2);
    EXPECT_EQ(p.count, 1u);
    p = GrStagePartitionLayers(5, ops, flags, 3);
    EXPECT_EQ(p.count, 2u);  // adds commute and associate without a load
}

// Layer lists that take more than one pass: each earlier pass is replayed
// with the records it wrote, so the blend check walks every pass (a map
// overlay of two blended layers, a selection ring, once stopped the client
// here).
TEST(GrStageCompileTest, BlendCheckWalksEveryPass) {
    const struct {
        const char* what;
        Layers layers;
    } cases[] = {
        {"two blends", {{7, 7}, {0, 0}}},
        {"wire frame in its own pass", {{0, 3}, {0, GR_TEXFLAG_WIREFRAME}}},
        {"three blends", {{7, 7, 7}, {0, 0, 0}}},
    };
    for (const auto& c : cases) {
        bool drawable = false;
        const uint32_t n = uint32_t(c.layers.ops.size());
        EXPECT_TRUE(GrStagePassesMixBlends(n, c.layers.ops.data(), c.layers.flags.data(), &drawable)) << c.what;
        EXPECT_TRUE(drawable) << c.what;
    }
}

TEST(GrStageCompileDeathTest, ReplayWithOtherCountsIsAnError) {
    const uint32_t ops[] = {0, 3, 3};
    const uint32_t flags[3] = {};
    uint32_t counts[2] = {4, 3};  // pass 0 took three records with a limit of three
    GrStage stages[4];
    bool done;
    EXPECT_DEATH(GrStageCheckLoadOp(3, ops, flags, 1, counts, stages, &done), "");
}

}  // namespace
