// Part combining on the three-part composite fixture (body with the
// composited skeleton, head and legs, plus a part of another skeleton) and
// on parts built by hand: welded seams, the re-encoded skeleton, skipped
// and refused parts, the skinning-group limit.
#include "Engine/Model/MdlCombine.h"

#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/LogTestUtil.h"
#include "Engine/Gr/GrFvf.h"
#include "Engine/Gr/GrGeoset.h"
#include "Engine/Model/MdlFormat.h"
#include "Engine/Model/MdlTestUtil.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>

namespace {

std::u16string IdPath(uint32_t id) {
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(id, path);
    return path;
}

float F(const uint8_t* p) {
    float f;
    memcpy(&f, p, 4);
    return f;
}

class MdlCombineTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_archive.Made());
        m_log = LogQueueCreate(0);
        for (const char* name : {"composite_body", "composite_head", "composite_legs", "composite_other"}) {
            const ContentModel model = TestModelFixture(name);
            TestModelStore(model);
            ModelGeometry* g = nullptr;
            ModelDataLoad(IdPath(model.fileId).c_str(), &g, name == std::string("composite_body") ? &m_skeleton : nullptr,
                          nullptr);
            ASSERT_TRUE(g && g->m_geoCount) << name;
            m_parts.push_back(g);
        }
        ASSERT_TRUE(m_skeleton && m_skeleton->IsValid());
    }
    void TearDown() override {
        m_dest = ModelGeometry();
        ModelDataShutdown();
        LogQueueDestroy(m_log);
    }
    // The vertices of a combined geoset: position and normal.
    struct Vertex {
        float pos[3], normal[3];
    };
    std::vector<Vertex> Vertices(const ModelGeometry& g, uint32_t geoset) {
        std::vector<Vertex> out;
        const ModelGeoset& geo = g.m_geoHdrs[geoset];
        for (uint32_t v = 0; v < geo.vertexCount; ++v) {
            const uint8_t* p = geo.vertices + size_t(v) * geo.stride;
            out.push_back({{F(p), F(p + 4), F(p + 8)}, {F(p + 16), F(p + 20), F(p + 24)}});
        }
        return out;
    }

    TestDefaultArchive m_archive{"hm-mdlcombine"};
    LogQueue* m_log = nullptr;
    std::vector<ModelGeometry*> m_parts;
    ModelSkeleton* m_skeleton = nullptr;
    ModelGeometry m_dest;
    const HGrTexture m_blit[6] = {};
};

TEST_F(MdlCombineTest, ThreePartsWeldTheirSeamsAndSkipAPartOfAnotherSkeleton) {
    ModelSkeleton copy = *m_skeleton;
    uint32_t results[4] = {9, 9, 9, 9};
    ModelCombineGeometry(&m_dest, 4, m_parts.data(), &copy, m_blit, results);
    EXPECT_EQ(results[0], 0x2u);
    EXPECT_EQ(results[1], 0x2u);
    EXPECT_EQ(results[2], 0x2u);
    EXPECT_EQ(results[3], 0u);
    // Body and head share one material (one geoset), the legs have their own.
    ASSERT_EQ(m_dest.m_geoCount, 2u);
    ASSERT_EQ(m_dest.m_layeredMtls.size(), 2u);
    EXPECT_EQ(m_dest.m_baseTexNames, (std::vector<std::u16string>{IdPath(0x100100), IdPath(0x100101)}));
    const std::vector<Vertex> upper = Vertices(m_dest, 0), lower = Vertices(m_dest, 1);
    // Four body and four head vertices, the two neck vertices welded.
    EXPECT_EQ(upper.size(), 6u);
    EXPECT_EQ(lower.size(), 4u);
    EXPECT_EQ(m_dest.m_geoHdrs[0].indexCount, 12u);
    // Every seam vertex sits where the body's did, with the body's normal
    // (as the body file stores it).
    const std::vector<Vertex> body = Vertices(*m_parts[0], 0);
    auto count = [&](const std::vector<Vertex>& vs, std::array<float, 3> pos) {
        const Vertex* own = nullptr;
        for (const Vertex& v : body)
            if (std::equal(pos.begin(), pos.end(), v.pos))
                own = &v;
        EXPECT_NE(own, nullptr);
        int n = 0;
        for (const Vertex& v : vs)
            if (own && std::equal(pos.begin(), pos.end(), v.pos)) {
                EXPECT_TRUE(std::equal(own->normal, own->normal + 3, v.normal));
                ++n;
            }
        return n;
    };
    EXPECT_EQ(count(upper, {-1, 0, 2}), 1);
    EXPECT_EQ(count(upper, {1, 0, 2}), 1);
    EXPECT_EQ(count(upper, {-1, 0, 1}), 1);
    EXPECT_EQ(count(lower, {-1, 0, 1}), 1);  // the same seam in another set: same place
    EXPECT_EQ(count(lower, {1, 0, 1}), 1);
    for (const Vertex& v : upper)
        EXPECT_NE(v.pos[0], -1.05f);
    for (const Vertex& v : lower)
        EXPECT_NE(v.pos[0], -0.95f);
    for (uint32_t g = 0; g < 2; ++g)
        for (uint32_t i = 0; i < m_dest.m_geoHdrs[g].indexCount; ++i)
            EXPECT_LT(ByteGetLe16(reinterpret_cast<const uint8_t*>(m_dest.m_geoHdrs[g].indices[0]) + 2 * i),
                      m_dest.m_geoHdrs[g].vertexCount);
    // Renderer geosets: level 0 of each set, then levels 1 and 2.
    ASSERT_TRUE(m_dest.m_geosets);
    ASSERT_EQ(m_dest.m_geosets->handles.size(), 6u);
    for (HGrGeoset h : m_dest.m_geosets->handles)
        EXPECT_NE(h, nullptr);
}

