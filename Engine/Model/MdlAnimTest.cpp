// Skeletal animation: key search and interpolation at their edges, and posed
// bone matrices against the same keys evaluated by a plain GLM loop, for the
// arm and for a chain of bones deeper than the renderer's transform stack.
#include "Engine/Model/MdlAnimKeys.h"

#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Model/MdlAnimData.h"
#include "Engine/Model/MdlInstInt.h"
#include "Engine/Model/MdlInstTestUtil.h"

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

TEST(MdlAnimKeys, KeyFractionAtTheEdges) {
    const int32_t times[] = {100, 200, 400};
    struct Case {
        int32_t t;
        uint32_t lo;
        float f;
    };
    const Case kCases[] = {{-5, 0, 0}, {100, 0, 0}, {150, 0, 0.5f}, {200, 1, 0}, {300, 1, 0.5f},
                           {399, 1, 0.995f}, {400, 1, 1}, {1000000, 1, 1}};
    for (const Case& c : kCases) {
        const MdlKeyPos k = MdlKeyFraction(times, 3, c.t);
        EXPECT_EQ(k.lo, c.lo) << c.t;
        EXPECT_FLOAT_EQ(k.f, c.f) << c.t;
    }
    EXPECT_EQ(MdlKeyIndex(times, 3, 50), 0u);
    EXPECT_EQ(MdlKeyIndex(times, 3, 250), 1u);
    EXPECT_EQ(MdlKeyIndex(times, 3, 400), 2u);
    // Times that go back (never accepted at load) still never divide by 0.
    const int32_t flat[] = {5, 5, 5};
    EXPECT_TRUE(std::isfinite(MdlKeyFraction(flat, 3, 5).f));
}

TEST(MdlAnimKeys, NlerpTakesTheShortWayAndNormalises) {
    const float q[4] = {0.1f, 0.2f, 0.3f, std::sqrt(1 - 0.14f)};
    const float minus[4] = {-q[0], -q[1], -q[2], -q[3]};
    float out[4];
    for (float t : {0.0f, 0.3f, 1.0f}) {
        MdlNlerp(out, q, minus, t);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(out[i], q[i], 1e-6f) << t;
    }
    // Far apart (squared length below 0.9): normalised exactly.
    const float x[4] = {1, 0, 0, 0}, y[4] = {0, 1, 0, 0};
    MdlNlerp(out, x, y, 0.5f);
    EXPECT_NEAR(out[0] * out[0] + out[1] * out[1], 1.0f, 1e-6f);
}

// A rotation held between two equal keys (a still track, or one key and its
// negation) is the same to the bit at every fraction: a picture kept while
// nothing moves is told apart by its parts' transforms, and a bit that
// changed with the time drew a still backdrop again.
TEST(MdlAnimKeys, EqualKeysGiveTheSameRotationAtEveryFraction) {
    const float nearIdentity[4] = {2.3961e-5f, 2.3961e-5f, 2.3961e-5f, 0.99999999f};
    const float turned[4] = {0.1f, 0.2f, 0.3f, std::sqrt(1 - 0.14f)};
    for (const float* q : {nearIdentity, turned}) {
        const float minus[4] = {-q[0], -q[1], -q[2], -q[3]};
        for (const float* other : {q, static_cast<const float*>(minus)}) {
            float first[4];
            MdlNlerp(first, q, other, 0.0f);
            for (int step = 1; step <= 1000; ++step) {
                const float t = float(step) / 1000;
                float out[4];
                MdlNlerp(out, q, other, t);
                for (int i = 0; i < 4; ++i)
                    ASSERT_EQ(std::bit_cast<uint32_t>(out[i]), std::bit_cast<uint32_t>(first[i]))
                        << "t " << t << " component " << i << (other == q ? " equal" : " negated");
            }
        }
    }
}

TEST(MdlAnimKeys, TimeModIsNeverNegative) {
    EXPECT_EQ(MdlTimeMod(-1, 10), 9);
    EXPECT_EQ(MdlTimeMod(25, 10), 5);
    EXPECT_EQ(MdlTimeMod(25, 0), 0);
    EXPECT_EQ(MdlTimeMod(INT32_MIN, 7), 7 + INT32_MIN % 7);
}

