/*
 * Drives GlShaderCache through a fake compiler that records each text, compile and deletion, so
 * its rules are checked without a device. Blobs are built from token lists, added for an id, and
 * the id is then turned into shaders. What is asserted is mostly cost and identity: equal names
 * mean a key was found again, TranslationCount and the fake's compile count show whether work was
 * repeated, and the default shaders mark a fallback. Each test makes its own compiler and cache,
 * the compiler first because the cache holds a pointer to it and must be destroyed before it.
 */
#include "Engine/Gr/Gles3/GlShaderCache.h"

#include <gtest/gtest.h>

#include <cstring>

#include "Engine/Gr/Gles3/GlShaderGenTss.h"
#include "Engine/Gr/Gles3/GlShaderGlsl.h"
#include "Engine/Gr/Gles3/GlShaderTestUtil.h"

namespace IGles3 {
namespace {

using FakeCompiler = TestFakeCompiler;

// Compares the whole text, so a generated shader that merely shares lines with a default one is
// not taken for it.
bool IsDefault(const std::string& text) {
    return text == GL_DEFAULT_VERTEX_SHADER || text == GL_DEFAULT_FRAGMENT_SHADER;
}

std::vector<uint8_t> Blob(const std::vector<uint32_t>& tokens, const std::vector<std::string>& names = {},
                          const std::vector<uint32_t>& regs = {}) {
    return TestShaderBlob(tokens, names, regs);
}

const std::vector<uint32_t> kVs = {0xFFFE0101, 31,         0x80000000, 0x900F0000, 20,
                                   0xC00F0000, 0x90E40000, 0xA0E40000, 0x0000FFFF};
const std::vector<uint32_t> kPs = {0xFFFF0101, 66, 0xB00F0000, 1, 0x800F0000, 0xB0E40000, 0x0000FFFF};

TEST(GlShaderCache, BlobsAreKeptOnceAndIdsRecycled) {
    FakeCompiler gl;
    GlShaderCache cache(&gl);
    std::vector<uint8_t> a = Blob(kVs, {"grWorldViewProj"}, {0x40000});
    // Same tokens and registers as the first blob, so only a lookup that covers the names can tell
    // the two apart.
    std::vector<uint8_t> b = Blob(kVs, {"matWorldViewProj"}, {0x40000});
    uint32_t id = cache.AddShaderData(a.data(), a.size());
    EXPECT_EQ(cache.AddShaderData(a.data(), a.size()), id);
    EXPECT_EQ(cache.RefCount(id), 2u);
    uint32_t other = cache.AddShaderData(b.data(), b.size());  // differs only in a name
    EXPECT_NE(other, id);
    cache.ReleaseShaderData(id);
    cache.ReleaseShaderData(id);
    EXPECT_EQ(cache.RefCount(id), 0u);
    std::vector<uint8_t> c = Blob(kPs);
    // The other blob still holds its id, so the one just freed is the only id to reuse.
    // IsPixelShader then shows that the slot describes the new blob and kept nothing of the vertex
    // shader.
    EXPECT_EQ(cache.AddShaderData(c.data(), c.size()), id);
    EXPECT_TRUE(cache.IsPixelShader(id));
}

TEST(GlShaderCache, MalformedBlobsAreRefused) {
    FakeCompiler gl;
    GlShaderCache cache(&gl);
    std::vector<uint8_t> good = Blob(kVs, {"grWorldViewProj"}, {0x40000});
    // field is a byte offset into the blob's header of 32-bit words: 4 is the size, 8 the token
    // count, 24 the names offset. The huge constant count is picked to overflow: 0x40000000
    // register words of 4 bytes are 0x100000000 bytes, which is 0 in 32-bit arithmetic and would
    // seem to fit.
    struct Case {
        const char* what;
        size_t field;
        uint32_t value;
    } cases[] = {
        {"size past the data", 4, 0x10000},      {"no tokens", 8, 0},
        {"tokens past the end", 8, 1000},        {"token offset past the end", 12, 0x7FFFFFF0},
        {"constant count huge", 16, 0x40000000}, {"registers past the end", 20, 0x1000},
        {"names past the end", 24, 0x1000},
    };
    for (const Case& c : cases) {
        // A fresh copy each round, so a refusal has exactly one cause.
        std::vector<uint8_t> b = good;
        memcpy(b.data() + c.field, &c.value, 4);
        EXPECT_EQ(cache.AddShaderData(b.data(), b.size()), SHADER_INVALID_ID) << c.what;
    }
    // A name without its terminator.
    std::vector<uint8_t> b = good;
    b.back() = 'x';
    while (b.back() != 0 || b[b.size() - 2] == 0)
        b.pop_back();
    b.back() = 'x';
    // The size field leaves out the 8 bytes of chunk id and size. It has to follow the shortened
    // block, or the size check would refuse the blob before its names are looked at.
    uint32_t size = uint32_t(b.size() - 8);
    memcpy(b.data() + 4, &size, 4);
    EXPECT_EQ(cache.AddShaderData(b.data(), b.size()), SHADER_INVALID_ID);
    // Every proper prefix, from no bytes at all to one byte short.
    for (size_t n = 0; n < good.size(); ++n)
        EXPECT_EQ(cache.AddShaderData(good.data(), n), SHADER_INVALID_ID) << n;
}

TEST(GlShaderCache, PixelShaderTranslatedOnceAndFallsBackToDefault) {
    FakeCompiler gl;
    GlShaderCache cache(&gl);
    std::vector<uint8_t> good = Blob(kPs);
    std::vector<uint8_t> bad = Blob({0xFFFF0101, 0x77, 0x0000FFFF});
    uint32_t g = cache.AddShaderData(good.data(), good.size());
    uint32_t b = cache.AddShaderData(bad.data(), bad.size());
    const ConstMap* map;
    uint32_t s = cache.GetPixelShader(g, 0, 0, &map);
    EXPECT_NE(s, 0u);
    // Other flip and projection masks give back the shader made with 0, 0: a pixel shader is kept
    // per id, not per mask.
    EXPECT_EQ(cache.GetPixelShader(g, 1, 1, &map), s);
    EXPECT_EQ(cache.TranslationCount(), 1u);
    uint32_t d = cache.GetPixelShader(b, 0, 0, &map);
    EXPECT_EQ(d, cache.GetDefaultFragmentShader());
    EXPECT_EQ(cache.GetPixelShader(b, 0, 0, &map), d);
    EXPECT_EQ(cache.GetPixelShader(12345, 0, 0, &map), d);
}

TEST(GlShaderCache, GeneratedKeysAndReductionOrder) {
    FakeCompiler gl;
    // Refuses each generated vertex text, which forces the reduction through all its steps. The
    // defaults must pass, or there would be nothing to fall back to.
    gl.refuse = [](uint32_t type, const std::string& text) {
        return type == GL_SHADER_TYPE_VERTEX && !IsDefault(text);
    };
    GlShaderCache cache(&gl);
    const uint32_t flags = 2 | 3 << 3 | VS_FLAG_DIFFUSE;  // haze mode 0
    const ConstMap* map;
    uint32_t s = cache.GetVertexShader(SHADER_INVALID_ID, flags, GLSL_FVF_POSITION | GLSL_FVF_NORMAL, 0,
                                       nullptr, 0, &map);
    EXPECT_EQ(s, cache.GetDefaultVertexShader());
    // Point lights 3, 2, 1, 0, then directional 1, 0, then no haze.
    std::vector<std::string> tried;
    for (const std::string& t : gl.texts)
        if (!IsDefault(t))
            tried.push_back(t);
    // With 2 directional and 3 point lights the tries are 2+3, 2+2, 2+1, 2+0, 1+0, 0+0 and 0+0
    // without haze: seven. Hence index 3 is the first without point lights but still has both
    // directional ones, and index 5 is the last with haze.
    ASSERT_EQ(tried.size(), 7u);
    EXPECT_NE(tried[0].find("grLightPtPos2"), std::string::npos);
    EXPECT_EQ(tried[3].find("grLightPtPos0"), std::string::npos);
    EXPECT_NE(tried[3].find("grLightDirDir1"), std::string::npos);
    EXPECT_NE(tried[5].find("grHazeParams"), std::string::npos);
    EXPECT_EQ(tried[6].find("grHazeParams"), std::string::npos);
    uint32_t compiles = gl.compiles;
    // The key that ended in the default shader is remembered too; otherwise each draw with it
    // would repeat all seven failed compiles.
    cache.GetVertexShader(SHADER_INVALID_ID, flags, GLSL_FVF_POSITION | GLSL_FVF_NORMAL, 0, nullptr, 0, &map);
    EXPECT_EQ(gl.compiles, compiles);  // a known key costs nothing
}

TEST(GlShaderCache, TexGenBeyondTheCountIsNotPartOfTheKey) {
    FakeCompiler gl;
    GlShaderCache cache(&gl);
    // The lists differ only at index 1, and the calls pass a count of 1, so that word must not
    // reach the key.
    const uint32_t a[2] = {0, 1}, b[2] = {0, 7};
    const ConstMap* map;
    uint32_t s1 =
        cache.GetVertexShader(SHADER_INVALID_ID, 0x80, GLSL_FVF_POSITION | GLSL_FVF_TEXCOORD0, 1, a, 0, &map);
    uint32_t s2 =
        cache.GetVertexShader(SHADER_INVALID_ID, 0x80, GLSL_FVF_POSITION | GLSL_FVF_TEXCOORD0, 1, b, 0, &map);
    EXPECT_EQ(s1, s2);
    EXPECT_EQ(cache.TranslationCount(), 1u);
}

TEST(GlShaderCache, ReleasingAVertexShaderDropsItsInstances) {
    FakeCompiler gl;
    GlShaderCache cache(&gl);
    std::vector<uint8_t> vs = Blob(kVs, {"grWorldViewProj"}, {0x40000});
    uint32_t id = cache.AddShaderData(vs.data(), vs.size());
    const ConstMap* map;
    uint32_t s = cache.GetVertexShader(id, 0, GLSL_FVF_POSITION, 0, nullptr, 0, &map);
    ASSERT_EQ(map->size(), 1u);
    EXPECT_EQ((*map)[0].id, GR_CONST_WORLD_VIEW_PROJ);
    cache.ReleaseShaderData(id);
    // Vertex instances are keyed by blob id and ids are recycled. An instance that outlived its
    // blob would be handed to whichever blob gets the id next.
    EXPECT_EQ(gl.deleted, std::vector<uint32_t>{s});
    uint32_t again = cache.AddShaderData(vs.data(), vs.size());
    EXPECT_EQ(again, id);
    cache.GetVertexShader(id, 0, GLSL_FVF_POSITION, 0, nullptr, 0, &map);
    // One translation before the release and one after it: the second lookup found no old
    // instance.
    EXPECT_EQ(cache.TranslationCount(), 2u);
}

TEST(GlShaderCache, MaterialConstantsAreSortedAfterBuiltIns) {
    FakeCompiler gl;
    GlShaderCache cache(
        &gl, [](const char* name, uint32_t count) { return strcmp(name, "matGlow") == 0 ? 3u : 9u + count; });
    // The material constant comes first in the blob but must come out second, since built-in ids
    // lie below GR_CONST_BUILTIN_COUNT.
    std::vector<uint8_t> vs = Blob(kVs, {"matGlow", "grWorldViewProj"}, {0x10010, 0x40000});
    uint32_t id = cache.AddShaderData(vs.data(), vs.size());
    const ConstMap* map;
    cache.GetVertexShader(id, 0, GLSL_FVF_POSITION, 0, nullptr, 0, &map);
    ASSERT_EQ(map->size(), 2u);
    EXPECT_EQ((*map)[0].id, GR_CONST_WORLD_VIEW_PROJ);
    EXPECT_EQ((*map)[1].id, GR_CONST_BUILTIN_COUNT + 3);
}

TEST(GlShaderCache, TssShadersByKeyAndDefaults) {
    FakeCompiler gl;
    GlShaderCache cache(&gl);
    const uint32_t words[2] = {0, 0};
    uint32_t s = cache.GetTssFragmentShader(0, 0, 1, 0, 2, words);
    EXPECT_EQ(cache.GetTssFragmentShader(0, 0, 1, 0, 2, words), s);
    // Only the flip mask differs, and that alone makes another shader, unlike for pixel-shader
    // ids.
    EXPECT_NE(cache.GetTssFragmentShader(1, 0, 1, 0, 2, words), s);
    const uint32_t bad[1] = {5};
    EXPECT_EQ(cache.GetTssFragmentShader(0, 0, 1, 0, 1, bad), cache.GetDefaultFragmentShader());
    EXPECT_NE(cache.GetDefaultProgram(), 0u);
}

// The array really holds eight words, so the count itself is what must stop the call. The
// expression runs in a child process, and its error output has to mention texGenCount.
TEST(GlShaderCacheDeathTest, EightTexGenWordsAreFatal) {
    FakeCompiler gl;
    GlShaderCache cache(&gl);
    const uint32_t words[8] = {};
    const ConstMap* map;
    EXPECT_DEATH(cache.GetVertexShader(SHADER_INVALID_ID, 0x80, GLSL_FVF_POSITION, 8, words, 0, &map),
                 "texGenCount");
}

}  // namespace
}  // namespace IGles3
