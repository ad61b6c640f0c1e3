// Model textures: the mip tint of the mip-level display, refused images,
// blit slots cloned from one source per geometry, the placeholder, and the
// effect tables' checks and the art folder of disk tables.
#include "Engine/Model/MdlTexture.h"

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/LogTestUtil.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/Img/GrImage.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/GrMatBinary.h"
#include "Engine/Model/MdlEffects.h"
#include "Engine/Model/MdlGlow.h"
#include "Engine/Model/MdlMaterialSet.h"
#include "Engine/Model/MdlMtlTestUtil.h"
#include "Tools/Content/ContentEffects.h"
#include "Tools/Content/ContentModel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

// Exercises texture loading, the mip tint, blit slots, effect tables, glow materials and the
// texture preference against a temporary archive and disk folder. The fixture builds the built-ins
// before each test that uses it and shuts them down afterwards, which also frees effect tables and
// unused material sets, so tests do not inherit them. The log queue is created before the
// built-ins and destroyed after them, and tests read refusal messages from it. The ArtRoot
// variable is process-wide, so teardown removes it.
class MdlTextureTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_archive.Made());
        ASSERT_TRUE(m_folder.Made());
        m_log = LogQueueCreate(0);
        ModelTexInitialize();
    }
    void TearDown() override {
        ModelTexShutdown();
        unsetenv("ArtRoot");
        LogQueueDestroy(m_log);
    }
    std::u16string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        // The stream is a temporary, so the file is closed at the end of this statement, before
        // the path is returned.
        std::ofstream(m_folder.Path(name), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                    std::streamsize(bytes.size()));
        return TestWide(m_folder.Path(name));
    }
    TestDefaultArchive m_archive{"hm-mdltex"};
    TestTempFolder m_folder{"hm-mdltex-disk"};
    LogQueue* m_log = nullptr;
};

// The two endpoints of a level's first block.
std::pair<uint16_t, uint16_t> Endpoints(ImgLevelTable bits, uint32_t level, uint32_t at = 0) {
    // The offset is in bytes: 8 reaches the second block of a DXT1 level, or the colour half of
    // the first DXT5 block.
    return {ByteGetLe16(bits[level] + at), ByteGetLe16(bits[level] + at + 2)};
}

TEST_F(MdlTextureTest, MipLevelsAreTintedRedGreenBlueAndTinyLevelsKept) {
    const Coord2u dims{256, 64};
    ImgLevelTable bits = GrImageAlloc(GR_FORMAT_DXT1, dims, 0, nullptr);
    uint32_t w = 256, h = 64;
    // The level table ends with a null entry, the same mark the tint walk stops at.
    for (uint32_t level = 0; bits[level]; ++level, w = std::max(w / 2, 1u), h = std::max(h / 2, 1u)) {
        // A level smaller than 4 x 4 still stores a whole block, hence the minimum of one in each
        // direction.
        const uint32_t blocks = std::max(w / 4, 1u) * std::max(h / 4, 1u);
        for (uint32_t b = 0; b < blocks; ++b) {
            // Even blocks in four-colour mode (first > second), odd ones not.
            BytePutLe16(bits[level] + 8 * b, b % 2 ? 0x1111 : 0x2222);
            BytePutLe16(bits[level] + 8 * b + 2, b % 2 ? 0x2222 : 0x1111);
        }
    }
    uint32_t levels = 0;
    ASSERT_TRUE(ModelTexTintMipLevels(bits, GR_FORMAT_DXT1, dims, &levels));
    // Six halvings plus level 0; a seventh would make the height 0.
    EXPECT_EQ(levels, 7u);  // 256 x 64 down to 4 x 1
    using P = std::pair<uint16_t, uint16_t>;
    EXPECT_EQ(Endpoints(bits, 0), P(0x2222, 0x1111));
    EXPECT_EQ(Endpoints(bits, 1), P(0xf800, 0xf000));
    // Block 1 was filled with 0x1111, 0x2222, smaller first, so the red pair is written smaller
    // first too.
    EXPECT_EQ(Endpoints(bits, 1, 8), P(0xf000, 0xf800));  // three-colour mode kept
    EXPECT_EQ(Endpoints(bits, 2), P(0x07e0, 0x07d0));
    // These are 32 x 8, 16 x 4 and 8 x 2. The last has exactly 16 texels, so it still has one
    // block to tint.
    for (uint32_t level = 3; level <= 5; ++level)
        EXPECT_EQ(Endpoints(bits, level), P(0x001f, 0x001e)) << level;
    EXPECT_EQ(Endpoints(bits, 6), P(0x2222, 0x1111));  // 4 x 1: fewer than 16 texels
    GrImageFree(bits);

    // DXT5 colour blocks always get (larger, smaller); other formats refuse.
    ImgLevelTable dxt5 = GrImageAlloc(GR_FORMAT_DXT5, Coord2u{8, 8}, 0, nullptr);
    // Level 1 is 4 x 4, a single block, with its endpoints set smaller first. For DXT1 that order
    // would be kept; for DXT5 it is ignored.
    BytePutLe16(dxt5[1] + 8, 0x0001);
    BytePutLe16(dxt5[1] + 10, 0x0002);
    ASSERT_TRUE(ModelTexTintMipLevels(dxt5, GR_FORMAT_DXT5, Coord2u{8, 8}, &levels));
    EXPECT_EQ(Endpoints(dxt5, 1, 8), P(0xf800, 0xf000));
    GrImageFree(dxt5);
    // The null table shows that the format is checked before any level is touched.
    EXPECT_FALSE(ModelTexTintMipLevels(nullptr, GR_FORMAT_A8R8G8B8, dims, &levels));
}

