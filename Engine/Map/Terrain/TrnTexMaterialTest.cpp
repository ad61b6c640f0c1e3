// The ground's base materials by device capability: which variant each
// chunk draws, each variant tried on the device once, and the programs as
// the GLES back-end's translator reads them.
#include "Engine/Map/Terrain/TrnTexMaterial.h"

#include "Base/Os/Posix/ProgramTestUtil.h"

#include "Engine/Gr/Gles3/GlShaderGlsl.h"
#include "Engine/Gr/Gles3/GlShaderTestUtil.h"
#include "Engine/Gr/GrMatBinary.h"
#include "Engine/Gr/GrMatProgram.h"
#include "Engine/Gr/GrMaterialFile.h"
#include "Engine/Gr/GrTestUtil.h"
#include "Engine/Gr/Record/RecDdi.h"
#include "Engine/Map/Terrain/TrnPrefs.h"
#include "Engine/Map/Terrain/TrnTask.h"
#include "Engine/Map/Terrain/TrnTerrain.h"
#include "Engine/Map/Terrain/TrnTexTask.h"
#include "Engine/Map/Terrain/TrnUpdate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

constexpr uint32_t kGlesCaps = 0x07B7C1F1 | 0x400000;  // no material programs
constexpr uint32_t kProgramCaps = TRN_CAP_MATERIAL_PROGRAMS | TRN_CAP_PIXEL_PROGRAMS | TRN_CAP_PROGRAM_MATERIAL;

class TrnTexMaterialTest : public GrRecordTest {
protected:
    void SetUp() override {
        GrRecordTest::SetUp();
        TrnPrefsReset();
        CreateDevice();
        m_t = TrnCreate({0, 0, 4 * CHUNK_WORLD_SIZE, 4 * CHUNK_WORLD_SIZE}, 0);
        ASSERT_TRUE(m_t);
    }
    void TearDown() override {
        TrnDestroy(m_t);
        TrnTexClearCapsOverride();
        TrnPrefsReset();
        GrRecordTest::TearDown();
    }
    // Textures the chunks around the camera; answers how many materials the
    // device was asked to prepare meanwhile.
    uint32_t TextureAndCountPrepares(void (*texture)(TrnTerrain*)) {
        RecDdiTakeLines();
        texture(m_t);
        uint32_t prepares = 0;
        for (const std::string& line : RecDdiTakeLines())
            prepares += line.rfind("PREPARE_SHADER", 0) == 0;
        return prepares;
    }
    TrnTerrain* m_t = nullptr;
};

void FirstView(TrnTerrain* t) {
    TrnUpdateFrame(t, {1.5f * CHUNK_WORLD_SIZE, 2.5f * CHUNK_WORLD_SIZE, -300}, {}, false);
    TrnFlushTasks(&t->updater, t);
}

// Every visible chunk textured again, twice.
void Retexture(TrnTerrain* t) {
    TrnTexSetDisplayMode(t, TRN_DISPLAY_UNLIT);
    TrnTexSetDisplayMode(t, TRN_DISPLAY_NORMAL);
}

