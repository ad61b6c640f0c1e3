// The fireworks show (see EnvFireworks.h).
#include "Engine/Map/Environment/EnvFireworks.h"

#include "Engine/Gr/Effect/GrRand.h"
#include "Engine/Gr/GrBuild.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrDynaset.h"
#include "Engine/Gr/GrFvf.h"
#include "Engine/Gr/GrLight.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTexOp.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Engine/Gr/GrTransform.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Rand.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr float kPi = 3.1415927f;
// This layout must match EnvSkyVertex field for field (position, colour, one texture coordinate
// pair), because BuildBatch copies that struct's bytes straight into the locked dynaset.
constexpr uint32_t kFvf = GR_FVF_POSITION | GR_FVF_DIFFUSE | GR_FVF_TEXCOORDS(1);
constexpr float kFlashLife = 0.6f;
// With a flight time of 1 s this is 0.025 s between smoke puffs.
constexpr float kTrailEvery = FW_FLIGHT_TIME / 40.0f;
constexpr float kSparkLife = 2.0f;
constexpr float kLightFactor = 2.0f;
constexpr uint32_t kBurstSparks = 100;
constexpr float kBurstSpeed = 2000.0f;
constexpr uint32_t kRingSparks = 60;
// The batches' operations and sort groups: added light but for the trails'
// smoke, which blends.
constexpr uint32_t kBatchOp[FW_BATCHES] = {GR_TEXOP_ADD_ALPHA, GR_TEXOP_ADD_ALPHA, GR_TEXOP_BLEND, GR_TEXOP_ADD_ALPHA};
constexpr uint32_t kBatchSort[FW_BATCHES] = {10, 10, 9, 10};
constexpr uint32_t kBatchTexFlags = 0x1E2;  // modulated by the vertex colour and alpha
constexpr uint32_t kMaterialFlags = 0x1C0;  // no depth writes, both faces, no fog
// The launchers: flashes, ring shells, burst shells; a new timer is
// r2 x (a + (b - a) r1).
constexpr float kLauncherA[FW_LAUNCHERS] = {5.0f, 3.0f, 3.0f};
constexpr float kLauncherB[FW_LAUNCHERS] = {1.0f, 0.25f, 0.5f};
constexpr uint32_t kPalettes[2][6] = {
    {0xFF10F7FF, 0xFF0096E9, 0xFF00D3FF, 0xFFEE4500, 0xFFC82900, 0xFFF79E00},
    {0xFF21875A, 0xFF07FFE6, 0xFF4CC83F, 0xFF298906, 0xFF2CB983, 0xFFA36990},
};

// Shared by all shows and kept by FwObject's constructor and destructor, so an object built
// outside a show's list also uses up the limit. The plain increments need all objects to live on
// one thread.
uint32_t s_liveObjects = 0;