// The same keys, evaluated by a plain loop with GLM.
glm::vec3 RefVec(const MdlAnimData& a, const MdlTrack& t, int32_t time) {
    const int32_t* times = &a.times[t.timeAt];
    const float* v = &a.values[t.valueAt];
    uint32_t k = 0;
    float f = 0;
    if (time >= times[t.count - 1]) {
        k = t.count - 2;
        f = 1;
    } else if (time > times[0]) {
        while (!(times[k] <= time && time < times[k + 1]))
            ++k;
        f = float(time - times[k]) / float(times[k + 1] - times[k]);
    }
    const glm::vec3 lo(v[3 * k], v[3 * k + 1], v[3 * k + 2]), hi(v[3 * k + 3], v[3 * k + 4], v[3 * k + 5]);
    return lo + f * (hi - lo);
}

glm::vec4 RefQuat(const MdlAnimData& a, const MdlTrack& t, int32_t time) {
    const int32_t* times = &a.times[t.timeAt];
    const float* v = &a.values[t.valueAt];
    uint32_t k = 0;
    float f = 0;
    if (time >= times[t.count - 1]) {
        k = t.count - 2;
        f = 1;
    } else if (time > times[0]) {
        while (!(times[k] <= time && time < times[k + 1]))
            ++k;
        f = float(time - times[k]) / float(times[k + 1] - times[k]);
    }
    const glm::vec4 qa(v[4 * k], v[4 * k + 1], v[4 * k + 2], v[4 * k + 3]);
    glm::vec4 qb(v[4 * k + 4], v[4 * k + 5], v[4 * k + 6], v[4 * k + 7]);
    if (glm::dot(qa, qb) < 0)
        qb = -qb;
    glm::vec4 q = (1 - f) * qa + f * qb;
    const float m = glm::dot(q, q);
    if (m > 1.1f || m < 0.9f)
        return q / std::sqrt(m);
    return q * ((3 - m) * (12 - m * (3 - m) * (3 - m)) / 16);
}

std::vector<glm::mat4> RefPose(const MdlAnimData& a, int32_t time, const glm::mat4& base) {
    std::vector<glm::mat4> stack{base}, parts;
    for (const MdlAnimBone& bone : a.bones) {
        stack.resize(stack.size() - (bone.flags & 0xff));
        const glm::vec3 rest(bone.rest[0], bone.rest[1], bone.rest[2]);
        glm::vec3 t = rest;
        if (bone.pos.count)
            t += RefVec(a, bone.pos, time);
        glm::mat4 local = glm::translate(glm::mat4(1), t);
        if (bone.rot.count) {
            const glm::vec4 q = RefQuat(a, bone.rot, time);
            // The model system's rotation rows are those of the conjugate.
            local = local * glm::mat4(glm::transpose(glm::mat3_cast(glm::quat(q.w, q.x, q.y, q.z))));
        }
        if (bone.scale.count)
            local = glm::scale(local, RefVec(a, bone.scale, time));
        const glm::mat4 part = glm::translate(stack.back() * local, -rest);
        stack.push_back(part);
        if (!(bone.flags & MDL_BONE_NO_PART))
            parts.push_back(part);
    }
    return parts;
}

void ExpectPose(ModelInstance* m, const std::vector<glm::mat4>& ref) {
    ASSERT_EQ(m->parts.size(), ref.size());
    for (size_t b = 0; b < ref.size(); ++b)
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                ASSERT_NEAR(m->parts[b].m[r][c], ref[b][c][r], 1e-5f) << "bone " << b << " row " << r << " col " << c;
}

class MdlAnimTest : public MdlInstTest {
protected:
    // Poses the model frozen at time t of sequence 0 and compares.
    void PoseAt(HModel model, int32_t t) {
        ModelInstance* m = MdlLookup(model);
        ModelPlaySequence(model, 0, MDL_PLAY_FROZEN | MDL_PLAY_NO_FADE);
        m->primary.time = t;
        std::vector<HGrModel> list;
        ModelUpdateRender(model, 0, &list, 0);
        const MathVec3 p = ModelGetPosition(model);
        ExpectPose(m, RefPose(*m->m_skel->m_anim, t, glm::translate(glm::mat4(1), glm::vec3(p.x, p.y, p.z))));
    }
};

