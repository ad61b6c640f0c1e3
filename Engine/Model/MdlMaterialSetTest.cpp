// Model material sets and their construction, on geometry records built by
// hand and a recording stand-in for the renderer's material creation: the
// layers, flags and material files each key asks for, effects from an
// effects file, sharing and the 10 s release, variant ids, display colours.
#include "Engine/Model/MdlMaterialSet.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/LogTestUtil.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Model/MdlEffects.h"
#include "Engine/Model/MdlFormat.h"
#include "Engine/Model/MdlMaterial.h"
#include "Engine/Model/MdlMtlTestUtil.h"
#include "Engine/Model/MdlTestUtil.h"
#include "Engine/Model/MdlTexture.h"
#include "Tools/Content/ContentEffects.h"
#include "Tools/Content/ContentModel.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

constexpr uint32_t kEffectsFileId = 0x200400;
constexpr uint32_t kMaterialFileId = 0x200300;
constexpr uint32_t kReplacementFileId = 0x200301;
constexpr uint32_t kTexAnims = 3;

std::u16string IdPath(uint32_t id) {
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(id, path);
    return path;
}

class MdlMaterialSetTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_archive.Made());
        m_log = LogQueueCreate(0);
        ModelTexInitialize();
        m_recorder.Take();
    }
    void TearDown() override {
        for (auto& g : m_geometries)
            for (ModelMtls* set : m_held[g.get()])
                ModelMtlsRelease(g.get(), set);
        ModelTexShutdown();
        ModelSetTexturePref(0);
        m_geometries.clear();
        ModelDataShutdown();
        EXPECT_EQ(ModelMtlsLiveCount(), 0u);
        LogQueueDestroy(m_log);
    }

    // Three layered materials (one layer; two layers; a translucent kind
    // of one layer) and one binary material with two texture slots, two
    // constants and a transform slot.
    ModelGeometry* Hero(std::u16string name = u"/models/Hero.mdl") {
        auto g = std::make_unique<ModelGeometry>();
        g->m_name = name;
        g->m_baseTexNames = {u"Skin.dds", u"glow.dds", u"cape.dds"};
        g->m_materialFiles = {u"Shiny.omat"};
        MdlTestAddLayered(g.get(), 0x80, 5, 0, {MdlTestShader(0, 0x22, 0)});
        MdlTestAddLayered(g.get(), 0, 4, 0, {MdlTestShader(0, 0, 0), MdlTestShader(13, 0, 1)});
        MdlTestAddLayered(g.get(), 0, 11, 0, {MdlTestShader(7, 0, 2)});
        MdlTestAddBinary(g.get(), 0x40, 0, {{0, 6}, {1, 6}}, 2, {5});
        m_geometries.push_back(std::move(g));
        return m_geometries.back().get();
    }
    ModelMtls* Acquire(ModelGeometry* g, uint32_t key, uint32_t* flags = nullptr) {
        ModelLoadMtlTextures(g, false, m_blit, 0);
        ModelMtls* set = nullptr;
        uint32_t scratch = 0;
        ModelMtlsAcquire(g, key, m_blit, kTexAnims, &set, flags ? flags : &scratch);
        m_held[g].push_back(set);
        return set;
    }
    HGrTexture Base(ModelGeometry* g, uint32_t i) { return ModelGeometryGetMtls(g)->baseTexs[i]; }
    // Releases every set this test holds of a cached geometry (which the
    // cache, not the test, owns) and frees them.
    void ModelMtlsFreeUnusedAfterRelease(ModelGeometry* g) {
        for (ModelMtls* set : std::vector<ModelMtls*>(g->m_mtls->sets.begin(), g->m_mtls->sets.end()))
            while (set->refCount)
                ModelMtlsRelease(g, set);
        ModelMtlsFreeUnused();
        for (HGrTexture& t : m_blit)
            if (t) {
                GrTextureClose(t);
                t = nullptr;
            }
    }
    void LoadEffects(const ContentEffectsTable& table) {
        TestModelWriteStream(kEffectsFileId, 0, ContentEffectsWriteTable(table));
        ModelEffectsLoad(kEffectsFileId, nullptr);
        ASSERT_NE(ModelEffectsGetTable(MODEL_EFFECTS_TABLE_FILE)->data, nullptr);
    }
    // Key 7: a tint and projection effect of two layers (a table texture
    // and a colour), and a binary entry for the material file.
    ContentEffectsTable Effects() {
        ContentEffectsTable t;
        ContentEffect e;
        e.key = 7;
        e.type = 0x3;
        e.layers.push_back({8, 0x1, 0, 0, 1});
        e.layers.push_back({3, 0x0, -1, 1, 0});
        ContentEffectBinary entry;
        entry.replacementFileId = kReplacementFileId;
        entry.textures = {{1, 0}, {2, 1}};
        entry.params = {{0, 3, 0}, {0, 4, 1}, {0, 4, 9}};
        e.binary.push_back(entry);
        ContentEffect other;
        other.key = 9;
        other.binary.push_back({});
        t.effects = {other, e};
        t.materialFileIds = {kMaterialFileId};
        t.textureFileIds = {0x100100};
        t.colours = {0xff102030, 0xff405060};
        t.constantNames = {"mdlGlowColor"};
        t.vectors = {{1, 2, 3, 4}};
        return t;
    }

    TestDefaultArchive m_archive{"hm-mdlmtl"};
    LogQueue* m_log = nullptr;
    MdlMtlRecorder m_recorder;
    HGrTexture m_blit[MODEL_NUM_TEX_BLITIDS] = {};
    std::vector<std::unique_ptr<ModelGeometry>> m_geometries;
    std::map<ModelGeometry*, std::vector<ModelMtls*>> m_held;
};

