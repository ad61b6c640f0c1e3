// Posing: 200 instances of a 60-bone skeleton (ten limbs of six bones under
// a root, every bone with position and rotation keys) posed at their own
// times, beside a plain GLM loop that evaluates the same keys (binary key
// search, lerp, nlerp with the same renormalisation) and composes the same
// matrices down the same hierarchy.
#include "BenchRatio.h"

#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/FileId.h"
#include "Engine/Gr/GrDdiEntry.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Gr/Record/RecDdi.h"
#include "Engine/Model/MdlAnimData.h"
#include "Engine/Model/MdlInstInt.h"
#include "Tools/Content/ContentModel.h"

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Both benchmarks share one scene, which Setup builds on first use: it writes the generated model
// into a temporary archive, then creates 200 instances from that file. BM_ModelPose drives the
// engine's own posing through the instances, while BM_GlmPose reads the key tables of the first
// instance's skeleton directly. TimeOf gives both the same time for the same instance and
// iteration, so they search and blend the same keys. Each loop keeps the matrices it makes
// reachable to the optimiser, and each counts bones as its items.
constexpr uint32_t kInstances = 200;
// The bone loop in Skeleton stops at 60 transforms, so the last limb gets five bones instead of
// six: 1 + 9 x 6 + 5 = 60.
constexpr uint32_t kLimbs = 10, kLimbBones = 6;  // 1 + 10 x 6 - 1 = 60 bones
constexpr uint32_t kFileId = 0x100470;

ContentModel Skeleton() {
    ContentModel model;
    model.name = "posebench";
    model.fileId = kFileId;
    ContentModelGeometry& g = model.geometry;
    g.present = true;
    char16_t texture[FILE_ID_MAX_PATH];
    FileIdToPath(0x100100, texture);
    model.textures = {texture};
    g.layered.push_back({0, 0, 0, 0, {ContentModelShader{0x1, 0, 0, 0, 0, 0}}});
    g.geosets.emplace_back();
    ContentModelAddBox(&g.geosets.back(), 1, 1, 1);
    ContentModelSkeleton& s = model.skeleton;
    s.present = true;
    // Appends one bone in parent-first order. The low byte of flags holds how many levels to pop
    // before this bone is pushed. Rotation keys fall at 0, 33333, 66666 and 99999 and position
    // keys at 0, 50000 and 100000, so the two tracks need separate searches. The seed makes the
    // keys differ between bones while every run gets the same data.
    auto bone = [&](uint32_t pops, float x, float y, uint32_t seed) {
        ContentModelTransform t;
        t.pivot[0] = x;
        t.pivot[1] = y;
        t.flags = pops;
        for (uint32_t k = 0; k < 4; ++k) {
            ContentModelRotationKey r;
            r.time = k * 33333;
            // The largest sums are 32767 + 3999 here and 32767 + 5999 below, so the cast to 16
            // bits loses nothing.
            r.angle[0] = uint16_t(32767 + (seed * 977 + k * 1311) % 4000);
            r.angle[2] = uint16_t(32767 + (seed * 331 + k * 2017) % 6000);
            t.rotations.push_back(r);
        }
        for (uint32_t k = 0; k < 3; ++k) {
            ContentModelKey p;
            p.time = k * 50000;
            p.v[1] = float((seed + k) % 5) * 0.1f;
            t.positions.push_back(p);
        }
        s.transforms.push_back(t);
    };
    bone(0, 0, 0, 1);
    uint32_t depth = 1;
    for (uint32_t l = 0; l < kLimbs; ++l)
        for (uint32_t b = 0; b < kLimbBones && s.transforms.size() < 60; ++b) {
            // Only the first bone of a limb pops, back to the root's level. After a full limb
            // depth is 7, so pops is 6 and the new depth is 7 - 6 + 1 = 2, directly under the
            // root; for the first limb depth is 1 and nothing is popped.
            const uint32_t pops = b == 0 ? depth - 1 : 0;
            depth = depth - pops + 1;
            bone(pops, float(l), float(b), l * 7 + b);
        }
    s.depth = depth;
    s.sequences.push_back({1, 0, 100000, 0, 0, 0, 1});
    return model;
}