TEST_F(MdlAnimTest, PosedArmMatchesAPlainGlmLoop) {
    const std::u16string path = Store("inst_arm");
    HModel model = ModelCreate(path.c_str(), {100, -50, 3}, MODEL_CREATE_NO_SOUNDS, nullptr);
    ASSERT_EQ(ModelIsReady(model), 1);
    ModelSetPositionOnly(model, {100, -50, 3});
    for (int32_t t : {0, 12345, 25000, 49999, 50000, 77777, 100000, 160000, 200000, 250000})
        PoseAt(model, t);
    ModelClose(model);
}

// A chain of 40 bones, each turning a little: deeper than the 30 push levels
// of the renderer's transform stacks.
ContentModel Chain(uint32_t bones) {
    ContentModel model;
    model.name = "chain";
    model.fileId = 0x100430;
    model.textures = {MdlTestIdPath(0x100100)};
    ContentModelGeometry& g = model.geometry;
    g.present = true;
    g.layered.push_back({0, 0, 0, 0, {ContentModelShader{0x1, 0, 0, 0, 0, 0}}});
    g.geosets.emplace_back();
    ContentModelAddBox(&g.geosets.back(), 1, 1, 1);
    ContentModelSkeleton& s = model.skeleton;
    s.present = true;
    s.depth = bones;
    for (uint32_t b = 0; b < bones; ++b) {
        ContentModelTransform t;
        t.pivot[0] = float(b);
        t.rotations.resize(2);
        t.rotations[1].time = 100000;
        t.rotations[1].angle[2] = uint16_t(32767 + 300 + 20 * b);
        t.positions.resize(2);
        t.positions[1].time = 100000;
        t.positions[1].v[1] = 0.25f;
        s.transforms.push_back(t);
    }
    s.sequences.push_back({1, 0, 100000, 0, 0, 0, 1});
    return model;
}

TEST_F(MdlAnimTest, ChainsDeeperThanTheTransformStackPose) {
    const std::u16string path = StoreModel(Chain(40));
    HModel model = ModelCreateSimple(path.c_str(), {0, 0, 0});
    ASSERT_EQ(ModelIsReady(model), 1);
    EXPECT_EQ(MdlLookup(model)->m_skel->m_anim->stackNeed, 40u);
    ModelSetPositionOnly(model, {1, 2, 3});
    for (int32_t t : {0, 33333, 100000})
        PoseAt(model, t);
    ModelClose(model);
}

TEST_F(MdlAnimTest, BonesThatPopPastTheSkeletonAreALoadError) {
    ContentModel model = Chain(3);
    model.fileId = 0x100431;
    model.skeleton.transforms[1].flags = 2;  // two levels up from the first bone
    const std::u16string path = StoreModel(model);
    HModel instance = ModelCreateSimple(path.c_str(), {0, 0, 0});
    EXPECT_EQ(ModelIsReady(instance), 0);
    EXPECT_TRUE(Logged("a bone whose parent lies outside the skeleton"));
    ModelClose(instance);
}

// The parts a model's graphics model holds, as the renderer reads them.
std::vector<GrMatrix> DrawnParts(HModel model) {
    const HGrModel gr = ModelGetGrModel(model);
    std::vector<GrMatrix> parts;
    for (uint32_t i = 0; i < GrModelGetPartTransformCount(gr); ++i) {
        GrTransformPush(GR_TRANSFORM_WORLD);
        GrModelLoadPartTransform(gr, i);
        parts.push_back(*GrTransformGetMatrix(GR_TRANSFORM_WORLD));
        GrTransformPop(GR_TRANSFORM_WORLD, 1);
    }
    return parts;
}

bool SameBits(const std::vector<GrMatrix>& a, const std::vector<GrMatrix>& b) {
    return a.size() == b.size() && (a.empty() || memcmp(a.data(), b.data(), a.size() * sizeof(GrMatrix)) == 0);
}

