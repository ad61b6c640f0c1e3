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

}  // namespace