TEST_F(MdlCombineTest, TheSkeletonKeepsOnlyWhatTheResultUses) {
    ModelSkeleton copy = *m_skeleton;
    uint32_t results[3];
    ModelCombineGeometry(&m_dest, 3, m_parts.data(), &copy, m_blit, results);
    // The unused leaf is dropped. The spine holds no vertex of its own (the
    // neck seam binds to the head bone), so root and spine stay for the
    // hierarchy without skinning matrices; head and hip are matrices 0, 1.
    ASSERT_EQ(copy.m_geoAnimCount, 4u);
    const uint32_t expected[4] = {0x10000000, 0x10000000, 0, 2};  // pop counts 0, 0, 0, 2
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(ByteGetLe32(copy.m_transformIndex + 16 * i + 12) & 0x1000FFFFu, expected[i]) << i;
    EXPECT_EQ(copy.m_stackDepth & 0xffu, 2u);
    EXPECT_EQ(copy.m_keyBlocks.size(), 4u);
    // The original skeleton is untouched.
    EXPECT_EQ(m_skeleton->m_geoAnimCount, 5u);
    // Skinning groups name matrix numbers.
    const ModelGeoset& upper = m_dest.m_geoHdrs[0];
    std::vector<uint32_t> transforms;
    for (uint32_t i = 0; i < upper.transformIndexCount; ++i)
        transforms.push_back(ByteGetLe32(upper.transformIndices + 4 * i));
    EXPECT_EQ(transforms, (std::vector<uint32_t>{1, 0}));  // the waist's hip group, then the head's
}

TEST_F(MdlCombineTest, PartsWithWhatCombiningCannotTakeAreRefusedWithALogLine) {
    struct Case {
        const char* what;
        void (*damage)(ModelGeometry*);
    };
    const Case cases[] = {
        {"it has lights", [](ModelGeometry* g) { g->m_lightCount = 1; }},
        {"it has lightning", [](ModelGeometry* g) { g->m_lightningSystemCount = 1; }},
        {"it has streaks", [](ModelGeometry* g) { g->m_streakSystemCount = 1; }},
        {"unsupported visobject", [](ModelGeometry* g) { g->m_visGroups = {{{1, 0}}}; }},
    };
    for (const Case& c : cases) {
        ModelGeometry head = *m_parts[1];
        c.damage(&head);
        ModelGeometry* parts[2] = {m_parts[0], &head};
        ModelSkeleton copy = *m_skeleton;
        ModelGeometry dest;
        uint32_t results[2];
        ModelCombineGeometry(&dest, 2, parts, &copy, m_blit, results);
        EXPECT_EQ(results[0], 0x2u) << c.what;
        EXPECT_EQ(results[1], 0u) << c.what;
        EXPECT_EQ(dest.m_geoCount, 1u) << c.what;
        const auto lines = TestLogTake(m_log);
        ASSERT_EQ(lines.size(), 1u) << c.what;
        EXPECT_EQ(lines[0], "Model: combine refused '0x100411' for '0x100410': " + std::string(c.what));
    }
}