// Covers two ways to fail: an image that reads but has a refused size, and a file that cannot be
// read.
TEST_F(MdlTextureTest, UnreadableOrOddSizedTexturesTintAsWhite) {
    // The width of 100 is not a power of two; the height of 64 is, so one bad side is enough.
    const std::u16string odd = Write("odd.tga", ContentModelTestImage(100, 64));
    HGrTexture t = ModelTexLoadMipTinted(nullptr, odd.c_str());
    ASSERT_NE(t, nullptr);
    // The fallback is a clone, so the test compares the data behind the handles with the
    // built-in's, not the handles themselves.
    EXPECT_EQ(GrTextureLookupData(t), GrTextureLookupData(ModelTexGetBuiltin(MODEL_TEX_WHITE)));
    GrTextureClose(t);
    HGrTexture missing = ModelTexLoadMipTinted(nullptr, u"/nowhere/skin.dds");
    EXPECT_EQ(GrTextureLookupData(missing), GrTextureLookupData(ModelTexGetBuiltin(MODEL_TEX_WHITE)));
    GrTextureClose(missing);
    // One take collects the messages of both loads, so the searches below share it.
    const auto lines = TestLogTake(m_log);
    const std::string oddLine = "MdlTex: Invalid texture dimensions for '" + m_folder.Path("odd.tga") + "'";
    EXPECT_NE(std::find(lines.begin(), lines.end(), oddLine), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "MdlTex: can't load texture '/nowhere/skin.dds'"), lines.end());
}

TEST_F(MdlTextureTest, TexturePathsResolveAgainstTheModelsFolder) {
    // Only the file name loses its capitals; the folder keeps Art and Chars.
    EXPECT_EQ(ModelTexResolvePath(u"/Art/Chars/hero.mdl", u"Skin.DDS"), u"/Art/Chars/skin.dds");
    // An absolute name stays as given, capitals included.
    EXPECT_EQ(ModelTexResolvePath(u"/Art/Chars/hero.mdl", u"/Other/Skin.dds"), u"/Other/Skin.dds");
    // A file-id model names file ids only.
    EXPECT_EQ(ModelTexResolvePath(u"\x0100\x0101", u"Skin.dds"), u"");
    EXPECT_EQ(ModelTexResolvePath(u"\x0100\x0101", u"/Other/Skin.dds"), u"");
    // A file-id name is returned unchanged, not joined to anything.
    EXPECT_EQ(ModelTexResolvePath(u"\x0100\x0101", u"\x0100\x0102"), u"\x0100\x0102");
}