TEST_F(MdlMaterialSetTest, KeyZeroBuildsEveryMaterialFromItsOwnLayersAndFile) {
    ModelGeometry* g = Hero();
    ModelMtls* set = Acquire(g, 0);
    ASSERT_EQ(set->mtlCount, 4u);
    const auto calls = m_recorder.Take();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].kind, "layers");
    EXPECT_EQ(calls[0].textures, std::vector<HGrTexture>{Base(g, 0)});
    EXPECT_EQ(calls[0].texFlags, std::vector<uint32_t>{0x22});
    EXPECT_EQ(calls[0].flags, 0x82u);  // creation flag 2 and the render flags
    EXPECT_EQ(calls[0].sort, 5u);
    EXPECT_EQ(calls[1].ops, (std::vector<uint32_t>{0, 13}));
    EXPECT_EQ(calls[1].textures, (std::vector<HGrTexture>{Base(g, 0), Base(g, 1)}));
    EXPECT_EQ(calls[2].sort, 11u);
    EXPECT_EQ(calls[3].kind, "file");
    EXPECT_EQ(calls[3].path, u"/models/shiny.omat");
    EXPECT_EQ(calls[3].textures, (std::vector<HGrTexture>{Base(g, 0), Base(g, 1)}));
    EXPECT_EQ(calls[3].transforms, std::vector<int32_t>{5});
    EXPECT_EQ(calls[3].flags, 0x4042u);  // 0x4000 while the texture preference is 0
    // Without an effect entry a binary material animates all its constants.
    EXPECT_EQ(set->animIndices, (std::vector<uint32_t>{0, 1}));
    EXPECT_EQ(set->animFirst[3], 0u);
    EXPECT_EQ(set->animEnd[3], 2u);
}