MathVec3 Add(const MathVec3& a, const MathVec3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
MathVec3 Scale(const MathVec3& a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}
float Dot(const MathVec3& a, const MathVec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// a scaled to unit length by the fast reciprocal square root; zero for a
// vector of no length (or none that is a number).
MathVec3 FastUnit(const MathVec3& a) {
    // len holds the squared length until MathFastRsqrt replaces it in place with about 1 / length:
    // for (0, 0, 4) it goes from 16 to about 0.25.
    float len = Dot(a, a);
    if (!(len > 0.0f) || !std::isfinite(len))
        return {0, 0, 0};
    MathFastRsqrt(&len);
    return Scale(a, len);
}
// The precise counterpart of FastUnit. The ring burst compares and projects with dot products of
// these vectors, which presumes a length of 1.
MathVec3 UnitOrZero(const MathVec3& a) {
    const float len = std::sqrt(Dot(a, a));
    if (!(len > 0.0f) || !std::isfinite(len))
        return {0, 0, 0};
    return Scale(a, 1.0f / len);
}

// The initialiser is positional, so it depends on FwParticle's member order. Acceleration, age and
// flash start at 0; FwAddParticle decides about the flash.
FwParticle Particle(const MathVec3& position, const MathVec3& velocity, float lifetime, float startSize,
                    float endSize, uint32_t color, float fadeIn, float hold) {
    return {position, velocity, {0, 0, 0}, 0.0f, lifetime, startSize, endSize, color, 0, fadeIn, hold};
}

// The show's copy is written even when there is no light object, so the values can be read without
// a device.
void SetFlashLight(EnvFireworks* show, const EnvColor& color, float intensity) {
    show->flashColor = color;
    show->flashIntensity = intensity;
    if (show->flash) {
        const uint8_t rgb[3] = {color.r, color.g, color.b};
        GrLightSetColor(show->flash, rgb, intensity);
    }
}

// kind is the launcher's index in timers. The returned object has already counted itself as live
// and, if it is a shell, has drawn its burst point.
std::unique_ptr<FwObject> Launch(EnvFireworks* show, uint32_t kind) {
    switch (kind) {
    case 0:
        return std::make_unique<FwFlash>(show);
    case 1:
        return std::make_unique<FwRingShell>(show);
    default:
        return std::make_unique<FwBurstShell>(show);
    }
}

// One batch's quads facing the view (half axes r and u) into its arrays,
// with the box of its corners.
void BuildBatch(EnvFireworks* show, uint32_t b, const MathVec3& r, const MathVec3& u) {
    const std::vector<FwParticle>& particles = show->batches[b];
    std::vector<EnvSkyVertex>& vertices = show->vertices[b];
    std::vector<uint16_t>& indices = show->indices[b];
    const size_t n = particles.size();
    vertices.resize(4 * n);
    // The quads' indices follow one pattern: those of an earlier frame's
    // quads stand, only new quads get theirs.
    for (size_t k = indices.size() / 6; k < n; ++k) {
        // Indices are 16 bits wide, so a batch can address 65536 vertices, that is 16384
        // particles.
        const uint16_t e = uint16_t(4 * k);
        // Two triangles sharing the diagonal between corners 1 and 3; quad 1, for example, gets 4,
        // 5, 7, 7, 5, 6.
        indices.insert(indices.end(), {e, uint16_t(e + 1), uint16_t(e + 3), uint16_t(e + 3), uint16_t(e + 1),
                                       uint16_t(e + 2)});
    }
    // Cuts the tail when the batch has shrunk since the last build.
    indices.resize(6 * n);
    // Starts inverted so that the first centre replaces both ends. An empty batch keeps this box,
    // with min above max.
    FwBox box = {{INFINITY, INFINITY, INFINITY}, {-INFINITY, -INFINITY, -INFINITY}};
    // The corners lie at p +- S r +- S u: each axis reaches S (|r| + |u|)
    // from p, so the centres' box grown by the largest S encloses them all.
    float largest = 0.0f;
    const MathVec3 reach = {std::fabs(r.x) + std::fabs(u.x), std::fabs(r.y) + std::fabs(u.y),
                            std::fabs(r.z) + std::fabs(u.z)};
    // Corners 0 and 2 are the centre plus and minus S d1, corners 1 and 3 plus and minus S d2, so
    // two diagonals serve the whole batch.
    const MathVec3 d1 = {u.x - r.x, u.y - r.y, u.z - r.z}, d2 = {u.x + r.x, u.y + r.y, u.z + r.z};
    EnvSkyVertex* out = vertices.data();
    for (size_t k = 0; k < n; ++k) {
        const FwParticle& p = particles[k];
        // A particle without a lifetime counts as finished, which avoids dividing by 0.
        float life = p.lifetime > 0.0f ? p.age / p.lifetime : 1.0f;
        life = std::clamp(life, 0.0f, 1.0f);
        const float s = p.startSize + life * (p.endSize - p.startSize);
        const MathVec3& c = p.position;
        const float ramp = FwAlphaRamp(life, p.fadeIn, p.hold);
        // Integer arithmetic that rounds down twice: alpha 0x80 at ramp 0.5 gives 128 x 127 / 255
        // = 63.
        const uint32_t alpha = (p.color >> 24) * uint32_t(ramp * 255.0f) / 255u;
        const uint32_t color = alpha << 24 | (p.color & 0xFFFFFFu);
        const float ax = s * d1.x, ay = s * d1.y, az = s * d1.z;
        const float bx = s * d2.x, by = s * d2.y, bz = s * d2.z;
        out[4 * k + 0] = {c.x + ax, c.y + ay, c.z + az, color, 0, 0};
        out[4 * k + 1] = {c.x + bx, c.y + by, c.z + bz, color, 1, 0};
        out[4 * k + 2] = {c.x - ax, c.y - ay, c.z - az, color, 1, 1};
        out[4 * k + 3] = {c.x - bx, c.y - by, c.z - bz, color, 0, 1};
        largest = std::max(largest, std::fabs(s));
        box.min = {std::min(box.min.x, c.x), std::min(box.min.y, c.y), std::min(box.min.z, c.z)};
        box.max = {std::max(box.max.x, c.x), std::max(box.max.y, c.y), std::max(box.max.z, c.z)};
        // At most one particle in the show has this set, so the light is written once per rebuild
        // at most. It points from the particle to the origin.
        if (p.flash) {
            show->flashDir = FastUnit(Scale(p.position, -1));
            if (show->flash)
                GrLightSetDirection(show->flash, show->flashDir, false);
            // The intensity follows the ramp alone, not the particle's own alpha: ramp 0.5 gives
            // 1.0, full ramp 2.0.
            SetFlashLight(show, {uint8_t(p.color), uint8_t(p.color >> 8), uint8_t(p.color >> 16), 0xFF},
                          kLightFactor * ramp);
        }
    }
    if (n)
        box = {{box.min.x - largest * reach.x, box.min.y - largest * reach.y, box.min.z - largest * reach.z},
               {box.max.x + largest * reach.x, box.max.y + largest * reach.y, box.max.z + largest * reach.z}};
    show->bounds[b] = box;
    if (HGrDynaset d = show->dynasets[b]) {
        if (void* dst = GrDynasetLockVertices(d, uint32_t(4 * n)))
            memcpy(dst, vertices.data(), vertices.size() * sizeof(EnvSkyVertex));
        GrDynasetUnlockVertices(d, box.min, box.max);
        if (uint16_t* dst = GrDynasetLockIndices(d, uint32_t(6 * n)))
            std::copy(indices.begin(), indices.end(), dst);
        GrDynasetUnlockIndices(d);
    }
}

}  // namespace

FwObject::FwObject(EnvFireworks* show) : m_show(show) {
    ++s_liveObjects;
}

FwObject::~FwObject() {
    --s_liveObjects;
}

uint32_t FwLiveObjects() {
    return s_liveObjects;
}

// Returning false lets FwUpdate drop the object in the same pass; the particle lives on in batch 0
// for its 0.6 s. The elapsed time plays no part.
bool FwFlash::Update(float) {
    FwAddParticle(m_show, 0,
                  Particle(FwRandomLaunch(), {0, 0, 0}, kFlashLife, 250.0f, 5000.0f, 0xFFFFFFFFu, 0.1f, 0.0f), true);
    return false;
}

// The burst point is drawn here, so a shell that is then refused for the object limit has still
// advanced the random sequence. Start and end differ in z alone, which makes the flight vertical.
FwShell::FwShell(EnvFireworks* show) : FwObject(show) {
    m_end = FwRandomLaunch();
    m_start = {m_end.x, m_end.y, 0};
}

bool FwShell::Update(float seconds) {
    m_clock += seconds;
    // The cap keeps a long step from carrying the shell past its burst point.
    const float f = std::min(m_clock / FW_FLIGHT_TIME, 1.0f);
    const MathVec3 at = {m_start.x + (m_end.x - m_start.x) * f, m_start.y + (m_end.y - m_start.y) * f,
                         m_start.z + (m_end.z - m_start.z) * f};
    m_trail += seconds;
    // The trail clock restarts from 0 instead of keeping the remainder, so an update leaves one
    // puff at most: a step of 0.25 s gives one, not ten.
    if (m_trail > kTrailEvery) {
        m_trail = 0;
        FwAddParticle(m_show, 2, Particle(at, {0, 0, 0}, 2.0f, 100.0f, 2000.0f, 0x30FFFFFFu, 0.1f, 0.4f), false);
    }
    // Burst and the false result belong together: FwUpdate erases the shell on false, and a
    // further Update call would burst it again.
    if (m_clock >= FW_FLIGHT_TIME) {
        Burst();
        return false;
    }
    return true;
}

void FwBurstShell::Burst() {
    const uint32_t c = FwPaletteColor(m_show->palette, GrRand() % 6);
    // Runs 99 times; the hundredth spark is added after the loop. With no acceleration set, each
    // flies about 2000 x 2 = 4000 units in its lifetime.
    for (uint32_t i = 0; i + 1 < kBurstSparks; ++i) {
        const MathVec3 v = Scale(FastUnit(FwRandomDir()), kBurstSpeed);
        FwAddParticle(m_show, 1, Particle(m_end, v, kSparkLife, 100.0f, 1000.0f, c, 0.1f, 0.3f), false);
    }
    // A resting spark of size 0 draws nothing but can carry the flash light, which keeps the
    // light's direction at the burst point while the others fly apart.
    FwAddParticle(m_show, 1, Particle(m_end, {0, 0, 0}, kSparkLife, 0.0f, 0.0f, c, 0.1f, 0.3f), true);
}

void FwRingShell::Burst() {
    // One draw ties the ring's speed to the size of its flash: r = 0.5 gives speed 1850 and a
    // flash growing to 5750.
    const float r = RandGetFloat();
    const float speed = 1200.0f + r * 1300.0f;
    // The ring's axis; the sparks fly in the plane normal to it.
    const MathVec3 d0 = UnitOrZero(FwRandomDir());
    // Drawn into locals because C++ leaves the evaluation order of call arguments open, and a
    // seeded run must take these two draws in a fixed order.
    const float fadeIn = RandGetFloatRange(0.05f, 0.15f);
    const float hold = RandGetFloatRange(0.0f, 0.6f);
    FwAddParticle(m_show, 0,
                  Particle(m_end, {0, 0, 0}, kFlashLife, 250.0f, 4000.0f + r * 3500.0f, 0xFFFFFFFFu, fadeIn, hold),
                  false);
    const uint32_t c = FwPaletteColor(m_show->palette, GrRand() % 6);
    for (uint32_t i = 0; i < kRingSparks; ++i) {
        MathVec3 d = UnitOrZero(FwRandomDir());
        // A direction within about 18 degrees of the axis leaves little after projection onto the
        // plane, so it is drawn again, once; the second draw is taken as it comes.
        if (Dot(d, d0) >= 0.95f)
            d = UnitOrZero(FwRandomDir());
        // The spark's direction in the ring's plane; a draw along the
        // ring's axis leaves it at rest rather than dividing by 0.
        const MathVec3 w = FastUnit(Add(d, Scale(d0, -Dot(d, d0))));
        // 59 sparks fly. The last rests unseen at the centre and asks for the light, which the
        // flash above leaves to it.
        if (i + 1 < kRingSparks)
            FwAddParticle(m_show, 0, Particle(m_end, Scale(w, speed), kSparkLife, 100.0f, 500.0f, c, 0.1f, 0.3f),
                          false);
        else
            FwAddParticle(m_show, 0, Particle(m_end, {0, 0, 0}, kSparkLife, 0.0f, 0.0f, c, 0.1f, 0.3f), true);
    }
}

EnvFireworks* FwCreate(const char16_t* const textures[FW_BATCHES], const char16_t sound[], uint32_t palette) {
    auto* show = new EnvFireworks;
    show->palette = palette;
    // Without a device all handles stay null and no sound plays, but the show still simulates.
    if (!GrDevIsCreated())
        return show;
    const uint8_t black[3] = {0, 0, 0};
    // Black at intensity 0 until a particle carries it.
    show->flash = GrLightCreateGlobal(0, black, 0.0f);
    if (show->flash)
        GrLightSetDirection(show->flash, {0, 0, 1}, false);
    HGrMaterial materials[FW_BATCHES] = {};
    const HandleRec* geometry[FW_BATCHES] = {};
    bool complete = true;
    for (uint32_t b = 0; b < FW_BATCHES; ++b) {
        show->dynasets[b] = GrDynasetCreate(kFvf, 0);
        HGrTexture texture = textures[b] ? GrTextureCreateFromFile(textures[b], 0) : nullptr;
        // Plain white leaves the vertex colour unchanged when modulated, so a batch without a
        // texture still draws.
        if (!texture) {
            const uint32_t white = 0xFFFFFFFFu;
            texture = GrBuildSolidColorTexture(&white);
        }
        const uint32_t op = kBatchOp[b], flags = kBatchTexFlags;
        materials[b] = GrMaterialCreate(1, &texture, &op, &flags, nullptr, nullptr, kMaterialFlags, kBatchSort[b]);
        GrTextureClose(texture);
        geometry[b] = HandleRecOf(show->dynasets[b]);
        // The model needs all four parts. If one fails, the show runs on without a model and
        // FwAppendModel adds nothing.
        complete = complete && show->dynasets[b] && materials[b];
    }
    if (complete) {
        show->model = GrModelCreate(FW_BATCHES, geometry, materials, nullptr, nullptr);
        if (show->model) {
            // The model takes its transform from the world stack, so identity is pushed first and
            // the caller's matrix restored afterwards.
            GrTransformPush(GR_TRANSFORM_WORLD);
            GrTransformIdentity(GR_TRANSFORM_WORLD);
            GrModelSetTransform(show->model, 0);
            GrTransformPop(GR_TRANSFORM_WORLD, 1);
        }
    }
    // The show keeps no material handles, so these references end here. The dynasets stay open
    // because each update refills them.
    for (HGrMaterial m : materials)
        GrMaterialClose(m);
    if (sound)
        show->sound = SndPlay(sound, 1);
    return show;
}

void FwDestroy(EnvFireworks* show) {
    if (!show)
        return;
    // Destroys the objects while the show they point to still exists, and gives their places back
    // to the program-wide limit.
    show->objects.clear();
    if (show->model)
        GrModelClose(show->model);
    for (HGrDynaset d : show->dynasets)
        if (d)
            GrDynasetClose(d);
    if (show->flash)
        GrLightClose(show->flash);
    if (show->sound)
        SndClose(show->sound);
    delete show;
}

// The append can reallocate the batch, so references into it must not be held across this call.
void FwAddParticle(EnvFireworks* show, uint32_t batch, const FwParticle& particle, bool wantsFlash) {
    ASSERT(batch < FW_BATCHES);
    show->batches[batch].push_back(particle);
    FwParticle& p = show->batches[batch].back();
    // Whatever flag the caller's particle had is discarded; flashActive alone decides who carries
    // the light.
    p.flash = 0;
    if (wantsFlash && !show->flashActive) {
        show->flashActive = true;
        p.flash = 1;
    }
}

void FwIntegrate(EnvFireworks* show, float seconds) {
    // Walking backwards lets a dead particle be replaced by the last one, which has already been
    // aged: in A, B, C, when B dies C takes its place and A comes next. The order within a batch
    // is therefore not kept.
    for (std::vector<FwParticle>& batch : show->batches)
        for (size_t i = batch.size(); i-- > 0;) {
            FwParticle& p = batch[i];
            p.age += seconds;
            if (p.age > p.lifetime) {
                // The light must be released before the slot is overwritten; otherwise flashActive
                // would stay set and no later particle could get the light.
                if (p.flash) {
                    SetFlashLight(show, {0, 0, 0, 0}, 0.0f);
                    show->flashActive = false;
                }
                p = batch.back();
                batch.pop_back();
                continue;
            }
            // Uses the velocity from before the step, so this must precede the next line. From
            // rest, acceleration 2 over 1 s moves 1 and leaves velocity 2.
            p.position = Add(p.position, Scale(Add(p.velocity, Scale(p.acceleration, 0.5f * seconds)), seconds));
            p.velocity = Add(p.velocity, Scale(p.acceleration, seconds));
        }
}

void FwUpdate(EnvFireworks* show, float seconds, const MathVec3& viewDir) {
    for (uint32_t k = 0; k < FW_LAUNCHERS; ++k) {
        show->timers[k] -= seconds;
        // Written so that a timer that is not a finite number also counts as due and gets a fresh
        // value.
        if (!(show->timers[k] <= 0.0f) && std::isfinite(show->timers[k]))
            continue;
        const float r1 = RandGetFloat(), r2 = RandGetFloat();
        show->timers[k] = r2 * (kLauncherA[k] + (kLauncherB[k] - kLauncherA[k]) * r1);
        std::unique_ptr<FwObject> object = Launch(show, k);
        // The new object is already in the count: with 19 alive it makes 20, fails the test and is
        // deleted at the end of this pass, before any Update.
        if (FwLiveObjects() < FW_OBJECT_LIMIT)
            show->objects.push_back(std::move(object));
    }
    // Half axes of the billboards: right is horizontal, up completes them.
    MathVec3 r = {viewDir.y, -viewDir.x, 0};
    if (!(Dot(r, r) > 0.0f) || !std::isfinite(Dot(r, r)))
        r = {1, 0, 0};  // a vertical view: any horizontal axis will do
    r = FastUnit(r);
    // The cross product of view and right. It takes its length from viewDir, hence the need for a
    // unit vector. Looking along (0, -1, 0), right is (-1, 0, 0) and up (0, 0, -1), towards the
    // sky.
    const MathVec3 up = {viewDir.y * r.z - viewDir.z * r.y, viewDir.z * r.x - viewDir.x * r.z,
                         viewDir.x * r.y - viewDir.y * r.x};
    // Halved so that a particle's size is the full side of its quad.
    const MathVec3 halfR = Scale(r, 0.5f), halfU = Scale(up, 0.5f);

    // Runs before the objects' updates, so particles added below are first drawn at age 0, where
    // they were born.
    FwIntegrate(show, seconds);
    // Erasing shifts the next object into slot i, so i advances past survivors only.
    for (size_t i = 0; i < show->objects.size();) {
        if (show->objects[i]->Update(seconds)) {
            ++i;
            continue;
        }
        show->objects.erase(show->objects.begin() + std::ptrdiff_t(i));
    }
    // Empty batches are rebuilt too, or the quads of their last particles would stay in the
    // dynaset. This also sets the flash light.
    for (uint32_t b = 0; b < FW_BATCHES; ++b)
        BuildBatch(show, b, halfR, halfU);
}

void FwAppendModel(EnvFireworks* show, TArray<HGrModel>* list) {
    if (show->model)
        list->Add(show->model);
}

float FwAlphaRamp(float n, float fadeIn, float hold) {
    const float m = fadeIn + hold;
    if (fadeIn != 0.0f && n < fadeIn)
        return n / fadeIn;
    if (n < m)
        return 1.0f;
    // Fade-in and hold fill the whole life, so there is no falling part and 1 - m would be no
    // valid divisor.
    if (!(m < 1.0f))
        return 0.0f;
    // For n = 0.55, fadeIn 0.1 and hold 0.3: 1 - 0.15 / 0.6 = 0.75.
    return std::clamp(1.0f - (n - m) / (1.0f - m), 0.0f, 1.0f);
}

MathVec3 FwDirFromDraws(uint32_t z, uint32_t y, uint32_t x) {
    // Maps 0 to -1 and GR_RAND_MAX to 1. The result is a point in a cube, up to about 1.73 long,
    // so callers scale it to unit length.
    auto map = [](uint32_t v) { return float(v) * 2.0f / float(GR_RAND_MAX) - 1.0f; };
    const MathVec3 d = {map(x), map(y), map(z)};
    if (Dot(d, d) < 0.01f)
        return {0, 0, -1};
    return d;
}

MathVec3 FwRandomDir() {
    // Separate statements fix the order z, y, x, on which a repeatable run depends.
    const uint32_t z = GrRand();
    const uint32_t y = GrRand();
    const uint32_t x = GrRand();
    return FwDirFromDraws(z, y, x);
}

MathVec3 FwRandomLaunch() {
    // The sine of an angle from -pi to 0 is not positive, which keeps y at or below 0.
    const float a = RandGetFloatRange(-kPi, 0.0f);
    // From 11.25 to 72 degrees, which puts the height between about 2738 and 13349 units. The
    // horizontal distance stays the full radius at any elevation.
    const float e = RandGetFloatRange(0.19634955f, 1.2566371f);
    return {std::cos(a) * FW_LAUNCH_RADIUS, std::sin(a) * FW_LAUNCH_RADIUS, -std::sin(e) * FW_LAUNCH_RADIUS};
}

uint32_t FwPaletteColor(uint32_t palette, uint32_t index) {
    // The remainder keeps any index inside the row: 7 gives colour 1.
    return kPalettes[palette ? 1 : 0][index % 6];
}