TEST_F(TrnTexMaterialTest, EachVariantIsTriedOnTheDeviceOnceAndItsOutcomeKept) {
    struct Case {
        const char* name;
        uint32_t caps;
        bool deviceRefuses;
        uint32_t prepares;         // at the first view
        uint32_t words[TRN_VARIANTS];
        bool programsDrawn;        // chunks hold program materials
        bool dataDrawn;            // chunks hold built-in data materials
    };
    const Case cases[] = {
        {"this machine's GLES device: built-in data", kGlesCaps, false, 0, {1, 1, 1}, false, true},
        {"programs the device prepares", kProgramCaps, false, 2, {2, 1, 2}, true, false},
        // The high-detail program, then its multi-pass stand-in, then the
        // decimated program: each refused once, never built again.
        {"programs the device refuses", kProgramCaps, true, 3, {0, 0, 0}, false, false},
        {"material programs without pixel programs", TRN_CAP_MATERIAL_PROGRAMS, false, 1, {1, 2, 1}, false, false},
        {"multi-pass refused too", TRN_CAP_MATERIAL_PROGRAMS, true, 1, {1, 0, 1}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrnDestroy(m_t);
        m_t = TrnCreate({0, 0, 4 * CHUNK_WORLD_SIZE, 4 * CHUNK_WORLD_SIZE}, 0);
        RecDdiSetResult(DDI_CMD_PREPARE_SHADER, c.deviceRefuses ? DDI_RESULT_FAILED : 0);
        TrnTexSetCapsOverride(c.caps);
        ASSERT_EQ(GrMaterialProgramGetCount(), 0u);
        EXPECT_EQ(TextureAndCountPrepares(FirstView), c.prepares);
        uint32_t high = 0, low = 0;
        for (TrnChunk* k : m_t->chunkMgr.grid)
            if (k && (k->handles[CHUNK_MATERIAL_INSTALLED] || k->handles[CHUNK_MATERIAL_PENDING]))
                ++(k->FlagTest(CHUNK_FLAG_HIGH_DETAIL) ? high : low);
        ASSERT_GT(high, 1u) << "several chunks of each kind";
        ASSERT_GT(low, 1u);
        for (uint32_t v = 0; v < TRN_VARIANTS; ++v)
            EXPECT_EQ(m_t->texMgr.variantTest[v], c.words[v]) << "variant " << v;
        EXPECT_EQ(GrMaterialProgramGetCount() != 0, c.programsDrawn);
        EXPECT_EQ(GrMaterialGetDataCount(), c.dataDrawn ? 2u : 0u) << "one blob for each kind of chunk";
        EXPECT_EQ(TextureAndCountPrepares(Retexture), 0u) << "no variant is tried again";
        for (uint32_t v = 0; v < TRN_VARIANTS; ++v)
            EXPECT_EQ(m_t->texMgr.variantTest[v], c.words[v]) << "variant " << v;
        EXPECT_EQ(GrMaterialProgramGetCount() != 0, c.programsDrawn);
    }
    TrnDestroy(m_t);
    m_t = TrnCreate({0, 0, 4 * CHUNK_WORLD_SIZE, 4 * CHUNK_WORLD_SIZE}, 0);
    EXPECT_EQ(GrMaterialProgramGetCount(), 0u) << "a destroyed terrain keeps no program";
}

TEST_F(TrnTexMaterialTest, InsideASubFrameAVariantWaitsToBeTried) {
    TrnTexSetCapsOverride(kProgramCaps);
    GrDevOpenSubFrame(m_device);
    EXPECT_EQ(TextureAndCountPrepares(FirstView), 0u) << "the device cannot answer now";
    for (uint32_t v = 0; v < TRN_VARIANTS; ++v)
        EXPECT_EQ(m_t->texMgr.variantTest[v], 1u) << "variant " << v << " still untried";
    EXPECT_EQ(GrMaterialProgramGetCount(), 0u) << "the chunks drew the layered materials";
    GrDevEndFrame(m_device);
    EXPECT_EQ(TextureAndCountPrepares(Retexture), 2u);
    EXPECT_EQ(m_t->texMgr.variantTest[TRN_VARIANT_HIGH_PROGRAM], 2u);
    EXPECT_EQ(m_t->texMgr.variantTest[TRN_VARIANT_LOW_PROGRAM], 2u);
    EXPECT_NE(GrMaterialProgramGetCount(), 0u);
}

TEST_F(TrnTexMaterialTest, DisplayMode4DrawsTheBuiltInDataOnAnyDevice) {
    TrnTexSetCapsOverride(kProgramCaps);
    TrnTexSetDisplayMode(m_t, TRN_DISPLAY_DATA);
    EXPECT_EQ(TextureAndCountPrepares(FirstView), 0u);
    EXPECT_EQ(GrMaterialGetDataCount(), 2u);
    EXPECT_EQ(GrMaterialProgramGetCount(), 0u);
    TrnTexSetDisplayMode(m_t, TRN_DISPLAY_NORMAL);
    EXPECT_EQ(GrMaterialProgramGetCount(), 2u) << "back to the programs";
    EXPECT_EQ(GrMaterialGetDataCount(), 0u);
}

TEST(TrnTexMaterial, TheBuiltInDataIsMaterialDataTheRendererDraws) {
    for (bool high : {true, false}) {
        const std::vector<uint8_t>& data = TrnTexBuiltinData(high);
        EXPECT_EQ(GrMatBinaryCheck(data.data(), data.size()), nullptr) << high;
        // Its layers as the renderer's passes: every texture drawn, each
        // through its own coordinate set.
        std::vector<int32_t> arrays(high ? 4 : 2, -9);
        bool last = false;
        uint32_t counts[4] = {};  // the passes' stage counts so far, as a back-end asks
        for (uint32_t pass = 0; !last; ++pass) {
            ASSERT_LT(pass, 4u);
            counts[pass] = 8;
            GrStage stages[8];
            ASSERT_TRUE(GrMatBinaryGetStages(data.data(), data.size(), nullptr, 0, pass, counts, stages, &last));
            for (uint32_t i = 0; i < counts[pass]; ++i)
                if (stages[i].texLayer >= 0 && size_t(stages[i].texLayer) < arrays.size())
                    arrays[size_t(stages[i].texLayer)] = stages[i].texArray;
        }
        const std::vector<int32_t> expected = high ? std::vector<int32_t>{0, 1, 2, 3} : std::vector<int32_t>{0, 0};
        EXPECT_EQ(arrays, expected);
    }
}

TEST(TrnTexMaterial, TheProgramsTranslateToValidGlsl) {
    for (const std::vector<uint32_t>* program : {&TrnTexHighBaseProgram(), &TrnTexLowBaseProgram()}) {
        IGles3::GlslSource source;
        source.tokens = program->data();
        source.tokenCount = program->size();
        IGles3::GlslText text;
        ASSERT_TRUE(IGles3::GlslTranslate(source, &text)) << text.error;
        EXPECT_TRUE(text.isPixelShader);
        // Every stage sampled, both colours read.
        const uint32_t stages = program == &TrnTexHighBaseProgram() ? 4 : 2;
        for (uint32_t s = 0; s < stages; ++s)
            EXPECT_NE(text.text.find("texture(s_tex" + std::to_string(s)), std::string::npos) << text.text;
        EXPECT_EQ(text.text.find("texture(s_tex" + std::to_string(stages)), std::string::npos) << text.text;
        EXPECT_NE(text.text.find("mix("), std::string::npos) << text.text;
        std::string log;
        const int valid = IGles3::TestGlslangValidate(text.text, "frag", &log);
        TEST_NEED(valid >= 0, "glslangValidator (package glslang-tools)");
        EXPECT_EQ(valid, 1) << log << text.text;
    }
}

}  // namespace