// A part of one geoset whose groups each hold one vertex on its own
// transform, against a flat composited skeleton of as many transforms.
struct ManyGroups {
    ModelGeometry part;
    ModelSkeleton skeleton;
    std::vector<uint8_t> bytes;

    explicit ManyGroups(uint32_t groups) {
        const uint32_t fvf = GR_FVF_POSITION | GR_FVF_GROUP | GR_FVF_NORMAL | GR_FVF_TEXCOORD0;
        const uint32_t stride = GrFvfStride(fvf);
        const uint32_t vertices = groups;
        // vertices, indices, group counts, transforms
        bytes.assign(size_t(vertices) * stride + 6 + 2 + 8 * size_t(groups), 0);
        uint8_t* v = bytes.data();
        for (uint32_t i = 0; i < vertices; ++i) {
            const float pos[3] = {float(i), float(i % 2), 0};
            memcpy(v + i * stride, pos, 12);
            BytePutLe32(v + i * stride + 12, i);
        }
        uint8_t* idx = v + size_t(vertices) * stride;
        BytePutLe16(idx, 0);
        BytePutLe16(idx + 2, 1);
        BytePutLe16(idx + 4, 2);
        uint8_t* counts = idx + 8;
        uint8_t* numbers = counts + 4 * groups;
        for (uint32_t g = 0; g < groups; ++g) {
            BytePutLe32(counts + 4 * g, 1);
            BytePutLe32(numbers + 4 * g, g);
        }
        ModelGeoset geo{};
        geo.indexCount = geo.lodIndexCount[0] = geo.lodIndexCount[1] = 3;
        for (auto& list : geo.indices)
            list = reinterpret_cast<const uint16_t*>(idx);
        geo.vertexCount = vertices;
        geo.vertexFormat = fvf;
        geo.stride = stride;
        geo.groupCount = groups;
        geo.transformIndexCount = groups;
        geo.vertices = v;
        geo.groupTransforms = counts;
        geo.transformIndices = numbers;
        part.m_name = u"/parts/many.mdl";
        part.m_geoHdrs = {geo};
        part.m_geoCount = 1;
        part.m_baseTexNames = {u"skin.dds"};
        part.m_layeredMtls = {{0, 0, 1, 0, 0, 0, 0}};
        part.m_shaders = {ModelShader{6, 0, 0, 0, 0, 0, 0}};
        part.m_classFlags = 0x8;
        skeleton.m_name = u"/parts/skeleton.mdl";
        skeleton.m_skeletonFlags = MODEL_SKELETON_FLAG_COMPOSITED;
        skeleton.m_data.assign(size_t(groups) * 16, 0);  // every transform a child of the root
        skeleton.m_geoAnimCount = groups;
        skeleton.m_transformIndex = skeleton.m_data.data();
        skeleton.m_keyBlocks.assign(groups, nullptr);
        skeleton.m_sequences.resize(1);
    }
};

TEST_F(MdlCombineTest, AComboSetOfMoreThan255SkinningGroupsIsRefused) {
    struct Case {
        uint32_t groups;
        uint32_t geosets;
        size_t logLines;
    };
    for (const Case& c : {Case{255, 1, 0}, Case{256, 0, 1}}) {
        ManyGroups m(c.groups);
        ModelGeometry* parts[1] = {&m.part};
        ModelGeometry dest;
        uint32_t results[1];
        ModelCombineGeometry(&dest, 1, parts, &m.skeleton, m_blit, results);
        EXPECT_EQ(results[0], 0x8u);
        EXPECT_EQ(dest.m_geoCount, c.geosets) << c.groups;
        const auto lines = TestLogTake(m_log);
        ASSERT_EQ(lines.size(), c.logLines) << c.groups;
        if (c.logLines)
            EXPECT_EQ(lines[0], "Too many groups for '/parts/skeleton.mdl'");
        else
            EXPECT_EQ(m.skeleton.m_geoAnimCount, c.groups);  // every transform skins a vertex
    }
}

// A part of one geoset (three vertices in one group on one transform) in
// one layered material of one shader, built by hand.
struct HandPart {
    ModelGeometry part;
    std::vector<uint8_t> bytes;