TEST_F(MdlTextureTest, InstancesWithoutABlitTextureGetTheirOwnClones) {
    ModelGeometry g;
    g.m_name = u"/models/hero.mdl";
    g.m_baseTexNames = {u"skin.dds", u"cape.dds"};
    MdlTestAddLayered(&g, 0, 0, 0, {MdlTestShader(0, 0, 0), MdlTestShader(13, 0, 1, 2)});
    HGrTexture a[MODEL_NUM_TEX_BLITIDS] = {}, b[MODEL_NUM_TEX_BLITIDS] = {};
    ModelLoadMtlTextures(&g, false, a, 0);
    // The geometry already holds its source from the first call, so this one only makes another
    // clone.
    ModelLoadMtlTextures(&g, false, b, 0);
    const ModelGeometryMtls* mt = ModelGeometryGetMtls(&g);
    ASSERT_NE(mt->blitTexs[2], nullptr);
    // Name 1 is used through blit slot 2, so it must not also be loaded as a base texture.
    EXPECT_EQ(mt->baseTexs[1], nullptr);  // a blit slot's texture is its source, not a base texture
    ASSERT_NE(a[2], nullptr);
    ASSERT_NE(b[2], nullptr);
    // Each instance needs its own handle, or changing one instance's blit texture would show on
    // the other.
    EXPECT_NE(a[2], b[2]);
    uint32_t levels, flags;
    Coord2u dims;
    GrTextureGetInfo(mt->blitTexs[2], &dims, &levels, &flags);
    EXPECT_NE(flags & GR_TEXTURE_ENABLE_MODIFICATION, 0u);
    // The clones belong to the caller; the source stays with the geometry.
    GrTextureClose(a[2]);
    GrTextureClose(b[2]);
    // An instance that supplies its slots loads no source.
    ModelGeometry h = ModelGeometry();
    // The lists are copied into a separate geometry because g already holds a source, and a source
    // that exists is cloned even with flag 0x1.
    h.m_baseTexNames = g.m_baseTexNames;
    h.m_layeredMtls = g.m_layeredMtls;
    h.m_shaders = g.m_shaders;
    HGrTexture c[MODEL_NUM_TEX_BLITIDS] = {};
    ModelLoadMtlTextures(&h, false, c, 0x1);
    EXPECT_EQ(ModelGeometryGetMtls(&h)->blitTexs[2], nullptr);
    EXPECT_EQ(c[2], nullptr);
}

TEST_F(MdlTextureTest, PlaceholderIsAWhiteDxt1OfThreeLevels) {
    HGrTexture t = ModelTexCreatePlaceholder(0);
    ASSERT_NE(t, nullptr);
    Coord2u dims;
    uint32_t levels, flags;
    GrTextureGetInfo(t, &dims, &levels, &flags);
    EXPECT_EQ(dims.x, 4u);
    EXPECT_EQ(levels, 3u);
    EXPECT_EQ(GrTextureGetFormat(t), uint32_t(GR_FORMAT_DXT1));
    GrTextureClose(t);
}

ContentEffectsTable PathTable() {
    ContentEffectsTable t;
    t.fileIds = false;
    ContentEffect e;
    e.key = 7;
    ContentEffectBinary entry;
    // Both the material path and its replacement are relative to the art folder. The material at
    // index 0, chars/shiny.omat, is to be replaced by chars/shiny_fx.omat under key 7.
    entry.replacementPath = u"chars/shiny_fx.omat";
    e.binary = {entry};
    t.effects = {e};
    t.materialPaths = {u"chars/shiny.omat"};
    t.texturePaths = {u"fx/glow.dds"};
    return t;
}