// A skeleton without tracks keeps its last pose while nothing it depends on
// changes; one that has been moved, scaled or given other bone records
// about, then updated over loop seams and blends, poses to the bit as a new
// instance at the same placement does.
TEST_F(MdlAnimTest, ABoneWalkWithoutTracksPosesAsANewInstanceWherever) {
    ContentModel still = Chain(5);
    still.fileId = 0x100432;
    for (ContentModelTransform& t : still.skeleton.transforms) {
        t.rotations.clear();
        t.positions.clear();
    }
    const std::u16string path = StoreModel(still);
    HModel model = ModelCreateSimple(path.c_str(), {0, 0, 0});
    ASSERT_EQ(ModelIsReady(model), 1);
    ModelInstance* m = MdlLookup(model);
    EXPECT_FALSE(m->m_skel->m_anim->boneTracks);
    EXPECT_FALSE(m->m_skel->m_anim->boneEffects);
    HModel arm = ModelCreateSimple(Store("inst_arm").c_str(), {0, 0, 0});
    EXPECT_TRUE(MdlLookup(arm)->m_skel->m_anim->boneTracks);
    ModelClose(arm);

    struct Case {
        MathVec3 position, forward, up;
        float scale;
        float seconds;  // of the update: across the loop's seam, or none
    };
    const float h = 0.70710677f;
    const Case kCases[] = {
        {{10, 20, 30}, {0, 1, 0}, {0, 0, -1}, 1.0f, 0.05f}, {{10, 20, 30}, {0, 1, 0}, {0, 0, -1}, 1.0f, 0.93f},
        {{10, 20, 30}, {h, h, 0}, {0, 0, -1}, 1.0f, 0.0f},  {{10, 20, 30}, {h, h, 0}, {0, 0, -1}, 2.5f, 0.04f},
        {{-7, 0, 1}, {h, h, 0}, {0, 0, -1}, 2.5f, 0.5f},    {{10, 20, 30}, {0, 1, 0}, {0, 0, -1}, 1.0f, 0.07f},
    };
    for (const Case& c : kCases) {
        ModelSetPosition(model, c.position, c.forward, c.up);
        ModelSetScale(model, c.scale);
        Update(model, c.seconds);
        HModel fresh = ModelCreateSimple(path.c_str(), {0, 0, 0});
        ModelSetPosition(fresh, c.position, c.forward, c.up);
        ModelSetScale(fresh, c.scale);
        Update(fresh, 0);
        EXPECT_TRUE(SameBits(m->parts, MdlLookup(fresh)->parts)) << c.position.x << " " << c.scale;
        EXPECT_TRUE(SameBits(DrawnParts(model), DrawnParts(fresh))) << c.position.x << " " << c.scale;
        ModelClose(fresh);
    }

    // Other bone records at the same placement (the last bone left out):
    // the kept pose is not theirs.
    auto fewer = std::make_shared<MdlAnimData>(*m->m_skel->m_anim);
    fewer->bones.pop_back();
    m->m_skel->m_anim = fewer;
    Update(model, 0.02f);
    EXPECT_EQ(m->parts.size(), 4u);
    HModel fresh = ModelCreateSimple(path.c_str(), {0, 0, 0});
    ModelSetPosition(fresh, kCases[5].position, kCases[5].forward, kCases[5].up);
    Update(fresh, 0);
    EXPECT_TRUE(SameBits(m->parts, MdlLookup(fresh)->parts));
    ModelClose(fresh);
    ModelClose(model);
}

// Prefetching reads nothing it was not handed: a null model, a model
// without graphics model parts and every step in any order change nothing.
TEST_F(MdlAnimTest, PrefetchStepsChangeNothing) {
    for (uint32_t step = MODEL_PREFETCH_RECORD; step <= MODEL_PREFETCH_PARTS; ++step) {
        ModelPrefetch(nullptr, step);
        GrModelPrefetch(nullptr, step & 1);
    }
    HModel model = ModelCreateSimple(Store("box").c_str(), {1, 2, 3});
    Update(model, 0.01f);
    const std::vector<GrMatrix> before = DrawnParts(model);
    for (uint32_t step = MODEL_PREFETCH_PARTS + 1; step-- > 0;)
        ModelPrefetch(model, step);
    EXPECT_TRUE(SameBits(DrawnParts(model), before));
    ModelClose(model);
}

}  // namespace