    HandPart(const std::u16string& name, const std::u16string& texture, uint32_t blitId, uint32_t transform,
             float x = 0) {
        const uint32_t fvf = GR_FVF_POSITION | GR_FVF_GROUP | GR_FVF_NORMAL | GR_FVF_TEXCOORD0;
        const uint32_t stride = GrFvfStride(fvf);
        bytes.assign(3 * size_t(stride) + 8 + 8, 0);
        uint8_t* v = bytes.data();
        for (uint32_t i = 0; i < 3; ++i) {
            const float pos[3] = {x + float(i), float(i % 2), 0};
            memcpy(v + i * stride, pos, 12);
        }
        uint8_t* idx = v + 3 * size_t(stride);
        BytePutLe16(idx + 2, 1);
        BytePutLe16(idx + 4, 2);
        uint8_t* counts = idx + 8;
        BytePutLe32(counts, 1);
        BytePutLe32(counts + 4, transform);
        ModelGeoset geo{};
        geo.indexCount = geo.lodIndexCount[0] = geo.lodIndexCount[1] = 3;
        for (auto& list : geo.indices)
            list = reinterpret_cast<const uint16_t*>(idx);
        geo.vertexCount = 3;
        geo.vertexFormat = fvf;
        geo.stride = stride;
        geo.groupCount = geo.transformIndexCount = 1;
        geo.vertices = v;
        geo.groupTransforms = counts;
        geo.transformIndices = counts + 4;
        part.m_name = name;
        part.m_geoHdrs = {geo};
        part.m_geoCount = 1;
        part.m_baseTexNames = {texture};
        part.m_layeredMtls = {{0, 0, 1, 0, 0, 0, 0}};
        part.m_shaders = {ModelShader{blitId, 0, 0, 0, 0, 0, 0}};
        part.m_classFlags = 0x4;
    }
};

// A flat composited skeleton (every transform a child of the root) with
// two visibility tracks and two action points: one shown by track 1 on
// transform 2, one always there on transform 0.
struct HandSkeleton {
    ModelSkeleton skeleton;
    std::vector<uint8_t> points;
    uint8_t track[12] = {};

    HandSkeleton() {
        skeleton.m_name = u"/parts/skeleton.mdl";
        skeleton.m_skeletonFlags = MODEL_SKELETON_FLAG_COMPOSITED;
        skeleton.m_data.assign(4 * 16, 0);
        for (uint32_t t = 1; t < 4; ++t)
            BytePutLe32(&skeleton.m_data[16 * t + 12], 1);
        skeleton.m_geoAnimCount = 4;
        skeleton.m_transformIndex = skeleton.m_data.data();
        skeleton.m_keyBlocks.assign(4, nullptr);
        skeleton.m_visTracks = {track, track};
        points.assign(2 * MODEL_ACTION_POINT_BYTES, 0);
        const uint32_t words[2][6] = {{1, 0, 0, 0, 2, 1}, {0, 0, 0, 0, 0, 0}};
        for (int p = 0; p < 2; ++p)
            for (int w = 0; w < 6; ++w)
                BytePutLe32(&points[MODEL_ACTION_POINT_BYTES * p + 4 * w], words[p][w]);
        skeleton.m_actionPoints = points.data();
        skeleton.m_actionPointCount = 2;
    }
};

TEST_F(MdlCombineTest, TheBlitFilterDropsObjectsWhoseBlitTextureIsAbsent) {
    HGrTexture picture = reinterpret_cast<HGrTexture>(1);  // only compared with null
    struct Case {
        bool filter;
        bool slotFilled;
        uint32_t geosets;
    };
    for (const Case c : {Case{true, false, 1}, Case{true, true, 2}, Case{false, false, 2}}) {
        HandPart dyed(u"/parts/a/dyed.mdl", u"dye.dds", 2, 1), plain(u"/parts/a/plain.mdl", u"plain.dds", 6, 2, 5);
        HandSkeleton hs;
        ModelGeometry* parts[2] = {&dyed.part, &plain.part};
        ModelGeometry dest;
        dest.m_geometryFlags = c.filter ? MODEL_GEOMETRY_FLAG_BLIT_FILTER : 0;
        HGrTexture blit[6] = {};
        blit[2] = c.slotFilled ? picture : nullptr;
        uint32_t results[2];
        ModelCombineGeometry(&dest, 2, parts, &hs.skeleton, blit, results);
        EXPECT_EQ(results[0], 0x4u);
        EXPECT_EQ(dest.m_geoCount, c.geosets) << c.filter << c.slotFilled;
        // The filter also drops the skeleton's own action points.
        EXPECT_EQ(hs.skeleton.m_actionPointCount, c.filter ? 0u : 2u);
    }
}