TEST_F(MdlTextureTest, DiskTablesNeedTheArtFolder) {
    const std::u16string file = Write("effects.omet", ContentEffectsWriteTable(PathTable()));
    // Cleared first, so a value in the environment running the tests cannot decide the result.
    unsetenv("ArtRoot");
    ModelEffectsLoad(0, file.c_str());
    // Without the folder the table is not installed at all, and exactly one message says why.
    EXPECT_EQ(ModelEffectsGetTable(MODEL_EFFECTS_TABLE_PATH)->data, nullptr);
    const auto lines = TestLogTake(m_log);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("ArtRoot is not set"), std::string::npos) << lines[0];

    // With the folder set, a disk model's binary material is found by its
    // path below the folder and replaced by the entry's file there.
    setenv("ArtRoot", m_folder.Path().c_str(), 1);
    // The same file loads now, so the folder setting is the only difference between the two
    // outcomes.
    ModelEffectsLoad(0, file.c_str());
    ASSERT_NE(ModelEffectsGetTable(MODEL_EFFECTS_TABLE_PATH)->data, nullptr);
    MdlMtlRecorder recorder;
    ModelGeometry g;
    // The geometry spells Chars and Shiny.omat with capitals while the table is in lower case, so
    // the match must not depend on case.
    g.m_name = TestWide(m_folder.Path("Chars/hero.mdl"));
    g.m_geometryFlags = MODEL_GEOMETRY_FLAG_DISK;
    g.m_materialFiles = {u"Shiny.omat"};
    MdlTestAddBinary(&g, 0, 0, {}, 0, {});
    HGrTexture blit[MODEL_NUM_TEX_BLITIDS] = {};
    ModelMtls* set = nullptr;
    uint32_t flags = 0;
    // Key 7 is the one PathTable defines; the replacement is reached through it.
    ModelMtlsAcquire(&g, 7, blit, 0, &set, &flags);
    const auto calls = recorder.Take();
    ASSERT_EQ(calls.size(), 1u);
    // The recorder sees a single creation, and its path is the replacement under the art folder in
    // the table's own spelling.
    EXPECT_EQ(calls[0].path, TestWide(m_folder.Path("chars/shiny_fx.omat")));
    EXPECT_NE(set->effects[0], nullptr);
    ModelMtlsRelease(&g, set);
}

TEST_F(MdlTextureTest, DamagedEffectTablesAreRefusedWhole) {
    ContentEffectsTable t;
    ContentEffect e;
    e.key = 7;
    e.layers.push_back({0, 0, 0, 0, 1});
    ContentEffectBinary entry;
    entry.replacementFileId = 5;
    entry.textures = {{1, 0}};
    entry.params = {{0, 3, 0}};
    e.binary = {entry};
    t.effects = {e};
    t.materialFileIds = {9};
    t.textureFileIds = {0x100100};
    t.constantNames = {"c"};
    t.vectors = {{1, 2, 3, 4}};
    const std::vector<uint8_t> good = ContentEffectsWriteTable(t);
    // The undamaged table has to pass first, or the refusals below would prove nothing.
    ASSERT_TRUE(ModelEffectsValidate(good.data(), uint32_t(good.size())));
    // No textures: the layer's and the entry's table textures dangle; a
    // material key count past the file; a header cut short.
    std::vector<uint8_t> bad = good;
    BytePutLe32(&bad[52], 0);  // no textures: the layer's and entry's table textures dangle
    EXPECT_FALSE(ModelEffectsValidate(bad.data(), uint32_t(bad.size())));
    // Each damage starts from a fresh copy, so a refusal has one cause.
    bad = good;
    BytePutLe32(&bad[32], 100000);
    EXPECT_FALSE(ModelEffectsValidate(bad.data(), uint32_t(bad.size())));
    // The bytes are intact and only the stated length is short, so the check must go by the length
    // it is given.
    EXPECT_FALSE(ModelEffectsValidate(good.data(), 70));
    // Every damaged byte either is refused or gives lookups that stay inside.
    ModelEffectTable table;
    for (size_t at = 0; at < good.size(); ++at) {
        // One flip changes a byte's highest bit and the other its lowest, giving a large and a
        // small error at every position.
        for (const uint8_t flip : {uint8_t(0x80), uint8_t(0x01)}) {
            std::vector<uint8_t> b = good;
            b[at] ^= flip;
            // Refusal is an accepted outcome; only tables that still pass go on to the lookups.
            if (!ModelEffectsValidate(b.data(), uint32_t(b.size())))
                continue;
            table.bytes.Clear();
            table.bytes.Add(b.data(), uint32_t(b.size()));
            // The pointer is taken again after each refill, since the buffer may have moved.
            table.data = table.bytes.Ptr();
            const int32_t key = ModelEffectsFindKey(&table, 7);
            // The flipped byte may be part of a key, in which case the lookup finds nothing and
            // there is no entry to follow.
            if (key >= 0 && ModelEffectsFindMaterialFileId(&table, 9) >= 0) {
                const ModelBinaryEffect be = ModelEffectsGetBinary(&table, uint32_t(key), 0);
                const ModelEffectParams p = ModelEffectsGetParams(be.record);
                float v[4];
                // The values read are not compared, because damage may change them. What matters
                // is that each name and vector index of an accepted table can be followed without
                // leaving its bytes.
                for (uint32_t i = 0; i < p.count; ++i) {
                    ModelEffectsConstantName(&table, ModelEffectsU32(p.names, i));
                    ModelEffectsVector(&table, ModelEffectsU32(p.values, i), v);
                }
            }
        }
    }
    table.data = nullptr;
}

}  // namespace

