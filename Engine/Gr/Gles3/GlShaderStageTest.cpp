#include "Engine/Gr/Gles3/GlShaderStage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace IGles3 {
namespace {

constexpr uint32_t NONE = 0xFFFFFFFFu;

struct Entry {
    uint32_t flags = 0, colorOp = 0, alphaOp = 16, texFlags = 0, texLayer = NONE, texArray = NONE,
             texTransform = NONE, w7 = NONE, w8 = NONE;
};

std::vector<uint32_t> Build(const std::vector<Entry>& entries, uint32_t materialFlags = 0, uint32_t pass = 0,
                            GlStageEnv env = {}, bool* ok = nullptr) {
    uint32_t words[SHADER_MAX_STAGES][STAGE_WORDS];
    memcpy(words, entries.data(), entries.size() * sizeof(Entry));
    std::vector<uint32_t> state;
    bool built = StageBuildPass(words, uint32_t(entries.size()), materialFlags, pass, env, &state);
    if (ok)
        *ok = built;
    else
        EXPECT_TRUE(built);
    return state;
}

Entry Textured(uint32_t colorOp = 13, uint32_t alphaOp = 16, uint32_t flags = 0x1 | 0x400, uint32_t layer = 0,
               uint32_t set = 0) {
    Entry e;
    e.flags = flags;
    e.colorOp = colorOp;
    e.alphaOp = alphaOp;
    e.texLayer = layer;
    e.texArray = set;
    return e;
}

Entry Final(uint32_t blend = 0, uint32_t texFlags = 0) {
    Entry e;
    e.colorOp = blend;
    e.texFlags = texFlags;
    return e;
}

TEST(GlShaderStage, OneTexturedStagePassBlock) {
    std::vector<uint32_t> block = Build({Textured(13, 16, 0x1 | 0x400, 5, 1), Final()});
    const std::vector<uint32_t> expected = {
        0,        0,        0,     // blend, pass flags, diffuse
        1,        NONE,            // sources
        5,        NONE,            // layers
        NONE,     NONE,            // transforms
        0x18,     0,        3,     // stage 0: colour argument 2 diffuse, alpha op select argument 2
        0xE0,     2,        2, 1,  // linear magnification and minification, point mip filter
        0,        0,               // the final entry's empty blocks
        0x400000, 0x800000, 1, 3,  // no culling, stencil pass replace
    };
    EXPECT_EQ(block, expected);
}

// The value of render state `state` in the pass block of n entries, or NODEF.
uint32_t RenderState(const std::vector<uint32_t>& block, uint32_t n, uint32_t state) {
    size_t at = 3 + 3 * size_t(n);
    for (uint32_t b = 0; b < 2 * n; ++b)
        at += 1 + size_t(__builtin_popcount(block[at]));
    const uint64_t mask = block[at] | uint64_t(block[at + 1]) << 32;
    if (!(mask >> state & 1))
        return NODEF;
    return block[at + 2 + size_t(__builtin_popcountll(mask & ((uint64_t(1) << state) - 1)))];
}

TEST(GlShaderStage, AlphaReferenceOfTheLastAlphaStage) {
    struct Case {
        uint32_t blend, func, ref;
    } cases[] = {{7, 7, 192}, {8, 4, 63}, {1, 7, 192}, {5, 7, NODEF}, {0, NODEF, NODEF}};
    for (const Case& c : cases) {
        Entry s = Textured(13, 13, 0x1 | 0x2 | 0x400 | 0x800);
        s.texFlags = 0x40000;
        std::vector<uint32_t> block = Build({s, Final(c.blend)});
        EXPECT_EQ(RenderState(block, 2, RS_ALPHAFUNC), c.func) << "blend " << c.blend;
        EXPECT_EQ(RenderState(block, 2, RS_ALPHAREF), c.ref) << "blend " << c.blend;  // 0 is the default
    }
    // A stage that keeps the current alpha does not decide the reference.
    Entry s = Textured(13, 13, 0x1 | 0x2 | 0x400 | 0x800);
    Entry keep = Textured(13, 16, 0x1 | 0x400);
    keep.texFlags = 0x40000;
    std::vector<uint32_t> block = Build({s, keep, Final(7)});
    EXPECT_EQ(RenderState(block, 3, RS_ALPHAREF), 1u);
    EXPECT_EQ(RenderState(block, 3, RS_CULLMODE), 1u);
    EXPECT_EQ(RenderState(block, 3, RS_SRCBLEND), 5u);
    EXPECT_EQ(RenderState(block, 3, RS_DESTBLEND), 6u);
}

TEST(GlShaderStage, PassHeaderFlagsAndSources) {
    Entry gen = Textured();
    gen.texArray = uint32_t(-3);
    gen.texTransform = 2;
    gen.texFlags = 0x800000 | STAGE_TEXFLAG_PROCEDURAL_3D;
    Entry proj = Textured(13, 16, 0x10 | 0x400);
    proj.texArray = uint32_t(-1);
    proj.texFlags = STAGE_TEXFLAG_PROJECTED | STAGE_TEXFLAG_PROCEDURAL_3D | 0x80000;
    std::vector<uint32_t> block = Build({gen, proj, Final()}, 0x40 | 0x4000000, 1);
    EXPECT_EQ(block[1], PASS_FLAG_ALPHA_ONLY | PASS_FLAG_TRANSFORM | PASS_FLAG_TRANSFORM_MARKED);
    EXPECT_EQ(block[2], 1u);  // the second stage's colour argument 1 is diffuse
    EXPECT_EQ(block[3], 0x2028u + 0x10000u);
    EXPECT_EQ(block[4], 44u + 0x100u + 0x200u);
    EXPECT_EQ(block[5], NONE);
    EXPECT_EQ(block[9], 2u + 0x100u);
}

TEST(GlShaderStage, PassesTheDeviceCannotRunAreRefused) {
    bool ok = true;
    Entry badFinal = Final();
    badFinal.w7 = 0;
    Build({Textured(), badFinal}, 0, 0, {}, &ok);
    EXPECT_FALSE(ok) << "final entry words 7 and 8 must be -1";
    Build({Textured(1), Final()}, 0, 0, {}, &ok);
    EXPECT_FALSE(ok) << "an operation without a counterpart";
    Build({Textured(13, 16, 0x400), Final()}, 0, 0, {}, &ok);
    EXPECT_FALSE(ok) << "stage 0 reading the current colour";
    Entry proj = Textured();
    proj.texFlags = STAGE_TEXFLAG_PROJECTED;
    Build({proj, Final()}, 0, 0, {}, &ok);
    EXPECT_FALSE(ok) << "projection without procedural coordinates";
    Entry badArray = Textured();
    badArray.texArray = uint32_t(-4);
    Build({badArray, Final()}, 0, 0, {}, &ok);
    EXPECT_FALSE(ok) << "no such coordinate source";
    Build({Final()}, 0, 0, {}, &ok);
    EXPECT_FALSE(ok) << "one entry";
    Build({Textured(99), Final()}, 0, 0, {}, &ok);
    EXPECT_FALSE(ok) << "operation out of range";
    Build({Textured(), Final(24)}, 0, 0, {}, &ok);
    EXPECT_FALSE(ok) << "blend out of range";
}

// A renderer whose material describes passes by a table of entry lists.
struct FakeMaterial {
    std::vector<std::vector<Entry>> passes;
    std::vector<uint32_t> budgets;  // what the back-end offered, per call
    uint32_t flags = 0;
    int failAtPass = -1;
    uint32_t prepared = 0;
    GlShaderEnv Env() {
        GlShaderEnv env;
        env.getStages = [this](uint32_t, uint32_t pass, uint32_t counts[], uint32_t entries[][9],
                               uint32_t* mf, uint32_t* layerMask, bool* last) {
            budgets.push_back(counts[pass]);
            if (int(pass) == failAtPass || pass >= passes.size())
                return false;
            const std::vector<Entry>& list = passes[pass];
            // Offer the last entries of the list within the budget, keeping the final one.
            uint32_t n = std::min<uint32_t>(counts[pass], uint32_t(list.size()));
            for (uint32_t i = 0; i + 1 < n; ++i)
                memcpy(entries[i], &list[i], sizeof(Entry));
            memcpy(entries[n - 1], &list.back(), sizeof(Entry));
            counts[pass] = n;
            *mf = flags;
            *layerMask = 1;
            *last = pass + 1 == passes.size();
            return true;
        };
        env.markPrepared = [this](uint32_t) { ++prepared; };
        return env;
    }
};

TEST(GlShaderStage, RetriesWithFewerEntriesUntilThePassBuilds) {
    FakeMaterial m;
    // The second stage has no counterpart: the back-end asks again with two entries.
    m.passes = {{Textured(), Textured(1), Final()}};
    GlShaderStage shader(4, m.Env());
    EXPECT_TRUE(shader.IsValid());
    EXPECT_EQ(shader.PassEntries(0), 2u);
    EXPECT_EQ(m.budgets, (std::vector<uint32_t>{7, 2}));
    EXPECT_EQ(m.prepared, 1u);
}

TEST(GlShaderStage, MaterialWithoutItsLastPassIsInvalid) {
    FakeMaterial m;
    m.passes = {{Textured(), Final()}, {Textured(), Final(3)}};
    m.failAtPass = 1;
    GlShaderStage shader(4, m.Env());
    EXPECT_FALSE(shader.IsValid());
    EXPECT_EQ(shader.GetPassCount(), 0u);
    EXPECT_EQ(m.prepared, 1u);  // reported whether or not it built
    GlPassInfo info;
    GlPassContext ctx;
    EXPECT_FALSE(shader.ApplyPass(0, &ctx, &info));
}

// A renderer that cannot give a pass answers false with its fallback written
// in its place (the vertex colour, opaque, as the last pass): the back-end
// draws that instead of nothing.
TEST(GlShaderStage, APassTheRendererCannotGiveDrawsItsFallback) {
    GlShaderEnv env;
    env.getStages = [](uint32_t, uint32_t pass, uint32_t counts[], uint32_t entries[][9], uint32_t* mf,
                       uint32_t* layerMask, bool* last) {
        Entry vertexColour;
        vertexColour.flags = 0x10;
        const Entry entry[2] = {vertexColour, Final()};
        memcpy(entries[0], &entry[0], sizeof(Entry));
        memcpy(entries[1], &entry[1], sizeof(Entry));
        counts[pass] = 2;
        *mf = 0;
        *layerMask = 0;
        *last = true;
        return false;
    };
    GlShaderStage shader(4, env);
    EXPECT_TRUE(shader.IsValid());
    EXPECT_EQ(shader.GetPassCount(), 1u);
    EXPECT_EQ(shader.PassEntries(0), 2u);
}

// Records what applying a pass sends.
struct RecordingSink : GlShaderStateSink {
    std::vector<std::vector<uint32_t>> render;
    std::vector<std::pair<uint32_t, std::vector<uint32_t>>> samplers;
    std::vector<std::pair<uint32_t, uint32_t>> sets;
    void ApplyRenderStates(uint32_t count, const uint32_t* w) override { render.emplace_back(w, w + count); }
    void ApplySamplerStates(uint32_t s, uint32_t count, const uint32_t* w) override {
        samplers.push_back({s, std::vector<uint32_t>(w, w + count)});
    }
    void SetRenderState(uint32_t state, uint32_t value) override { sets.push_back({state, value}); }
};

TEST(GlShaderStage, ApplyingAPassSendsItsBlocksAndFogColour) {
    FakeMaterial m;
    Entry s = Textured(13, 16, 0x1 | 0x400, 0, 2);
    m.passes = {{s, Final()}, {s, Final(3)}};
    GlShaderStage shader(4, m.Env());
    ASSERT_EQ(shader.GetPassCount(), 2u);
    RecordingSink sink;
    GlPassContext ctx;
    ctx.states = &sink;
    ctx.fogOn = true;
    ctx.fogColor = 0xFF102030;
    GlPassInfo info;
    ASSERT_TRUE(shader.ApplyPass(0, &ctx, &info));
    EXPECT_EQ(sink.sets, (std::vector<std::pair<uint32_t, uint32_t>>{{RS_FOGCOLOR, 0xFF102030}}));
    ASSERT_EQ(sink.samplers.size(), 2u);
    EXPECT_EQ(sink.samplers[0].second, (std::vector<uint32_t>{0xE0, 2, 2, 1}));
    EXPECT_EQ(sink.samplers[1].second, (std::vector<uint32_t>{0}));
    EXPECT_EQ(sink.render.back(), (std::vector<uint32_t>{0x400000, 0x800000, 1, 3}));
    EXPECT_EQ(info.stageCount, 1u);
    EXPECT_EQ(info.texCoords[0], 2u);
    EXPECT_EQ(info.textures[0], 0u);
    ASSERT_TRUE(shader.ApplyPass(1, &ctx, &info));
    EXPECT_EQ(sink.sets.back(),
              (std::pair<uint32_t, uint32_t>{RS_FOGCOLOR, 0}));  // additive blends fog to black
    GlPassVertexInfo v = shader.GetPassVertexInfo(1);
    EXPECT_EQ(v.vertexShaderId, SHADER_INVALID_ID);
    EXPECT_EQ(v.texCoordCount, 1u);
}

}  // namespace
}  // namespace IGles3
