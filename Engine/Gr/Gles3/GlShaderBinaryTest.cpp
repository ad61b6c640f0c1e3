#include "Engine/Gr/Gles3/GlShaderBinary.h"

#include <gtest/gtest.h>

#include <map>

#include "Engine/Gr/Gles3/GlShaderTestUtil.h"

namespace IGles3 {
namespace {

constexpr uint32_t NONE = 0xFFFFFFFFu;
const std::vector<uint32_t> kVs = {0xFFFE0101, 31,         0x80000000, 0x900F0000, 20,
                                   0xC00F0000, 0x90E40000, 0xA0E40000, 0x0000FFFF};
const std::vector<uint32_t> kPs = {0xFFFF0101, 66, 0xB00F0000, 1, 0x800F0000, 0xB0E40000, 0x0000FFFF};
const std::vector<uint32_t> kPs2 = {0xFFFF0101, 1, 0x800F0000, 0xB0E40000, 0x0000FFFF};

TestDx9sPass Pass(uint32_t ps = 0) {
    TestDx9sPass p;
    p.pixelShader = ps;
    p.samplers = {0};
    return p;
}

// Shaders 0 (pixel), 1 (vertex), 2 (another pixel); sampler block 0 (slot 3,
// trilinear), 1 (slot 1, point minification), 2 (slot 2, no filter states).
TestDx9s Program(std::vector<TestDx9sTechnique> techniques) {
    TestDx9s d;
    d.samplers = {{3, {1u << SAMP_MINFILTER | 1u << SAMP_MIPFILTER, 2, 2}},
                  {1, {1u << SAMP_MINFILTER, 1}},
                  {2, {1u << SAMP_ADDRESSU, 3}}};
    d.shaders = {TestShaderBlob(kPs), TestShaderBlob(kVs, {"grWorldViewProj"}, {0x40000}),
                 TestShaderBlob(kPs2)};
    d.techniques = std::move(techniques);
    return d;
}

struct Loaded {
    bool ok;
    std::vector<GlBinaryPass> passes;
};

Loaded Load(GlShaderCache* cache, const std::vector<uint8_t>& block, GlBinaryParams params = {}) {
    Loaded l;
    l.ok = BinaryLoadPasses(block.data(), block.size(), 9, params, cache, &l.passes);
    return l;
}

TEST(GlShaderBinary, TechniqueByQuality) {
    TestFakeCompiler gl;
    GlShaderCache cache(&gl);
    // Each technique's pass uses a different pixel shader so the choice shows.
    auto tech = [](const char* name, uint32_t ps) { return TestDx9sTechnique{name, {Pass(ps)}}; };
    struct Case {
        std::vector<TestDx9sTechnique> techniques;
        uint32_t quality;
        int chosen;  // shader index of the chosen technique, -1 none
    } cases[] = {
        {{tech("high", 0), tech("medium", 2)}, 3, 0},
        {{tech("high", 0), tech("medium", 2)}, 2, 2},
        {{tech("high", 0), tech("medium", 2)}, 1, 2},  // none qualifies: the last
        {{tech("low", 0), tech("high", 2)}, 3, 0},     // the first that qualifies
        {{tech("high", 0), tech("ultra", 2)}, 1, 2},   // another letter is taken when reached
        {{tech("high", 0)}, 0, -1},                    // quality 0: nothing
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> block = TestDx9sBuild(Program(c.techniques));
        GlBinaryParams params;
        params.quality = c.quality;
        Loaded l = Load(&cache, block, params);
        ASSERT_EQ(l.ok, c.chosen >= 0) << c.quality;
        if (!l.ok)
            continue;
        ASSERT_EQ(l.passes.size(), 1u);
        const uint32_t expectedPs = cache.AddShaderData(TestShaderBlob(c.chosen == 0 ? kPs : kPs2).data(),
                                                        TestShaderBlob(c.chosen == 0 ? kPs : kPs2).size());
        EXPECT_EQ(l.passes[0].pixelShader, expectedPs) << c.quality;
        cache.ReleaseShaderData(expectedPs);
        cache.ReleaseShaderData(l.passes[0].pixelShader);
    }
}

TEST(GlShaderBinary, SamplerMapCullAndFlags) {
    TestFakeCompiler gl;
    GlShaderCache cache(&gl);
    TestDx9sPass p = Pass();
    p.vertexShader = 1;
    p.texGen = {0x100, 0x0, 0x1};
    p.samplerWords = {0x105, 0x102, NONE};
    p.cullFlags = 2;
    p.flags = 0x180;
    TestDx9sPass generated = Pass();
    generated.vertexShader = 3;  // the shader count: the fixed-function generator
    std::vector<uint8_t> block = TestDx9sBuild(Program({{"high", {p, generated}}}));
    const uint32_t remap[4] = {10, 11, 12, 13};
    GlBinaryParams params;
    params.remap = remap;
    params.remapCount = 4;
    params.programFlags = 0x1000;
    Loaded l = Load(&cache, block, params);
    ASSERT_TRUE(l.ok);
    ASSERT_EQ(l.passes.size(), 2u);
    EXPECT_EQ(l.passes[0].samplerMap, (std::vector<uint32_t>{NONE, 12 | 0x100, NONE}));
    EXPECT_EQ(l.passes[0].cullMode, 2u);
    EXPECT_EQ(l.passes[0].passFlags, 0x180u | 0x10u);
    EXPECT_FALSE(cache.IsPixelShader(l.passes[0].vertexShader));
    EXPECT_EQ(cache.RefCount(l.passes[0].vertexShader), 1u);
    EXPECT_EQ(l.passes[1].vertexShader, SHADER_INVALID_ID);
    EXPECT_EQ(cache.RefCount(l.passes[0].pixelShader), 2u);  // both passes
    EXPECT_EQ(l.passes[0].textureSlots, (std::vector<uint32_t>{3}));
    // Program cull flags win over the pass's.
    params.programFlags = 0x10;
    Loaded none = Load(&cache, block, params);
    EXPECT_EQ(none.passes[0].cullMode, 1u);
}

TEST(GlShaderBinary, ForcedAnisotropyStopsAtTheFirstStageThatKeepsItsFiltering) {
    TestFakeCompiler gl;
    GlShaderCache cache(&gl);
    TestDx9sPass p = Pass();
    p.samplers = {0, 1, 2};
    std::vector<uint8_t> block = TestDx9sBuild(Program({{"high", {p}}}));
    GlBinaryParams params;
    params.anisotropyLevel = BinaryAnisotropyLevel(true, 4 | 2);
    EXPECT_EQ(params.anisotropyLevel, 8u);
    Loaded l = Load(&cache, block, params);
    ASSERT_TRUE(l.ok);
    const std::vector<uint32_t>& s = l.passes[0].samplerStates;
    ASSERT_EQ(s[0], 3u);
    const uint32_t forced = 1u << SAMP_MINFILTER | 1u << SAMP_MIPFILTER | 1u << SAMP_MAXANISOTROPY;
    EXPECT_EQ(std::vector<uint32_t>(s.begin() + s[1], s.begin() + s[2]),
              (std::vector<uint32_t>{forced, 3, 2, 8}));
    EXPECT_EQ(std::vector<uint32_t>(s.begin() + s[2], s.begin() + s[3]),
              (std::vector<uint32_t>{1u << SAMP_MINFILTER, 1}));
    EXPECT_EQ(std::vector<uint32_t>(s.begin() + s[3], s.end()),
              (std::vector<uint32_t>{1u << SAMP_ADDRESSU, 3}));
    EXPECT_EQ(BinaryAnisotropyLevel(false, 8), 0u);
    EXPECT_EQ(BinaryAnisotropyLevel(true, 8 | 4), 16u);
    EXPECT_EQ(BinaryAnisotropyLevel(true, 1), 0u);
}

TEST(GlShaderBinary, MalformedBlocksAreRefusedWithoutLeftReferences) {
    TestFakeCompiler gl;
    GlShaderCache cache(&gl);
    TestDx9sPass twoShaders = Pass();
    twoShaders.vertexShader = 1;
    std::vector<uint8_t> good = TestDx9sBuild(Program({{"high", {twoShaders, Pass(2)}}}));
    ASSERT_TRUE(Load(&cache, good).ok);
    // A vertex shader where a pixel shader belongs, and the other way round.
    TestDx9sPass swapped = Pass(1);
    EXPECT_FALSE(Load(&cache, TestDx9sBuild(Program({{"high", {Pass(), swapped}}}))).ok);
    TestDx9sPass vsIsPs = Pass();
    vsIsPs.vertexShader = 2;
    EXPECT_FALSE(Load(&cache, TestDx9sBuild(Program({{"high", {vsIsPs}}}))).ok);
    // Every truncation and every flipped byte: refused or loaded, never a
    // read outside the block (ASan watches), and a refusal keeps no reference.
    for (size_t n = 0; n < good.size(); ++n) {
        Loaded l = Load(&cache, std::vector<uint8_t>(good.begin(), good.begin() + long(n)));
        EXPECT_FALSE(l.ok) << n;
    }
    size_t refused = 0;
    for (size_t i = 0; i < good.size(); ++i) {
        std::vector<uint8_t> bad = good;
        bad[i] ^= 0x80;
        Loaded l = Load(&cache, bad);
        refused += !l.ok;
        for (GlBinaryPass& pass : l.passes) {
            cache.ReleaseShaderData(pass.pixelShader);
            if (pass.vertexShader != SHADER_INVALID_ID)
                cache.ReleaseShaderData(pass.vertexShader);
        }
    }
    EXPECT_GT(refused, good.size() / 4);
    // Only the first good load's references remain: three distinct shaders.
    uint32_t live = 0;
    for (uint32_t id = 0; id < 64; ++id)
        live += cache.RefCount(id) != 0;
    EXPECT_EQ(live, 3u);
}

TEST(GlShaderBinary, ObjectAppliesItsPassAndReleasesItsShaders) {
    TestFakeCompiler gl;
    GlShaderCache cache(&gl);
    TestDx9sPass p = Pass();
    p.renderStates = {1u << RS_ALPHABLENDENABLE, 0, 1};
    p.texGen = {0x100};
    p.samplerWords = {0};
    p.flags = 0x100;
    std::vector<uint8_t> block = TestDx9sBuild(Program({{"medium", {p}}}));
    const uint32_t remap[1] = {0};
    uint32_t prepared = 0;
    GlShaderEnv env;
    env.getBinary = [&](uint32_t, uint32_t* bytes, uint32_t* flags, uint32_t* flip, uint32_t* remapCount,
                        const uint32_t** r) -> const void* {
        *bytes = uint32_t(block.size());
        *flags = 0;
        *flip = 1u << 3;  // texture slot 3 is read flipped
        *remapCount = 1;
        *r = remap;
        return block.data();
    };
    env.queryMetric = [](uint32_t metric, uint32_t* v) {
        if (metric != 9)
            return false;
        *v = 2;
        return true;
    };
    env.markPrepared = [&](uint32_t) { ++prepared; };
    uint32_t ps;
    {
        GlShaderBinary shader(5, env, &cache);
        ASSERT_TRUE(shader.IsValid());
        EXPECT_EQ(prepared, 1u);
        struct Sink : GlShaderStateSink {
            std::vector<std::pair<uint32_t, uint32_t>> sets;
            uint32_t renderApplies = 0, samplerApplies = 0;
            void ApplyRenderStates(uint32_t, const uint32_t*) override { ++renderApplies; }
            void ApplySamplerStates(uint32_t, uint32_t, const uint32_t*) override { ++samplerApplies; }
            void SetRenderState(uint32_t s, uint32_t v) override { sets.push_back({s, v}); }
        } sink;
        GlPassContext ctx;
        ctx.states = &sink;
        ctx.cache = &cache;
        ctx.fogOn = true;
        GlPassInfo info;
        ASSERT_TRUE(shader.ApplyPass(0, &ctx, &info));
        GlPassInfo none;
        EXPECT_FALSE(shader.ApplyPass(1, &ctx, &none));
        EXPECT_EQ(sink.renderApplies, 1u);
        EXPECT_EQ(sink.samplerApplies, 1u);
        EXPECT_EQ(sink.sets,
                  (std::vector<std::pair<uint32_t, uint32_t>>{{RS_CULLMODE, 1}, {RS_FOGCOLOR, 0xFF7F7F7F}}));
        ASSERT_EQ(gl.texts.size(), 1u);  // translated, not the default
        const std::string text = gl.texts[0];
        EXPECT_NE(ctx.fragmentShader, 0u);
        EXPECT_EQ(info.samplerMap[0], 0u);
        ps = info.pixelShaderId;
        EXPECT_EQ(cache.RefCount(ps), 1u);
        // The translated text reads sampler 0 flipped and projected.
        EXPECT_NE(text.find("1.0 - (v_texcoord0.xy / (v_texcoord0).w).y"), std::string::npos) << text;
    }
    EXPECT_EQ(cache.RefCount(ps), 0u);
}

TEST(GlShaderBinary, WithoutABlockTheProgramIsSilentlyInvalid) {
    TestFakeCompiler gl;
    GlShaderCache cache(&gl);
    GlShaderEnv env;
    env.getBinary = [](uint32_t, uint32_t*, uint32_t*, uint32_t*, uint32_t*,
                       const uint32_t**) -> const void* { return nullptr; };
    GlShaderBinary shader(5, env, &cache);
    EXPECT_FALSE(shader.IsValid());
}

}  // namespace
}  // namespace IGles3