TEST_F(MdlCombineTest, TexturePathsResolvePerPartAndBlitSlotsTakeTheFirstPath) {
    HandPart first(u"/parts/a/first.mdl", u"skin.dds", 1, 1), second(u"/parts/b/second.mdl", u"other.dds", 1, 2, 5),
        byId(IdPath(0x100499), u"skin.dds", 6, 3, 10);
    HandSkeleton hs;
    ModelGeometry* parts[3] = {&first.part, &second.part, &byId.part};
    uint32_t results[3];
    ModelCombineGeometry(&m_dest, 3, parts, &hs.skeleton, m_blit, results);
    // Both blit-slot-1 materials take the first part's path (one material);
    // the file-id part's relative name stands as it is.
    EXPECT_EQ(m_dest.m_baseTexNames, (std::vector<std::u16string>{u"/parts/a/skin.dds", u"skin.dds"}));
    ASSERT_EQ(m_dest.m_layeredMtls.size(), 2u);
    EXPECT_EQ(m_dest.m_shaders[0].texIndex, 0u);
    EXPECT_EQ(m_dest.m_shaders[1].texIndex, 1u);
    EXPECT_EQ(m_dest.m_blitByteFlag, 1u);  // one blit slot in use
    EXPECT_EQ(m_dest.m_geoCount, 2u);
    EXPECT_EQ(m_dest.m_geoHdrs[0].vertexCount, 6u);
}

TEST_F(MdlCombineTest, VisibilityListsAndActionPointsFollowTheSkeletonTracks) {
    HandPart shown(u"/parts/a/shown.mdl", u"skin.dds", 6, 3);
    shown.part.m_visGroups = {{{0, 0}}};  // its geoset in group 1
    HandPart always(u"/parts/a/always.mdl", u"cape.dds", 6, 3, 5);
    HandSkeleton hs;
    ModelGeometry* parts[2] = {&shown.part, &always.part};
    uint32_t results[2];
    ModelCombineGeometry(&m_dest, 2, parts, &hs.skeleton, m_blit, results);
    ASSERT_EQ(m_dest.m_visGroups.size(), 2u);
    using Entries = std::vector<std::pair<uint32_t, uint32_t>>;
    EXPECT_EQ(m_dest.m_visGroups[0], (Entries{{3, 0}, {0, 0}}));  // the action point, then the geoset
    EXPECT_TRUE(m_dest.m_visGroups[1].empty());
    // Action points sorted by transform; transforms 0 and 2 are kept for
    // them (no skinning matrix), 3 skins; the action point counts sit in
    // bits 8-12 of the kept transforms.
    ASSERT_EQ(hs.skeleton.m_actionPointCount, 2u);
    EXPECT_EQ(ByteGetLe32(hs.skeleton.m_actionPoints + 16), 0u);
    EXPECT_EQ(ByteGetLe32(hs.skeleton.m_actionPoints + MODEL_ACTION_POINT_BYTES + 16), 2u);
    ASSERT_EQ(hs.skeleton.m_geoAnimCount, 3u);  // transform 1 is dropped
    const uint32_t expected[3] = {0x10000100, 0x10000100, 0x1};  // pop counts 0, 0, 1
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(ByteGetLe32(hs.skeleton.m_transformIndex + 16 * i + 12), expected[i]) << i;
    EXPECT_EQ(hs.skeleton.m_stackDepth & 0xffu, 2u);
}