struct Scene {
    std::vector<HModel> models;
    std::vector<ModelInstance*> instances;
    const MdlAnimData* anim = nullptr;
};

const Scene& Setup() {
    // A pointer that is never deleted, so the models and the key data the benchmarks read last
    // until the process ends.
    static const Scene* const s_scene = [] {
        auto* scene = new Scene;
        const std::string folder = "/tmp/hm_pose_bench_" + std::to_string(getpid());
        const std::string path = folder + "/Hm.dat";
        mkdir(folder.c_str(), 0700);
        const std::u16string wide(path.begin(), path.end());
        HArchive archive = FileOpenArchive(wide.c_str(), FILE_OPEN_WRITE, nullptr, nullptr, nullptr);
        // The stream below is opened with a null archive, so the default has to be set before the
        // model is written.
        FileSetDefaultArchive(archive);
        HandleClose(HandleRecOf(archive));
        std::vector<uint8_t> bytes;
        std::string error;
        if (!ContentModelWrite(Skeleton(), &bytes, &error))
            fprintf(stderr, "posebench: %s\n", error.c_str());
        if (HFile file = FileOpenStream(nullptr, kFileId, 0, FILE_OPEN_WRITE, nullptr)) {
            FileWrite(file, bytes.data(), uint32_t(bytes.size()));
            HandleClose(HandleRecOf(file));
        }
        GrDdiSetEntry(DDI_INTERFACE_GLES3, RecDdiExecute);
        GrDevCreate(DDI_INTERFACE_NONE, 0, nullptr);
        char16_t name[FILE_ID_MAX_PATH];
        FileIdToPath(kFileId, name);
        // Instance i stands at x = i, the placement BM_GlmPose builds for itself.
        for (uint32_t i = 0; i < kInstances; ++i) {
            HModel model = ModelCreate(name, {float(i), 0, 0}, MODEL_CREATE_NO_SOUNDS, nullptr);
            scene->models.push_back(model);
            scene->instances.push_back(MdlLookup(model));
        }
        // Borrowed from the first instance's skeleton, not copied; it is valid as long as that
        // skeleton is.
        scene->anim = scene->instances[0]->m_skel->m_anim.get();
        // Both benchmarks multiply by 60 when they report items, so another bone count would make
        // their rates wrong.
        if (!scene->anim || scene->anim->bones.size() != 60)
            fprintf(stderr, "posebench: the skeleton did not load with 60 bones\n");
        return scene;
    }();
    return *s_scene;
}

// Spreads the instances over the sequence and moves them all on each iteration, so neighbouring
// poses rarely share a key interval. Results lie in 0 to 99999: instance 100 at iteration 0 gives
// 123700 % 100000 = 23700.
int32_t TimeOf(uint32_t instance, uint64_t iteration) {
    return int32_t((instance * 1237 + iteration * 1667) % 100000);
}

void BM_ModelPose(benchmark::State& state) {
    const Scene& scene = Setup();
    uint64_t iteration = 0;
    for (auto _ : state) {
        for (uint32_t i = 0; i < kInstances; ++i) {
            ModelInstance* m = scene.instances[i];
            m->primary.time = TimeOf(i, iteration);
            GrMatrix placement;
            MdlPlacementBasis(m, &placement);
            // The push and the pop are paired per instance, so the world stack is back at its old
            // depth before the next one.
            GrTransformPush(GR_TRANSFORM_WORLD);
            GrTransformSetMatrix(GR_TRANSFORM_WORLD, placement);
            MdlPoseSkeleton(m, 0);
            GrTransformPop(GR_TRANSFORM_WORLD, 1);
            benchmark::DoNotOptimize(m->parts.data());
        }
        ++iteration;
    }
    state.SetItemsProcessed(state.iterations() * kInstances * 60);
}

// The plain loop --------------------------------------------------------------------

struct Found {
    uint32_t lo;
    float f;
};