TEST_F(MdlMaterialSetTest, AnEffectKeyAppendsLayersAndReplacesBinaryMaterials) {
    LoadEffects(Effects());
    ModelGeometry* g = Hero(IdPath(0x200500));
    g->m_baseTexNames = {IdPath(0x200501), IdPath(0x200502), IdPath(0x200503)};  // a stored model names file ids
    g->m_materialFiles = {IdPath(kMaterialFileId)};
    ModelEffectTable* table = ModelEffectsGetTable(MODEL_EFFECTS_TABLE_FILE);
    uint32_t flags = 0;
    ModelMtls* set = Acquire(g, 7, &flags);
    EXPECT_EQ(flags & 0x1800u, 0x1800u);
    const auto calls = m_recorder.Take();
    ASSERT_EQ(calls.size(), 4u);
    ASSERT_EQ(calls[0].ops.size(), 3u);
    EXPECT_EQ(calls[0].ops[1], MdlConvertTexOp(8));
    EXPECT_EQ(calls[0].ops[2], MdlConvertTexOp(3));
    EXPECT_EQ(calls[0].textures[1], table->textures[0]);
    EXPECT_EQ(calls[0].textures[2], table->colorTextures[1]);
    EXPECT_EQ(calls[0].texFlags[1], MdlConvertTexFlags(0x1));
    EXPECT_EQ(calls[0].texArrays[2], -1);
    // The projection effect's layers use the transform after the animations.
    EXPECT_EQ(calls[0].transforms[1], int32_t(kTexAnims));
    // A translucent shading kind takes no effect layers.
    EXPECT_EQ(calls[2].ops.size(), 1u);
    EXPECT_EQ(calls[3].path, IdPath(kReplacementFileId));
    EXPECT_EQ(calls[3].textures, (std::vector<HGrTexture>{table->textures[0], Base(g, 1)}));
    ASSERT_NE(set->effects[3], nullptr);
    // Animated constants: value 1 + first constant 0; value 9 is past the
    // material's constants and reads 0.
    EXPECT_EQ(set->animIndices, (std::vector<uint32_t>{1, 0}));
    const uint32_t binarySubmodel = 3;
    const auto constants = ModelMtlsGetConstants(set, 1, &binarySubmodel);
    ASSERT_EQ(constants.size(), 1u);
    EXPECT_EQ(constants[0].value[3], 4.0f);
}

TEST_F(MdlMaterialSetTest, FailedEffectLookupsFallBackWithALogLine) {
    LoadEffects(Effects());
    ModelGeometry* g = Hero(IdPath(0x200500));  // its material file is not a file id
    ModelMtls* set = Acquire(g, 5);
    CGrMaterial* fallback = GrMaterialLookup(ModelMtlGetBuiltin(MODEL_MTL_FALLBACK));
    for (uint32_t i = 0; i < 2; ++i)
        EXPECT_EQ(GrMaterialLookup(set->mtls[i]), fallback) << i;
    EXPECT_NE(GrMaterialLookup(set->mtls[2]), fallback);  // translucent kind: no lookup
    EXPECT_EQ(GrMaterialLookup(set->mtls[3]), fallback);
    const auto lines = TestLogTake(m_log);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "no effect found for 0x5"), lines.end());
    ModelMtls* seven = Acquire(g, 7);
    EXPECT_EQ(GrMaterialLookup(seven->mtls[3]), fallback);
    EXPECT_EQ(seven->effects[3], nullptr);
    const auto more = TestLogTake(m_log);
    EXPECT_NE(std::find(more.begin(), more.end(), "binary material 0x0 lacks effect entry for for 0x7"), more.end());
}

TEST_F(MdlMaterialSetTest, EffectLayersStopAtSixteen) {
    ContentEffectsTable t = Effects();
    t.effects[1].layers.push_back({0, 0, 0, 0, 2});
    LoadEffects(t);
    auto g = Hero(IdPath(0x200500));
    g->m_layeredMtls.clear();
    g->m_shaders.clear();
    MdlTestAddLayered(g, 0, 5, 0, std::vector<ModelShader>(15, MdlTestShader(0, 0, 0)));
    Acquire(g, 7);
    const auto calls = m_recorder.Take();
    EXPECT_EQ(calls[0].ops.size(), 16u);
}

TEST_F(MdlMaterialSetTest, TexturePreferenceDoublesModulation) {
    ModelSetTexturePref(1);
    ModelGeometry* g = Hero();
    Acquire(g, 0);
    const auto calls = m_recorder.Take();
    EXPECT_EQ(calls[0].texFlags, std::vector<uint32_t>{0x24});
    EXPECT_EQ(calls[0].flags, 0x2082u);
    EXPECT_EQ(calls[3].flags & 0x4000u, 0u);
}