TEST_F(MdlCombineTest, CloudsKeepTheirOwnEmittersInOrdinalOrder) {
    // Two clouds on transforms 1 and 2; their emitters stored by action
    // point, the clouds' interleaved: e0 (cloud 0, point 5), e1 (cloud 0,
    // point 2), e2 (cloud 1, point 3).
    HandPart part(u"/parts/a/smoke.mdl", u"smoke.dds", 6, 3);
    std::vector<uint8_t> block(2 * MODEL_CLOUD_BYTES + 3 * MODEL_EMITTER_BYTES, 0);
    const uint32_t clouds[2][3] = {{1, 0, 2}, {2, 0, 1}};  // transform, material, emitters
    for (int c = 0; c < 2; ++c) {
        BytePutLe32(&block[MODEL_CLOUD_BYTES * c + 4], clouds[c][0]);
        BytePutLe32(&block[MODEL_CLOUD_BYTES * c + 8], clouds[c][1]);
        BytePutLe32(&block[MODEL_CLOUD_BYTES * c + 80], clouds[c][2]);
    }
    uint8_t* emitters = &block[2 * MODEL_CLOUD_BYTES];
    const uint32_t emitterWords[3][2] = {{1, 5}, {1, 2}, {2, 3}};  // transform, action point
    for (int e = 0; e < 3; ++e) {
        BytePutLe32(emitters + MODEL_EMITTER_BYTES * e, emitterWords[e][0]);
        BytePutLe32(emitters + MODEL_EMITTER_BYTES * e + 4, uint32_t(10 * e));  // position x, to tell them apart
        BytePutLe32(emitters + MODEL_EMITTER_BYTES * e + 16, emitterWords[e][1]);
    }
    part.part.m_cloudCount = 2;
    part.part.m_emitterCount = 3;
    part.part.m_clouds = block.data();
    part.part.m_emitters = emitters;
    part.part.m_sortedEmitters = {1, 2, 0};
    part.part.m_emitterCloud = {0, 1, 0};
    part.part.m_emitterRank = {0, 0, 1};
    HandSkeleton hs;
    ModelGeometry* parts[1] = {&part.part};
    uint32_t results[1];
    ModelCombineGeometry(&m_dest, 1, parts, &hs.skeleton, m_blit, results);
    ASSERT_EQ(m_dest.m_cloudCount, 2u);
    ASSERT_EQ(m_dest.m_emitterCount, 3u);
    // Each cloud keeps its own emitters, in ordinal order: cloud 0 e1 then
    // e0, cloud 1 e2.
    EXPECT_EQ(ByteGetLe32(m_dest.m_clouds + 80), 2u);
    EXPECT_EQ(ByteGetLe32(m_dest.m_clouds + MODEL_CLOUD_BYTES + 80), 1u);
    const uint32_t xs[3] = {10, 0, 20};
    for (uint32_t e = 0; e < 3; ++e)
        EXPECT_EQ(ByteGetLe32(m_dest.m_emitters + MODEL_EMITTER_BYTES * e + 4), xs[e]) << e;
    // Clouds are placed by skinning matrices (transforms 1, 2, 3 skin: 0, 1, 2).
    EXPECT_EQ(ByteGetLe32(m_dest.m_clouds + 4), 0u);
    EXPECT_EQ(ByteGetLe32(m_dest.m_clouds + MODEL_CLOUD_BYTES + 4), 1u);
    // The merged action points, by transform: the skeleton's on 0, e1 and
    // e0 on 1, the skeleton's and e2 on 2; each emitter names its own.
    ASSERT_EQ(hs.skeleton.m_actionPointCount, 5u);
    const uint32_t points[3] = {1, 2, 4};
    for (uint32_t e = 0; e < 3; ++e) {
        const uint32_t point = ByteGetLe32(m_dest.m_emitters + MODEL_EMITTER_BYTES * e + 16);
        EXPECT_EQ(point, points[e]) << e;
        EXPECT_EQ(ByteGetLe32(hs.skeleton.m_actionPoints + MODEL_ACTION_POINT_BYTES * point + 4), xs[e]) << e;
    }
    EXPECT_EQ(m_dest.m_emitterCloud, (std::vector<uint8_t>{0, 0, 1}));
    EXPECT_EQ(m_dest.m_emitterRank, (std::vector<uint8_t>{0, 1, 0}));
}

TEST_F(MdlCombineTest, AComboSetPastSixteenBitIndicesHasNoGeoset) {
    // Two parts of 40,000 vertices in one material: more than 16-bit
    // indices reach, so the set is left out with a line; a third part in
    // another material is still combined.
    HandPart big1(u"/parts/a/big1.mdl", u"skin.dds", 6, 1), big2(u"/parts/a/big2.mdl", u"skin.dds", 6, 2),
        small(u"/parts/a/small.mdl", u"cape.dds", 6, 3, 5);
    const uint32_t stride = big1.part.m_geoHdrs[0].stride;
    std::vector<uint8_t> vertices(40000 * size_t(stride), 0);
    for (HandPart* p : {&big1, &big2}) {
        p->part.m_geoHdrs[0].vertexCount = 40000;
        p->part.m_geoHdrs[0].vertices = vertices.data();
    }
    HandSkeleton hs;
    ModelGeometry* parts[3] = {&big1.part, &big2.part, &small.part};
    uint32_t results[3];
    ModelCombineGeometry(&m_dest, 3, parts, &hs.skeleton, m_blit, results);
    EXPECT_EQ(m_dest.m_geoCount, 1u);
    EXPECT_EQ(m_dest.m_geoHdrs[0].vertexCount, 3u);
    const auto lines = TestLogTake(m_log);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Model: combine leaves out a geoset of 80000 vertices for '/parts/skeleton.mdl'");
}

}  // namespace