namespace {

TEST(MdlGlowTest, BuiltInGlowMaterialsAreDataTheRendererAccepts) {
    for (uint32_t kind : {MODEL_GLOW_OPAQUE, MODEL_GLOW_BLENDED, MODEL_GLOW_THREE})
        for (bool modulate2x : {false, true}) {
            const std::vector<uint8_t>& data = ModelGlowMaterialData(kind, modulate2x);
            // The check returns null for accepted data. Three kinds with modulation off and on
            // make six materials.
            EXPECT_EQ(GrMatBinaryCheck(data.data(), data.size()), nullptr) << kind << modulate2x;
        }
    // Distinct data shows that neither the kind nor the modulation switch is ignored.
    EXPECT_NE(ModelGlowMaterialData(MODEL_GLOW_OPAQUE, false), ModelGlowMaterialData(MODEL_GLOW_BLENDED, false));
    EXPECT_NE(ModelGlowMaterialData(MODEL_GLOW_OPAQUE, false), ModelGlowMaterialData(MODEL_GLOW_OPAQUE, true));
}

}  // namespace

namespace {

TEST_F(MdlTextureTest, ChangingTheTexturePreferenceFreesUnusedSets) {
    ModelGeometry g;
    g.m_name = u"/models/hero.mdl";
    g.m_baseTexNames = {u"skin.dds"};
    MdlTestAddLayered(&g, 0, 0, 0, {MdlTestShader(0, 0, 0)});
    HGrTexture blit[MODEL_NUM_TEX_BLITIDS] = {};
    ModelMtls* set = nullptr;
    uint32_t flags = 0;
    ModelMtlsAcquire(&g, 0, blit, 0, &set, &flags);
    // Releasing the only user leaves the set cached but unreferenced, which is the state the
    // preference change acts on. The count of 1 relies on earlier tests having freed theirs at
    // teardown.
    ModelMtlsRelease(&g, set);
    ASSERT_EQ(ModelMtlsUnreferencedCount(), 1u);
    ModelSetTexturePref(0);  // the value it has: nothing is freed
    EXPECT_EQ(ModelMtlsUnreferencedCount(), 1u);
    ModelSetTexturePref(1);
    EXPECT_EQ(ModelMtlsUnreferencedCount(), 0u);
    EXPECT_EQ(ModelGetTexturePref(), 1);
    // The preference outlives the fixture's shutdown, so the test puts back the value that other
    // tests start from.
    ModelSetTexturePref(0);
}

}  // namespace