TEST_F(MdlMaterialSetTest, TranslucentAndOverlaySetsUseTheirConstructions) {
    ModelGeometry* g = Hero();
    uint32_t flags = 0;
    Acquire(g, MODEL_KEY_TRANSLUCENT, &flags);
    EXPECT_EQ(flags & MODEL_MTLS_FLAG_TRANSLUCENT, MODEL_MTLS_FLAG_TRANSLUCENT);
    auto calls = m_recorder.Take();
    ASSERT_EQ(calls.size(), 4u);
    // Load under modulate: one pass of two stages.
    EXPECT_EQ(calls[1].kind, "passes");
    EXPECT_EQ(calls[1].bufferOps, std::vector<uint32_t>{7});
    EXPECT_EQ(calls[1].ops, (std::vector<uint32_t>{0, 13}));
    EXPECT_EQ(calls[1].alphaOps, (std::vector<uint32_t>{13, 16}));
    EXPECT_EQ(calls[1].stageArgs, (std::vector<uint32_t>{513 | 0x20, 1}));
    EXPECT_EQ(calls[1].sort, 11u);

    // A device that cannot prepare passes gets the plain layers.
    MdlMtlRecorder::s_prepare = false;
    Acquire(g, MODEL_KEY_TRANSLUCENT, &flags);  // found again: nothing built
    EXPECT_TRUE(m_recorder.Take().empty());
    flags = 0x40;  // another creation flag: another set
    Acquire(g, MODEL_KEY_TRANSLUCENT, &flags);
    calls = m_recorder.Take();
    ASSERT_EQ(calls.size(), 7u);  // each layered material: passes refused, then layers
    EXPECT_EQ(calls[2].kind, "passes");
    EXPECT_EQ(calls[3].kind, "layers");

    Acquire(g, MODEL_KEY_OVERLAY);
    calls = m_recorder.Take();
    ASSERT_EQ(calls.size(), 4u);
    // A first load gives one white layer, without render flags.
    EXPECT_EQ(calls[0].textures, std::vector<HGrTexture>{ModelTexGetBuiltin(MODEL_TEX_WHITE)});
    EXPECT_EQ(calls[0].flags, 0x12u);
    EXPECT_EQ(calls[0].sort, 0u);
    // Otherwise the transparent layer goes on top.
    ASSERT_EQ(calls[2].ops.size(), 2u);
    EXPECT_EQ(calls[2].ops[1], 1u);
    EXPECT_EQ(calls[2].textures[1], ModelTexGetBuiltin(MODEL_TEX_TRANSPARENT));
    EXPECT_EQ(calls[2].texArrays[1], -1);
}

TEST_F(MdlMaterialSetTest, DisplayModeKeysUseTintedTexturesAndTheFlatMaterial) {
    ModelGeometry* g = Hero();
    Acquire(g, MODEL_KEY_MIP);
    const auto calls = m_recorder.Take();
    const ModelGeometryMtls* mt = ModelGeometryGetMtls(g);
    ASSERT_EQ(mt->mipTexs.size(), 3u);
    EXPECT_EQ(calls[0].textures, std::vector<HGrTexture>{mt->mipTexs[0]});
    EXPECT_EQ(calls[0].texFlags, std::vector<uint32_t>{0x10022});
    EXPECT_EQ(calls[0].flags, 0x80u);  // render flags only
    EXPECT_EQ(calls[3].textures, (std::vector<HGrTexture>{mt->mipTexs[0], mt->mipTexs[1]}));
    ModelMtls* flat = Acquire(g, MODEL_KEY_COMPLEXITY);
    for (HGrMaterial m : flat->mtls)
        EXPECT_EQ(GrMaterialLookup(m), GrMaterialLookup(ModelMtlGetBuiltin(MODEL_MTL_FLAT)));
}