// Finds the interval around t as its lower key and the fraction towards the next. Callers read
// keys lo and lo + 1, so n must be at least 2. Times outside the track clamp to its ends. With
// keys 0, 33333, 66666, 99999 and t = 50000, upper_bound stops at index 2, giving lo = 1 and f =
// 16667 / 33333, about 0.5.
Found Search(const int32_t* times, uint32_t n, int32_t t) {
    if (t <= times[0])
        return {0, 0};
    if (t >= times[n - 1])
        return {n - 2, 1};
    // The early returns leave t strictly between the first and last key, so hi is in 1 to n - 1
    // and times[hi] > t >= times[hi - 1]; the divisor cannot be zero.
    const uint32_t hi = uint32_t(std::upper_bound(times, times + n, t) - times);
    return {hi - 1, float(t - times[hi - 1]) / float(times[hi] - times[hi - 1])};
}

void BM_GlmPose(benchmark::State& state) {
    const Scene& scene = Setup();
    const MdlAnimData& a = *scene.anim;
    std::vector<glm::mat4> out(size_t(kInstances) * a.bones.size());
    // Slot 0 holds the instance's placement and bones start at slot 1, hence the extra entry.
    std::vector<glm::mat4> stack(a.stackNeed + 1);
    uint64_t iteration = 0;
    for (auto _ : state) {
        for (uint32_t i = 0; i < kInstances; ++i) {
            const int32_t time = TimeOf(i, iteration);
            uint32_t depth = 0;
            stack[0] = glm::translate(glm::mat4(1), glm::vec3(float(i), 0, 0));
            glm::mat4* parts = &out[size_t(i) * a.bones.size()];
            for (size_t b = 0; b < a.bones.size(); ++b) {
                const MdlAnimBone& bone = a.bones[b];
                // Pops, then pushes: the parent is at depth - 1. The root goes from 0 to 1 and so
                // multiplies with the placement.
                depth = depth - (bone.flags & 0xff) + 1;
                const glm::vec3 rest(bone.rest[0], bone.rest[1], bone.rest[2]);
                glm::vec3 t = rest;
                if (bone.pos.count) {
                    const Found k = Search(&a.times[bone.pos.timeAt], bone.pos.count, time);
                    const float* v = &a.values[bone.pos.valueAt + 3 * k.lo];
                    t += glm::mix(glm::vec3(v[0], v[1], v[2]), glm::vec3(v[3], v[4], v[5]), k.f);
                }
                glm::mat3 r(1);
                if (bone.rot.count) {
                    const Found k = Search(&a.times[bone.rot.timeAt], bone.rot.count, time);
                    const float* v = &a.values[bone.rot.valueAt + 4 * k.lo];
                    const glm::vec4 qa(v[0], v[1], v[2], v[3]);
                    glm::vec4 qb(v[4], v[5], v[6], v[7]);
                    // q and -q are the same rotation; flipping one keeps the blend on the shorter
                    // arc.
                    if (glm::dot(qa, qb) < 0)
                        qb = -qb;
                    glm::vec4 q = (1 - k.f) * qa + k.f * qb;
                    const float m = glm::dot(q, q);
                    // Near unit length the polynomial is two Newton steps towards 1 / sqrt(m),
                    // starting from 1. At m = 0.9 it gives 2.1 * 8.031 / 16 = 1.05407 against the
                    // exact 1.05409. Further out the square root is taken.
                    q *= (m > 1.1f || m < 0.9f) ? 1 / std::sqrt(m) : (3 - m) * (12 - m * (3 - m) * (3 - m)) / 16;
                    // The keys store x, y, z, w while the glm constructor takes w first. The
                    // transpose turns the matrix into the opposite rotation, the sense this key
                    // data is applied in here.
                    r = glm::transpose(glm::mat3_cast(glm::quat(q.w, q.x, q.y, q.z)));
                }
                glm::mat4 local(r);
                // Rotates about the rest point and then moves it to t: p becomes r * (p - rest) +
                // t. Without keys t is rest and r is identity, so the bone adds nothing to its
                // parent.
                local[3] = glm::vec4(t - r * rest, 1);
                stack[depth] = stack[depth - 1] * local;
                parts[b] = stack[depth];
            }
        }
        benchmark::DoNotOptimize(out.data());
        ++iteration;
    }
    state.SetItemsProcessed(state.iterations() * kInstances * 60);
}

BENCHMARK(BM_ModelPose)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GlmPose)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("BM_ModelPose", "BM_GlmPose");
    benchmark::Shutdown();
    return 0;
}
