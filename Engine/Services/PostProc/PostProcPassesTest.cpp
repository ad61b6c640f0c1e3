// The pass materials: each holds together as stored material data, and
// each program is GLSL ES 3.00 that the reference compiler accepts.
#include "Engine/Services/PostProc/PostProcPasses.h"

#include "Base/Os/Posix/ProgramTestUtil.h"
#include "Engine/Gr/GrMatBinary.h"
#include "Engine/Gr/Gles3/GlShaderCache.h"
#include "Engine/Gr/Gles3/GlShaderTestUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(PostProcPassesTest, EveryPassIsValidMaterialData) {
    for (uint32_t p = 0; p < POST_PASSES; ++p) {
        const std::vector<uint8_t>& data = PostProcPassData(PostProcPass(p));
        const char* why = GrMatBinaryCheck(data.data(), data.size());
        EXPECT_EQ(why, nullptr) << "pass " << p << ": " << (why ? why : "");
        // Built once.
        EXPECT_EQ(&PostProcPassData(PostProcPass(p)), &data);
    }
}

TEST(PostProcPassesTest, ProgramsAreGlslEs300) {
    std::vector<std::string> texts = {PostProcPassVertexText()};
    std::vector<const char*> stages = {"vert"};
    for (uint32_t p = 0; p < POST_PASSES; ++p) {
        texts.push_back(PostProcPassFragmentText(PostProcPass(p)));
        stages.push_back("frag");
    }
    std::string log;
    const int result = IGles3::TestGlslangValidateAll(texts, stages, &log);
    TEST_NEED(result >= 0, "glslangValidator");
    EXPECT_EQ(result, 1) << log;
}

// The GL device reads the program out of the shader blob as it stands.
TEST(PostProcPassesTest, TheDeviceCompilesTheCarriedText) {
    IGles3::TestFakeCompiler compiler;
    IGles3::GlShaderCache cache(&compiler);
    const std::vector<uint8_t>& data = PostProcPassData(POST_PASS_FXAA);
    std::vector<uint32_t> ids;
    // The two blobs follow the "SHAD" tags in the data.
    for (size_t at = 0; at + 4 <= data.size(); at += 4)
        if (data[at] == 'S' && data[at + 1] == 'H' && data[at + 2] == 'A' && data[at + 3] == 'D')
            ids.push_back(cache.AddShaderData(&data[at], data.size() - at));
    ASSERT_EQ(ids.size(), 2u);
    ASSERT_FALSE(cache.IsPixelShader(ids[0]));
    ASSERT_TRUE(cache.IsPixelShader(ids[1]));
    const IGles3::ConstMap* map = nullptr;
    const uint32_t fragment = cache.GetPixelShader(ids[1], 0, 0, &map);
    const uint32_t vertex = cache.GetVertexShader(ids[0], 0, 1, 0, nullptr, 0, nullptr);
    ASSERT_EQ(compiler.texts.size(), 2u);
    EXPECT_EQ(compiler.texts[0], PostProcPassFragmentText(POST_PASS_FXAA));
    EXPECT_EQ(compiler.texts[1], PostProcPassVertexText());
    EXPECT_NE(fragment, cache.GetDefaultFragmentShader());
    EXPECT_NE(vertex, cache.GetDefaultVertexShader());
    EXPECT_EQ(cache.TranslationCount(), 0u);
    ASSERT_TRUE(map);
    ASSERT_EQ(map->size(), 1u);  // "ScreenDimsInv"
    for (uint32_t id : ids)
        cache.ReleaseShaderData(id);
}

// Text that runs past its comment block is no program: nothing of it is compiled.
TEST(PostProcPassesTest, UnterminatedCarriedTextIsRefused) {
    const std::vector<uint32_t> tokens = {0xFFFF0300u, 0xFFFEu | 2u << 16, 0x4C534C47u, 0x41414141u, 0xFFFFu};
    std::string text;
    EXPECT_FALSE(IGles3::ShaderBlobGlslText(tokens, &text));
    const std::vector<uint32_t> terminated = {0xFFFF0300u, 0xFFFEu | 2u << 16, 0x4C534C47u, 0x00414141u, 0xFFFFu};
    EXPECT_TRUE(IGles3::ShaderBlobGlslText(terminated, &text));
    EXPECT_EQ(text, "AAA");
    const std::vector<uint32_t> pastTheEnd = {0xFFFF0300u, 0xFFFEu | 9u << 16, 0x4C534C47u, 0x00414141u};
    EXPECT_FALSE(IGles3::ShaderBlobGlslText(pastTheEnd, &text));
}

}  // namespace