TEST_F(MdlMaterialSetTest, GlowMaterialsFollowTheDeviceCaps) {
    ModelGeometry* g = Hero();
    g->m_layeredMtls[1].pixelShaderId = 1;
    g->m_layeredMtls[1].shadingKind = 2;
    struct Case {
        uint32_t caps;
        bool prepare;
        const char* kind;
        uint32_t createFlags;
    };
    const Case cases[] = {
        {0x8200, true, "program", 0},
        {0x8000, true, "data", 0x40},
        {0, true, "passes", 0x80},
        {0, false, "layers", 0x100},
    };
    for (const Case& c : cases) {
        MdlMtlRecorder::s_caps = c.caps;
        MdlMtlRecorder::s_prepare = c.prepare;
        uint32_t flags = c.createFlags;
        Acquire(g, 0, &flags);
        auto calls = m_recorder.Take();
        // passes that fail to prepare are followed by the plain layers
        const MdlMtlCall& call = calls[c.prepare ? 1 : 2];
        EXPECT_EQ(call.kind, c.kind) << c.kind;
        if (call.kind == "program") {
            EXPECT_EQ(call.bufferOps, std::vector<uint32_t>{0});  // sort 2 without fading: no frame blend
            EXPECT_EQ(call.flags & 0x1800000u, 0x1800000u);
        } else if (call.kind == "passes") {
            EXPECT_EQ(call.ops, std::vector<uint32_t>{14});
            EXPECT_EQ(call.stageArgs, std::vector<uint32_t>{1539});
            EXPECT_EQ(call.bufferOps, std::vector<uint32_t>{0});
        } else if (call.kind == "data") {
            EXPECT_EQ(call.textures.size(), 2u);
        }
    }
}

TEST_F(MdlMaterialSetTest, SetsAreSharedAndFreedTenSecondsAfterRelease) {
    ModelGeometry* g = Hero();
    ModelMtls* a = Acquire(g, 0);
    ModelMtls* b = Acquire(g, 0);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->refCount, 2u);
    m_held[g].clear();
    ModelMtlsRelease(g, a);
    ModelMtlsRelease(g, a);
    EXPECT_EQ(ModelMtlsUnreferencedCount(), 1u);
    ModelMtlsSweep(MODEL_MTLS_KEEP_UNITS - 1);
    EXPECT_EQ(ModelMtlsLiveCount(), 1u);
    EXPECT_EQ(Acquire(g, 0), a);  // reused within the 10 s
    m_recorder.Take();
    m_held[g].clear();
    ModelMtlsRelease(g, a);
    ModelMtlsSweep(MODEL_MTLS_KEEP_UNITS - 1);
    EXPECT_EQ(ModelMtlsLiveCount(), 1u);
    ModelMtlsSweep(1);
    EXPECT_EQ(ModelMtlsLiveCount(), 0u);
    // A clock that would go negative frees every unused set at once.
    Acquire(g, 0);
    m_held[g].clear();
    ModelMtlsRelease(g, g->m_mtls->sets.front());
    ModelMtlsSweep(INT32_MAX);
    EXPECT_EQ(ModelMtlsLiveCount(), 0u);
    ModelMtlsSweep(5);
    // Acquiring another key releases the set held before.
    ModelMtls* held = nullptr;
    uint32_t flags = 0;
    ModelMtlsAcquire(g, 0, m_blit, 0, &held, &flags);
    ModelMtls* first = held;
    ModelMtlsAcquire(g, MODEL_KEY_TRANSLUCENT, m_blit, 0, &held, &flags);
    EXPECT_EQ(first->refCount, 0u);
    EXPECT_EQ(flags, MODEL_MTLS_FLAG_TRANSLUCENT);
    m_held[g] = {held};
}

TEST_F(MdlMaterialSetTest, VariantIdsStayDescendingInFourBytes) {
    uint8_t ids[4] = {7, 3, 0, 0};
    EXPECT_EQ(ModelVariantKey(ids), 0x0307u);
    EXPECT_TRUE(ModelVariantInsert(ids, 5));
    EXPECT_EQ(ModelVariantKey(ids), 0x030507u);
    EXPECT_FALSE(ModelVariantInsert(ids, 7));
    EXPECT_FALSE(ModelVariantInsert(ids, 0));
    EXPECT_TRUE(ModelVariantRemove(ids, 3));
    EXPECT_EQ(ModelVariantKey(ids), 0x0507u);
    EXPECT_FALSE(ModelVariantRemove(ids, 4));
    uint8_t full[4] = {9, 8, 7, 6};
    EXPECT_TRUE(ModelVariantInsert(full, 10));  // the smallest falls out
    EXPECT_EQ(ModelVariantKey(full), 0x0708090Au);
    EXPECT_FALSE(ModelVariantInsert(full, 1));
}

TEST_F(MdlMaterialSetTest, ComplexityColourRampsFromWhiteToRed) {
    struct Case {
        uint32_t parts;
        uint32_t argb;
    };
    const Case cases[] = {{0, 0xffffffff}, {3, 0xff66ff66}, {5, 0xff00ff00}, {8, 0xff99ff00},
                          {10, 0xffffff00}, {12, 0xffff9900}, {20, 0xffff0000}};
    for (const Case& c : cases) {
        ModelGeometry g;
        g.m_geoCount = c.parts;
        EXPECT_EQ(ModelComplexityColor(&g), c.argb) << c.parts;
    }
}

TEST_F(MdlMaterialSetTest, CreationFlagsFollowInstanceFlagsAndReadyReferences) {
    EXPECT_EQ(ModelMtlsCreateFlags(0), 2u);
    EXPECT_EQ(ModelMtlsCreateFlags(0x20), 0u);
    EXPECT_EQ(ModelMtlsCreateFlags(0x1c0), 0x1902u);
    ModelAddMtlReadyRef(true);
    EXPECT_EQ(ModelMtlsCreateFlags(0), 0u);
    ModelAddMtlReadyRef(false);
}

}  // namespace

namespace {

// Every model fixture of the content kit, for every key of a set: one
// material per geometry material, each made the way its key asks.
TEST_F(MdlMaterialSetTest, EveryFixtureBuildsEveryKey) {
    std::vector<ContentModel> models;
    std::string error;
    const char* data = getenv("HM_TEST_DATA");
    ASSERT_TRUE(ContentModelCollect(std::string(data ? data : ".") + "/Content/Models", &models, &error)) << error;
    TestModelWriteStream(MODEL_EFFECTS_FILE_ID, 0, ContentEffectsDefault());
    ModelEffectsLoad(MODEL_EFFECTS_FILE_ID, nullptr);
    uint32_t withMaterials = 0;
    for (const ContentModel& model : models) {
        if (model.type != 2 || !model.geometry.present || model.skeleton.sequences.size() > 1)
            continue;
        TestModelStore(model);
        ModelGeometry* g = nullptr;
        ModelDataLoad(IdPath(model.fileId).c_str(), &g, nullptr, nullptr);
        if (!g || (g->m_layeredMtls.empty() && g->m_binaryMtls.empty()))
            continue;
        ++withMaterials;
        const uint32_t count = uint32_t(g->m_layeredMtls.size() + g->m_binaryMtls.size());
        for (const uint32_t key : {0u, 1u, 2u, uint32_t(MODEL_KEY_MIP), uint32_t(MODEL_KEY_COMPLEXITY)}) {
            uint32_t flags = 0;
            ModelMtls* set = Acquire(g, key, &flags);
            const auto calls = m_recorder.Take();
            ASSERT_EQ(set->mtlCount, count) << model.name;
            for (HGrMaterial m : set->mtls)
                EXPECT_NE(m, nullptr) << model.name << " key " << key;
            if (key == MODEL_KEY_COMPLEXITY) {
                EXPECT_TRUE(calls.empty()) << model.name;
                continue;
            }
            std::vector<const MdlMtlCall*> files;
            for (const MdlMtlCall& c : calls)
                if (c.kind == "file")
                    files.push_back(&c);
            ASSERT_EQ(files.size(), g->m_binaryMtls.size()) << model.name << " key " << key;
            // Its own material file, or the fading form the effects file
            // names for the translucent and overlay sets.
            for (size_t j = 0; j < files.size(); ++j)
                EXPECT_EQ(files[j]->path, key == 1 || key == 2 ? IdPath(0x100205)
                                                               : g->m_materialFiles[g->m_binaryMtls[j].materialFile])
                    << model.name;
            for (const MdlMtlCall& c : calls) {
                if (c.kind != "layers")
                    continue;
                if (key == MODEL_KEY_MIP) {
                    for (uint32_t f : c.texFlags)
                        EXPECT_NE(f & 0x10000u, 0u) << model.name;
                }
                if (key == MODEL_KEY_OVERLAY) {
                    EXPECT_NE(c.flags & 0x10u, 0u) << model.name;
                }
            }
            if (key == 0) {
                // The plain layers are the material's own shaders; a material
                // the renderer would refuse (no shaders) is the fallback.
                size_t next = 0;
                for (uint32_t m = 0; m < g->m_layeredMtls.size(); ++m) {
                    const ModelLayeredMtl& mtl = g->m_layeredMtls[m];
                    if (!mtl.shaderCount) {
                        EXPECT_EQ(GrMaterialLookup(set->mtls[m]),
                                  GrMaterialLookup(ModelMtlGetBuiltin(MODEL_MTL_FALLBACK)));
                        continue;
                    }
                    while (next < calls.size() && calls[next].kind != "layers")
                        ++next;
                    ASSERT_LT(next, calls.size()) << model.name;
                    const MdlMtlCall& c = calls[next++];
                    ASSERT_EQ(c.ops.size(), mtl.shaderCount) << model.name;
                    for (uint32_t s = 0; s < mtl.shaderCount; ++s)
                        EXPECT_EQ(c.ops[s], g->m_shaders[mtl.firstShader + s].texOp) << model.name;
                    EXPECT_EQ(c.flags, 2u | mtl.renderFlags) << model.name;
                }
            }
            if (key == MODEL_KEY_TRANSLUCENT) {
                EXPECT_EQ(flags & MODEL_MTLS_FLAG_TRANSLUCENT, MODEL_MTLS_FLAG_TRANSLUCENT);
            }
        }
        m_held[g].clear();
        ModelMtlsFreeUnusedAfterRelease(g);
    }
    EXPECT_GE(withMaterials, 5u);
}

// The kit's stored-material fixture under the effects file's glow key: its
// checker material becomes the checker glow, with its own first texture
// and the table's glow texture.
TEST_F(MdlMaterialSetTest, TheKitsGlowKeyReplacesTheStoredMaterial) {
    TestModelWriteStream(MODEL_EFFECTS_FILE_ID, 0, ContentEffectsDefault());
    ModelEffectsLoad(MODEL_EFFECTS_FILE_ID, nullptr);
    const ContentModel model = TestModelFixture("shiny");
    TestModelStore(model);
    ModelGeometry* g = nullptr;
    ModelDataLoad(IdPath(model.fileId).c_str(), &g, nullptr, nullptr);
    ASSERT_TRUE(g);
    ASSERT_EQ(g->m_binaryMtls.size(), 1u);
    ModelMtls* set = Acquire(g, 3);
    const auto calls = m_recorder.Take();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].path, IdPath(0x100203));
    ASSERT_EQ(calls[0].textures.size(), 2u);
    EXPECT_EQ(calls[0].textures[0], Base(g, 0));
    EXPECT_EQ(calls[0].textures[1], ModelEffectsGetTable(MODEL_EFFECTS_TABLE_FILE)->textures[1]);
    EXPECT_NE(set->effects[0], nullptr);
    // The blit slot of the instance got a clone of the file's texture.
    EXPECT_NE(m_blit[1], nullptr);
    // Key 4 has no entry for it: the plain key-4 set keeps its own file,
    // falling back with a line.
    ModelMtls* plain = Acquire(g, 4);
    EXPECT_EQ(GrMaterialLookup(plain->mtls[0]), GrMaterialLookup(ModelMtlGetBuiltin(MODEL_MTL_FALLBACK)));
    m_recorder.Take();
    m_held[g].clear();
    ModelMtlsFreeUnusedAfterRelease(g);
}

}  // namespace
